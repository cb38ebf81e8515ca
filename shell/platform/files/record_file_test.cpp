#include "record_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fatal_error.h"
#include "test_package.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Each test works in a fresh directory of its own, made current for the test's length.
class RecordFileTest : public ::testing::Test {
protected:
    testkit::TempPackage package_;
    const fs::path& dir_ = package_.path();
};

using testkit::readFile;
using testkit::writeFile;

TEST_F(RecordFileTest, MissingFileIsCreatedEmptyAndReadsAsZeros) {
    for (auto use : {RecordFile::Use::ReadWrite, RecordFile::Use::ReadOnly}) {
        fs::remove("NEW.DAT");
        RecordFile file = RecordFile::open("NEW.DAT", 91, use);
        ASSERT_TRUE(fs::is_regular_file("NEW.DAT"));
        EXPECT_EQ(file.size(), 0);
        EXPECT_EQ(file.read(1), std::string(91, '\0'));
        EXPECT_EQ(file.read(4), std::string(91, '\0'));
        file.close();
        EXPECT_EQ(fs::file_size("NEW.DAT"), 0u);
    }
}

TEST_F(RecordFileTest, RecordsPastTheEndReadAsZeros) {
    struct Case {
        std::string content;
        int recordLength;
        int record;
        std::string expected;
    };
    // clang-format off
    const Case cases[] = {
        {"ABCDEFG", 3, 1,     "ABC"},
        {"ABCDEFG", 3, 2,     "DEF"},
        {"ABCDEFG", 3, 3,  "G\0\0"s},
        {"ABCDEFG", 3, 4, "\0\0\0"s},
        {  "A\0C"s, 3, 1,   "A\0C"s}, // a stored zero byte is data, not the end
        {       "", 1, 1,     "\0"s},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("content \"" + c.content + "\" length " + std::to_string(c.recordLength) +
                     " record " + std::to_string(c.record));
        writeFile("DATA.DAT", c.content);
        RecordFile file = RecordFile::open("DATA.DAT", c.recordLength);
        EXPECT_EQ(file.read(c.record), c.expected);
    }
}

TEST_F(RecordFileTest, WritingARecordChangesOnlyItsBytes) {
    struct Case {
        std::string content;
        int recordLength;
        int record;
        std::string bytes;
        std::string expected;
    };
    // clang-format off
    const Case cases[] = {
        {"0123456789", 1, 1,    "Y",   "Y123456789"}, // a longer "TRANSIT.DAT" keeps its tail
        {"0123456789", 3, 2,  "xyz",   "012xyz6789"},
        {"0123456789", 4, 3, "abcd", "01234567abcd"}, // extends, never shortens
        {      "0123", 3, 3,  "abc", "0123\0\0abc"s}, // the gap reads as zeros
        {          "", 1, 1,    "Y",            "Y"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("content \"" + c.content + "\" record " + std::to_string(c.record) + " \"" +
                     c.bytes + "\"");
        writeFile("DATA.DAT", c.content);
        RecordFile file = RecordFile::open("DATA.DAT", c.recordLength);
        file.write(c.record, c.bytes);
        file.sync();
        EXPECT_EQ(file.read(c.record), c.bytes);
        file.close();
        EXPECT_EQ(readFile("DATA.DAT"), c.expected);
    }
}

TEST_F(RecordFileTest, DirectoryAndFifoAreRefusedBeforeReading) {
    fs::create_directory("CASES");
    ASSERT_EQ(::mkfifo("PIPE.DAT", 0666), 0);
    for (const char* name : {"CASES", "PIPE.DAT"}) {
        for (auto use : {RecordFile::Use::ReadWrite, RecordFile::Use::ReadOnly}) {
            SCOPED_TRACE(name);
            try {
                RecordFile::open(name, 10, use);
                ADD_FAILURE() << "opened";
            } catch (const FatalError& e) {
                EXPECT_EQ(e.action(), "cannot open");
                EXPECT_EQ(e.dosName(), name);
                EXPECT_EQ(e.hostPath(), "./"s + name);
                EXPECT_EQ(e.reason(), "is not a regular file");
            }
        }
    }
}

TEST_F(RecordFileTest, FailuresNameTheFileAndTheReason) {
    writeFile("DATA.DAT", "0123456789");
    struct Case {
        std::string dosName;
        std::string hostPath;
        std::string reason;
    };
    // clang-format off
    const Case cases[] = {
        // A missing directory is an error: no directory is ever created.
        {"C:\\NODIR\\SMITH.I13", "./NODIR/SMITH.I13", "No such file or directory"},
        {         "DATA.DAT\\X",      "./DATA.DAT/X",           "Not a directory"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dosName);
        try {
            RecordFile::open(c.dosName, 10);
            ADD_FAILURE() << "opened";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.action(), "cannot open");
            EXPECT_EQ(e.dosName(), c.dosName);
            EXPECT_EQ(e.hostPath(), c.hostPath);
            EXPECT_EQ(e.reason(), c.reason);
        }
    }
    EXPECT_FALSE(fs::exists("NODIR"));

    RecordFile file = RecordFile::open("DATA.DAT", 10);
    EXPECT_THROW(file.write(1, "short"), FatalError);  // a record is exactly its length
    EXPECT_THROW(file.read(0), FatalError);
    EXPECT_EQ(readFile("DATA.DAT"), "0123456789");
}

