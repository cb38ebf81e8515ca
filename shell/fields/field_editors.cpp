#include "field_editors.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "number_text.h"
#include "scan_codes.h"

namespace shell {
namespace {

struct KeyAction {
    unsigned char code;  // ordinary key code or scan code
    ActionCode action;
};

// clang-format off
constexpr KeyAction kOrdinaryExits[] = {
    {key::Enter, NextField},
    {  key::Esc,      Quit},
    {  key::Tab,    TabKey},
    {key::CtrlP,     CtrlP},
    {key::CtrlD,     CtrlD},
};
// clang-format on

// The extended keys that end both editors in every program.
// clang-format off
constexpr KeyAction kExtendedExits[] = {
    {    scan::Down,     NextField},
    {      scan::Up, PreviousField},
    {  scan::PageUp,  PreviousPage},
    {scan::PageDown,      NextPage},
    {      scan::F1,          Help},
    {      scan::F2,         KeyF2},
    {      scan::F3,         KeyF3},
    {      scan::F4,         KeyF4},
    {      scan::F5,         KeyF5},
    {      scan::F6,         KeyF6},
    {      scan::F7,         KeyF7},
    {      scan::F8,         KeyF8},
    {      scan::F9,         KeyF9},
    {     scan::F10,        KeyF10},
};
// clang-format on

// Always end the numeric editor; end the text editor only with the extra exit keys.
// clang-format off
constexpr KeyAction kCtrlPageExits[] = {
    {  scan::CtrlPageUp,   CtrlPageUp},
    {scan::CtrlPageDown, CtrlPageDown},
};
// clang-format on

// End either editor only with the extra exit keys.
// clang-format off
constexpr KeyAction kCtrlAltF7Exits[] = {
    {scan::CtrlF7, CtrlF7},
    { scan::AltF7,  AltF7},
};
// clang-format on

constexpr std::string_view kDigits = "1234567890";
// charSet 0 ends in a blank; one program leaves out the caret.
constexpr std::string_view kCharSet0 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!@#$^&*()_+1234567890-=/\\?.,><';:`~ ";
constexpr std::string_view kCharSet0NoCaret =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!@#$&*()_+1234567890-=/\\?.,><';:`~ ";
constexpr std::string_view kCharSet1 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890$#&@()-_{}'~!";

ActionCode lookUp(std::span<const KeyAction> table, unsigned char code) {
    for (const KeyAction& entry : table)
        if (entry.code == code) return entry.action;
    return NoAction;
}

// The code with which `key` ends an editor, or NoAction; `ctrlPageEnds` says whether
// Ctrl+Page Up/Down end this editor.
ActionCode exitAction(const KeyInput& key, const EditorDialect& dialect, bool ctrlPageEnds) {
    if (key.size() == 1) return lookUp(kOrdinaryExits, keyCode(key));
    if (!isExtended(key)) return NoAction;
    const unsigned char scanCode = keyCode(key);
    ActionCode action = lookUp(kExtendedExits, scanCode);
    if (action == NoAction && ctrlPageEnds) action = lookUp(kCtrlPageExits, scanCode);
    if (action == NoAction && dialect.extraExitKeys) action = lookUp(kCtrlAltF7Exits, scanCode);
    return action;
}

bool isOrdinary(const KeyInput& key, char c) { return key.size() == 1 && key[0] == c; }
bool isExtendedKey(const KeyInput& key, unsigned char scanCode) {
    return isExtended(key) && keyCode(key) == scanCode;
}

// Writes the part of `text` that lies on the screen, so that a field placed partly off the
// screen never spills into other cells (moveTo would pull it back onto the screen).
void writeCells(Console& console, int row, int column, std::string_view text) {
    if (row < 1 || row > kRows) return;
    if (column < 1) {
        const size_t offScreen = static_cast<size_t>(1 - column);
        if (offScreen >= text.size()) return;
        text.remove_prefix(offScreen);
        column = 1;
    }
    if (column > kColumns || text.empty()) return;
    console.moveTo(static_cast<int16_t>(row), static_cast<int16_t>(column));
    console.write(text);
}

void placeCursor(Console& console, int row, int column, CursorShape shape) {
    console.moveTo(static_cast<int16_t>(row), static_cast<int16_t>(column));
    console.showCursor(shape);
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool startsWithUpper(const std::string& text, std::string_view word) {
    if (text.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (upper(text[i]) != word[i]) return false;
    return true;
}

// The exit rules of the text editor, each applied to what the previous one left.
void normalise(std::string& text, size_t width) {
    if (text.size() >= 4 && text.find_first_not_of(' ') == std::string::npos) text = "NONE";
    if (text.size() == 1 &&
        (upper(text[0]) == 'Y' || upper(text[0]) == 'N' || upper(text[0]) == 'X'))
        text[0] = upper(text[0]);
    for (std::string_view word : {"NONE", "LBUNKNOWN", "NOTICE", "ATTACH"})
        if (startsWithUpper(text, word)) text = word;
    text.resize(width, ' ');
}

}  // namespace

std::string_view charSetFor(int16_t charSet, const EditorDialect& dialect) {
    if (charSet == 0) return dialect.caretInCharSet0 ? kCharSet0 : kCharSet0NoCaret;
    if (charSet == 1) return kCharSet1;
    return {};
}

ActionCode NumericFieldEditor(Console& console, const EditorDialect& dialect, int16_t row,
                              int16_t column, int16_t width, std::string& text) {
    const int cells = std::max<int>(width, 0);
    const size_t n = static_cast<size_t>(cells);
    // A text of the wrong width is fitted once, at its right end like every figure.
    if (text.size() < n) text.insert(0, n - text.size(), ' ');
    if (text.size() > n) text.erase(0, text.size() - n);

    bool firstDigit = true;
    for (;;) {
        placeCursor(console, row, column + cells - 1, CursorShape::Block);
        const KeyInput key = console.waitKey();
        if (const ActionCode action = exitAction(key, dialect, true); action != NoAction)
            return action;
        if (key.size() != 1) continue;  // Left, Right, Home, End, Insert, Delete, ...
        const char c = key[0];
        if (c == key::Backspace) {
            text = (" " + text).substr(0, n);
            text = rightAligned(numberValue(text), cells);
            writeCells(console, row, column, text);
        } else if (kDigits.find(c) != std::string_view::npos) {
            if (firstDigit) {
                text = rightAligned(0, cells);
                firstDigit = false;
            }
            if (numberValue(text) == 0) text.assign(n, ' ');
            text = rightAligned(numberValue(text + c), cells);
            writeCells(console, row, column, text);
        }
    }
}

ActionCode TextFieldEditor(Console& console, const EditorDialect& dialect, int16_t row,
                           int16_t column, int16_t width, std::string& text, int16_t charSet) {
    const int cells = std::max<int>(width, 0);
    const size_t n = static_cast<size_t>(cells);
    text.resize(n, ' ');
    const std::string_view accepted = charSetFor(charSet, dialect);

    int position = 0;  // of the cursor within the field, 0 for its first cell
    bool insertMode = false;
    ActionCode action = NoAction;
    while (action == NoAction) {
        console.setColors(0, 15);
        placeCursor(console, row, column + position,
                    insertMode ? CursorShape::Underline : CursorShape::Block);
        const KeyInput key = console.waitKey();
        action = exitAction(key, dialect, dialect.extraExitKeys);
        if (action != NoAction || cells == 0) continue;  // a field without cells takes nothing

        const auto at = static_cast<size_t>(position);
        if (isExtendedKey(key, scan::Right)) {
            position = (position + 1) % cells;
        } else if (isExtendedKey(key, scan::Left)) {
            position = (position + cells - 1) % cells;
        } else if (isExtendedKey(key, scan::End)) {
            position = cells - 1;
        } else if (isExtendedKey(key, scan::Home)) {
            position = 0;
        } else if (isExtendedKey(key, scan::Insert)) {
            insertMode = !insertMode;
        } else if (isExtendedKey(key, scan::Delete)) {
            text.erase(at, 1);
            text.push_back(' ');
            writeCells(console, row, column, text);
        } else if (isOrdinary(key, key::Backspace)) {
            position = (position + cells - 1) % cells;
            text[static_cast<size_t>(position)] = ' ';
            writeCells(console, row, column + position, " ");
        } else if (key.size() == 1 && accepted.find(key[0]) != std::string_view::npos) {
            const char c = key[0];
            if (!insertMode || position == cells - 1) {
                // Overwrite, and insert at the last cell, where the last character falls off.
                text[at] = c;
                writeCells(console, row, column + position, std::string_view(&c, 1));
            } else {
                text.insert(at, 1, c);
                text.pop_back();
                writeCells(console, row, column, text);
            }
            position = (position + 1) % cells;
        }
    }
    normalise(text, n);
    return action;
}

}  // namespace shell
