// The compiled description against ncurses itself: loaded back through TERMINFO, it holds every
// capability of the original but the one left out.
#include "terminfo.h"

#include <curses.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <term.h>
#include <unistd.h>

#include <map>
#include <string>

namespace shell {
namespace {

// Every capability the current description has, by name, as ncurses reads it.
std::map<std::string, std::string> capabilities() {
    std::map<std::string, std::string> found;
    const TERMTYPE& type = cur_term->type;
    auto note = [&found](const char* name) {
        if (int flag = tigetflag(name); flag > 0) found[name] = "flag";
        if (int number = tigetnum(name); number >= 0) found[name] = std::to_string(number);
        const char* string = tigetstr(name);
        if (string != nullptr && string != reinterpret_cast<const char*>(-1)) found[name] = string;
    };
    for (int i = 0; i < type.num_Booleans - type.ext_Booleans; ++i) note(boolnames[i]);
    for (int i = 0; i < type.num_Numbers - type.ext_Numbers; ++i) note(numnames[i]);
    for (int i = 0; i < type.num_Strings - type.ext_Strings; ++i) note(strnames[i]);
    for (int i = 0; i < type.ext_Booleans + type.ext_Numbers + type.ext_Strings; ++i) {
        note(type.ext_Names[i]);
    }
    return found;
}

TEST(TerminfoTest, CompiledDescriptionLoadsBackWithoutTheCapabilityLeftOut) {
    int devNull = open("/dev/null", O_WRONLY);
    ASSERT_GE(devNull, 0);
    ASSERT_EQ(getenv("TERMINFO"), nullptr) << "the test sets TERMINFO itself";
    // With and without extended capabilities, numbers above 32767 (pairs), with and without rep.
    for (const char* term : {"xterm-256color", "putty-256color", "tmux-256color", "st-256color",
                             "screen-256color", "linux", "vt100"}) {
        int status = 0;
        ASSERT_EQ(setupterm(term, devNull, &status), OK) << term;
        std::map<std::string, std::string> expected = capabilities();
        std::string names = cur_term->type.term_names;
        std::string compiled = compiledDescriptionWithout("rep");
        del_curterm(cur_term);
        expected.erase("rep");
        ASSERT_FALSE(compiled.empty()) << term;

        setenv("TERMINFO", terminfoValueFor(compiled).c_str(), 1);
        int loaded = setupterm(term, devNull, &status);
        unsetenv("TERMINFO");
        ASSERT_EQ(loaded, OK) << term;
        EXPECT_EQ(cur_term->type.term_names, names) << term;
        EXPECT_EQ(capabilities(), expected) << term;
        del_curterm(cur_term);
    }
    close(devNull);
}

}  // namespace
}  // namespace shell
