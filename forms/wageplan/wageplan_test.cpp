/*
 * Checks the WAGEPLAN form from its stored bytes up to whole runs at the keyboard. The record test
 * splits and rejoins a fixture, and the page tests compare drawn screens with golden text files.
 * The run tests follow one path: build a FormRun, store a record if the case needs one, script
 * keys and screen checks in the order they are to happen, then call run(). Saved fields are read
 * after run(), because the script plays out there and the closing Esc ends the form. Most of the
 * run tests follow an edited amount into fields 90 to 94, both on screen and in the file.
 */
#include "wageplan.h"

#include <gtest/gtest.h>

#include <filesystem>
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
using shell::testkit::readFile;
using shell::testkit::rowColours;

const shell::FormDefinition& kForm = wageplan::kDefinition;

// ---------------------------------------------------------------------------------------------
// The record

TEST(WageplanRecord, SplitsAtTheFieldOffsetsAndJoinsBack) {
    // Every byte of field f is the character 32 + f, laid out by the form's offset column.
    const std::string fixture = readFile(fs::path(TESTDATA_DIR) / "record.i13");
    // The last field, 94, ends at offset 1559, so a whole record is 1560 bytes. A fixture of
    // another length would make the offsets below meaningless, so the test stops here.
    ASSERT_EQ(fixture.size(), 1560u);
    // clang-format off
    const shell::testkit::FieldBytes kPlaces[] = {
        { 3,    0,    9},
        {44,  680,  729},
        {89, 1508, 1509},
        {90, 1510, 1519},
        {91, 1520, 1529},
        {94, 1550, 1559}
    };
    // clang-format on
    const std::vector<std::string> texts =
        shell::testkit::expectSplitAndJoin(kForm, fixture, kPlaces);
    // Fields run from 3 to 94, which is 94 - 3 + 1 = 92 texts. This has to be an ASSERT: the
    // lambda below indexes without a bounds check, and field 94 reads texts[91].
    ASSERT_EQ(texts.size(), 92u);
    auto text = [&](int field) { return texts[field - 3]; };
    // No field takes a byte of its neighbour.
    for (int field = 3; field <= 94; ++field)
        EXPECT_EQ(text(field).find_first_not_of(static_cast<char>(32 + field)), std::string::npos)
            << "field " << field << " holds \"" << text(field) << '"';
}

// ---------------------------------------------------------------------------------------------
// The pages

TEST(WageplanPages, EachPageMatchesItsHandWrittenScreen) {
    // The file name comes from the page number, so page 3 is compared with page3.txt. A further
    // page would need both a new bound here and its own golden file.
    for (int16_t page = 1; page <= 4; ++page)
        shell::testkit::expectPageMatchesGolden(
            kForm, page, fs::path(TESTDATA_DIR) / ("page" + std::to_string(page) + ".txt"));
}

// The frame blanks rows 4 to 24 before the first page; the totals line follows the page and the
// start field is highlighted last. Rows 1 and 25 are start-up's.
TEST(WageplanPages, OpeningScreenIsTheFramePageOneTheTotalsLineAndTheStartField) {
    FormRun form(kForm);
    form.store({{3, "       250"}, {92, "       500"}, {93, "       250"}, {94, "       250"}});
    // Filled before run() starts the form, so the form draws over cells that already hold
    // something. A cell it fails to draw then keeps the fill instead of passing as an empty one.
    shell::testkit::fillScreen(form.console());
    // Scripted ahead of the first key, so it sees the opening screen before any edit has touched
    // the stored totals.
    form.check([](const Screen& screen) {
        shell::testkit::expectScreen(
            screen, shell::testkit::readGolden(fs::path(TESTDATA_DIR) / "opening.txt"));
        EXPECT_EQ(screen.cursorRow, 6);
        EXPECT_EQ(screen.cursorColumn, 53);  // the numeric editor's cursor: the field's last cell
    });
    form.keys("{Esc}");
    form.run();
}

// ---------------------------------------------------------------------------------------------
// Runs of the whole form through the engine, on scripted keys, in a temporary drive C.

