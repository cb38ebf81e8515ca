#include "process.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "dos_path.h"

namespace shell {

namespace {

// Which signals the program was started with ignored (an ignored disposition survives exec, so
// the next program should inherit exactly what this one did).
std::array<bool, NSIG> startedIgnored{};
bool startingSignalsKnown = false;

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

void openMissingStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        // The lowest free descriptor is `fd` itself, since those below it are open by now; it is
        // meant to be inherited, so no O_CLOEXEC here.
        const int opened = ::open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

void rememberStartingSignals() {
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction action {};
        startedIgnored[signal] =
            ::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
    }
    startingSignalsKnown = true;
}

void startInPlace(std::string_view dosName) {
    const std::string path = resolveDosPath(dosName);

    // Handlers vanish on exec anyway; what must be undone is any ignoring this program added, and
    // a broken pipe must end the next program as usual.
    for (int signal = 1; signal < NSIG; ++signal) {
        if (signal == SIGKILL || signal == SIGSTOP) continue;
        struct sigaction action {};
        const bool ignore = startingSignalsKnown && startedIgnored[signal] && signal != SIGPIPE;
        action.sa_handler = ignore ? SIG_IGN : SIG_DFL;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);  // fails only for signals the C library reserves
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);

    std::fflush(nullptr);  // stdio buffers do not survive exec
    std::string programName(dosName);
    char* const arguments[] = {programName.data(), nullptr};
    ::execv(path.c_str(), arguments);
    const int error = errno;
    throw FatalError("cannot start", std::string(dosName), path, std::strerror(error));
}

std::string escapeControlBytes(std::string_view text, bool keepHighBytes) {
    std::string escaped;
    escaped.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 32 && byte != 127 && (byte < 128 || keepHighBytes)) {
            escaped += text[i++];
            continue;
        }
        size_t run = 1;
        while (i + run < text.size() && text[i + run] == text[i]) ++run;
        escaped += "\\x";
        escaped += kHexDigits[byte >> 4];
        escaped += kHexDigits[byte & 15];
        // A short "SETUP.DAT" leaves dozens of zero bytes in a name: say how many, once.
        if (run >= 4) {
            escaped += '*' + std::to_string(run);
        } else {
            run = 1;
        }
        i += run;
    }
    return escaped;
}

std::string fatalErrorLine(std::string_view programName, const FatalError& error) {
    std::string line = escapeControlBytes(programName);
    line += ": ";
    line += escapeControlBytes(error.action());
    line += ' ';
    line += escapeControlBytes(error.dosName());
    if (!error.hostPath().empty()) {
        line += " (";
        line += escapeControlBytes(error.hostPath());
        line += ')';
    }
    line += ": ";
    // The reason is the system's own text, which may be translated into a UTF-8 locale.
    line += escapeControlBytes(error.reason(), true);
    line += '\n';
    return line;
}

void printToStderr(std::string_view line) {
    while (!line.empty()) {
        const ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // nowhere left to report to
        line.remove_prefix(static_cast<size_t>(n));
    }
}

void raiseWithDefaultAction(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
}

}  // namespace shell
