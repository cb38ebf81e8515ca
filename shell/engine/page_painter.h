// Drawing a form's screen from its data: the frame, the pages from their items, the totals line,
// and the two header lines every form writes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "console.h"
#include "form_definition.h"
#include "form_state.h"

namespace shell {

// The frame a form opens on: the title on row 2, the first page's label on row 3 and, where the
// definition says, rows 4 to 24 blanked; 11 on 0 left set.
void paintFrame(Console& console, const FormDefinition& definition);

// Each item in its colours: a text at its place, a field as stored at its place.
void paintItems(FormState& form, std::span<const PageItem> items);

// The engine's page painter: the page's label on row 3, rows 4 to the definition's
// pageAreaLastRow blanked (in 10 on 0), the page's items, the items of every page, and 15 on 0
// left set.
void paintFormPage(FormState& form, int16_t page);

// The totals line in its colours, its row blanked first in 15 on 0 unless it is row 25, where
// the status line's texts stand beside it; 15 on 0 left set. Nothing without one.
void paintTotalsLine(FormState& form);

// The page and the totals line: what the opening and the return from help draw, since both find
// the rows below the frame drawn over.
void paintPageWithTotalsLine(FormState& form, int16_t page);

// Shows `field` again where the screen of `page` shows it (an item of the page, of every page or
// of the totals line), in that item's colours; a field that screen does not show is not drawn.
void showOnPage(FormState& form, int16_t page, int16_t field);

// A line of the form's header (the title on row 2, the page label on row 3): columns 41 to 80
// blanked, then `text` from `column`, all in 10 on 0, which stay set.
void writeHeaderLine(Console& console, int16_t row, int16_t column, std::string_view text);

// The page label a page painter writes first: "PAGE 02 OF 04" at row 3, column 68.
inline void writePageLabel(Console& console, std::string_view label) {
    writeHeaderLine(console, 3, 68, label);
}

}  // namespace shell
