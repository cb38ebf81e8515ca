#include "case_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "record_file.h"
#include "test_package.h"

namespace casedesk {
namespace {

namespace fs = std::filesystem;
using shell::testkit::readFile;
using shell::testkit::TempPackage;
using shell::testkit::writeFile;

void touch(const fs::path& file, const char* when) {
    ASSERT_EQ(
        std::system(("touch -h -d '" + std::string(when) + "' '" + file.string() + "'").c_str()),
        0);
}

// A case directory as an office has it: cases in both cases, a form's file in other letters, and
// files of no case beside them (a PDF, a copy of typing, a form set aside, a name too long for the
// case name field or one that cannot be typed there, a directory, a link to nothing).
class CaseListTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory("CASES");
        // clang-format off
        const struct {
            const char* name;
            const char* modified;
        } files[] = {
            {"SMITH.I13",         "2024-04-01 09:30"},
            {"SMITH.IN2",         "2024-04-02 10:30"},
            {"smith.exa",         "2024-04-03 11:30"},
            {"Smith.IN3",         "2024-04-04 12:30"},
            {"garcia.in2",        "2024-05-05 10:00"},
            {"ALVAREZ.IN3",       "2024-05-04 08:02"},
            {"ALVAREZ.I13",       "2024-05-03 21:14"},
            {"SMITH.PDF",         "2024-05-06 00:00"},
            {"GARCIA.I13.unsaved", "2024-05-06 00:00"},
            {"BROWN.I13.removed", "2024-05-06 00:00"},
            {"TOOLONGNAME.I13",   "2024-05-06 00:00"},
            {"MY CASE.I13",       "2024-05-06 00:00"},
            {".I13",              "2024-05-06 00:00"},
        };
        // clang-format on
        for (const auto& file : files) {
            writeFile(fs::path("CASES") / file.name, "record");
            touch(fs::path("CASES") / file.name, file.modified);
        }
        fs::create_directory("CASES/DIR.I13");
        fs::create_symlink("NOWHERE", "CASES/LOST.I13");
    }

    TempPackage package_;
};

TEST_F(CaseListTest, ListsEveryCaseByNameWithItsFormsAndWhenEachChanged) {
    const std::string saved = std::getenv("TZ") ? std::getenv("TZ") : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    for (const CaseSelection& selection :
         {CaseSelection{"C", "CASES\\", "SMITH"}, CaseSelection{"C", "cases/", ""},
          CaseSelection{"C", "CASES", "SMITH"}}) {  // glued: the directory meant
        SCOPED_TRACE(selection.caseDirectory);
        const CaseListing listing = listCases(selection);
        EXPECT_EQ(listing.problem, "");
        EXPECT_EQ(listing.directory, "C:\\" + withClosedDirectory(selection).caseDirectory);
        // clang-format off
        const std::vector<CaseEntry> expected{
            {"ALVAREZ", {"2024-05-03 21:14", "",                 "",                 "2024-05-04 08:02"}},
            {"garcia",  {"",                 "2024-05-05 10:00", "",                 ""}},
            {"SMITH",   {"2024-04-01 09:30", "2024-04-02 10:30", "2024-04-03 11:30", "2024-04-04 12:30"}},
        };
        // clang-format on
        EXPECT_EQ(listing.cases, expected);
    }
    if (saved.empty())
        ::unsetenv("TZ");
    else
        ::setenv("TZ", saved.c_str(), 1);
    ::tzset();
}

// A directory that cannot be listed says why, as the forms would refuse it.
TEST_F(CaseListTest, SaysWhyADirectoryCannotBeListed) {
    fs::create_symlink("/tmp", "CASES/OUT");
    // Drive Q is the root directory, so that a missing directory's path is this system's.
    ::setenv("CASEDESK_DRIVE_Q", "/", 1);
    // clang-format off
    const struct {
        CaseSelection selection;
        std::string problem;
    } cases[] = {
        {{"Q", "NOCASES\\", ""}, "The case directory Q:\\NOCASES\\ does not exist. Make it: mkdir -p /NOCASES"},
        {{"C", "CASES\\OUT\\", ""}, "Not listed: C:\\CASES\\OUT\\: a symbolic link on the way leads out of the drive"},
        {{"C", std::string(60, 'D'), ""}, "End the case directory with \\ to list its cases."},
        {{"C", "CA\x01SES\\", ""}, "The case cannot be opened: check the drive letter and the directory."},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        const CaseListing listing = listCases(c.selection);
        EXPECT_EQ(listing.problem, c.problem);
        EXPECT_TRUE(listing.cases.empty());
    }
    ::unsetenv("CASEDESK_DRIVE_Q");
}

TEST_F(CaseListTest, FormsOfACaseAreThoseWithADataFile) {
    // clang-format off
    const struct {
        CaseSelection selection;
        std::vector<std::string_view> forms;
    } cases[] = {
        {{"C", "CASES\\", "SMITH"},   {"WAGEPLAN", "BIZLEDGR", "SECFACTS", "FIRMLEDG"}},
        {{"C", "CASES\\", "alvarez"}, {"WAGEPLAN", "FIRMLEDG"}},
        {{"C", "CASES\\", "NOBODY"},  {}},
        {{"C", "NOSUCH\\", "SMITH"},  {}},
        {{"C", "CASES\\", "DIR"},     {"WAGEPLAN"}},  // there, if unreadable: printing says why
        {{"C", "CA\x01SES\\", "SMITH"}, {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection.caseName);
        EXPECT_EQ(formsOfCase(c.selection), c.forms);
    }
}

// Removing a form renames its data file to the first free ".removed" name and says so; while a
// form has it open, or when it is gone, it stays as it was and the message says why.
TEST_F(CaseListTest, RemovingAFormSetsItsFileAsideUnlessItIsOpen) {
    const CaseSelection smith{"C", "CASES\\", "SMITH"};
    writeFile("CASES/SMITH.IN2.removed", "removed before");
    std::optional<shell::RecordFile> form =
        shell::RecordFile::open("C:\\CASES\\SMITH.I13", 1560, shell::RecordFile::Use::Edit);
    // clang-format off
    const struct {
        std::string_view program;
        std::string message;
        const char* stays;   // the data file, as found
        const char* becomes; // "" when nothing changes
    } cases[] = {
        {"WAGEPLAN", "Not removed: WAGEPLAN of C:\\CASES\\SMITH is open in another program",
         "SMITH.I13", ""},
        {"SECFACTS", "SECFACTS is removed from C:\\CASES\\SMITH: its file is now smith.exa.removed.",
         "", "smith.exa.removed"},
        {"BIZLEDGR", "BIZLEDGR is removed from C:\\CASES\\SMITH: its file is now SMITH.IN2.removed.2.",
         "", "SMITH.IN2.removed.2"},
        {"SECFACTS", "Not removed: C:\\CASES\\SMITH.EXA: No such file or directory", "", ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(removeForm(smith, c.program), c.message);
        if (*c.stays != '\0') {
            EXPECT_EQ(readFile(fs::path("CASES") / c.stays), "record");
        }
        if (*c.becomes != '\0') {
            EXPECT_EQ(readFile(fs::path("CASES") / c.becomes), "record");
        }
    }
    EXPECT_EQ(readFile("CASES/SMITH.IN2.removed"), "removed before");
    form.reset();
    EXPECT_EQ(formsOfCase(smith), (std::vector<std::string_view>{"WAGEPLAN", "FIRMLEDG"}));
}

}  // namespace
}  // namespace casedesk
