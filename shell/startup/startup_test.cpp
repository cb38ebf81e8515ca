#include "startup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "fatal_error.h"
#include "memory_backend.h"
#include "process.h"
#include "record_file.h"
#include "test_package.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using testkit::readFile;
using testkit::writeFile;

// The package directory of one test, made current for the test's length.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls = 0;
        seenCasePath.clear();
    }

    // What the controllers below saw.
    static inline int calls = 0;
    static inline std::string seenCasePath;
    static inline Screen seenScreen;
    static inline int seenForeground = -1, seenBackground = -1;

    static void recordingController(Console& console, const std::string& casePath) {
        ++calls;
        seenCasePath = casePath;
        seenScreen = console.screen();
        seenForeground = console.foreground();
        seenBackground = console.background();
    }
    // Opens the data file as the form engine does, so a case path naming no file fails here.
    static void openingController(Console&, const std::string& casePath) {
        ++calls;
        RecordFile data = RecordFile::open(casePath + ".I13", 1560);
        data.close();
    }
    static void failingController(Console&, const std::string& casePath) {
        ++calls;
        throw FatalError("cannot write", casePath + ".I13", "", "No space left on device");
    }

    testkit::TempPackage package_;
    const fs::path& dir_ = package_.path();
};

TEST_F(StartupTest, StatusLineThenControllerThenTransit) {
    writeFile("SETUP.DAT", testkit::setupRecordFor("C", "CASES\\", "SMITH", "X", "Y", "Z"));
    MemoryBackend backend;
    Console console(backend);
    runForm(console, recordingController);

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenCasePath, "C:\\CASES\\SMITH");
    // The controller starts on a clear screen with the status line and colours 11, 0.
    EXPECT_EQ(seenForeground, 11);
    EXPECT_EQ(seenBackground, 0);
    EXPECT_EQ(rowText(seenScreen, 25), "ESC=Quit" + std::string(65, ' ') + "F1=Help");
    EXPECT_EQ(rowForegrounds(seenScreen, 25), "00000000" + std::string(65, 'F') + "0000000");
    EXPECT_EQ(rowBackgrounds(seenScreen, 25), "77777777" + std::string(65, '0') + "7777777");
    for (int row = 1; row <= 24; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(rowText(seenScreen, row), std::string(80, ' '));
        EXPECT_EQ(rowForegrounds(seenScreen, row), std::string(80, 'F'));
        EXPECT_EQ(rowBackgrounds(seenScreen, row), std::string(80, '0'));
    }
    // Start-up itself sends nothing: the form's first frame carries the status line with it, so
    // the whole first screen goes out at once.
    EXPECT_EQ(backend.presentCount(), 0);

    EXPECT_EQ(readFile("TRANSIT.DAT"), "Y");
    EXPECT_EQ(console.screen().cursorRow, 12);
    EXPECT_EQ(console.screen().cursorColumn, 1);
    EXPECT_EQ(readFile("SETUP.DAT"),
              testkit::setupRecordFor("C", "CASES\\", "SMITH", "X", "Y", "Z"));
}

TEST_F(StartupTest, TransitKeepsItsTailAndIsFoundWhateverItsCase) {
    struct Case {
        std::string file;
        std::string before;
        std::string after;
    };
    // clang-format off
    const Case cases[] = {
        {"TRANSIT.DAT",          "N",          "Y"},
        {"TRANSIT.DAT", "NABC\0DEF"s, "YABC\0DEF"s},
        {"transit.dat",       "Nxyz",       "Yxyz"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + testing::PrintToString(c.before));
        writeFile(c.file, c.before);
        MemoryBackend backend;
        Console console(backend);
        runForm(console, recordingController);
        EXPECT_EQ(readFile(c.file), c.after);
        EXPECT_EQ(fs::exists("TRANSIT.DAT") + fs::exists("transit.dat"), 1);
        fs::remove(c.file);
    }
}

