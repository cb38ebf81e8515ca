// What the fuzz targets share: a property that stops the run when it fails, the input read from
// its front, keys made from input bytes, and a console backend that types them and watches the
// cells nothing may draw over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console.h"

namespace fuzz {

// Ends the run as a fault found when `holds` is false; libFuzzer keeps the input that did it.
void require(bool holds, std::string_view property, std::string_view detail = {});

// The fuzzer's bytes, taken from the front; an exhausted input gives zeros and empty strings.
class Input {
public:
    Input(const uint8_t* data, size_t size) : bytes_(reinterpret_cast<const char*>(data), size) {}
    explicit Input(std::string_view bytes) : bytes_(bytes) {}

    bool empty() const { return bytes_.empty(); }
    uint8_t byte();
    std::string_view take(size_t count);
    std::string_view rest() { return take(bytes_.size()); }

private:
    std::string_view bytes_;
};

// One key: 0 then a scan code is that extended key, 0xE0 then a byte the ordinary key of that
// byte, 0xF0 to 0xFF one of the sixteen extended keys the forms act on (so that short inputs
// move around), any other byte the ordinary key of that code.
shell::KeyInput takeKey(Input& input);

// Types the input's keys and then Esc, at most `escapes` times: a program that still waits for a
// key after them has not ended on Esc. At every present it checks that the guarded cells hold
// what they held when guard() was called, and before every key it hands the screen and the key
// to `beforeKey`.
class FuzzBackend : public shell::Backend {
public:
    FuzzBackend(Input& input, int escapes) : input_(input), escapesLeft_(escapes) {}

    // Cells of `screen` on `row` from `first` to `last` must stay as they are now.
    void guard(const shell::Screen& screen, int row, int first, int last);
    std::function<void(const shell::Screen&, const shell::KeyInput&)> beforeKey;

    void present(const shell::Screen& screen) override;
    shell::KeyInput pollKey() override { return {}; }
    shell::KeyInput waitKey() override;

    const shell::Screen& presented() const { return presented_; }

private:
    struct GuardedCell {
        int row, column;
        shell::Cell cell;
    };
    Input& input_;
    int escapesLeft_;
    std::vector<GuardedCell> guarded_;
    shell::Screen presented_;
};

// The screen row (1 to 25) as its cells' bytes, zero bytes included.
std::string rowBytes(const shell::Screen& screen, int row);

}  // namespace fuzz
