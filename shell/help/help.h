// F1: the help menu, the general information page and a form's page and item information.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "console.h"

namespace shell {

// One help file record shown at column 1 of a row.
struct HelpLine {
    int16_t record;
    int16_t row;
};

// The help lines of one page or one field number.
struct HelpEntry {
    int16_t number;
    std::span<const HelpLine> lines;
};

struct ItemHelpTable {
    std::string_view fileName;  // a bare name in the current directory
    std::string_view title;
    int16_t titleRow;
    int16_t titleColumn;
    bool headingShown;  // record 1 at row 5, in 12 on 0
    std::span<const HelpEntry> pageEntries;
    std::span<const HelpEntry> fieldEntries;
    // The menu's prompt in light cyan (11 on 0); otherwise in the colours in force (15 on 0).
    bool cyanPrompt;
};

void HelpMenu(Console& console, const ItemHelpTable& table, int16_t page, int16_t field);
void GeneralHelpPage(Console& console);
void ItemHelpPage(Console& console, const ItemHelpTable& table, int16_t page, int16_t field);

}  // namespace shell
