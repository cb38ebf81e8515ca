// Drawing a form's pages from their items, and the two header lines every form writes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "form_state.h"

namespace shell {

// Each item in its colours: a text at its place, a field as stored at its place.
void paintItems(FormState& form, std::span<const PageItem> items);

// The engine's page painter, used unless a form brings its own: the page's label on row 3,
// rows 4 to the definition's pageAreaLastRow blanked (in 10 on 0), the page's items, the items of
// every page, and 15 on 0 left set.
void paintFormPage(FormState& form, int16_t page);

// A line of the form's header (the title on row 2, the page label on row 3): columns 41 to 80
// blanked, then `text` from `column`, all in 10 on 0, which stay set.
void writeHeaderLine(Console& console, int16_t row, int16_t column, std::string_view text);

// The page label a page painter writes first: "PAGE 02 OF 04" at row 3, column 68.
inline void writePageLabel(Console& console, std::string_view label) {
    writeHeaderLine(console, 3, 68, label);
}

}  // namespace shell
