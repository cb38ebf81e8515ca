// Terminal keys as the programs see them: which terminfo keys and escape sequences stand for which
// key, and the decoder that turns what the terminal library hands over into KeyInput.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>

#include "key_input.h"

namespace shell {

// What a key means to the programs: an ordinary key code, or an extended key's scan code.
struct KeyMeaning {
    bool extended = false;
    unsigned char code = 0;

    KeyInput input() const { return extended ? extendedKey(code) : ordinaryKey(code); }
    bool operator==(const KeyMeaning&) const = default;
};

// A key the terminal description names by its terminfo capability ("kf1", "kPRV5", ...).
struct NamedKey {
    std::string_view capability;
    KeyMeaning meaning;
};

// A byte sequence that common terminals send, bound where the terminal description lacks it.
struct SequenceKey {
    std::string_view bytes;
    KeyMeaning meaning;
};

// The numeric keypad's SS3 sequences by their fixed meaning: bound first, so that no terminfo
// name for the same bytes (a corner key, a function key) changes what a keypad key types.
std::span<const SequenceKey> keypadSequences();
std::span<const NamedKey> namedKeys();
std::span<const SequenceKey> fallbackSequences();

// The scan code of the extended key `scanCode` pressed with Alt, or 0 when it has none.
unsigned char altScanCode(unsigned char scanCode);

// The key of a character typed on the keyboard (a Unicode code point), or an empty KeyInput when
// the programs have no such key. Esc (27) is the decoder's business, not this function's.
KeyInput characterKey(char32_t character);

// One unit the terminal library hands over: a character, a key code it decoded, or nothing.
struct TerminalInput {
    enum class Kind : uint8_t { None, Character, KeyCode };
    Kind kind = Kind::None;
    int32_t value = 0;  // the code point or the key code
};

class TerminalInputSource {
public:
    virtual ~TerminalInputSource() = default;
    // The next unit, waiting at most `timeoutMs` for it (0: only what has already arrived).
    virtual TerminalInput next(int timeoutMs) = 0;
};

class KeyDecoder {
public:
    // Key code `keyCode` of the terminal library stands for `meaning`; the first binding of a
    // code wins. Returns false when the code was bound already.
    bool bind(int keyCode, KeyMeaning meaning);
    std::optional<KeyMeaning> meaningOf(int keyCode) const;

    // How long the rest of an escape sequence may take to arrive once it has begun.
    void setSequenceTimeout(int milliseconds) { sequenceTimeoutMs_ = milliseconds; }

    // The next key among what has arrived, or an empty KeyInput when nothing that is a key has.
    // Unknown escape sequences are read to their end and dropped, so none of their bytes arrive
    // as typed characters.
    KeyInput decode(TerminalInputSource& source);

private:
    KeyInput decodeOne(const TerminalInput& input, TerminalInputSource& source);
    KeyInput afterEscape(TerminalInputSource& source);
    void swallowSequence(TerminalInputSource& source);
    TerminalInput take(TerminalInputSource& source, int timeoutMs);

    std::map<int, KeyMeaning> bindings_;
    std::optional<TerminalInput> pending_;  // read ahead after an Esc, not yet decoded
    int sequenceTimeoutMs_ = 25;
};

}  // namespace shell
