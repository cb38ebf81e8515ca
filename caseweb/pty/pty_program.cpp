/*
 * Starts a desk's launcher as a child on its own pseudo-terminal. startProgram checks the file,
 * prepares environment, arguments and terminal settings, and forks; the child resets what it
 * inherited and becomes the launcher, while the parent receives the process id and the master end,
 * which are then the caller's to look after.
 */
#include "pty_program.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace caseweb {

std::vector<std::string> programEnvironment(const ProgramStart& start) {
    std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8",
                                    "PATH=/usr/local/bin:/usr/bin:/bin"};
    for (const auto& [letter, dir] : start.drives) {
        env.push_back(std::string("CASEDESK_DRIVE_") + letter + "=" + dir);
    }
    return env;
}

RunningProgram startProgram(const ProgramStart& start, std::string& error) {
    const std::string program = start.directory + "/" + kLauncher;
    struct stat st {};
    if (stat(program.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(program.c_str(), X_OK)) {
        error = program + " is not a program";
        return {};
    }
    // Everything the child needs is made before the fork: after it, only async-signal-safe calls.
    const std::vector<std::string> env = programEnvironment(start);
    std::vector<char*> envp;
    // The pointers refer to the strings inside env, so env must stay unchanged until execve has
    // run.
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const std::string self = std::string("./") + kLauncher;
    char* argv[] = {const_cast<char*>(self.c_str()), nullptr};

    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    struct termios mode {};
    cfmakeraw(&mode);
    // The programs set the modes they need; start from a terminal's usual cooked state.
    mode.c_iflag = ICRNL | IXON | IUTF8;
    mode.c_oflag = OPOST | ONLCR;
    mode.c_cflag = CS8 | CREAD;
    mode.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN;
    mode.c_cc[VINTR] = 3;
    mode.c_cc[VQUIT] = 28;
    mode.c_cc[VERASE] = 127;
    mode.c_cc[VKILL] = 21;
    mode.c_cc[VEOF] = 4;
    mode.c_cc[VSUSP] = 26;
    mode.c_cc[VMIN] = 1;
    cfsetispeed(&mode, B38400);
    cfsetospeed(&mode, B38400);

    int master = -1;
    // In the child, forkpty has already made the terminal its standard input, output and error.
    const pid_t pid = forkpty(&master, nullptr, &mode, &size);
    if (pid < 0) {
        error = std::string("forkpty: ") + std::strerror(errno);
        return {};
    }
    if (pid == 0) {
        // The server ignores SIGPIPE and blocks nothing the program should see.
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        // Ignored signals stay ignored across execve, hence the reset. SIGKILL and SIGSTOP cannot
        // be set; those calls merely fail.
        for (int s = 1; s < NSIG; ++s) sigaction(s, &dfl, nullptr);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        closefrom(3);
        if (chdir(start.directory.c_str()) != 0) _exit(126);
        execve(argv[0], argv, envp.data());
        // The parent already has a valid pid by now, so a failure here shows only as exit status
        // 127, or 126 for the directory.
        _exit(127);
    }
    // F_SETFL replaces the flags, so the present ones are read first.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    fcntl(master, F_SETFD, FD_CLOEXEC);
    return {pid, master};
}

}  // namespace caseweb
