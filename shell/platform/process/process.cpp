#include "process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dos_path.h"

extern char** environ;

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

namespace {

// The signals ignored now, in the kernel's mask (bit 0 signal 1) read in one go; false where
// /proc cannot tell.
bool readIgnoredMask(unsigned long long& mask) {
    const int status = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (status < 0) return false;
    char text[4096];
    const ssize_t length = ::read(status, text, sizeof text - 1);
    ::close(status);
    text[length > 0 ? length : 0] = '\0';
    const char* field = std::strstr(text, "\nSigIgn:\t");
    if (field == nullptr) return false;
    mask = std::strtoull(field + 9, nullptr, 16);
    return true;
}

bool inMask(unsigned long long mask, int signal) {
    return signal <= 64 && (mask >> (signal - 1)) & 1;
}

}  // namespace

void rememberStartingSignals() {
    // One read where there is /proc, else a query for each signal.
    if (unsigned long long ignored = 0; readIgnoredMask(ignored)) {
        for (int signal = 1; signal < NSIG; ++signal) {
            startedIgnored[signal] = inMask(ignored, signal);
        }
        startingSignalsKnown = true;
        return;
    }
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction action {};
        startedIgnored[signal] =
            ::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
    }
    startingSignalsKnown = true;
}

namespace {

// Whether the next program should start with `signal` ignored: only where this one was started
// so, and never a broken pipe, which must end it as usual.
bool ignoredForNext(int signal) {
    return startingSignalsKnown && startedIgnored[signal] && signal != SIGPIPE;
}

}  // namespace

void startInPlace(std::string_view dosName) {
    const std::string path = resolveDosPath(dosName);

    // Handlers vanish on exec anyway; what must be undone is any ignoring this program added, so
    // only a signal ignored now or meant to be ignored needs a call.
    unsigned long long ignoredNow = 0;
    const bool ignoredKnown = readIgnoredMask(ignoredNow);
    for (int signal = 1; signal < NSIG; ++signal) {
        if (signal == SIGKILL || signal == SIGSTOP) continue;
        if (ignoredKnown && signal <= 64 && inMask(ignoredNow, signal) == ignoredForNext(signal)) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = ignoredForNext(signal) ? SIG_IGN : SIG_DFL;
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

int runToEnd(std::string_view dosName, const std::vector<std::string>& arguments,
             std::string& errors) {
    const std::string path = resolveDosPath(dosName);
    const auto cannotStart = [&](int error) {
        return FatalError("cannot start", std::string(dosName), path, std::strerror(error));
    };
    int errorPipe[2];
    if (::pipe2(errorPipe, O_CLOEXEC) != 0) throw cannotStart(errno);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&files, errorPipe[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t byDefault, none;
    sigemptyset(&byDefault);
    sigemptyset(&none);
    for (int signal = 1; signal < NSIG; ++signal)
        if (!ignoredForNext(signal)) sigaddset(&byDefault, signal);
    posix_spawnattr_setsigdefault(&attributes, &byDefault);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<std::string> words{std::string(dosName)};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    const int spawned =
        ::posix_spawn(&child, path.c_str(), &files, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    ::close(errorPipe[1]);
    if (spawned != 0) {
        ::close(errorPipe[0]);
        throw cannotStart(spawned);
    }

    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(errorPipe[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        errors.append(buffer, static_cast<size_t>(n));
    }
    ::close(errorPipe[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return 128;
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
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

std::optional<FatalError> fatalErrorOfLine(std::string_view programName, std::string_view line) {
    const std::string prefix = escapeControlBytes(programName) + ": ";
    if (!line.starts_with(prefix)) return std::nullopt;
    line.remove_prefix(prefix.size());
    if (line.ends_with('\n')) line.remove_suffix(1);
    // "ACTION DOSNAME (HOSTPATH): REASON", or without the host path; an action is "cannot ..."
    // or a single word.
    std::string_view head, reason;
    if (const size_t end = line.find("): "); end != std::string_view::npos) {
        head = line.substr(0, end + 1);
        reason = line.substr(end + 3);
    } else if (const size_t colon = line.find(": "); colon != std::string_view::npos) {
        head = line.substr(0, colon);
        reason = line.substr(colon + 2);
    } else {
        return std::nullopt;
    }
    std::string_view hostPath;
    if (head.ends_with(')')) {
        // The bracket that opens the host path, matched from the end: the path may hold
        // brackets of its own.
        size_t open = head.size() - 1;
        for (int depth = 0; open > 0; --open) {
            depth += head[open] == ')' ? 1 : head[open] == '(' ? -1 : 0;
            if (depth == 0) break;
        }
        if (open < 1 || head[open - 1] != ' ') return std::nullopt;
        hostPath = head.substr(open + 1, head.size() - open - 2);
        head = head.substr(0, open - 1);
    }
    size_t actionEnd = head.find(' ');
    if (head.starts_with("cannot ") && actionEnd != std::string_view::npos)
        actionEnd = head.find(' ', actionEnd + 1);
    if (actionEnd == std::string_view::npos) return std::nullopt;
    return FatalError(std::string(head.substr(0, actionEnd)),
                      std::string(head.substr(actionEnd + 1)), std::string(hostPath),
                      std::string(reason));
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
