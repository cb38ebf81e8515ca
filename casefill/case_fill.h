// One run of CASEFILL: the input read and checked whole, then each form it names filled in by the
// form itself on the in-memory console, as a user at the keyboard would fill it.
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace casefill {

// Runs CASEFILL with `arguments` (those after the program name) in the current directory, the
// package directory; `in` is the input when --input is "-" (the default). What was saved, or in a
// dry run what would change, goes to `out`, messages to `err`. Returns the exit status: 0 done,
// 1 a case or file that cannot be opened, read or written (one line on `err`, the forms filled
// before it saved), 2 a wrong command line or refused input (a line per problem, nothing
// changed).
int runCaseFill(std::span<const std::string_view> arguments, std::istream& in, std::ostream& out,
                std::ostream& err);

}  // namespace casefill
