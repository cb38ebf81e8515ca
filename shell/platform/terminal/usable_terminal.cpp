// The terminals a program refuses to start on, checked before anything on them changes. The
// description read for the check stays loaded for the session.
#include <unistd.h>

#include <cstdlib>

#include "curses_backend.h"
#include "fatal_error.h"
#include "terminfo.h"

namespace shell {

TerminalSetup usableTerminal(const TerminalSetup& setup) {
    const auto refuse = [](const char* type, const char* reason) {
        throw FatalError("cannot start", "the terminal", type, reason);
    };
    if (isatty(setup.inputFd) != 1) refuse("", "standard input is not a terminal");
    if (isatty(setup.outputFd) != 1) refuse("", "standard output is not a terminal");
    const char* type = setup.termType != nullptr ? setup.termType : std::getenv("TERM");
    if (type == nullptr || !loadTerminalDescription(type, setup.outputFd)) return setup;
    if (terminfoString("cup") == nullptr) refuse(type, "this terminal type cannot move the cursor");
    return setup;
}

}  // namespace shell
