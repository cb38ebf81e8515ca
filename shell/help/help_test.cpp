/*
 * Runs the help pages and the menu on an in-memory screen and compares text and colours cell by
 * cell. The fixture fills the screen with a known pattern and keeps a copy, so that rows outside
 * the help can be shown to be untouched. Menu tests queue keys and checks before they call
 * HelpMenu, which works through them in order; such a script has to end with Esc, the key that
 * leaves the menu. Expected rows are built with line, placed and blank from records that name
 * their own file and number. The last tests run the build tool that produces help files.
 */
#include "help.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "memory_backend.h"
#include "scan_codes.h"
#include "test_package.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// Also cuts a text longer than the row, so the result is one full row in either case.
std::string padded(std::string text) {
    text.resize(kColumns, ' ');
    return text;
}

// A distinct 80-byte record per file and number, so a wrong file or record shows.
std::string recordOf(std::string_view file, int number) {
    return padded(std::string(file) + " RECORD " + std::to_string(number));
}

std::string recordsOf(std::string_view file, int count) {
    std::string bytes;
    // The records follow each other without line ends, as RecordFile finds them by length alone.
    for (int n = 1; n <= count; ++n) bytes += recordOf(file, n);
    return bytes;
}

using testkit::readFile;
using testkit::writeFile;

// Open descriptors of this process: a help page must close its file before it returns.
int openFileCount() {
    // The count includes the descriptor the directory iterator itself opens. That one is there on
    // each call, so two counts can be compared, but a single count means little.
    return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), {}));
}

// What one screen row should hold: its text and a hex colour digit per cell.
struct Row {
    // The three strings have one character per column. Colour 15 appears as 'F', 12 as 'C' and 7
    // as '7'.
    std::string text;
    std::string foregrounds;
    std::string backgrounds;
};

// A full line written in `foreground` on black (blank when `text` is empty).
Row line(std::string text, char foreground) {
    // The whole row takes the colour, even where the text ends early. An empty record drawn in 'E'
    // therefore differs from blank(), which is how a test tells a line written as blanks from a
    // line never written.
    return {padded(std::move(text)), std::string(kColumns, foreground), std::string(kColumns, '0')};
}

// The look of a row that was cleared and then left alone.
Row blank() { return line("", 'F'); }

// `text` at `column` in the given colours, on a row cleared in bright white on black.
Row placed(int column, std::string_view text, char foreground, char background) {
    // Columns count from 1 and string positions from 0, hence the - 1 below. Each replacement is
    // as long as what it replaces, so the row keeps its width as long as the text ends within it.
    Row row = blank();
    row.text.replace(column - 1, text.size(), text);
    row.foregrounds.replace(column - 1, text.size(), text.size(), foreground);
    row.backgrounds.replace(column - 1, text.size(), text.size(), background);
    return row;
}

// rows[0] belongs to firstRow. The trace adds the screen row to a failure, since the three
// comparisons alone would not tell it.
void expectRows(const Screen& screen, int firstRow, const std::vector<Row>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = firstRow + static_cast<int>(i);
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_EQ(rowText(screen, row), rows[i].text);
        EXPECT_EQ(rowForegrounds(screen, row), rows[i].foregrounds);
        EXPECT_EQ(rowBackgrounds(screen, row), rows[i].backgrounds);
    }
}

// Text and colours of rows first to last, for comparing two moments of the screen.
std::string dump(const Screen& screen, int first = 1, int last = kRows) {
    // The colours are part of the text, so a cell that was only recoloured makes two dumps differ.
    std::string out;
    for (int row = first; row <= last; ++row)
        out += std::to_string(row) + ": " + rowText(screen, row) + "\n    " +
               rowForegrounds(screen, row) + "\n    " + rowBackgrounds(screen, row) + "\n";
    return out;
}

