#include "line_editor.h"

#include <string_view>

#include "scan_codes.h"

namespace casedesk {
namespace {

constexpr std::string_view kFileNamePunctuation = "_$#&@!%()'{}~^`-";

bool isLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool accepts(CharacterSet characters, unsigned char c) {
    switch (characters) {
        case CharacterSet::DriveLetter:
            return isLetter(c);
        case CharacterSet::Directory:
            return c > ' ' && c < 127;
        case CharacterSet::FileName:
            return isFileNameCharacter(c);
    }
    return false;
}

bool typeCharacter(LineField& field, unsigned char c) {
    if (!accepts(field.characters, c)) return false;
    // Only letters get this far, so c >= 'a' means lower case: 'd' is 100, and 100 - 97 + 65 gives
    // 68, 'D'.
    if (field.characters == CharacterSet::DriveLetter && c >= 'a')
        c = static_cast<unsigned char>(c - 'a' + 'A');
    // A one-character field is overwritten wherever its cursor stands, so a new drive letter needs
    // no deletion first.
    if (field.width == 1) {
        field.text.assign(1, static_cast<char>(c));
        field.cursor = 0;
    } else if (field.text.size() < field.width) {
        field.text.insert(field.cursor, 1, static_cast<char>(c));
        ++field.cursor;
    }
    return true;  // a character of the set is always taken, even when the field is full
}

// A key that finds nothing to do, such as Left at the start, still returns true, so the caller
// does not take it for one of its own.
bool moveOrDelete(LineField& field, unsigned char scanCode) {
    switch (scanCode) {
        case shell::scan::Left:
            if (field.cursor > 0) --field.cursor;
            return true;
        case shell::scan::Right:
            if (field.cursor < field.text.size()) ++field.cursor;
            return true;
        case shell::scan::Home:
            field.cursor = 0;
            return true;
        case shell::scan::End:
            field.cursor = field.text.size();
            return true;
        case shell::scan::Delete:
            if (field.cursor < field.text.size()) field.text.erase(field.cursor, 1);
            return true;
    }
    return false;
}

}  // namespace

bool isFileNameCharacter(unsigned char c) {
    return isLetter(c) || isDigit(c) || kFileNamePunctuation.find(c) != std::string::npos;
}

bool editLine(LineField& field, const shell::KeyInput& key) {
    if (key.empty()) return false;
    if (shell::isExtended(key)) return moveOrDelete(field, shell::keyCode(key));
    const unsigned char c = shell::keyCode(key);
    if (c == shell::key::Backspace) {
        // The cursor steps back before the erase: "ABCD" with the cursor at 2 loses the B and
        // becomes "ACD" with the cursor at 1.
        if (field.cursor > 0) field.text.erase(--field.cursor, 1);
        return true;
    }
    return typeCharacter(field, c);
}

}  // namespace casedesk
