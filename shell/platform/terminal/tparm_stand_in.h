// Enough of tparm for the tests' own xterm-like strings, so that the pieces without curses calls
// are tested without a terminal description.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shell {

// %i, %p1, %p2 and %d.
inline std::string standInExpand(const char* string, int first, int second) {
    int parameters[2] = {first, second};
    std::vector<int> stack;
    std::string out;
    for (const char* p = string; *p != '\0'; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        switch (*++p) {
            case 'i':
                ++parameters[0];
                ++parameters[1];
                break;
            case 'p':
                stack.push_back(parameters[*++p - '1']);
                break;
            case 'd':
                out += std::to_string(stack.back());
                stack.pop_back();
                break;
            default:
                ADD_FAILURE() << "no such code in the stand-in: %" << *p;
        }
    }
    return out;
}

}  // namespace shell
