// The four pages of the form as tables of labels and fields, drawn by the engine's page painter.
// The texts are the printed form's own, its misspellings included.
#pragma once

#include <string_view>

#include "fields.h"
#include "form_engine.h"

namespace secfacts {

using shell::label;
using shell::PageItem;
using shell::value;

// Between an amount and its number of holders: a blank, the light shade (code page 437 byte 176)
// and a blank.
// clang-format off
inline constexpr std::string_view kSeparator = " " "\xB0" " ";
// clang-format on
// The second and fourth corporations stand out from their neighbours, which follow without a
// blank row.
constexpr shell::ColorPair kSecondGroup = shell::colors::AlternateLabel;

// clang-format off
inline constexpr PageItem kFinancialDataPage[] = {
    label(5, 1, "If any of the petitioner's securities are registered under section 12 of the"),
    label(6, 1, "Securities and Exchange Act of 1934, SEC file number is "), value(3),
        label(6, 77, "."),
    label(8, 1, "The following financial data is the latest available information and refers to"),
    label(9, 1, "peititioner's condition on "), value(4), label(9, 48, "."),
    label(11, 5, "A. Total assets:....>"), value(5), label(11, 69, "  APPROX. #"),
    label(12, 69, " OF  HOLDERS"),
    label(13, 5, "B. Liabilities:"),
    label(14, 9, "Secured debt, excluding that listed below.....$>"), value(6),
        label(14, 67, kSeparator), value(7),
    label(15, 9, "Debt securities held by more than 100 holders:$>"), value(8),
        label(15, 67, kSeparator), value(9),
    label(16, 9, "    Secured...................................$>"), value(10),
        label(16, 67, kSeparator), value(11),
    label(17, 9, "    Unsecured.................................$>"), value(12),
        label(17, 67, kSeparator), value(13),
    label(18, 9, "Other liabilities, excluding contingent"),
    label(19, 9, "or unliquidated claims........................$>"), value(14),
        label(19, 67, kSeparator), value(15),
    label(20, 9, "Number of shares of common stock...............>"), value(16),
        label(20, 67, kSeparator), value(17),
    label(22, 1, "Comments.>"), value(18),
    label(23, 10, ">"), value(19),
    label(24, 10, ">"), value(20),
};

// A value item names only a field number; its row, column and width come from kFields. The
// one-character prompt in column 1 therefore has to end just before column 2, where fields 21 and
// 22 start, and moving either field there means moving its label here too.
inline constexpr PageItem kBusinessPage[] = {
    label(5, 1, "Provide a breif description of petitioner's business."),
    label(7, 1, ">"), value(21),
    label(8, 1, ">"), value(22),
};

// Four groups of a name and two address lines, four rows apart, so a blank row separates them:
// group 3 starts at row 8 + 2 * 4 = 16 with field 23 + 2 * 3 = 29. The labels are padded to nine
// characters so that the ">" stands in column 9, right before the fields at column 10.
inline constexpr PageItem kOwnersPage[] = {
    label(5, 1, "The name of any person who directly or indirectly owns, controls, or holds to"),
    label(6, 1, "vote, 25% or more of the voting securities of petitioner is:"),
    label( 8, 1, "NAME....>"), value(23),
    label( 9, 1, "ADDRESS.>"), value(24),
    label(10, 1, "        >"), value(25),
    label(12, 1, "NAME....>"), value(26),
    label(13, 1, "ADDRESS.>"), value(27),
    label(14, 1, "        >"), value(28),
    label(16, 1, "NAME....>"), value(29),
    label(17, 1, "ADDRESS.>"), value(30),
    label(18, 1, "        >"), value(31),
    label(20, 1, "NAME....>"), value(32),
    label(21, 1, "ADDRESS.>"), value(33),
    label(22, 1, "        >"), value(34),
};

// Five groups of three rows fill rows 9 to 23. With a blank row between them, as on the owners
// page, the last would start at row 9 + 4 * 4 = 25, below the page area's last row, 24. The name,
// address, address order must hold, because the item help picks its line by stepping through the
// field numbers in threes.
inline constexpr PageItem kCorporationsPage[] = {
    label(5, 1, "The names if all corporations 25% or more of the outstanding voting securities"),
    label(6, 1, "of which are directly or indirectly owned, controlled, or held, with power to"),
    label(7, 1, "vote, by petitioner are:"),
    label( 9, 1, "NAME....>"),               value(35),
    label(10, 1, "ADDRESS.>"),               value(36),
    label(11, 1, "        >"),               value(37),
    label(12, 1, "NAME....>", kSecondGroup), value(38),
    label(13, 1, "ADDRESS.>", kSecondGroup), value(39),
    label(14, 1, "        >", kSecondGroup), value(40),
    label(15, 1, "NAME....>"),               value(41),
    label(16, 1, "ADDRESS.>"),               value(42),
    label(17, 1, "        >"),               value(43),
    label(18, 1, "NAME....>", kSecondGroup), value(44),
    label(19, 1, "ADDRESS.>", kSecondGroup), value(45),
    label(20, 1, "        >", kSecondGroup), value(46),
    label(21, 1, "NAME....>"),               value(47),
    label(22, 1, "ADDRESS.>"),               value(48),
    label(23, 1, "        >"),               value(49),
};

// The ranges run on from field 3 to 49 without a gap, which leaves the header fields 1 and 2 out
// of the cursor's reach. Enter and Up wrap within a range: Enter on field 20 returns to 3, and Up
// on 21 goes to 22. Page Down and Page Up land on the first field of the new page and wrap over
// the table, so Page Up from page 1 lands on 35. The form also opens on the first entry's first
// field. The page count is part of the label text, so another page means changing every label.
inline constexpr shell::FormPage kPages[] = {
    // label, first and last field the cursor visits, items
    {"PAGE 01 OF 04",  3, 20, kFinancialDataPage},
    {"PAGE 02 OF 04", 21, 22, kBusinessPage},
    {"PAGE 03 OF 04", 23, 34, kOwnersPage},
    {"PAGE 04 OF 04", 35, 49, kCorporationsPage},
};
// clang-format on

}  // namespace secfacts
