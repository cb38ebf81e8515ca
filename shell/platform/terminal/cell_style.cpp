// DOS colours and code page 437 bytes as curses colour numbers, attributes and glyphs.
#include "cell_style.h"

#include <array>

#include "cp437.h"

namespace shell {
namespace {

// DOS colour numbers 0-7 as curses numbers: the red and blue bits swap places.
constexpr std::array<short, 8> kCursesColour = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

CellStyle cellStyle(const Cell& cell, const TerminalAbilities& terminal) {
    CellStyle style;
    if (!terminal.hasColours) {
        // Without colours the highlight (black on light grey) would vanish.
        style.reverse = (cell.background & 7) != 0;
    } else {
        style.foreground = kCursesColour[cell.foreground & 7];
        style.background = kCursesColour[cell.background & 7];
        if (cell.foreground >= 8) {
            if (terminal.colourCount >= 16) {
                style.foreground = static_cast<short>(style.foreground + 8);
            } else {
                style.bold = true;  // eight colours: bright foregrounds are bold
            }
        }
    }
    if (terminal.utf8) {
        style.glyph = cp437::glyph(cell.byte);
    } else if (char letter = cp437::lineDrawingLetter(cell.byte); letter != 0) {
        // Outside a UTF-8 locale, shades and lines go through the terminal's own line drawing
        // set.
        style.glyph = static_cast<char32_t>(letter);
        style.lineDrawing = true;
    } else {
        style.glyph = static_cast<char32_t>(cp437::asciiFallback(cell.byte));
    }
    return style;
}

}  // namespace shell
