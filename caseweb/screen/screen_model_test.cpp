#include "screen_model.h"

#include <gtest/gtest.h>

namespace caseweb {
namespace {

std::string trimmed(const ScreenModel& s, int row) {
    std::string text = s.rowText(row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Every cell, the cursor and the modes: what a browser would show and how it would take keys.
void expectSameScreen(const ScreenModel& a, const ScreenModel& b) {
    for (int r = 0; r < ScreenModel::kRows; ++r) {
        for (int c = 0; c < ScreenModel::kColumns; ++c) {
            ASSERT_EQ(a.cell(r, c), b.cell(r, c)) << "row " << r << " column " << c;
        }
    }
    EXPECT_EQ(a.cursorRow(), b.cursorRow());
    EXPECT_EQ(a.cursorColumn(), b.cursorColumn());
    EXPECT_EQ(a.cursorVisible(), b.cursorVisible());
    EXPECT_EQ(a.alternateScreen(), b.alternateScreen());
    EXPECT_EQ(a.applicationCursorKeys(), b.applicationCursorKeys());
    EXPECT_EQ(a.applicationKeypad(), b.applicationKeypad());
    EXPECT_EQ(a.title(), b.title());
}

TEST(ScreenModel, DrawsWhatTheProgramsSend) {
    struct Case {
        const char* what;
        std::string bytes;
        int row;
        std::string text;
    };
    const Case cases[] = {
        {"cursor position", "\x1b[3;5Hab", 2, "    ab"},
        {"UTF-8 split anywhere", "\x1b[1;1H\xe2\x94\x80\xe2\x95\x90", 0, "─═"},
        {"line drawing set", "\x1b[2;1H\x1b(0qx\x1b(Bq", 1, "─│q"},
        {"erase to end of line", "\x1b[1;1Habcdef\x1b[1;3H\x1b[K", 0, "ab"},
        {"erase cells", "\x1b[1;1Habcdef\x1b[1;2H\x1b[2X", 0, "a  def"},
        {"insert and delete", "\x1b[1;1Habcd\x1b[1;2H\x1b[P\x1b[2@", 0, "a  cd"},
        {"relative moves", "\x1b[5;5H\x1b[2Ax\x1b[3Dy\x1b[Bz", 2, "  y x"},
        {"tab and backspace", "\x1b[1;1Ha\tb\bc", 0, "a       c"},
        {"wrap at the last column", "\x1b[1;79Habc", 1, "c"},
        {"no wrap when it is off", "\x1b[?7l\x1b[1;79Habc", 0, std::string(78, ' ') + "ac"},
        {"clear the screen", "\x1b[1;1Hxyz\x1b[H\x1b[2J", 0, ""},
        {"column and row absolute", "\x1b[4d\x1b[7Gq", 3, "      q"},
        {"unknown sequences swallowed", "\x1b[1;1H\x1b[>4;1m\x1bP1$r\x1b\\\x1b]8;;x\x07ok", 0,
         "ok"},
    };
    for (const Case& c : cases) {
        ScreenModel whole, split;
        whole.feed(c.bytes);
        for (char b : c.bytes) split.feed(std::string_view(&b, 1));
        EXPECT_EQ(trimmed(whole, c.row), c.text) << c.what;
        EXPECT_EQ(trimmed(split, c.row), c.text) << c.what << " (byte by byte)";
    }
}

TEST(ScreenModel, ColoursScrollingAndTitles) {
    ScreenModel s;
    s.feed("\x1b[1;1H\x1b[0;1;38;5;15;48;5;4mA\x1b[22;39;49mB\x1b[31;44;7mC\x1b[38;2;1;2;3mD");
    EXPECT_EQ(s.cell(0, 0).pen, (Pen{15, 4, kBold}));
    EXPECT_EQ(s.cell(0, 1).pen, (Pen{-1, -1, 0}));
    EXPECT_EQ(s.cell(0, 2).pen, (Pen{1, 4, kReverse}));
    EXPECT_EQ(s.cell(0, 3).pen.fg, 0x1000000 | 0x010203);

    ScreenModel scroll;
    scroll.feed("\x1b[2;4r\x1b[2;1Hone\r\ntwo\r\nthree\r\nfour");
    EXPECT_EQ(trimmed(scroll, 1), "two");
    EXPECT_EQ(trimmed(scroll, 3), "four");
    EXPECT_EQ(trimmed(scroll, 4), "");

    ScreenModel t;
    t.feed("\x1b]2;first\x07\x1b[22;0t\x1b]0;WAGEPLAN - C:\\CASES\\SMITH\x1b\\");
    EXPECT_EQ(t.title(), "WAGEPLAN - C:\\CASES\\SMITH");
    t.feed("\x1b[23;0t");
    EXPECT_EQ(t.title(), "first");
}

// The screen a browser gets on coming back is the program's, cell for cell, with the modes the
// next keys and bytes depend on.
TEST(ScreenModel, RepaintRebuildsTheSameScreen) {
    const std::string programs[] = {
        // A form as the frame writer draws it: alternate screen, keypad, colours, cursor shape.
        "\x1b[?1049h\x1b[22;0;0t\x1b]2;WAGEPLAN - C:\\CASES\\SMITH\x07\x1b[?1h\x1b=\x1b[H\x1b[2J"
        "\x1b[38;5;15m\x1b[48;5;1m INCOME \x1b[6;44H\x1b[38;5;0m\x1b[48;5;7m       250"
        "\x1b[25;1H\x1b[38;5;0m\x1b[48;5;7mESC=Quit" +
            std::string(72, ' ') + "\x1b[4 q\x1b[6;53H",
        // The cursor hidden, a scroll region, insert mode, text left on the main screen.
        "main text\r\n\x1b[?1049h\x1b[3;20r\x1b[4h\x1b[?25l\x1b[10;10Hx\x1b[1mbold",
        // Back on the main screen, the title popped, the pen left coloured.
        "\x1b]2;old\x07\x1b[22;0t\x1b]2;new\x07\x1b[?1049hform\x1b[?1049l\x1b[23;0tlast"
        "\x1b[38;5;3m",
        // A saved cursor, then drawing elsewhere.
        "\x1b[5;6H\x1b[38;5;2m\x1b"
        "7\x1b[1;1H\x1b[0mtop\x1b[25;80HZ",
    };
    for (const std::string& bytes : programs) {
        ScreenModel original;
        original.feed(bytes);
        ScreenModel copy;
        copy.feed("junk on the screen before\x1b[?1h\x1b]2;stale\x07");
        copy.feed(original.repaint());
        expectSameScreen(original, copy);
        // What comes next lands alike, the saved cursor and the pen included.
        const std::string next =
            "\x1b"
            "8more\x1b[?1049l\x1b[23;0tq";
        original.feed(next);
        copy.feed(next);
        expectSameScreen(original, copy);
    }
}

}  // namespace
}  // namespace caseweb
