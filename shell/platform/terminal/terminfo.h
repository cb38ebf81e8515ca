// Strings of the current terminal description, looked up by capability name.
#pragma once

namespace shell {

// The string capability `name` of the terminal current in ncurses, or nullptr when the
// description lacks it, leaves it empty or has no such string capability.
const char* terminfoString(const char* name);

}  // namespace shell
