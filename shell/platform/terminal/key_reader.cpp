// Keys from the terminal's own bytes, with the stop signals and resizes met on the way.
#include "key_reader.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <utility>

#include "terminfo.h"

namespace shell {

KeyReader::KeyReader(StopSignals& signals, std::function<void(int, int)> onResize)
    : signals_(signals), onResize_(std::move(onResize)) {}

void KeyReader::start(int inputFd, int outputFd, int escapeDelayMs, int height, int width) {
    inputFd_ = inputFd;
    outputFd_ = outputFd;
    rows_ = height;
    columns_ = width;
    sequenceTimeoutMs_ = std::max(escapeDelayMs, 25);
    decoder_.setEscapeDelay(escapeDelayMs);
    decoder_.setSequenceTimeout(sequenceTimeoutMs_);
    bindKeys();
}

// The keypad first, then names, so the terminal description's own sequences carry their meaning
// except where the description calls a keypad key something else; then the common sequences,
// where the description has none of the same bytes.
void KeyReader::bindKeys() {
    for (const SequenceKey& key : keypadSequences()) decoder_.bind(key.bytes, key.meaning);
    for (const NamedKey& key : namedKeys()) {
        const char* bytes = terminfoString(std::string(key.capability).c_str());
        if (bytes != nullptr) decoder_.bind(bytes, key.meaning);
    }
    for (const SequenceKey& key : fallbackSequences()) decoder_.bind(key.bytes, key.meaning);
}

void KeyReader::checkStopped() const {
    if (int signal = signals_.stopSignal(); signal != 0) throw ProgramStopped{signal};
}

void KeyReader::checkResized() {
    if (!signals_.takeWindowChange()) return;
    winsize size{};
    if (ioctl(outputFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
        (size.ws_row != rows_ || size.ws_col != columns_)) {
        rows_ = size.ws_row;
        columns_ = size.ws_col;
        onResize_(rows_, columns_);
    }
}

// Whether bytes arrived within `timeoutMs`. A signal met meanwhile is looked at on the spot, and
// the wait goes on for what is left of it. The end of the input, or a read that fails, is a
// terminal that has gone.
bool KeyReader::readInput(int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (int wait = timeoutMs;;) {
        pollfd fds[2] = {{inputFd_, POLLIN, 0}, {signals_.wakeFd(), POLLIN, 0}};
        const int ready = ::poll(fds, signals_.wakeFd() >= 0 ? 2 : 1, wait);
        if (ready < 0 && errno != EINTR) throw ProgramStopped{0};
        if (ready > 0 && (fds[1].revents & POLLIN)) signals_.drainWake();
        checkStopped();
        checkResized();
        if (ready > 0 && fds[0].revents != 0) {
            if (fds[0].revents & POLLNVAL) throw ProgramStopped{0};
            const ssize_t n = ::read(inputFd_, buffer_, sizeof buffer_);
            if (n > 0) {
                begin_ = 0;
                end_ = static_cast<size_t>(n);
                return true;
            }
            if (n == 0 || (errno != EAGAIN && errno != EINTR)) throw ProgramStopped{0};
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        wait = static_cast<int>(left.count());
    }
}

TerminalInput KeyReader::next(int timeoutMs) {
    for (;;) {
        checkStopped();
        checkResized();
        if (begin_ == end_) {
            // The rest of a character begun is on its way: it may take as long as a key's sequence.
            if (!readInput(characters_.pending() ? std::max(timeoutMs, sequenceTimeoutMs_)
                                                 : timeoutMs)) {
                if (!characters_.pending()) return {};
                characters_.reset();  // never finished: dropped
                continue;
            }
        }
        char32_t character = 0;
        if (characters_.feed(buffer_[begin_++], character) == TypedCharacters::Step::Character) {
            return {TerminalInput::Kind::Character, static_cast<int32_t>(character)};
        }
    }
}

void KeyReader::waitForInput() {
    if (begin_ != end_) return;
    pollfd fds[2] = {{inputFd_, POLLIN, 0}, {signals_.wakeFd(), POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) return;  // interrupted by a signal: the caller looks again
    if (fds[1].revents & POLLIN) signals_.drainWake();
}

}  // namespace shell