// A second copy of the texts in help.cpp, where they are in an unnamed namespace and cannot be
// reached from here. Changing the wording on the screen means changing it in both places.
const std::vector<std::string> kLegend{
    "<\x18>.....MOVES CURSOR TO PREVIOUS FIELD <F1>........................GET HELP MENU",
    "<\x19>.........MOVES CURSOR TO NEXT FIELD <F2>.......CALCULATE CURRENT SECTION DATA",
    "<\x1b>......MOVES CURSOR 1 CHARACTER LEFT <F3>........TRANSFER DATA (SEE PAGE INFO)",
    "<\x1a>.....MOVES CURSOR 1 CHARACTER RIGHT <F4>.........TOGGLE EXEMPTION SET 1/SET 2",
};
const std::string kPrompt = "SELECT USING ( \x18 \x19 ) THEN PRESS  <ENTER>";
const std::string kChoice1 = "  DISPLAY GENERAL  INFORMATION  ";
const std::string kChoice2 = " DISPLAY PAGE/ITEM  INFORMATION ";

// Rows 4 to 19 of the general page whose records 1 to 10 are `records` (80 bytes each).
std::vector<Row> generalPage(const std::vector<std::string>& records) {
    // Title on row 4, an empty row 5, the legend on rows 6 to 9 and ten records on rows 10 to 19:
    // 16 rows together.
    std::vector<Row> rows{placed(30, " GENERAL  INFORMATION ", '0', '7'), blank()};
    for (const std::string& legend : kLegend) rows.push_back(line(legend, 'E'));
    for (const std::string& record : records) rows.push_back(line(record, 'E'));
    return rows;
}

std::vector<std::string> generalRecords(int held) {
    // Records past `held` become empty texts, which generalPage turns into blank rows in the help
    // colour. The result has ten entries whatever `held` is.
    std::vector<std::string> records;
    for (int n = 1; n <= 10; ++n) records.push_back(n <= held ? recordOf("HELPGENL", n) : "");
    return records;
}

// Shaped like the business form's table: heading record, page entries, rows 12 and 13.
// clang-format off
constexpr HelpLine kBizPage1[] = {
    {2, 7},
    {3, 8}
};
// clang-format on
// clang-format off
constexpr HelpLine kBizPage2[] = {
    {4, 7},
    {5, 8}
};
// clang-format on
// clang-format off
constexpr HelpRange kBizPages[] = {
    {1, 1, 1, kBizPage1},
    {2, 2, 1, kBizPage2}
};
// clang-format on
constexpr HelpLine kBizField1[] = {{6, 12}};
constexpr HelpLine kBizField2[] = {{7, 13}};
// clang-format off
constexpr HelpLine kBizField23[] = {
    { 9, 12},
    {10, 13}
};
// clang-format on
// clang-format off
constexpr HelpRange kBizFields[] = {
    {1, 1, 1, kBizField1},
    {2, 2, 1, kBizField2},
    {23, 23, 1, kBizField23}
};
// clang-format on
constexpr ItemHelpTable kBizTable{
    "HELPSEC4.OVL", "CURRENT ENTRY FIELD", 10, 31, true, kBizPages, kBizFields, true};

// Shaped like the Chapter 13 form's table: no heading, no page entries, field lines from row 16.
// clang-format off
constexpr HelpLine kWageField3[] = {
    {1, 16},
    {2, 17},
    {3, 18}
};
// clang-format on
// clang-format off
constexpr HelpLine kWageField41[] = {
    {8, 16},
    {9, 17}
};
// clang-format on
// clang-format off
constexpr HelpRange kWageFields[] = {
    {3, 3, 1, kWageField3},
    {41, 41, 1, kWageField41}
};
// clang-format on
constexpr ItemHelpTable kWageTable{
    "HLPSEC35.OVL", "CHAPTER 13 INCOME AND EXPENSES", 5, 26, false, {}, kWageFields, false};

