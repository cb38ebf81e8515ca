// Which terminals get DECSCUSR for the cursor's shape although their descriptions lack Ss.
#include "cursor_style.h"

#include <gtest/gtest.h>

#include <string>

namespace shell {
namespace {

TEST(CursorStyleTest, DescriptionFirstThenTheKnownTerminals) {
    const char* const described = "\x1b[%p1%d q (described)";
    struct Case {
        const char* term;
        const char* described;
        const char* expected;  // nullptr: none
    } const cases[] = {
        // clang-format off
        {"xterm-256color",   described, described},
        {"konsole",          described, described},
        {"xterm-kitty",      nullptr,   "\x1b[%p1%d q"},
        {"mlterm",           nullptr,   "\x1b[%p1%d q"},
        {"mlterm-256color",  nullptr,   "\x1b[%p1%d q"},
        {"konsole",          nullptr,   "\x1b[%p1%d q"},
        {"konsole-256color", nullptr,   "\x1b[%p1%d q"},
        {"xterm-kitty-foo",  nullptr,   nullptr},  // kitty is one name, not a family
        {"putty-256color",   nullptr,   nullptr},
        {"rxvt-unicode",     nullptr,   nullptr},
        {"",                 nullptr,   nullptr},
        // clang-format on
    };
    for (const Case& c : cases) {
        const char* got = cursorStyleString(c.term, c.described);
        EXPECT_EQ(got != nullptr ? std::string(got) : "none",
                  c.expected != nullptr ? std::string(c.expected) : "none")
            << c.term << (c.described != nullptr ? " with Ss" : "");
    }
}

}  // namespace
}  // namespace shell
