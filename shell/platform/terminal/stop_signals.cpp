// The terminal's signal handlers: the stop signals and SIGWINCH, which wake the key wait through
// a pipe, and every other signal that ends the program, which puts the terminal back first and
// says so on standard error.
#include "stop_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fatal_error.h"

namespace shell {
namespace {

constexpr int kStopSignals[] = {SIGHUP, SIGTERM, SIGQUIT, SIGINT};

// The other signals whose default action ends the process, besides the real-time ones. SIGKILL
// cannot be caught: nothing puts the terminal back after it.
constexpr int kEndingSignals[] = {
    SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGPIPE, SIGIO,  SIGPWR,  SIGSTKFLT,
    SIGXCPU, SIGXFSZ, SIGSYS,  SIGSEGV,   SIGBUS,  SIGILL,  SIGFPE, SIGABRT, SIGTRAP,
};

// What the handlers see: they run outside any object, so this is the process's own.
volatile sig_atomic_t gStopSignal = 0;
volatile sig_atomic_t gWindowChanged = 0;
int gWakeWrite = -1;
struct sigaction gPreviousWinch;
struct sigaction gPrevious[NSIG];  // as install() found them, where gInstalled
bool gInstalled[NSIG];
// As reportCrashesAs found them, where gReported: install() leaves those signals alone.
struct sigaction gBeforeReporting[NSIG];
bool gReported[NSIG];
bool gUnblockedWinch = false;  // SIGWINCH came blocked from whoever started us

// What an ending signal puts back, prepared while the program could still allocate and look up
// the terminal's description.
int gTerminalFd = -1;
bool gHaveModes = false;
struct termios gModes;
char gResetBytes[512];
size_t gResetLength = 0;

// Each ending signal's crashLine, made beforehand: the handler cannot format one.
constexpr size_t kCrashLineSize = 160;
char gCrashLines[NSIG][kCrashLineSize];
size_t gCrashLineLength[NSIG];
bool gHaveCrashLines = false;
bool gHaveReported = false;  // reportCrashesAs has put its handlers in place

// A stack overflow raises SIGSEGV with no stack left to run a handler on, so the ending handlers
// run on this one, unless a stack of the kind is in place already (a sanitizer's).
alignas(16) char gHandlerStack[64 * 1024];
bool gOwnHandlerStack = false;

std::vector<int> endingSignals() {
    std::vector<int> signals(std::begin(kEndingSignals), std::end(kEndingSignals));
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
    return signals;
}

bool ignored(const struct sigaction& action) {
    return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_IGN;
}

// Async-signal-safe: the ending handler uses it too.
sigset_t onlySignal(int signal) {
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    return only;
}

void wake() {
    int savedErrno = errno;
    if (gWakeWrite >= 0) {
        [[maybe_unused]] ssize_t ignored = write(gWakeWrite, "w", 1);
    }
    errno = savedErrno;
}

void onStopSignal(int signal) {
    gStopSignal = signal;
    wake();
}

// A handler that was in place before still hears of the resize; waking the wait closes the gap
// between the last read and the wait, where a resize would otherwise sit unseen.
void onWindowChange(int signal, siginfo_t* info, void* context) {
    if (gPreviousWinch.sa_flags & SA_SIGINFO) {
        if (gPreviousWinch.sa_sigaction != nullptr) {
            gPreviousWinch.sa_sigaction(signal, info, context);
        }
    } else if (gPreviousWinch.sa_handler != SIG_DFL && gPreviousWinch.sa_handler != SIG_IGN) {
        gPreviousWinch.sa_handler(signal);
    }
    gWindowChanged = 1;
    wake();
}

// Async-signal-safe.
void writeAll(int fd, const char* bytes, size_t length) {
    for (size_t done = 0; done < length;) {
        ssize_t n = write(fd, bytes + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // gone: nobody is left to see it
        done += static_cast<size_t>(n);
    }
}

// Only write(2) and tcsetattr: the program may have been stopped anywhere, inside malloc or
// stdio included.
void putTerminalBack() {
    if (gTerminalFd < 0) return;
    writeAll(gTerminalFd, gResetBytes, gResetLength);
    if (gHaveModes) tcsetattr(gTerminalFd, TCSANOW, &gModes);
}

void onEndingSignal(int signal, siginfo_t* info, void* context);

bool ownEndingHandler(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) && action.sa_sigaction == onEndingSignal;
}

// The handler that was in place before ours.
const struct sigaction& handlerBefore(int signal) {
    if (gInstalled[signal] && !ownEndingHandler(gPrevious[signal])) return gPrevious[signal];
    return gBeforeReporting[signal];
}

// Every other signal is blocked meanwhile (the handler's mask), so the terminal is put back and
// the line written once, after the terminal's modes, so that it shows on the normal screen as a
// line of its own; then the signal's default action ends the program, and its parent sees that
// signal. A fault that comes back after the return would end it the same way.
void onEndingSignal(int signal, siginfo_t* info, void* context) {
    putTerminalBack();
    writeAll(STDERR_FILENO, gCrashLines[signal], gCrashLineLength[signal]);
    const struct sigaction& previous = handlerBefore(signal);
    if (previous.sa_flags & SA_SIGINFO) {
        if (previous.sa_sigaction != nullptr) previous.sa_sigaction(signal, info, context);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
    }
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    const sigset_t only = onlySignal(signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
}

// Whether it put our stack in place.
bool useHandlerStack() {
    stack_t current{};
    if (sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE)) return false;
    stack_t own{};
    own.ss_sp = gHandlerStack;
    own.ss_size = sizeof gHandlerStack;
    return sigaltstack(&own, nullptr) == 0;
}

void makeCrashLines(std::string_view programName) {
    for (int signal : endingSignals()) {
        const std::string line = crashLine(programName, signal);
        gCrashLineLength[signal] = std::min(line.size(), kCrashLineSize);
        std::memcpy(gCrashLines[signal], line.data(), gCrashLineLength[signal]);
        // Cut short, it still ends its line.
        if (line.size() > kCrashLineSize) gCrashLines[signal][kCrashLineSize - 1] = '\n';
    }
    gHaveCrashLines = true;
}

struct sigaction endingAction() {
    struct sigaction ending {};
    ending.sa_sigaction = onEndingSignal;
    ending.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigfillset(&ending.sa_mask);
    return ending;
}

// Puts `action` in place of `signal`'s handler, one call that also tells what was there, which
// goes into `previous`. A signal that was ignored gets that back and stays so: nothing can arrive
// in between, as every signal is held off meanwhile (holdSignals). Whether `action` stayed.
bool replaceHandler(int signal, const struct sigaction& action, struct sigaction& previous) {
    if (sigaction(signal, &action, &previous) != 0) return false;
    if (!ignored(previous)) return true;
    sigaction(signal, &previous, nullptr);
    return false;
}

// Every signal held off while handlers change; put back as it was when this goes.
class HeldSignals {
public:
    HeldSignals() {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &before_);
    }
    ~HeldSignals() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t before_;
};

// One call a signal: the ending signals that reportCrashesAs has taken care of are left as they
// are.
void installHandlers() {
    HeldSignals held;
    struct sigaction stop {};
    stop.sa_handler = onStopSignal;
    sigemptyset(&stop.sa_mask);
    for (int signal : kStopSignals) {
        gInstalled[signal] = replaceHandler(signal, stop, gPrevious[signal]);
    }

    if (!gHaveReported) gOwnHandlerStack = useHandlerStack();
    const struct sigaction ending = endingAction();
    for (int signal : endingSignals()) {
        if (gReported[signal]) continue;
        gInstalled[signal] = replaceHandler(signal, ending, gPrevious[signal]);
    }

    struct sigaction winch {};
    winch.sa_sigaction = onWindowChange;
    winch.sa_flags = SA_SIGINFO;
    sigemptyset(&winch.sa_mask);
    gInstalled[SIGWINCH] = sigaction(SIGWINCH, &winch, &gPreviousWinch) == 0;
}

}  // namespace

