/*
 * Runs readFileStart on real files in a temporary package, checking the bytes and size it returns
 * and the names it refuses.
 */
#include "file_start.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fatal_error.h"
#include "test_package.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using testkit::writeFile;

// Looking at a case must leave it as it was: a missing file stays missing, a file is only read.
TEST(FileStart, ReadsWhatThereIsAndNeverMakesOrChangesAFile) {
    testkit::TempPackage package(testkit::TempPackage::DriveC::Here);
    writeFile("SHORT.DAT", "ABC");
    writeFile("LONG.DAT", "ABCDEFGHIJ");
    const auto before = fs::last_write_time("LONG.DAT");
    const struct {
        const char* name;
        bool found;
        const char* bytes;
        long long size;
    } cases[] = {
        {"C:\\SHORT.DAT", true, "ABC", 3},
        {"C:\\long.dat", true, "ABCDE", 10},
        {"C:\\MISSING.DAT", false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Length 5 lies between the two file sizes, 3 and 10: one result ends with its file, the
        // other at the length.
        const std::optional<FileStart> start = readFileStart(c.name, 5);
        ASSERT_EQ(start.has_value(), c.found);
        if (!start) continue;
        EXPECT_EQ(start->bytes, c.bytes);
        EXPECT_EQ(start->size, c.size);
    }
    EXPECT_FALSE(fs::exists("MISSING.DAT"));
    EXPECT_EQ(fs::last_write_time("LONG.DAT"), before);
}

TEST(FileStart, RefusesWhatIsNotARegularFileOrLeavesTheDrive) {
    testkit::TempPackage package(testkit::TempPackage::DriveC::Here);
    // A directory can be opened for reading, so it is the file type check after the open that
    // refuses it.
    fs::create_directory("CASES");
    fs::create_symlink("/etc/passwd", "OUT.DAT");
    for (const char* name : {"C:\\CASES", "C:\\OUT.DAT"}) {
        SCOPED_TRACE(name);
        // Neither name is simply missing, so the refusal must be a throw, not the empty result a
        // missing file gives.
        EXPECT_THROW(readFileStart(name, 5), FatalError);
    }
}

}  // namespace
}  // namespace shell
