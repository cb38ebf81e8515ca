/*
 * Drives the form through stored records and typed keys, then checks the screen and the bytes of
 * the saved file. Most tests build a FormRun, give it a data file, list keys and screen checks in
 * the order they take effect, and call run(); what was saved is read after that. Expected amounts
 * are whole ten-character texts and screen positions are fixed numbers, so a change to the field
 * table has to be matched here. The closing macro adds the behaviour tests that forms share, told
 * this form's settings.
 */
#include "firmledg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fields.h"
#include "form_behaviour_tests.h"
#include "form_checks.h"
#include "form_run.h"
#include "screen_dump.h"

namespace {

namespace fs = std::filesystem;
using shell::Screen;
using shell::testkit::FieldValues;
using shell::testkit::FormRun;
using shell::testkit::rowColours;
using shell::testkit::writeFile;

// The wrappers below bind this definition, so that a check names just a screen and a field number.
const shell::FormDefinition& kForm = firmledg::kDefinition;

const std::string kNone = "NONE                ";  // a date of a new record, 20 wide
// Right-aligned, nine blanks and the digit; comparisons take in the blanks, so a bare "0" would
// not match.
const std::string kZero = "         0";            // an amount of a new record

// The record a new file gets, field by field: tag, version, the two boxes, two dates, four
// amounts, two dates, three amounts.
const std::string kNewRecord = "NDTX07" + std::string("VER 1.0") + "X" + " " + kNone + kNone +
                               kZero + kZero + kZero + kZero + kNone + kNone + kZero + kZero +
                               kZero;

std::string shown(const Screen& screen, int16_t field) {
    return shell::testkit::shownField(kForm, screen, field);
}
bool isCurrent(const Screen& screen, int16_t field) {
    return shell::testkit::isCurrent(kForm, screen, field);
}

// ---------------------------------------------------------------------------------------------
// The record

TEST(FirmledgRecord, SplitsAtTheFieldOffsetsAndJoinsBack) {
    // Field f is the character 'a' + f - 1 throughout, at the widths the form's record has.
    const int kWidths[] = {6, 7, 1, 1, 20, 20, 10, 10, 10, 10, 20, 20, 10, 10, 10};
    // The widths add up to 165: 15 for the first four fields, 40 for each pair of dates, 40 for
    // the four cash amounts and 30 for the last three. A letter for each field, 'a' six times, 'b'
    // seven times and so on to 'o', makes an offset that is wrong by even one cell show up.
    std::string fixture;
    // Fields are numbered from 1 and the widths from 0, hence the field - 1 here and below.
    for (int field = 1; field <= 15; ++field)
        fixture += std::string(static_cast<size_t>(kWidths[field - 1]), char('a' + field - 1));
    // Guards the fixture itself: a width mistyped above stops the test here instead of looking
    // like a fault in the splitting.
    ASSERT_EQ(fixture.size(), 165u);
    const std::vector<std::string> texts = shell::splitRecord(kForm, fixture);
    // An ASSERT, because the loop below indexes texts up to 14 and would read past the end of a
    // shorter vector.
    ASSERT_EQ(texts.size(), 15u);
    for (int field = 1; field <= 15; ++field)
        EXPECT_EQ(texts[static_cast<size_t>(field - 1)],
                  std::string(static_cast<size_t>(kWidths[field - 1]), char('a' + field - 1)))
            << "field " << field;
    // Joining must give back the very same bytes, so no field may be trimmed, padded anew or moved
    // on the way.
    EXPECT_EQ(shell::joinRecord(kForm, texts), fixture);
}

// A file that holds less than one record opens as a new one and Esc at once writes the new
// record over whatever it held.
TEST(FirmledgRecord, ShortFileOpensAsNewAndEscWritesTheNewRecord) {
    // clang-format off
    const struct {
        const char* name;
        std::optional<std::string> bytes;  // none: there is no data file
    } kCases[] = {
        {"no data file", std::nullopt},
        {"one byte",     std::string("Z")},
        {"164 bytes",    std::string(164, '7')},
    };
    // clang-format on
    for (const auto& c : kCases) {
        // The same lines run for each case, so a failure is told apart by the case's name.
        SCOPED_TRACE(c.name);
        FormRun form(kForm);
        // With no bytes nothing is written, which is the missing-file case. 164 bytes is the
        // longest file that still falls short of one record.
        if (c.bytes) writeFile(form.dataFile(), *c.bytes);
        // Checked before any key, on page 1, so fields 3 to 10 are looked at here; the tag, the
        // version and page 2's fields are covered by the comparison of the file.
        form.check([](const Screen& screen) {
            const FieldValues kShown = {{3, "X"},   {4, " "},   {5, kNone}, {6, kNone},
                                        {7, kZero}, {8, kZero}, {9, kZero}, {10, kZero}};
            for (const auto& [field, text] : kShown)
                EXPECT_EQ(shown(screen, field), text) << "field " << field;
        });
        form.keys("{Esc}");
        form.run();
        // The whole file is compared: the 'Z' or the 164 sevens must be gone, with no field of the
        // old bytes kept.
        EXPECT_EQ(form.fileBytes(), kNewRecord);
    }
}

TEST(FirmledgRecord, WholeRecordIsLoadedAsItIsAndKeepsWhatFollows) {
    // Fields left out of the list get whatever recordOf puts there. That does not matter here,
    // since the saved file is compared with the same bytes that were written.
    const std::string kStored =
        shell::testkit::recordOf(kForm, {{1, "NDTX07"}, {3, " "}, {4, "X"}, {7, "        12"}});
    // clang-format off
    const struct {
        const char* name;
        std::string bytes;
    } kCases[] = {
        {"165 zero bytes",                      std::string(165, '\0')},
        {"a record with the accrual box",       kStored},
        {"a record followed by a second one",   kStored + std::string(165, 'T') + "TAIL"},
    };
    // clang-format on
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FormRun form(kForm);
        // The last case writes 165 + 165 + 4 = 334 bytes, so a save that cut the file to one
        // record would lose 169 of them.
        writeFile(form.dataFile(), c.bytes);
        // Esc alone changes no field, so neither the computations nor the method-box rule has
        // anything to act on, and even a record of zero bytes must come back untouched.
        form.keys("{Esc}");
        form.run();
        EXPECT_EQ(form.fileBytes(), c.bytes);
    }
}

