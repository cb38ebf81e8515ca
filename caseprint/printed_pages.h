// A form's pages as they are printed: the screens the form's own painters draw for the loaded
// record, row by row.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "case_files.h"

namespace caseprint {

struct PrintedForm {
    LoadedForm data;
    std::vector<std::string> fieldTexts;  // as the form holds them once loaded
    // Each page's rows from row 1: 80 bytes of code page 437 each (byte 0 as a blank). Rows 1 to
    // 24, and row 25 too where the form draws there (a totals line between the status line's
    // texts, which are not the form's and are never drawn here).
    std::vector<std::vector<std::string>> pages;
};

// Opens the form on its record on the in-memory console, nothing saved, and takes each page as
// the user sees it on arriving there, without the highlight of the current field.
PrintedForm printForm(const LoadedForm& data);

// A row's bytes as UTF-8, each byte as its code page 437 glyph (control bytes too), the blanks
// at its end dropped.
std::string glyphLine(std::string_view row);

}  // namespace caseprint
