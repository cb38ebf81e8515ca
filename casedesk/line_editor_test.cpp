/*
 * Checks the line editor without a menu or a screen: one table feeds key sequences to a field and
 * compares the text and cursor they leave, and a second test covers the keys the editor must hand
 * back unchanged.
 */
#include "line_editor.h"

#include <gtest/gtest.h>

#include <vector>

#include "scan_codes.h"

namespace casedesk {
namespace {

using shell::extendedKey;
using shell::KeyInput;
using shell::ordinaryKey;

const KeyInput kBackspace = ordinaryKey(shell::key::Backspace);
const KeyInput kDelete = extendedKey(shell::scan::Delete);
const KeyInput kLeft = extendedKey(shell::scan::Left);
const KeyInput kRight = extendedKey(shell::scan::Right);
const KeyInput kHome = extendedKey(shell::scan::Home);
const KeyInput kEnd = extendedKey(shell::scan::End);

// Each row starts from a fresh field and plays its keys in order. In "backspace and delete",
// "ABCD" with the cursor at 2 first loses the B, leaving "ACD" and cursor 1, and Delete then takes
// the C under the cursor, leaving "AD" with the cursor still at 1.
TEST(LineEditor, EditsInPlace) {
    // clang-format off
    struct Case {
        const char* what;
        const char* startText;
        size_t startCursor, width;
        CharacterSet characters;
        std::vector<KeyInput> keys;
        std::string text;
        size_t cursor;
    } cases[] = {
        {"insert in the middle",
         "CAES\\", 2, 60, CharacterSet::Directory, {"S"}, "CASES\\", 3},
        {"full field takes no more",
         "ABCDEFGH", 8, 8, CharacterSet::FileName, {"X"}, "ABCDEFGH", 8},
        {"drive letter replaced, upper case",
         "C", 1, 1, CharacterSet::DriveLetter, {"d"}, "D", 0},
        {"drive letter takes letters only",
         "C", 0, 1, CharacterSet::DriveLetter, {"1", ":"}, "C", 0},
        {"file name: no dot, no blank, no backslash",
         "AB", 2, 8, CharacterSet::FileName, {".", " ", "\\", "_", "9"}, "AB_9", 4},
        {"directory: no blank",
         "A", 1, 60, CharacterSet::Directory, {" ", "\\"}, "A\\", 2},
        {"backspace and delete",
         "ABCD", 2, 8, CharacterSet::FileName, {kBackspace, kDelete}, "AD", 1},
        {"backspace at the start, delete at the end",
         "AB", 0, 8, CharacterSet::FileName, {kBackspace, kEnd, kDelete}, "AB", 2},
        {"cursor keys stay inside the text",
         "AB", 1, 8, CharacterSet::FileName, {kLeft, kLeft, kRight, kRight, kRight}, "AB", 2},
        {"home then insert",
         "BC", 2, 8, CharacterSet::FileName, {kHome, "A"}, "ABC", 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LineField field{c.startText, c.startCursor, c.width, c.characters};
        // The result is ignored because several rows include keys the field refuses; what counts
        // here is that those keys leave no trace in the text.
        for (const KeyInput& key : c.keys) editLine(field, key);
        EXPECT_EQ(field.text, c.text);
        EXPECT_EQ(field.cursor, c.cursor);
    }
}

// Returning false is what lets the menu act on Enter, Esc and the arrows while a field is being
// edited.
TEST(LineEditor, LeavesOtherKeysToTheMenu) {
    const KeyInput others[] = {ordinaryKey(shell::key::Enter),
                               ordinaryKey(shell::key::Tab),
                               ordinaryKey(shell::key::Esc),
                               extendedKey(shell::scan::Up),
                               extendedKey(shell::scan::Down),
                               extendedKey(shell::scan::F1),
                               KeyInput{}};
    for (const KeyInput& key : others) {
        SCOPED_TRACE(testing::PrintToString(key));
        // The cursor stands between two letters and the field has room, so a key wrongly taken as
        // a character, a move or a deletion would show in the text or the cursor.
        LineField field{"AB", 1, 8, CharacterSet::Directory};
        EXPECT_FALSE(editLine(field, key));
        EXPECT_EQ(field.text, "AB");
        EXPECT_EQ(field.cursor, 1u);
    }
}

}  // namespace
}  // namespace casedesk