const std::string kEmpty(10, '\0');  // an amount of a new record
// How an untouched total of a new record reads on screen: the file holds the ten zero bytes of
// kEmpty, while the row text shows ten spaces.
const std::string kBlank(10, ' ');

// These two wrappers bind the shared helpers to this form, so the checks below need just a screen
// and a field number.
bool isCurrent(const Screen& screen, int16_t field) {
    return shell::testkit::isCurrent(kForm, screen, field);
}
std::string shown(const Screen& screen, int16_t field) {
    return shell::testkit::shownField(kForm, screen, field);
}

// Row 24 as the totals line draws it, with the three totals as shown.
std::string totalsRow(const std::string& income, const std::string& expenses,
                      const std::string& disposable) {
    // Each total must come in at its full width of ten characters. The row then adds up to 80
    // columns: 12 + 10 + 5, 14 + 10 + 2, 16 + 10 + 1.
    return " TTL INCOME " + income + "     " + " TTL EXPENSES " + expenses + "  " +
           " AVL DISPOSABLE " + disposable + " ";
}
// One letter per column. The h runs cover a label together with its total (22, 24 and 26 cells),
// and the w runs are the gaps of 5, 2 and 1 cells after them.
const std::string kTotalsColours =
    "hhhhhhhhhhhhhhhhhhhhhhwwwwwhhhhhhhhhhhhhhhhhhhhhhhhwwhhhhhhhhhhhhhhhhhhhhhhhhhhw";

void expectTotalsRow(const Screen& screen, const std::string& income, const std::string& expenses,
                     const std::string& disposable) {
    EXPECT_EQ(shell::rowText(screen, 24), totalsRow(income, expenses, disposable));
    EXPECT_EQ(rowColours(screen, 24), kTotalsColours);
}

TEST(WageplanRun, PageChangesLeaveTheTitleAndTheTotalsLineAlone) {
    FormRun form(kForm);
    // The totals agree with each other, 500 - 1234 = -734, and the negative one shows that a sign
    // survives the page changes too.
    form.store({{92, "       500"}, {93, "      1234"}, {94, "      -734"}});
    std::string title, totals, colours;
    // This first check runs before any key and records the baseline. The later checks compare
    // against the same three strings, so these are captured by reference and must outlive run().
    form.check([&](const Screen& screen) {
        title = shell::rowText(screen, 2);
        totals = shell::rowText(screen, 24);
        colours = rowColours(screen, 24);
        EXPECT_EQ(totals, totalsRow("       500", "      1234", "      -734"));
    });
    // From page 1 this visits pages 2, 3 and 4, then goes back to 3 and 2.
    for (const char* move : {"{PageDown}", "{PageDown}", "{PageDown}", "{PageUp}", "{PageUp}"}) {
        form.keys(move);
        // The move is captured by value because the check runs inside run(), when the loop
        // variable no longer exists.
        form.check([&, move](const Screen& screen) {
            SCOPED_TRACE(std::string("after ") + move + " on " + shell::testkit::pageLabel(screen));
            EXPECT_EQ(shell::rowText(screen, 2), title);
            EXPECT_EQ(shell::rowText(screen, 24), totals);
            EXPECT_EQ(rowColours(screen, 24), colours);
        });
    }
    form.keys("{Esc}");
    form.run();
}

// ---------------------------------------------------------------------------------------------
// The running totals

// A stored 2.5 is taken as 2 (ties to even) before its change moves the totals: typing 5 moves
// total expenses by 3, not by 2.5.
TEST(WageplanRun, OldValueIsRoundedBeforeTheTotalsMove) {
    FormRun form(kForm);
    form.store({{3, "       2.5"}, {93, "        10"}, {94, "       -10"}});
    form.keys("5{Esc}");
    form.run();
    // 10 + (5 - 2) = 13. Had 2.5 been rounded up to 3, the total would be 12.
    EXPECT_EQ(form.saved(93), "        13");
    EXPECT_EQ(form.saved(94), "       -13");
}

