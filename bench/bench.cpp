// The benchmark behind `make bench`: each form program, a floor program that paints the same
// screens with as little as possible, a minimal ncursesw program and, where it is installed,
// dialog, all in an 80x25 pseudo-terminal under xterm-256color in a UTF-8 locale. Runs are
// interleaved, round by round; times are medians over the rounds, byte and write counts and
// callgrind's instruction counts do not depend on the round.
//
// Then the office's scale: WAGEPLAN's first frame on a case, existing or new, in a directory of
// 10,000 cases against one of a single case, and the launcher's beside it (all in the same
// rounds); CASEPRINT per case, a process each in both directories and, where it takes --cases,
// a batch in one process; and many sessions typing at once, with each key's echo timed.
//
//   bench [--rounds N] [--quick] [--check] [--json FILE]
//
// --quick: one round with short pauses and no callgrind, a smaller batch and fewer sessions, to
//          see that every program still runs.
// --check: fail also where a form misses a target that byte and write counts make (countMisses).
// The exit status is 1 when a program shows no first screen or no answer to a key, a CASEPRINT
// run fails, a session echoes no key, or a checked target is missed.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench_screens.h"
#include "case_settings.h"

// Starts terminal programs on pseudo-terminals, types keys into them and turns what comes back
// into tables, a JSON file and an exit status. main lists the programs as Subject values; runOnce
// plays one through a Session into a Run, and a Result gathers a program's runs and yields their
// medians. Results point into the subject list, so that list must be complete before the first
// Result is made. Rows find the figures they are compared with by label text, through findResult.
// The office store is filled before the rounds, which use it, and must last until CASEPRINT has
// been timed and the sessions have typed.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A step's figures reach the tables only when it carries one of these names. countMisses needs all
// three among a form's steps.
constexpr const char* kMeasuredKeys[] = {"digit", "enter", "page_down"};
// Labels double as lookup keys: findResult compares them as text, and printTargets finds the
// curses and dialog figures through these constants.
constexpr const char* kCursesLabel = "minimal ncursesw, WAGEPLAN screens";
constexpr const char* kDialogLabel = "dialog --form, 20 fields";

// What one program is run as, and the keys typed into it.
struct Subject {
    std::string label;
    std::vector<std::string> argv;
    std::vector<bench_step> steps;
    const bench_form* form = nullptr;  // whose screens it shows
    std::string floorLabel;            // the floor it is compared with
    // A Form is resized and repainted at the end of its run and is held to the targets; for a
    // Floor, Result::repaint computes the repaint; Other gets neither.
    enum class Kind { Form, Floor, Other } kind = Kind::Other;
    // The table it is shown in: the programs side by side, a case in a small or a big case
    // directory, or the launcher.
    enum class Group { Programs, CaseDirectory, Launcher } group = Group::Programs;
    fs::path dir{};                     // its own package directory; empty: the shared one
    std::vector<std::string> env{};     // beside programEnvironment()
    std::vector<fs::path> leftovers{};  // removed after each run: the files a new case gets
};

// The cost of one answer: bytes received, write calls the program made for them, and the time up
// to the last byte. A repaint is kept in the same form.
struct KeyFigures {
    long bytes = 0;
    long writes = 0;
    double ms = 0;
};

// One run of one program.
struct Run {
    // Stays false on every early return of runOnceIn, so a run counts only when each key was
    // answered; `error` then tells what was missing.
    bool ok = false;
    std::string error;
    double firstFrameMs = 0;
    long firstBytes = 0;
    long firstWrites = 0;
    // By step name. Two steps of the same name in one run would leave the figures of the later
    // one.
    std::map<std::string, KeyFigures> keys;
    KeyFigures repaint;  // of the last screen, in full, after the terminal was resized and back
    long peakKib = 0;
    long privateKib = 0;
};

// The quiet times lengthen a run but not its figures, because the measured times end at the last
// byte received and not at the end of the silence after it.
struct Pauses {
    int firstQuietMs;  // no output for this long: the screen is complete
    int keyQuietMs;
    int limitMs;  // the longest a program may take to answer
};

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Finds the line that begins with `field` and returns the number behind it: "VmHWM:    5120 kB"
// with the field "VmHWM:" gives 5120, as stol skips the blanks and stops after the digits. Returns
// -1 when the file cannot be read or has no such line.
long procField(pid_t pid, const char* file, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
    }
    return -1;
}

// The environment every program gets: the terminal and locale, nothing of the user's settings.
std::vector<std::string> programEnvironment() {
    // Terminal type and locale decide which sequences a program sends, so fixed values keep byte
    // counts comparable from one user's machine to another's.
    std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
    for (const char* name : {"PATH", "HOME"}) {
        // A variable that is not set is left out, not handed on as an empty one.
        if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    }
    return env;
}

// A program on the far side of a new 80x25 pseudo-terminal, whose output is read as it comes.
class Session {
public:
    // argv[0] goes to execve without a search of PATH, and after the chdir, so it has to be a full
    // path: a relative one would be looked for in `dir`. The vectors are used only during this
    // call.
    Session(const std::vector<std::string>& argv, const fs::path& dir,
            const std::vector<std::string>& extraEnv = {}) {
        winsize size{};
        size.ws_row = BENCH_ROWS;
        size.ws_col = BENCH_COLUMNS;
        std::vector<std::string> env = programEnvironment();
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        // Built before the fork, so that the child has nothing left to do but chdir and execve.
        // The pointers borrow from argv and env, which must not change until then; the casts are
        // there only because execve's parameter type lacks the const.
        std::vector<char*> args, envp;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        args.push_back(nullptr);
        envp.push_back(nullptr);
        // Taken before the fork: the first-frame time includes creating and loading the process.
        started_ = Clock::now();
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            if (chdir(dir.c_str()) == 0) execve(args[0], args.data(), envp.data());
            // _exit and not exit: the child shares a copy of the bench's buffered output, which
            // exit would flush a second time.
            _exit(127);
        }
    }
    ~Session() { end(); }
    // A copy would be a second owner of the same process and descriptor, and both would close and
    // wait for them.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    int master() const { return master_; }
    Clock::time_point startedAt() const { return started_; }

    struct Burst {
        long bytes = 0;
        Clock::time_point last;  // when its last byte came
    };
    // What arrives from now on until nothing more comes for `quietMs` while the program waits
    // for input; at most `limitMs` in all.
    Burst read(int quietMs, int limitMs) {
        Burst burst;
        Clock::time_point limit = Clock::now() + std::chrono::milliseconds(limitMs);
        for (;;) {
            Clock::time_point now = Clock::now();
            if (now >= limit) return burst;
            // Rounded up by one millisecond; otherwise the last fraction before the limit would
            // become a run of polls that do not wait at all.
            int left = static_cast<int>(millisecondsBetween(now, limit)) + 1;
            // Before the first byte the program may use all the time that is left; after it, only
            // the quiet time is waited. With quietMs 80 and 5000 ms left, the wait drops from 5000
            // to 80 once something has come.
            int wait = burst.bytes > 0 ? std::min(quietMs, left) : left;
            pollfd fd{master_, POLLIN, 0};
            int ready = ::poll(&fd, 1, wait);
            if (ready < 0) return burst;
            // A pause alone may be a busy program (a loaded machine): the answer is complete once
            // the program sits in a call that waits for input.
            if (ready == 0) {
                // With nothing received yet, a timeout means the limit is reached, and the check
                // at the top of the loop then returns the empty burst that callers take for "no
                // answer".
                if (burst.bytes > 0 && waitingForInput()) return burst;
                continue;
            }
            char buffer[65536];
            ssize_t n = ::read(master_, buffer, sizeof buffer);
            // On Linux the master side gives an error, not an end of file, once the far side is
            // closed, so both are taken as the end. The burst keeps what came before.
            if (n <= 0) return burst;  // the program has ended
            burst.bytes += n;
            // Overwritten with each chunk, so the last one's time remains.
            burst.last = Clock::now();
            output_.append(buffer, static_cast<size_t>(n));
        }
    }
    // Closes this side of the terminal: the program gets a hang-up.
    void hangUp() {
        // Setting the descriptor to -1 allows a second call: typeInSessions hangs up first, and
        // end() does so again.
        if (master_ >= 0) close(master_);
        master_ = -1;
    }
    void type(const char* bytes) {
        // The result is dropped on purpose: a key that did not get through shows as a missing
        // answer in the read that follows.
        [[maybe_unused]] ssize_t n = ::write(master_, bytes, std::strlen(bytes));
    }
    // The terminal's new size; the program hears of it by SIGWINCH.
    void resize(int rows, int columns) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        ioctl(master_, TIOCSWINSZ, &size);
    }
    // Whether the program is blocked in read, poll or select (a valgrind run waits in the same
    // calls for it).
    bool waitingForInput() const {
        // The first word of this file is the number of the system call the process is blocked in,
        // or "running", which matches nothing in the list and so counts as busy. Call numbers
        // differ between processor architectures, so the list belongs to one of them.
        std::ifstream in("/proc/" + std::to_string(pid_) + "/syscall");
        std::string call;
        if (!(in >> call)) return true;  // gone, or not to be seen: nothing more will come
        for (const char* waiting : {"0", "7", "23", "232", "270", "271", "281"}) {
            if (call == waiting) return true;
        }
        return false;
    }
    // Write calls the program has made so far (the kernel's count), -1 when unknown.
    long writes() const { return procField(pid_, "io", "syscw: "); }
    // The kernel keeps this as a high-water mark, so one reading at the end covers the whole run;
    // privateKib is what is held at the moment of reading.
    long peakKib() const { return procField(pid_, "status", "VmHWM:"); }
    long privateKib() const { return procField(pid_, "status", "RssAnon:"); }
    const std::string& output() const { return output_; }

    // Hangs up, as when the terminal window closes; a program still there after that is killed.
    void end() {
        hangUp();
        if (pid_ <= 0) return;
        // 200 checks 10 ms apart give the program about two seconds to react to the hang-up and
        // put its files in order before it is killed.
        for (int i = 0; i < 200; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                // Marks the process as reaped, so that the destructor's call after an explicit
                // end() neither waits nor signals again; the number may by then belong to another
                // process.
                pid_ = -1;
                return;
            }
            usleep(10000);
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int master_ = -1;
    Clock::time_point started_;
    std::string output_;
};

