// A small form of the engine tests' own: three pages of text and numeric fields, a total kept by
// difference in a Fixed field, a help table, and hooks that log every call.
#pragma once

#include <cmath>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "form_engine.h"
#include "number_text.h"
#include "page_painter.h"

namespace shell::engine_test {

// Field numbers start at 3, as in the largest form, so that indexing by number is exercised.
constexpr FieldSpec kFields[] = {
    { 6, 20,  8}, // 3 text
    { 7, 20, 10}, // 4 numeric
    { 8, 20, 10}, // 5 numeric
    { 6, 20,  4}, // 6 text
    { 7, 20, 10}, // 7 numeric
    { 8, 20,  1}, // 8 text
    { 6, 20, 10}, // 9 numeric, alone on page 3
    {24, 60, 10}, // 10 total of the numeric fields
};
constexpr FieldKind kKinds[] = {
    FieldKind::Text, FieldKind::Numeric, FieldKind::Numeric, FieldKind::Text,
    FieldKind::Numeric, FieldKind::Text, FieldKind::Numeric, FieldKind::Fixed,
};
constexpr PageRange kPages[] = {{3, 5}, {6, 8}, {9, 9}};
constexpr int16_t kTotalField = 10;
constexpr int kRecordLength = 63;
static_assert(fieldWidthSum(kFields) == kRecordLength);

constexpr std::string_view kBlanks40 = "                                        ";

constexpr PageItem kPage1[] = {
    {3, 41, 10, 0,       kBlanks40},
    {3, 68, 10, 0, "PAGE 01 OF 03"},
    {6,  5, 11, 0,   "NAME.......>"},
    {0,  0, 15, 0,              "", 3},
    {7,  5, 11, 0,   "AMOUNT A...>"},
    {0,  0, 15, 0,              "", 4},
    {8,  5, 11, 0,   "AMOUNT B...>"},
    {0,  0, 15, 0,              "", 5},
};
constexpr PageItem kPage2[] = {
    {3, 41, 10, 0,       kBlanks40},
    {3, 68, 10, 0, "PAGE 02 OF 03"},
    {6,  5, 11, 0,   "CODE.......>"},
    {0,  0, 15, 0,              "", 6},
    {7,  5, 11, 0,   "AMOUNT C...>"},
    {0,  0, 15, 0,              "", 7},
    {8,  5, 11, 0,   "FLAG (Y/N).>"},
    {0,  0, 15, 0,              "", 8},
};
constexpr PageItem kPage3[] = {
    {3, 41, 10, 0,       kBlanks40},
    {3, 68, 10, 0, "PAGE 03 OF 03"},
    {6,  5, 11, 0,   "AMOUNT D...>"},
    {0,  0, 15, 0,              "", 9},
};
constexpr std::span<const PageItem> kPageItems[] = {kPage1, kPage2, kPage3};

constexpr HelpLine kPage1Help[] = {{3, 7}};
constexpr HelpLine kField4Help[] = {{2, 12}};
constexpr HelpEntry kPageHelp[] = {{1, kPage1Help}};
constexpr HelpEntry kFieldHelp[] = {{4, kField4Help}};
constexpr ItemHelpTable kHelp{"ENGTEST.OVL", "CURRENT ENTRY FIELD", 10,   31,
                              true,          kPageHelp,             kFieldHelp, true};

// Every hook call, in order, as one line each.
inline std::vector<std::string> hookLog;

// Zero bytes as '_' so that a log line shows what the record held.
inline std::string visible(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\0') c = '_';
    return out;
}

inline int highlightedCells(const Screen& screen) {
    int count = 0;
    for (int row = 4; row <= 24; ++row)
        for (int column = 1; column <= kColumns; ++column)
            count += screen.at(row, column).background == 7;
    return count;
}

// Row 24 is cleared first: the help menu's prompt stands there until a form repaints the row.
inline void showTotalLine(FormState& form) {
    form.console.setColors(15, 0);
    blankRows(form.console, 24, 24);
    form.console.setColors(0, 15);
    form.console.moveTo(24, 53);
    form.console.write("TOTAL: ");
    form.showField(kTotalField);
    form.console.setColors(15, 0);
}

inline void paintTestPage(FormState& form, int16_t page) {
    hookLog.push_back("paintPage " + std::to_string(page));
    form.console.setColors(15, 0);
    blankRows(form.console, 4, 23);  // row 24 belongs to the total line
    paintItems(form, kPageItems[page - 1]);
    form.console.setColors(15, 0);
}

inline void logLoad(FormState& form) {
    hookLog.push_back("afterLoad size=" + std::to_string(form.fileSize) + " field4=[" +
                      visible(form.text(4)) + "] colours=" +
                      std::to_string(form.console.foreground()) + "," +
                      std::to_string(form.console.background()));
}

inline void logOpen(FormState& form) {
    hookLog.push_back("afterOpen highlighted=" +
                      std::to_string(highlightedCells(form.console.screen())));
    showTotalLine(form);
}

// Keeps field 10 as the running total of the numeric fields, moved by each edit's change.
inline void logEdit(FormState& form, int16_t field, double oldValue, std::string_view textBefore) {
    std::ostringstream line;
    line.precision(17);
    line << "afterEdit " << field << " old=" << oldValue << " before=[" << visible(textBefore)
         << "] now=[" << visible(form.text(field)) << "]";
    hookLog.push_back(line.str());
    if (form.definition.kinds[field - form.definition.firstFieldNumber] != FieldKind::Numeric)
        return;
    const double total =
        std::floor(numberValue(form.text(kTotalField)) - oldValue + numberValue(form.text(field)));
    form.text(kTotalField) = amountText(total);
    showTotalLine(form);
}

inline void logHelp(FormState& form) {
    hookLog.push_back("afterHelp");
    showTotalLine(form);
}

constexpr FormDefinition kTestForm{
    .title = "ENGINE TEST FORM",
    .titleColumn = 65,
    .firstPageLabel = "PAGE 01 OF 03",
    .frameBlanksPageArea = false,
    .firstFieldNumber = 3,
    .fields = kFields,
    .kinds = kKinds,
    .extension = ".TST",
    .recordLength = kRecordLength,
    .pages = kPages,
    .onPageUp = PageEntryField::Last,
    .onPageDown = PageEntryField::First,
    .startPage = 1,
    .startField = 4,  // not the page's first field, so that the start setting shows
    .reformatNumeric = true,
    .hideCursorBeforeSave = false,
    .roundOldValue = false,
    .dialect = kStandardDialect,
    .help = &kHelp,
    .paintPage = paintTestPage,
    .afterLoad = logLoad,
    .afterOpen = logOpen,
    .afterEdit = logEdit,
    .afterHelp = logHelp,
};
static_assert(isRunnable(kTestForm));

// "C:\CASE" with the drive mapped to the test's directory: the data file is CASE.TST there.
constexpr const char* kCasePath = "C:\\CASE";

}  // namespace shell::engine_test
