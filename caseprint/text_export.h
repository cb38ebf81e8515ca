// The text format: every page of every form as the screen shows it, for a printer or a pager.
#pragma once

#include <span>
#include <string>

#include "printed_pages.h"

namespace caseprint {

// Each page's rows as UTF-8 lines (glyphLine: at most 80 columns, each ended by a newline), a
// form feed before every page but the first.
std::string textDocument(std::span<const PrintedForm> forms);

}  // namespace caseprint