// Ranges overlap on purpose: the first range that holds a number wins.
TEST(HelpRanges, ARangeHoldsItsFirstNumberAndEveryStepUpToItsLast) {
    // Each range leads to a different record, so the record found tells which range answered. The
    // arrays are static because a constexpr span may only point at objects with static storage.
    static constexpr HelpLine kDescriptions[] = {{9, 12}};
    static constexpr HelpLine kAmounts[] = {{11, 12}};
    static constexpr HelpLine kRest[] = {{8, 12}};
    // clang-format off
    static constexpr HelpRange kRanges[] = {
        {23, 31, 2, kDescriptions},
        {24, 32, 2, kAmounts},
        {3, 40, 1, kRest},
    };
    // clang-format on
    const struct {
        int16_t number;
        int16_t record;  // 0: no lines
    } cases[] = {
        {23, 9}, {29, 9}, {31, 9}, {24, 11}, {32, 11}, {33, 8}, {3, 8}, {40, 8}, {2, 0}, {41, 0},
    };
    // 24 lies between 23 and 31 but is one off the step of 2, so the second range answers with 11.
    // 33 is past both stepped ranges and falls to the third, 8. 2 and 41 are outside all three and
    // give no lines.
    for (const auto& c : cases) {
        const std::span<const HelpLine> lines = helpLinesFor(kRanges, c.number);
        EXPECT_EQ(lines.empty() ? 0 : lines.front().record, c.record) << "number " << c.number;
    }
}

// Rows 4 to 19 of the business-like item page for page 2, field 23, all records present.
std::vector<Row> bizPage2Field23() {
    // The indexes below are written as screen row minus 4, because the first element stands for
    // row 4.
    std::vector<Row> rows(16, blank());
    rows[5 - 4] = line(recordOf("HELPSEC4", 1), 'C');
    // In kBizTable, page 2 leads to records 4 and 5 and field 23 to records 9 and 10; the heading
    // is record 1.
    rows[7 - 4] = line(recordOf("HELPSEC4", 4), 'E');
    rows[8 - 4] = line(recordOf("HELPSEC4", 5), 'E');
    rows[10 - 4] = placed(31, "CURRENT ENTRY FIELD", 'C', '0');
    rows[12 - 4] = line(recordOf("HELPSEC4", 9), 'E');
    rows[13 - 4] = line(recordOf("HELPSEC4", 10), 'E');
    return rows;
}

// Each test runs in its own empty directory, which holds the help files it writes.
class HelpTest : public ::testing::Test {
protected:
    void SetUp() override { fillScreen(); }

    // Something in every cell, so that a row the help must not touch shows when it is touched;
    // then the colours and cursor the edit loop leaves.
    void fillScreen() {
        // Green on blue appears in no row the tests expect from the help, so a cell the help wrote
        // shows by its colour even if its character happens to match.
        console.setColors(2, 1);
        for (int16_t row = 1; row <= kRows; ++row) {
            console.moveTo(row, 1);
            std::string text;
            while (text.size() < kColumns) text += "row " + std::to_string(row) + " ";
            // The pattern repeats the row number across the line and is cut to the width, so a row
            // that was moved also shows.
            console.write(text.substr(0, kColumns));
        }
        console.setColors(15, 0);
        console.moveTo(5, 10);
        // A different shape from the one HelpMenu leaves, so a Block cursor found afterwards was
        // set by the menu.
        console.showCursor(CursorShape::Underline);
        console.flush();
        // A copy, not a view of the live screen: later drawing does not change it, and it stays
        // the reference for untouched rows.
        before = console.screen();
    }

    // Declared before the console, which is constructed on it; members are initialised in the
    // order of declaration.
    MemoryBackend backend;
    Console console{backend};
    Screen before;
    testkit::TempPackage package_;
};

TEST_F(HelpTest, GeneralPageShowsLegendAndTenRecords) {
    std::string records = recordsOf("HELPGENL", 9);
    // Record 10 fills its row to column 80, with code page 437 bytes that must arrive unchanged.
    std::string last(kColumns, 'Z');
    // The literal is split before the A because a hex escape takes in as many hex digits as
    // follow: "\xffA" in one piece would be a single escape too large for a char.
    last.replace(0, 6,
                 "\x01\xb0\xdb\x18\xff"
                 "A");
    // The eleventh record is in the file but has no row on the page. If it were drawn it would
    // land on row 20, which is compared with the screen from before.
    writeFile("HELPGENL.OVL", records + last + recordOf("HELPGENL", 11));

    GeneralHelpPage(console);

    std::vector<std::string> expected = generalRecords(9);
    expected.back() = last;
    expectRows(console.screen(), 4, generalPage(expected));
    EXPECT_EQ(dump(console.screen(), 1, 3), dump(before, 1, 3));
    EXPECT_EQ(dump(console.screen(), 20, 25), dump(before, 20, 25));
    EXPECT_EQ(console.foreground(), 15);
    EXPECT_EQ(console.background(), 0);
}

