#include "record_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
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

// What opening a name gave: "" when it opened, else the reason it was refused.
std::string openRefusal(const std::string& dosName, RecordFile::Use use) {
    try {
        RecordFile::open(dosName, 4, use).close();
        return "";
    } catch (const FatalError& e) {
        return e.reason();
    }
}

TEST_F(RecordFileTest, LinksNeverLeadANewFileOrADriveNameElsewhere) {
    ::setenv("CASEDESK_DRIVE_C", (dir_ / "drive").c_str(), 1);
    fs::create_directories("drive/CASES");
    writeFile("drive/CASES/REAL.DAT", "REAL");
    writeFile("PRIVATE.DAT", "MINE");
    // clang-format off
    const struct { const char* link; const char* target; } links[] = {
        {"drive/CASES/INSIDE.DAT",  "REAL.DAT"},
        {"drive/CASES/OUT.DAT",     "../../PRIVATE.DAT"},
        {"drive/CASES/MADE.DAT",    "../../MADE.DAT"},
        {"drive/CASES/NOWHERE.DAT", "NOTHING.DAT"},
        {"drive/SHARED",            ".."},
        {"NOWHERE.DAT",             "drive/NOTHING.DAT"},
        {"LINKED.DAT",              "PRIVATE.DAT"},
    };
    // clang-format on
    for (const auto& l : links) fs::create_symlink(l.target, l.link);
    const std::string outside = "a symbolic link on the way is absolute or leads out of the drive";
    const std::string dangling = "is a symbolic link to a file that does not exist";
    struct Case {
        std::string dosName;
        RecordFile::Use use;
        std::string refusal;
    };
    // clang-format off
    const Case cases[] = {
        {"C:\\CASES\\INSIDE.DAT",     RecordFile::Use::Edit,     ""},
        {"C:\\CASES\\OUT.DAT",        RecordFile::Use::Edit,     outside},
        {"C:\\CASES\\MADE.DAT",       RecordFile::Use::Edit,     outside},
        {"C:\\SHARED\\PRIVATE.DAT",   RecordFile::Use::ReadOnly, outside},
        {"C:\\CASES\\NOWHERE.DAT",    RecordFile::Use::Edit,     dangling},
        // A package file may be a link, but a missing one is never made through one.
        {"LINKED.DAT",                 RecordFile::Use::ReadWrite, ""},
        {"NOWHERE.DAT",                RecordFile::Use::ReadWrite, dangling},
        {"NOWHERE.DAT",                RecordFile::Use::ReadOnly,  dangling},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dosName);
        EXPECT_EQ(openRefusal(c.dosName, c.use), c.refusal);
    }
    EXPECT_EQ(readFile("PRIVATE.DAT"), "MINE");
    EXPECT_FALSE(fs::exists("MADE.DAT"));
    EXPECT_FALSE(fs::exists("drive/CASES/NOTHING.DAT"));
    EXPECT_FALSE(fs::exists("drive/NOTHING.DAT"));
}

TEST_F(RecordFileTest, OneEditorAtATimeUntilTheFirstCloses) {
    const std::string busy = "this case is open in another program; close it there first";
    RecordFile first = RecordFile::open("CASE.I13", 4, RecordFile::Use::Edit);
    // Another open of the same file, as a second program would make; by another name too.
    fs::create_hard_link("CASE.I13", "OTHER.I13");
    EXPECT_EQ(openRefusal("CASE.I13", RecordFile::Use::Edit), busy);
    EXPECT_EQ(openRefusal("other.i13", RecordFile::Use::Edit), busy);
    // Only an editor takes the lock: the launcher may still read the file.
    EXPECT_EQ(openRefusal("CASE.I13", RecordFile::Use::ReadOnly), "");
    first.close();
    EXPECT_EQ(openRefusal("CASE.I13", RecordFile::Use::Edit), "");
}

