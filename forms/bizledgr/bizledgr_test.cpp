#include "bizledgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fields.h"
#include "form_behaviour_tests.h"
#include "form_checks.h"
#include "form_run.h"
#include "screen_dump.h"
#include "startup.h"

namespace {

namespace fs = std::filesystem;
using shell::Screen;
using shell::testkit::FieldValues;
using shell::testkit::FormRun;
using shell::testkit::rowColours;

const shell::FormDefinition& kForm = bizledgr::kDefinition;
constexpr size_t kLength = 580;

using shell::testkit::blanks;
using shell::testkit::padded;
using shell::testkit::zeros;

// Totals that no amount of a test record adds up to, so that a recomputation shows.
const FieldValues kStaleTotals = {{33, "       777"}, {34, "       888"}, {35, "      -111"}};

FieldValues with(FieldValues values, const FieldValues& more) {
    values.insert(values.end(), more.begin(), more.end());
    return values;
}

// ---------------------------------------------------------------------------------------------
// The record

TEST(BizledgrRecord, SplitsAtTheFieldOffsetsAndJoinsBack) {
    // Byte i holds i modulo 256, so every field's bytes are its own and zero bytes occur.
    std::string fixture(kLength, '\0');
    for (size_t i = 0; i < kLength; ++i) fixture[i] = static_cast<char>(i % 256);
    // clang-format off
    const shell::testkit::FieldBytes kPlaces[] = {
        { 1,   0,  39},
        { 2,  40,  49},
        { 3,  50,  59},
        {12, 140, 149},
        {13, 150, 159},
        {22, 240, 249},
        {23, 250, 299},
        {24, 300, 309},
        {26, 360, 369},  // the other expenses repeat every 60 bytes
        {31, 490, 539},
        {32, 540, 549},
        {33, 550, 559},
        {34, 560, 569},
        {35, 570, 579},
    };
    // clang-format on
    shell::testkit::expectSplitAndJoin(kForm, fixture, kPlaces);
}

// A new file shows blank fields and a totals line of labels only; Esc at once saves it as 580
// zero bytes, the source field's included (zero bytes are not blank, so they do not become
// "NONE").
TEST(BizledgrRecord, NewFileQuitAtOnceSavesZeroBytes) {
    FormRun form(kForm);
    ASSERT_FALSE(fs::exists(form.dataFile()));
    form.check([](const Screen& screen) {
        for (int16_t field = 1; field <= 12; ++field)
            EXPECT_EQ(
                shell::testkit::shownField(kForm, screen, field),
                blanks(static_cast<size_t>(shell::fieldRow(bizledgr::kFields, field).place.width)))
                << "field " << field;
        EXPECT_EQ(shell::rowText(screen, 25).substr(12, 56),
                  "INCOME " + blanks(10) + " / EXPENSES " + blanks(10) + " / NET " + blanks(10));
    });
    form.keys("{Esc}");
    form.run();
    EXPECT_EQ(form.fileBytes(), zeros(kLength));
}

// ---------------------------------------------------------------------------------------------
// What the editors leave in a field

TEST(BizledgrFields, EditedTextIsStoredAsTheEditorLeavesIt) {
    // clang-format off
    const struct {
        int16_t field;
        std::string stored;
        const char* keys;  // typed once the field is current; the Esc that ends every case quits
        std::string saved;
    } kCases[] = {
        // Amounts are re-formatted before their edit, so passing one normalises it.
        { 3,          "0000000012",         "\r",         "        12"},
        { 2,           zeros(10),           "\r",         "         0"},
        {32,           zeros(10),     "{PageUp}",         "         0"},
        {22,        "12        ",    "{F1}{Esc}",         "        12"},
        { 5,        "       250",        "7\r",         "         7"},
        // A blank text left through the editor is "NONE"; zero bytes are not blank.
        { 1,          blanks(40),           "\r", padded("NONE", 40)},
        {23,          blanks(50),         "{Up}", padded("NONE", 50)},
        {31,          blanks(50),   "{PageDown}", padded("NONE", 50)},
        {25,           zeros(50),           "\r",          zeros(50)},
        {27, padded("LEASE", 50),    "{Delete}",  padded("EASE", 50)},
    };
    // clang-format on
    for (const auto& c : kCases) {
        SCOPED_TRACE("field " + std::to_string(c.field) + " keys " + c.keys);
        FormRun form(kForm);
        form.store({{c.field, c.stored}});
        form.keys(shell::testkit::keysTo(kForm, c.field) + c.keys + "{Esc}");
        form.run();
        EXPECT_EQ(form.saved(c.field), c.saved);
    }
}

// ---------------------------------------------------------------------------------------------
// The pages

// The page, its blanked rows and the totals line drawn from the stored totals; rows 1 and 2 and
// the status line's cells of row 25 untouched.
TEST(BizledgrPages, EachPageMatchesItsHandWrittenScreen) {
    for (int16_t page = 1; page <= 2; ++page)
        shell::testkit::expectPageMatchesGolden(
            kForm, page, fs::path(TESTDATA_DIR) / ("page" + std::to_string(page) + ".txt"),
            shell::testkit::Painted::PageAndTotalsLine);
}

// Row 25 is start-up's status line with the totals line between its two texts: page changes and
// a totals update rewrite columns 13 to 68 only.
TEST(BizledgrPages, TotalsLineStandsBetweenTheStatusLineTexts) {
    const std::string kColours = std::string(8, 'h') + std::string(4, 'w') + std::string(56, 'h') +
                                 std::string(5, 'w') + std::string(7, 'h');
    FormRun form(kForm);
    shell::drawStatusLine(form.console());
    form.check([&](const Screen& screen) {
        EXPECT_EQ(
            shell::rowText(screen, 25),
            "ESC=Quit    INCOME            / EXPENSES            / NET                F1=Help");
        EXPECT_EQ(rowColours(screen, 25), kColours);
    });
    for (const char* keys : {"\r1000\r", "{PageDown}", "{PageUp}"}) {
        form.keys(keys);
        form.check([&, keys](const Screen& screen) {
            SCOPED_TRACE(std::string("after ") + keys);
            EXPECT_EQ(shell::rowText(screen, 25),
                      "ESC=Quit    INCOME       1000 / EXPENSES          0 / NET       1000     "
                      "F1=Help");
            EXPECT_EQ(rowColours(screen, 25), kColours);
        });
    }
    form.keys("{Esc}");
    form.run();
}

// ---------------------------------------------------------------------------------------------
// The totals

// Each case types its keys and leaves the field with `leave` (none: the closing Esc leaves it);
// the totals line then shows, and the record saves, income, expenses and net income.
TEST(BizledgrTotals, SummedFromTheAmountsWheneverAnAmountChanges) {
    // clang-format off
    const struct {
        const char* name;
        FieldValues stored;
        const char* keys;
        const char* leave;
        std::string income;
        std::string expenses;
        std::string net;
    } kCases[] = {
        {"income 1000 and no expenses",
         {}, "\r1000", "\r",
         "      1000", "         0", "      1000"},
        {"expenses above the income give a minus sign",
         {{2, "       500"}}, "\r\r700", "\r",
         "       500", "       700", "      -200"},
        {"the amounts of both pages add up, the other expenses' too",
         {{2, "      5000"}, {13, "       100"}, {22, "        20"}, {24, "         3"},
          {30, "      2000"}}, "{PageDown}{Up}1", "\r",
         "      5000", "      2124", "      2876"},
        {"an amount left unchanged recomputes nothing, not even blank totals",
         {{2, "      1000"}, {3, "        50"}}, "\r\r", "\r",
         zeros(10), zeros(10), zeros(10)},
        {"a stored 0000000012 passed is the same amount",
         with(kStaleTotals, {{3, "0000000012"}}), "\r\r", "\r",
         "       777", "       888", "      -111"},
        {"typing the source and a description recomputes nothing",
         with(kStaleTotals, {{1, padded("2 STORES", 40)}, {2, "      1000"}}),
         "ACME{PageDown}{Up}{Up}LICENSES", "\r",
         "       777", "       888", "      -111"},
        {"a half dollar is not rounded before it is compared",
         with(kStaleTotals, {{3, "       2.5"}}), "\r\r2", "\r",
         "         0", "         2", "        -2"},
        {"a change left with Esc",
         {}, "\r250", "",
         "       250", "         0", "       250"},
        {"a change left with Page Down",
         {}, "{Up}40", "{PageDown}",
         "         0", "        40", "       -40"},
        {"a change left with F1",
         {}, "\r300", "{F1}{Esc}",
         "       300", "         0", "       300"},
        {"a net loss of a billion shows the overflow mark, not a gain",
         {}, "\r\r1000000000", "\r",
         "         0", "1000000000", "**********"},
        {"eleven digits of expenses show the overflow mark",
         {{4, "9999999999"}}, "\r\r1", "\r",
         "         0", "**********", "**********"},
        {"a positive ten-digit total only drops its blank",
         {{2, "9999999999"}, {4, "9999999990"}}, "\r\r9", "\r",
         "9999999999", "9999999999", "         0"},
        {"the mark leaves once the figure fits",
         {{3, "9999999999"}, {4, "         1"}, {34, "**********"}, {35, "**********"}},
         "\r\r5", "\r",
         "         0", "         6", "        -6"},
    };
    // clang-format on
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FormRun form(kForm);
        form.store(c.stored);
        form.keys(std::string(c.keys) + c.leave);
        if (*c.leave != '\0') {
            form.check([&](const Screen& screen) {
                std::string line =
                    "INCOME " + c.income + " / EXPENSES " + c.expenses + " / NET " + c.net;
                for (char& cell : line)
                    if (cell == '\0') cell = ' ';  // zero bytes show as blank cells
                EXPECT_EQ(shell::rowText(screen, 25).substr(12, 56), line);
                EXPECT_EQ(rowColours(screen, 25).substr(12, 56), std::string(56, 'h'));
            });
        }
        form.keys("{Esc}");
        form.run();
        EXPECT_EQ(form.saved(33), c.income);
        EXPECT_EQ(form.saved(34), c.expenses);
        EXPECT_EQ(form.saved(35), c.net);
    }
}

