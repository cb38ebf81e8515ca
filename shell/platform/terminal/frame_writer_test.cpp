// The frame writer against hand-written bytes, with xterm's strings and a stand-in for tparm:
// what each frame sends after the one before it.
#include "frame_writer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "xterm_stand_in.h"

namespace shell {
namespace {

std::string fg(int colour) { return "\x1b[38;5;" + std::to_string(colour) + "m"; }
std::string bg(int colour) { return "\x1b[48;5;" + std::to_string(colour) + "m"; }

// Code page 437 bytes from (row, column) on, in DOS colours.
struct Put {
    int row, column;
    std::string bytes;
    uint8_t foreground, background;
};

struct Frame {
    std::vector<Put> puts;  // on the cells of the frame before
    std::optional<TerminalPlace> cursor;
};

// The bytes of the last of `frames`, drawn one after the other from a screen of `blank`s.
std::string lastFrameBytes(const TerminalAbilities& terminal, const TerminalStrings& strings,
                           int rows, int columns, const std::vector<Frame>& frames,
                           Cell blank = {' ', 7, 0}) {
    FrameWriter writer(terminal, strings, standInExpand);
    CellGrid cells;
    for (auto& row : cells) row.fill(blank);
    std::string bytes;
    for (const Frame& frame : frames) {
        for (const Put& put : frame.puts) {
            for (size_t i = 0; i < put.bytes.size(); ++i) {
                cells[put.row][put.column + i] =
                    Cell{static_cast<unsigned char>(put.bytes[i]), put.foreground, put.background};
            }
        }
        bytes = writer.frame(cells, rows, columns, frame.cursor);
    }
    return bytes;
}

TEST(FrameWriterTest, EachFrameSendsOnlyWhatDiffersFromTheOneBefore) {
    const TerminalStrings xterm = xtermStrings();
    TerminalStrings noColourErase = xterm;
    noColourErase.eraseInColour = false;
    TerminalStrings wrapsAtLastCell = xterm;
    wrapsAtLastCell.eatNewline = false;
    TerminalStrings wouldScroll = wrapsAtLastCell;
    wouldScroll.wrapOff.clear();
    wouldScroll.wrapOn.clear();

    const TerminalAbilities utf8{true, 256, true}, cLocale{true, 256, false}, eight{true, 8, true};
    const std::string firstClear = kSgr0 + fg(7) + bg(0) + kClear;
    const std::vector<Put> total = {{3, 2, "Total", 15, 1}};
    struct Case {
        const char* what;
        TerminalAbilities terminal;
        TerminalStrings strings;
        int rows, columns;
        std::vector<Frame> frames;  // on blanks in `blank`; the last one's bytes are checked
        std::string expected;
        Cell blank = {' ', 7, 0};
    } const cases[] = {
        // clang-format off
        {"first frame of a small terminal: cleared, then only what differs",
         utf8, xterm, 2, 3,
         {{{{0, 0, "AB", 15, 1}, {1, 2, "Z", 10, 2}}, std::nullopt}},
         firstClear + fg(15) + bg(4) + "AB" + "\x1b[2;3H" + fg(10) + bg(2) + "Z"},
        {"first frame of the form: cleared in the colours of most of its blanks",
         utf8, xterm, 25, 80,
         {{{{0, 0, "A", 15, 1}}, std::nullopt}},
         kSgr0 + fg(7) + bg(4) + kClear + fg(15) + "A",
         {' ', 7, 1}},
        {"without background colour erase every cell is written",
         utf8, noColourErase, 2, 3,
         {{{{0, 0, "AB", 15, 1}}, std::nullopt}},
         firstClear + fg(15) + bg(4) + "AB" + fg(7) + bg(0) + " " + "\x1b[2;1H" + "   "},
        {"one changed cell: its move and its glyph, the colours in force kept",
         utf8, xterm, 25, 80,
         {{total, TerminalPlace{3, 7}}, {{{10, 5, "5", 15, 1}}, TerminalPlace{10, 6}}},
         "\x1b[11;6H5"},
        {"a colour sent once for a run of cells, then only the colour that changes",
         utf8, xterm, 25, 80,
         {{}, {{{5, 10, "12.00", 0, 7}, {5, 15, "!", 0, 1}}, std::nullopt}},
         "\x1b[6;11H" + fg(0) + bg(7) + "12.00" + bg(4) + "!"},
        {"bright in eight colours is bold, which only sgr0 ends",
         eight, xterm, 25, 80,
         {{}, {{{1, 0, "A", 15, 0}, {1, 1, "b", 7, 0}}, std::nullopt}},
         "\x1b[2;1H" "\x1b[1m" "A" + kSgr0 + fg(7) + bg(0) + "b"},
        {"a short gap written over rather than jumped",
         utf8, xterm, 25, 80,
         {{{{3, 2, "abcd", 15, 1}}, TerminalPlace{3, 2}}, {{{3, 5, "X", 15, 1}}, std::nullopt}},
         "abcX"},
        {"a row ending in blanks cleared to its end",
         utf8, xterm, 25, 80,
         {{{{7, 0, std::string(80, 'x'), 7, 0}}, std::nullopt},
          {{{7, 10, std::string(70, ' '), 7, 0}}, std::nullopt}},
         "\x1b[8;11H\x1b[K"},
        {"line drawing in the alternate character set, switched on and off",
         cLocale, xterm, 25, 80,
         {{}, {{{2, 0, "\xc4\xc4" "A", 7, 0}}, std::nullopt}},
         "\x1b[3;1H" "\x1b(0" "qq" "\x1b(B" "A"},
        {"the bottom-right cell with wrap turned off around it",
         utf8, wrapsAtLastCell, 25, 80,
         {{}, {{{24, 78, "YZ", 10, 2}}, std::nullopt}},
         "\x1b[25;79H" + fg(10) + bg(2) + "Y" + kRmam + "Z" + kSmam},
        {"the bottom-right cell left out where it would scroll the screen",
         utf8, wouldScroll, 25, 80,
         {{}, {{{24, 78, "YZ", 10, 2}}, std::nullopt}},
         "\x1b[25;79H" + fg(10) + bg(2) + "Y"},
        {"a second identical frame sends nothing",
         utf8, xterm, 25, 80,
         {{total, TerminalPlace{3, 7}}, {{}, TerminalPlace{3, 7}}},
         ""},
        // clang-format on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lastFrameBytes(c.terminal, c.strings, c.rows, c.columns, c.frames, c.blank),
                  c.expected)
            << c.what;
    }
}

// Only the cursor moves, from column `from` of row 3 (both from 0), whose cells are in colours
// other than those in force, so that none is worth writing again on the way. One cell is a step
// (cuf1, cub1), or the column (hpa) where the terminal has no step; further along the row, the
// shorter of a count (cuf, cub) and the column, the count where they tie; to another row, or where
// the terminal has neither a count nor the column, the full address (cup).
TEST(FrameWriterTest, CursorMovesByTheShortestWayTheTerminalHas) {
    const TerminalStrings xterm = xtermStrings();
    TerminalStrings noSteps = xterm;
    noSteps.right.clear();
    noSteps.left.clear();
    TerminalStrings onlyAddress = xterm;
    onlyAddress.rightBy = onlyAddress.leftBy = onlyAddress.column = nullptr;
    const std::vector<Put> row3 = {{3, 0, std::string(80, 'x'), 15, 1}, {20, 0, "y", 10, 2}};
    struct Case {
        const char* what;
        TerminalStrings strings;
        int from;
        TerminalPlace to;
        std::string expected;
    } const cases[] = {
        // clang-format off
        {"right by one: cuf1",                       xterm,       10, {3, 11}, "\x1b[C"},
        {"right by two: cuf",                        xterm,       10, {3, 12}, "\x1b[2C"},
        {"right by many: cuf",                       xterm,       70, {3, 79}, "\x1b[9C"},
        {"right as long by cuf as by hpa: cuf",      xterm,        5, {3, 60}, "\x1b[55C"},
        {"left by one: cub1",                        xterm,       10, {3,  9}, "\b"},
        {"left by two: cub",                         xterm,       50, {3, 48}, "\x1b[2D"},
        {"left by many: hpa, shorter than cub",      xterm,       75, {3,  2}, "\x1b[3G"},
        {"right by one without cuf1: hpa",           noSteps,     10, {3, 11}, "\x1b[12G"},
        {"left by one without cub1: hpa",            noSteps,     10, {3,  9}, "\x1b[10G"},
        {"right by two with only cup",               onlyAddress, 10, {3, 12}, "\x1b[4;13H"},
        {"left by two with only cup",                onlyAddress, 10, {3,  8}, "\x1b[4;9H"},
        {"to another row: cup",                      xterm,       10, {5, 10}, "\x1b[6;11H"},
        // clang-format on
    };
    const TerminalAbilities utf8{true, 256, true};
    for (const Case& c : cases) {
        const std::vector<Frame> frames = {{row3, TerminalPlace{3, c.from}}, {{}, c.to}};
        EXPECT_EQ(lastFrameBytes(utf8, c.strings, 25, 80, frames), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace shell
