// The Backend on a real Linux terminal, on its terminfo description.
#pragma once

#include <memory>
#include <string_view>

#include "backend.h"
#include "stop_signals.h"

namespace shell {

// From here on a crash (SIGSEGV, SIGABRT, any signal that ends the program at once other than
// SIGKILL and the stop signals) writes one line that names `programName` and the signal to standard
// error as it ends the program, after the terminal is put back. First thing in main: reading the
// terminal's description can crash before any backend is made.
void reportCrashesAs(const char* programName);

// Which terminal to take over; the defaults are the program's own (standard input and output,
// $TERM). Tests run the backend on a pseudo-terminal this way.
struct TerminalSetup {
    int inputFd = 0;
    int outputFd = 1;
    const char* termType = nullptr;  // nullptr: $TERM
};

// `setup` when a form can be shown and typed on it; else throws FatalError ("cannot start the
// terminal"): its input or its output is not a terminal (redirected output would take the
// screen into a file while keys went nowhere that anyone sees), or its terminal type cannot move
// the cursor (no cup, as with TERM=dumb). A type with no description at all is left to the
// backend, which refuses it too. The program's own terminal is always checked.
TerminalSetup usableTerminal(const TerminalSetup& setup);

// What the backend last sent for one cell of the terminal, to check what present() made of a
// Cell. Colours are the terminal's colour numbers, -1 for the terminal's default colours.
struct ShownCell {
    char32_t glyph = 0;  // the line-drawing letter when lineDrawing is set
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool reverse = false;
    bool lineDrawing = false;
};

class CursesBackend : public Backend {
public:
    CursesBackend();  // takes over the program's own terminal, once usableTerminal accepts it
    explicit CursesBackend(const TerminalSetup& setup);
    ~CursesBackend() override;  // restore() if not yet done
    CursesBackend(const CursesBackend&) = delete;
    CursesBackend& operator=(const CursesBackend&) = delete;

    void present(const Screen& screen) override;
    KeyInput pollKey() override;
    KeyInput waitKey() override;
    // Terminal back to normal (cooked tty, user's cursor shape, normal screen); idempotent.
    void restore();
    // For the hand-back: give the terminal back with `screen` still shown on the normal screen (no
    // alternate screen that wipes it), its colours kept, the tty cooked, the cursor visible at
    // row 12, column 1; flushed, ready for exec.
    void leaveForNextProgram(const Screen& screen);
    // The title of the terminal's window, where the terminal has one: `text` in code page 437,
    // sent with the next frame. The title the window had comes back when the terminal is given
    // back (restore, the hand-back, a signal that ends the program); nothing is drawn on the form.
    void setTitle(std::string_view text) override;

    // The stop signal that has arrived, 0 while none has. waitKey and pollKey throw for it; a
    // program that is busy meanwhile (saving) ends by it once that is done.
    int stopSignal() const;

    // The cell at (row, column) of the terminal, both 1-based, as the backend last sent it.
    ShownCell shownAt(int row, int column) const;
    // The terminal's size as last reported: rows, then columns.
    std::pair<int, int> terminalSize() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace shell
