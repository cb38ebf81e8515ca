#include "unsaved_copies.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "record_file.h"
#include "test_package.h"

namespace casedesk {
namespace {

namespace fs = std::filesystem;
using shell::testkit::readFile;
using shell::testkit::TempPackage;
using shell::testkit::writeFile;

const CaseSelection kSample{"C", "CASES\\", "SAMPLE"};

// Each form's copies, in the menu's order of the forms, with the time they were kept; another
// case's are not the case's.
TEST(UnsavedCopies, AreFoundFormByFormWithTheirTime) {
    TempPackage package;
    fs::create_directory("CASES");
    for (const char* name :
         {"SAMPLE.IN3.unsaved", "sample.i13.unsaved.2", "SAMPLE.I13.unsaved", "OTHER.I13.unsaved"})
        writeFile(fs::path("CASES") / name, "typed");
    ASSERT_EQ(std::system("touch -d '2024-05-03 21:14:59' CASES/SAMPLE.I13.unsaved"), 0);
    std::vector<std::string> found;
    for (const UnsavedCopy& copy : findUnsavedCopies(kSample))
        found.push_back(std::string(copy.program) + " " + copy.dataFile + " " + copy.dosName);
    EXPECT_EQ(found, (std::vector<std::string>{
                         "WAGEPLAN C:\\CASES\\SAMPLE.I13 C:\\CASES\\SAMPLE.I13.unsaved",
                         "WAGEPLAN C:\\CASES\\SAMPLE.I13 C:\\CASES\\sample.i13.unsaved.2",
                         "FIRMLEDG C:\\CASES\\SAMPLE.IN3 C:\\CASES\\SAMPLE.IN3.unsaved",
                     }));
    EXPECT_EQ(findUnsavedCopies(kSample).at(0).modified, "2024-05-03 21:14");
    EXPECT_TRUE(findUnsavedCopies({"C", "CASES\\", ""}).empty());
    EXPECT_TRUE(findUnsavedCopies({"C", "NOSUCH\\", "SAMPLE"}).empty());
}

// Opening a copy saves it over record 1 of the data file (the bytes after it stay) and removes it;
// a form that holds the case, or a copy that is no record of the form, leaves both as they were.
TEST(UnsavedCopies, OpeningOneMakesItTheDataFileUnlessTheCaseIsOpen) {
    const std::string old(1560, 'o');
    const std::string typed(1560, 't');
    const std::string tail = "THE NEXT RECORD";
    // clang-format off
    const struct {
        const char* name;
        std::string copy;
        bool caseOpen;  // a form holds the editor's lock
        std::string message;
    } cases[] = {
        {"restored", typed, false, ""},
        {"the case open in a form", typed, true,
         "Not opened: this case is open in another program; close it there first"},
        {"no record of the form", "short", false,
         "Not opened: C:\\CASES\\SAMPLE.I13.unsaved is not one record of the form."},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempPackage package;
        fs::create_directory("CASES");
        writeFile("CASES/SAMPLE.I13", old + tail);
        writeFile("CASES/SAMPLE.I13.unsaved", c.copy);
        std::optional<shell::RecordFile> form;
        if (c.caseOpen)
            form = shell::RecordFile::open("C:\\CASES\\SAMPLE.I13", 1560,
                                           shell::RecordFile::Use::Edit);
        const std::vector<UnsavedCopy> copies = findUnsavedCopies(kSample);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(restoreUnsavedCopy(copies[0]), c.message);
        const bool restored = c.message.empty();
        EXPECT_EQ(readFile("CASES/SAMPLE.I13"), (restored ? typed : old) + tail);
        EXPECT_EQ(fs::exists("CASES/SAMPLE.I13.unsaved"), !restored);
    }
}

TEST(UnsavedCopies, DiscardingOneRemovesIt) {
    TempPackage package;
    fs::create_directory("CASES");
    writeFile("CASES/SAMPLE.IN2.unsaved", "typed");
    const std::vector<UnsavedCopy> copies = findUnsavedCopies(kSample);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].program, "BIZLEDGR");
    EXPECT_EQ(discardUnsavedCopy(copies[0]), "");
    EXPECT_FALSE(fs::exists("CASES/SAMPLE.IN2.unsaved"));
    EXPECT_TRUE(findUnsavedCopies(kSample).empty());
}

}  // namespace
}  // namespace casedesk