// ---------------------------------------------------------------------------------------------
// Help

// F1 and Esc give back the screen as it was before F1: the page with its current values, the
// totals line beside the status line's texts and the highlighted field, and no prompt left on row
// 24.
TEST(BizledgrHelp, HelpThenEscRepaintsThePageAndTheTotalsLineAsTheyWere) {
    // clang-format off
    const struct {
        const char* keys;
        int16_t field;
    } kCases[] = {
        {          "\r1000\r{Up}",  2},
        {"{PageDown}\r55\r\r{Up}", 15},
        {"{PageUp}\r\r\r\r\r\r\r\r\r\rRENT\r{Up}", 23},
    };
    // clang-format on
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string("keys ") + c.keys);
        FormRun form(kForm);
        form.store({{3, "        70"}});
        shell::drawStatusLine(form.console());
        std::vector<std::string> before;
        form.keys(c.keys);
        form.check([&](const Screen& screen) {
            EXPECT_TRUE(shell::testkit::isCurrent(kForm, screen, c.field));
            for (int row = 3; row <= 25; ++row) {
                before.push_back(shell::rowText(screen, row));
                before.push_back(rowColours(screen, row));
            }
        });
        form.keys("{F1}");
        form.check([](const Screen& screen) {
            EXPECT_EQ(shell::rowText(screen, 24).substr(20, 14), "SELECT USING (");
        });
        form.keys("{Esc}");
        form.check([&](const Screen& screen) {
            ASSERT_EQ(before.size(), 46u);
            for (int row = 3; row <= 25; ++row) {
                const size_t index = static_cast<size_t>(row - 3) * 2;
                EXPECT_EQ(shell::rowText(screen, row), before[index]) << "row " << row;
                EXPECT_EQ(rowColours(screen, row), before[index + 1]) << "row " << row;
            }
            EXPECT_EQ(shell::rowText(screen, 24), blanks(80));
        });
        form.keys("{Esc}");
        form.run();
    }
}

}  // namespace

// The page and field keys, the editor dialect and the help as every form has them, with this
// form's settings as the user meets them.
INSTANTIATE_FORM_BEHAVIOUR(Bizledgr, bizledgr::kDefinition,
                           {.startField = 1,
                            .pageUpEnters = shell::PageEntryField::First,
                            .pageDownEnters = shell::PageEntryField::First,
                            .extraExitKeys = false,
                            .caretTyped = true,
                            .amountsReformatted = true,
                            .cursorHiddenForSave = false,
                            .cyanHelpPrompt = true});
