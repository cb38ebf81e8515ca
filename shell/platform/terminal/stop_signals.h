// The signals that end a program without saving, and the pipe through which they wake a key wait.
#pragma once

#include <signal.h>

#include <array>

namespace shell {

// SIGHUP, SIGTERM, SIGQUIT and SIGINT end the program without saving; SIGWINCH reports a new
// terminal size. The handlers only note the signal and wake the key wait through a pipe, so that
// the program ends from its key wait rather than inside a handler. Signal handlers belong to the
// process: one StopSignals at a time.
class StopSignals {
public:
    StopSignals() = default;
    ~StopSignals() { restore(); }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Opens the wake pipe and notes the handlers in place, before the terminal library puts in
    // its own. Throws FatalError when there is no pipe to be had.
    void open();
    // Replaces the terminal library's handlers with ours; SIGWINCH still reaches its handler.
    void install();
    // Puts back the handlers open() noted and the library's SIGWINCH handler, and closes the
    // pipe; idempotent.
    void restore();

    // The stop signal that arrived, 0 while none has.
    int stopSignal() const;
    // Whether SIGWINCH arrived since the last call.
    bool takeWindowChange();
    // Readable when a signal arrived; poll it beside the terminal.
    int wakeFd() const { return wakeRead_; }
    void drainWake();

private:
    static constexpr int kStopCount = 4;
    std::array<struct sigaction, kStopCount> previousStop_{};  // as before the terminal library
    std::array<bool, kStopCount> stopInstalled_{};
    bool winchInstalled_ = false;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
};

}  // namespace shell