void removeLeftovers(const Subject& subject) {
    // A file that the run never made is no failure, and the error code keeps other trouble in the
    // clean-up from throwing.
    std::error_code ignored;
    for (const fs::path& file : subject.leftovers) fs::remove(file, ignored);
}

// The shared package loses the case files the last run made; a program with a package of its own
// loses only the files a new case got there.
fs::path prepareRun(const Subject& subject, const fs::path& dir) {
    // Such a subject may work on the prepared store, whose cases must survive the run, so its case
    // directory is never emptied here; only the listed leftovers go.
    if (!subject.dir.empty()) {
        removeLeftovers(subject);
        return subject.dir;
    }
    // Without this a program would open the case that the one before it saved, and show a
    // different first screen.
    for (const auto& entry : fs::directory_iterator(dir / "CASES")) fs::remove(entry.path());
    return dir;
}

// Plays one run from start to last figure. The Session is a local, so the program is hung up and
// reaped on every return, which runOnce relies on.
Run runOnceIn(const Subject& subject, const fs::path& dir, const Pauses& pauses) {
    Run run;
    // prepareRun is evaluated before the constructor runs, so the directories are in order when
    // the program starts.
    Session session(subject.argv, prepareRun(subject, dir), subject.env);
    if (!session.started()) {
        run.error = "cannot start";
        return run;
    }
    Session::Burst first = session.read(pauses.firstQuietMs, pauses.limitMs);
    // `last` is set only when bytes have come, so this test has to stand before its use.
    if (first.bytes == 0) {
        run.error = "no first screen";
        return run;
    }
    run.firstFrameMs = millisecondsBetween(session.startedAt(), first.last);
    run.firstBytes = first.bytes;
    run.firstWrites = session.writes();
    // The kernel counts write calls from the start of the process; what one key costs is the
    // difference of two readings. With 2 after the first frame, 3 after a move and 4 after the
    // digit, the digit cost one write.
    long writesBefore = run.firstWrites;
    for (const bench_step& step : subject.steps) {
        Clock::time_point typed = Clock::now();
        session.type(step.bytes);
        Session::Burst answer = session.read(pauses.keyQuietMs, pauses.limitMs);
        long writesNow = session.writes();
        if (answer.bytes == 0) {
            run.error = std::string("no answer to ") + (*step.name ? step.name : "a key");
            return run;
        }
        // A step with an empty name only brings the program to the place where the next key is
        // measured: it is typed and must be answered, but leaves no figures.
        if (*step.name) {
            run.keys[step.name] = {answer.bytes, writesNow - writesBefore,
                                   millisecondsBetween(typed, answer.last)};
        }
        // Moved on after unnamed steps too, or their writes would be charged to the next measured
        // key.
        writesBefore = writesNow;
    }
    if (subject.kind == Subject::Kind::Form) {
        // One row less (the form shows a notice), then the full size again: the form repaints
        // the page it is on in full.
        session.resize(BENCH_ROWS - 1, BENCH_COLUMNS);
        // The answer to the smaller size is read and dropped here; left unread, its bytes would be
        // counted with the full repaint.
        session.read(pauses.keyQuietMs, pauses.limitMs);
        writesBefore = session.writes();
        Clock::time_point resized = Clock::now();
        session.resize(BENCH_ROWS, BENCH_COLUMNS);
        Session::Burst repaint = session.read(pauses.keyQuietMs, pauses.limitMs);
        if (repaint.bytes == 0) {
            run.error = "no repaint after a resize";
            return run;
        }
        run.repaint = {repaint.bytes, session.writes() - writesBefore,
                       millisecondsBetween(resized, repaint.last)};
    }
    // Read while the process still exists: its /proc entries are gone once the Session has reaped
    // it.
    run.peakKib = session.peakKib();
    run.privateKib = session.privateKib();
    run.ok = true;
    return run;
}

// The removal waits until runOnceIn has returned and the program is gone, so that files written in
// reaction to the hang-up are caught as well.
Run runOnce(const Subject& subject, const fs::path& dir, const Pauses& pauses) {
    Run run = runOnceIn(subject, dir, pauses);
    removeLeftovers(subject);
    return run;
}

// callgrind's instruction count up to the first complete screen, and for the digit; the program
// is asked for a dump once it waits for a key.
struct Instructions {
    // -1 means not counted; millions() prints it as "-", and printTargets leaves such figures out
    // of its comparisons.
    long firstFrame = -1;
    long digit = -1;
};

// Runs a helper program found on PATH to its end and tells whether it exited with 0. Its output is
// thrown away, to keep the bench's own tables readable. It gets the bench's environment, unlike
// the measured programs.
bool runTool(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    bool ok = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The order of the tests matters: waitpid is called only after a successful spawn, and the
    // status is looked at only when it was filled in.
    return ok && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

long dumpedInstructions(const fs::path& file) {
    // The dump comes from another process, so its file may appear late: up to 500 waits of 10 ms,
    // five seconds in all.
    for (int i = 0; i < 500 && !fs::exists(file); ++i) usleep(10000);
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // The prefix is nine characters long, so "summary: 1234567" yields 1234567; if further
        // numbers follow on the line, stol stops before them.
        if (line.rfind("summary: ", 0) == 0) return std::stol(line.substr(9));
    }
    return -1;
}

// Runs the subject under callgrind and asks for a dump at each pause, so that each dump holds what
// was executed since the one before. A figure stays -1 when its dump cannot be had, and the bench
// goes on without it.
Instructions countInstructions(const Subject& subject, const fs::path& dir,
                               const fs::path& valgrind) {
    Instructions counted;
    fs::path runDir = prepareRun(subject, dir);
    fs::path out = runDir / "callgrind.out";
    std::vector<std::string> argv = {valgrind.string(), "--tool=callgrind",
                                     "--callgrind-out-file=" + out.string()};
    argv.insert(argv.end(), subject.argv.begin(), subject.argv.end());
    Session session(argv, runDir, subject.env);
    // Far longer pauses than in a timed run, because a program runs many times slower under
    // valgrind.
    if (!session.started() || session.read(2000, 60000).bytes == 0) return counted;
    std::string pid = std::to_string(session.pid());
    int dumps = 0;
    auto dump = [&]() {
        if (!runTool({"callgrind_control", "--dump", pid})) return -1L;
        // callgrind numbers its dumps and appends the number to the output file's name, so the
        // first is callgrind.out.1. The count goes up only after a dump was requested
        // successfully, which keeps it in step with the files.
        return dumpedInstructions(out.string() + "." + std::to_string(++dumps));
    };
    counted.firstFrame = dump();
    // A dump wakes the program that waits for a key, and that costs instructions of its own: a
    // dump with nothing typed since the last one counts them, and they are taken off the digit's.
    long idle = dump();
    // The steps before the digit are dumped as well, although their numbers are not kept:
    // otherwise their instructions would be part of the digit's dump.
    for (const bench_step& step : subject.steps) {
        session.type(step.bytes);
        session.read(1500, 30000);
        long instructions = dump();
        if (std::strcmp(step.name, "digit") == 0) {
            // A dump of 52,000 instructions with an idle one of 40,000 leaves 12,000 for the
            // digit. The lower bound of 0 keeps a noisy difference from looking like the -1 that
            // means not counted.
            if (instructions >= 0 && idle >= 0) counted.digit = std::max(0L, instructions - idle);
            break;
        }
    }
    // Ended here and not by the destructor: callgrind writes its last profile when the program
    // exits, and the loop below has to find that file too.
    session.end();
    removeLeftovers(subject);
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(runDir)) {
        // The prefix covers the main output file and the numbered dumps. The rest of the directory
        // stays, as it is a package that other runs may use.
        if (entry.path().filename().string().rfind("callgrind.out", 0) == 0) {
            fs::remove(entry.path(), ignored);
        }
    }
    return counted;
}

// Goes through PATH from left to right and returns the first entry where the program may be
// executed; with PATH unset there is nothing to search and the result is empty.
std::optional<fs::path> onPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        fs::path candidate = fs::path(dir) / program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

// A dialog form of 20 amount fields, the digit typed into the first.
Subject dialogSubject(const fs::path& dialog) {
    Subject subject;
    subject.label = kDialogLabel;
    subject.argv = {dialog.string(), "--form", "Amounts", "0", "0", "20"};
    // Each field takes eight arguments, so 20 fields add 160 to the six above. The field's number
    // is also its row, for the label and for the input beside it.
    for (int field = 1; field <= 20; ++field) {
        for (std::string item : {"Amount " + std::to_string(field), std::to_string(field),
                                 std::string("1"), std::string(""), std::to_string(field),
                                 std::string("12"), std::string("10"), std::string("10")}) {
            subject.argv.push_back(item);
        }
    }
    subject.steps = {{"digit", "5"}};
    subject.floorLabel = "floor, WAGEPLAN";
    return subject;
}

// Takes a copy, so sorting does not disturb the caller's order of rounds. {3, 1, 2} gives 2, {1,
// 2, 3, 4} gives 2.5, and an empty list gives 0.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Everything measured of one program over all rounds.
struct Result {
    // Points into main's subject vector, not owned: adding to that vector while results exist
    // could move its elements and leave this dangling.
    const Subject* subject;
    // main empties this when a run fails, so a result has either its runs or an error. Printing
    // code asks runs.empty() to tell which.
    std::vector<Run> runs;
    Instructions instructions;
    std::string error;