// ---------------------------------------------------------------------------------------------
// The pages

TEST(FirmledgPages, EachPageMatchesItsHandWrittenScreen) {
    // The bound is written by hand: a further page is not compared until it is raised and a golden
    // file of that number is added.
    for (int16_t page = 1; page <= 2; ++page)
        shell::testkit::expectPageMatchesGolden(
            kForm, page, fs::path(TESTDATA_DIR) / ("page" + std::to_string(page) + ".txt"));
}

TEST(FirmledgPages, NewCaseOpensOnItsDefaultsWithTheCashBasisBoxCurrent) {
    FormRun form(kForm);
    // Filled before the form starts, so that the opening screen has to come from what the form
    // blanks and draws, not from a console that happened to be empty.
    shell::testkit::fillScreen(form.console());
    form.check([](const Screen& screen) {
        shell::testkit::expectScreen(
            screen, shell::testkit::readGolden(fs::path(TESTDATA_DIR) / "opening.txt"));
        // Row 7, column 46 is the place of field 3 in the field table, the definition's start
        // field.
        EXPECT_EQ(screen.cursorRow, 7);
        EXPECT_EQ(screen.cursorColumn, 46);
        EXPECT_TRUE(screen.cursorVisible);
    });
    form.keys("{PageDown}");
    form.check([](const Screen& screen) {
        // Page 2's own fields, whose defaults the opening screen cannot show.
        const FieldValues kShown = {
            {11, kNone}, {12, kNone}, {13, kZero}, {14, kZero}, {15, kZero}};
        for (const auto& [field, text] : kShown)
            EXPECT_EQ(shown(screen, field), text) << "field " << field;
        // Columns count from 1 and the string from 0, so field 15 at column 47 starts at index 46.
        // Ten 'w' are the normal colours over its full width, as the cursor never makes this field
        // current.
        EXPECT_EQ(rowColours(screen, 18).substr(46, 10), std::string(10, 'w'));
    });
    form.keys("{Esc}");
    form.run();
}

