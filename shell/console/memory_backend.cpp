/*
 * Plays back a queue of steps in place of a keyboard and keeps a copy of the last presented
 * screen. Keys and checks share the queue, so a check runs once the keys before it have been read.
 * The dump functions turn a Screen into strings that tests can compare.
 */
#include "memory_backend.h"

namespace shell {

void MemoryBackend::present(const Screen& screen) {
    presented_ = screen;
    ++presentCount_;
}

void MemoryBackend::runChecks() {
    while (!script_.empty() && script_.front().check) {
        // Taken off the queue before it is called, so a check may push further steps itself.
        auto check = std::move(script_.front().check);
        script_.pop_front();
        check(presented_);
    }
}

KeyInput MemoryBackend::pollKey() {
    runChecks();
    if (script_.empty()) return {};
    KeyInput key = std::move(script_.front().key);
    script_.pop_front();
    return key;
}

KeyInput MemoryBackend::waitKey() {
    // Comes before the empty test, so a check queued last still runs before the throw.
    runChecks();
    if (script_.empty()) throw ScriptExhausted();
    return pollKey();
}

void MemoryBackend::pushKey(const KeyInput& key) { script_.push_back(Step{key, {}}); }

void MemoryBackend::pushText(std::string_view text) {
    for (char c : text) pushKey(ordinaryKey(static_cast<unsigned char>(c)));
}

// The function must not be empty: a step counts as a check by having one.
void MemoryBackend::pushCheck(std::function<void(const Screen&)> check) {
    script_.push_back(Step{{}, std::move(check)});
}

std::string rowText(const Screen& screen, int row) {
    std::string text;
    for (const Cell& cell : screen.cells[row - 1])
        text += cell.byte == 0 ? ' ' : static_cast<char>(cell.byte);
    return text;
}

// The colour value is the index into the digits, so 11 gives B.
static std::string rowDigits(const Screen& screen, int row, bool foreground) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string digits;
    for (const Cell& cell : screen.cells[row - 1])
        digits += kHex[foreground ? cell.foreground : cell.background];
    return digits;
}

std::string rowForegrounds(const Screen& screen, int row) { return rowDigits(screen, row, true); }
std::string rowBackgrounds(const Screen& screen, int row) { return rowDigits(screen, row, false); }

std::string screenText(const Screen& screen) {
    std::string text;
    for (int row = 1; row <= kRows; ++row) {
        if (row > 1) text += '\n';
        text += rowText(screen, row);
    }
    return text;
}

}  // namespace shell
