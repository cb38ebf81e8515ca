/*
 * Turns the fuzzer's bytes into key presses and aborts when a property fails. The input is a view
 * that shrinks from the front, shared by reference with the backend, so whatever a target reads
 * first is gone before keys are made. Each wait for a key consumes the next bytes, then falls back
 * to Esc.
 */
#include "fuzz_kit.h"

#include <cstdio>
#include <cstdlib>

#include "scan_codes.h"

namespace fuzz {

void require(bool holds, std::string_view property, std::string_view detail) {
    if (holds) return;
    std::fprintf(stderr, "property violated: %.*s\n", static_cast<int>(property.size()),
                 property.data());
    if (!detail.empty())
        std::fprintf(stderr, "%.*s\n", static_cast<int>(detail.size()), detail.data());
    std::abort();
}

uint8_t Input::byte() {
    if (bytes_.empty()) return 0;
    const auto value = static_cast<uint8_t>(bytes_.front());
    bytes_.remove_prefix(1);
    return value;
}

std::string_view Input::take(size_t count) {
    // The view is cut by what was taken, not by `count`, which may exceed what is left.
    const std::string_view taken = bytes_.substr(0, count);
    bytes_.remove_prefix(taken.size());
    return taken;
}

shell::KeyInput takeKey(Input& input) {
    using namespace shell::scan;
    // clang-format off
    static constexpr unsigned char kCommonKeys[16] = {
        Up,     Down,   Left, Right, Home,       End,          PageUp, PageDown,
        Insert, Delete, F1,   F2,    CtrlPageUp, CtrlPageDown, CtrlF7, AltF7,
    };
    // clang-format on
    const uint8_t first = input.byte();
    if (first == 0) return shell::extendedKey(input.byte());
    // The prefix lets bytes with a special meaning here, such as 0 or 0xF0, still arrive as
    // ordinary keys.
    if (first == 0xE0) return shell::ordinaryKey(input.byte());
    // For example, 0xFA gives index 10, F1.
    if (first >= 0xF0) return shell::extendedKey(kCommonKeys[first - 0xF0]);
    return shell::ordinaryKey(first);
}

void FuzzBackend::guard(const shell::Screen& screen, int row, int first, int last) {
    for (int column = first; column <= last; ++column)
        guarded_.push_back({row, column, screen.at(row, column)});
}

void FuzzBackend::present(const shell::Screen& screen) {
    for (const GuardedCell& guarded : guarded_) {
        require(screen.at(guarded.row, guarded.column) == guarded.cell,
                "nothing is drawn over a guarded cell",
                "row " + std::to_string(guarded.row) + ", column " +
                    std::to_string(guarded.column) + ": " + rowBytes(screen, guarded.row));
    }
    // Kept for `beforeKey`, which sees the last screen presented rather than later drawing.
    presented_ = screen;
}

shell::KeyInput FuzzBackend::waitKey() {
    shell::KeyInput key;
    if (!input_.empty()) {
        key = takeKey(input_);
    } else {
        // With 2 escapes, the third wait after the input runs out fails.
        require(escapesLeft_-- > 0, "Esc ends the program");
        key = shell::ordinaryKey(shell::key::Esc);
    }
    if (beforeKey) beforeKey(presented_, key);
    return key;
}

std::string rowBytes(const shell::Screen& screen, int row) {
    std::string bytes;
    for (const shell::Cell& cell : screen.cells[static_cast<size_t>(row - 1)])
        bytes += static_cast<char>(cell.byte);
    return bytes;
}

}  // namespace fuzz