std::string crashLine(std::string_view programName, int signal) {
    std::string name, description;
    if (signal >= SIGRTMIN && signal <= SIGRTMAX) {
        // As kill -l names them at both ends, and as the C library describes them.
        const int offset = signal - SIGRTMIN;
        name = signal == SIGRTMAX ? "SIGRTMAX"
               : offset == 0      ? "SIGRTMIN"
                                  : "SIGRTMIN+" + std::to_string(offset);
        description = "Real-time signal " + std::to_string(offset);
    } else {
        // Never translated, unlike strsignal's text.
        const char* abbreviation = sigabbrev_np(signal);
        const char* described = sigdescr_np(signal);
        if (abbreviation != nullptr) name = std::string("SIG") + abbreviation;
        if (described != nullptr) description = described;
    }
    std::string line(programName);
    line += ": ended by signal " + std::to_string(signal);
    if (!name.empty() || !description.empty()) {
        line +=
            " (" + name + (!name.empty() && !description.empty() ? ", " : "") + description + ")";
    }
    line += '\n';
    return line;
}

void StopSignals::reportCrashesAs(std::string_view programName) {
    makeCrashLines(programName);
    // Called again, it only renames the program.
    if (gHaveReported) return;
    gHaveReported = true;
    // Kept for good: a stack overflow can come at any time from here on.
    useHandlerStack();
    const struct sigaction ending = endingAction();
    HeldSignals held;
    for (int signal : endingSignals()) {
        struct sigaction previous {};
        if (!replaceHandler(signal, ending, previous)) continue;
        // Our own, where a handler of this program put it there before (an earlier start).
        if (ownEndingHandler(previous)) continue;
        gBeforeReporting[signal] = previous;
        gReported[signal] = true;
    }
}

