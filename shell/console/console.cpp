/*
 * Drawing calls edit the one Screen held in memory and mark it changed; the Backend sees nothing
 * until flush, which presents the whole grid and clears the mark. Both key reads flush first, so a
 * program can draw in several steps and have the result shown when it asks for a key. Colours set
 * here touch no existing cell, just later writes and clears.
 */
#include "console.h"

#include <algorithm>

namespace shell {

void Console::moveTo(int16_t row, int16_t column) {
    screen_.cursorRow = static_cast<int16_t>(std::clamp<int>(row, 1, kRows));
    screen_.cursorColumn = static_cast<int16_t>(std::clamp<int>(column, 1, kColumns));
    changed_ = true;
}

void Console::setColors(int16_t foreground, int16_t background) {
    foreground_ = static_cast<uint8_t>(foreground & 15);
    // Keeps the low three bits: 15 becomes 7, and 9 becomes 1.
    background_ = static_cast<uint8_t>(background & 7);  // only eight backgrounds exist
}

void Console::write(std::string_view text) {
    auto& row = screen_.cells[screen_.cursorRow - 1];
    for (char c : text) {
        // A full row leaves the column at 81, which would index past the row; this test stops
        // there.
        if (screen_.cursorColumn > kColumns) break;
        row[screen_.cursorColumn - 1] =
            Cell{static_cast<unsigned char>(c), foreground_, background_};
        ++screen_.cursorColumn;
    }
    changed_ = true;
}

void Console::writeLine(std::string_view text) {
    write(text);
    screen_.cursorColumn = 1;
    // On row 25 the cursor stays put, so the next line overwrites this one.
    if (screen_.cursorRow < kRows) ++screen_.cursorRow;
}

void Console::clearScreen() {
    for (auto& row : screen_.cells) row.fill(Cell{' ', foreground_, background_});
    screen_.cursorRow = 1;
    screen_.cursorColumn = 1;
    changed_ = true;
}

void Console::showCursor(CursorShape shape) {
    screen_.cursorVisible = true;
    screen_.cursorShape = shape;
    changed_ = true;
}

void Console::hideCursor() {
    screen_.cursorVisible = false;
    changed_ = true;
}

void Console::flush() {
    if (!changed_) return;
    backend_.present(screen_);
    changed_ = false;
}

KeyInput Console::pollKey() {
    flush();
    return backend_.pollKey();
}

KeyInput Console::waitKey() {
    flush();
    return backend_.waitKey();
}

// Leaves the cursor at column 81 of the last row, so move it before writing again.
void blankRows(Console& console, int16_t first, int16_t last) {
    static constexpr std::string_view kBlankRow(
        "                                                                                ");
    static_assert(kBlankRow.size() == kColumns);
    for (int16_t row = first; row <= last; ++row) {
        console.moveTo(row, 1);
        console.write(kBlankRow);
    }
}

}  // namespace shell
