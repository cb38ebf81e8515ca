// The 80x25 text screen and the keyboard, as every program sees them.
//
// Console keeps the program's copy of the screen (the cell grid of shell/screen) and writes every
// operation into it; a Backend only presents that grid on a real terminal (or keeps it for a
// test) and reads keys.
#pragma once

#include <cstdint>
#include <string_view>

#include "backend.h"
#include "colors.h"

namespace shell {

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
    // Goes out with the next flush, on a terminal whose window has a title.
    void setTitle(std::string_view text) { backend_.setTitle(text); }

    // Presents what has changed since the last present (keys are read after it, too).
    void flush();

    const Screen& screen() const { return screen_; }
    uint8_t foreground() const { return foreground_; }
    uint8_t background() const { return background_; }

private:
    Backend& backend_;
    // The program's copy of the screen, the one every operation writes to: a backend is handed
    // it whole at each flush, never a cell at a time.
    Screen screen_;
    uint8_t foreground_ = 7;
    uint8_t background_ = 0;
    bool changed_ = true;
};

// Writes 80 blanks, in the colours in force, at column 1 of each row from `first` to `last`.
void blankRows(Console& console, int16_t first, int16_t last);

}  // namespace shell
