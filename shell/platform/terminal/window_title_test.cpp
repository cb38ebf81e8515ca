// The window title's strings from a description's capabilities, and its text made safe to send.
#include "window_title.h"

#include <gtest/gtest.h>

#include <string>

namespace shell {
namespace {

// Spells bytes outside printable ASCII as \x and two hex digits, so that a failed comparison
// prints readable text instead of sending escape sequences to the terminal running the tests.
std::string shown(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte >= 127) {
            constexpr char kHex[] = "0123456789abcdef";
            // The std::string comes first so that + joins text; a bare literal plus a char would
            // be pointer arithmetic. Byte 0x9c gives 9 from its high half and c from its low half.
            out += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

TEST(WindowTitleTest, StringsFromTheDescription) {
    // These carry a third parameter, unlike the strings we send, so the scan has to pass 0;0
    // before it meets the t.
    const std::string xtermEnter = "\x1b[?1049h\x1b[22;0;0t",
                      xtermLeave = "\x1b[?1049l\x1b[23;0;0t";
    const std::string plainEnter = "\x1b[?1049h", plainLeave = "\x1b[?1049l";
    // The rows fill both structs by position: hs, tsl, fsl, XT, smcup, rmcup, then start, end,
    // push, pop. A field added in the middle of either struct shifts the values here. Literals
    // such as "\x1b" "7" are split because a hex escape takes in every hex digit that follows it.
    struct Case {
        const char* what;
        TitleCapabilities description;
        TitleStrings expected;
    } const cases[] = {
        // clang-format off
        {"xterm: OSC 2, its smcup and rmcup keep the stack",
         {false, "", "", true, xtermEnter, xtermLeave},
         {"\x1b]2;", "\x07", "", ""}},
        {"tmux: its status line, and our own push and pop",
         {true, "\x1b]0;", "\x07", false, plainEnter, plainLeave},
         {"\x1b]0;", "\x07", "\x1b[22;0t", "\x1b[23;0t"}},
        {"PuTTY: the status line before XT",
         {true, "\x1b]0;", "\x07", true, plainEnter, plainLeave},
         {"\x1b]0;", "\x07", "\x1b[22;0t", "\x1b[23;0t"}},
        {"konsole: XT, no stack in smcup",
         {false, "", "", true, "\x1b" "7\x1b[?47h", "\x1b[2J\x1b[?47l\x1b" "8"},
         {"\x1b]2;", "\x07", "\x1b[22;0t", "\x1b[23;0t"}},
        {"a cursor movement to row 22 or 23 is no stack",
         {false, "", "", true, "\x1b[?1049h\x1b[22;1H", "\x1b[23;1H\x1b[?1049l"},
         {"\x1b]2;", "\x07", "\x1b[22;0t", "\x1b[23;0t"}},
        {"a push in smcup without a pop in rmcup is not taken for a stack",
         {false, "", "", true, xtermEnter, plainLeave},
         {"\x1b]2;", "\x07", "\x1b[22;0t", "\x1b[23;0t"}},
        {"a status line with no way back from it",
         {true, "\x1b]0;", "", false, plainEnter, plainLeave},
         {"", "", "", ""}},
        {"a status line of the screen itself, not a title",
         {true, "\x1b" "7\x1b[25;1H", "\x1b" "8", false, "", ""},
         {"", "", "", ""}},
        {"tsl without hs",
         {false, "\x1b]0;", "\x07", false, plainEnter, plainLeave},
         {"", "", "", ""}},
        {"no title: linux, vt100, screen", {}, {"", "", "", ""}},
        // clang-format on
    };
    // The four strings are compared one by one, so a failure names both the terminal and the part
    // that differs.
    for (const Case& c : cases) {
        const TitleStrings strings = titleStrings(c.description);
        EXPECT_EQ(shown(strings.start), shown(c.expected.start)) << c.what;
        EXPECT_EQ(shown(strings.end), shown(c.expected.end)) << c.what;
        EXPECT_EQ(shown(strings.push), shown(c.expected.push)) << c.what;
        EXPECT_EQ(shown(strings.pop), shown(c.expected.pop)) << c.what;
    }
}

// Whatever the bytes, none of the text is a control character, 7-bit or 8-bit (C1 0x9C would end
// an OSC in some terminals, 0x9B start a CSI).
TEST(WindowTitleTest, TextIsTheScreensGlyphsNeverControlCharacters) {
    // The row with a NUL gives its length, 5, because a view made from a plain literal would end
    // at the NUL and leave the bytes after it untested.
    struct Case {
        std::string_view cp437;
        bool utf8;
        std::string_view expected;
    } const cases[] = {
        // clang-format off
        {"WAGEPLAN - C:\\CASES\\SMITH",   true,  "WAGEPLAN - C:\\CASES\\SMITH"},
        {"WAGEPLAN - C:\\CASES\\SMITH",   false, "WAGEPLAN - C:\\CASES\\SMITH"},
        {"A\x1b]2;X\x07" "B",             true,  "A\xe2\x86\x90]2;X\xe2\x80\xa2" "B"},  // ESC, BEL
        {"A\x1b]2;X\x07" "B",             false, "A<]2;X.B"},
        {std::string_view("A\0\x7f\x9c\x9b", 5), true, "A \xe2\x8c\x82\xc2\xa3\xc2\xa2"},  // NUL, DEL, pound, cent
        {"JOS\x90",                       true,  "JOS\xc3\x89"},                  // E acute
        {"JOS\x90",                       false, "JOSE"},
        // clang-format on
    };
    for (const Case& c : cases) {
        const std::string text = titleText(c.cp437, c.utf8);
        EXPECT_EQ(shown(text), shown(c.expected)) << shown(c.cp437) << (c.utf8 ? " UTF-8" : " C");
        // This pass does not rely on the expected column: it would catch a control character even
        // if a row wrongly listed one.
        for (size_t i = 0; i < text.size(); ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            // Bytes from 0x80 up are allowed here because UTF-8 glyphs are built of them: the left
            // arrow for ESC is e2 86 90.
            EXPECT_FALSE(byte < 32 || byte == 127) << shown(c.cp437) << " at " << i;
            // A C1 character in UTF-8 is C2 80 to C2 9F.
            if (byte == 0xc2 && i + 1 < text.size()) {
                // 0xc2 can only be a lead byte, as continuation bytes run from 0x80 to 0xbf, so
                // the next byte decides: the pound sign, c2 a3, passes, while c2 9c would be the
                // C1 character that ends an OSC.
                EXPECT_GE(static_cast<unsigned char>(text[i + 1]), 0xa0) << shown(c.cp437);
            }
        }
    }
}

}  // namespace
}  // namespace shell
