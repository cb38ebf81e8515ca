// A form's pages as data: labels and fields at their places, drawn by one loop.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "form_engine.h"

namespace shell {

// One item of a page: a text at (row, column) in (foreground, background), or, when `field` is
// not 0, that field's stored text at its FieldSpec position in (foreground, background).
struct PageItem {
    int16_t row;
    int16_t column;
    uint8_t foreground;
    uint8_t background;
    std::string_view text;
    int16_t field = 0;
};

void paintItems(FormState& form, std::span<const PageItem> items);

// A line of the form's header (the title on row 2, the page label on row 3): columns 41 to 80
// blanked, then `text` from `column`, all in 10 on 0, which stay set.
void writeHeaderLine(Console& console, int16_t row, int16_t column, std::string_view text);

// The page label a page painter writes first: "PAGE 02 OF 04" at row 3, column 68.
inline void writePageLabel(Console& console, std::string_view label) {
    writeHeaderLine(console, 3, 68, label);
}

}  // namespace shell
