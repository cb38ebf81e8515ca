/*
 * Builds one tree of files and symbolic links, then opens the same table of names through
 * openBeneath and openBeneathByWalk and demands identical results from both. Each descriptor or
 * failure is turned into a short text by a helper that also closes it, so a row needs just a name,
 * flags and the expected text. Both passes share the tree, so what the first one creates must be
 * gone before the second starts. The last checks look for traces left outside the drive.
 */
#include "beneath.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "test_package.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

using testkit::readFile;
using testkit::writeFile;

// What an open gave: the file's bytes (a directory: "<dir>"), or the name of its errno.
std::string outcome(int fd) {
    // Read before any other call can overwrite errno; the name, such as "EXDEV", is what the table
    // holds.
    if (fd < 0) return std::string("error ") + strerrorname_np(errno);
    struct stat status {};
    ::fstat(fd, &status);
    std::string bytes;
    // Decided before reading, since read on a directory fails and would leave the text empty, the
    // same as for a new file.
    if (S_ISDIR(status.st_mode)) {
        bytes = "<dir>";
    } else {
        char buffer[64];
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, size_t(n));
        if (n < 0 && errno == EBADF) bytes = "<path>";  // O_PATH: opened, not readable
    }
    ::close(fd);
    return bytes;
}

TEST(BeneathTest, LinksAreFollowedOnlyWhileTheyStayInside) {
    testkit::TempPackage package;
    // The drive, and beside it what a planted link might aim at.
    fs::create_directories("drive/CASES");
    fs::create_directories("outsidedir");
    // An open that escaped would show up as "OUTSIDE" in place of the expected error.
    writeFile("outside.dat", "OUTSIDE");
    writeFile("outsidedir/outside.dat", "OUTSIDE");
    writeFile("drive/TOP.DAT", "TOP");
    writeFile("drive/CASES/real.dat", "REAL");
    const fs::path absoluteReal = fs::absolute("drive/CASES/real.dat");
    // clang-format off
    const struct { const char* link; std::string target; } links[] = {
        {"drive/CASES/inside",      "real.dat"},
        {"drive/CASES/up",          "../TOP.DAT"},
        {"drive/CASES/chain",       "inside"},
        {"drive/CASES/out",         "../../outside.dat"},
        {"drive/CASES/absolute",    absoluteReal.string()},  // inside, yet absolute
        {"drive/CASES/dangling",    "missing.dat"},
        {"drive/CASES/danglingOut", "../../made-outside.dat"},
        {"drive/CASES/loop",        "loop"},
        {"drive/LINKDIR",           "CASES"},
        {"drive/OUTDIR",            "../outsidedir"},
    };
    // clang-format on
    for (const auto& l : links) fs::create_symlink(l.target, l.link);
    const int root = ::open("drive", O_PATH | O_DIRECTORY);
    ASSERT_GE(root, 0);

    // In the walk, "LINKDIR/../TOP.DAT" becomes "CASES", "..", "TOP.DAT" once the link is read:
    // CASES is entered and left again, and TOP.DAT is opened in the drive itself.
    struct Case {
        const char* relative;
        int flags;
        std::string outcome;
    };
    // With O_EXCL an existing last component, even a dangling link, gives EEXIST. The walk passes
    // that error on at once, because it reads a link only after ELOOP or ENOTDIR.
    constexpr int kCreate = O_RDWR | O_CREAT | O_EXCL;
    // clang-format off
    const Case cases[] = {
        {"CASES/real.dat",          O_RDONLY,                "REAL"},
        {"CASES/inside",            O_RDONLY,                "REAL"},
        {"CASES/chain",             O_RDONLY,                "REAL"},
        {"CASES/up",                O_RDONLY,                "TOP"},
        {"LINKDIR/inside",          O_RDWR,                  "REAL"},
        {"LINKDIR/../TOP.DAT",      O_RDONLY,                "TOP"},  // ".." of the link's target
        {"CASES/inside",            O_PATH,                  "<path>"},
        {"",                        O_RDONLY | O_DIRECTORY,  "<dir>"},
        {"CASES/out",               O_RDONLY,                "error EXDEV"},
        {"CASES/absolute",          O_RDONLY,                "error EXDEV"},
        {"OUTDIR/outside.dat",      O_RDONLY,                "error EXDEV"},
        {"CASES/danglingOut",       O_RDWR | O_CREAT,        "error EXDEV"},
        {"..",                      O_RDONLY | O_DIRECTORY,  "error EXDEV"},
        {"/etc/hostname",           O_RDONLY,                "error EXDEV"},
        {"CASES/loop",              O_RDONLY,                "error ELOOP"},
        {"CASES/inside",            O_RDONLY | O_NOFOLLOW,   "error ELOOP"},
        {"CASES/dangling",          kCreate,                 "error EEXIST"},  // never followed
        {"CASES/danglingOut",       kCreate,                 "error EEXIST"},
        {"CASES/real.dat/x",        O_RDONLY,                "error ENOTDIR"},
        {"NODIR/x",                 O_RDONLY,                "error ENOENT"},
        {"CASES/dangling",          O_RDONLY,                "error ENOENT"},
        {"LINKDIR/new.dat",         kCreate,                 ""},
    };
    // clang-format on
    for (const auto open : {openBeneath, openBeneathByWalk}) {
        // The label tells which function was called. openBeneath may itself fall back to the walk,
        // so the second pass is what exercises the walk on kernels that have openat2.
        SCOPED_TRACE(open == openBeneath ? "openat2" : "walk");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.relative);
            EXPECT_EQ(outcome(open(root, c.relative, c.flags, 0600)), c.outcome);
        }
        // True only if the file existed, which shows that LINKDIR/new.dat landed in CASES. It also
        // clears the way for the next pass, where O_EXCL would otherwise fail with EEXIST.
        EXPECT_EQ(fs::remove("drive/CASES/new.dat"), true);
    }
    ::close(root);
    // Seen from drive/CASES, "../../made-outside.dat" lies beside the drive, so a followed link
    // with O_CREAT would have left the file here.
    EXPECT_FALSE(fs::exists("made-outside.dat"));
    EXPECT_FALSE(fs::exists("drive/CASES/missing.dat"));
    EXPECT_EQ(readFile("outside.dat"), "OUTSIDE");
}

}  // namespace
}  // namespace shell
