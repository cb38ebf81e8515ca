// The bytes that paint the form on the terminal's normal screen once curses has ended, so that
// the next program starts with the form still in view.
#pragma once

#include <string>

#include "cell_style.h"
#include "console.h"
#include "terminfo.h"

namespace shell {

// The terminal description's strings that the paint uses.
struct HandBackStrings {
    // Ready to send as they are; empty where the description lacks them.
    std::string exitAttributes;  // sgr0
    std::string enterBold;       // bold
    std::string enterReverse;    // rev
    std::string wrapOff;         // rmam
    std::string wrapOn;          // smam
    std::string cursorNormal;    // cnorm
    // With parameters, sent through the expansion; nullptr where the description lacks them.
    const char* cursorAddress = nullptr;  // cup: row, then column, both from 0
    const char* setForeground = nullptr;  // setaf: a curses colour
    const char* setBackground = nullptr;  // setab: a curses colour
    bool autoMargins = false;             // am: writing the last column wraps
    bool eatNewline = false;              // xenl: the wrap waits for the next character
};

// Every cell of `screen` that fits a terminal of `terminalRows` by `terminalColumns`, each row from
// its first column in the cell's colours; then normal attributes, the cursor at row 12, column 1,
// and visible.
std::string handBackBytes(const Screen& screen, int terminalRows, int terminalColumns,
                          const TerminalAbilities& terminal, const HandBackStrings& strings,
                          const ExpandTerminalString& expand);

}  // namespace shell