    template <typename Get>
    double medianOf(Get get) const {
        std::vector<double> values;
        for (const Run& run : runs) values.push_back(static_cast<double>(get(run)));
        return median(values);
    }
    double firstFrameMs() const {
        return medianOf([](const Run& r) { return r.firstFrameMs; });
    }
    // Counts are rounded because the median of an even number of rounds can lie between two of
    // them: 10 and 11 give 10.5, reported as 11.
    long firstBytes() const {
        return std::lround(medianOf([](const Run& r) { return r.firstBytes; }));
    }
    long firstWrites() const {
        return std::lround(medianOf([](const Run& r) { return r.firstWrites; }));
    }
    // The first run speaks for the others: a run is kept only if it went through all of the
    // subject's steps, and those do not change between rounds.
    bool hasKey(const std::string& key) const {
        return !runs.empty() && runs.front().keys.count(key) > 0;
    }
    // Throws for a key that was not recorded, so ask hasKey first or be sure of the subject's
    // steps. With no runs, every figure is 0.
    KeyFigures key(const std::string& key) const {
        return {std::lround(medianOf([&](const Run& r) { return r.keys.at(key).bytes; })),
                std::lround(medianOf([&](const Run& r) { return r.keys.at(key).writes; })),
                medianOf([&](const Run& r) { return r.keys.at(key).ms; })};
    }
    // The full repaint of the page Page Down led to: the form's own after a resize, the floor's
    // as it paints a first screen; none for the others.
    std::optional<KeyFigures> repaint() const {
        if (runs.empty()) return std::nullopt;
        if (subject->kind == Subject::Kind::Form) {
            return KeyFigures{std::lround(medianOf([](const Run& r) { return r.repaint.bytes; })),
                              std::lround(medianOf([](const Run& r) { return r.repaint.writes; })),
                              medianOf([](const Run& r) { return r.repaint.ms; })};
        }
        // The form pointer used from here on has to be set for a Floor; main does so for each one
        // it lists.
        if (subject->kind != Subject::Kind::Floor) return std::nullopt;
        const bench_form& form = *subject->form;
        for (int i = 0; i < form.step_count; ++i) {
            if (std::strcmp(form.steps[i].name, "page_down") != 0) continue;
            // Only the length of the painted output is wanted, so one static buffer serves each
            // call and is overwritten by the next.
            static char out[BENCH_PAINT_MAX];
            bench_terminal terminal{0, 0, -1, -1, -1, -1};
            // screens[0] is what the program starts with, so step i leads to screens[i + 1]: for a
            // Page Down at index 2, screens[3] is painted.
            long bytes =
                static_cast<long>(bench_paint(out, nullptr, &form.screens[i + 1], &terminal));
            // Only the byte count comes from painting; the one write and the zero time are set by
            // hand, and printTables therefore shows the bytes alone for a floor.
            return KeyFigures{bytes, 1, 0};
        }
        return std::nullopt;
    }
};

std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string millions(long instructions) {
    // -1 gives "-", 950000 gives "950 k" and 1234567 gives "1.23 M".
    if (instructions < 0) return "-";
    if (instructions < 1000000) return fixed(instructions / 1000.0, 0) + " k";
    return fixed(instructions / 1e6, 2) + " M";
}

// Returns nothing for a program that is not in the list and for one that failed, so callers have a
// single test for "no figures". Labels must be unique, as the first match wins.
const Result* findResult(const std::vector<Result>& results, const std::string& label) {
    for (const Result& result : results) {
        if (result.subject->label == label && !result.runs.empty()) return &result;
    }
    return nullptr;
}

// The ratio of the medians of the same rounds.
double ratioToFloor(const std::vector<Result>& results, const Result& result) {
    const Result* floor = findResult(results, result.subject->floorLabel);
    // 0 stands for "no ratio" and is printed as "-". A floor names itself as its floor, which
    // gives 1.00 in its own row.
    if (floor == nullptr || result.runs.empty()) return 0;
    return result.firstFrameMs() / floor->firstFrameMs();
}

std::string figures(const KeyFigures& f) {
    return std::to_string(f.bytes) + " B, " + std::to_string(f.writes) + " w, " + fixed(f.ms, 2) +
           " ms";
}

void printTables(const std::vector<Result>& results, int rounds) {
    std::cout << "\n80x25 pseudo-terminal, xterm-256color, C.UTF-8; " << rounds
              << " interleaved round(s); times are medians; B bytes, w write calls; memory is "
                 "the peak resident size and the private part of it.\n\n"
              << "| program | first frame | x floor | first-frame bytes | first-frame writes | "
                 "peak memory | instructions to first frame | instructions per digit |\n"
              << "|---|---|---|---|---|---|---|---|\n";
    for (const Result& result : results) {
        if (result.subject->group != Subject::Group::Programs) continue;
        std::cout << "| " << result.subject->label << " | ";
        // A failed program keeps its row, with the error in place of the figures; the empty cells
        // bring the row to the header's eight columns.
        if (result.runs.empty()) {
            std::cout << result.error << " | | | | | | |\n";
            continue;
        }
        double ratio = ratioToFloor(results, result);
        std::cout << fixed(result.firstFrameMs(), 2) << " ms | "
                  << (ratio > 0 ? fixed(ratio, 2) : std::string("-")) << " | "
                  << result.firstBytes() << " | " << result.firstWrites() << " | "
                  << std::lround(result.medianOf([](const Run& r) { return r.peakKib; }))
                  << " KiB ("
                  << std::lround(result.medianOf([](const Run& r) { return r.privateKib; }))
                  << " private) | " << millions(result.instructions.firstFrame) << " | "
                  << millions(result.instructions.digit) << " |\n";
    }
    std::cout << "\n| program | digit in an amount | Enter | Page Down | that page repainted in "
                 "full |\n|---|---|---|---|---|\n";
    for (const Result& result : results) {
        // Failed programs are left out of this second table, since the first has already shown
        // their errors.
        if (result.runs.empty() || result.subject->group != Subject::Group::Programs) continue;
        std::cout << "| " << result.subject->label;
        for (const char* key : kMeasuredKeys) {
            std::cout << " | " << (result.hasKey(key) ? figures(result.key(key)) : "-");
        }
        std::optional<KeyFigures> repaint = result.repaint();
        std::cout << " | "
                  << (!repaint ? std::string("-")
                      : result.subject->kind == Subject::Kind::Floor
                          ? std::to_string(repaint->bytes) + " B"
                          : figures(*repaint))
                  << " |\n";
    }
}

// Puts a backslash before quotes and backslashes, so a text C:\CASES is written as C:\\CASES. The
// error texts that reach it are single lines.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string jsonFigures(const KeyFigures& f) {
    return "{\"bytes\": " + std::to_string(f.bytes) + ", \"writes\": " + std::to_string(f.writes) +
           ", \"median_ms\": " + fixed(f.ms, 3) + "}";
}

// An office's case store: a directory of one case beside one of 10,000 cases (the four data files
// of each), and one of the cases a batch prints, all on the same file system as the package.
constexpr int kBigCaseCount = 10000;
// These two spell out kBigCaseCount and four times that number, one file for each of the data
// extensions. Nothing derives them, so they change together with the count, as do the labels that
// name the 10,000-case directory.
constexpr const char* kBigCases = "10,000";
constexpr const char* kBigFiles = "40,000";
constexpr const char* kDataExtensions[] = {".I13", ".IN2", ".EXA", ".IN3"};
constexpr const char* kPrintFormats[] = {"text", "json", "pdf"};

// A letter and five digits: 'C' and 42 give "C00042". The store writes its cases under these
// names, and the subjects and CASEPRINT runs find them by calling this with the same letter and
// number.
std::string numberedName(char letter, int number) {
    char name[16];
    std::snprintf(name, sizeof name, "%c%05d", letter, number);
    return name;
}

// A file that is missing or cannot be read gives an empty string, the same as an empty file;
// makeOfficeStore treats both as a failure.
std::string readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Expects one write call to take everything, so a short write, as on a full disk, is reported as a
// failure.
bool writeWhole(const fs::path& file, const std::string& bytes) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    // The close stands first so that it happens even after a failed write; an error that shows
    // only on closing counts as well.
    return ::close(fd) == 0 && ok;
}

// Tells the programs which directory stands for drive C. CASEFILL, given C:\CASES\SAMPLE under
// this setting, leaves its files where makeOfficeStore reads them, in the CASES directory under
// `drive`.
std::string driveSetting(const fs::path& drive) { return "CASEDESK_DRIVE_C=" + drive.string(); }

// A package directory of its own: the help files and a SETUP.DAT for C:\CASES\<caseName>.
fs::path makePackage(const fs::path& root, const std::string& name, const std::string& caseName) {
    fs::path dir = root / name;
    // Creates missing parents too, so `root` itself need not exist, as with the typing sessions'
    // directory. A name can be used once under a root: fs::copy throws when the help file is
    // already there.
    fs::create_directories(dir / "CASES");
    for (const auto& entry : fs::directory_iterator(BENCH_HELP_DIR)) {
        if (entry.path().extension() == ".OVL")
            fs::copy(entry.path(), dir / entry.path().filename());
    }
    writeWhole(dir / "SETUP.DAT", shell::formatSetupRecord("C", "CASES\\", caseName));
    return dir;
}

// A program run to its end with standard input empty and its output in files.
struct Finished {
    // True only for a normal exit with status 0. The time is set for a failed program too, and
    // stays 0 when it could not be started or waited for.
    bool ok = false;
    double ms = 0;
};

