// Strings of the current terminal description, looked up by capability name; the strings the
// backend sends, as the pieces that make no terminfo calls are handed them; and the expansion of
// those with parameters.
#pragma once

#include <array>
#include <functional>
#include <string>

namespace shell {

// Makes the description of terminal type `type` the current one, read from the terminfo database
// once: loaded again for the same type, the one in memory stays. `fd` is the terminal's output.
// False when the database has no such type.
bool loadTerminalDescription(const char* type, int fd);

// The string capability `name` of the current description, or nullptr when the description
// lacks it, leaves it empty or has no such string capability.
const char* terminfoString(const char* name);
// Whether the current description has the boolean capability `name`.
bool terminfoFlag(const char* name);
// The numeric capability `name` of the current description, -1 where it has none.
int terminfoNumber(const char* name);

// A string with parameters, expanded (tparm) with `first` and `second` (the second unused where
// the string has one parameter), ready to send.
using ExpandTerminalString = std::function<std::string(const char* string, int first, int second)>;

// What the terminal shows for one letter of the VT100 line-drawing set.
struct LineDrawingGlyph {
    char shown = 0;             // the letter, or an ASCII stand-in; 0: none
    bool alternateSet = false;  // `shown` is sent in the alternate character set
};

// The terminal description's strings that the frames, the cursor and the hand-back send, looked
// up once when the terminal is taken over.
struct TerminalStrings {
    // Ready to send as they are; empty where the description lacks them.
    std::string exitAttributes;     // sgr0, which also leaves the alternate character set
    std::string enterBold;          // bold
    std::string enterReverse;       // rev
    std::string lineDrawingOn;      // smacs
    std::string lineDrawingOff;     // rmacs
    std::string clear;              // clear: the whole screen, the cursor to the top left
    std::string clearToEnd;         // el
    std::string left;               // cub1
    std::string right;              // cuf1
    std::string wrapOff;            // rmam
    std::string wrapOn;             // smam
    std::string cursorHidden;       // civis
    std::string cursorNormal;       // cnorm
    std::string cursorVeryVisible;  // cvvis
    // With parameters, sent through the expansion; nullptr where the description lacks them.
    const char* cursorAddress = nullptr;  // cup: row, then column, both from 0
    const char* column = nullptr;         // hpa: a column from 0
    const char* leftBy = nullptr;         // cub: a count
    const char* rightBy = nullptr;        // cuf: a count
    const char* eraseBy = nullptr;        // ech: a count; the cursor stays
    const char* setForeground = nullptr;  // setaf: a curses colour
    const char* setBackground = nullptr;  // setab: a curses colour
    bool eraseInColour = false;           // bce: a clear takes the background in force
    bool autoMargins = false;             // am: writing the last column wraps
    bool eatNewline = false;              // xenl: the wrap waits for the next character
    // Each letter of the line-drawing set as the terminal shows it.
    std::array<LineDrawingGlyph, 128> lineDrawing{};  // [letter]
};

}  // namespace shell
