// The 80x25 text screen and the keyboard, as every program sees them.
//
// Console keeps the one copy of the screen (a grid of cells) and writes every operation into it;
// a Backend only presents that grid on a real terminal (or keeps it for a test) and reads keys.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "colors.h"

namespace shell {

constexpr int kRows = 25;
constexpr int kColumns = 80;

enum class CursorShape : uint8_t { Block, Underline };

// A key: empty (none waiting), one character (an ordinary key), or character 0 followed by the
// scan code (an extended key).
using KeyInput = std::string;

inline KeyInput ordinaryKey(unsigned char code) { return KeyInput(1, static_cast<char>(code)); }
inline KeyInput extendedKey(unsigned char scanCode) {
    return KeyInput{'\0', static_cast<char>(scanCode)};
}
inline bool isExtended(const KeyInput& key) { return key.size() == 2 && key[0] == '\0'; }
inline unsigned char keyCode(const KeyInput& key) {
    return key.empty() ? 0 : static_cast<unsigned char>(key.back());
}

struct Cell {
    unsigned char byte = ' ';
    uint8_t foreground = 7;  // 0 to 15
    uint8_t background = 0;  // 0 to 7
    bool operator==(const Cell&) const = default;
};

struct Screen {
    std::array<std::array<Cell, kColumns>, kRows> cells{};  // [row - 1][column - 1]
    int16_t cursorRow = 1;                                  // 1 to 25
    int16_t cursorColumn = 1;                               // 1 to 81 (81: just past the last cell)
    bool cursorVisible = true;
    CursorShape cursorShape = CursorShape::Block;

    const Cell& at(int row, int column) const { return cells[row - 1][column - 1]; }
};

// What a terminal (or a test) supplies: showing the grid and reading keys.
class Backend {
public:
    virtual ~Backend() = default;
    // Make the terminal show `screen`: its cells and its cursor.
    virtual void present(const Screen& screen) = 0;
    // The next waiting key, or an empty KeyInput at once when none is waiting.
    virtual KeyInput pollKey() = 0;
    // The next key, waiting for one as long as it takes.
    virtual KeyInput waitKey() = 0;
};

class Console {
public:
    explicit Console(Backend& backend) : backend_(backend) {}

    void moveTo(int16_t row, int16_t column);
    void setColors(int16_t foreground, int16_t background);
    void setColors(ColorPair pair) { setColors(pair.foreground, pair.background); }
    // Writes at the cursor, one cell per byte; bytes past column 80 are dropped (no wrap, no
    // scroll). The cursor ends in the cell after the last byte.
    void write(std::string_view text);
    void writeLine(std::string_view text);
    void clearScreen();
    void showCursor(CursorShape shape);
    void hideCursor();
    KeyInput pollKey();
    KeyInput waitKey();

    // Presents what has changed since the last present (keys are read after it, too).
    void flush();

    const Screen& screen() const { return screen_; }
    uint8_t foreground() const { return foreground_; }
    uint8_t background() const { return background_; }

private:
    Backend& backend_;
    Screen screen_;
    uint8_t foreground_ = 7;
    uint8_t background_ = 0;
    bool changed_ = true;
};

// Writes 80 blanks, in the colours in force, at column 1 of each row from `first` to `last`.
void blankRows(Console& console, int16_t first, int16_t last);

}  // namespace shell