// The time covers everything from the fork to the exit, so for a short program the cost of
// starting the process is a real part of it. The wait has no limit: a program that does not end
// holds up the bench.
Finished runToEnd(const std::vector<std::string>& argv, const fs::path& dir,
                  const std::vector<std::string>& extraEnv, const fs::path& out,
                  const fs::path& err) {
    std::vector<std::string> env = programEnvironment();
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    args.push_back(nullptr);
    envp.push_back(nullptr);
    Finished finished;
    Clock::time_point start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        // Opened before the chdir, so relative output paths are taken from the bench's directory
        // and not from `dir`.
        int in = ::open("/dev/null", O_RDONLY);
        int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Statuses 126 and 127 tell a redirection that failed from a program that could not be
        // run; either way `ok` comes out false.
        if (in < 0 || o < 0 || e < 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0)
            _exit(126);
        if (chdir(dir.c_str()) == 0) execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return finished;
    finished.ms = millisecondsBetween(start, Clock::now());
    finished.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return finished;
}

// 1000 as "1,000".
std::string grouped(long number) {
    // Commas go in from the right, so no insertion shifts a position still to come: 1234567
    // becomes "1234,567" and then "1,234,567".
    std::string digits = std::to_string(number);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
    return digits;
}

// Without a line feed, find returns npos and substr gives the whole text.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// When `error` is set, the fields filled after that point keep their defaults, and main leaves out
// all office subjects and tables. The directories under `root` are main's to remove.
struct OfficeStore {
    fs::path root;
    fs::path oneDrive, bigDrive, batchDrive;  // each holds CASES/
    int batchCases = 0;
    double madeInSeconds = 0;
    bool batchOption = false;  // CASEPRINT takes --cases
    std::string error;
};

// The sample case's four data files as CASEFILL fills them in, copied to every case of the big
// directory and of the batch's.
OfficeStore makeOfficeStore(int batchCases) {
    OfficeStore store;
    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
    // X's.
    char pattern[] = "/tmp/bench-office.XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("cannot make a directory in /tmp");
    store.root = pattern;
    store.oneDrive = store.root / "one";
    store.bigDrive = store.root / "big";
    store.batchDrive = store.root / "batch";
    for (const fs::path& drive : {store.oneDrive, store.bigDrive, store.batchDrive})
        fs::create_directories(drive / "CASES");
    fs::path fill = makePackage(store.root, "fill", "SAMPLE");
    // Runs first, as its output is the model for the copies. It writes to the one-case drive,
    // which therefore ends up holding SAMPLE and no other case.
    Finished filled = runToEnd({std::string(BENCH_FORM_DIR) + "/CASEFILL", "--case",
                                "C:\\CASES\\SAMPLE", "--input", BENCH_SAMPLE_CASE},
                               fill, {driveSetting(store.oneDrive)}, store.root / "fill.out",
                               store.root / "fill.err");
    if (!filled.ok) {
        store.error = "CASEFILL: " + firstLine(readWhole(store.root / "fill.err"));
        return store;
    }
    std::vector<std::string> records;
    for (const char* extension : kDataExtensions) {
        records.push_back(
            readWhole(store.oneDrive / "CASES" / (std::string("SAMPLE") + extension)));
        // The name of the first file that is missing or empty is reported; copying it 10,000 times
        // would only give programs cases they cannot use.
        if (records.back().empty()) {
            store.error = std::string("CASEFILL wrote no SAMPLE") + extension;
            return store;
        }
    }
    // Times the writing of the big directory and of the batch's together, without CASEFILL's own
    // run.
    Clock::time_point start = Clock::now();
    auto fillDirectory = [&](const fs::path& drive, char letter, int count) {
        for (int number = 0; number < count; ++number) {
            std::string name = numberedName(letter, number);
            for (size_t e = 0; e < records.size(); ++e) {
                // records[e] belongs to kDataExtensions[e], since the records were read in the
                // order of that list.
                if (!writeWhole(drive / "CASES" / (name + kDataExtensions[e]), records[e]))
                    return false;
            }
        }
        return true;
    };
    if (!fillDirectory(store.bigDrive, 'C', kBigCaseCount) ||
        !fillDirectory(store.batchDrive, 'B', batchCases)) {
        store.error = "cannot write the case directories";
        return store;
    }
    store.batchCases = batchCases;
    store.madeInSeconds = millisecondsBetween(start, Clock::now()) / 1000;
    Finished help = runToEnd({std::string(BENCH_FORM_DIR) + "/CASEPRINT", "--help"}, store.root, {},
                             store.root / "help.out", store.root / "help.err");
    // Looks for the option in the help text, so a CASEPRINT without it is still timed one process
    // at a time. A help text that has only "--case" does not match, because the final s is part of
    // the search.
    store.batchOption =
        help.ok && readWhole(store.root / "help.out").find("--cases") != std::string::npos;
    return store;
}

// Used when the subjects are made and again when tables, JSON and targets look them up, so that
// the texts cannot drift apart.
const std::string kLauncherLabel = "CASEDESK.EXE, the sample case";
const std::string kLauncherBigLabel = "CASEDESK.EXE, a case of the 10,000-case directory";

// Makes the label for the subject and for each later look-up. For (true, false) it is "WAGEPLAN, a
// case in the one-case directory".
std::string caseDirectoryLabel(bool existing, bool big) {
    return std::string("WAGEPLAN, ") + (existing ? "a case" : "a new case") +
           (big ? " in the 10,000-case directory" : " in the one-case directory");
}

// WAGEPLAN on an existing and a new case in each directory, and the launcher on the sample case
// (and on one of the big directory), each in a package of its own that names its case.
void addOfficeSubjects(std::vector<Subject>& subjects, const OfficeStore& store) {
    const bench_form& wageplan = bench_forms[0];
    for (bool big : {false, true}) {
        const fs::path& drive = big ? store.bigDrive : store.oneDrive;
        for (bool existing : {true, false}) {
            // A new case has the same name in both directories and exists in neither. The existing
            // one is taken from the middle of the big directory, C05000, where a search from
            // either end would have the farthest to go.
            std::string name = !existing ? "NEWCASE"
                               : big     ? numberedName('C', kBigCaseCount / 2)
                                         : "SAMPLE";
            Subject subject;
            subject.label = caseDirectoryLabel(existing, big);
            subject.argv = {std::string(BENCH_FORM_DIR) + "/WAGEPLAN"};
            subject.form = &wageplan;
            // Spelled out here and in the other places that compare with it; it matches main's
            // "floor, " plus form name only while bench_forms[0] is named WAGEPLAN.
            subject.floorLabel = "floor, WAGEPLAN";
            // The kind stays Other and the steps stay empty, so a run of these subjects is its
            // first frame and nothing more.
            subject.group = Subject::Group::CaseDirectory;
            subject.dir = makePackage(
                store.root,
                std::string("form-") + (big ? "big-" : "one-") + (existing ? "old" : "new"), name);
            subject.env = {driveSetting(drive)};
            // What the form may create for the new case must go after each run, or the next round
            // would open an existing case under the label of a new one.
            if (!existing) {
                for (const char* file : {"NEWCASE.I13", "NEWCASE.I13.unsaved"})
                    subject.leftovers.push_back(drive / "CASES" / file);
            }
            subjects.push_back(subject);
        }
        // Gets the same case as the existing-case WAGEPLAN subject on this drive, which is what
        // makes the ratio between the two meaningful.
        Subject launcher;
        launcher.label = big ? kLauncherBigLabel : kLauncherLabel;
        launcher.argv = {std::string(BENCH_FORM_DIR) + "/CASEDESK.EXE"};
        launcher.floorLabel = "floor, WAGEPLAN";
        launcher.group = Subject::Group::Launcher;
        launcher.dir = makePackage(store.root, big ? "desk-big" : "desk-one",
                                   big ? numberedName('C', kBigCaseCount / 2) : "SAMPLE");
        launcher.env = {driveSetting(drive)};
        subjects.push_back(launcher);
    }
}

// CASEPRINT's time per case: one process per case in each directory, and a batch in one process.
struct PrintFigures {
    std::vector<double> one, big;  // ms per process
    std::vector<double> batch;     // ms per case, --cases over the batch directory
    std::vector<double> manyCase;  // ms per case, --case given for as many cases of the big one
};

struct PrintResults {
    std::map<std::string, PrintFigures> formats;
    int batchCases = 0;
    bool batchOption = false;
    std::string error;
};

// Compares the extension with its dot and in exact case, so ".PDF" leaves the data files alone.
// Errors on single files are ignored.
void removeFiles(const fs::path& directory, const std::string& extension) {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(directory)) {
        if (entry.path().extension() == extension) fs::remove(entry.path(), ignored);
    }
}

