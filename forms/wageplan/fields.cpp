/*
 * Checks the form's field table at build time and picks help text by field number. The checks are
 * constexpr loops fed to static_assert, so a row with a wrong number, offset, column or width
 * stops the build instead of damaging records or screens at run time. Help is found in two steps:
 * a field number leads to its entry in kFieldHelp, and the entry leads to a list of record and row
 * pairs that several fields may share. kItemHelp joins those entries to the help file's name and
 * the title's place.
 */
#include "fields.h"

#include <span>

namespace wageplan {
namespace {

// The table is typed in from the form's layout; these catch a slipped digit at build time.
constexpr bool numbersRunFromFirstToLast() {
    // Row i must hold field kFirstField + i: index 0 is field 3 and index 10 is field 13. A
    // swapped, missing or repeated row breaks the run at once.
    for (std::size_t i = 0; i < kFieldCount; ++i)
        if (kChapter13Fields[i].field != kFirstField + static_cast<int>(i)) return false;
    return true;
}

// Adds up the widths and expects each row to start where the one before ended, so there is neither
// gap nor overlap. Three fields of width 10 must have offsets 0, 10 and 20, and the final sum must
// be the whole record.
constexpr bool offsetsFollowWidths() {
    int offset = 0;
    for (const FieldRow& row : kChapter13Fields) {
        if (row.offset != offset) return false;
        offset += row.place.width;
    }
    return offset == kRecordLength;
}

// Columns count from 1, so the last cell is column + width - 1. A field of width 10 at column 71
// ends at 80 and passes; at column 72 it would fail.
constexpr bool fieldsFitOnTheirRows() {
    for (const FieldRow& row : kChapter13Fields)
        if (row.place.column < 1 || row.place.column + row.place.width - 1 > 80) return false;
    return true;
}

// Testing for "not text" rather than for kAmount holds the computed totals to ten cells as well.
constexpr bool everyAmountIsTenWide() {
    for (const FieldRow& row : kChapter13Fields)
        if (row.kind != kText && row.place.width != 10) return false;
    return true;
}

static_assert(numbersRunFromFirstToLast());
static_assert(offsetsFollowWidths(), "field widths must add up to the 1560-byte record");
static_assert(fieldsFitOnTheirRows());
static_assert(everyAmountIsTenWide());

// Help lines: the first record of an entry on row 16, any others on the rows below it.
// clang-format off
constexpr shell::HelpLine kBasicExpenses[] = {{1, 16}, {2, 17}, {3, 18}};
// Each pair is a record number, then a screen row.
constexpr shell::HelpLine kInsurance[] = {{4, 16}};
constexpr shell::HelpLine kExpenseDescription[] = {{5, 16}, {6, 17}};
constexpr shell::HelpLine kExpenseAmount[] = {{7, 16}};
constexpr shell::HelpLine kSupportReceived[] = {{8, 16}, {9, 17}};
constexpr shell::HelpLine kPension[] = {{10, 16}, {11, 17}};
constexpr shell::HelpLine kOtherIncome[] = {{12, 16}};
constexpr shell::HelpLine kOtherIncomeDescription[] = {{13, 16}};
constexpr shell::HelpLine kSupportedName[] = {{14, 16}};
constexpr shell::HelpLine kSupportedRelationship[] = {{15, 16}};
constexpr shell::HelpLine kSupportedAge[] = {{16, 16}};
constexpr shell::HelpLine kDependentName[] = {{17, 16}};
constexpr shell::HelpLine kDependentRelationship[] = {{18, 16}};
constexpr shell::HelpLine kDependentAge[] = {{19, 16}};

// Fields that share an explanation name the same list, so a changed list changes the help of all
// of them.
constexpr shell::HelpEntry kFieldHelp[] = {
    { 3, kBasicExpenses}, { 4, kBasicExpenses}, { 5, kBasicExpenses}, { 6, kBasicExpenses},
    { 7, kBasicExpenses}, { 8, kBasicExpenses}, { 9, kBasicExpenses}, {10, kBasicExpenses},
    {11, kBasicExpenses}, {12, kBasicExpenses}, {13, kBasicExpenses}, {14, kBasicExpenses},
    {15, kBasicExpenses}, {16, kBasicExpenses}, {17, kBasicExpenses}, {18, kBasicExpenses},
    {19, kBasicExpenses},
    {20, kInsurance}, {21, kInsurance}, {22, kInsurance}, {23, kInsurance}, {24, kInsurance},
    {25, kInsurance}, {26, kInsurance}, {27, kInsurance}, {28, kInsurance},
    {29, kExpenseDescription}, {30, kExpenseAmount},
    {31, kExpenseDescription}, {32, kExpenseAmount},
    {33, kExpenseDescription}, {34, kExpenseAmount},
    {35, kExpenseDescription}, {36, kExpenseAmount},
    {37, kExpenseDescription}, {38, kExpenseAmount},
    {39, kExpenseDescription}, {40, kExpenseAmount},
    {41, kSupportReceived}, {42, kPension}, {43, kOtherIncome}, {44, kOtherIncomeDescription},
    {45, kSupportedName}, {46, kSupportedRelationship}, {47, kSupportedAge},
    {48, kSupportedName}, {49, kSupportedRelationship}, {50, kSupportedAge},
    {51, kSupportedName}, {52, kSupportedRelationship}, {53, kSupportedAge},
    {54, kSupportedName}, {55, kSupportedRelationship}, {56, kSupportedAge},
    {57, kSupportedName}, {58, kSupportedRelationship}, {59, kSupportedAge},
    {60, kDependentName}, {61, kDependentRelationship}, {62, kDependentAge},
    {63, kDependentName}, {64, kDependentRelationship}, {65, kDependentAge},
    {66, kDependentName}, {67, kDependentRelationship}, {68, kDependentAge},
    {69, kDependentName}, {70, kDependentRelationship}, {71, kDependentAge},
    {72, kDependentName}, {73, kDependentRelationship}, {74, kDependentAge},
    {75, kDependentName}, {76, kDependentRelationship}, {77, kDependentAge},
    {78, kDependentName}, {79, kDependentRelationship}, {80, kDependentAge},
    {81, kDependentName}, {82, kDependentRelationship}, {83, kDependentAge},
    {84, kDependentName}, {85, kDependentRelationship}, {86, kDependentAge},
    {87, kDependentName}, {88, kDependentRelationship}, {89, kDependentAge},
};
// clang-format on

// Every field the cursor can reach has exactly one entry, in field order.
constexpr bool helpCoversEveryEditableField() {
    // Starts at the first page's first field and counts up once per entry, so a gap, a repeat or a
    // swap fails at that entry. After the entry for field 89 the counter is 90, which must be one
    // past the last page's last field; the totals from 90 on have no help.
    int16_t next = kPageRanges[0].firstField;
    for (const shell::HelpEntry& entry : kFieldHelp)
        if (entry.number != next++) return false;
    return next == kPageRanges[std::size(kPageRanges) - 1].lastField + 1;
}
static_assert(helpCoversEveryEditableField());

}  // namespace

// The title is 30 characters long, so starting at column 26 centres it on an 80-column row.
const shell::ItemHelpTable kItemHelp{
    .fileName = "HLPSEC35.OVL",
    .title = "CHAPTER 13 INCOME AND EXPENSES",
    .titleRow = 5,
    .titleColumn = 26,
    .headingShown = false,
    .pageEntries = {},
    .fieldEntries = kFieldHelp,
    .cyanPrompt = false,
};

}  // namespace wageplan