// The descriptors that a started program would inherit.
std::vector<int> inheritedDescriptors() {
    std::vector<int> inherited;
    for (int fd = 0; fd < 1024; ++fd) {
        const int flags = ::fcntl(fd, F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC)) inherited.push_back(fd);
    }
    return inherited;
}

TEST_F(RecordFileTest, NoDescriptorIsHandedOnToTheNextProgram) {
    const std::vector<int> before = inheritedDescriptors();
    RecordFile data = RecordFile::open("DATA.DAT", 10);
    RecordFile help = RecordFile::open("HELP.OVL", 80, RecordFile::Use::ReadOnly);
    EXPECT_EQ(inheritedDescriptors(), before);
}

// Runs `body` in a child process without root's power to ignore file permissions; returns what
// the child reported ("" when all went well), or "skip" when it could not drop its privileges.
std::string runUnprivileged(std::string (*body)()) {
    int channel[2];
    if (::pipe(channel) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string report;
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            report = "skip";
        } else {
            try {
                report = body();
            } catch (const FatalError& e) {
                report = "FatalError: " + e.action() + " " + e.dosName() + ": " + e.reason();
            }
        }
        (void)!::write(channel[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0) report.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " (child failed)";
    return report;
}

TEST_F(RecordFileTest, ReadOnlyUseFallsBackToReadingWhereWritingIsDenied) {
    // A package installed read-only: the help file and the directory allow no writing.
    fs::permissions(dir_, fs::perms(0755));
    fs::create_directory("PACKAGE");
    writeFile("PACKAGE/HELPGENL.OVL", "HELP TEXT");
    fs::permissions("PACKAGE/HELPGENL.OVL", fs::perms(0444));
    fs::permissions("PACKAGE", fs::perms(0555));

    const std::string report = runUnprivileged(+[]() -> std::string {
        RecordFile help = RecordFile::open("PACKAGE\\HELPGENL.OVL", 4, RecordFile::Use::ReadOnly);
        if (help.read(2) != " TEX") return "read " + help.read(2);
        try {
            help.write(1, "XXXX");
            return "wrote to a file opened for reading only";
        } catch (const FatalError&) {
        }
        help.close();
        // Missing and not creatable: read as the empty file it would be.
        RecordFile missing =
            RecordFile::open("PACKAGE\\HLPSEC35.OVL", 4, RecordFile::Use::ReadOnly);
        if (missing.read(1) != std::string(4, '\0')) return "missing file not read as zeros";
        missing.close();
        try {
            RecordFile::open("PACKAGE\\HELPGENL.OVL", 4, RecordFile::Use::ReadWrite);
            return "opened a read-only file for writing";
        } catch (const FatalError& e) {
            if (e.reason() != "Permission denied") return "reason " + e.reason();
        }
        return "";
    });
    fs::permissions("PACKAGE", fs::perms(0755));
    if (report == "skip") GTEST_SKIP() << "cannot drop root privileges here";
    EXPECT_EQ(report, "");
    EXPECT_EQ(readFile("PACKAGE/HELPGENL.OVL"), "HELP TEXT");
    EXPECT_FALSE(fs::exists("PACKAGE/HLPSEC35.OVL"));
}

}  // namespace
}  // namespace shell
