// Strings of the current terminal description, looked up by capability name, and the expansion
// of those with parameters as the pieces that make no curses calls are handed it.
#pragma once

#include <functional>
#include <string>

namespace shell {

// The string capability `name` of the terminal current in ncurses, or nullptr when the
// description lacks it, leaves it empty or has no such string capability.
const char* terminfoString(const char* name);

// A string with parameters, expanded (tparm) with `first` and `second` (the second unused where
// the string has one parameter), ready to send.
using ExpandTerminalString = std::function<std::string(const char* string, int first, int second)>;

}  // namespace shell
