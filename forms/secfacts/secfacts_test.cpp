#include "secfacts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

const shell::FormDefinition& kForm = secfacts::kDefinition;
constexpr size_t kLength = 1429;

using shell::testkit::blanks;
using shell::testkit::padded;
using shell::testkit::zeros;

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
        form.keys(shell::testkit::keysTo(kForm, c.field) + c.digits + "\r{Esc}");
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
        form.keys(shell::testkit::keysTo(kForm, c.field) + c.keys + "{Esc}");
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
        form.keys(shell::testkit::keysTo(kForm, c.field) + c.leave + "{Esc}");
        form.run();
        EXPECT_EQ(form.saved(c.field), c.saved);
    }
}

// ---------------------------------------------------------------------------------------------
// The pages

TEST(SecfactsPages, EachPageMatchesItsHandWrittenScreen) {
    for (int16_t page = 1; page <= 4; ++page)
        shell::testkit::expectPageMatchesGolden(
            kForm, page, fs::path(TESTDATA_DIR) / ("page" + std::to_string(page) + ".txt"));
}

// ---------------------------------------------------------------------------------------------
// Moving through the form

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

}  // namespace

// The page and field keys, the editor dialect and the help as every form has them, with this
// form's settings as the user meets them.
INSTANTIATE_FORM_BEHAVIOUR(Secfacts, secfacts::kDefinition,
                           {.startField = 3,
                            .pageUpEnters = shell::PageEntryField::First,
                            .pageDownEnters = shell::PageEntryField::First,
                            .extraExitKeys = false,
                            .caretTyped = true,
                            .amountsReformatted = false,
                            .cursorHiddenForSave = false,
                            .cyanHelpPrompt = true});
