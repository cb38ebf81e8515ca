// The terminal's signal handlers: the stop signals and SIGWINCH, which wake the key wait through
// a pipe, and every other signal that ends the program, which puts the terminal back first.
#include "stop_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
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
struct sigaction gPrevious[NSIG];  // as open() found them, before the terminal library
bool gInstalled[NSIG];
bool gUnblockedWinch = false;  // SIGWINCH came blocked from whoever started us

// What an ending signal puts back, prepared while the program could still allocate and look up
// the terminal's description.
int gTerminalFd = -1;
bool gHaveModes = false;
struct termios gModes;
char gResetBytes[512];
size_t gResetLength = 0;

// A stack overflow raises SIGSEGV with no stack left to run a handler on, so the ending handlers
// run on this one, unless a stack of the kind is in place already (a sanitizer's).
alignas(16) char gHandlerStack[64 * 1024];
bool gOwnHandlerStack = false;

std::vector<int> endingSignals() {
    std::vector<int> signals(std::begin(kEndingSignals), std::end(kEndingSignals));
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
    return signals;
}

bool ignoredBefore(int signal) {
    const struct sigaction& previous = gPrevious[signal];
    return !(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN;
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

// ncurses notes a resize in its own SIGWINCH handler; chaining to it and then waking the wait
// closes the gap between the last read and the wait, where a resize would otherwise sit unseen.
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

// Only write(2) and tcsetattr: the program may have been stopped anywhere, inside the terminal
// library or malloc included.
void putTerminalBack() {
    if (gTerminalFd < 0) return;
    for (size_t done = 0; done < gResetLength;) {
        ssize_t n = write(gTerminalFd, gResetBytes + done, gResetLength - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the terminal has gone
        done += static_cast<size_t>(n);
    }
    if (gHaveModes) tcsetattr(gTerminalFd, TCSANOW, &gModes);
}

// Every other signal is blocked meanwhile (the handler's mask), so the terminal is put back once;
// then the signal's default action ends the program, and its parent sees that signal. A fault
// that comes back after the return would end it the same way.
void onEndingSignal(int signal, siginfo_t* info, void* context) {
    putTerminalBack();
    const struct sigaction& previous = gPrevious[signal];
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

void useHandlerStack() {
    stack_t current{};
    if (sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE)) return;
    stack_t own{};
    own.ss_sp = gHandlerStack;
    own.ss_size = sizeof gHandlerStack;
    gOwnHandlerStack = sigaltstack(&own, nullptr) == 0;
}

}  // namespace

void StopSignals::open(int terminalFd) {
    int wakePipe[2];
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw FatalError("cannot start", "the terminal", "", std::strerror(errno));
    }
    wakeRead_ = wakePipe[0];
    wakeWrite_ = wakePipe[1];
    gWakeWrite = wakeWrite_;
    gStopSignal = 0;
    for (int signal = 1; signal < NSIG; ++signal) {
        gPrevious[signal] = {};
        sigaction(signal, nullptr, &gPrevious[signal]);
    }
    gTerminalFd = fcntl(terminalFd, F_DUPFD_CLOEXEC, 3);
    gHaveModes = gTerminalFd >= 0 && tcgetattr(gTerminalFd, &gModes) == 0;
}

// ncurses' own handlers restore the terminal on SIGINT and SIGTERM only and end the program on
// the spot.
void StopSignals::install(std::string_view resetBytes) {
    gResetLength = std::min(resetBytes.size(), sizeof gResetBytes);
    std::memcpy(gResetBytes, resetBytes.data(), gResetLength);

    struct sigaction stop {};
    stop.sa_handler = onStopSignal;
    sigemptyset(&stop.sa_mask);
    for (int signal : kStopSignals) {
        if (ignoredBefore(signal)) continue;
        gInstalled[signal] = sigaction(signal, &stop, nullptr) == 0;
    }

    useHandlerStack();
    struct sigaction ending {};
    ending.sa_sigaction = onEndingSignal;
    ending.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigfillset(&ending.sa_mask);
    for (int signal : endingSignals()) {
        if (ignoredBefore(signal)) continue;
        gInstalled[signal] = sigaction(signal, &ending, nullptr) == 0;
    }

    struct sigaction winch {};
    winch.sa_sigaction = onWindowChange;
    winch.sa_flags = SA_SIGINFO;
    sigemptyset(&winch.sa_mask);
    gInstalled[SIGWINCH] = sigaction(SIGWINCH, &winch, &gPreviousWinch) == 0;

    // A parent may leave SIGWINCH blocked (the mask survives exec): the screen would then never
    // follow the window's size.
    const sigset_t winchOnly = onlySignal(SIGWINCH);
    sigset_t before;
    gUnblockedWinch =
        sigprocmask(SIG_UNBLOCK, &winchOnly, &before) == 0 && sigismember(&before, SIGWINCH) == 1;
}

void StopSignals::restore() {
    if (gUnblockedWinch) {
        const sigset_t winchOnly = onlySignal(SIGWINCH);
        sigprocmask(SIG_BLOCK, &winchOnly, nullptr);
        gUnblockedWinch = false;
    }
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