// Times single processes first, with format and directory interleaved, then the batch and the run
// with many --case options if CASEPRINT has --cases. After a failure no further round begins, and
// the figures gathered so far are returned with the error.
PrintResults timeCasePrint(const OfficeStore& store, int rounds, int batchRounds) {
    PrintResults results;
    results.batchCases = store.batchCases;
    results.batchOption = store.batchOption;
    const std::string program = std::string(BENCH_FORM_DIR) + "/CASEPRINT";
    fs::path onePackage = makePackage(store.root, "print-one", "SAMPLE");
    fs::path bigPackage = makePackage(store.root, "print-big", numberedName('C', 0));
    fs::path batchPackage = makePackage(store.root, "print-batch", numberedName('B', 0));
    // One error file serves all runs: each run truncates it, so it has to be read right after the
    // run that failed, as the lambda does.
    const fs::path out = "/dev/null", err = store.root / "print.err";
    auto run = [&](const std::vector<std::string>& argv, const fs::path& package,
                   const fs::path& drive) {
        Finished finished = runToEnd(argv, package, {driveSetting(drive)}, out, err);
        // Only the first failure is kept, since later ones may be its consequences.
        if (!finished.ok && results.error.empty())
            results.error = "CASEPRINT " + argv[1] + " ...: " + firstLine(readWhole(err));
        return finished.ms;
    };
    for (int round = 0; round < rounds && results.error.empty(); ++round) {
        for (int k = 0; k < 6; ++k) {
            // Six combinations: the remainder by 3 picks the format, and 3 or more means the big
            // directory. The start shifts by one each round, so none is always first. In round 1,
            // k = 2 gives 3: text, in the big directory, case (613 + 291) % 10000, that is C00904.
            int which = (k + round) % 6;
            std::string format = kPrintFormats[which % 3];
            bool big = which >= 3;
            // A different case of the big directory each time, as an office's exports go.
            std::string name = big ? numberedName('C', (round * 613 + which * 97) % kBigCaseCount)
                                   : std::string("SAMPLE");
            const fs::path& drive = big ? store.bigDrive : store.oneDrive;
            double ms = run({program, "--case", "C:\\CASES\\" + name, "--format", format},
                            big ? bigPackage : onePackage, drive);
            (big ? results.formats[format].big : results.formats[format].one).push_back(ms);
            // The PDF lands beside the data files; removed, it neither makes the directory grow
            // from round to round nor stands in the way of the next export of that case.
            if (format == "pdf") fs::remove(drive / "CASES" / (name + ".PDF"));
        }
    }
    // Also keeps the divisions by batchCases below from dividing by zero.
    if (!store.batchOption || store.batchCases == 0) return results;
    std::vector<std::string> many = {program, "--format", "text"};
    for (int i = 0; i < store.batchCases; ++i) {
        many.push_back("--case");
        // Spreads the cases evenly over the big directory: 1000 of them are 10 apart, C00000,
        // C00010 and so on to C09990. The batch must not be larger than the directory, or the
        // integer division would give a step of 0.
        many.push_back("C:\\CASES\\" + numberedName('C', i * (kBigCaseCount / store.batchCases)));
    }
    for (int round = 0; round < batchRounds && results.error.empty(); ++round) {
        for (const char* format : kPrintFormats) {
            double ms = run({program, "--cases", "C:\\CASES\\", "--format", format}, batchPackage,
                            store.batchDrive);
            // One process did all the cases, so its time is shared out: 2500 ms for 1000 cases
            // count as 2.5 ms, start-up included.
            results.formats[format].batch.push_back(ms / store.batchCases);
            // Each round has to write its PDFs anew, as the first one did.
            if (std::strcmp(format, "pdf") == 0) removeFiles(store.batchDrive / "CASES", ".PDF");
        }
        double ms = run(many, bigPackage, store.bigDrive);
        results.formats["text"].manyCase.push_back(ms / store.batchCases);
    }
    return results;
}

// Many sessions typing at once: each WAGEPLAN in a pseudo-terminal and a package of its own, keys
// typed at a steady rate into its first amount field (a digit, another, Backspace, the digit
// again, ...), each key's echo timed from the key's write to the first byte that answers it.
struct TypingFigures {
    int sessions = 0;
    int keysPerSecondEach = 0;
    double seconds = 0;
    long keys = 0;
    long unanswered = 0;     // no echo before the session's next key was due
    int silentSessions = 0;  // sessions that echoed no key at all
    std::vector<double> latencyMs;
    double cpuMicrosecondsPerKey = 0;
    long pssKib = 0, rssKib = 0;  // per session, the mean
    std::string error;

    // The sample nearest to the wanted rank, without interpolation. With five samples, p = 0.5
    // gives index 2, the middle one, and p = 0.99 gives 4.46, cut to 4, the slowest. No samples
    // give 0.
    double percentile(double p) const {
        if (latencyMs.empty()) return 0;
        std::vector<double> sorted = latencyMs;
        std::sort(sorted.begin(), sorted.end());
        size_t index = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
        return sorted[std::min(index, sorted.size() - 1)];
    }
};

// For files that consist of bare numbers, such as schedstat, whose first is the time spent on the
// processor in nanoseconds. Gives -1 when the file cannot be opened.
long procFirstNumber(pid_t pid, const char* file) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    long value = -1;
    in >> value;
    return value;
}

// Reads what every session has sent until each has shown something and all have been quiet for
// a moment while waiting for a key; false when that takes longer than `limitMs`.
bool settle(std::vector<std::unique_ptr<Session>>& sessions, int limitMs) {
    Clock::time_point limit = Clock::now() + std::chrono::milliseconds(limitMs);
    // Starts out false on every call, so after a key each session must send something new; what it
    // sent before does not count.
    std::vector<bool> heard(sessions.size(), false);
    Clock::time_point lastOutput = Clock::now();
    std::vector<pollfd> fds;
    for (const auto& session : sessions) fds.push_back({session->master(), POLLIN, 0});
    for (;;) {
        if (Clock::now() >= limit) return false;
        int ready = ::poll(fds.data(), fds.size(), 100);
        if (ready < 0) return false;
        if (ready == 0) {
            // Three conditions together: each session was heard, none has sent anything for 100
            // ms, and each is blocked waiting for input. The last one keeps a session that is
            // merely slow on a crowded machine from passing as finished.
            bool all = std::all_of(heard.begin(), heard.end(), [](bool h) { return h; });
            if (all && millisecondsBetween(lastOutput, Clock::now()) >= 100 &&
                std::all_of(sessions.begin(), sessions.end(),
                            [](const auto& s) { return s->waitingForInput(); }))
                return true;
            continue;
        }
        for (size_t i = 0; i < fds.size(); ++i) {
            // A hang-up or an error is let through to the read, whose result then ends the wait.
            // Skipped, it would make poll return at once, over and over.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[65536];
            ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) return false;  // a session has ended
            heard[i] = true;
            lastOutput = Clock::now();
        }
    }
}

// Brings all sessions to the amount field, then types from a single thread: one loop sends each
// key when it is due and polls all terminals for echoes in between. On an early return the
// sessions are ended by their destructors, and `error` says how far it got.
TypingFigures typeInSessions(const fs::path& root, int count, double seconds,
                             int keysPerSecondEach) {
    TypingFigures figures;
    figures.sessions = count;
    figures.seconds = seconds;
    figures.keysPerSecondEach = keysPerSecondEach;
    const bench_form& wageplan = bench_forms[0];
    std::vector<std::unique_ptr<Session>> sessions;
    for (int i = 0; i < count; ++i) {
        // A directory for each session, so that they do not share a package's files while they run
        // side by side.
        fs::path package = makePackage(root, "typist" + std::to_string(i), "TYPIST");
        sessions.push_back(std::make_unique<Session>(
            std::vector<std::string>{std::string(BENCH_FORM_DIR) + "/WAGEPLAN"}, package));
        if (!sessions.back()->started()) {
            figures.error = "cannot start session " + std::to_string(i + 1);
            return figures;
        }
    }
    if (!settle(sessions, 30000)) {
        figures.error = "not every session showed its first screen";
        return figures;
    }
    // Types the form's steps up to, not including, the one named "digit", which leaves the cursor
    // where the digit belongs. All sessions take a step together, and each must answer before the
    // next.
    for (int s = 0; s < wageplan.step_count && std::strcmp(wageplan.steps[s].name, "digit"); ++s) {
        for (auto& session : sessions) session->type(wageplan.steps[s].bytes);
        if (!settle(sessions, 30000)) {
            figures.error = "not every session reached the first amount field";
            return figures;
        }
    }
    // The processor time used so far, for starting up and moving to the field, is taken off later,
    // so that only the typing is charged to the keys.
    long runtimeBefore = 0;
    for (const auto& session : sessions)
        runtimeBefore += procFirstNumber(session->pid(), "schedstat");

    // The time between two keys of one session: at 10 a second, 100 ms.
    const auto interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / keysPerSecondEach));
    std::vector<pollfd> fds;
    for (const auto& session : sessions) fds.push_back({session->master(), POLLIN, 0});
    const size_t n = sessions.size();
    std::vector<Clock::time_point> due(n), written(n);
    std::vector<bool> pending(n, false);
    std::vector<long> typed(n, 0), answered(n, 0);
    Clock::time_point start = Clock::now() + std::chrono::milliseconds(50);
    Clock::time_point end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    // Spreads the sessions' first keys over one interval, so that they do not all type in the same
    // instant: 200 sessions at 100 ms start half a millisecond apart, session 100 at 50 ms.
    for (size_t i = 0; i < n; ++i)
        due[i] = start + interval * static_cast<long>(i) / static_cast<long>(n);
    for (;;) {
        Clock::time_point now = Clock::now();
        bool typing = now < end;
        // Once the typing time is over, the loop goes on only for echoes still owed, and for two
        // seconds at the longest.
        if (!typing && std::none_of(pending.begin(), pending.end(), [](bool p) { return p; }))
            break;
        if (!typing && now >= end + std::chrono::seconds(2)) break;
        if (typing) {
            for (size_t i = 0; i < n; ++i) {
                if (now < due[i]) continue;
                // A session has one key outstanding at a time. When the next is due before an echo
                // has come, the old one is counted as unanswered.
                if (pending[i]) ++figures.unanswered;
                long k = typed[i]++;
                // The field goes 1, 12, 1, 12 and so on: the keys never fill it up, and each one
                // changes what it shows.
                const char* key = k == 0 ? "1" : k % 2 ? "2" : "\x7f";
                // Taken right before the write, so that the work of the loop for other sessions is
                // not part of this key's latency.
                written[i] = Clock::now();
                sessions[i]->type(key);
                pending[i] = true;
                ++figures.keys;
                // Counted from the planned time and not from now, so one late key does not delay
                // all that follow.
                due[i] += interval;
            }
        }
        Clock::time_point next = end + std::chrono::seconds(2);
        if (typing) next = *std::min_element(due.begin(), due.end());
        // Cut to whole milliseconds, so the loop wakes a little early rather than late for the
        // next key.
        int wait = static_cast<int>(std::max(0.0, millisecondsBetween(Clock::now(), next)));
        // The cap of 50 ms limits how late the loop notices that the typing time is over.
        int ready = ::poll(fds.data(), fds.size(), std::min(wait, 50));
        if (ready < 0) break;
        if (ready == 0) continue;
        // One time for all terminals that were ready together: reading out one session's echo is
        // not added to the latency of the next.
        Clock::time_point arrived = Clock::now();
        for (size_t i = 0; i < n; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[65536];
            ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got <= 0) {
                figures.error = "session " + std::to_string(i + 1) + " ended while typing";
                return figures;
            }
            // The first bytes after a key stop its clock. The rest of a longer echo, and any
            // output with no key outstanding, is still read, so the terminal's buffer does not
            // fill up and block the program.
            if (pending[i]) {
                figures.latencyMs.push_back(millisecondsBetween(written[i], arrived));
                pending[i] = false;
                ++answered[i];
            }
        }
    }
    for (size_t i = 0; i < n; ++i) {
        // Keys without an echo when the final wait ran out; those overtaken by the next key were
        // counted in the loop.
        if (pending[i]) ++figures.unanswered;
        if (answered[i] == 0) ++figures.silentSessions;
    }
    long runtimeAfter = 0;
    long pss = 0, rss = 0;
    for (const auto& session : sessions) {
        // Read before the hang-up, while the processes and their /proc files are still there.
        runtimeAfter += procFirstNumber(session->pid(), "schedstat");
        pss += procField(session->pid(), "smaps_rollup", "Pss:");
        rss += procField(session->pid(), "status", "VmRSS:");
    }
    // schedstat counts nanoseconds, hence the division by 1000: 900,000,000 ns over 6000 keys are
    // 150 microseconds a key.
    if (figures.keys > 0)
        figures.cpuMicrosecondsPerKey =
            static_cast<double>(runtimeAfter - runtimeBefore) / 1000.0 / figures.keys;
    figures.pssKib = pss / count;
    figures.rssKib = rss / count;
    // Hang up on every session at once, then wait for them all.
    for (auto& session : sessions) session->hangUp();
    // The destructors reap the processes now. A process may still hold the masters of sessions
    // started before it, inherited over the fork, so an earlier terminal may see its hang-up only
    // when later processes are gone. With every master closed first, they can go one after another
    // without each waiting out end()'s two seconds.
    return figures;
}

