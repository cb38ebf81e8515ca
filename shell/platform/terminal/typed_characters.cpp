#include "typed_characters.h"

namespace shell {

void TypedCharacters::reset() {
    bytes_.clear();
    state_ = std::mbstate_t{};
}

TypedCharacters::Step TypedCharacters::decode(unsigned char byte, char32_t& character) {
    const char c = static_cast<char>(byte);
    wchar_t wide = 0;
    const size_t result = std::mbrtowc(&wide, &c, 1, &state_);
    if (result == static_cast<size_t>(-2)) {
        bytes_ += c;
        return Step::More;
    }
    if (result == static_cast<size_t>(-1)) {
        reset();
        return Step::Dropped;
    }
    reset();
    // glibc's wide characters are Unicode code points, though it decodes some UTF-8 beyond them.
    character = static_cast<char32_t>(wide);
    if (character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) return Step::Dropped;
    return Step::Character;
}

TypedCharacters::Step TypedCharacters::feed(unsigned char byte, char32_t& character) {
    const bool begun = pending();
    const Step step = decode(byte, character);
    // A byte that cannot go on the character begun may start one of its own (an ASCII letter
    // after a stray lead byte): the stray bytes alone are dropped.
    if (step == Step::Dropped && begun) return decode(byte, character);
    return step;
}

}  // namespace shell
