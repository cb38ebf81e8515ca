// An in-memory terminal for tests: scripted keys in, the presented screen kept for inspection.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console.h"

namespace shell {

// Thrown by waitKey when the script has run out: a test that waits for more keys than it
// scripted fails at once instead of hanging.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("scripted keys exhausted") {}
};

class MemoryBackend : public Backend {
public:
    void present(const Screen& screen) override;
    KeyInput pollKey() override;
    KeyInput waitKey() override;
    void setTitle(std::string_view text) override { title_ = text; }

    // Script: keys in the order they are read.
    void pushKey(const KeyInput& key);
    void pushExtended(unsigned char scanCode) { pushKey(extendedKey(scanCode)); }
    // Each byte of `text` as one ordinary key ("250" is three keys).
    void pushText(std::string_view text);
    // Runs `check` with the presented screen when the program asks for the next key at this point
    // of the script; the script then goes on with the following key.
    void pushCheck(std::function<void(const Screen&)> check);

    bool scriptDone() const { return script_.empty(); }
    const Screen& presented() const { return presented_; }
    int presentCount() const { return presentCount_; }
    const std::string& title() const { return title_; }  // the last one set

private:
    struct Step {
        KeyInput key;
        std::function<void(const Screen&)> check;
    };
    void runChecks();

    std::deque<Step> script_;
    Screen presented_;
    int presentCount_ = 0;
    std::string title_;
};

// Dumps of one screen row (1 to 25), for comparing with fixtures.
// Text: the 80 bytes as they are, byte 0 shown as a blank.
std::string rowText(const Screen& screen, int row);
// Colours: one hex digit per cell ("0123456789ABCDEF").
std::string rowForegrounds(const Screen& screen, int row);
std::string rowBackgrounds(const Screen& screen, int row);
// The whole screen as 25 lines of rowText joined by '\n'.
std::string screenText(const Screen& screen);

}  // namespace shell