// Like ratioToFloor for any two programs: 0 when either has no figures, so the results of
// findResult can be passed in unchecked.
double medianRatio(const Result* of, const Result* to) {
    if (of == nullptr || to == nullptr) return 0;
    return of->firstFrameMs() / to->firstFrameMs();
}

// 0 is the mark for a missing ratio, so it is shown as a dash and not as a very good result.
std::string ratioText(double ratio) { return ratio > 0 ? fixed(ratio, 2) : std::string("-"); }

std::string msText(const std::vector<double>& values, int decimals = 2) {
    return values.empty() ? std::string("-") : fixed(median(values), decimals) + " ms";
}

// The last test keeps a median of 0 from becoming a divisor.
double ratioOfMedians(const std::vector<double>& of, const std::vector<double>& to) {
    if (of.empty() || to.empty() || median(to) <= 0) return 0;
    return median(of) / median(to);
}

// Prints four parts from figures already gathered, and measures nothing. A missing result leaves a
// dash or "no figures", so one failed program does not cost the others their rows. The limits in
// the headings are plain text; printTargets holds the numbers that are compared.
void printOfficeTables(const std::vector<Result>& results, const PrintResults& prints,
                       const TypingFigures& typing, const OfficeStore& store) {
    std::cout << "\nA case directory of one case against one of " << kBigCases << " cases ("
              << kBigFiles << " files, made in " << fixed(store.madeInSeconds, 1)
              << " s): WAGEPLAN's first frame, medians of the same rounds.\n\n"
              << "| case | one-case directory | " << kBigCases
              << "-case directory | ratio (at most 1.5) |\n|---|---|---|---|\n";
    for (bool existing : {true, false}) {
        const Result* one = findResult(results, caseDirectoryLabel(existing, false));
        const Result* big = findResult(results, caseDirectoryLabel(existing, true));
        std::cout << "| " << (existing ? "an existing case" : "a new case") << " | "
                  << (one ? fixed(one->firstFrameMs(), 2) + " ms" : "-") << " | "
                  << (big ? fixed(big->firstFrameMs(), 2) + " ms" : "-") << " | "
                  << ratioText(medianRatio(big, one)) << " |\n";
    }

    const Result* form = findResult(results, caseDirectoryLabel(true, false));
    std::cout << "\nThe launcher's first frame against WAGEPLAN's on the same case, in the same "
                 "rounds.\n\n| program | first frame | x floor | x WAGEPLAN (at most 1.2) | "
                 "first-frame writes | peak memory | instructions to first frame |\n"
                 "|---|---|---|---|---|---|---|\n";
    // The last row is WAGEPLAN itself, the base of the comparison, so its own ratio is 1.00; its
    // instructions show "-", as main counts none for that group.
    for (const std::string& label :
         {kLauncherLabel, kLauncherBigLabel, caseDirectoryLabel(true, false)}) {
        const Result* result = findResult(results, label);
        if (result == nullptr) {
            std::cout << "| " << label << " | no figures | | | | | |\n";
            continue;
        }
        std::cout << "| " << label << " | " << fixed(result->firstFrameMs(), 2) << " ms | "
                  << ratioText(ratioToFloor(results, *result)) << " | "
                  << ratioText(medianRatio(result, form)) << " | " << result->firstWrites() << " | "
                  << std::lround(result->medianOf([](const Run& r) { return r.peakKib; }))
                  << " KiB | " << millions(result->instructions.firstFrame) << " |\n";
    }

    std::cout << "\nCASEPRINT per case, standard output to /dev/null (the PDF beside the data "
                 "files): one process per case in each directory, and ";
    if (!prints.batchOption) {
        std::cout << "no batch.\nbatch: CASEPRINT has no --cases\n";
    } else {
        std::cout << "a batch of " << grouped(prints.batchCases)
                  << " cases in one process (--cases over a directory of as many; the time per "
                     "case).\n";
    }
    std::cout << "\n| format | one process, one-case directory | one process, " << kBigCases
              << "-case directory | ratio (at most 1.5) | batch, per case | batch / one "
                 "process (at most 0.2) |\n|---|---|---|---|---|---|\n";
    for (const char* format : kPrintFormats) {
        auto found = prints.formats.find(format);
        // A format is absent when no run of it was made; indexing the map instead would need a
        // non-const one and add an empty entry.
        if (found == prints.formats.end()) continue;
        const PrintFigures& f = found->second;
        std::cout << "| " << format << " | " << msText(f.one) << " | " << msText(f.big) << " | "
                  << ratioText(ratioOfMedians(f.big, f.one)) << " | " << msText(f.batch, 3) << " | "
                  << ratioText(ratioOfMedians(f.batch, f.one)) << " |\n";
    }
    auto text = prints.formats.find("text");
    if (text != prints.formats.end() && !text->second.manyCase.empty()) {
        std::cout << "\n--case given " << grouped(prints.batchCases) << " times, cases of the "
                  << kBigCases << "-case directory, text: " << msText(text->second.manyCase, 3)
                  << " per case\n";
    }
    // Printed below the figures, which may then rest on fewer rounds than planned.
    if (!prints.error.empty()) std::cout << prints.error << "\n";

    std::cout << "\n"
              << typing.sessions << " sessions typing, each WAGEPLAN in a pseudo-terminal "
              << "of its own, " << typing.keysPerSecondEach << " keys a second each for "
              << fixed(typing.seconds, 0)
              << " s into an amount field; latency from a key's "
                 "write to its echo's first byte; memory per session, the mean.\n\n"
              << "| sessions | keys typed | keys a second | echo p50 | echo p99 | unanswered | "
                 "CPU a key | PSS a session | RSS a session |\n|---|---|---|---|---|---|---|---|"
                 "---|\n";
    // The row names the failure in place of the figures, since those gathered before it describe
    // only part of the typing.
    if (!typing.error.empty()) {
        std::cout << "| " << typing.sessions << " | " << typing.error << " | | | | | | | |\n";
        return;
    }
    // The keys a second are the rate asked for, sessions times keys each, 200 x 10 = 2,000; the
    // number beside it is what was really typed.
    std::cout << "| " << typing.sessions << " | " << grouped(typing.keys) << " | "
              << grouped(typing.sessions * typing.keysPerSecondEach) << " | "
              << fixed(typing.percentile(0.5), 3) << " ms | " << fixed(typing.percentile(0.99), 3)
              << " ms | " << typing.unanswered << " | " << fixed(typing.cpuMicrosecondsPerKey, 0)
              << " us | " << typing.pssKib << " KiB | " << typing.rssKib << " KiB |\n";
}

// The number of samples goes with the median, so a reader can tell a figure of one round from one
// of thirty. No samples give null and 0.
std::string jsonSamples(const std::vector<double>& values) {
    std::string out = "{\"median_ms\": " + (values.empty() ? "null" : fixed(median(values), 4)) +
                      ", \"samples\": " + std::to_string(values.size()) + "}";
    return out;
}

