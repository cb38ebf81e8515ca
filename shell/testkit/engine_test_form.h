// A small form of the engine tests' own: three pages of text and numeric fields, a total kept by
// difference in a field never current and shown on a totals line, a header field, a help table,
// and hooks that log every call.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "form_engine.h"
#include "memory_backend.h"

namespace shell::engine_test {

// Field numbers start at 3, as in the largest form, so that indexing by number is exercised.
// Field 11 is a header field at row 0 that no page shows.
// clang-format off
constexpr FieldRow kFields[] = {
    { 3, "name",    0, { 6, 17,  8},  0, FieldKind::Text},
    { 4, "amountA", 0, { 7, 17, 10},  8, FieldKind::Numeric},
    { 5, "amountB", 0, { 8, 17, 10}, 18, FieldKind::Numeric},
    { 6, "code",    0, { 6, 17,  4}, 28, FieldKind::Text},
    { 7, "amountC", 0, { 7, 17, 10}, 32, FieldKind::Numeric},
    { 8, "flag",    0, { 8, 17,  1}, 42, FieldKind::Text},
    { 9, "amountD", 0, { 6, 17, 10}, 43, FieldKind::Numeric},  // alone on page 3
    {10, "total",   0, {24, 60, 10}, 53, FieldKind::NeverCurrent},  // of the numeric fields
    {11, "tag",     0, { 0,  0,  4}, 63, FieldKind::NeverCurrent},
};
constexpr int16_t kTotalField = 10;
constexpr int16_t kHeaderField = 11;
constexpr int kRecordLength = 67;

constexpr PageItem kPage1[] = {
    label(6, 5, "NAME.......>"),   value(3),
    label(7, 5, "AMOUNT A...>"),   value(4),
    label(8, 5, "AMOUNT B...>"),   value(5),
};
constexpr PageItem kPage2[] = {
    label(6, 5, "CODE.......>"),   value(6),
    label(7, 5, "AMOUNT C...>"),   value(7),
    label(8, 5, "FLAG (Y/N).>"),   value(8),
};
constexpr PageItem kPage3[] = {
    label(6, 5, "AMOUNT D...>"),   value(9),
};
constexpr FormPage kPages[] = {
    {"PAGE 01 OF 03", 3, 5, kPage1},
    {"PAGE 02 OF 03", 6, 8, kPage2},
    {"PAGE 03 OF 03", 9, 9, kPage3},
};

constexpr HelpLine kPage1Help[] = {{3, 7}};
constexpr HelpLine kField4Help[] = {{2, 12}};
constexpr HelpLine kOtherFieldHelp[] = {{4, 12}};
constexpr HelpRange kPageHelp[] = {{1, 1, 1, kPage1Help}};
constexpr HelpRange kFieldHelp[] = {{4, 4, 1, kField4Help}, {3, 9, 1, kOtherFieldHelp}};
// clang-format on
constexpr ItemHelpTable kHelp{
    "ENGTEST.OVL", "CURRENT ENTRY FIELD", 10, 31, true, kPageHelp, kFieldHelp, true};

// Every hook call, in order, as one line each.
inline std::vector<std::string> hookLog;

// Zero bytes as '_' so that a log line shows what the record held.
inline std::string visible(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\0') c = '_';
    return out;
}

// The total line on row 24, below the page area: drawn by the opening and after help, and its
// figure shown again when an edit moves it.
constexpr PageItem kTotalLine[] = {heading(24, 53, "TOTAL: "),
                                   value(kTotalField, colors::Highlight)};

// Field 10 is the running total of the numeric fields, moved by each edit's change.
constexpr int16_t kNumericFields[] = {4, 5, 7, 9};
constexpr Computation kComputations[] = {
    {kTotalField,
     kNumericFields,
     {},
     ComputationPolicy::MovedByTheChange,
     ComputedWhen::ItsInputIsEdited},
};

inline void logLoad(FormState& form) {
    hookLog.push_back("afterLoad field4=[" + visible(form.text(4)) +
                      "] colours=" + std::to_string(form.console.foreground()) + "," +
                      std::to_string(form.console.background()));
}

// With the page that stands when the edit ends, which a page change repaints only afterwards.
inline void logEdit(FormState& form, int16_t field, double oldValue, std::string_view textBefore) {
    std::ostringstream line;
    line.precision(17);
    line << "afterEdit " << field << " old=" << oldValue << " before=[" << visible(textBefore)
         << "] now=[" << visible(form.text(field)) << "] on "
         << rowText(form.console.screen(), 3).substr(67);
    hookLog.push_back(line.str());
}

constexpr FormDefinition kTestForm{
    .program = "ENGTEST",
    .menuTitle = "THE ENGINE'S TEST FORM",
    .title = "ENGINE TEST FORM",
    .titleColumn = 65,
    .frameBlanksPageArea = false,
    .fields = kFields,
    .extension = ".TST",
    .recordLength = kRecordLength,
    .newRecord = {},
    .pages = kPages,
    .everyPage = {},
    .totalsLine = kTotalLine,
    .pageAreaLastRow = 23,  // row 24 belongs to the total line
    .onPageUp = PageEntryField::Last,
    .onPageDown = PageEntryField::First,
    .startPage = 1,
    .startField = 4,  // not the page's first field, so that the start setting shows
    .computations = kComputations,
    .reformatNumeric = true,
    .hideCursorBeforeSave = false,
    .roundOldValue = false,
    .dialect = kStandardDialect,
    .help = &kHelp,
    .afterLoad = logLoad,
    .afterEdit = logEdit,
};
static_assert(isRunnable(kTestForm));

// "C:\CASE" with the drive mapped to the test's directory: the data file is CASE.TST there.
constexpr const char* kCasePath = "C:\\CASE";

}  // namespace shell::engine_test
