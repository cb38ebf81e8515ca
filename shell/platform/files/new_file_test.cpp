/*
 * Calls writeNewFile on one directory three times: with the first names taken, with a prepare that
 * fails, and with a name that never changes.
 */
#include "new_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "test_package.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using testkit::readFile;
using testkit::writeFile;

std::string numbered(int attempt) { return "COPY." + std::to_string(attempt); }

// Never over what is there, a link to elsewhere included; a failure on the way leaves nothing.
TEST(WriteNewFile, TakesTheFirstFreeNameAndLeavesNothingWhenItFails) {
    testkit::TempPackage package;
    writeFile("COPY.1", "THERE");
    // Leads to nothing, so an open that followed it would create ELSEWHERE outside the package.
    fs::create_symlink("../ELSEWHERE", "COPY.2");
    const int directory = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(directory, 0);

    std::string created;
    EXPECT_EQ(writeNewFile(directory, numbered, "NEW", created), 0);
    EXPECT_EQ(created, "COPY.3");
    EXPECT_EQ(readFile("COPY.3"), "NEW");
    EXPECT_EQ(readFile("COPY.1"), "THERE");
    EXPECT_FALSE(fs::exists(package.path().parent_path() / "ELSEWHERE"));
    EXPECT_EQ(fs::status("COPY.3").permissions(), fs::perms::owner_read | fs::perms::owner_write);

    created.clear();
    // COPY.1 to COPY.3 are taken by now, so COPY.4 is created, then unlinked when prepare returns
    // EPERM.
    EXPECT_EQ(writeNewFile(directory, numbered, "NEW", created, [](int) { return EPERM; }), EPERM);
    EXPECT_EQ(created, "");
    EXPECT_FALSE(fs::exists("COPY.4"));

    // All 99 attempts get the same taken name, so the loop runs out.
    EXPECT_EQ(writeNewFile(
                  directory, [](int) { return std::string("COPY.1"); }, "NEW", created),
              EEXIST);
    ::close(directory);
}

}  // namespace
}  // namespace shell
