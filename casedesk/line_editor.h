// Editing one of the launcher's three case fields in place: insert mode, a cursor inside the text.
#pragma once

#include <cstddef>
#include <string>

#include "console.h"

namespace casedesk {

enum class CharacterSet {
    DriveLetter,  // one letter, kept in upper case
    Directory,    // any printable character but the blank, as typed
    FileName,     // the characters of a DOS file name, without the dot
};

struct LineField {
    std::string text;
    size_t cursor = 0;  // 0 to text.size()
    size_t width = 1;
    CharacterSet characters = CharacterSet::Directory;
};

// Whether `c` is one of the characters of a DOS file name the case name field takes.
bool isFileNameCharacter(unsigned char c);

// Applies `key` to `field` if it is an editing key (a character of its set, Backspace, Delete,
// Left, Right, Home, End) and returns true; any other key is left to the caller. A full field
// takes no more characters, except that a one-letter field is replaced by what is typed.
bool editLine(LineField& field, const shell::KeyInput& key);

}  // namespace casedesk
