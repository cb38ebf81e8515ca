// The keyboard through ncurses: what it hands over, decoded into the programs' keys.
#pragma once

#include <functional>

#include "key_input.h"
#include "keys.h"
#include "stop_signals.h"
#include "typed_characters.h"

namespace shell {

// Reads the terminal that is current in ncurses. Every read first looks for a stop signal (and
// throws ProgramStopped) and for a new terminal size, for which it calls `onResize` once ncurses
// knows the size.
class CursesInput : public TerminalInputSource {
public:
    CursesInput(StopSignals& signals, std::function<void()> onResize);

    // Binds the keys of the terminal description now current; reads `inputFd`, and takes the
    // terminal's size from `outputFd`.
    void start(int inputFd, int outputFd);
    // The next key among what has arrived, or an empty KeyInput.
    KeyInput nextKey() { return decoder_.decode(*this); }
    // Until input arrives or a signal wakes the wait.
    void waitForInput();
    TerminalInput next(int timeoutMs) override;

private:
    void bindKeys();
    void checkStopped() const;
    bool dropUnread();

    StopSignals& signals_;
    std::function<void()> onResize_;
    KeyDecoder decoder_;
    TypedCharacters characters_;
    int sequenceTimeoutMs_ = 25;
    int inputFd_ = -1;
    int outputFd_ = -1;
};

}  // namespace shell