TEST_F(HelpTest, GeneralPageShowsBlanksForRecordsTheFileLacks) {
    struct Case {
        const char* name;
        std::string bytes;
        int whole;  // records held whole
    };
    // clang-format off
    const Case cases[] = {
        {"three records and part of a fourth", recordsOf("HELPGENL", 3) + "PART OF FOUR", 3},
        {                        "empty file",                   "",                   0  },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("HELPGENL.OVL", c.bytes);
        GeneralHelpPage(console);

        std::vector<std::string> expected = generalRecords(c.whole);
        // The first case has 3 * 80 + 12 = 252 bytes. 252 % 80 is 12, so the entry at index 3, the
        // fourth record, is expected with its 12 bytes and blanks after them. The empty file
        // leaves no remainder and keeps ten blank records.
        if (c.bytes.size() % kColumns != 0) expected[c.whole] = "PART OF FOUR";
        expectRows(console.screen(), 4, generalPage(expected));
        // Bytes past the end are shown as real blanks, not as zero bytes.
        for (int row = 10; row <= 19; ++row)
            for (int column = 1; column <= kColumns; ++column)
                ASSERT_NE(console.screen().at(row, column).byte, 0) << row << "," << column;
    }
}

TEST_F(HelpTest, GeneralPageWithoutItsFileShowsBlankLinesAndLeavesAnEmptyFile) {
    GeneralHelpPage(console);

    expectRows(console.screen(), 4, generalPage(generalRecords(0)));
    // Opening a help file that does not exist creates it with no bytes, although it is opened for
    // reading only. The page then finds a file whose records all lie past its end.
    ASSERT_TRUE(fs::is_regular_file("HELPGENL.OVL"));
    EXPECT_EQ(fs::file_size("HELPGENL.OVL"), 0u);
}

TEST_F(HelpTest, HelpFileThatCannotBeOpenedGivesBlankLinesAndTheMenuGoesOn) {
    // A directory under the file's name makes opening fail for any user; taking away read
    // permission would not stop a test that runs as root.
    fs::create_directory("HELPGENL.OVL");
    fs::create_directory("HELPSEC4.OVL");
    // Queued before the first key, this check sees the page the menu draws by itself when it
    // opens.
    backend.pushCheck(
        [](const Screen& screen) { expectRows(screen, 4, generalPage(generalRecords(0))); });
    backend.pushExtended(scan::Down);
    backend.pushKey(ordinaryKey(key::Enter));
    backend.pushCheck([](const Screen& screen) {
        std::vector<Row> rows(16, blank());
        rows[5 - 4] = line("", 'C');
        // These rows are still written, as blank lines in their own colours; only the records'
        // text is absent. The title comes from the table, not the file, and stays readable.
        rows[7 - 4] = rows[8 - 4] = rows[12 - 4] = rows[13 - 4] = line("", 'E');
        rows[10 - 4] = placed(31, "CURRENT ENTRY FIELD", 'C', '0');
        expectRows(screen, 4, rows);
    });
    backend.pushKey(ordinaryKey(key::Esc));

    HelpMenu(console, kBizTable, 2, 23);

    // A menu that returned too early would leave checks in the queue that never ran, and the test
    // would pass without them.
    EXPECT_TRUE(backend.scriptDone());
    EXPECT_TRUE(fs::is_directory("HELPGENL.OVL"));
}

