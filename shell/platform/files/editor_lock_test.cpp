#include "editor_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "fatal_error.h"
#include "record_file.h"
#include "test_package.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using testkit::readFile;
using testkit::TempPackage;
using testkit::writeFile;

// Another program that holds the editor's lock of `path`: a child that takes it as a form does
// and then runs sleep with `environment`, the lock going with the open file across the exec.
class LockingProgram {
public:
    LockingProgram(const fs::path& path, const std::string& environment) {
        int ready[2];
        if (::pipe(ready) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(path.c_str(), O_RDWR);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            lock.l_start = kEditorLockByte;
            lock.l_len = 1;
            if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &lock) != 0) ::_exit(1);
            ::close(ready[0]);
            ::fcntl(ready[1], F_SETFD, FD_CLOEXEC);  // closed by the exec: the lock is held
            char* const arguments[] = {const_cast<char*>("sleep"), const_cast<char*>("60"),
                                       nullptr};
            char* const variables[] = {const_cast<char*>(environment.c_str()), nullptr};
            ::execve("/bin/sleep", arguments, variables);
            ::_exit(127);
        }
        ::close(ready[1]);
        char byte;
        while (::read(ready[0], &byte, 1) > 0) {
        }
        ::close(ready[0]);
    }
    ~LockingProgram() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    LockingProgram(const LockingProgram&) = delete;
    LockingProgram& operator=(const LockingProgram&) = delete;
    int pid() const { return pid_; }

private:
    int pid_ = -1;
};

std::string thisUser() {
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr ? entry->pw_name : std::to_string(::getuid());
}

// The byte a form locks is the one asked about: a form's open holds it, its close frees it.
TEST(EditorLock, AFormsOpenHoldsItUntilItCloses) {
    TempPackage package;
    fs::create_directory("CASES");
    writeFile("CASES/SMITH.I13", "record");
    EXPECT_FALSE(editorLockHolder("C:\\CASES\\SMITH.I13"));
    {
        RecordFile form = RecordFile::open("C:\\CASES\\smith.i13", 6, RecordFile::Use::Edit);
        EXPECT_TRUE(editorLockHolder("C:\\CASES\\SMITH.I13"));
        // Read-only opens, as CASEPRINT's, take no lock.
        std::optional<RecordFile> reader = RecordFile::openExisting("C:\\CASES\\SMITH.I13", 6);
        EXPECT_TRUE(editorLockHolder("C:\\CASES\\SMITH.I13"));
    }
    EXPECT_FALSE(editorLockHolder("C:\\CASES\\SMITH.I13"));
    // Nothing to hold: no file, no directory, no regular file.
    fs::create_directory("CASES/DIR.I13");
    for (const char* name :
         {"C:\\CASES\\NOBODY.I13", "C:\\NOSUCH\\SMITH.I13", "C:\\CASES\\DIR.I13"})
        EXPECT_FALSE(editorLockHolder(name)) << name;
    EXPECT_THROW(editorLockHolder("C:\\CASES\\SM\x01TH.I13"), FatalError);
}

// Another program's lock names its process and user, and since when: the time the program that
// started the form noted, unless that is older than the process (then it came from elsewhere),
// else the process's start.
TEST(EditorLock, NamesTheHolderWhereTheSystemTells) {
    TempPackage package;
    writeFile("SMITH.I13", "record");
    const long long now = std::time(nullptr);
    const std::string variable = std::string(kFormStartedVariable) + "=";
    // clang-format off
    const struct {
        std::string environment;
        long long earliest, latest;
    } cases[] = {
        {variable + std::to_string(now + 600), now + 600, now + 600},
        {variable + "1000",                    now - 5,   now + 5},
        {variable + "soon",                    now - 5,   now + 5},
        {"OTHER=1",                            now - 5,   now + 5},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        const LockingProgram holder(package.path() / "SMITH.I13", c.environment);
        const std::optional<LockHolder> found = editorLockHolder("C:\\SMITH.I13");
        ASSERT_TRUE(found);
        EXPECT_EQ(found->pid, holder.pid());
        EXPECT_EQ(found->user, thisUser());
        EXPECT_GE(found->since, c.earliest);
        EXPECT_LE(found->since, c.latest);
    }
}

