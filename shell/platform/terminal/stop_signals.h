// The signals that end a program: the stop signals, which wake a key wait through a pipe, and
// every other one, which puts the terminal back before it ends the program.
#pragma once

#include <string>
#include <string_view>

namespace shell {

// Thrown by a key read (the backend's waitKey and pollKey) when the program must end without
// saving: a stop signal arrived (SIGHUP, SIGTERM, SIGQUIT, SIGINT) or the terminal went away
// (signal 0).
struct ProgramStopped {
    int signal;
};

// The line a crash by `signal` writes to standard error as it ends the program, with its newline:
// "WAGEPLAN: ended by signal 11 (SIGSEGV, Segmentation fault)".
std::string crashLine(std::string_view programName, int signal);

// SIGHUP, SIGTERM, SIGQUIT and SIGINT end the program without saving; SIGWINCH reports a new
// terminal size. Their handlers only note the signal and wake the key wait through a pipe, so
// that the program ends from its key wait rather than inside a handler, and a save under way
// finishes first.
//
// Every other signal whose default action ends the process (SIGUSR1, SIGALRM, SIGPIPE, SIGXFSZ,
// the real-time signals, and the faults SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS
// ...) still ends it at once, by that signal, but puts the terminal back first and then writes
// its crashLine to standard error: its handler may make only async-signal-safe calls, so it writes
// bytes prepared beforehand and sets the modes the terminal had before the program changed them. A
// handler that was in place before (a sanitizer's crash report) runs after that.
//
// A signal that was ignored when the program started (nohup, a background job) stays ignored.
// SIGWINCH is unblocked while the handlers are in place, should the program have started with it
// blocked, and blocked again when they are put back.
// Signal handlers belong to the process: one StopSignals at a time.
class StopSignals {
public:
    StopSignals() = default;
    ~StopSignals() { restore(); }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // From now on until the program execs another, a signal that ends it at once writes its
    // crashLine with `programName`, whether a StopSignals is open or not: the start-up can crash
    // already (a small stack limit overflows it while it reads the terminal's description).
    // Without it, install() names the program by its file's name.
    static void reportCrashesAs(std::string_view programName);

    // Opens the wake pipe and notes the modes of the terminal on `terminalFd`, before the program
    // changes them. Throws FatalError when there is no pipe to be had.
    void open(int terminalFd);
    // Puts ours in place of the handlers there are; SIGWINCH still reaches the one before.
    // `resetBytes` is what a signal that ends the program at once writes to the terminal before
    // it puts the modes back: the screen, cursor and keypad as the user had them.
    void install(std::string_view resetBytes);
    // Replaces the bytes install() was given, once the terminal has more to put back (the title
    // the program set).
    void setResetBytes(std::string_view resetBytes);
    // Puts back the handlers install() found, and closes the pipe; idempotent.
    void restore();

    // The stop signal that arrived, 0 while none has.
    int stopSignal() const;
    // Whether SIGWINCH arrived since the last call.
    bool takeWindowChange();
    // Readable when a signal arrived; poll it beside the terminal.
    int wakeFd() const { return wakeRead_; }
    void drainWake();

private:
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
};

}  // namespace shell
