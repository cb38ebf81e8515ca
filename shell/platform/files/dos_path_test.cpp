#include "dos_path.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "fatal_error.h"
#include "test_package.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A package directory with a mixed-case case tree, made current for the test's length.
class DosPathTest : public ::testing::Test {
protected:
    // The package member is constructed before this runs, so these relative names fall inside it.
    void SetUp() override {
        fs::create_directories("Cases/Sub");
        // Left empty, so SMITH.I13 under drivec keeps its spelling as written, while the same name
        // under Cases turns into smith.i13.
        fs::create_directories("drivec/CASES");
        // The spellings must coexist, which takes a case-sensitive file system. Upper case sorts
        // first in byte order: for "mixed.dat" the candidates are MIXED.DAT, Mixed.dat and
        // mixed.DAT, and MIXED.DAT wins because 'I' (73) comes before 'i' (105).
        for (const char* name : {"Cases/smith.i13", "Setup.Dat", "MIXED.DAT", "Mixed.dat",
                                 "mixed.DAT", "Twin.dat", "TWIN.dat"}) {
            std::ofstream(name) << "x";
        }
    }

    testkit::TempPackage package_;
};

// ".." is settled on the text before any directory is read: in "C:\CASES\..\..\..\SETUP.DAT" the
// first one removes CASES and the other two find nothing to remove. A root loses its trailing
// slashes, except "/" itself, which path() then joins without adding a second one.
TEST_F(DosPathTest, NamesResolveInsideTheDrive) {
    struct Case {
        const char* driveC;  // CASEDESK_DRIVE_C, or nullptr for unset
        std::string dosName;
        std::string hostPath;
    };
    // clang-format off
    const Case cases[] = {
        {  nullptr,             "C:\\CASES\\SMITH.I13",      "./Cases/smith.i13"},
        // A file that does not exist yet keeps the name as written.
        {  nullptr,             "C:\\CASES\\JONES.I13",      "./Cases/JONES.I13"},
        {  nullptr,            "c:/cases/SUB\\NEW.I13",    "./Cases/Sub/NEW.I13"},
        {  nullptr,             "C:\\NODIR\\SMITH.I13",      "./NODIR/SMITH.I13"},
        {  nullptr,                    "C:\\SMITH.I13",            "./SMITH.I13"},
        {  nullptr,                      "C:SMITH.I13",            "./SMITH.I13"},
        {  nullptr,                        "SETUP.DAT",            "./Setup.Dat"},
        {  nullptr,                     "CASEDESK.EXE",         "./CASEDESK.EXE"},
        // An exact match wins; with none, the first in byte order.
        {  nullptr,                        "MIXED.DAT",            "./MIXED.DAT"},
        {  nullptr,                        "mixed.DAT",            "./mixed.DAT"},
        {  nullptr,                        "mixed.dat",            "./MIXED.DAT"},
        {  nullptr,                         "twin.DAT",             "./TWIN.dat"},
        {  nullptr,       "C:\\.\\CASES\\.\\SMITH.I13",      "./Cases/smith.i13"},
        {  nullptr,         "C:\\CASES\\..\\SETUP.DAT",            "./Setup.Dat"},
        // Never above the drive root, never the host's root.
        {  nullptr,          "C:\\..\\..\\etc\\passwd",           "./etc/passwd"},
        {  nullptr, "C:\\CASES\\..\\..\\..\\SETUP.DAT",            "./Setup.Dat"},
        {  nullptr,                    "C:/etc/passwd",           "./etc/passwd"},
        {  nullptr,              "C:\\\\//etc//passwd",           "./etc/passwd"},
        {  nullptr,                      "/etc/passwd",           "./etc/passwd"},
        {  nullptr,                "..\\..\\SETUP.DAT",            "./Setup.Dat"},
        {  nullptr,             "D:\\CASES\\SMITH.I13",      "./Cases/smith.i13"},
        // The drive's directory from the environment, for drive C only.
        { "drivec",             "C:\\CASES\\SMITH.I13", "drivec/CASES/SMITH.I13"},
        {"drivec/",         "c:\\cases\\..\\..\\x.dat",           "drivec/x.dat"},
        { "drivec",             "D:\\CASES\\SMITH.I13",      "./Cases/smith.i13"},
        { "drivec",                        "SETUP.DAT",            "./Setup.Dat"},
        {       "",             "C:\\CASES\\SMITH.I13",      "./Cases/smith.i13"},
        {      "/",               "C:\\etc\\..\\x.dat",                 "/x.dat"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Quotes keep an empty value apart from an unset one in the message, though both resolve
        // to the current directory.
        SCOPED_TRACE("\"" + c.dosName + "\" with CASEDESK_DRIVE_C " +
                     (c.driveC ? "\""s + c.driveC + "\"" : "unset"s));
        // Every row sets or clears the variable, so no value carries over from the row before.
        if (c.driveC) {
            ::setenv("CASEDESK_DRIVE_C", c.driveC, 1);
        } else {
            ::unsetenv("CASEDESK_DRIVE_C");
        }
        EXPECT_EQ(resolveDosPath(c.dosName), c.hostPath);
    }
}

// The drive is used as it is stored, whatever the byte: its own variable names its directory
// (a letter's in upper case), else the current directory.
TEST_F(DosPathTest, AnyDriveIsADirectory) {
    struct Case {
        const char* variable;  // set to "drivec" for the case, or nullptr
        std::string dosName;
        std::string hostPath;
    };
    // clang-format off
    const Case cases[] = {
        {"CASEDESK_DRIVE_1",    "1:\\CASES\\SMITH.I13", "drivec/CASES/SMITH.I13"},
        {nullptr,               "1:\\CASES\\SMITH.I13", "./Cases/smith.i13"},
        {"CASEDESK_DRIVE_C",    "c:\\CASES\\SMITH.I13", "drivec/CASES/SMITH.I13"},
        {"CASEDESK_DRIVE_c",    "c:\\CASES\\SMITH.I13", "./Cases/smith.i13"},
        {"CASEDESK_DRIVE_ ",    " :\\CASES\\SMITH.I13", "drivec/CASES/SMITH.I13"},
        {nullptr,            "\x80:\\CASES\\SMITH.I13", "./Cases/smith.i13"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.dosName) + " with " +
                     (c.variable ? c.variable : "no variable"));
        if (c.variable) ::setenv(c.variable, "drivec", 1);
        EXPECT_EQ(resolveDosPath(c.dosName), c.hostPath);
        if (c.variable) ::unsetenv(c.variable);
    }
}

