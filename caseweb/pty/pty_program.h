// A user's program in a pseudo-terminal of exactly 80x25: CASEDESK.EXE of the user's desk, started
// in the desk with a clean environment (the terminal, the locale and the user's drives, nothing
// of the server's), never through a shell.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace caseweb {

constexpr const char* kLauncher = "CASEDESK.EXE";

struct ProgramStart {
    std::string directory;               // the desk
    std::map<char, std::string> drives;  // CASEDESK_DRIVE_<letter>
};

// The environment the program gets.
std::vector<std::string> programEnvironment(const ProgramStart& start);

struct RunningProgram {
    pid_t pid = -1;
    int master = -1;  // non-blocking, close-on-exec
};

// Starts the launcher; pid -1 with a reason in error when it cannot. A desk without an
// executable CASEDESK.EXE is refused before anything is forked.
RunningProgram startProgram(const ProgramStart& start, std::string& error);

}  // namespace caseweb
