#include "secfacts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fields.h"
#include "form_checks.h"
#include "form_run.h"
#include "item_help.h"
#include "screen_dump.h"

namespace {

namespace fs = std::filesystem;
using shell::Screen;
using shell::testkit::FieldValues;
using shell::testkit::FormRun;
using shell::testkit::rowColours;

const shell::FormDefinition& kForm = secfacts::kDefinition;
constexpr size_t kLength = 1429;

using shell::testkit::blanks;
using shell::testkit::padded;
using shell::testkit::zeros;

// The keys that take the cursor from the start field to `field`: Page Down or Page Up to its
// page, then Enter from the page's first field.
std::string keysTo(int field) {
    if (field <= 20) return std::string(static_cast<size_t>(field - 3), '\r');
    if (field <= 22) return "{PageDown}" + std::string(static_cast<size_t>(field - 21), '\r');
    if (field <= 34)
        return "{PageDown}{PageDown}" + std::string(static_cast<size_t>(field - 23), '\r');
    return "{PageUp}" + std::string(static_cast<size_t>(field - 35), '\r');
}

// ---------------------------------------------------------------------------------------------
// The record

TEST(SecfactsRecord, SplitsAtTheFieldOffsetsAndJoinsBack) {
    // Byte i holds i modulo 256, so every field's bytes are its own and zero bytes occur.
    std::string fixture(kLength, '\0');
    for (size_t i = 0; i < kLength; ++i) fixture[i] = static_cast<char>(i % 256);
    // clang-format off
    const shell::testkit::FieldBytes kPlaces[] = {
        { 1,    0,    5},
        { 2,    6,   12},
        { 3,   13,   32},
        { 5,   53,   62},
        { 7,   73,   83},
        { 8,   84,   93},
        {17,  178,  188},
        {18,  189,  238},
        {22,  389,  438},
        {23,  439,  478},
        {26,  549,  588},  // the owner groups repeat every 110 bytes
        {34,  844,  878},
        {35,  879,  918},
        {38,  989, 1028},  // and so do the corporations
        {49, 1394, 1428},
    };
    // clang-format on
    shell::testkit::expectSplitAndJoin(kForm, fixture, kPlaces);
}

// A new file holds zero bytes, which are not blank: passing text and numeric fields and turning
// pages leaves every one of them as it was.
TEST(SecfactsRecord, NewFileSavesZeroBytesWhereNothingWasTyped) {
    for (const char* keys : {"{Esc}", "\r\r\r\r{PageDown}\r{PageDown}{Up}{PageDown}\r{Esc}"}) {
        SCOPED_TRACE(std::string("keys ") + keys);
        FormRun form(kForm);
        form.keys(keys);
        form.run();
        EXPECT_EQ(form.fileBytes(), zeros(kLength));
    }
}

TEST(SecfactsRecord, HeaderFieldsKeepWhateverTheFileHolds) {
    const std::string tag("\x01TAG\xFF", 5);
    const std::string header = tag + std::string(1, '\0') + "VER 9.9";
    FormRun form(kForm);
    form.store({{1, header.substr(0, 6)}, {2, header.substr(6)}}, "TAIL");
    form.keys("SEC 1\r\r42{PageUp}NAME{Esc}");
    form.run();
    std::string bytes = form.fileBytes();
    ASSERT_EQ(bytes.size(), kLength + 4);
    EXPECT_EQ(bytes.substr(0, 13), header);
    EXPECT_EQ(bytes.substr(kLength), "TAIL");
    EXPECT_EQ(form.saved(5), "        42");

    // A second run on the file the first one saved.
    FormRun again(kForm);
    shell::testkit::writeFile(again.dataFile(), bytes);
    again.keys("{PageDown}{PageDown}OWNER\r{Esc}");
    again.run();
    bytes = again.fileBytes();
    EXPECT_EQ(bytes.substr(0, 13), header);
    EXPECT_EQ(again.saved(23).substr(0, 5), "OWNER");
    EXPECT_EQ(again.saved(35).substr(0, 4), "NAME");
}

// The holder counts take 11 digits, the amounts 10; a further digit drops the leftmost, and the
// fields around keep their bytes at their offsets.
TEST(SecfactsRecord, CountsAndAmountsFillTheirWidthAndNoMore) {
    // clang-format off
    const struct {
        int field;
        const char* digits;
        size_t offset;
        std::string saved;
    } kCases[] = {
        { 7,  "12345678901",  73, "12345678901"},
        { 7, "123456789012",  73, "23456789012"},
        { 6,   "1234567890",  63,  "1234567890"},
        { 6,  "12345678901",  63,  "2345678901"},
        {17, "999999999999", 178, "99999999999"},
        {16,  "12345678901", 168,  "2345678901"},
    };
    // clang-format on
    const FieldValues kAround = {{4, padded("JUNE 30", 20)}, {6, "        66"},
                                 {7, "        777"},         {8, "       888"},
                                 {16, "       161"},         {17, "       1717"},
                                 {18, padded("REMARK", 50)}};
    const struct {
        size_t offset;
        std::string bytes;
    } kNeighbours[] = {{33, padded("JUNE 30", 20)}, {63, "        66"},  {73, "        777"},
                       {84, "       888"},          {168, "       161"}, {178, "       1717"},
                       {189, padded("REMARK", 50)}};
    for (const auto& c : kCases) {
        SCOPED_TRACE("field " + std::to_string(c.field) + " typed " + c.digits);
        FormRun form(kForm);
        form.store(kAround);
        form.keys(keysTo(c.field) + c.digits + "\r{Esc}");
        form.run();
        const std::string bytes = form.fileBytes();
        ASSERT_EQ(bytes.size(), kLength);
        EXPECT_EQ(bytes.substr(c.offset, c.saved.size()), c.saved);
        for (const auto& neighbour : kNeighbours) {
            if (neighbour.offset == c.offset) continue;
            EXPECT_EQ(bytes.substr(neighbour.offset, neighbour.bytes.size()), neighbour.bytes)
                << "at offset " << neighbour.offset;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// What the editors leave in a field

// Counts and amounts are not re-formatted: entered and left without a digit, they keep their
// stored bytes, however they are left.
TEST(SecfactsFields, NumericTextIsKeptUntilADigitIsTyped) {
    // clang-format off
    const struct {
        int16_t field;
        std::string stored;
        const char* keys;  // typed once the field is current
        std::string saved;
    } kCases[] = {
        { 5,       zeros(10),          "\r",       zeros(10)},
        { 5,    "0000000012",          "\r",    "0000000012"},
        { 5,    "12        ",  "{PageDown}",    "12        "},
        { 7,   "00000000012",        "{Up}",   "00000000012"},
        {16,    "0000000012",   "{F1}{Esc}",    "0000000012"},
        {17,       zeros(11),       "{Tab}",       zeros(11)},
        // A digit replaces whatever was there.
        { 5,    "0000000012",         "7\r",    "         7"},
        {17,       zeros(11),         "0\r",   "          0"},
    };
    // clang-format on
    for (const auto& c : kCases) {
        SCOPED_TRACE("field " + std::to_string(c.field) + " keys " + c.keys);
        FormRun form(kForm);
        form.store({{c.field, c.stored}});
        form.keys(keysTo(c.field) + c.keys + "{Esc}");
        form.run();
        EXPECT_EQ(form.saved(c.field), c.saved);
    }
}

// A blank text line left through the editor is saved as "NONE"; one of zero bytes is not blank.
TEST(SecfactsFields, BlankTextLinesBecomeNone) {
    // clang-format off
    const struct {
        int16_t field;
        std::string stored;
        const char* leave;  // the Esc that ends every case quits too
        std::string saved;
    } kCases[] = {
        { 3, blanks(20),           "", padded("NONE", 20)},
        { 3,  zeros(20),           "",          zeros(20)},
        { 4, blanks(20),  "{PageDown}", padded("NONE", 20)},
        {19, blanks(50),         "\r", padded("NONE", 50)},
        {21, blanks(50),       "{Up}", padded("NONE", 50)},
        {23, blanks(40),         "\r", padded("NONE", 40)},
        {34, blanks(35),         "\r", padded("NONE", 35)},
        {38, blanks(40),  "{F1}{Esc}", padded("NONE", 40)},
        {49, blanks(35),    "{PageUp}", padded("NONE", 35)},
    };
    // clang-format on
    for (const auto& c : kCases) {
        SCOPED_TRACE("field " + std::to_string(c.field) + " left with " + c.leave);
        FormRun form(kForm);
        form.store({{c.field, c.stored}});
        form.keys(keysTo(c.field) + c.leave + "{Esc}");
        form.run();
        EXPECT_EQ(form.saved(c.field), c.saved);
    }
}

// The form's editor dialect: the caret is a character, and the keys only WAGEPLAN acts on pass
// unnoticed, except Ctrl+Page Up and Down, which end an amount's edit.
TEST(SecfactsFields, CaretIsTypedAndWageplansExtraKeysAreIgnored) {
    FormRun form(kForm);
    form.store({{3, blanks(20)}});
    form.keys("A^B{CtrlPageUp}C{CtrlPageDown}D{CtrlF7}E{AltF7}F\r\r");
    form.keys("1{CtrlF7}2{AltF7}3\r");                // field 5
    form.keys("4{CtrlPageDown}5\r6{CtrlPageUp}7\r");  // fields 6 and 7
    form.keys("{Esc}");
    form.run();
    EXPECT_EQ(form.saved(3), padded("A^BCDEF", 20));
    EXPECT_EQ(form.saved(5), "       123");
    EXPECT_EQ(form.saved(6), "         5");
    EXPECT_EQ(form.saved(7), "          7");
}

// ---------------------------------------------------------------------------------------------
// The pages

TEST(SecfactsPages, EachPageMatchesItsHandWrittenScreen) {
    for (int16_t page = 1; page <= 4; ++page)
        shell::testkit::expectPageMatchesGolden(
            kForm, page, fs::path(TESTDATA_DIR) / ("page" + std::to_string(page) + ".txt"));
}

TEST(SecfactsPages, OpeningShowsTheTitleAndHighlightsTheSecFileNumber) {
    FormRun form(kForm);
    form.store({{3, padded("2-12345", 20)}});
    shell::testkit::fillScreen(form.console());
    form.check([](const Screen& screen) {
        EXPECT_EQ(shell::rowText(screen, 2), std::string(40, '#') + blanks(29) + "EXHIBIT 'A'");
        EXPECT_EQ(rowColours(screen, 2), std::string(40, 's') + std::string(40, 'g'));
        EXPECT_EQ(shell::testkit::pageLabel(screen), "PAGE 01 OF 04");
        EXPECT_EQ(shell::rowText(screen, 6).substr(56, 21), padded("2-12345", 20) + ".");
        EXPECT_TRUE(shell::testkit::isCurrent(kForm, screen, 3));
        EXPECT_EQ(screen.cursorColumn, 57);  // the text editor starts on the field's first cell
        EXPECT_TRUE(screen.cursorVisible);
    });
    form.keys("{Esc}");
    form.run();
    // The cursor is not hidden for the save.
    EXPECT_TRUE(form.backend().presented().cursorVisible);
}

// ---------------------------------------------------------------------------------------------
// Moving through the form

TEST(SecfactsNavigation, FieldsWrapWithinTheirPageAndPagesWrapOverTheFour) {
    // clang-format off
    const shell::testkit::Landing kCases[] = {
        {                                    "{Up}", 20, "PAGE 01 OF 04"},
        {                                  "{Up}\r",  3, "PAGE 01 OF 04"},
        {                         "{F2}{F3}{F4}{Tab}",  3, "PAGE 01 OF 04"},
        {                              "{PageDown}", 21, "PAGE 02 OF 04"},
        {                          "{PageDown}{Up}", 22, "PAGE 02 OF 04"},
        {                      "{PageDown}{Up}{Up}", 21, "PAGE 02 OF 04"},
        {                          "{PageDown}\r\r", 21, "PAGE 02 OF 04"},
        {                "{PageDown}{PageDown}{Up}", 34, "PAGE 03 OF 04"},
        {              "{PageDown}{PageDown}{Up}\r", 23, "PAGE 03 OF 04"},
        {                                "{PageUp}", 35, "PAGE 04 OF 04"},
        {                            "{PageUp}{Up}", 49, "PAGE 04 OF 04"},
        {                          "{PageUp}{Up}\r", 35, "PAGE 04 OF 04"},
        {                        "{PageUp}{PageUp}", 23, "PAGE 03 OF 04"},
        {                    "\r\r{PageUp}{PageDown}",  3, "PAGE 01 OF 04"},
        {"{PageDown}{PageDown}{PageDown}{PageDown}",  3, "PAGE 01 OF 04"},
        {      "{PageDown}{PageDown}{PageDown}{Up}", 49, "PAGE 04 OF 04"},
    };
    // clang-format on
    shell::testkit::expectLandings(kForm, kCases);
}

// Whatever key ends an edit, what was typed stays in the field and is saved.
TEST(SecfactsNavigation, ValueTypedAndLeftByAnyKeyIsSaved) {
    // clang-format off
    const struct {
        const char* keys;
        int16_t field;
        std::string saved;
    } kCases[] = {
        {             "2-99{PageDown}",  3, "2-99" + zeros(16)},
        {            "\r\r42{PageUp}",  5, "        42"},
        {      "\r\r\r\r1234{F1}{Esc}",  7, "       1234"},
        {           "{PageDown}BIZ",    21, "BIZ" + zeros(47)},
        {"{PageUp}{Up}LAST{PageDown}",  49, "LAST" + zeros(31)},
        {   "{PageDown}{PageDown}ME{F1}{Esc}{Up}", 23, "ME" + zeros(38)},
    };
    // clang-format on
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string("keys ") + c.keys);
        FormRun form(kForm);
        form.keys(std::string(c.keys) + "{Esc}");
        form.run();
        EXPECT_EQ(form.saved(c.field), c.saved);
    }
}

TEST(SecfactsNavigation, HelpRedrawsThePageAndHighlightsTheFieldAgain) {
    FormRun form(kForm);
    form.store({{26, padded("OLD", 40)}});
    form.keys("{PageDown}{PageDown}\r\r\rNEW{F1}");
    form.check([](const Screen& screen) {
        EXPECT_EQ(shell::rowText(screen, 24).substr(20, 14), "SELECT USING (");
        EXPECT_EQ(rowColours(screen, 24).substr(20, 40), std::string(40, 'c'));
    });
    form.keys("{Esc}");
    form.check([](const Screen& screen) {
        EXPECT_EQ(shell::testkit::pageLabel(screen), "PAGE 03 OF 04");
        EXPECT_EQ(shell::rowText(screen, 12).substr(0, 12), "NAME....>NEW");
        EXPECT_EQ(shell::rowText(screen, 24), blanks(80));
        EXPECT_TRUE(shell::testkit::isCurrent(kForm, screen, 26));
    });
    form.keys("{Esc}");
    form.run();
    EXPECT_EQ(form.saved(26), padded("NEW", 40));
}

// ---------------------------------------------------------------------------------------------
// The item help

TEST(SecfactsHelp, ItemHelpShowsThePageAndFieldRecordsOnTheirRows) {
    shell::testkit::TempPackage package;
    std::string file;
    for (int record = 1; record <= 28; ++record)
        file += padded("HELP RECORD " + std::to_string(record), 80);
    shell::testkit::writeFile("HELPSEC9.OVL", file);
    auto record = [&](int n) { return file.substr(static_cast<size_t>(n - 1) * 80, 80); };

    // clang-format off
    const struct {
        int16_t page;
        int16_t field;
        std::vector<int> pageRecords;  // rows 7, 8, 9
        int row12;                     // 0: the row stays blank
        int row13;
    } kCases[] = {
        {1,  3,       {2}, 10,  0},
        {1,  4,       {2},  0, 11},
        {1,  5,       {2}, 12,  0},
        {1, 13,       {2}, 20,  0},
        {1, 14,       {2},  0, 21},
        {1, 17,       {2}, 24,  0},
        {1, 20,       {2}, 25,  0},
        {2, 22,    {3, 4}, 26,  0},
        {3, 23,    {5, 6}, 27,  0},
        {3, 34,    {5, 6}, 28,  0},
        {4, 44, {7, 8, 9}, 27,  0},
        {4, 48, {7, 8, 9}, 28,  0},
        {4, 49, {7, 8, 9}, 28,  0},
    };
    // clang-format on
    for (const auto& c : kCases) {
        SCOPED_TRACE("page " + std::to_string(c.page) + " field " + std::to_string(c.field));
        shell::MemoryBackend backend;
        shell::Console console(backend);
        shell::ItemHelpPage(console, secfacts::kItemHelp, c.page, c.field);
        const Screen& screen = console.screen();
        EXPECT_EQ(shell::rowText(screen, 5), record(1));
        EXPECT_EQ(rowColours(screen, 5), std::string(80, 'r'));
        for (int row = 7; row <= 9; ++row) {
            const size_t index = static_cast<size_t>(row - 7);
            EXPECT_EQ(shell::rowText(screen, row),
                      index < c.pageRecords.size() ? record(c.pageRecords[index]) : blanks(80))
                << "row " << row;
        }
        EXPECT_EQ(shell::rowText(screen, 10).substr(30, 19), "CURRENT ENTRY FIELD");
        EXPECT_EQ(shell::rowText(screen, 12), c.row12 ? record(c.row12) : blanks(80));
        EXPECT_EQ(shell::rowText(screen, 13), c.row13 ? record(c.row13) : blanks(80));
    }
}

}  // namespace
