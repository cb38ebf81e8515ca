// Keys from the terminal through ncurses, with the stop signals and resizes met on the way.
#include "curses_input.h"

#define NCURSES_WIDECHAR 1

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <string>
#include <utility>

#include "curses_backend.h"
#include "terminfo.h"

namespace shell {
namespace {

// Key codes for sequences that the terminal description does not bind; far above ncurses' own.
constexpr int kFirstPrivateKeyCode = 4001;

// getch returning nothing while poll() says input is there, this many times in a row, means
// the input has reached its end.
constexpr int kDeadReadsBeforeGivingUp = 3;

}  // namespace

CursesInput::CursesInput(StopSignals& signals, std::function<void()> onResize)
    : signals_(signals), onResize_(std::move(onResize)) {}

void CursesInput::start(int inputFd, int outputFd) {
    inputFd_ = inputFd;
    outputFd_ = outputFd;
    decoder_.setSequenceTimeout(std::max(get_escdelay(), 25));
    bindKeys();
}

// The keypad first, then names, so the terminal description's own key codes carry their meaning
// except where the description calls a keypad key something else; then the common sequences, on
// key codes of their own where the description has none for them.
void CursesInput::bindKeys() {
    int nextCode = kFirstPrivateKeyCode;
    auto bindSequence = [&](const char* bytes, KeyMeaning meaning) {
        int code = key_defined(bytes);
        if (code > 0) {
            decoder_.bind(code, meaning);
        } else if (code == 0 && define_key(bytes, nextCode) == OK) {
            decoder_.bind(nextCode++, meaning);
        }
        // code < 0: a prefix of a longer bound sequence; binding it would break that one
    };
    for (const SequenceKey& key : keypadSequences()) {
        bindSequence(std::string(key.bytes).c_str(), key.meaning);
    }
    for (const NamedKey& key : namedKeys()) {
        const char* bytes = terminfoString(std::string(key.capability).c_str());
        if (bytes != nullptr) bindSequence(bytes, key.meaning);
    }
    for (const SequenceKey& key : fallbackSequences()) {
        bindSequence(std::string(key.bytes).c_str(), key.meaning);
    }
}

void CursesInput::checkStopped() const {
    if (int signal = signals_.stopSignal(); signal != 0) throw ProgramStopped{signal};
}

void CursesInput::checkAlive() {
    pollfd terminal{inputFd_, POLLIN, 0};
    if (::poll(&terminal, 1, 0) < 0) return;
    if (terminal.revents & (POLLHUP | POLLERR | POLLNVAL)) throw ProgramStopped{0};
    if ((terminal.revents & POLLIN) && ++deadReads_ >= kDeadReadsBeforeGivingUp) {
        throw ProgramStopped{0};
    }
}

TerminalInput CursesInput::next(int timeoutMs) {
    for (;;) {
        checkStopped();
        // ncurses reports a resize only once the keys typed before it are read; keys typed after
        // it would otherwise still meet the old size (and be dropped on a small one).
        if (signals_.takeWindowChange()) {
            winsize size{};
            if (ioctl(outputFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
                (size.ws_row != LINES || size.ws_col != COLS)) {
                resizeterm(size.ws_row, size.ws_col);
                onResize_();
            }
        }
        wtimeout(stdscr, timeoutMs);
        wint_t character = 0;
        int result = wget_wch(stdscr, &character);
        if (result == KEY_CODE_YES && character == KEY_RESIZE) {
            onResize_();
            continue;
        }
        if (result == KEY_CODE_YES) {
            deadReads_ = 0;
            return {TerminalInput::Kind::KeyCode, static_cast<int32_t>(character)};
        }
        if (result == OK) {
            deadReads_ = 0;
            return {TerminalInput::Kind::Character, static_cast<int32_t>(character)};
        }
        checkStopped();
        checkAlive();
        return {};
    }
}

void CursesInput::waitForInput() {
    pollfd fds[2] = {{inputFd_, POLLIN, 0}, {signals_.wakeFd(), POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) return;  // interrupted by a signal: the caller looks again
    if (fds[1].revents & POLLIN) signals_.drainWake();
}

}  // namespace shell
