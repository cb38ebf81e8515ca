#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fields.h"
#include "form.h"
#include "console.h"
#include "help.h"
#include "memory_backend.h"
#include "scan_codes.h"
#include "test_package.h"

namespace {

namespace fs = std::filesystem;
using shell::Screen;

using shell::testkit::readFile;
using shell::testkit::writeFile;

// ---------------------------------------------------------------------------------------------
// The record

TEST(WageplanRecord, SplitsAtTheFieldOffsetsAndJoinsBack) {
    // Every byte of field f is the character 32 + f, laid out by the form's offset column.
    const std::string fixture = readFile(fs::path(TESTDATA_DIR) / "record.i13");
    ASSERT_EQ(fixture.size(), 1560u);

    const std::vector<std::string> texts = shell::splitRecord(wageplan::kDefinition, fixture);
    ASSERT_EQ(texts.size(), 92u);
    auto text = [&](int field) { return texts[field - 3]; };

    const struct {
        int field;
        size_t first;
        size_t last;
    } kPlaces[] = {
        { 3,    0,    9},
        {44,  680,  729},
        {89, 1508, 1509},
        {90, 1510, 1519},
        {91, 1520, 1529},
        {94, 1550, 1559}
    };
    for (const auto& place : kPlaces) {
        SCOPED_TRACE("field " + std::to_string(place.field));
        EXPECT_EQ(text(place.field), fixture.substr(place.first, place.last - place.first + 1));
    }
    // No field takes a byte of its neighbour.
    for (int field = 3; field <= 94; ++field)
        EXPECT_EQ(text(field).find_first_not_of(static_cast<char>(32 + field)), std::string::npos)
            << "field " << field << " holds \"" << text(field) << '"';

    EXPECT_EQ(shell::joinRecord(wageplan::kDefinition, texts), fixture);
}

// ---------------------------------------------------------------------------------------------
// The pages

// A hand-written screen: rows of text and rows of colour codes (see testdata/page1.txt).
struct ScreenFixture {
    std::map<int, std::string> text;
    std::map<int, std::string> foregrounds;
    std::map<int, std::string> backgrounds;
};

ScreenFixture readScreenFixture(const std::string& name) {
    static const std::map<char, std::pair<char, char>> kCodes = {
        {'s', {'5', '1'}},
        {'g', {'A', '0'}},
        {'c', {'B', '0'}},
        {'w', {'F', '0'}},
        {'h', {'0', '7'}}
    };
    ScreenFixture fixture;
    std::istringstream lines(readFile(fs::path(TESTDATA_DIR) / name));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        const int row = std::stoi(line.substr(0, 2));
        std::string cells = line.substr(3);
        if (cells.size() == 81 && cells.back() == '|') {
            cells.pop_back();
            fixture.text[row] = cells;
            continue;
        }
        std::string& fg = fixture.foregrounds[row];
        std::string& bg = fixture.backgrounds[row];
        for (char code : cells) {
            fg += kCodes.at(code).first;
            bg += kCodes.at(code).second;
        }
    }
    return fixture;
}

// Each field shows its two-digit number followed by '_' up to its width, so that its place is
// visible.
std::vector<std::string> numberedTexts() {
    std::vector<std::string> texts;
    for (int16_t field = wageplan::kFirstField; field <= wageplan::kLastField; ++field) {
        std::string text = std::to_string(100 + field).substr(1);
        text.resize(wageplan::fieldSpec(field).width, '_');
        texts.push_back(text);
    }
    return texts;
}

