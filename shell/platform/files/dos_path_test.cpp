#include "dos_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fatal_error.h"
#include "test_package.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A package directory with a mixed-case case tree, made current for the test's length.
class DosPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories("Cases/Sub");
        fs::create_directories("drivec/CASES");
        for (const char* name : {"Cases/smith.i13", "Setup.Dat", "MIXED.DAT", "Mixed.dat",
                                 "mixed.DAT", "Twin.dat", "TWIN.dat"}) {
            std::ofstream(name) << "x";
        }
    }

    testkit::TempPackage package_;
};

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
        SCOPED_TRACE("\"" + c.dosName + "\" with CASEDESK_DRIVE_C " +
                     (c.driveC ? "\""s + c.driveC + "\"" : "unset"s));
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

}  // namespace
}  // namespace shell
