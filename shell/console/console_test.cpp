/*
 * Runs a Console over a scripted in-memory backend. The first three tests read the console's own
 * grid, which needs no flush; the last one follows the path through the backend, where keys and
 * screen checks are queued in order.
 */
#include "console.h"

#include <gtest/gtest.h>

#include "memory_backend.h"

namespace shell {
namespace {

struct ConsoleTest : ::testing::Test {
    // Declared before the console, which keeps a reference to it.
    MemoryBackend backend;
    Console console{backend};
};

TEST_F(ConsoleTest, HighlightColoursAndBackgroundReducedToEightColours) {
    console.setColors(0, 15);
    console.moveTo(3, 5);
    console.write("AB");
    // Background 9 loses its high bit and is stored as 1; foreground 11 passes whole.
    console.setColors(11, 9);
    console.write("C");
    const Screen& s = console.screen();
    EXPECT_EQ(s.at(3, 5), (Cell{'A', 0, 7}));
    EXPECT_EQ(s.at(3, 6), (Cell{'B', 0, 7}));
    EXPECT_EQ(s.at(3, 7), (Cell{'C', 11, 1}));
    EXPECT_EQ(s.cursorColumn, 8);
}

TEST_F(ConsoleTest, WriteEndingInLastCellNeitherWrapsNorScrolls) {
    console.setColors(15, 0);
    console.clearScreen();
    console.moveTo(25, 74);
    // Seven bytes from column 74 end exactly in column 80.
    console.write("F1=Help");
    console.write("XY");  // past column 80: dropped
    EXPECT_EQ(rowText(console.screen(), 25).substr(73), "F1=Help");
    EXPECT_EQ(rowText(console.screen(), 1), std::string(80, ' '));
    EXPECT_EQ(console.screen().cursorRow, 25);
}

TEST_F(ConsoleTest, ZeroByteShowsAsBlankAndClearUsesCurrentColours) {
    console.setColors(15, 0);
    console.moveTo(9, 9);
    console.clearScreen();
    EXPECT_EQ(console.screen().cursorRow, 1);
    EXPECT_EQ(console.screen().cursorColumn, 1);
    console.moveTo(2, 1);
    console.write(std::string(3, '\0'));
    EXPECT_EQ(rowText(console.screen(), 2).substr(0, 3), "   ");
    // The dump shows a blank, yet the cell must still hold the zero byte.
    EXPECT_EQ(console.screen().at(2, 1).byte, 0);
    // Row 7 was never written, so its colours come from the clear alone.
    EXPECT_EQ(rowForegrounds(console.screen(), 7), std::string(80, 'F'));
    EXPECT_EQ(rowBackgrounds(console.screen(), 7), std::string(80, '0'));
}

TEST_F(ConsoleTest, WaitKeyPresentsTheScreenFirstAndPollKeyNeverBlocks) {
    EXPECT_EQ(console.pollKey(), "");
    backend.pushExtended(73);
    console.moveTo(4, 4);
    console.write("X");
    bool checked = false;
    // Queued between the two keys, so it runs during the second wait; the X was presented by the
    // first.
    backend.pushCheck([&](const Screen& s) {
        checked = true;
        EXPECT_EQ(s.at(4, 4).byte, 'X');
    });
    backend.pushKey("a");
    EXPECT_EQ(console.waitKey(), extendedKey(73));
    EXPECT_EQ(console.waitKey(), "a");
    EXPECT_TRUE(checked);
    // The script is empty by now, so waiting throws.
    EXPECT_THROW(console.waitKey(), ScriptExhausted);
}

}  // namespace
}  // namespace shell
