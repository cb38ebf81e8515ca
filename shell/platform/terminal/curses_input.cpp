// Keys from the terminal through ncurses, with the stop signals and resizes met on the way.
#include "curses_input.h"

#define NCURSES_WIDECHAR 1

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "terminfo.h"

namespace shell {
namespace {

// Key codes for sequences that the terminal description does not bind; far above ncurses' own.
constexpr int kFirstPrivateKeyCode = 4001;

}  // namespace

CursesInput::CursesInput(StopSignals& signals, std::function<void()> onResize)
    : signals_(signals), onResize_(std::move(onResize)) {}

void CursesInput::start(int inputFd, int outputFd) {
    inputFd_ = inputFd;
    outputFd_ = outputFd;
    sequenceTimeoutMs_ = std::max(get_escdelay(), 25);
    decoder_.setSequenceTimeout(sequenceTimeoutMs_);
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

// ncurses says nothing is there. Either that is so, or the terminal has hung up (poll reports
// it, or a read finds the end of the input or EIO), or ncurses left a byte unread that it will
// not take: that one is read and dropped here, so that the input moves on and is never taken for
// a hang-up.
bool CursesInput::dropUnread() {
    pollfd terminal{inputFd_, POLLIN, 0};
    if (::poll(&terminal, 1, 0) <= 0) return false;
    if (terminal.revents & (POLLHUP | POLLERR | POLLNVAL)) throw ProgramStopped{0};
    if (!(terminal.revents & POLLIN)) return false;
    unsigned char byte;
    const ssize_t n = ::read(inputFd_, &byte, 1);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) throw ProgramStopped{0};
    return n == 1;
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
        // The rest of a character begun is on its way: it may take as long as a key's sequence.
        wtimeout(stdscr,
                 characters_.pending() ? std::max(timeoutMs, sequenceTimeoutMs_) : timeoutMs);
        // Bytes, not wget_wch's characters: after bytes that make no character, wget_wch returns
        // nothing for good, while the input piles up unread.
        const int result = wgetch(stdscr);
        if (result == KEY_RESIZE) {
            onResize_();
            continue;
        }
        if (result == ERR) {
            checkStopped();
            if (characters_.pending()) {
                characters_.reset();  // never finished: dropped
                continue;
            }
            if (dropUnread()) continue;
            return {};
        }
        if (result >= KEY_MIN) {
            characters_.reset();
            return {TerminalInput::Kind::KeyCode, static_cast<int32_t>(result)};
        }
        char32_t character = 0;
        if (characters_.feed(static_cast<unsigned char>(result), character) ==
            TypedCharacters::Step::Character) {
            return {TerminalInput::Kind::Character, static_cast<int32_t>(character)};
        }
    }
}

void CursesInput::waitForInput() {
    pollfd fds[2] = {{inputFd_, POLLIN, 0}, {signals_.wakeFd(), POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) return;  // interrupted by a signal: the caller looks again
    if (fds[1].revents & POLLIN) signals_.drainWake();
}

}  // namespace shell
