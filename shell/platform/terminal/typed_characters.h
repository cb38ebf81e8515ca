// The bytes of typed characters in the user's character set (the locale's: UTF-8, or one byte a
// character), turned into characters one byte at a time. Bytes that make no character (line
// noise, a paste in another encoding) are dropped one by one, and the next byte starts afresh, so
// nothing the terminal sends can stall the input.
#pragma once

#include <cwchar>
#include <string>

namespace shell {

class TypedCharacters {
public:
    enum class Step {
        Character,  // `character` is the character the bytes so far make
        More,       // the bytes so far begin a character: more are needed
        Dropped,    // the bytes so far make no character and are gone
    };

    Step feed(unsigned char byte, char32_t& character);
    // Whether a character is begun and waits for its further bytes.
    bool pending() const { return !bytes_.empty(); }
    // Drops a character begun and never finished.
    void reset();

private:
    Step decode(unsigned char byte, char32_t& character);

    std::string bytes_;  // of the character begun
    std::mbstate_t state_{};
};

}  // namespace shell