TEST_F(HelpTest, MenuOpensOnTheGeneralPageWithChoiceOneHighlighted) {
    writeFile("HELPGENL.OVL", recordsOf("HELPGENL", 10));
    backend.pushCheck([this](const Screen& screen) {
        EXPECT_FALSE(screen.cursorVisible);
        expectRows(screen, 4, generalPage(generalRecords(10)));
        // The five rows are 20 to 24: a blank one, the two choices, another blank one and the
        // prompt.
        expectRows(screen, 20,
                   {blank(), placed(25, kChoice1, '0', '7'), placed(25, kChoice2, 'F', '0'),
                    blank(), placed(21, kPrompt, 'B', '0')});
        EXPECT_EQ(dump(screen, 1, 3), dump(before, 1, 3));
        EXPECT_EQ(dump(screen, 25, 25), dump(before, 25, 25));
    });
    backend.pushKey(ordinaryKey(key::Esc));

    HelpMenu(console, kBizTable, 1, 1);

    EXPECT_TRUE(backend.scriptDone());
    EXPECT_TRUE(console.screen().cursorVisible);
    EXPECT_EQ(console.screen().cursorShape, CursorShape::Block);
    EXPECT_EQ(console.foreground(), 15);
    EXPECT_EQ(console.background(), 0);
}

TEST_F(HelpTest, PromptColourFollowsTheTable) {
    struct Case {
        bool cyanPrompt;
        char foreground;
    };
    for (const Case c : {Case{true, 'B'}, Case{false, 'F'}}) {
        SCOPED_TRACE(c.cyanPrompt ? "cyan prompt" : "prompt in the colours in force");
        // A changed copy, since kBizTable itself is constant; nothing else differs between the two
        // passes.
        ItemHelpTable table = kBizTable;
        table.cyanPrompt = c.cyanPrompt;
        // Capturing by reference is enough here: HelpMenu plays the check within the same pass,
        // while c and table exist.
        backend.pushCheck([&](const Screen& screen) {
            expectRows(screen, 24, {placed(21, kPrompt, c.foreground, '0')});
        });
        backend.pushKey(ordinaryKey(key::Esc));
        HelpMenu(console, table, 1, 1);
        EXPECT_TRUE(backend.scriptDone());
        EXPECT_EQ(console.foreground(), 15);
    }
}

TEST_F(HelpTest, UpAndDownWrapAndRecolourOnlyTheChoiceLines) {
    writeFile("HELPGENL.OVL", recordsOf("HELPGENL", 10));
    Screen opened;
    // The two choice rows are compared with fixed colours and the other rows with the screen as
    // the menu opened, which the first queued check stores. That check has to come before any that
    // uses this one.
    const auto expectSelected = [&](const Screen& screen, int selected) {
        EXPECT_EQ(dump(screen, 1, 20), dump(opened, 1, 20));
        EXPECT_EQ(dump(screen, 23, 25), dump(opened, 23, 25));
        expectRows(screen, 21,
                   {placed(25, kChoice1, selected == 1 ? '0' : 'F', selected == 1 ? '7' : '0'),
                    placed(25, kChoice2, selected == 2 ? '0' : 'F', selected == 2 ? '7' : '0')});
    };
    backend.pushCheck([&](const Screen& screen) { opened = screen; });
    // Starting from choice 1, Up wraps to 2 and the first Down wraps back to 1. The next Down is
    // the plain step to 2, and the last one wraps again, so each direction is seen passing an end
    // of the list.
    backend.pushExtended(scan::Up);
    backend.pushCheck([&](const Screen& screen) { expectSelected(screen, 2); });
    backend.pushExtended(scan::Down);
    backend.pushCheck([&](const Screen& screen) { expectSelected(screen, 1); });
    backend.pushExtended(scan::Down);
    backend.pushCheck([&](const Screen& screen) { expectSelected(screen, 2); });
    backend.pushExtended(scan::Down);
    backend.pushCheck([&](const Screen& screen) { expectSelected(screen, 1); });
    backend.pushKey(ordinaryKey(key::Esc));

    HelpMenu(console, kBizTable, 1, 1);
    EXPECT_TRUE(backend.scriptDone());
}