TEST_F(RecordFileTest, PutBackRestoresTheBytesAndTheSizeAShortWriteChanged) {
    struct Case {
        std::string content;
        int recordLength;
        int record;
        size_t reached;  // how many bytes of the new record the failed write put in
    };
    // clang-format off
    const Case cases[] = {
        {"0123456789", 4, 1, 2},
        {"0123456789", 4, 2, 4},
        {"0123456789", 4, 3, 3},  // the write went past the end: the file grew by one
        {"0123456789", 4, 4, 1},  // and here past a gap
        {      "0123", 4, 1, 0},
        {          "", 4, 1, 3},  // a new case: empty again afterwards
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.content + "\" record " + std::to_string(c.record) + " reached " +
                     std::to_string(c.reached));
        writeFile("DATA.DAT", c.content);
        RecordFile file = RecordFile::open("DATA.DAT", c.recordLength, RecordFile::Use::Edit);
        const std::string before = file.read(c.record);
        const long long sizeBefore = file.size();
        size_t written = 0;
        ASSERT_EQ(file.writeOnce(c.record, std::string(c.reached, 'N'), written), 0);
        ASSERT_EQ(written, c.reached);
        EXPECT_EQ(file.putBack(c.record, before, sizeBefore, written), 0);
        file.close();
        EXPECT_EQ(readFile("DATA.DAT"), c.content);
    }
}

TEST_F(RecordFileTest, ReplacedOrRemovedFileIsToldApartAndKeptBeside) {
    using Place = RecordFile::Place;
    struct Case {
        const char* what;
        const char* change;  // run in the directory while the file is open
        Place place;
    };
    // clang-format off
    const Case cases[] = {
        {"unchanged",           "true",                                   Place::Same},
        {"written in place",    "echo changed > CASE.I13",                Place::Same},
        {"renamed over",        "echo new > NEW && mv NEW CASE.I13",      Place::Replaced},
        {"removed",             "rm CASE.I13",                            Place::Removed},
        {"removed, then a new", "rm CASE.I13 && echo new > CASE.I13",     Place::Replaced},
        {"moved away",          "mv CASE.I13 ELSEWHERE.I13",              Place::Removed},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("CASE.I13");
        writeFile("CASE.I13", "OLD!");
        RecordFile file = RecordFile::open("CASE.I13", 4, RecordFile::Use::Edit);
        ASSERT_EQ(std::system(c.change), 0);
        EXPECT_EQ(file.place(), c.place);
    }

    // Kept beside under a name of its own, never over a file or through a link that is there.
    RecordFile file = RecordFile::open("CASE.I13", 4, RecordFile::Use::Edit);
    fs::create_symlink("../STOLEN", "CASE.I13.unsaved");
    EXPECT_EQ(file.keepBeside(".unsaved", "NEW1"), "./CASE.I13.unsaved.2");
    EXPECT_EQ(file.keepBeside(".unsaved", "NEW2"), "./CASE.I13.unsaved.3");
    EXPECT_EQ(readFile("CASE.I13.unsaved.2"), "NEW1");
    EXPECT_EQ(readFile("CASE.I13.unsaved.3"), "NEW2");
    EXPECT_EQ(fs::status("CASE.I13.unsaved.2").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(dir_.parent_path() / "STOLEN"));
}