void StopSignals::open(int terminalFd) {
    int wakePipe[2];
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw FatalError("cannot start", "the terminal", "", std::strerror(errno));
    }
    wakeRead_ = wakePipe[0];
    wakeWrite_ = wakePipe[1];
    gWakeWrite = wakeWrite_;
    gStopSignal = 0;
    gTerminalFd = fcntl(terminalFd, F_DUPFD_CLOEXEC, 3);
    gHaveModes = gTerminalFd >= 0 && tcgetattr(gTerminalFd, &gModes) == 0;
}

void StopSignals::install(std::string_view resetBytes) {
    setResetBytes(resetBytes);
    if (!gHaveCrashLines) makeCrashLines(program_invocation_short_name);
    installHandlers();

    // A parent may leave SIGWINCH blocked (the mask survives exec): the screen would then never
    // follow the window's size.
    const sigset_t winchOnly = onlySignal(SIGWINCH);
    sigset_t before;
    gUnblockedWinch =
        sigprocmask(SIG_UNBLOCK, &winchOnly, &before) == 0 && sigismember(&before, SIGWINCH) == 1;
}

// Every signal is held off meanwhile: a handler must never write half of the old bytes and half
// of the new.
void StopSignals::setResetBytes(std::string_view resetBytes) {
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    gResetLength = std::min(resetBytes.size(), sizeof gResetBytes);
    std::memcpy(gResetBytes, resetBytes.data(), gResetLength);
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void StopSignals::restore() {
    if (gUnblockedWinch) {
        const sigset_t winchOnly = onlySignal(SIGWINCH);
        sigprocmask(SIG_BLOCK, &winchOnly, nullptr);
        gUnblockedWinch = false;
    }
    // An ending signal gets reportCrashesAs' handler back where that was in place.
    for (int signal = 1; signal < NSIG; ++signal) {
        if (!gInstalled[signal]) continue;
        sigaction(signal, signal == SIGWINCH ? &gPreviousWinch : &gPrevious[signal], nullptr);
        gInstalled[signal] = false;
    }
    if (gOwnHandlerStack) {
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
        gOwnHandlerStack = false;
    }
    gWakeWrite = -1;
    for (int* fd : {&wakeRead_, &wakeWrite_, &gTerminalFd}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
    gHaveModes = false;
    gResetLength = 0;
}

int StopSignals::stopSignal() const { return gStopSignal; }

bool StopSignals::takeWindowChange() {
    if (gWindowChanged == 0) return false;
    gWindowChanged = 0;
    return true;
}

void StopSignals::drainWake() {
    char drain[64];
    while (read(wakeRead_, drain, sizeof drain) > 0) {
    }
}

}  // namespace shell
