// How one cell of the screen looks on a given terminal: its curses colours, attributes and glyph.
#pragma once

#include "screen.h"

namespace shell {

// What the terminal can show, as far as a cell's look depends on it.
struct TerminalAbilities {
    bool hasColours = false;
    int colourCount = 0;  // the terminal library's COLORS
    bool utf8 = false;    // the locale's character set is UTF-8
};

struct CellStyle {
    short foreground = -1;  // curses colour numbers; -1 without colours
    short background = -1;
    bool bold = false;
    bool reverse = false;
    // `glyph` is a letter of the terminal's line-drawing set, to be sent in the alternate
    // character set.
    bool lineDrawing = false;
    char32_t glyph = U' ';

    bool operator==(const CellStyle&) const = default;
};

CellStyle cellStyle(const Cell& cell, const TerminalAbilities& terminal);

}  // namespace shell