TEST_F(DosPathTest, NamesThatNameNoFileAreRefused) {
    struct Case {
        std::string dosName;
        std::string reason;
    };
    // clang-format off
    const Case cases[] = {
        // What a missing "SETUP.DAT" gives: all zero bytes.
        {"\0:\\"s + std::string(68, '\0') + ".I13",
         "no case is selected (SETUP.DAT names no case)"},
        {"C:\\CASES\\SMITH\0\0\0.I13"s, "the name holds a control character" },
        {     "C:\\CA\tSES\\SMITH.I13", "the name holds a control character" },
        {   "C:\\CASES\\SMITH\x7f.I13", "the name holds a control character" },
        {                "SETUP.DAT\n", "the name holds a control character" },
        {    "\x01:\\CASES\\SMITH.I13", "the name holds a control character" },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.dosName));
        try {
            resolveDosPath(c.dosName);
            ADD_FAILURE() << "resolved";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.action(), "cannot open");
            EXPECT_EQ(e.dosName(), c.dosName);
            EXPECT_EQ(e.reason(), c.reason);
        }
    }
}

// How often the resolution read a directory: the real reader behind a counter.
int directoryReads = 0;
std::string countedFind(int directoryFd, std::string_view component) {
    ++directoryReads;
    return findEntryIgnoringCase(directoryFd, component);
}

