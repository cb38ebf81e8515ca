// The two line editors with which every field is edited.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console.h"

namespace shell {

// The code with which an editor ends: which key ended the editing.
enum ActionCode : int16_t {
    NoAction = 0,
    PreviousField = 1,
    NextField = 2,
    TabKey = 5,
    PreviousPage = 6,
    NextPage = 7,
    Quit = 8,
    KeyF3 = 11,
    KeyF2 = 13,
    KeyF4 = 14,
    Help = 15,
    KeyF7 = 17,
    KeyF5 = 18,
    KeyF6 = 19,
    KeyF8 = 40,
    KeyF9 = 41,
    KeyF10 = 42,
    CtrlP = 60,
    CtrlD = 61,
    CtrlPageUp = 71,
    CtrlPageDown = 72,
    CtrlF7 = 100,
    AltF7 = 110,
};

// Where one program's editors differ from the others'.
struct EditorDialect {
    // Ctrl+Page Up/Down end the text editor too, and Ctrl+F7 and Alt+F7 end both editors.
    bool extraExitKeys = false;
    // The caret belongs to charSet 0.
    bool caretInCharSet0 = true;
};

constexpr EditorDialect kStandardDialect{false, true};
// More keys end an edit (Ctrl+Page Up and Down end a text too, Ctrl+F7 and Alt+F7 end either), and
// the caret is no character.
constexpr EditorDialect kExtraExitKeysDialect{true, false};

// Digits only, shown right-aligned like a calculator. `text` has exactly `width` characters on
// entry and on return. Writes in the colours in force, never outside the field.
ActionCode NumericFieldEditor(Console& console, const EditorDialect& dialect, int16_t row,
                              int16_t column, int16_t width, std::string& text);

// The characters TextFieldEditor types in `charSet` (every form's fields use 0); it ignores every
// other key that ends no edit. For what must know beforehand whether a text can be typed.
std::string_view charSetFor(int16_t charSet, const EditorDialect& dialect);

// Free text with overwrite and insert modes; the exit rules ("NONE", "Y", ...) are applied to
// `text` before returning. Sets colours 0, 15 itself.
ActionCode TextFieldEditor(Console& console, const EditorDialect& dialect, int16_t row,
                           int16_t column, int16_t width, std::string& text, int16_t charSet);

}  // namespace shell
