// The colour pairs (foreground, background) of the 16-colour text palette that the programs use.
#pragma once

#include <cstdint>

namespace shell {

struct ColorPair {
    int16_t foreground;
    int16_t background;
};

namespace colors {
constexpr ColorPair Normal{15, 0};          // field values, ordinary text, a cleared screen
constexpr ColorPair Highlight{0, 15};       // status line, current field, headings, totals line
constexpr ColorPair Title{10, 0};           // form title and page label
constexpr ColorPair Label{11, 0};           // field labels and other fixed page text
constexpr ColorPair AlternateLabel{13, 0};  // every second entry group of one page
constexpr ColorPair HelpHeading{12, 0};
constexpr ColorPair HelpText{14, 0};  // also an instruction line on a page
}  // namespace colors

}  // namespace shell
