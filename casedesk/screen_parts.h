// What the launcher's two screens, the menu and the list of cases, share: the title above, the
// status line below, the message and hint rows, and a line's name cell.
#pragma once

#include <cstdint>
#include <string_view>

#include "colors.h"
#include "console.h"

namespace casedesk {

// The launcher's name, above its screens and on its window.
constexpr std::string_view kLauncherName = "CASEDESK";

constexpr int16_t kLabelColumn = 3;
constexpr int16_t kItemWidth = 10;  // " WAGEPLAN "
constexpr int16_t kHintRow = 23;
constexpr int16_t kMessageRow = 24;
constexpr int16_t kStatusRow = 25;

void put(shell::Console& console, shell::ColorPair colours, int16_t row, int16_t column,
         std::string_view text);

// Clears the screen and paints the title rows and the status line.
void paintFrame(shell::Console& console);

// A line's name in its cell of kItemWidth at kLabelColumn, highlighted when it is the current one.
void putItem(shell::Console& console, int16_t row, std::string_view name, bool current);

// What the screen says at its foot: the keys of the current line, and a message or question.
void putFoot(shell::Console& console, std::string_view hint, std::string_view message);

}  // namespace casedesk