TEST(WageplanPages, EachPageMatchesItsHandWrittenScreen) {
    const std::string kUntouched(80, '#');
    for (int16_t page = 1; page <= 4; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const ScreenFixture expected = readScreenFixture("page" + std::to_string(page) + ".txt");
        ASSERT_EQ(expected.text.size(), 21u);
        ASSERT_EQ(expected.foregrounds.size(), 21u);

        shell::MemoryBackend backend;
        shell::Console console(backend);
        console.setColors(5, 1);
        for (int16_t row = 1; row <= 25; ++row) {
            console.moveTo(row, 1);
            console.write(kUntouched);
        }
        shell::FormState form{console, wageplan::kDefinition, numberedTexts()};
        wageplan::paintPage(form, page);

        const Screen& screen = console.screen();
        for (int row = 1; row <= 25; ++row) {
            SCOPED_TRACE("row " + std::to_string(row));
            if (row >= 3 && row <= 23) {
                EXPECT_EQ(shell::rowText(screen, row), expected.text.at(row));
                EXPECT_EQ(shell::rowForegrounds(screen, row), expected.foregrounds.at(row));
                EXPECT_EQ(shell::rowBackgrounds(screen, row), expected.backgrounds.at(row));
            } else {
                EXPECT_EQ(shell::rowText(screen, row), kUntouched);
                EXPECT_EQ(shell::rowForegrounds(screen, row), std::string(80, '5'));
                EXPECT_EQ(shell::rowBackgrounds(screen, row), std::string(80, '1'));
            }
        }
        EXPECT_EQ(console.foreground(), 15);
        EXPECT_EQ(console.background(), 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Runs of the whole form through the engine, on scripted keys, in a temporary drive C.

// Keys as text: ordinary characters as they are, "\r" Enter, and {Name} for the other keys.
std::vector<shell::KeyInput> keys(std::string_view script) {
    static const std::map<std::string, shell::KeyInput, std::less<>> kNamed = {
        { "Esc",                    shell::ordinaryKey(27)},
        { "Tab",                     shell::ordinaryKey(9)},
        {  "Up",       shell::extendedKey(shell::scan::Up)},
        {"Down",     shell::extendedKey(shell::scan::Down)},
        {"PgUp",   shell::extendedKey(shell::scan::PageUp)},
        {"PgDn", shell::extendedKey(shell::scan::PageDown)},
        {  "F1",       shell::extendedKey(shell::scan::F1)},
        {  "F2",       shell::extendedKey(shell::scan::F2)},
    };
    std::vector<shell::KeyInput> result;
    for (size_t i = 0; i < script.size(); ++i) {
        if (script[i] != '{') {
            result.push_back(shell::ordinaryKey(static_cast<unsigned char>(script[i])));
            continue;
        }
        const size_t end = script.find('}', i);
        result.push_back(kNamed.at(std::string(script.substr(i + 1, end - i - 1))));
        i = end;
    }
    return result;
}

const std::string kEmpty(10, '\0');  // an amount of a new record

using FieldValues = std::vector<std::pair<int16_t, std::string>>;

class WageplanRun : public ::testing::Test {
  protected:

    fs::path dataFile() const { return dir_ / "CASE.I13"; }

    // A stored record: every field blank-free as a new record reads, except those given.
    void storeRecord(const FieldValues& values) {
        std::vector<std::string> texts;
        for (int16_t field = wageplan::kFirstField; field <= wageplan::kLastField; ++field)
            texts.emplace_back(wageplan::fieldSpec(field).width, '\0');
        for (const auto& [field, text] : values) texts[field - wageplan::kFirstField] = text;
        writeFile(dataFile(), shell::joinRecord(wageplan::kDefinition, texts));
    }

    void push(std::string_view script) {
        for (const shell::KeyInput& key : keys(script)) backend_.pushKey(key);
    }
    void check(std::function<void(const Screen&)> inspect) { backend_.pushCheck(inspect); }

    // Runs the form until the scripted Esc, then returns the saved field texts.
    std::vector<std::string> run() {
        shell::Console console(backend_);
        wageplan::controller(console, "C:\\CASE");
        EXPECT_TRUE(backend_.scriptDone());
        const std::string saved = readFile(dataFile());
        EXPECT_EQ(saved.size(), 1560u);
        return shell::splitRecord(wageplan::kDefinition, saved);
    }

    shell::MemoryBackend backend_;

  private:
    // The help files are looked up here, and drive C is here too.
    shell::testkit::TempPackage package_{shell::testkit::TempPackage::DriveC::Here};
    const fs::path& dir_ = package_.path();
};

std::string shown(const Screen& screen, int16_t field) {
    const shell::FieldSpec& place = wageplan::fieldSpec(field);
    return shell::rowText(screen, place.row).substr(place.column - 1, place.width);
}

// The field is highlighted and the cursor stands in it.
bool isCurrent(const Screen& screen, int16_t field) {
    const shell::FieldSpec& place = wageplan::fieldSpec(field);
    for (int column = place.column; column < place.column + place.width; ++column) {
        const shell::Cell& cell = screen.at(place.row, column);
        if (cell.foreground != 0 || cell.background != 7) return false;
    }
    return screen.cursorRow == place.row && screen.cursorColumn >= place.column &&
           screen.cursorColumn < place.column + place.width;
}

std::string pageLabel(const Screen& screen) {
    return shell::rowText(screen, 3).substr(67);
}

// Row 24 as the totals line draws it, with the three totals as shown.
std::string totalsRow(const std::string& income, const std::string& expenses,
                      const std::string& disposable) {
    return " TTL INCOME " + income + "     " + " TTL EXPENSES " + expenses + "  " +
           " AVL DISPOSABLE " + disposable + " ";
}
const std::string kTotalsForegrounds =
    "0000000000000000000000FFFFF000000000000000000000000FF00000000000000000000000000F";
const std::string kTotalsBackgrounds =
    "77777777777777777777770000077777777777777777777777700777777777777777777777777770";
const std::string kBlank(10, ' ');

void expectTotalsRow(const Screen& screen, const std::string& income, const std::string& expenses,
                     const std::string& disposable) {
    EXPECT_EQ(shell::rowText(screen, 24), totalsRow(income, expenses, disposable));
    EXPECT_EQ(shell::rowForegrounds(screen, 24), kTotalsForegrounds);
    EXPECT_EQ(shell::rowBackgrounds(screen, 24), kTotalsBackgrounds);
}

TEST_F(WageplanRun, PageAndFieldMovesLandWhereTheFormSays) {
    const struct {
        const char* keys;
        int16_t field;
        const char* page;
    } kCases[] = {
        {                  "{PgUp}", 89, "PAGE 04 OF 04"},
        {            "{PgUp}{PgDn}",  3, "PAGE 01 OF 04"},
        {      "{PgDn}{PgDn}{PgUp}", 40, "PAGE 02 OF 04"},
        {"{PgDn}{PgDn}{PgDn}{PgDn}",  3, "PAGE 01 OF 04"},
        {                    "{Up}", 19, "PAGE 01 OF 04"},
        {                  "{Up}\r",  3, "PAGE 01 OF 04"},
        {                "{PgUp}\r", 60, "PAGE 04 OF 04"},
        {            "{PgUp}\r{Up}", 89, "PAGE 04 OF 04"},
        {          "{PgDn}\r\r\r\r", 24, "PAGE 02 OF 04"},
        {"{PgDn}{PgDn}\r\r\r\r\r\r", 47, "PAGE 03 OF 04"},
        {         "{F2}{Tab}{Down}",  4, "PAGE 01 OF 04"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string("keys ") + c.keys);
        push(c.keys);
        check([&](const Screen& screen) {
            EXPECT_TRUE(isCurrent(screen, c.field));
            EXPECT_EQ(pageLabel(screen), c.page);
        });
        push("{Esc}");
        run();
    }
}

TEST_F(WageplanRun, PageChangesLeaveTheTitleAndTheTotalsLineAlone) {
    storeRecord({
        {92, "       500"},
        {93, "      1234"},
        {94, "      -734"}
    });
    std::string title, totals, foregrounds;
    check([&](const Screen& screen) {
        title = shell::rowText(screen, 2);
        totals = shell::rowText(screen, 24);
        foregrounds = shell::rowForegrounds(screen, 24);
        EXPECT_EQ(totals, totalsRow("       500", "      1234", "      -734"));
    });
    for (const char* move : {"{PgDn}", "{PgDn}", "{PgDn}", "{PgUp}", "{PgUp}"}) {
        push(move);
        check([&, move](const Screen& screen) {
            SCOPED_TRACE(std::string("after ") + move + " on " + pageLabel(screen));
            EXPECT_EQ(shell::rowText(screen, 2), title);
            EXPECT_EQ(shell::rowText(screen, 24), totals);
            EXPECT_EQ(shell::rowForegrounds(screen, 24), foregrounds);
        });
    }
    push("{Esc}");
    run();
}

// ---------------------------------------------------------------------------------------------
// The running totals

TEST_F(WageplanRun, WorkedExampleMovesTheTotalsAndShowsThem) {
    push("250\r");
    check([](const Screen& screen) {
        expectTotalsRow(screen, kBlank, "       250", "      -250");
        EXPECT_EQ(shown(screen, 90), kBlank);  // rent is no utility
    });
    push("\r100\r");
    check([](const Screen& screen) {
        expectTotalsRow(screen, kBlank, "       350", "      -350");
        EXPECT_EQ(shown(screen, 90), "       100");
        EXPECT_EQ(shell::rowForegrounds(screen, 11).substr(43, 10), "FFFFFFFFFF");
        EXPECT_EQ(shell::rowBackgrounds(screen, 11).substr(43, 10), "0000000000");
    });
    push("{PgDn}{PgDn}500\r");
    check([](const Screen& screen) {
        expectTotalsRow(screen, "       500", "       350", "       150");
    });
    push("{Esc}");
    const auto saved = run();
    const FieldValues kSaved = {
        { 3, "       250"},
        { 4, "         0"},
        { 5, "       100"},
        {41, "       500"},
        {90, "       100"},
        {91, "         0"},
        {92, "       500"},
        {93, "       350"},
        {94, "       150"}
    };
    for (const auto& [field, text] : kSaved) EXPECT_EQ(saved[field - 3], text) << "field " << field;
}

// Each case starts from a stored record, types its keys, quits with Esc and reads the file.
TEST_F(WageplanRun, TotalsFollowEachEditByItsChange) {
    const struct {
        const char* name;
        FieldValues stored;
        const char* keys;
        FieldValues saved;
    } kCases[] = {
        {"field 24 from 30 to 45, totals that disagree with the amounts stay apart",
         {{24, "        30"}, {91, "       100"}, {93, "      1000"}, {94, "       500"}},
         "{PgDn}\r\r\r\r45\r", {{24, "        45"}, {91, "       115"}, {93, "      1015"}, {94, "       485"}}                                        },
        {  "a new record: passing fields 4 and 20 stores 0 in their subtotals only",
         {},
         "\r\r{PgDn}\r",                                                           {{3, "         0"},
                                                           {4, "         0"},
                                                           {20, "         0"},
                                                           {90, "         0"},
                                                           {91, "         0"},
                                                           {92, kEmpty},
                                                           {93, kEmpty},
                                                           {94, kEmpty}}                                                       },
        {               "passing amounts and typing into text fields moves nothing",
         {{3, "        10"},
         {23, "CAR                 "},
         {90, "        77"},
         {91, "        66"},
         {92, "        55"},
         {93, "        44"},
         {94, "        33"}},
         "\r\r\r\r\r\r{PgDn}\r\r\r123\r\r\r\r\r\r9999\r{PgDn}\r\r\r42 YEARS\r",                                                     {{3, "        10"},
                                                     {23, "123                 "},
                                                     {90, "        77"},
                                                     {91, "        66"},
                                                     {92, "        55"},
                                                     {93, "        44"},
                                                     {94, "        33"}}},
        {           "Esc in the middle of an amount stores it and moves the totals",
         {},
         "75",                      {{3, "        75"}, {93, "        75"}, {94, "       -75"}}                                                        },
        {         "F2 ends the edit, the totals follow, the next digit starts over",
         {},
         "250{F2}7\r",                      {{3, "         7"}, {93, "         7"}, {94, "        -7"}}                                                },
        {          "an amount above 2147483647 moves its totals by its true change",
         {{3, "3000000000"},
         {41, "4000000000"},
         {92, "4000000000"},
         {93, "3000000100"},
         {94, " 999999900"}},
         "1\r",                      {{3, "         1"}, {93, "       101"}, {94, "3999999899"}}                                                       },
        {       "totals that overflow show the mark, the next edit recomputes them",
         {{3, "       100"}, {93, "9999999990"}, {94, "-999999999"}},
         "\r\r\r\r\r\r20\r",                      {{9, "        20"}, {93, "**********"}, {94, "**********"}}                                          },
        {     "an overflowed total is recomputed from its amounts at the next edit",
         {{3, "       100"},
         {9, "        20"},
         {41, "        50"},
         {93, "**********"},
         {94, "**********"}},
         "\r\r\r\r\r\r\r7\r",                     {{10, "         7"}, {93, "       127"}, {94, "       -77"}}                                         },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        storeRecord(c.stored);
        push(c.keys);
        push("{Esc}");
        const auto saved = run();
        for (const auto& [field, text] : c.saved)
            EXPECT_EQ(saved[field - 3], text) << "field " << field;
    }
}

TEST_F(WageplanRun, OverflowMarkIsShownOnTheTotalsLine) {
    storeRecord({
        {93, "9999999990"}
    });
    push("20\r");
    check(
        [](const Screen& screen) { expectTotalsRow(screen, kBlank, "**********", "       -20"); });
    push("{Esc}");
    run();
}

TEST_F(WageplanRun, HelpAfterANewAmountKeepsItAndRedrawsTheTotalsLine) {
    push("250{F1}");
    check([](const Screen& screen) {
        EXPECT_NE(shell::rowText(screen, 24).find("SELECT USING"), std::string::npos);
    });
    push("{Esc}");
    check([](const Screen& screen) {
        expectTotalsRow(screen, kBlank, "       250", "      -250");
        EXPECT_EQ(pageLabel(screen), "PAGE 01 OF 04");
        EXPECT_EQ(shell::rowText(screen, 6).substr(0, 53),
                  "RENT / MORTGAGE PAYMENT...................>       250");
        EXPECT_TRUE(isCurrent(screen, 3));
    });
    push("{Esc}");
    const auto saved = run();
    EXPECT_EQ(saved[3 - 3], "       250");
    EXPECT_EQ(saved[93 - 3], "       250");
    EXPECT_EQ(saved[94 - 3], "      -250");
}

// ---------------------------------------------------------------------------------------------
// The item help

TEST_F(WageplanRun, ItemHelpShowsTheRecordsOfTheField) {
    std::string file;
    for (int record = 1; record <= 19; ++record) {
        std::string line = "HELP RECORD " + std::to_string(record);
        line.resize(80, ' ');
        file += line;
    }
    writeFile("HLPSEC35.OVL", file);
    auto record = [&](int n) { return file.substr((n - 1) * 80, 80); };

    const struct {
        int16_t page;
        int16_t field;
        std::vector<int> records;  // on rows 16, 17, ...
    } kCases[] = {
        {1,  3, {1, 2, 3}},
        {1, 19, {1, 2, 3}},
        {2, 28,       {4}},
        {2, 29,    {5, 6}},
        {2, 40,       {7}},
        {3, 41,    {8, 9}},
        {3, 42,  {10, 11}},
        {3, 43,      {12}},
        {3, 44,      {13}},
        {3, 57,      {14}},
        {3, 58,      {15}},
        {3, 47,      {16}},
        {4, 87,      {17}},
        {4, 61,      {18}},
        {4, 89,      {19}}
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE("field " + std::to_string(c.field));
        shell::MemoryBackend backend;
        shell::Console console(backend);
        shell::ItemHelpPage(console, wageplan::kItemHelp, c.page, c.field);
        const Screen& screen = console.screen();
        EXPECT_EQ(shell::rowText(screen, 5).substr(25, 30), "CHAPTER 13 INCOME AND EXPENSES");
        for (int row = 16; row <= 19; ++row) {
            const size_t index = static_cast<size_t>(row - 16);
            EXPECT_EQ(shell::rowText(screen, row),
                      index < c.records.size() ? record(c.records[index]) : std::string(80, ' '))
                << "row " << row;
        }
    }
}

}  // namespace
