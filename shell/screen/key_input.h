// A key as the programs read it, whichever terminal (or test) it came from.
#pragma once

#include <string>

namespace shell {

// A key: empty (none waiting), one character (an ordinary key), or character 0 followed by the
// scan code (an extended key).
using KeyInput = std::string;

inline KeyInput ordinaryKey(unsigned char code) { return KeyInput(1, static_cast<char>(code)); }
inline KeyInput extendedKey(unsigned char scanCode) {
    return KeyInput{'\0', static_cast<char>(scanCode)};
}
inline bool isExtended(const KeyInput& key) { return key.size() == 2 && key[0] == '\0'; }
inline unsigned char keyCode(const KeyInput& key) {
    return key.empty() ? 0 : static_cast<unsigned char>(key.back());
}

}  // namespace shell
