// Saving: record 1 rewritten in place and exactly, links and mode kept, failures reported without
// harm to the old file, and names that are not regular files refused before anything is shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine_test_fixture.h"
#include "fatal_error.h"

namespace shell::engine_test {
namespace {

namespace fs = std::filesystem;

// Runs `command` through the shell; its exit status.
int shellStatus(const fs::path& dir, const std::string& command) {
    const fs::path statusFile = dir / "status.txt";
    std::system((command + "; echo $? > '" + statusFile.string() + "'").c_str());
    std::ifstream in(statusFile);
    int status = -1;
    in >> status;
    return status;
}

TEST_F(EngineTest, SaveReplacesRecordOneExactlyAndKeepsTheBytesAfterIt) {
    FormRun form(kTestForm);
    const std::string tail = std::string("NEXT RECORD ") + std::string(5, '\0') + "END";
    writeFile(
        form.dataFile(),
        record({{3, "SMITH   "}, {4, "       100"}, {5, "        20"}, {10, "       120"}}) + tail);
    form.keys("42\r{Esc}");
    form.run();
    // Field 5 was left by Esc: re-formatted, same value; fields 6 to 9 were never current and
    // keep their zero bytes.
    EXPECT_EQ(
        form.fileBytes(),
        record({{3, "SMITH   "}, {4, "        42"}, {5, "        20"}, {10, "        62"}}) + tail);
}

TEST_F(EngineTest, QuittingAtOnceStoresTheNormalisedStartFieldInAWholeRecord) {
    // clang-format off
    const struct {
        const char* name;
        std::optional<std::string> file;  // none: no data file yet
        int16_t startField;
        std::string saved;
    } cases[] = {
        // The test form's afterEdit moves its total by the (zero) change: it is stored as 0.
        {"new file, numeric start field", std::nullopt, 4,
         record({{4, "         0"}, {10, "         0"}})},
        {"new file, text start field keeps its zero bytes", std::nullopt, 3, record({})},
        {"blank text start field", record({{3, "        "}}), 3, record({{3, "NONE    "}})},
        {"lower-case text start field", record({{3, "none of "}}), 3, record({{3, "NONE    "}})},
        {"record shorter in the file than the form", std::string("SHORT         123499"), 4,
         record({{3, "SHORT   "}, {4, "      1234"}, {5, std::string("99") + std::string(8, '\0')},
                 {10, "         0"}})},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormDefinition definition = kTestForm;
        definition.startField = c.startField;
        FormRun form(definition);
        if (c.file) writeFile(form.dataFile(), *c.file);
        form.keys("{Esc}");
        form.run();
        EXPECT_EQ(form.fileBytes(), c.saved);
        EXPECT_EQ(fs::file_size(form.dataFile()), static_cast<uintmax_t>(kRecordLength));
    }
}

TEST_F(EngineTest, SavedFileThatIsALinkStaysOneWithItsModeAndOwner) {
    constexpr auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read;
    for (bool symbolic : {false, true}) {
        SCOPED_TRACE(symbolic ? "symbolic link" : "hard link");
        FormRun form(kTestForm);
        const fs::path target = form.dir() / (symbolic ? "target.sym" : "target.hard");
        writeFile(target, record({{4, "         5"}}));
        fs::permissions(target, mode);
        // A copy renamed into place would belong to whoever saved it (here root).
        const bool chowned =
            shellStatus(form.dir(), "chown 4321:8765 '" + target.string() + "' 2>/dev/null") == 0;
        if (symbolic) {
            // Relative, so that it stays inside the drive: an absolute link is never followed.
            fs::create_symlink(target.filename(), form.dataFile());
        } else {
            fs::create_hard_link(target, form.dataFile());
        }
        form.keys("7{Esc}");
        form.run();
        EXPECT_EQ(readFile(target), record({{4, "         7"}, {10, "         2"}}));
        EXPECT_EQ(fs::is_symlink(fs::symlink_status(form.dataFile())), symbolic);
        EXPECT_EQ(fs::hard_link_count(target), symbolic ? 1u : 2u);
        EXPECT_EQ(fs::status(target).permissions(), mode);
        if (chowned) {
            EXPECT_EQ(shellStatus(form.dir(), "test \"$(stat -c %u:%g '" + target.string() +
                                                  "')\" = 4321:8765"),
                      0);
        }
    }
}

TEST_F(EngineTest, DirectoryOrFifoAtTheDataFileNameIsRefusedBeforeTheFormLoads) {
    for (bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "FIFO" : "directory");
        FormRun form(kTestForm);
        if (fifo) {
            ASSERT_EQ(std::system(("mkfifo '" + form.dataFile().string() + "'").c_str()), 0);
        } else {
            fs::create_directory(form.dataFile());
        }
        hookLog.clear();
        try {
            form.run();
            ADD_FAILURE() << "loaded";
        } catch (const FatalError& error) {
            EXPECT_EQ(error.reason(), "is not a regular file");
        }
        EXPECT_TRUE(hookLog.empty()) << hookLog.front();  // no afterLoad
        EXPECT_EQ(rowText(form.console().screen(), 2).substr(64), "ENGINE TEST FORM");
        EXPECT_EQ(rowText(form.console().screen(), 6), std::string(80, ' '));  // and no page
        EXPECT_EQ(highlightedField(form.console().screen()), 0);
        EXPECT_EQ(fifo ? fs::is_fifo(form.dataFile()) : fs::is_directory(form.dataFile()), true);
    }
}

// Something that ends the run before Esc (a check that throws, as a stop signal throws from the
// key wait, or a fatal error) leaves the data file as it was and keeps the record
// as typed beside it, the field being edited included and its total moved; what changed nothing
// writes nothing. The exception passes on as it came.
TEST_F(EngineTest, ARunEndedBeforeEscKeepsWhatWasTypedBesideTheDataFile) {
    struct Stopped {};  // no std::exception, as the terminal's stop is none
    const std::string stored =
        record({{3, "JONES   "}, {4, "       100"}, {5, "        20"}, {10, "       120"}});
    const std::string typed42 =
        record({{3, "JONES   "}, {4, "        42"}, {5, "        20"}, {10, "        62"}});
    const std::string taken = "every name beside it is taken";
    // clang-format off
    const struct {
        const char* name;
        std::optional<std::string> file;  // none: no data file yet
        const char* keys;                 // then what ends the run: "stopped" or "fatal"
        bool namesTaken;                  // CASE.TST.unsaved to .unsaved.99 are there
        const char* ended;
        std::optional<std::string> kept;
        bool notKept;
    } cases[] = {
        {"an amount being typed", stored, "42", false, "stopped", typed42, false},
        {"a name being typed after an amount", stored, "42\r\rSM", false, "stopped",
         record({{3, "SMNES   "}, {4, "        42"}, {5, "        20"}, {10, "        62"}}), false},
        {"a field entered after an edit, nothing typed into it", stored, "42\r", false,
         "stopped", typed42, false},
        {"a fatal error", stored, "42", false, "fatal", typed42, false},
        {"keys that changed nothing", stored, "\r\rJ", false, "stopped", std::nullopt, false},
        {"nothing typed into a new file", std::nullopt, "", false, "stopped", std::nullopt, false},
        {"every name beside taken", stored, "42", true, "stopped", std::nullopt, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormRun form(kTestForm);
        if (c.file) writeFile(form.dataFile(), *c.file);
        const fs::path copy = form.dir() / "CASE.TST.unsaved";
        for (int number = 1; c.namesTaken && number <= 99; ++number) {
            std::string name = copy.string();
            if (number > 1) name += '.' + std::to_string(number);
            writeFile(name, "");
        }
        form.keys(c.keys);
        form.check([&c](const Screen&) {
            if (std::string_view(c.ended) == "fatal")
                throw FatalError("cannot read", "X", "x", "Input/output error");
            throw Stopped{};
        });
        UnsavedTyping unsaved;
        std::string ended = "ran to its end";
        try {
            FormEngine(form.console(), kTestForm, kCasePath, unsaved);
        } catch (const Stopped&) {
            ended = "stopped";
        } catch (const FatalError&) {
            ended = "fatal";
        }
        EXPECT_EQ(ended, c.ended);
        EXPECT_EQ(form.fileBytes(), c.file.value_or(""));
        EXPECT_EQ(unsaved.keptIn, c.kept ? copy.string() : "");
        if (c.kept) {
            EXPECT_EQ(readFile(copy), *c.kept);
        }
        if (!c.namesTaken) {
            EXPECT_EQ(fs::exists(copy), c.kept.has_value());
        }
        std::string notKept;
        if (c.notKept) notKept = form.dataFile().string() + ": " + taken;
        EXPECT_EQ(unsaved.notKept, notKept);
    }
}

// The probe run in the case directory, saving C:\CASE.TST there; `wrapper` runs it (strace).
std::string probeCommand(const fs::path& dir, const std::string& wrapper = "") {
    return "cd '" + dir.string() + "' && CASEDESK_DRIVE_C='" + dir.string() + "' " + wrapper +
           " " ENGINE_PROBE;
}

size_t occurrences(std::string_view text, std::string_view word) {
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

// Calls of `call` on `file` in a log of strace -y, which shows each descriptor with its file
// ("pwrite64(4</tmp/x/CASE.TST>, ..."): writes to other descriptors (the message on stderr, a
// sanitizer runtime's own pipe) are not the save's.
size_t callsOn(std::string_view calls, std::string_view call, const fs::path& file) {
    const std::string prefix = std::string(call) + "(";
    // Appended rather than joined with +, which GCC 12 wrongly warns about (-Wrestrict).
    std::string onFile = "<";
    onFile += file.string();
    onFile += '>';
    size_t count = 0;
    std::istringstream lines{std::string(calls)};
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with(prefix)) continue;
        const size_t descriptorEnd = line.find_first_not_of("0123456789", prefix.size());
        count += descriptorEnd != std::string::npos &&
                 line.compare(descriptorEnd, onFile.size(), onFile) == 0;
    }
    return count;
}

// The probe's file calls, counted from strace's log, with one call made to fail. A save is one
// write of the whole record at offset 0 and one sync; nothing truncates, renames or removes.
TEST_F(EngineTest, FailingWriteOrSyncEndsWithStatusOneAndNoRetry) {
    FormRun form(kTestForm);
    if (shellStatus(form.dir(), "strace -o /dev/null true 2>/dev/null") != 0)
        GTEST_SKIP() << "strace is missing or may not trace here";
    const std::string before = record({{3, "KEEP ME "}, {4, "        10"}});
    // clang-format off
    const struct {
        const char* inject;  // strace's -e inject= argument, empty for none
        int status;
        bool unchanged;
        size_t writes, syncs;
    } cases[] = {
        {"", 0, false, 1, 1},  // the probe saves when nothing fails
        {"pwrite64:error=ENOSPC", 1, true, 1, 0},
        {"pwrite64:error=EIO", 1, true, 1, 0},
        {"fsync,fdatasync:error=EIO", 1, false, 1, 1},
    };
    // clang-format on
    const fs::path trace = form.dir() / "trace.txt";
    const fs::path dataFile = fs::canonical(form.dir()) / form.dataFile().filename();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inject);
        writeFile(form.dataFile(), before);
        // Only traced calls can be made to fail, so every call of interest is traced.
        // -y names each descriptor's file.
        std::string strace = "strace -qq -y -o '" + trace.string() +
                             "' -e trace=pwrite64,write,fsync,fdatasync,ftruncate,truncate,"
                             "rename,renameat,renameat2,unlink,unlinkat";
        if (*c.inject) strace += std::string(" -e inject=") + c.inject;
        EXPECT_EQ(shellStatus(form.dir(), probeCommand(form.dir(), strace) + " 2>/dev/null"),
                  c.status);
        EXPECT_EQ(form.fileBytes() == before, c.unchanged);
        const std::string calls = readFile(trace);
        EXPECT_EQ(callsOn(calls, "pwrite64", dataFile), c.writes) << calls;
        EXPECT_EQ(occurrences(calls, ", 67, 0) = "), c.writes) << calls;
        EXPECT_EQ(occurrences(calls, "sync("), c.syncs) << calls;
        EXPECT_EQ(callsOn(calls, "write", dataFile), 0u) << calls;
        for (const char* call : {"truncate(", "rename", "unlink"})
            EXPECT_EQ(calls.find(call), std::string::npos) << call << " in\n" << calls;
    }
}

