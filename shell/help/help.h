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

// The help lines of the page or field numbers first, first + step, ... up to last.
struct HelpRange {
    int16_t first;
    int16_t last;
    int16_t step;
    std::span<const HelpLine> lines;
};

struct ItemHelpTable {
    std::string_view fileName;  // a bare name in the current directory
    std::string_view title;
    int16_t titleRow;
    int16_t titleColumn;
    bool headingShown;  // record 1 at row 5, in 12 on 0
    std::span<const HelpRange> pageEntries;
    std::span<const HelpRange> fieldEntries;
    // The menu's prompt in light cyan (11 on 0); otherwise in the colours in force (15 on 0).
    bool cyanPrompt;
};

// The item help of the forms that show their help file's heading: record 1 on row 5, the page's
// lines, "CURRENT ENTRY FIELD" on row 10 from column 31, the field's lines, and the menu's prompt
// in light cyan.
constexpr ItemHelpTable headedItemHelp(std::string_view fileName,
                                       std::span<const HelpRange> pageEntries,
                                       std::span<const HelpRange> fieldEntries) {
    return {fileName, "CURRENT ENTRY FIELD", 10, 31, true, pageEntries, fieldEntries, true};
}

// The lines of the first range that holds `number`; none when no range does (that part of the
// page stays blank).
constexpr std::span<const HelpLine> helpLinesFor(std::span<const HelpRange> ranges,
                                                 int16_t number) {
    for (const HelpRange& range : ranges) {
        if (number < range.first || number > range.last || range.step < 1) continue;
        if ((number - range.first) % range.step == 0) return range.lines;
    }
    return {};
}

void HelpMenu(Console& console, const ItemHelpTable& table, int16_t page, int16_t field);
void GeneralHelpPage(Console& console);
void ItemHelpPage(Console& console, const ItemHelpTable& table, int16_t page, int16_t field);

}  // namespace shell