TEST_F(HelpTest, KeysOtherThanArrowsEnterAndEscDoNothing) {
    writeFile("HELPGENL.OVL", recordsOf("HELPGENL", 10));
    struct Case {
        const char* name;
        // The revealing cases are the ones that share a code with a working key: extended 13 and
        // 27 match Enter and Esc, and the ordinary letters H and P match Up and Down. They fail if
        // the menu looks at the code without the kind of key.
        KeyInput key;
    };
    // clang-format off
    const Case cases[] = {
        {                            "F1",         extendedKey(scan::F1)},
        {                            "F2",         extendedKey(scan::F2)},
        {                           "F10",        extendedKey(scan::F10)},
        {                          "Left",       extendedKey(scan::Left)},
        {                         "Right",      extendedKey(scan::Right)},
        {                       "Page Up",     extendedKey(scan::PageUp)},
        {                     "Page Down",   extendedKey(scan::PageDown)},
        {                          "Home",       extendedKey(scan::Home)},
        {                        "Insert",     extendedKey(scan::Insert)},
        {                  "Ctrl+Page Up", extendedKey(scan::CtrlPageUp)},
        {"extended key with scan code 13",               extendedKey(13)},
        {"extended key with scan code 27",               extendedKey(27)},
        {            "H (the code of Up)",              ordinaryKey('H')},
        {          "P (the code of Down)",              ordinaryKey('P')},
        {                             "a",              ordinaryKey('a')},
        {                             "2",              ordinaryKey('2')},
        {                         "blank",              ordinaryKey(' ')},
        {                           "Tab",         ordinaryKey(key::Tab)},
        {                     "Backspace",   ordinaryKey(key::Backspace)},
        {                     "line feed",             ordinaryKey('\n')},
    };
    // clang-format on
    Screen opened;
    backend.pushCheck([&](const Screen& screen) { opened = screen; });
    for (const Case& c : cases) {
        backend.pushKey(c.key);
        // The name is copied into the check, which runs only after this loop has ended. A check
        // after each key also shows which key changed the screen.
        backend.pushCheck([&, name = c.name](const Screen& screen) {
            SCOPED_TRACE(name);
            EXPECT_EQ(dump(screen), dump(opened));
            EXPECT_FALSE(screen.cursorVisible);
        });
    }
    backend.pushKey(ordinaryKey(key::Esc));

    HelpMenu(console, kBizTable, 2, 23);
    EXPECT_TRUE(backend.scriptDone());
}

TEST_F(HelpTest, EnterRedrawsTheSelectedPageFromItsFileEachTime) {
    writeFile("HELPGENL.OVL", recordsOf("HELPGENL", 10));
    writeFile("HELPSEC4.OVL", recordsOf("HELPSEC4", 12));
    Screen opened;
    // Taken before the menu opens, so a help file still open during a later check makes the count
    // there larger.
    const int filesBefore = openFileCount();
    // Usable only while choice 1 is selected, because the stored screen has that choice
    // highlighted.
    const auto menuKept = [&](const Screen& screen) {
        EXPECT_EQ(dump(screen, 20, 25), dump(opened, 20, 25));
        EXPECT_EQ(openFileCount(), filesBefore);
    };
    backend.pushCheck([&](const Screen& screen) { opened = screen; });
    backend.pushExtended(scan::Down);
    backend.pushKey(ordinaryKey(key::Enter));
    backend.pushCheck([&](const Screen& screen) {
        expectRows(screen, 4, bizPage2Field23());
        EXPECT_EQ(openFileCount(), filesBefore);
        EXPECT_EQ(dump(screen, 1, 3), dump(opened, 1, 3));
        EXPECT_EQ(dump(screen, 20, 20), dump(opened, 20, 20));
        // Rows 21 and 22 are left out of these comparisons: choice 2 is highlighted now, which was
        // not so when the menu opened.
        EXPECT_EQ(dump(screen, 23, 25), dump(opened, 23, 25));
    });
    backend.pushExtended(scan::Up);
    backend.pushKey(ordinaryKey(key::Enter));
    backend.pushCheck([&](const Screen& screen) {
        expectRows(screen, 4, generalPage(generalRecords(10)));
        menuKept(screen);
        // The next Enter must read the file again, not show what it read before.
        writeFile("HELPGENL.OVL", padded("CHANGED FIRST RECORD"));
    });
    backend.pushKey(ordinaryKey(key::Enter));
    backend.pushCheck([&](const Screen& screen) {
        std::vector<std::string> records = generalRecords(0);
        records[0] = "CHANGED FIRST RECORD";
        expectRows(screen, 4, generalPage(records));
        menuKept(screen);
    });
    backend.pushKey(ordinaryKey(key::Esc));

    HelpMenu(console, kBizTable, 2, 23);

    EXPECT_TRUE(backend.scriptDone());
    EXPECT_TRUE(console.screen().cursorVisible);
    EXPECT_EQ(console.screen().cursorShape, CursorShape::Block);
}