// A case directory whose files are spelt every way, under drive C's own directory.
class CaseDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories("drivec/OFFICE");
        fs::create_directories("drivec/LOCKED");
        fs::create_directories("outside");
        for (const char* name : {"OFFICE/SMITH.I13", "OFFICE/smith.i13", "OFFICE/JONES.I13",
                                 "OFFICE/brown.i13", "OFFICE/Green.i13", "OFFICE/Black.i13",
                                 "OFFICE/black.i13", "LOCKED/DATA.I13", "LOCKED/notes.i13"}) {
            std::ofstream(fs::path("drivec") / name) << "x";
        }
        std::ofstream("outside/secret.dat") << "x";
        fs::create_directory_symlink(fs::absolute("outside"), "drivec/OUT");
        // Dangling, so that only the link itself is there to find.
        fs::create_symlink(fs::absolute("outside/gone.dat"), "drivec/OFFICE/ESCAPE.I13");
        fs::create_directory_symlink("OFFICE", "drivec/INSIDE");
        fs::create_symlink("../OFFICE/JONES.I13", "drivec/LOCKED/LINKED.I13");
        ::setenv("CASEDESK_DRIVE_C", "drivec", 1);
        directoryReads = 0;
    }

    testkit::TempPackage package_;
};

TEST_F(CaseDirectoryTest, NamesAreTriedBeforeTheDirectoryIsRead) {
    struct Case {
        const char* dosName;
        const char* hostPath;
        int reads;  // directories read to find it
    };
    // clang-format off
    const Case cases[] = {
        // As written, in upper case, in lower case: no directory is read.
        {"C:\\OFFICE\\JONES.I13",  "drivec/OFFICE/JONES.I13", 0},
        {"c:\\office\\jones.i13",  "drivec/OFFICE/JONES.I13", 0},
        {"C:\\Office\\Jones.I13",  "drivec/OFFICE/JONES.I13", 0},
        {"C:\\OFFICE\\BROWN.I13",  "drivec/OFFICE/brown.i13", 0},
        {"C:\\OFFICE\\Brown.I13",  "drivec/OFFICE/brown.i13", 0},
        // Both spellings there: the exact one wins, else the upper case, the first in byte order.
        {"C:\\OFFICE\\SMITH.I13",  "drivec/OFFICE/SMITH.I13", 0},
        {"C:\\OFFICE\\smith.i13",  "drivec/OFFICE/smith.i13", 0},
        {"C:\\OFFICE\\Smith.I13",  "drivec/OFFICE/SMITH.I13", 0},
        // The lower case is taken as found, before a mixed spelling earlier in byte order.
        {"C:\\OFFICE\\BLACK.i13",  "drivec/OFFICE/black.i13", 0},
        {"C:\\OFFICE\\Black.i13",  "drivec/OFFICE/Black.i13", 0},
        // Spelt some other way: found by one read of the directory.
        {"C:\\OFFICE\\GREEN.I13",  "drivec/OFFICE/Green.i13", 1},
        {"C:\\office\\gReEn.I13",  "drivec/OFFICE/Green.i13", 1},
        // Nothing matches: as written, after one read of the directory that would hold it.
        {"C:\\OFFICE\\NEW.I13",    "drivec/OFFICE/NEW.I13",   1},
        {"C:\\Nodir\\New.I13",     "drivec/Nodir/New.I13",    1},
        {"C:\\OFFICE\\GREEN.I13\\X", "drivec/OFFICE/Green.i13/X", 1},
        // The drive's directory, and ".." that would climb above it.
        {"C:\\",                   "drivec",                  0},
        {"C:\\office\\..\\..\\OFFICE", "drivec/OFFICE",       0},
        // Links beneath the drive are entries like any other, named as they are spelt.
        {"C:\\inside\\jones.i13",  "drivec/INSIDE/JONES.I13", 0},
        {"C:\\INSIDE\\GREEN.I13",  "drivec/INSIDE/Green.i13", 1},
        {"C:\\locked\\linked.i13", "drivec/LOCKED/LINKED.I13", 0},
        {"C:\\OFFICE\\escape.i13", "drivec/OFFICE/ESCAPE.I13", 0},
        // Not looked into beyond a link that leads out of the drive.
        {"C:\\out\\SECRET.DAT",    "drivec/OUT/SECRET.DAT",   0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dosName);
        directoryReads = 0;
        EXPECT_EQ(resolveDosName(c.dosName, countedFind).path(), c.hostPath);
        EXPECT_EQ(directoryReads, c.reads);
        EXPECT_EQ(resolveDosPath(c.dosName), c.hostPath);
    }
}

