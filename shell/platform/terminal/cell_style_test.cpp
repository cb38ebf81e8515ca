// What a cell becomes on terminals with 256, 16, 8 and no colours, in and outside UTF-8.
#include "cell_style.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace shell {
namespace {

std::string describe(const CellStyle& style) {
    std::ostringstream out;
    out << "fg " << style.foreground << " bg " << style.background << " bold " << style.bold
        << " reverse " << style.reverse << " acs " << style.lineDrawing << " U+" << std::hex
        << uint32_t(style.glyph);
    return out.str();
}

TEST(CellStyleTest, ColoursAttributesAndGlyphs) {
    const TerminalAbilities colours256{true, 256, true};
    const TerminalAbilities colours16{true, 16, true};
    const TerminalAbilities colours8{true, 8, true};
    const TerminalAbilities noColours{false, 0, true};
    const TerminalAbilities notUtf8{true, 256, false};
    struct Case {
        const char* what;
        TerminalAbilities terminal;
        Cell cell;
        CellStyle expected;
    } const cases[] = {
        // clang-format off
        // Red and blue swap places between DOS and curses; bright is curses colour + 8.
        {"light cyan on blue",  colours256, {0x01, 11, 1}, {14, 4, false, false, false, U'\u263A'}},
        {"light red on red",    colours256, {0xB0, 12, 4}, {9,  1, false, false, false, U'\u2591'}},
        {"cyan on brown",       colours256, {'A',  3,  6}, {6,  3, false, false, false, U'A'}},
        {"magenta on green",    colours256, {'A',  5,  2}, {5,  2, false, false, false, U'A'}},
        {"dark grey on grey",   colours256, {0x82, 8,  7}, {8,  7, false, false, false, U'\u00E9'}},
        {"byte 0 is a blank",   colours256, {0x00, 7,  0}, {7,  0, false, false, false, U' '}},
        {"sixteen are enough",  colours16,  {'x',  9,  0}, {12, 0, false, false, false, U'x'}},
        // Eight colours: bright foregrounds are bold.
        {"eight, bright",       colours8,   {0x01, 11, 1}, {6,  4, true,  false, false, U'\u263A'}},
        {"eight, dark",         colours8,   {'x',  3,  0}, {6,  0, false, false, false, U'x'}},
        // No colours: any background but black is the highlight, in reverse video.
        {"none, highlight",     noColours,  {'E',  0,  7}, {-1, -1, false, true,  false, U'E'}},
        {"none, blue field",    noColours,  {'E',  15, 1}, {-1, -1, false, true,  false, U'E'}},
        {"none, plain",         noColours,  {' ',  15, 0}, {-1, -1, false, false, false, U' '}},
        // Outside UTF-8: the line-drawing set where it has the glyph, else ASCII.
        {"shade, line drawing", notUtf8,    {0xB0, 7,  0}, {7,  0, false, false, true,  U'a'}},
        {"line, line drawing",  notUtf8,    {0xC4, 7,  0}, {7,  0, false, false, true,  U'q'}},
        {"smiley, ASCII",       notUtf8,    {0x01, 7,  0}, {7,  0, false, false, false, U'o'}},
        {"up arrow, ASCII",     notUtf8,    {0x18, 7,  0}, {7,  0, false, false, false, U'^'}},
        {"down arrow, ASCII",   notUtf8,    {0x19, 7,  0}, {7,  0, false, false, false, U'v'}},
        {"full block, ASCII",   notUtf8,    {0xDB, 7,  0}, {7,  0, false, false, false, U'#'}},
        {"e acute, ASCII",      notUtf8,    {0x82, 7,  0}, {7,  0, false, false, false, U'e'}},
        {"letter as it is",     notUtf8,    {'A',  7,  0}, {7,  0, false, false, false, U'A'}},
        // clang-format on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describe(cellStyle(c.cell, c.terminal)), describe(c.expected)) << c.what;
    }
}

}  // namespace
}  // namespace shell