TEST_F(HelpTest, ItemPageWithHeadingAndPageEntries) {
    writeFile("HELPSEC4.OVL", recordsOf("HELPSEC4", 12));
    const std::vector<Row> page2Field23 = bizPage2Field23();
    struct Case {
        const char* name;
        int16_t page;
        int16_t field;
        std::vector<Row> rows;
    };
    // The other cases start as copies of this one and then replace the rows that differ.
    // cases.back() is the case just added, so its changes must come directly after its push_back.
    std::vector<Case> cases{{"page 2, field 23", 2, 23, page2Field23}};
    // Field 2's only record stands at row 13, leaving row 12 blank.
    cases.push_back({"page 1, field 2", 1, 2, page2Field23});
    // Page 1 leads to records 2 and 3, on the same rows 7 and 8 that page 2 uses.
    cases.back().rows[7 - 4] = line(recordOf("HELPSEC4", 2), 'E');
    cases.back().rows[8 - 4] = line(recordOf("HELPSEC4", 3), 'E');
    cases.back().rows[12 - 4] = blank();
    cases.back().rows[13 - 4] = line(recordOf("HELPSEC4", 7), 'E');
    // Numbers the table does not list leave their rows blank; the rest is drawn.
    cases.push_back({"unknown field", 2, 99, page2Field23});
    // The heading, the title and the page's lines are still expected, since the page number is
    // known.
    cases.back().rows[12 - 4] = cases.back().rows[13 - 4] = blank();
    cases.push_back({"unknown page", 7, 23, page2Field23});
    cases.back().rows[7 - 4] = cases.back().rows[8 - 4] = blank();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeneralHelpPage(console);  // something to replace in every row
        ItemHelpPage(console, kBizTable, c.page, c.field);
        expectRows(console.screen(), 4, c.rows);
        EXPECT_EQ(dump(console.screen(), 20, 25), dump(before, 20, 25));
        EXPECT_EQ(console.foreground(), 15);
        EXPECT_EQ(console.background(), 0);
    }
}

TEST_F(HelpTest, ItemPageWithoutHeadingShowsTheFieldRecordsFromRowSixteen) {
    writeFile("HLPSEC35.OVL", recordsOf("HLPSEC35", 19));
    struct Case {
        int16_t field;
        std::vector<int> records;  // shown at rows 16 on
    };
    // clang-format off
    const Case cases[] = {
        { 3, {1, 2, 3}},
        {41,    {8, 9}},
        {90,        {}}
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("field " + std::to_string(c.field));
        GeneralHelpPage(console);
        ItemHelpPage(console, kWageTable, 1, c.field);

        std::vector<Row> rows(16, blank());
        // Row 5 holds the title here. In a table with headingShown that row takes record 1 of the
        // file, so this also shows that the heading is left out.
        rows[5 - 4] = placed(26, "CHAPTER 13 INCOME AND EXPENSES", 'C', '0');
        // Field 41 gives records 8 and 9 on rows 16 and 17. Field 90 is not in the table, so the
        // title is all that remains on the page.
        for (size_t i = 0; i < c.records.size(); ++i)
            rows[16 - 4 + i] = line(recordOf("HLPSEC35", c.records[i]), 'E');
        expectRows(console.screen(), 4, rows);
    }
}

