// The terminal's signal handlers: the stop signals, SIGWINCH and the wake pipe that they write to.
#include "stop_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <iterator>

#include "fatal_error.h"

namespace shell {
namespace {

constexpr int kStopSignals[] = {SIGHUP, SIGTERM, SIGQUIT, SIGINT};

// What the handlers see: they run outside any object, so this is the process's own.
volatile sig_atomic_t gStopSignal = 0;
volatile sig_atomic_t gWindowChanged = 0;
int gWakeWrite = -1;
struct sigaction gPreviousWinch;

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

}  // namespace

void StopSignals::open() {
    static_assert(std::size(kStopSignals) == kStopCount);
    int wakePipe[2];
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw FatalError("cannot start", "the terminal", "", std::strerror(errno));
    }
    wakeRead_ = wakePipe[0];
    wakeWrite_ = wakePipe[1];
    gWakeWrite = wakeWrite_;
    gStopSignal = 0;
    for (size_t i = 0; i < std::size(kStopSignals); ++i) {
        sigaction(kStopSignals[i], nullptr, &previousStop_[i]);
    }
}

// ncurses' own handlers restore the terminal on SIGINT and SIGTERM only and end the program on
// the spot. A signal that was ignored when the program started (nohup, a background job) stays
// ignored.
void StopSignals::install() {
    struct sigaction stop {};
    stop.sa_handler = onStopSignal;
    sigemptyset(&stop.sa_mask);
    for (size_t i = 0; i < std::size(kStopSignals); ++i) {
        const struct sigaction& previous = previousStop_[i];
        if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN) continue;
        stopInstalled_[i] = sigaction(kStopSignals[i], &stop, nullptr) == 0;
    }
    struct sigaction winch {};
    winch.sa_sigaction = onWindowChange;
    winch.sa_flags = SA_SIGINFO;
    sigemptyset(&winch.sa_mask);
    winchInstalled_ = sigaction(SIGWINCH, &winch, &gPreviousWinch) == 0;
}

void StopSignals::restore() {
    for (size_t i = 0; i < std::size(kStopSignals); ++i) {
        if (stopInstalled_[i]) sigaction(kStopSignals[i], &previousStop_[i], nullptr);
        stopInstalled_[i] = false;
    }
    if (winchInstalled_) sigaction(SIGWINCH, &gPreviousWinch, nullptr);
    winchInstalled_ = false;
    gWakeWrite = -1;
    for (int* fd : {&wakeRead_, &wakeWrite_}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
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