TEST_F(StartupTest, FailureBeforeHandBackLeavesTransitUnwritten) {
    struct Case {
        const char* what;
        bool setupExists;
        FormController controller;
        std::string reason;
    };
    // clang-format off
    const Case cases[] = {
        {     "missing SETUP.DAT", false, openingController,
         "no case is selected (SETUP.DAT names no case)"                                },
        {"missing case directory",  true, openingController, "No such file or directory"},
        {      "controller fails",  true, failingController,   "No space left on device"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("SETUP.DAT");
        if (c.setupExists) writeFile("SETUP.DAT", testkit::setupRecordFor("C", "NODIR\\", "SMITH"));
        writeFile("TRANSIT.DAT", "N");
        calls = 0;
        MemoryBackend backend;
        Console console(backend);
        try {
            runForm(console, c.controller);
            ADD_FAILURE() << "no failure";
        } catch (const FatalError& e) {
            EXPECT_EQ(e.reason(), c.reason);
        }
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(readFile("TRANSIT.DAT"), "N");
        EXPECT_FALSE(fs::exists("NODIR"));
    }
    // The missing "SETUP.DAT" was created empty and stays behind.
    EXPECT_TRUE(fs::exists("SETUP.DAT"));
}

// Whatever "SETUP.DAT" holds (any length, any bytes), start-up either opens the case's data file
// inside the package or ends with a FatalError: nothing else, and nothing outside the package.
TEST_F(StartupTest, AnySetupRecordOpensInsideThePackageOrFailsCleanly) {
    // Two levels above the package, so that a name climbing out of it would land in sight.
    fs::create_directories("up/pkg/SUB");
    fs::current_path("up/pkg");
    std::mt19937 random(20261222);
    const auto pick = [&](std::string_view from) { return from[random() % from.size()]; };
    // Mostly characters a name can hold, now and then any byte at all.
    const auto field = [&](std::string_view likely, size_t width) {
        std::string text(random() % (width + 1), ' ');
        for (char& c : text) c = random() % 40 ? pick(likely) : char(random());
        text.resize(width, ' ');
        return text;
    };
    const std::string directories[] = {"",     "SUB\\", "sub/", "..\\..\\", "SUB\\..\\..\\SUB\\",
                                       "\\\\", "/etc/", "C:\\"};
    const auto directory = [&] {
        std::string text = random() % 4 ? directories[random() % std::size(directories)]
                                        : field("SUBsub\\/.: *", 12);
        text.resize(60, ' ');
        return text;
    };
    int opened = 0, refused = 0;
    for (int round = 0; round < 400; ++round) {
        std::string record = pick("CcA\0 1/"s) + directory() + field("-", 8) +
                             field("AbZz.._-*", 8) + field("-", 14);
        record.resize(random() % 3 ? 91 : random() % 120);  // short, full or longer
        SCOPED_TRACE(testing::PrintToString(record));
        writeFile("SETUP.DAT", record);
        MemoryBackend backend;
        Console console(backend);
        try {
            runForm(console, openingController);
            ++opened;
        } catch (const FatalError&) {
            ++refused;
        }
    }
    fs::current_path(dir_);
    EXPECT_GT(opened, 20);
    EXPECT_GT(refused, 20);
    // Nothing was created beside the package directory, however the names tried to climb.
    const auto entries = [](const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename());
        return names;
    };
    EXPECT_EQ(entries(dir_), std::vector<std::string>{"up"});
    EXPECT_EQ(entries(dir_ / "up"), std::vector<std::string>{"pkg"});
}