TEST_F(HelpTest, ItemPageWithoutItsFileShowsBlankLinesAndTheMenuGoesOn) {
    writeFile("HELPGENL.OVL", recordsOf("HELPGENL", 10));
    backend.pushExtended(scan::Down);
    backend.pushKey(ordinaryKey(key::Enter));
    backend.pushCheck([](const Screen& screen) {
        std::vector<Row> rows(16, blank());
        rows[5 - 4] = placed(26, "CHAPTER 13 INCOME AND EXPENSES", 'C', '0');
        // Field 3 has three lines in the table, and each is drawn as blanks in the help colour.
        rows[16 - 4] = rows[17 - 4] = rows[18 - 4] = line("", 'E');
        expectRows(screen, 4, rows);
    });
    // Going back to the general page shows that the failure of one file affects neither the menu
    // nor the reading of the other.
    backend.pushExtended(scan::Up);
    backend.pushKey(ordinaryKey(key::Enter));
    backend.pushCheck(
        [](const Screen& screen) { expectRows(screen, 4, generalPage(generalRecords(10))); });
    backend.pushKey(ordinaryKey(key::Esc));

    // The page number makes no difference here, because kWageTable has no page entries.
    HelpMenu(console, kWageTable, 1, 3);

    EXPECT_TRUE(backend.scriptDone());
    ASSERT_TRUE(fs::is_regular_file("HLPSEC35.OVL"));
    EXPECT_EQ(fs::file_size("HLPSEC35.OVL"), 0u);
}

// The build tool that turns a help text into a help file (see help/CMakeLists.txt).
class HelpFileToolTest : public HelpTest {
protected:
    // Runs the tool in the test's directory; its error messages land in `errors`.
    int run(const std::string& source, const std::string& output) {
        // The single quotes let the shell take paths with blanks as one argument each.
        const std::string command =
            std::string("'") + MAKE_HELP_FILE + "' '" + source + "' '" + output + "' 2> errors";
        // On POSIX systems this is a wait status and not the tool's own exit code, so the tests
        // compare it with 0 and no other number.
        return std::system(command.c_str());
    }
    // Holds the messages of the latest run only, as each run writes the file anew.
    std::string errors() { return readFile("errors"); }
};

TEST_F(HelpFileToolTest, PadsEachLineToOneRecord) {
    // Exactly 80 characters is the longest line that fits; it needs no padding, so it is expected
    // as it stands.
    const std::string full(kColumns, 'F');
    // The other edge cases are an empty line, which still takes up a whole record, a carriage
    // return before the line feed, which must not reach the record, and a last line without a line
    // end, which must not be lost.
    writeFile("source.txt", "FIRST LINE\n\nCRLF LINE\r\n" + full + "\nLAST, NO LINE END");

    ASSERT_EQ(run("source.txt", "OUT.OVL"), 0) << errors();

    EXPECT_EQ(readFile("OUT.OVL"), padded("FIRST LINE") + padded("") + padded("CRLF LINE") + full +
                                       padded("LAST, NO LINE END"));
}

TEST_F(HelpFileToolTest, RejectsLinesThatCannotBeRecords) {
    struct Case {
        const char* name;
        // It follows a good first line, so the messages must say 2, and a tool that always
        // reported the first line would fail. Columns count bytes from 1: the tab comes after six
        // letters, at 7, and the byte 0xC3, which is 195, after three, at 4.
        std::string secondLine;
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {"81 characters",  std::string(81,                                           'L'), "source.txt:2: error: line is 81 characters"},
        {          "tab", "BEFORE\tAFTER",   "source.txt:2: error: column 7 holds byte 9"                                             },
        {        "UTF-8",   "CAF\xc3\xa9", "source.txt:2: error: column 4 holds byte 195"                                             },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("source.txt", "GOOD LINE\n" + c.secondLine + "\n");
        EXPECT_NE(run("source.txt", "OUT.OVL"), 0);
        EXPECT_NE(errors().find(c.message), std::string::npos) << errors();
        // The good first line must not be left behind as a partial file, which a build could take
        // for a finished one.
        EXPECT_FALSE(fs::exists("OUT.OVL"));
    }
}

TEST_F(HelpFileToolTest, GeneralHelpTextFillsTheTenRows) {
    ASSERT_EQ(run(HELP_SOURCE_DIR "/HELPGENL.txt", "HELPGENL.OVL"), 0) << errors();
    // The real text must give exactly ten records, 800 bytes. One more would never be shown on the
    // general page, and one fewer would leave its last row blank.
    EXPECT_EQ(fs::file_size("HELPGENL.OVL"), 10u * kColumns);
}

}  // namespace
}  // namespace shell
