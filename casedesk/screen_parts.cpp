/*
 * Paints through put, which sets the colours, moves and writes, so each piece brings its own
 * colour and position. paintFrame clears the whole screen, so it has to run before putItem and
 * putFoot fill in their rows. Nothing is remembered here between calls.
 */
#include "screen_parts.h"

#include <algorithm>
#include <string>

namespace casedesk {
namespace {

namespace colors = shell::colors;

constexpr std::string_view kSubtitleText = "CASE AND FORM SELECTION";
constexpr std::string_view kQuitStatus = "ESC=Quit";
constexpr std::string_view kSelectStatus = "ENTER=Select";

void putCentred(shell::Console& console, shell::ColorPair colours, int16_t row,
                std::string_view text) {
    // Columns count from 1, hence the + 1: on 80 columns an 8-character text starts at 37.
    put(console, colours, row, static_cast<int16_t>((shell::kColumns - text.size()) / 2 + 1), text);
}

}  // namespace

void put(shell::Console& console, shell::ColorPair colours, int16_t row, int16_t column,
         std::string_view text) {
    console.setColors(colours);
    console.moveTo(row, column);
    console.write(text);
}

void paintFrame(shell::Console& console) {
    console.setColors(colors::Normal);
    console.clearScreen();
    putCentred(console, colors::Title, 2, kLauncherName);
    putCentred(console, colors::Title, 3, kSubtitleText);
    put(console, colors::Highlight, kStatusRow, 1, kQuitStatus);
    put(console, colors::Highlight, kStatusRow,
        static_cast<int16_t>(shell::kColumns - kSelectStatus.size() + 1), kSelectStatus);
}

void putItem(shell::Console& console, int16_t row, std::string_view name, bool current) {
    std::string shown(kItemWidth, ' ');
    // Both counts stop at 9, so the cell stays 10 wide with its leading blank, and a longer name
    // loses its end.
    shown.replace(1, std::min(name.size(), shown.size() - 1), name.substr(0, shown.size() - 1));
    put(console, current ? colors::Highlight : colors::Normal, row, kLabelColumn, shown);
}

void putFoot(shell::Console& console, std::string_view hint, std::string_view message) {
    put(console, colors::Label, kHintRow, kLabelColumn, hint);
    put(console, colors::HelpText, kMessageRow, kLabelColumn, message);
}

}  // namespace casedesk