// A lost terminal always says what became of the form; a signal only when something was typed.
TEST(StoppedLineTest, SaysWhereTheTypingWentOrNothing) {
    const UnsavedTyping kept{"./CASES/SAMPLE.I13.unsaved", ""};
    const UnsavedTyping notKept{"", "./CASES/SAMPLE.I13.unsaved: Read-only file system"};
    const std::string gone = "WAGEPLAN: the terminal is gone; ";
    // clang-format off
    const struct {
        int signal;
        UnsavedTyping unsaved;
        std::string line;
    } cases[] = {
        {0,       {},      gone + "nothing saved\n"},
        {0,       kept,    gone + "not saved, what was typed is in ./CASES/SAMPLE.I13.unsaved\n"},
        {0,       notKept, gone + "not saved, and what was typed could not be kept "
                                  "(./CASES/SAMPLE.I13.unsaved: Read-only file system)\n"},
        {SIGTERM, {},      ""},
        {SIGHUP,  kept,    "WAGEPLAN: ended by signal 1 (SIGHUP, Hangup); "
                           "not saved, what was typed is in ./CASES/SAMPLE.I13.unsaved\n"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        EXPECT_EQ(stoppedLine("WAGEPLAN", c.signal, c.unsaved), c.line);
    }
}

// The bytes of the case path stay as they are: the terminal shows them as the screen would.
TEST(WindowTitleTest, ProgramThenCase) {
    // clang-format off
    const struct {
        std::string_view program, casePath, title;
    } cases[] = {
        {"WAGEPLAN", "C:\\CASES\\SMITH", "WAGEPLAN - C:\\CASES\\SMITH"},
        {"CASEDESK", "D:\\DATAMYCASE",   "CASEDESK - D:\\DATAMYCASE"},
        {"FIRMLEDG", "C:\\JOS\x90\x1b",  "FIRMLEDG - C:\\JOS\x90\x1b"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(windowTitle(c.program, c.casePath), c.title);
}

TEST(FatalErrorLineTest, OneLineWithEveryControlByteEscaped) {
    struct Case {
        FatalError error;
        std::string line;
    };
    // clang-format off
    const Case cases[] = {
        {{"cannot open", "C:\\CASES\\SMITH.I13", "./CASES/SMITH.I13", "No such file or directory"},
         "WAGEPLAN: cannot open C:\\CASES\\SMITH.I13 (./CASES/SMITH.I13): "
         "No such file or directory\n"},
        {{"cannot open", "\0:\\\0.I13"s, "", "no case is selected (SETUP.DAT names no case)"},
         "WAGEPLAN: cannot open \\x00:\\\\x00.I13: "
         "no case is selected (SETUP.DAT names no case)\n"},
        {{"cannot open", "C:\\\x1b[2J\n\x7f\x80\xff.I13", "./\x1b[2J\n\x7f\x80\xff.I13", "x"},
         "WAGEPLAN: cannot open C:\\\\x1B[2J\\x0A\\x7F\\x80\\xFF.I13 "
         "(./\\x1B[2J\\x0A\\x7F\\x80\\xFF.I13): x\n"},
        // A missing "SETUP.DAT": 68 zero bytes after the drive, counted rather than spelled out.
        {{"cannot open", "\0:\\"s + std::string(68, '\0') + ".I13", "", "no case is selected"},
         "WAGEPLAN: cannot open \\x00:\\\\x00*68.I13: no case is selected\n"},
        {{"cannot open", "A\x01\x01\x01" "B", "", "x"}, "WAGEPLAN: cannot open A\\x01\\x01\\x01B: x\n"},
        // The system's reason may be translated: its UTF-8 letters stay, control bytes do not.
        {{"cannot start", "CASEDESK.EXE", "./CASEDESK.EXE", "Datei \xc3\xbc\n"},
         "WAGEPLAN: cannot start CASEDESK.EXE (./CASEDESK.EXE): Datei \xc3\xbc\\x0A\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.error.dosName()));
        EXPECT_EQ(fatalErrorLine("WAGEPLAN", c.error), c.line);
    }
}

// Another program's line read back into its parts, as the launcher shows what CASEPRINT said.
TEST(FatalErrorLineTest, ReadBackIntoItsParts) {
    // clang-format off
    const FatalError errors[] = {
        {"cannot open", "C:\\CASES\\NOBODY", "./CASES/NOBODY", "the case has no data file of any form"},
        {"cannot write", "C:\\A (B)\\X.PDF", "./A (B)/X.PDF", "No space left on device"},
        {"cannot open", "SETUP.DAT", "", "no case is selected (SETUP.DAT names no case)"},
        {"check", "C:\\X.I13", "./X.I13", "saved, but the disk did not confirm it (fsync: x)"},
    };
    // clang-format on
    for (const FatalError& error : errors) {
        const std::string line = fatalErrorLine("CASEPRINT", error);
        SCOPED_TRACE(line);
        const std::optional<FatalError> back = fatalErrorOfLine("CASEPRINT", line);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->action(), error.action());
        EXPECT_EQ(back->dosName(), error.dosName());
        EXPECT_EQ(back->hostPath(), error.hostPath());
        EXPECT_EQ(back->reason(), error.reason());
    }
    EXPECT_FALSE(fatalErrorOfLine("CASEPRINT", "WAGEPLAN: cannot open X: y\n"));
    EXPECT_FALSE(fatalErrorOfLine("CASEPRINT", "CASEPRINT: unknown option \"--x\"\n"));
}

// Runs `body` in a child process and returns its exit status (or -1 when it did not exit).
int exitStatusOf(void (*body)()) {
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProcessTest, ClosedStandardDescriptorsAreFilledBeforeAnyFileIsOpened) {
    const int status = exitStatusOf(+[] {
        ::close(0);
        ::close(2);
        openMissingStandardDescriptors();
        if (::fcntl(0, F_GETFD) < 0 || ::fcntl(2, F_GETFD) < 0) ::_exit(1);
        char target[64] = {};
        if (::readlink("/proc/self/fd/2", target, sizeof target - 1) < 0) ::_exit(2);
        if (std::string(target) != "/dev/null") ::_exit(3);
        if (::open("/dev/null", O_RDONLY) <= 2) ::_exit(4);
    });
    EXPECT_EQ(status, 0);
}

TEST_F(StartupTest, NextProgramMissingIsAFatalError) {
    try {
        startInPlace("CASEDESK.EXE");
        FAIL() << "returned";
    } catch (const FatalError& e) {
        EXPECT_EQ(e.action(), "cannot start");
        EXPECT_EQ(e.dosName(), "CASEDESK.EXE");
        EXPECT_EQ(e.hostPath(), "./CASEDESK.EXE");
        EXPECT_EQ(e.reason(), "No such file or directory");
    }
}

// The SigIgn mask of /proc/self/status: the signals this test process was started ignoring.
unsigned long long ignoredSignalsOfThisProcess() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigIgn:", 0) == 0) return std::stoull(line.substr(7), nullptr, 16);
    return 0;
}

TEST_F(StartupTest, NextProgramStartsFromTheCurrentDirectoryWithACleanSignalState) {
    // The next program reports its arguments and signal state; it is found whatever its case,
    // and never on PATH.
    writeFile("casedesk.exe",
              "#!/bin/sh\n"
              "echo \"$#\" > started.txt\n"
              "while IFS= read -r line; do\n"
              "  case $line in SigBlk:*|SigIgn:*) echo \"$line\" >> started.txt;; esac\n"
              "done < /proc/$$/status\n");
    fs::permissions("casedesk.exe", fs::perms(0755));
    // Whatever our own parent ignored is handed on as well; SIGPIPE goes back to the default.
    const unsigned long long inherited = ignoredSignalsOfThisProcess();
    const int status = exitStatusOf(+[] {
        ::setenv("PATH", "/nonexistent", 1);
        ::signal(SIGHUP, SIG_IGN);  // ignored by whoever started us: handed on
        rememberStartingSignals();
        ::signal(SIGPIPE, SIG_IGN);  // changed by this program: back to the default
        ::signal(SIGINT, SIG_IGN);
        ::signal(
            SIGTERM, +[](int) {});
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGUSR1);
        sigaddset(&blocked, SIGWINCH);
        ::sigprocmask(SIG_BLOCK, &blocked, nullptr);
        try {
            startInPlace("CASEDESK.EXE");
        } catch (const FatalError&) {
        }
        ::_exit(9);
    });
    EXPECT_EQ(status, 0);
    // SIGHUP is signal 1: bit 0 of the ignored set; nothing blocked.
    const unsigned long long sigpipeBit = 1ull << (SIGPIPE - 1);
    char ignored[17];
    std::snprintf(ignored, sizeof ignored, "%016llx", (inherited | 1ull) & ~sigpipeBit);
    EXPECT_EQ(readFile("started.txt"),
              "0\nSigBlk:\t0000000000000000\nSigIgn:\t" + std::string(ignored) + "\n");
}

}  // namespace
}  // namespace shell