// The launcher finds what keepBeside left by the data file's name in any case, numbered as
// keepBeside numbers them; only regular files count, and a name is removed only while it still
// leads to the file that was opened.
TEST_F(RecordFileTest, FilesKeptBesideAreFoundWhateverTheirCaseAndRemovedByTheirName) {
    fs::create_directories("cases/Sample.i13.unsaved.4");
    writeFile("cases/Sample.i13", "OLD!");
    for (const char* name : {"Sample.i13.unsaved.10", "SAMPLE.I13.unsaved", "sample.i13.UNSAVED.2",
                             "Sample.i13.unsaved.01", "Sample.i13.unsaved.x", "Sample.i13.unsavedX",
                             "Sample.i13.unsaved.100", "OTHER.I13.unsaved", "Sample.in2.unsaved"})
        writeFile(fs::path("cases") / name, "NEW!");
    fs::create_symlink("SAMPLE.I13.unsaved", "cases/Sample.i13.unsaved.3");
    const auto modified = fs::last_write_time("cases/SAMPLE.I13.unsaved");

    const std::vector<KeptBeside> found = findKeptBeside("C:\\CASES\\SAMPLE.I13", ".unsaved");
    std::vector<std::string> names;
    for (const KeptBeside& kept : found) names.push_back(kept.dosName + " " + kept.hostPath);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "C:\\CASES\\SAMPLE.I13.unsaved ./cases/SAMPLE.I13.unsaved",
                         "C:\\CASES\\sample.i13.UNSAVED.2 ./cases/sample.i13.UNSAVED.2",
                         "C:\\CASES\\Sample.i13.unsaved.10 ./cases/Sample.i13.unsaved.10",
                     }));
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].modified, std::chrono::duration_cast<std::chrono::seconds>(
                                     std::chrono::file_clock::to_sys(modified).time_since_epoch())
                                     .count());
    EXPECT_TRUE(findKeptBeside("C:\\NOSUCH\\SAMPLE.I13", ".unsaved").empty());

    std::optional<RecordFile> first = RecordFile::openExisting(found[0].dosName, 4);
    ASSERT_TRUE(first);
    first->removeName();
    EXPECT_FALSE(fs::exists("cases/SAMPLE.I13.unsaved"));
    std::optional<RecordFile> second = RecordFile::openExisting(found[1].dosName, 4);
    ASSERT_TRUE(second);
    ASSERT_EQ(std::system("echo other > cases/N && mv cases/N cases/sample.i13.UNSAVED.2"), 0);
    second->removeName();
    EXPECT_EQ(readFile("cases/sample.i13.UNSAVED.2"), "other\n");
}

// A shared case store's directory moved away, or the case directory, and an empty one made in its
// place: the data file loaded is still the one to save, and what cannot be saved goes beside it
// where it is now.
TEST_F(RecordFileTest, TheFileIsFoundWhereItWasLoadedAfterItsDirectoryMoved) {
    using Place = RecordFile::Place;
    struct Case {
        const char* what;
        const char* change;  // run in the package while the file is open
        Place place;
        const char* keptIn;  // where keepBeside puts its file, below the package
    };
    // clang-format off
    const Case cases[] = {
        {"the drive moved",    "mv store store.old && mkdir -p store/CASES",  Place::Same,    "store.old/CASES"},
        {"the cases moved",    "mv store/CASES store/OLD && mkdir store/CASES", Place::Same,  "store/OLD"},
        {"removed after",      "mv store/CASES store/OLD && rm store/OLD/CASE.I13", Place::Removed, "store/OLD"},
        {"replaced after",     "mv store store.old && echo x > N && mv N store.old/CASES/CASE.I13", Place::Replaced, "store.old/CASES"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("store");
        fs::remove_all("store.old");
        fs::create_directories("store/CASES");
        writeFile("store/CASES/CASE.I13", "OLD!");
        ::setenv("CASEDESK_DRIVE_C", (dir_ / "store").c_str(), 1);
        RecordFile file = RecordFile::open("C:\\CASES\\CASE.I13", 4, RecordFile::Use::Edit);
        ASSERT_EQ(std::system(c.change), 0);
        EXPECT_EQ(file.place(), c.place);
        const fs::path kept = dir_ / c.keptIn / "CASE.I13.unsaved";
        EXPECT_EQ(file.keepBeside(".unsaved", "NEW!"), kept.string());
        EXPECT_EQ(readFile(kept), "NEW!");
        EXPECT_FALSE(fs::exists("store/CASES/CASE.I13.unsaved"));
    }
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