// ---------------------------------------------------------------------------------------------
// The cash balance and the net result

// Each case starts from a stored record, types its keys (Esc included) and reads the file. From
// the start field, four Enters reach field 7, five field 8, six field 9; on page 2 two reach 13.
TEST(FirmledgCalculations, ComputedAmountsFollowTheirInputs) {
    // clang-format off
    const struct {
        const char* name;
        // Stored figures may disagree with their inputs on purpose: with 100, 20 and 30 the
        // balance is 90, so a 999 in field 10 that survives shows that nothing was recomputed, and
        // 89 after 30 becomes 31 shows that it was.
        FieldValues stored;
        // "\r" is Enter, and names in braces are special keys. Where F1 is typed, the first Esc
        // leaves the help and the second the form.
        const char* keys;
        // A case lists just the fields it is about. In the first, field 7 becomes 150 and field 10
        // follows as 150 + 20 - 30 = 140. The overflow cases sit at the edge of the ten cells:
        // -1000000000 needs eleven with its sign and 9999999999 + 1 needs eleven digits, so both
        // become asterisks, while 9999999999 + 0 just fits.
        FieldValues saved;
    } kCases[] = {
        {"A = 100, B = 20, C = 30, then A = 150",
         {{7, "       100"}, {8, "        20"}, {9, "        30"}, {10, "        90"}},
         "\r\r\r\r150\r{Esc}",
         {{7, "       150"}, {10, "       140"}}},
        {"C above A + B gives a minus sign",
         {{7, "        10"}, {8, "         5"}},
         "\r\r\r\r\r\r40\r{Esc}",
         {{10, "       -25"}}},
        {"revenue 500 and expenses 800",
         {},
         "{PageDown}\r\r500\r800\r{Esc}",
         {{13, "       500"}, {14, "       800"}, {15, "      -300"}}},
        {"amounts entered and left unchanged recompute nothing",
         {{7, "       100"}, {8, "        20"}, {9, "        30"}, {10, "       999"},
          {13, "        50"}, {15, "       777"}},
         "\r\r\r\r100\r\r\r{PageDown}\r\r50\r\r{Esc}",
         {{10, "       999"}, {15, "       777"}}},
        {"a stale field 10 stays through edits of other fields",
         {{7, "       100"}, {10, "       999"}},
         " \rX\rMAY 1\r\r{PageDown}\r\r500\r{Esc}",
         {{10, "       999"}, {15, "       500"}}},
        {"a stale field 10 is put right when C changes",
         {{7, "       100"}, {8, "        20"}, {9, "        30"}, {10, "       999"}},
         "\r\r\r\r\r\r31\r{Esc}",
         {{10, "        89"}}},
        {"a stored fraction left as it is counts as unchanged",
         {{7, "       2.5"}, {10, "       999"}},
         "\r\r\r\r\r{Esc}",
         {{7, "       2.5"}, {10, "       999"}}},
        {"an amount stored as NONE holds 0 once entered, which is no change",
         {{8, "NONE      "}, {10, "       999"}},
         "\r\r\r\r\r\r{Esc}",
         {{8, kZero}, {10, "       999"}}},
        {"a result of -1,000,000,000 shows the overflow mark",
         {},
         "\r\r\r\r\r\r1000000000\r{Esc}",
         {{10, "**********"}}},
        {"a result of eleven digits shows the overflow mark",
         {{7, "9999999999"}},
         "\r\r\r\r\r1\r{Esc}",
         {{10, "**********"}}},
        {"the mark leaves once the figure fits again",
         {{7, "9999999999"}, {8, "         1"}, {10, "**********"}},
         "\r\r\r\r\r0\r{Esc}",
         {{10, "9999999999"}}},
        {"a net loss of -1,000,000,000 shows the overflow mark",
         {},
         "{PageDown}\r\r\r1000000000\r{Esc}",
         {{15, "**********"}}},
        {"an amount left with Esc counts",
         {},
         "\r\r\r\r75{Esc}",
         {{10, "        75"}}},
        {"an amount left with Page Up counts",
         {},
         "{PageDown}\r\r500{PageUp}{Esc}",
         {{15, "       500"}}},
        {"an amount left with F1 counts",
         {},
         "\r\r\r\r\r\r30{F1}{Esc}{Esc}",
         {{10, "       -30"}}},
    };
    // clang-format on
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FormRun form(kForm);
        // Has to come before run(), since the form loads this record when it starts.
        form.store(c.stored);
        form.keys(c.keys);
        form.run();
        // Fields that are not listed go unchecked, so a new case should name each field whose
        // value it relies on.
        for (const auto& [field, text] : c.saved)
            EXPECT_EQ(form.saved(field), text) << "field " << field;
    }
}

