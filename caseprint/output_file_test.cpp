// The writer on each kind of output: a file is replaced keeping its mode, one with other names is
// written in place, a link keeps leading where it did, and what cannot be written is left as it
// was with no temporary file beside it.
#include "output_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "fatal_error.h"
#include "process.h"
#include "test_package.h"

namespace caseprint::testing {
namespace {

namespace fs = std::filesystem;
using shell::testkit::readFile;
using shell::testkit::TempPackage;
using shell::testkit::writeFile;

const std::string kDocument(5000, 'd');

void makeSocket(const char* name) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, name);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// Every entry of the current directory and what it is: "link to TARGET", "directory", "socket",
// or a file's mode in octal and its bytes ("DOCUMENT" for kDocument), with "links N" when it has
// more names.
std::map<std::string, std::string> entries() {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        struct stat status {};
        ::lstat(name.c_str(), &status);
        std::string& what = found[name];
        if (S_ISLNK(status.st_mode)) {
            what = "link to " + fs::read_symlink(name).string();
        } else if (S_ISDIR(status.st_mode)) {
            what = "directory";
        } else if (S_ISSOCK(status.st_mode)) {
            what = "socket";
        } else {
            const std::string bytes = readFile(name);
            char mode[8];
            std::snprintf(mode, sizeof mode, "%o", status.st_mode & 07777);
            what = std::string(mode) + " " + (bytes == kDocument ? "DOCUMENT" : bytes);
            if (status.st_nlink > 1) what += " links " + std::to_string(status.st_nlink);
        }
    }
    return found;
}

TEST(OutputFile, EachKindOfOutputIsWrittenAsItShouldBe) {
    TempPackage dir;
    const mode_t savedMask = ::umask(027);
    const std::string longName(250, 'n');
    // clang-format off
    const struct {
        const char* what;
        std::string name;  // the output
        std::function<void()> prepare;
        rlim_t sizeLimit;  // ulimit -f in bytes while writing, 0 for none
        std::string error;  // the line reported, "" when written
        std::map<std::string, std::string> after;
    } cases[] = {
        {"a new file, with the mode the umask leaves", "out", [] {}, 0,
         "", {{"out", "640 DOCUMENT"}}},
        {"a name as long as the system allows", longName, [] {}, 0,
         "", {{longName, "640 DOCUMENT"}}},
        {"a file replaced keeps its mode", "out", [] { writeFile("out", "old"); fs::permissions("out", fs::perms(0600)); }, 0,
         "", {{"out", "600 DOCUMENT"}}},
        {"a file with two names, written for both", "out", [] { writeFile("out", "old"); fs::create_hard_link("out", "other"); }, 0,
         "", {{"out", "640 DOCUMENT links 2"}, {"other", "640 DOCUMENT links 2"}}},
        {"a link to a file, kept", "out", [] { writeFile("real", "old"); fs::permissions("real", fs::perms(0604)); fs::create_symlink("real", "out"); }, 0,
         "", {{"out", "link to real"}, {"real", "604 DOCUMENT"}}},
        {"a dangling link, never followed", "out", [] { fs::create_symlink("nothing", "out"); }, 0,
         "CASEPRINT: cannot write out: is a symbolic link to a file that does not exist\n", {{"out", "link to nothing"}}},
        {"a directory", "out", [] { fs::create_directory("out"); }, 0,
         "CASEPRINT: cannot write out: Is a directory\n", {{"out", "directory"}}},
        {"a socket", "out", [] { makeSocket("out"); }, 0,
         "CASEPRINT: cannot write out: is a socket\n", {{"out", "socket"}}},
        {"a document larger than the file size limit", "out", [] { writeFile("out", "old"); }, 1024,
         "CASEPRINT: cannot write out: File too large\n", {{"out", "640 old"}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
        c.prepare();
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit before = limit;
        if (c.sizeLimit != 0) limit.rlim_cur = c.sizeLimit;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        try {
            writeOutputFile(c.name, c.name, kDocument);
        } catch (const shell::FatalError& failure) {
            error = shell::fatalErrorLine("CASEPRINT", failure);
        }
        ::setrlimit(RLIMIT_FSIZE, &before);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(entries(), c.after);
    }
    ::umask(savedMask);
}

}  // namespace
}  // namespace caseprint::testing
