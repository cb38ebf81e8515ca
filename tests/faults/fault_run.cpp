// Runs a command on the terminal it is given and, once the command has ended, writes what the
// fault tests look at afterwards into REPORT: how it ended, and whether the terminal is back in
// its normal mode (its pane's own end would take the terminal with it).
//
//   fault_run REPORT COMMAND [ARGUMENT...]
//
// REPORT gets two lines: "status N" or "signal N", and "tty: " followed by the modes icanon, echo,
// isig and opost in the form test_casedesk.sh writes them ("-echo" when off). A command that never
// ends (one that hands back to a launcher that waits) leaves no report.
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: fault_run REPORT COMMAND [ARGUMENT...]\n");
        return 2;
    }
    const pid_t child = ::fork();
    if (child < 0) return 2;
    if (child == 0) {
        ::execvp(argv[2], argv + 2);
        std::perror(argv[2]);
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }

    std::string modes = "tty:";
    struct termios tty {};
    if (::tcgetattr(STDIN_FILENO, &tty) == 0) {
        // In the order `sort` gives them, as the test launcher reports them.
        const struct {
            const char* name;
            bool on;
        } flags[] = {{"echo", (tty.c_lflag & ECHO) != 0},
                     {"icanon", (tty.c_lflag & ICANON) != 0},
                     {"isig", (tty.c_lflag & ISIG) != 0},
                     {"opost", (tty.c_oflag & OPOST) != 0}};
        for (const auto& flag : flags) modes += std::string(" ") + (flag.on ? "" : "-") + flag.name;
    } else {
        modes += " none";
    }
    // Written beside and renamed, so that a test never reads half a report.
    const std::string report = argv[1];
    {
        std::ofstream out(report + ".new");
        if (WIFSIGNALED(status))
            out << "signal " << WTERMSIG(status) << '\n';
        else
            out << "status " << WEXITSTATUS(status) << '\n';
        out << modes << '\n';
    }
    std::rename((report + ".new").c_str(), report.c_str());
    return 0;
}