// On a read-only file system the data file cannot be opened for writing, so the form refuses to
// load rather than take edits it could never save. (Linux will not remount a file system
// read-only while a file on it is open for writing, so this is where that error can arise.)
TEST_F(EngineTest, ReadOnlyFileSystemIsReportedAndTheFileKept) {
    FormRun form(kTestForm);
    // Only the drive directory is mounted read-only: the probe's messages go beside it.
    const fs::path drive = form.dir() / "drive";
    fs::create_directory(drive);
    const std::string bindReadOnly =
        "mount --bind -o ro '" + drive.string() + "' '" + drive.string() + "'";
    if (shellStatus(form.dir(), "unshare -m sh -c \"" + bindReadOnly + "\" 2>/dev/null") != 0)
        GTEST_SKIP() << "needs root and unshare -m for a private read-only bind mount";
    const std::string before = record({{3, "KEEP ME "}});
    writeFile(drive / "CASE.TST", before);
    const fs::path errors = form.dir() / "errors.txt";
    const std::string mounted =
        bindReadOnly + " && " + probeCommand(drive) + " 2>'" + errors.string() + "'";
    EXPECT_EQ(shellStatus(form.dir(), "unshare -m sh -c \"" + mounted + "\""), 1);
    EXPECT_EQ(readFile(drive / "CASE.TST"), before);
    EXPECT_NE(readFile(errors).find("Read-only file system"), std::string::npos)
        << readFile(errors);
}

}  // namespace
}  // namespace shell::engine_test