TEST(FirmledgCalculations, ComputedAmountsAreShownInPlaceInNormalColours) {
    FormRun form(kForm);
    // 10 - 1000000010 is -1000000000: both inputs fit their ten cells but the result with its sign
    // does not, so field 10 must show the overflow mark.
    form.store({{7, "        10"}});
    form.keys("\r\r\r\r\r\r1000000010\r");
    form.check([](const Screen& screen) {
        EXPECT_EQ(shown(screen, 10), "**********");
        // The mark is drawn in the same colours as an ordinary figure, with nothing to set it
        // apart.
        EXPECT_EQ(rowColours(screen, 22).substr(46, 10), std::string(10, 'w'));
    });
    // Page Down enters page 2 at field 11, so two Enters reach the revenue in field 13; with no
    // expenses the net result is the same 150.
    form.keys("{PageDown}\r\r150\r");
    form.check([](const Screen& screen) {
        EXPECT_EQ(shown(screen, 15), "       150");
        EXPECT_EQ(rowColours(screen, 18).substr(46, 10), std::string(10, 'w'));
    });
    form.keys("{Esc}");
    form.run();
}

// An amount's edit ended by F1 counts: the cash balance follows it, shown once the page is back.
TEST(FirmledgCalculations, EditEndedByHelpIsComputedAndShownWhenThePageIsBack) {
    FormRun form(kForm);
    // F1 takes the place of Enter here, so the typed 150 is still in the editor when the help is
    // called.
    form.keys("\r\r\r\r150{F1}");
    form.check([](const Screen& screen) {
        // Shows that the help menu is up: its prompt stands on row 24 from column 21, and the 14
        // characters compared end with the bracket.
        EXPECT_EQ(shell::rowText(screen, 24).substr(20, 14), "SELECT USING (");
    });
    // This Esc leaves the help; the one before run() leaves the form.
    form.keys("{Esc}");
    form.check([](const Screen& screen) {
        EXPECT_EQ(shell::testkit::pageLabel(screen), "PAGE 01 OF 02");
        EXPECT_EQ(shown(screen, 7), "       150");
        // Nothing was typed into this field: 150 is the beginning cash with no receipts or
        // disbursements, computed from the edit that F1 ended.
        EXPECT_EQ(shown(screen, 10), "       150");
        // The cursor returns to the field that was left, not to start field 3.
        EXPECT_TRUE(isCurrent(screen, 7));
        // All 80 cells of row 24 are compared, so no part of the menu's prompt may stay behind.
        EXPECT_EQ(shell::rowText(screen, 24), std::string(80, ' '));
    });
    form.keys("{Esc}");
    form.run();
}

// ---------------------------------------------------------------------------------------------
// The accounting-method boxes