// Continues the object that writeJson has opened: it begins with the comma after the programs
// array and leaves the outermost brace for writeJson to close.
void writeOfficeJson(std::ostream& out, const std::vector<Result>& results,
                     const PrintResults& prints, const TypingFigures& typing) {
    // null marks a time that is missing; a missing ratio appears as 0.000.
    auto frame = [&](const std::string& label) {
        const Result* result = findResult(results, label);
        return result ? fixed(result->firstFrameMs(), 3) : std::string("null");
    };
    out << ",\n  \"case_directory\": {\"cases\": " << kBigCaseCount;
    for (bool existing : {true, false}) {
        const Result* one = findResult(results, caseDirectoryLabel(existing, false));
        const Result* big = findResult(results, caseDirectoryLabel(existing, true));
        out << ", \"" << (existing ? "existing" : "new")
            << "_case\": {\"one_case_ms\": " << frame(caseDirectoryLabel(existing, false))
            << ", \"big_directory_ms\": " << frame(caseDirectoryLabel(existing, true))
            << ", \"ratio\": " << fixed(medianRatio(big, one), 3) << "}";
    }
    const Result* form = findResult(results, caseDirectoryLabel(true, false));
    out << "},\n  \"launcher\": {";
    bool first = true;
    for (const std::string& label : {kLauncherLabel, kLauncherBigLabel}) {
        const Result* result = findResult(results, label);
        out << (first ? "" : ", ") << jsonString(label) << ": ";
        // Cleared before the null case can leave the loop body, or the second entry would lack its
        // comma.
        first = false;
        if (result == nullptr) {
            out << "null";
            continue;
        }
        out << "{\"first_frame_ms\": " << fixed(result->firstFrameMs(), 3)
            << ", \"ratio_to_floor\": " << fixed(ratioToFloor(results, *result), 3)
            << ", \"ratio_to_wageplan\": " << fixed(medianRatio(result, form), 3)
            << ", \"writes\": " << result->firstWrites() << ", \"peak_kib\": "
            << std::lround(result->medianOf([](const Run& r) { return r.peakKib; }))
            << ", \"instructions_first_frame\": " << result->instructions.firstFrame << "}";
    }
    out << "},\n  \"caseprint\": {\"batch_option\": " << (prints.batchOption ? "true" : "false")
        << ", \"batch_cases\": " << prints.batchCases;
    for (const char* format : kPrintFormats) {
        auto found = prints.formats.find(format);
        if (found == prints.formats.end()) continue;
        const PrintFigures& f = found->second;
        out << ",\n    \"" << format << "\": {\"one_case\": " << jsonSamples(f.one)
            << ", \"big_directory\": " << jsonSamples(f.big)
            << ", \"ratio\": " << fixed(ratioOfMedians(f.big, f.one), 3)
            << ", \"batch_per_case\": " << jsonSamples(f.batch)
            << ", \"batch_to_one_process\": " << fixed(ratioOfMedians(f.batch, f.one), 3);
        // Only the text format is run with repeated --case options, so the others have no such
        // entry.
        if (!f.manyCase.empty()) out << ", \"repeated_case_per_case\": " << jsonSamples(f.manyCase);
        out << "}";
    }
    if (!prints.error.empty()) out << ", \"error\": " << jsonString(prints.error);
    out << "},\n  \"typing\": {\"sessions\": " << typing.sessions
        << ", \"keys_per_second_each\": " << typing.keysPerSecondEach
        << ", \"seconds\": " << fixed(typing.seconds, 1) << ", \"keys\": " << typing.keys
        << ", \"unanswered\": " << typing.unanswered
        << ", \"echo_p50_ms\": " << fixed(typing.percentile(0.5), 4)
        << ", \"echo_p99_ms\": " << fixed(typing.percentile(0.99), 4)
        << ", \"cpu_us_per_key\": " << fixed(typing.cpuMicrosecondsPerKey, 1)
        << ", \"pss_kib_per_session\": " << typing.pssKib
        << ", \"rss_kib_per_session\": " << typing.rssKib;
    if (!typing.error.empty()) out << ", \"error\": " << jsonString(typing.error);
    out << "}";
}

// Writes the same figures as the tables, unrounded where it matters: each round's first-frame time
// is listed, so that the spread can be seen beside the median. Instruction counts of -1 mean not
// counted.
void writeJson(const fs::path& file, const std::vector<Result>& results, int rounds,
               const PrintResults& prints, const TypingFigures& typing) {
    std::ofstream out(file);
    out << "{\n  \"terminal\": \"xterm-256color\", \"rows\": " << BENCH_ROWS
        << ", \"columns\": " << BENCH_COLUMNS << ", \"locale\": \"C.UTF-8\", \"rounds\": " << rounds
        << ",\n  \"programs\": [";
    bool firstProgram = true;
    for (const Result& result : results) {
        if (result.subject->group != Subject::Group::Programs) continue;
        out << (firstProgram ? "\n" : ",\n")
            << "    {\"program\": " << jsonString(result.subject->label);
        firstProgram = false;
        if (result.runs.empty()) {
            // A failed program stays in the list with its error, and the object is closed here
            // because the rest is skipped.
            out << ", \"error\": " << jsonString(result.error) << "}";
            continue;
        }
        out << ", \"compared_with\": " << jsonString(result.subject->floorLabel)
            << ",\n     \"first_frame\": {\"median_ms\": " << fixed(result.firstFrameMs(), 3)
            << ", \"ratio_to_floor\": " << fixed(ratioToFloor(results, result), 3)
            << ", \"bytes\": " << result.firstBytes() << ", \"writes\": " << result.firstWrites()
            << ", \"samples_ms\": [";
        for (size_t r = 0; r < result.runs.size(); ++r) {
            out << (r ? ", " : "") << fixed(result.runs[r].firstFrameMs, 3);
        }
        out << "]},\n     \"keys\": {";
        bool firstKey = true;
        for (const char* key : kMeasuredKeys) {
            if (!result.hasKey(key)) continue;
            out << (firstKey ? "" : ", ") << "\"" << key << "\": " << jsonFigures(result.key(key));
            firstKey = false;
        }
        std::optional<KeyFigures> repaint = result.repaint();
        // null for programs whose repaint is not measured, such as dialog. A floor's entry has its
        // computed bytes with one write and no time.
        out << "},\n     \"page_repainted_in_full\": "
            << (repaint ? jsonFigures(*repaint) : std::string("null")) << ", \"peak_kib\": "
            << std::lround(result.medianOf([](const Run& r) { return r.peakKib; }))
            << ", \"private_kib\": "
            << std::lround(result.medianOf([](const Run& r) { return r.privateKib; }))
            << ", \"instructions_first_frame\": " << result.instructions.firstFrame
            << ", \"instructions_digit\": " << result.instructions.digit << "}";
    }
    out << "\n  ]";
    writeOfficeJson(out, results, prints, typing);
    out << "\n}\n";
}

// The targets that byte and write counts make, which no timing moves: each key answered in two
// writes at most, a digit in 20 bytes at most, a page change in fewer than its full repaint.
std::vector<std::string> countMisses(const Result& result) {
    // The result must be a Form with at least one run, and its steps must include all the measured
    // keys: key() throws for a name that was not recorded, and repaint() is used without a test.
    std::vector<std::string> misses;
    for (const char* key : kMeasuredKeys) {
        long writes = result.key(key).writes;
        if (writes > 2)
            misses.push_back(std::string(key) + " in " + std::to_string(writes) + " writes");
    }
    long digitBytes = result.key("digit").bytes;
    if (digitBytes > 20)
        misses.push_back("digit " + std::to_string(digitBytes) + " bytes (at most 20)");
    long pageBytes = result.key("page_down").bytes, repaintBytes = result.repaint()->bytes;
    // Equal counts as a miss: a page change that costs as much as painting the page in full has
    // gained nothing.
    if (pageBytes >= repaintBytes) {
        misses.push_back("page change " + std::to_string(pageBytes) + " bytes, its repaint " +
                         std::to_string(repaintBytes));
    }
    return misses;
}

// The targets, each against the figures of the same run.
void printTargets(const std::vector<Result>& results, const PrintResults& prints) {
    // Either may be null, when the program is not installed or has failed; the comparisons with it
    // are then left out.
    const Result* curses = findResult(results, kCursesLabel);
    const Result* dialog = findResult(results, kDialogLabel);
    std::cout << "\nTargets (misses listed):\n";
    for (const Result& result : results) {
        if (result.runs.empty() || result.subject->kind != Subject::Kind::Form) continue;
        // Starts from the misses that --check also looks at and adds those that depend on time,
        // memory or other programs. Only the former can change the exit status; the rest are just
        // printed.
        std::vector<std::string> misses = countMisses(result);
        auto check = [&misses](bool met, const std::string& what) {
            if (!met) misses.push_back(what);
        };
        double ratio = ratioToFloor(results, result);
        check(ratio <= 1.3, "first frame " + fixed(ratio, 2) + " x floor (at most 1.3)");
        check(result.firstWrites() <= 2,
              "first frame in " + std::to_string(result.firstWrites()) + " writes (at most 2)");
        long digitBytes = result.key("digit").bytes;
        long instructions = result.instructions.firstFrame;
        // Both programs must have been counted: a -1 on either side would decide the comparison by
        // itself.
        if (curses != nullptr && instructions >= 0 && curses->instructions.firstFrame >= 0) {
            check(instructions <= curses->instructions.firstFrame,
                  "first frame " + millions(instructions) + " instructions, minimal ncursesw " +
                      millions(curses->instructions.firstFrame));
        }
        // Strictly better is asked for here, where the targets against the floor and ncursesw
        // allow a tie. The digit's figures are there because dialogSubject types a step of that
        // name.
        if (dialog != nullptr) {
            check(result.firstFrameMs() < dialog->firstFrameMs(), "first frame slower than dialog");
            check(result.firstWrites() < dialog->firstWrites(),
                  "more first-frame writes than dialog");
            check(result.firstBytes() < dialog->firstBytes(), "more first-frame bytes than dialog");
            check(digitBytes < dialog->key("digit").bytes, "more bytes per digit than dialog");
            check(result.key("digit").ms < dialog->key("digit").ms, "digit slower than dialog");
            check(instructions < 0 || dialog->instructions.firstFrame < 0 ||
                      instructions < dialog->instructions.firstFrame,
                  "more instructions than dialog");
            auto peak = [](const Result& r) {
                return r.medianOf([](const Run& x) { return x.peakKib; });
            };
            auto own = [](const Result& r) {
                return r.medianOf([](const Run& x) { return x.privateKib; });
            };
            check(peak(result) < peak(*dialog), "peak memory " + fixed(peak(result), 0) +
                                                    " KiB, dialog " + fixed(peak(*dialog), 0));
            check(own(result) < own(*dialog), "private memory " + fixed(own(result), 0) +
                                                  " KiB, dialog " + fixed(own(*dialog), 0));
        }
        std::cout << "  " << result.subject->label << ": ";
        if (misses.empty()) std::cout << "all met";
        for (size_t i = 0; i < misses.size(); ++i) std::cout << (i ? "; " : "") << misses[i];
        std::cout << "\n";
    }
    if (dialog == nullptr) std::cout << "  (dialog is not installed: not compared)\n";

    std::vector<std::string> misses;
    // Collects ratios above their limit: 1.62 against 1.5 is listed as "1.62 (at most 1.5)". The 0
    // that stands for missing figures is below each limit and so lists nothing.
    auto atMost = [&misses](double ratio, double limit, const std::string& what) {
        if (ratio > limit)
            misses.push_back(what + " " + fixed(ratio, 2) + " (at most " + fixed(limit, 1) + ")");
    };
    for (bool existing : {true, false}) {
        atMost(medianRatio(findResult(results, caseDirectoryLabel(existing, true)),
                           findResult(results, caseDirectoryLabel(existing, false))),
               1.5,
               std::string("WAGEPLAN, ") + (existing ? "a case" : "a new case") +
                   ", big directory x one-case");
    }
    atMost(medianRatio(findResult(results, kLauncherLabel),
                       findResult(results, caseDirectoryLabel(true, false))),
           1.2, "launcher's first frame x WAGEPLAN's");
    for (const auto& [format, f] : prints.formats) {
        atMost(ratioOfMedians(f.big, f.one), 1.5,
               "CASEPRINT " + format + ", big directory x one-case");
        if (prints.batchOption)
            atMost(ratioOfMedians(f.batch, f.one), 0.2,
                   "CASEPRINT " + format + ", per case in a batch x one process");
    }
    // Both formats must be present before at() is used, which throws for a missing one.
    if (prints.batchOption && prints.formats.count("json") && prints.formats.count("text")) {
        atMost(ratioOfMedians(prints.formats.at("json").batch, prints.formats.at("text").batch),
               1.0, "CASEPRINT json x text per case in a batch");
    }
    std::cout << "  office scale: ";
    if (misses.empty()) std::cout << "all met";
    for (size_t i = 0; i < misses.size(); ++i) std::cout << (i ? "; " : "") << misses[i];
    std::cout << (prints.batchOption ? "\n" : "; batch: CASEPRINT has no --cases\n");
}

