// Strings of the current terminal description, looked up by capability name, and the description
// itself in the compiled form that the terminal library can load back.
#pragma once

#include <string>
#include <string_view>

namespace shell {

// The string capability `name` of the terminal current in ncurses, or nullptr when the
// description lacks it, leaves it empty or has no such string capability.
const char* terminfoString(const char* name);

// The terminal description now current in ncurses (after setupterm or newterm), compiled as
// terminfo files are (32-bit numbers, extended capabilities kept), without the string capability
// `leftOut`; empty when the description is too large for that form.
std::string compiledDescriptionWithout(std::string_view leftOut);

// `compiled` as a value of TERMINFO that makes ncurses load exactly that description.
std::string terminfoValueFor(const std::string& compiled);

}  // namespace shell
