// The two pages of the form as tables of labels and fields, drawn by the engine's page painter,
// and the totals line that every page shows on the status line. The texts are the printed form's
// own, its spelling included.
#pragma once

#include <string_view>

#include "fields.h"
#include "form_engine.h"

namespace bizledgr {

using shell::heading;
using shell::label;
using shell::PageItem;
using shell::value;

// Both pages draw this at row 5, column 10. The two blanks at either end count towards its width:
// 62 characters cover columns 10 to 71, which leaves nine columns free on each side of the
// 80-column screen.
inline constexpr std::string_view kScheduleHeading =
    "  SCHEDULE OF CURRENT INCOME AND EXPENDITURES FOR A BUSINESS  ";
// The column is a literal in both page tables and does not follow the text. A wording of another
// length stops the build here, so that the column is worked out again: (80 - 62) / 2 + 1 = 10.
static_assert(kScheduleHeading.size() == 62);

// clang-format off
inline constexpr PageItem kIncomePage[] = {
    heading(5, 10, kScheduleHeading),
    heading(7, 33, " MONTHLY INCOME "),
    label(9, 1, "SOURCE..>"), value(1), label(9, 50, " ........... AMOUNT $"), value(kIncomeAmount),
    heading(12, 32, " MONTHLY EXPENSES "),
    label(14, 1, "ADVERTISING ...................................................... > $"),
        value(3),
    label(15, 1, "BANK SERVICE CHARGES ............................................. > $"),
        value(4),
    label(16, 1, "CAR AND TRUCK EXPENSES ........................................... > $"),
        value(5),
    label(17, 1, "COMMISSIONS ...................................................... > $"),
        value(6),
    label(18, 1, "DEPRECIATION ..................................................... > $"),
        value(7),
    label(19, 1, "DUES AND PUBLICATIONS ............................................ > $"),
        value(8),
    label(20, 1, "EMPLOYEE BENEFIT PROGRAMS ........................................ > $"),
        value(9),
    label(21, 1, "FREIGHT .......................................................... > $"),
        value(10),
    label(22, 1, "INSURANCE ........................................................ > $"),
        value(11),
    label(23, 1, "INTEREST ......................................................... > $"),
        value(12),
};

// A label carries its own row and column, but a value names only a field, whose place stands in
// kFields; moving a line means changing both. Fields 13 to 22 stand on the row four below their
// number, so field 17 is on row 13. Each OTHER row fits together without gaps: the label fills
// columns 1 to 9, the text field 10 to 59, the second label 60 to 70 and the amount 71 to 80.
inline constexpr PageItem kExpensesPage[] = {
    heading(5, 10, kScheduleHeading),
    heading(7, 29, " MONTHLY EXPENSES CON'T "),
    label(9, 1, "LAUNDRY AND OR CLEANING .......................................... > $"),
        value(13),
    label(10, 1, "OFFICE EXPENSES .................................................. > $"),
        value(14),
    label(11, 1, "PENSIONS AND PROFIT SHARING PLANS ................................ > $"),
        value(15),
    label(12, 1, "RENT ............................................................. > $"),
        value(16),
    label(13, 1, "REPAIRS .......................................................... > $"),
        value(17),
    label(14, 1, "SUPPLIES AND MATERIALS ........................................... > $"),
        value(18),
    label(15, 1, "TAXES ............................................................ > $"),
        value(19),
    label(16, 1, "TRAVEL AND ENTERTAINMENT ......................................... > $"),
        value(20),
    label(17, 1, "UTILITIES AND TELEPHONE .......................................... > $"),
        value(21),
    label(18, 1, "WAGES AND SALARIES ............................................... > $"),
        value(22),
    label(19, 1, "OTHER...>"), value(23), label(19, 60, " ...... > $"), value(24),
    label(20, 1, "OTHER...>"), value(25), label(20, 60, " ...... > $"), value(26),
    label(21, 1, "OTHER...>"), value(27), label(21, 60, " ...... > $"), value(28),
    label(22, 1, "OTHER...>"), value(29), label(22, 60, " ...... > $"), value(30),
    label(23, 1, "OTHER...>"), value(31), label(23, 60, " ...... > $"), value(32),
};

// Row 25 between the status line's "ESC=Quit" and "F1=Help", all in the highlight colours.
inline constexpr PageItem kTotalsLine[] = {
    heading(25, 13, "INCOME "),       value(kTotalIncome, shell::colors::Highlight),
    heading(25, 30, " / EXPENSES "),  value(kTotalExpenses, shell::colors::Highlight),
    heading(25, 52, " / NET "),       value(kNetIncome, shell::colors::Highlight),
};

// Each row gives the page's label, its first and last field, and its items. The cursor wraps
// within the range: Up from field 13 lands on 32, and Enter there returns to 13. The range must
// therefore agree with the fields the page draws, or the cursor could reach a field that is not on
// screen. Fields 33 to 35 lie outside both ranges because they are totals, drawn with either page
// from kTotalsLine. The definition also takes its start field from the first row.
inline constexpr shell::FormPage kPages[] = {
    {"PAGE 01 OF 02",  1, 12,   kIncomePage},
    {"PAGE 02 OF 02", 13, 32, kExpensesPage},
};
// clang-format on

}  // namespace bizledgr
