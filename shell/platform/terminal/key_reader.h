// The keyboard: the terminal's bytes, read by the program itself and decoded into its keys.
#pragma once

#include <functional>

#include "key_input.h"
#include "keys.h"
#include "stop_signals.h"
#include "typed_characters.h"

namespace shell {

// Reads the terminal's input. Every read first looks for a stop signal (and throws
// ProgramStopped) and for a new terminal size, for which it calls `onResize` with the rows and
// columns; a terminal that has hung up (its input ends or fails) throws ProgramStopped{0}.
class KeyReader : public TerminalInputSource {
public:
    KeyReader(StopSignals& signals, std::function<void(int height, int width)> onResize);

    // Binds the keys of the terminal description now loaded; reads `inputFd`, and takes new sizes
    // from `outputFd` where the terminal is now `height` rows by `width` columns. A lone Esc is one
    // that no further byte follows within `escapeDelayMs`.
    void start(int inputFd, int outputFd, int escapeDelayMs, int height, int width);
    // The next key among what has arrived, or an empty KeyInput.
    KeyInput nextKey() { return decoder_.decode(*this); }
    // Until input arrives or a signal wakes the wait.
    void waitForInput();
    TerminalInput next(int timeoutMs) override;

private:
    void bindKeys();
    void checkStopped() const;
    void checkResized();
    bool readInput(int timeoutMs);

    StopSignals& signals_;
    std::function<void(int, int)> onResize_;
    KeyDecoder decoder_;
    TypedCharacters characters_;
    int sequenceTimeoutMs_ = 25;
    int inputFd_ = -1;
    int outputFd_ = -1;
    int rows_ = 0;
    int columns_ = 0;
    unsigned char buffer_[512];
    size_t begin_ = 0;  // of what is read and not yet taken
    size_t end_ = 0;
};

}  // namespace shell
