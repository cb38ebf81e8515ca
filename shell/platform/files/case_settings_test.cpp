#include "case_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace shell {
namespace {

using namespace std::string_literals;

std::string padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

// A "SETUP.DAT" record from its six fields, each padded with blanks to its width.
std::string setupRecord(std::string drive, std::string directory, std::string name,
                        std::string field3 = "", std::string field5 = "", std::string field6 = "") {
    return padded(drive, 1) + padded(directory, 60) + padded(field3, 8) + padded(name, 8) +
           padded(field5, 2) + padded(field6, 12);
}

TEST(CasePathTest, BuiltFromTheSetupRecordFields) {
    struct Case {
        std::string drive, directory, name;
        std::string casePath;
    };
    // clang-format off
    const Case cases[] = {
        {"C",       "DATA\\",  "MYCASE",      "C:\\DATA\\MYCASE"},
        {"D",             "",  "MYCASE",            "D:\\MYCASE"}, // a blank directory: the root
        {"C",         "DATA",  "MYCASE",        "C:\\DATAMYCASE"}, // no backslash: glued on
        {"C",     "  DATA\\", " MYCASE",   "C:\\  DATA\\ MYCASE"}, // leading blanks stay
        {"c", "cases\\sub\\",   "smith", "c:\\cases\\sub\\smith"}, // the case as stored
        {"C",        "A B\\",     "X Y",          "C:\\A B\\X Y"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drive + " \"" + c.directory + "\" \"" + c.name + "\"");
        EXPECT_EQ(buildCasePath(parseSetupRecord(setupRecord(c.drive, c.directory, c.name))),
                  c.casePath);
    }
}

TEST(CasePathTest, BuiltFromTheRecordAsStored) {
    const std::string full = setupRecord("C", "CASES\\", "SMITH");
    // The unused fields may hold anything.
    const std::string oddFields =
        setupRecord("C", "CASES\\", "SMITH", "\x01\xff\0x"s, "\n\r", "\x1b[2J");
    const std::string widest = setupRecord("C", std::string(60, 'D'), "ABCDEFGH");
    // A short or missing "SETUP.DAT": zero bytes where it ends, and trimming keeps them.
    const std::string zeros(60 + 8, '\0');
    struct Case {
        std::string record;
        std::string casePath;
    };
    // clang-format off
    const Case cases[] = {
        {oddFields, "C:\\CASES\\SMITH"},
        {full + "TRAILING", "C:\\CASES\\SMITH"},  // bytes past the record are not read
        {widest, "C:\\" + widest.substr(1, 60) + "ABCDEFGH"},
        {"CDATA\\", "C:\\DATA\\" + zeros.substr(5)},
        {"", "\0:\\"s + zeros},
        {full.substr(0, 75), "C:\\CASES\\SMITH \0\0"s},  // a blank before zeros stays too
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.record));
        EXPECT_EQ(buildCasePath(parseSetupRecord(c.record)), c.casePath);
    }
}

// The record written for a case is read back as that case, each value padded or cut to its field.
TEST(SetupRecordTest, FormattedForACaseAndReadBack) {
    EXPECT_EQ(formatSetupRecord("C", "CASES\\", "SMITH"), setupRecord("C", "CASES\\", "SMITH"));
    EXPECT_EQ(formatSetupRecord("", "", "").size(), 91u);
    const std::string cut = formatSetupRecord("CD", std::string(70, 'D'), "ABCDEFGHIJ");
    EXPECT_EQ(cut, setupRecord("C", std::string(60, 'D'), "ABCDEFGH"));
    const SetupRecord back = parseSetupRecord(formatSetupRecord("c", "A B\\", "X"));
    EXPECT_EQ(back.driveLetter, 'c');
    EXPECT_EQ(withoutTrailingBlanks(back.caseDirectory), "A B\\");
    EXPECT_EQ(withoutTrailingBlanks(back.caseName), "X");
}

}  // namespace
}  // namespace shell
