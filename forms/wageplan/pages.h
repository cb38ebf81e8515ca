// The four pages of the form as tables of labels and fields, drawn by the engine's page painter.
#pragma once

#include <string_view>

#include "fields.h"
#include "form_engine.h"

namespace wageplan {

using shell::heading;
using shell::label;
using shell::PageItem;
using shell::value;

// The list headings fill their rows.
inline constexpr std::string_view kSupportReceivedList =
    "  LIST NAME / RELATIONSHIP / AGE OF EACH PERSON FOR WHICH YOU RECEIVE SUPPORT   ";
// Painted on row 6 of page 4, above the list in fields 60 to 74. The wording takes 78 characters
// and leaves one blank at each end, so a longer text has to be shortened elsewhere to keep the
// width at 80.
inline constexpr std::string_view kAbsentDependentsList =
    " LIST NAME/RELATIONSHIP/AGE OF PERSONS NOT LIVING HOME FOR WHOM YOU PAY SUPPORT ";
// Painted on row 15 of page 4, above the list in fields 75 to 89. It lacks the "NOT " of the
// heading above, four characters fewer, so it carries two more blanks at each end, three instead
// of one, to stay centred and equally wide.
inline constexpr std::string_view kHomeDependentsList =
    "   LIST NAME/RELATIONSHIP/AGE OF PERSONS LIVING HOME FOR WHOM YOU PAY SUPPORT   ";
// Each heading is painted from column 1, so 80 characters end exactly at column 80; one fewer
// would leave a gap at the right edge and one more would run past it. The size of a string_view
// made from a literal leaves out the terminating null, so the count is of the characters shown. A
// miscounted blank stops the build.
static_assert(kSupportReceivedList.size() == 80 && kAbsentDependentsList.size() == 80 &&
              kHomeDependentsList.size() == 80);

// clang-format off
inline constexpr PageItem kBasicExpensesPage[] = {
    heading(4, 33, " BASIC EXPENSES "),
    label(6, 1, "RENT / MORTGAGE PAYMENT...................>"), value(3),
    label(7, 1, "UTILITIES....ELECTRICITY.>"), value(4),
    label(8, 1, "             WATER.......>"), value(5),
    label(9, 1, "             HEAT........>"), value(6),
    label(10, 1, "             TELEPHONE...>"), value(7),
    label(11, 1, "             OTHER.......>"), value(8),
    label(11, 37, " TOTAL>"), value(kUtilitiesTotal),
    label(12, 1, "ROUTINE HOME MAINTENANCE..................>"), value(9),
    label(13, 1, "FOOD......................................>"), value(10),
    label(14, 1, "CLOTHING..................................>"), value(11),
    label(15, 1, "LAUNDRY AND CLEANING......................>"), value(12),
    label(16, 1, "NEWSPAPER / BOOKS / PERIODICALS...........>"), value(13),
    label(17, 1, "DOCTOR AND MEDICAL EXPENSES...............>"), value(14),
    label(18, 1, "TRANSPORTATION (NOT INCLUDING INSURANCE)..>"), value(15),
    label(19, 1, "RECREATION AND ENTERTAINMENT..............>"), value(16),
    label(20, 1, "TAXES (NOT DEDUCTED FROM WAGES)...........>"), value(17),
    label(21, 1, "ALIMONY OR SUPPORT PAYMENTS...............>"), value(18),
    label(22, 1, "ADDITIONAL PAYMENTS FOR PERSONS NOT HOME..>"), value(19),
};

// Labels and fields share a row without overlapping, so their widths depend on each other. On row
// 9 "OTHER." covers columns 8 to 13, field 23 covers 14 to 33, the "..$>" label 34 to 37, and the
// amount starts at 38. The six expense lines fill rows 18 to 23, the last row of the page area, so
// a seventh would land on the totals line. The insurance total is painted here but lies outside
// the page's field range of 20 to 40.
inline constexpr PageItem kInsuranceAndOtherPage[] = {
    heading(4, 26, " INSURANCE AND  OTHER EXPENSES "),
    label(6, 8, "AUTO........................$>"), value(20),
    label(7, 8, "LIFE........................$>"), value(21),
    label(8, 8, "HOME........................$>"), value(22),
    label(9, 8, "OTHER."), value(23), label(9, 34, "..$>"), value(24),
    label(10, 8, "OTHER."), value(25), label(10, 34, "..$>"), value(26),
    label(11, 8, "OTHER."), value(27), label(11, 34, "..$>"), value(28),
    label(13, 29, "TOTAL..$>"), value(kInsuranceTotal),
    heading(16, 29, " OTHER MONTHLY EXPENSES "),
    heading(17, 1, "   DESCRIPTION "),
    heading(17, 72, " AMOUNT "),
    label(18, 1, "1.>"), value(29), label(18, 54, "...............$>"), value(30),
    label(19, 1, "2.>"), value(31), label(19, 54, "...............$>"), value(32),
    label(20, 1, "3.>"), value(33), label(20, 54, "...............$>"), value(34),
    label(21, 1, "4.>"), value(35), label(21, 54, "...............$>"), value(36),
    label(22, 1, "5.>"), value(37), label(22, 54, "...............$>"), value(38),
    label(23, 1, "6.>"), value(39), label(23, 54, "...............$>"), value(40),
};

// Field 44 has no label on its own row: it is 50 wide and starts at column 1 of row 10, under the
// label on row 9. In the list each person takes three consecutive fields, name, relationship and
// age, so person n starts at 45 + 3(n - 1), and the fourth has 54, 55 and 56. The item help picks
// its lines by the same step of three, so a fourth field per person would upset that table too.
inline constexpr PageItem kIncomeAndMiscPage[] = {
    heading(4, 32, " INCOME AND MISC. "),
    label(6, 1, "MONTHLY ALIMONY OR SUPPORT RECEIVED.......>"), value(41),
    label(7, 1, "MONTHLY PENSION OR SOCIAL SECURITY INCOME.>"), value(42),
    label(8, 1, "OTHER MONTHLY INCOME......................>"), value(43),
    label(9, 1, "DESCRIPTION OF OTHER MONTHLY INCOME (ENTER DATA ON LINE BELOW)"),
    value(44),
    heading(13, 1, kSupportReceivedList),
    label(14, 19, "NAME"), label(14, 43, "RELATIONSHIP"), label(14, 63, "AGE"),
    label(15, 2, "1.>"), value(45), label(15, 35, "...."), value(46),
        label(15, 59, "...."), value(47),
    label(16, 2, "2.>"), value(48), label(16, 35, "...."), value(49),
        label(16, 59, "...."), value(50),
    label(17, 2, "3.>"), value(51), label(17, 35, "...."), value(52),
        label(17, 59, "...."), value(53),
    label(18, 2, "4.>"), value(54), label(18, 35, "...."), value(55),
        label(18, 59, "...."), value(56),
    label(19, 2, "5.>"), value(57), label(19, 35, "...."), value(58),
        label(19, 59, "...."), value(59),
};

// Two lists of five persons follow each other with unbroken numbering: person n starts at field 60
// + 3(n - 1) on row 8 + n in the first, and at 75 + 3(n - 1) on row 17 + n in the second. The
// third persons are thus fields 66 on row 11 and 81 on row 20. A value item names only its field,
// whose position comes from the field table, so moving a line means changing its labels here and
// its rows there together.
inline constexpr PageItem kIncomeExpensesMiscPage[] = {
    heading(4, 30, " INCOME/EXPENSES MISC "),
    heading(6, 1, kAbsentDependentsList),
    label(8, 19, "NAME"), label(8, 43, "RELATIONSHIP"), label(8, 63, "AGE"),
    label(9, 2, "1.>"), value(60), label(9, 35, "...."), value(61),
        label(9, 59, "...."), value(62),
    label(10, 2, "2.>"), value(63), label(10, 35, "...."), value(64),
        label(10, 59, "...."), value(65),
    label(11, 2, "3.>"), value(66), label(11, 35, "...."), value(67),
        label(11, 59, "...."), value(68),
    label(12, 2, "4.>"), value(69), label(12, 35, "...."), value(70),
        label(12, 59, "...."), value(71),
    label(13, 2, "5.>"), value(72), label(13, 35, "...."), value(73),
        label(13, 59, "...."), value(74),
    heading(15, 1, kHomeDependentsList),
    label(17, 19, "NAME"), label(17, 43, "RELATIONSHIP"), label(17, 63, "AGE"),
    label(18, 2, "1.>"), value(75), label(18, 35, "...."), value(76),
        label(18, 59, "...."), value(77),
    label(19, 2, "2.>"), value(78), label(19, 35, "...."), value(79),
        label(19, 59, "...."), value(80),
    label(20, 2, "3.>"), value(81), label(20, 35, "...."), value(82),
        label(20, 59, "...."), value(83),
    label(21, 2, "4.>"), value(84), label(21, 35, "...."), value(85),
        label(21, 59, "...."), value(86),
    label(22, 2, "5.>"), value(87), label(22, 35, "...."), value(88),
        label(22, 59, "...."), value(89),
};
// clang-format on

// Row 24, below the page area: the three labels and total income, total expenses and available
// disposable income.
// clang-format off
inline constexpr PageItem kTotalsLine[] = {
    heading(24,  1, " TTL INCOME "),     value(kTtlIncome, shell::colors::Highlight),
    heading(24, 28, " TTL EXPENSES "),   value(kTtlExpenses, shell::colors::Highlight),
    heading(24, 54, " AVL DISPOSABLE "), value(kAvlDisposable, shell::colors::Highlight),
};
// clang-format on

// Page 1 also shows the utilities total and page 2 the insurance total; rows 24 (the totals line)
// and 25 belong to the whole form.
// clang-format off
inline constexpr shell::FormPage kPages[] = {
    {"PAGE 01 OF 04",  3, 19,      kBasicExpensesPage},
    {"PAGE 02 OF 04", 20, 40,  kInsuranceAndOtherPage},
    {"PAGE 03 OF 04", 41, 59,      kIncomeAndMiscPage},
    {"PAGE 04 OF 04", 60, 89, kIncomeExpensesMiscPage},
};
// clang-format on

}  // namespace wageplan
