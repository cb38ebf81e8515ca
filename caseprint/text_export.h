// The text format: every page of every form as the screen shows it, for a printer or a pager.
#pragma once

#include <span>
#include <string>

#include "printed_pages.h"

namespace caseprint {

// Each page as its heading line (headingLine in 80 columns) above its rows, all as UTF-8 lines
// (glyphLine: the rows at most 80 columns), each ended by a newline, and a form feed before every
// page but the first.
std::string textDocument(const PrintHeading& heading, std::span<const PrintedForm> forms);

// The columns of a text page, which its heading line fills.
inline constexpr size_t kTextColumns = 80;

}  // namespace caseprint
