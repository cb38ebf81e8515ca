// A form's pages as they are printed: the screens the form's own painters draw for the loaded
// record, row by row.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "case_files.h"
#include "print_date.h"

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

// The form opened on its record for its fields' texts alone, without its pages.
PrintedForm printFields(const LoadedForm& data);

// What every printed page says besides the form's rows, so that a sheet filed alone still names
// its case, its form, its day and its place among the form's pages.
struct PrintHeading {
    std::string casePath;  // the case's DOS name as given or stored, its letters untouched
    PrintDate date;
};

// The line naming page `page` (from 1) of `form`, in code page 437 bytes: the case's DOS name and
// the form's title two blanks apart at the left, the day and "page N of M" (M: the form's own
// pages) two blanks apart flush with column `columns`; where all of it does not fit in `columns`,
// the two halves two blanks apart, longer than `columns`, the case's name never cut.
std::string headingLine(const PrintHeading& heading, const PrintedForm& form, size_t page,
                        size_t columns);

// A row's bytes as UTF-8, each byte as its code page 437 glyph (control bytes too), the blanks
// at its end dropped.
std::string glyphLine(std::string_view row);

}  // namespace caseprint
