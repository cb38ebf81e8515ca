// xterm's strings as the pieces without curses calls are handed them, and enough of tparm for
// them: those pieces are tested against hand-written bytes without a terminal description.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminfo.h"

namespace shell {

// %i, %p1, %p2 and %d.
inline std::string standInExpand(const char* string, int first, int second) {
    // A copy, because %i changes the values: with first 4 and second 9, cursorAddress below
    // expands to "\x1b[5;10H".
    int parameters[2] = {first, second};
    std::vector<int> stack;
    std::string out;
    for (const char* p = string; *p != '\0'; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        // Steps onto the code letter, and %p steps once more onto its digit, so the loop's own ++p
        // resumes just after the whole code.
        switch (*++p) {
            case 'i':
                ++parameters[0];
                ++parameters[1];
                break;
            case 'p':
                // Parameter digits count from 1: '2' - '1' gives index 1, which is second.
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

// Carries the bytes of lineDrawingOff ahead of the attribute reset, so sending it also ends line
// drawing.
inline const std::string kSgr0 = "\x1b(B\x1b[m";
inline const std::string kClear = "\x1b[H\x1b[2J";
inline const std::string kCnorm = "\x1b[?12l\x1b[?25h";
inline const std::string kRmam = "\x1b[?7l";
inline const std::string kSmam = "\x1b[?7h";

inline TerminalStrings xtermStrings() {
    TerminalStrings strings;
    strings.exitAttributes = kSgr0;
    strings.enterBold = "\x1b[1m";
    strings.enterReverse = "\x1b[7m";
    strings.lineDrawingOn = "\x1b(0";
    strings.lineDrawingOff = "\x1b(B";
    strings.clear = kClear;
    strings.clearToEnd = "\x1b[K";
    strings.left.assign(1, '\b');  // GCC 12 warns falsely (-Wrestrict) on a one-byte literal
    strings.right = "\x1b[C";
    strings.wrapOff = kRmam;
    strings.wrapOn = kSmam;
    strings.cursorNormal = kCnorm;
    strings.cursorAddress = "\x1b[%i%p1%d;%p2%dH";
    // %i turns a zero-based column into the terminal's one-based one, so 0 gives "\x1b[1G"; leftBy
    // and rightBy take a count and go without it, so 3 stays 3.
    strings.column = "\x1b[%i%p1%dG";
    strings.leftBy = "\x1b[%p1%dD";
    strings.rightBy = "\x1b[%p1%dC";
    strings.setForeground = "\x1b[38;5;%p1%dm";
    strings.setBackground = "\x1b[48;5;%p1%dm";
    strings.eraseInColour = true;
    strings.autoMargins = true;
    strings.eatNewline = true;
    // Each letter maps to itself, and the cast keeps the index from going negative where char is
    // signed.
    for (char letter : std::string("`afgjklmnopqrstuvwxyz{|}~"))
        strings.lineDrawing[static_cast<unsigned char>(letter)] = {letter, true};
    return strings;
}

}  // namespace shell
