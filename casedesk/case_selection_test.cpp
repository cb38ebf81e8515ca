#include "case_selection.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "record_file.h"
#include "start_check.h"
#include "test_package.h"

namespace casedesk {
namespace {

// Cuts as well as pads: a text longer than the width loses its end.
std::string padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

// A record laid out field by field: drive, directory, unused, name, unused, unused.
std::string record(std::string drive, std::string directory, std::string name,
                   std::string unused = std::string(22, ' ')) {
    // The 22 unused bytes are split 8 and 14 around the name: 1 + 60 + 8 + 8 + 14 = 91. The drive
    // is not padded, so it has to be one character for the total to hold.
    return drive + padded(directory, 60) + unused.substr(0, 8) + padded(name, 8) + unused.substr(8);
}

// The rows cover both ways a field can end, by blanks or by a zero byte, and records that stop
// before a field begins. In the five-byte row the directory is cut short at the record's end and
// the name, at offset 69, is empty.
TEST(CaseSelection, ReadsTheThreeFieldsOfAStoredRecord) {
    // clang-format off
    struct Case {
        const char* what;
        std::string bytes;
        CaseSelection expected;
    } cases[] = {
        {"sample case", record("C", "CASES\\", "SAMPLE"), {"C", "CASES\\", "SAMPLE"}},
        {"leading blanks stay", record("D", "  DATA\\", " MY"), {"D", "  DATA\\", " MY"}},
        {"root directory", record("C", "", "MYCASE"), {"C", "", "MYCASE"}},
        {"unused fields hold anything", record("C", "X\\", "N", "ABCDEFGHIJKLMNOPQRSTUV"),
         {"C", "X\\", "N"}},
        {"missing file reads as zeros", std::string(91, '\0'), {"", "", ""}},
        {"short file", std::string("EDIR\\") + std::string(86, '\0'), {"E", "DIR\\", ""}},
        {"shorter than the name field", "CDIR\\", {"C", "DIR\\", ""}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(caseSelectionOf(c.bytes), c.expected);
    }
}

TEST(CaseSelection, WritesAll91BytesWithTheUnusedFieldsBlank) {
    const std::string written = setupRecordOf({"C", "CASES\\", "SAMPLE"});
    EXPECT_EQ(written, record("C", "CASES\\", "SAMPLE"));
    // The readers of the record count on this exact length, blanks at the end included.
    EXPECT_EQ(written.size(), 91u);
    // Values longer than their fields cannot spill into the next field.
    EXPECT_EQ(setupRecordOf({"CD", std::string(70, 'X'), "TOOLONGNAME"}),
              record("C", std::string(60, 'X'), "TOOLONGN"));
    // The round trip keeps the leading blank of the directory, while the padding added by writing
    // is trimmed again.
    EXPECT_EQ(caseSelectionOf(setupRecordOf({"C", " A\\", "N"})),
              (CaseSelection{"C", " A\\", "N"}));
}

TEST(CaseSelection, CasePathIsTheOneTheFormsBuild) {
    // clang-format off
    struct Case {
        CaseSelection selection;
        std::string expected;
    } cases[] = {
        {{"C", "CASES\\", "SAMPLE"}, "C:\\CASES\\SAMPLE"},
        {{"D", "", "MYCASE"},        "D:\\MYCASE"},
        {{"C", "DATA", "MYCASE"},    "C:\\DATAMYCASE"},  // no separator is added
    };
    // clang-format on
    for (const Case& c : cases) {
        // The path is unique to each row, so it serves as the row's label.
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(casePathOf(c.selection), c.expected);
    }
}

// The launcher refuses to start a form that would end at once: no such program, or no directory
// where the form will look for the case's file.
TEST(StartCheck, NamesWhatKeepsAFormFromStarting) {
    namespace fs = std::filesystem;
    shell::testkit::TempPackage package;
    shell::testkit::writeFile("WAGEPLAN", "#!/bin/sh\n");
    fs::permissions("WAGEPLAN", fs::perms(0755));
    shell::testkit::writeFile("BIZLEDGR", "not a program\n");
    fs::create_directories("CASES/SUB");
    fs::create_directory_symlink("/tmp", "OUT");
    // clang-format off
    struct Case {
        std::string_view program;
        CaseSelection selection;
        std::string expected;
    } cases[] = {
        {"WAGEPLAN", {"C", "CASES\\",      "SMITH"}, ""},
        {"WAGEPLAN", {"C", "cases\\sub\\", "SMITH"}, ""},            // matched whatever its case
        {"WAGEPLAN", {"C", "CASES",        "SMITH"}, ""},            // glued on: C:\CASESSMITH
        {"WAGEPLAN", {"C", "CASES/SUB/",   "SMITH"}, ""},
        {"WAGEPLAN", {"C", "NOPE\\",       "SMITH"},
         "The case directory C:\\NOPE\\ does not exist."},
        {"WAGEPLAN", {"C", "CASES/NOPE/",  "SMITH"},                 // a slash separates too
         "The case directory C:\\CASES/NOPE/ does not exist."},
        {"WAGEPLAN", {"C", "CASES\\NOPE/", "SMITH"},
         "The case directory C:\\CASES\\NOPE/ does not exist."},
        {"BIZLEDGR", {"C", "CASES\\",      "SMITH"},
         "BIZLEDGR is not a program in the package directory."},
        {"SECFACTS", {"C", "CASES\\",      "SMITH"},
         "SECFACTS is not a program in the package directory."},
        {"WAGEPLAN", {"1", "CASES\\",      "SMITH"}, ""},             // the current directory
        {"WAGEPLAN", {"C", "OUT\\",        "SMITH"},                // absolute: out of the drive
         "The case directory C:\\OUT\\ leads out of the drive (a symbolic link)."},
        {"WAGEPLAN", {"C", "CA\x01SES\\", "SMITH"},
         "The case cannot be opened: check the drive letter and the directory."},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + casePathOf(c.selection));
        // A missing directory's message goes on to say how to make it (see below).
        const std::string why = whyNotStartable(c.program, c.selection);
        EXPECT_EQ(why.substr(0, c.expected.empty() ? std::string::npos : c.expected.size()),
                  c.expected);
    }
}

// A form whose data file of the case another program holds open is not started: it would end at
// once. Another form of the case, or the same form of another case, starts.
TEST(StartCheck, AFormOpenElsewhereIsNotStarted) {
    namespace fs = std::filesystem;
    shell::testkit::TempPackage package;
    for (const char* program : {"WAGEPLAN", "BIZLEDGR"}) {
        shell::testkit::writeFile(program, "#!/bin/sh\n");
        fs::permissions(program, fs::perms(0755));
    }
    fs::create_directory("CASES");
    const shell::RecordFile open =
        shell::RecordFile::open("C:\\CASES\\SMITH.I13", 1560, shell::RecordFile::Use::Edit);
    // clang-format off
    const struct {
        std::string_view program;
        CaseSelection selection;
        std::string expected;
    } cases[] = {
        {"WAGEPLAN", {"C", "CASES\\", "SMITH"}, "WAGEPLAN of C:\\CASES\\SMITH is open in another program"},
        {"WAGEPLAN", {"C", "cases\\", "smith"}, "WAGEPLAN of C:\\cases\\smith is open in another program"},
        {"BIZLEDGR", {"C", "CASES\\", "SMITH"}, ""},
        {"WAGEPLAN", {"C", "CASES\\", "JONES"}, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(casePathOf(c.selection) + " " + std::string(c.program));
        EXPECT_EQ(whyNotStartable(c.program, c.selection), c.expected);
    }
}

// A missing case directory is named with the command that makes it, on this system; a path a
// shell would split is quoted, and one too long for the row is cut at its start.
TEST(StartCheck, AMissingDirectorySaysHowToMakeIt) {
    // Drive Q is the root directory, so that the paths below are this system's.
    ::setenv("CASEDESK_DRIVE_Q", "/", 1);
    const std::string longName(15, 'L');
    // clang-format off
    const struct {
        std::string directory;
        std::string expected;
    } cases[] = {
        {"Q:\\NOCASES\\",  "The case directory Q:\\NOCASES\\ does not exist. Make it: mkdir -p /NOCASES"},
        {"Q:\\NO CASES\\", "The case directory Q:\\NO CASES\\ does not exist. Make it: mkdir -p '/NO CASES'"},
        {"Q:\\" + longName + "\\",
         "The case directory Q:\\" + longName + "\\ does not exist. mkdir -p ..." + longName.substr(4)},
        {"Q:\\TMP\\", ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.directory);
        const std::string why = whyNoCaseDirectory(c.directory);
        EXPECT_EQ(why, c.expected);
        EXPECT_LE(why.size(), 78u);
    }
    ::unsetenv("CASEDESK_DRIVE_Q");
}

}  // namespace
}  // namespace casedesk