TEST(EditorLock, NoteFormStartSetsTheVariableToNow) {
    const long long before = std::time(nullptr);
    noteFormStart();
    const char* noted = std::getenv(kFormStartedVariable);
    ASSERT_NE(noted, nullptr);
    EXPECT_GE(std::stoll(noted), before);
    EXPECT_LE(std::stoll(noted), std::time(nullptr));
    ::unsetenv(kFormStartedVariable);
}

// A data file set aside gets the first free name with the suffix, as found in its directory, its
// bytes kept; a file that has one of those names already is never replaced.
TEST(EditorLock, SettingAsideRenamesToTheFirstFreeName) {
    // clang-format off
    const struct {
        const char* present;    // in CASES/ beside the data file, "" for none
        const char* dataFile;   // as found in CASES/
        std::string dosName;    // of what it became
    } cases[] = {
        {"",                   "SMITH.I13", "C:\\CASES\\SMITH.I13.removed"},
        {"SMITH.I13.removed",  "SMITH.I13", "C:\\CASES\\SMITH.I13.removed.2"},
        {"smith.i13.removed",  "smith.i13", "C:\\CASES\\smith.i13.removed.2"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dosName);
        TempPackage package;
        fs::create_directory("CASES");
        writeFile(fs::path("CASES") / c.dataFile, "the record");
        if (*c.present != '\0') writeFile(fs::path("CASES") / c.present, "set aside before");
        const SetAside aside = setAsideDataFile("C:\\CASES\\SMITH.I13");
        EXPECT_FALSE(aside.heldBy);
        EXPECT_EQ(aside.dosName, c.dosName);
        const std::string leaf = c.dosName.substr(c.dosName.rfind('\\') + 1);
        EXPECT_EQ(aside.hostPath, "./CASES/" + leaf);
        EXPECT_EQ(readFile(aside.hostPath), "the record");
        EXPECT_FALSE(fs::exists(fs::path("CASES") / c.dataFile));
        if (*c.present != '\0') {
            EXPECT_EQ(readFile(fs::path("CASES") / c.present), "set aside before");
        }
    }
}

// While a form has the file open, it stays as it is and the holder is told; a file that is not
// there, or no regular file, is not set aside.
TEST(EditorLock, SettingAsideIsRefusedWhileAFormHoldsTheFile) {
    TempPackage package;
    fs::create_directory("CASES");
    writeFile("CASES/SMITH.I13", "record");
    {
        RecordFile form = RecordFile::open("C:\\CASES\\SMITH.I13", 6, RecordFile::Use::Edit);
        const SetAside aside = setAsideDataFile("C:\\CASES\\SMITH.I13");
        EXPECT_TRUE(aside.heldBy);
        EXPECT_EQ(aside.dosName, "");
        EXPECT_EQ(readFile("CASES/SMITH.I13"), "record");
        EXPECT_FALSE(fs::exists("CASES/SMITH.I13.removed"));
    }
    {
        const LockingProgram holder(package.path() / "CASES" / "SMITH.I13", "OTHER=1");
        const SetAside aside = setAsideDataFile("C:\\CASES\\SMITH.I13");
        ASSERT_TRUE(aside.heldBy);
        EXPECT_EQ(aside.heldBy->pid, holder.pid());
        EXPECT_TRUE(fs::exists("CASES/SMITH.I13"));
    }
    fs::create_directory("CASES/DIR.I13");
    // clang-format off
    const struct {
        const char* dosName;
        std::string reason;
    } refused[] = {
        {"C:\\CASES\\NOBODY.I13", "No such file or directory"},
        {"C:\\CASES\\DIR.I13",    "is not a regular file"},
    };
    // clang-format on
    for (const auto& r : refused) {
        SCOPED_TRACE(r.dosName);
        try {
            setAsideDataFile(r.dosName);
            ADD_FAILURE() << "not refused";
        } catch (const FatalError& error) {
            EXPECT_EQ(error.reason(), r.reason);
            EXPECT_EQ(error.dosName(), r.dosName);
        }
    }
    EXPECT_EQ(readFile("CASES/SMITH.I13"), "record");
}

}  // namespace
}  // namespace shell