// A link out of the drive resolves, but nothing opens through it.
TEST_F(CaseDirectoryTest, LinksOutOfTheDriveStayRefused) {
    for (const char* dosName :
         {"C:\\OUT\\SECRET.DAT", "C:\\out\\secret.dat", "C:\\OFFICE\\ESCAPE.I13"}) {
        SCOPED_TRACE(dosName);
        errno = 0;
        EXPECT_EQ(openResolved(resolveDosName(dosName), O_RDONLY), -1);
        EXPECT_EQ(errno, EXDEV);
    }
    const int fd = openResolved(resolveDosName("C:\\LOCKED\\LINKED.I13"), O_RDONLY);
    EXPECT_GE(fd, 0);
    if (fd >= 0) ::close(fd);
}

// A directory that may be searched but not read still finds a name by the three tries (only for
// a user the permission binds: root reads it anyway).
TEST_F(CaseDirectoryTest, AnUnreadableDirectoryStillFindsTheTries) {
    ASSERT_EQ(::chmod("drivec/LOCKED", 0311), 0);
    for (const auto& [dosName, hostPath] :
         {std::pair{"C:\\LOCKED\\data.i13", "drivec/LOCKED/DATA.I13"},
          std::pair{"C:\\LOCKED\\NOTES.I13", "drivec/LOCKED/notes.i13"}}) {
        SCOPED_TRACE(dosName);
        const ResolvedPath resolved = resolveDosName(dosName, countedFind);
        EXPECT_EQ(resolved.path(), hostPath);
        const int fd = openResolved(resolved, O_RDONLY);
        EXPECT_GE(fd, 0);
        if (fd >= 0) ::close(fd);
    }
    EXPECT_EQ(directoryReads, 0);
    ::chmod("drivec/LOCKED", 0755);
}

// The read itself: every buffer of a directory larger than one, the first spelling in byte
// order, nothing for a name there is no spelling of or a descriptor that is no directory.
TEST(FindEntryIgnoringCase, ReadsTheWholeDirectoryOnce) {
    testkit::TempPackage package;
    fs::create_directory("many");
    const std::string padding(100, 'p');
    for (int i = 0; i < 2000; ++i) std::ofstream("many/" + padding + std::to_string(i));
    for (const char* name : {"vaRIANT.dat", "VAriant.dat", "Variant.DAT", "vARIANT.DAT"}) {
        std::ofstream("many/"s + name);
    }
    const int fd = ::open("many", O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct Case {
        std::string component;
        std::string found;
    };
    const Case cases[] = {
        {"variant.dat", "VAriant.dat"},
        {"VARIANT.DAT", "VAriant.dat"},
        {std::string(100, 'P') + "0", padding + "0"},
        {"variant.da", ""},
        {"variant.datx", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        EXPECT_EQ(findEntryIgnoringCase(fd, c.component), c.found);
    }
    // Names spread over the directory, so that some lie beyond its first buffer.
    for (int i = 0; i < 2000; i += 250) {
        EXPECT_EQ(findEntryIgnoringCase(fd, padding + std::to_string(i)),
                  padding + std::to_string(i));
    }
    ::close(fd);
    const int file = ::open(("many/" + padding + "7").c_str(), O_PATH | O_CLOEXEC);
    ASSERT_GE(file, 0);
    EXPECT_EQ(findEntryIgnoringCase(file, "x"), "");
    ::close(file);
}

}  // namespace
}  // namespace shell