TEST(WageplanRun, WorkedExampleMovesTheTotalsAndShowsThem) {
    FormRun form(kForm);
    form.keys("250\r");
    form.check([](const Screen& screen) {
        // Income stays blank rather than 0: an expense edit leaves field 92 as the new record had
        // it.
        expectTotalsRow(screen, kBlank, "       250", "      -250");
        EXPECT_EQ(shown(screen, 90), kBlank);  // rent is no utility
    });
    // The first Enter passes field 4, so 100 lands in field 5, which counts towards the subtotal
    // in field 90 as well as total expenses.
    form.keys("\r100\r");
    form.check([](const Screen& screen) {
        expectTotalsRow(screen, kBlank, "       350", "      -350");
        EXPECT_EQ(shown(screen, 90), "       100");
        // The string counts from 0, so position 43 is screen column 44; the ten cells are the
        // subtotal's columns 44 to 53.
        EXPECT_EQ(rowColours(screen, 11).substr(43, 10), "wwwwwwwwww");
    });
    // Two pages down the cursor enters field 41, an income amount: income becomes 500 and
    // disposable -350 + 500 = 150.
    form.keys("{PageDown}{PageDown}500\r");
    form.check([](const Screen& screen) {
        expectTotalsRow(screen, "       500", "       350", "       150");
    });
    form.keys("{Esc}");
    form.run();
    // The zeros come from passing amounts without typing: Enter on field 4 stores 0 there, and
    // leaving field 20 with the second PageDown puts 0 in subtotal 91.
    const FieldValues kSaved = {{3, "       250"},  {4, "         0"},  {5, "       100"},
                                {41, "       500"}, {90, "       100"}, {91, "         0"},
                                {92, "       500"}, {93, "       350"}, {94, "       150"}};
    for (const auto& [field, text] : kSaved)
        EXPECT_EQ(form.saved(field), text) << "field " << field;
}

// Each case starts from a stored record, types its keys, quits with Esc and reads the file.
TEST(WageplanRun, TotalsFollowEachEditByItsChange) {
    // clang-format off
    const struct {
        const char* name;
        // An empty list stands for a new record, whose amounts are zero bytes.
        FieldValues stored;
        // Typed without the final Esc, which the loop adds. The case that types just "75" relies
        // on this: the added Esc is what interrupts the edit.
        const char* keys;
        // Only the fields listed are compared. In the large-amount case the change is 1 -
        // 3000000000 = -2999999999, so expenses go from 3000000100 to 101. In the last case the
        // marks hold no number to move, so expenses are summed afresh, 100 + 20 + 7 = 127, and
        // disposable is 50 - 127 = -77.
        FieldValues saved;
    } kCases[] = {
        {"field 24 from 30 to 45, totals that disagree with the amounts stay apart",
         {{24, "        30"}, {91, "       100"}, {93, "      1000"}, {94, "       500"}},
         "{PageDown}\r\r\r\r45\r",
         {{24, "        45"}, {91, "       115"}, {93, "      1015"}, {94, "       485"}}},
        {"a new record: passing fields 4 and 20 stores 0 in their subtotals only",
         {},
         "\r\r{PageDown}\r",
         {{3, "         0"}, {4, "         0"}, {20, "         0"}, {90, "         0"},
          {91, "         0"}, {92, kEmpty}, {93, kEmpty}, {94, kEmpty}}},
        {"passing amounts and typing into text fields moves nothing",
         {{3, "        10"}, {23, "CAR                 "}, {90, "        77"}, {91, "        66"},
          {92, "        55"}, {93, "        44"}, {94, "        33"}},
         "\r\r\r\r\r\r{PageDown}\r\r\r123\r\r\r\r\r\r9999\r{PageDown}\r\r\r42 YEARS\r",
         {{3, "        10"}, {23, "123                 "}, {90, "        77"}, {91, "        66"},
          {92, "        55"}, {93, "        44"}, {94, "        33"}}},
        {"Esc in the middle of an amount stores it and moves the totals",
         {},
         "75",
         {{3, "        75"}, {93, "        75"}, {94, "       -75"}}},
        {"F2 ends the edit, the totals follow, the next digit starts over",
         {},
         "250{F2}7\r",
         {{3, "         7"}, {93, "         7"}, {94, "        -7"}}},
        {"an amount above 2147483647 moves its totals by its true change",
         {{3, "3000000000"}, {41, "4000000000"}, {92, "4000000000"}, {93, "3000000100"},
          {94, " 999999900"}},
         "1\r",
         {{3, "         1"}, {93, "       101"}, {94, "3999999899"}}},
        {"totals that overflow show the mark, the next edit recomputes them",
         {{3, "       100"}, {93, "9999999990"}, {94, "-999999999"}},
         "\r\r\r\r\r\r20\r",
         {{9, "        20"}, {93, "**********"}, {94, "**********"}}},
        {"an overflowed total is recomputed from its amounts at the next edit",
         {{3, "       100"}, {9, "        20"}, {41, "        50"}, {93, "**********"},
          {94, "**********"}},
         "\r\r\r\r\r\r\r7\r",
         {{10, "         7"}, {93, "       127"}, {94, "       -77"}}},
    };
    // clang-format on
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new FormRun per case, so a case starts from its own stored record and not from what
        // the previous one saved.
        FormRun form(kForm);
        form.store(c.stored);
        form.keys(c.keys);
        form.keys("{Esc}");
        form.run();
        for (const auto& [field, text] : c.saved)
            EXPECT_EQ(form.saved(field), text) << "field " << field;
    }
}