// The package every program runs in: the help files, SETUP.DAT for C:\CASES\SAMPLE, no case data.
fs::path layOutPackage() {
    // A directory of its own outside the office store, so the programs side by side can be run
    // even when that store could not be made.
    char pattern[] = "/tmp/bench-package.XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("cannot make a package directory");
    fs::path dir = pattern;
    fs::create_directory(dir / "CASES");
    for (const auto& entry : fs::directory_iterator(BENCH_HELP_DIR)) {
        if (entry.path().extension() == ".OVL")
            fs::copy(entry.path(), dir / entry.path().filename());
    }
    const std::string setup = shell::formatSetupRecord("C", "CASES\\", "SAMPLE");
    // The unnamed stream is closed at the end of the statement, so the record is written out
    // before any program is started.
    std::ofstream(dir / "SETUP.DAT", std::ios::binary) << setup;
    return dir;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 15;
    bool quick = false;
    bool check = false;
    fs::path json = "bench.json";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc) {
            // Text that is no number comes out of atoi as 0 and is raised to 1, as the medians
            // need at least one round.
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--quick") {
            quick = true;
            // Options take effect in the order given: "--quick --rounds 5" makes five rounds,
            // "--rounds 5 --quick" makes one.
            rounds = 1;
        } else if (arg == "--check") {
            check = true;
        } else if (arg == "--json" && i + 1 < argc) {
            json = argv[++i];
        } else {
            std::cerr << "usage: bench [--rounds N] [--quick] [--check] [--json FILE]\n";
            return 2;
        }
    }
    // The full run waits longer in silence before it takes a screen as complete; the limit for an
    // answer is the same in both.
    Pauses pauses = quick ? Pauses{100, 40, 5000} : Pauses{250, 80, 5000};

    std::vector<Subject> subjects;
    for (const bench_form& form : bench_forms) {
        std::vector<bench_step> steps(form.steps, form.steps + form.step_count);
        // The floor is listed under this label and the form refers to it by the same text. The
        // floor's own entry refers to itself.
        std::string floor = std::string("floor, ") + form.name;
        subjects.push_back(
            {floor, {BENCH_FLOOR, form.name}, steps, &form, floor, Subject::Kind::Floor});
        subjects.push_back({form.name,
                            {std::string(BENCH_FORM_DIR) + "/" + form.name},
                            steps,
                            &form,
                            floor,
                            Subject::Kind::Form});
    }
    // The first form in the list serves as the reference throughout: here, in the office subjects
    // and in the typing sessions.
    const bench_form& wageplan = bench_forms[0];
    subjects.push_back({kCursesLabel,
                        {BENCH_CURSES, wageplan.name},
                        {wageplan.steps, wageplan.steps + wageplan.step_count},
                        &wageplan,
                        "floor, WAGEPLAN",
                        Subject::Kind::Other});
    std::optional<fs::path> dialog = onPath("dialog");
    if (dialog) {
        subjects.push_back(dialogSubject(*dialog));
    } else {
        std::cout << "dialog is not installed (apt-get install dialog): left out\n";
    }

    bool failed = false;
    OfficeStore store = makeOfficeStore(quick ? 100 : 1000);
    // Without a store the programs side by side are still measured; the exit status tells of the
    // failure.
    if (store.error.empty()) {
        addOfficeSubjects(subjects, store);
    } else {
        std::cout << "the case directories: " << store.error << "\n";
        failed = true;
    }

    fs::path dir = layOutPackage();
    std::vector<Result> results;
    // From here on `subjects` must not change, because each result keeps a pointer to its element.
    for (const Subject& subject : subjects) results.push_back({&subject, {}, {}, {}});
    for (int round = 0; round < rounds; ++round) {
        std::cout << "round " << round + 1 << " of " << rounds << "\r" << std::flush;
        for (size_t k = 0; k < results.size(); ++k) {
            // Each round starts one program further on, so none always runs first or always after
            // the same pause: with five programs, round 2 begins at index 2.
            Result& result = results[(k + static_cast<size_t>(round)) % results.size()];
            // A program that has failed once is not started again, which spares the later rounds
            // its time limits.
            if (!result.error.empty()) continue;
            Run run = runOnce(*result.subject, dir, pauses);
            if (!run.ok) {
                result.error = run.error;
                // Drops the good runs of earlier rounds too, so that a program which fails now and
                // then shows as failed and not with a median of the rounds that worked.
                result.runs.clear();
                failed = true;
                std::cout << result.subject->label << ": " << run.error << "\n";
                continue;
            }
            result.runs.push_back(run);
        }
    }
    std::optional<fs::path> valgrind = quick ? std::nullopt : onPath("valgrind");
    if (!quick && !valgrind) std::cout << "valgrind is not installed: no instruction counts\n";
    // Counting needs both tools, valgrind to run the program and callgrind_control to ask for the
    // dumps; with one missing, no counts are made.
    if (valgrind && !onPath("callgrind_control")) valgrind.reset();
    for (Result& result : results) {
        // Failed programs are skipped, and the case-directory subjects are compared by time alone.
        if (!valgrind || !result.error.empty() ||
            result.subject->group == Subject::Group::CaseDirectory)
            continue;
        std::cout << "callgrind: " << result.subject->label << "          \r" << std::flush;
        result.instructions = countInstructions(*result.subject, dir, *valgrind);
    }
    // Nothing below uses the shared package: CASEPRINT and the typing sessions have packages of
    // their own in the store.
    std::error_code ignored;
    fs::remove_all(dir, ignored);

    PrintResults prints;
    TypingFigures typing;
    if (store.error.empty()) {
        std::cout << "CASEPRINT                    \r" << std::flush;
        // With the usual 15 rounds this makes 30 rounds of six single processes and 3 of the
        // batches, whose every run covers many cases already.
        prints = timeCasePrint(store, quick ? 2 : 2 * rounds, quick ? 1 : 3);
        std::cout << "sessions typing              \r" << std::flush;
        // The full run has 200 sessions typing 10 keys a second for 3 seconds, about 6000 keys;
        // the quick one has 20 sessions and one second. The packages go into the store's directory
        // and are removed with it.
        typing = typeInSessions(store.root / "typing", quick ? 20 : 200, quick ? 1 : 3, 10);
    }
    // After the last program has ended, and before the printing, which needs only the figures in
    // memory and the numbers in `store`.
    fs::remove_all(store.root, ignored);
    // Keys without an echo are reported but do not fail the bench; a session that echoed none at
    // all does.
    if (!prints.error.empty() || !typing.error.empty() || typing.silentSessions > 0) failed = true;

    printTables(results, rounds);
    if (store.error.empty()) printOfficeTables(results, prints, typing, store);
    // Left out of a quick run, whose single round with short pauses is too little to judge times
    // by.
    if (!quick) printTargets(results, prints);
    for (const Result& result : results) {
        // countMisses may only be called for a Form that has runs, which this test ensures.
        if (!check || result.runs.empty() || result.subject->kind != Subject::Kind::Form) continue;
        for (const std::string& miss : countMisses(result)) {
            std::cout << result.subject->label << " misses a target: " << miss << "\n";
            failed = true;
        }
    }
    // Written even when something failed, with the errors in it.
    writeJson(json, results, rounds, prints, typing);
    std::cout << "\nJSON: " << fs::absolute(json).string() << "\n";
    return failed ? 1 : 0;
}
