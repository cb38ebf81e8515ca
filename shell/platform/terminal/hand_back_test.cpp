// The hand-back paint against hand-written bytes, with xterm's strings and a stand-in for tparm.
#include "hand_back.h"

#include <gtest/gtest.h>

#include <string>

#include "xterm_stand_in.h"

namespace shell {
namespace {

std::string colours(int foreground, int background) {
    return "\x1b[38;5;" + std::to_string(foreground) + "m\x1b[48;5;" + std::to_string(background) +
           "m";
}

// A terminal of two rows and three columns shows the form's top-left corner; a new style is sent
// only where a cell's differs from the one before it, also across the end of a row.
TEST(HandBackTest, CornerOfTheFormInEachCellsStyle) {
    Screen screen;
    screen.cells[0][0] = Cell{0x01, 11, 1};  // smiley, light cyan on blue
    screen.cells[0][1] = Cell{0xB0, 11, 1};  // light shade, the same
    screen.cells[0][2] = Cell{'x', 7, 0};
    screen.cells[1][0] = Cell{'x', 7, 0};
    screen.cells[1][1] = Cell{0x82, 8, 7};  // e acute, dark grey on light grey
    screen.cells[1][2] = Cell{'A', 8, 7};
    const std::string smiley = "\xe2\x98\xba", shade = "\xe2\x96\x91", eAcute = "\xc3\xa9";
    const std::string end = kSgr0 + "\x1b[12;1H" + kCnorm;
    struct Case {
        const char* what;
        TerminalAbilities terminal;
        std::string expected;
    } const cases[] = {
        {"256 colours",
         {true, 256, true},
         kSgr0 + "\x1b[1;1H" + kSgr0 + colours(14, 4) + smiley + shade + kSgr0 + colours(7, 0) +
             "x" + "\x1b[2;1H" + "x" + kSgr0 + colours(8, 7) + eAcute + "A" + end},
        {"8 colours: bright is bold",
         {true, 8, true},
         kSgr0 + "\x1b[1;1H" + kSgr0 + "\x1b[1m" + colours(6, 4) + smiley + shade + kSgr0 +
             colours(7, 0) + "x" + "\x1b[2;1H" + "x" + kSgr0 + "\x1b[1m" + colours(0, 7) + eAcute +
             "A" + end},
        {"no colours: the highlight in reverse",
         {false, 0, true},
         kSgr0 + "\x1b[1;1H" + kSgr0 + "\x1b[7m" + smiley + shade + kSgr0 + "x" + "\x1b[2;1H" +
             "x" + kSgr0 + "\x1b[7m" + eAcute + "A" + end},
        {"no UTF-8: ASCII, also for line drawing",
         {true, 256, false},
         kSgr0 + "\x1b[1;1H" + kSgr0 + colours(14, 4) + "o#" + kSgr0 + colours(7, 0) + "x" +
             "\x1b[2;1H" + "x" + kSgr0 + colours(8, 7) + "eA" + end},
    };
    const TerminalStrings xterm = xtermStrings();
    for (const Case& c : cases) {
        EXPECT_EQ(handBackBytes(screen, 2, 3, c.terminal, xterm, standInExpand), c.expected)
            << c.what;
    }
}

// The bottom-right cell is written only where that cannot scroll the form up a row.
TEST(HandBackTest, LastCellNeverScrolls) {
    Screen screen;
    screen.cells[24][79] = Cell{'Z', 10, 2};
    TerminalStrings xterm = xtermStrings();
    TerminalStrings eatsNewline = xterm;
    eatsNewline.wrapOff.clear();
    eatsNewline.wrapOn.clear();
    TerminalStrings noMargins = eatsNewline;
    noMargins.eatNewline = false;
    noMargins.autoMargins = false;
    TerminalStrings wouldScroll = eatsNewline;
    wouldScroll.eatNewline = false;
    TerminalStrings onlyWrapOff = wouldScroll;
    onlyWrapOff.wrapOff = kRmam;

    const std::string lastRow = "\x1b[25;1H" + std::string(79, ' ') + kSgr0 + colours(10, 2);
    const std::string end = kSgr0 + "\x1b[12;1H" + kCnorm;
    struct Case {
        const char* what;
        TerminalStrings strings;
        int rows, columns;
        std::string expectedTail;  // from the last row on
    } const cases[] = {
        {"wrap turned off around it", xterm, 25, 80, lastRow + kRmam + "Z" + kSmam + end},
        {"larger terminal, form only", xterm, 30, 100, lastRow + kRmam + "Z" + kSmam + end},
        {"the newline glitch keeps it", eatsNewline, 25, 80, lastRow + "Z" + end},
        {"no automatic margins", noMargins, 25, 80, lastRow + "Z" + end},
        {"would scroll: left out", wouldScroll, 25, 80, lastRow + end},
        {"rmam without smam: left out", onlyWrapOff, 25, 80, lastRow + end},
    };
    for (const Case& c : cases) {
        std::string bytes =
            handBackBytes(screen, c.rows, c.columns, {true, 256, true}, c.strings, standInExpand);
        size_t tail = bytes.rfind("\x1b[25;1H");
        ASSERT_NE(tail, std::string::npos) << c.what;
        EXPECT_EQ(bytes.substr(tail), c.expectedTail) << c.what;
        EXPECT_EQ(bytes.find("\x1b[26;1H"), std::string::npos) << c.what;
    }
}

}  // namespace
}  // namespace shell