TEST(WageplanRun, OverflowMarkIsShownOnTheTotalsLine) {
    FormRun form(kForm);
    // 9999999990 + 20 = 10000000010 has eleven digits and does not fit the ten-character field.
    // Disposable is moved separately from its empty start, so it still shows -20 beside the mark.
    form.store({{93, "9999999990"}});
    form.keys("20\r");
    form.check(
        [](const Screen& screen) { expectTotalsRow(screen, kBlank, "**********", "       -20"); });
    form.keys("{Esc}");
    form.run();
}

TEST(WageplanRun, HelpAfterANewAmountKeepsItAndRedrawsTheTotalsLine) {
    FormRun form(kForm);
    // F1 arrives while the amount is still being typed, so it has to end the edit and move the
    // totals before the help menu opens.
    form.keys("250{F1}");
    form.check([](const Screen& screen) {
        // The menu puts its prompt on row 24, over the totals line, which is why that line must be
        // drawn again on return.
        EXPECT_NE(shell::rowText(screen, 24).find("SELECT USING"), std::string::npos);
    });
    // This Esc leaves the help menu; the one after the check ends the form.
    form.keys("{Esc}");
    form.check([](const Screen& screen) {
        expectTotalsRow(screen, kBlank, "       250", "      -250");
        EXPECT_EQ(shell::testkit::pageLabel(screen), "PAGE 01 OF 04");
        EXPECT_EQ(shell::rowText(screen, 6).substr(0, 53),
                  "RENT / MORTGAGE PAYMENT...................>       250");
        EXPECT_TRUE(isCurrent(screen, 3));
    });
    form.keys("{Esc}");
    form.run();
    EXPECT_EQ(form.saved(3), "       250");
    // Still 250 and not 500: coming back to field 3 and leaving it again must not count the same
    // change twice.
    EXPECT_EQ(form.saved(93), "       250");
    EXPECT_EQ(form.saved(94), "      -250");
}

}  // namespace

// The page and field keys, the editor dialect and the help as every form has them, with this
// form's settings as the user meets them.
INSTANTIATE_FORM_BEHAVIOUR(Wageplan, wageplan::kDefinition,
                           {.startField = 3,
                            .pageUpEnters = shell::PageEntryField::Last,
                            .pageDownEnters = shell::PageEntryField::First,
                            .extraExitKeys = true,
                            .caretTyped = false,
                            .amountsReformatted = true,
                            .cursorHiddenForSave = true,
                            .cyanHelpPrompt = false});