TEST(FirmledgMethodBoxes, OneBoxHoldsTheMarkAfterAnyChange) {
    // clang-format off
    const struct {
        const char* name;
        const char* cashBasis;  // as stored
        const char* accrual;
        // A leading Enter moves from the cash-basis box to the accrual box; without it the keys go
        // to the cash-basis box, where the form starts.
        const char* keys;
        // A character other than a blank typed into an empty box marks it with X and clears the
        // other; a blank over a mark hands the mark to the other box. Typing that leaves a box as
        // marked or as blank as it was moves nothing, so two marks or two blanks stay.
        const char* savedCashBasis;
        const char* savedAccrual;
    } kCases[] = {
        {"x into the empty cash-basis box",    " ", "X",   "x\r{Esc}", "X", " "},
        {"X into the empty cash-basis box",    " ", "X",   "X\r{Esc}", "X", " "},
        {"N into the empty cash-basis box",    " ", "X",   "N\r{Esc}", "X", " "},
        {"1 into the empty cash-basis box",    " ", "X",   "1\r{Esc}", "X", " "},
        {"x into the empty accrual box",       "X", " ", "\rx\r{Esc}", " ", "X"},
        {"X into the empty accrual box",       "X", " ", "\rX\r{Esc}", " ", "X"},
        {"N into the empty accrual box",       "X", " ", "\rN\r{Esc}", " ", "X"},
        {"1 into the empty accrual box",       "X", " ", "\r1\r{Esc}", " ", "X"},
        {"a blank over the cash-basis X",      "X", " ",   " \r{Esc}", " ", "X"},
        {"a blank over the accrual X",         " ", "X", "\r \r{Esc}", "X", " "},
        {"X typed over X: both stay",          "X", "X",   "X\r{Esc}", "X", "X"},
        {"x typed over X: both stay",          "X", "X", "\rx\r{Esc}", "X", "X"},
        {"a blank typed over a blank",         " ", " ",   " \r{Esc}", " ", " "},
        {"an edit left with Page Down",        " ", "X", "x{PageDown}{Esc}", "X", " "},
        {"an edit left with F1",               "X", " ", "\rn{F1}{Esc}{Esc}", " ", "X"},
        {"an edit left with Esc",              " ", "X",      "x{Esc}", "X", " "},
    };
    // clang-format on
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FormRun form(kForm);
        // Stored directly, so that the rule can be tried from two marks or from none as well as
        // from one.
        form.store({{3, c.cashBasis}, {4, c.accrual}});
        form.keys(c.keys);
        form.run();
        // Both boxes are read, because an edit of one also writes the other.
        EXPECT_EQ(form.saved(3), c.savedCashBasis);
        EXPECT_EQ(form.saved(4), c.savedAccrual);
    }
}

// The boxes show what the rule stored, not the letter typed; Tab ends an edit and stays in the
// box, so the other box is on the screen only as the rule wrote it.
TEST(FirmledgMethodBoxes, BoxesShowTheStoredMarks) {
    FormRun form(kForm);
    form.store({{3, " "}, {4, "X"}});
    // 'n' stands for a letter that is neither x nor X, so an X on the screen can come just from
    // the stored mark.
    form.keys("n{Tab}");
    form.check([](const Screen& screen) {
        EXPECT_EQ(shown(screen, 3), "X");
        EXPECT_TRUE(isCurrent(screen, 3));
        EXPECT_EQ(shown(screen, 4), " ");
        // The accrual box is at column 59, index 58. Its 'w' shows that the rule redrew it in
        // normal colours, not as the current field.
        EXPECT_EQ(rowColours(screen, 7).substr(58, 1), "w");
    });
    // Down moves to the accrual box, and the same check is made the other way round: the mark must
    // leave the cash-basis box.
    form.keys("{Down}y{Tab}");
    form.check([](const Screen& screen) {
        EXPECT_EQ(shown(screen, 3), " ");
        // Column 46, index 45: the box just left is back in normal colours, with its X gone.
        EXPECT_EQ(rowColours(screen, 7).substr(45, 1), "w");
        EXPECT_EQ(shown(screen, 4), "X");
        EXPECT_TRUE(isCurrent(screen, 4));
    });
    form.keys("{Esc}");
    form.run();
}

}  // namespace

// The page and field keys, the editor dialect and the help as every form has them, with this
// form's settings as the user meets them.
INSTANTIATE_FORM_BEHAVIOUR(Firmledg, firmledg::kDefinition,
                           {.startField = 3,
                            .pageUpEnters = shell::PageEntryField::First,
                            .pageDownEnters = shell::PageEntryField::First,
                            .extraExitKeys = false,
                            .caretTyped = true,
                            .amountsReformatted = true,
                            .cursorHiddenForSave = false,
                            .cyanHelpPrompt = true});
