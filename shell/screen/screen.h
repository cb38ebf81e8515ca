// The 80x25 text screen as a grid of cells: what every program draws and every backend shows.
#pragma once

#include <array>
#include <cstdint>

namespace shell {

constexpr int kRows = 25;
constexpr int kColumns = 80;

enum class CursorShape : uint8_t { Block, Underline };

// One character cell: a code page 437 byte in DOS colours.
struct Cell {
    unsigned char byte = ' ';
    uint8_t foreground = 7;  // 0 to 15
    uint8_t background = 0;  // 0 to 7
    bool operator==(const Cell&) const = default;
};

using CellGrid = std::array<std::array<Cell, kColumns>, kRows>;  // [row - 1][column - 1]

struct Screen {
    CellGrid cells{};
    int16_t cursorRow = 1;     // 1 to 25
    int16_t cursorColumn = 1;  // 1 to 81 (81: just past the last cell)
    bool cursorVisible = true;
    CursorShape cursorShape = CursorShape::Block;

    const Cell& at(int row, int column) const { return cells[row - 1][column - 1]; }
};

}  // namespace shell
