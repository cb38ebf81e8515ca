// The benchmark behind `make bench`: each form program, a floor program that paints the same
// screens with as little as possible, a minimal ncursesw program and, where it is installed,
// dialog, all in an 80x25 pseudo-terminal under xterm-256color in a UTF-8 locale. Runs are
// interleaved, round by round; times are medians over the rounds, byte and write counts and
// callgrind's instruction counts do not depend on the round.
//
//   bench [--rounds N] [--quick] [--check] [--json FILE]
//
// --quick: one round with short pauses and no callgrind, to see that every program still runs.
// --check: fail also where a form misses a target that byte and write counts make (countMisses).
// The exit status is 1 when a program shows no first screen or no answer to a key, or a checked
// target is missed.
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
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench_screens.h"
#include "case_settings.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kMeasuredKeys[] = {"digit", "enter", "page_down"};
constexpr const char* kCursesLabel = "minimal ncursesw, WAGEPLAN screens";
constexpr const char* kDialogLabel = "dialog --form, 20 fields";

// What one program is run as, and the keys typed into it.
struct Subject {
    std::string label;
    std::vector<std::string> argv;
    std::vector<bench_step> steps;
    const bench_form* form = nullptr;  // whose screens it shows
    std::string floorLabel;            // the floor it is compared with
    enum class Kind { Form, Floor, Other } kind = Kind::Other;
};

struct KeyFigures {
    long bytes = 0;
    long writes = 0;
    double ms = 0;
};

// One run of one program.
struct Run {
    bool ok = false;
    std::string error;
    double firstFrameMs = 0;
    long firstBytes = 0;
    long firstWrites = 0;
    std::map<std::string, KeyFigures> keys;
    KeyFigures repaint;  // of the last screen, in full, after the terminal was resized and back
    long peakKib = 0;
    long privateKib = 0;
};

struct Pauses {
    int firstQuietMs;  // no output for this long: the screen is complete
    int keyQuietMs;
    int limitMs;  // the longest a program may take to answer
};

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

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
    std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
    for (const char* name : {"PATH", "HOME"}) {
        if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    }
    return env;
}

// A program on the far side of a new 80x25 pseudo-terminal, whose output is read as it comes.
class Session {
public:
    Session(const std::vector<std::string>& argv, const fs::path& dir) {
        winsize size{};
        size.ws_row = BENCH_ROWS;
        size.ws_col = BENCH_COLUMNS;
        std::vector<std::string> env = programEnvironment();
        std::vector<char*> args, envp;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        args.push_back(nullptr);
        envp.push_back(nullptr);
        started_ = Clock::now();
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            if (chdir(dir.c_str()) == 0) execve(args[0], args.data(), envp.data());
            _exit(127);
        }
    }
    ~Session() { end(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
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
            int left = static_cast<int>(millisecondsBetween(now, limit)) + 1;
            int wait = burst.bytes > 0 ? std::min(quietMs, left) : left;
            pollfd fd{master_, POLLIN, 0};
            int ready = ::poll(&fd, 1, wait);
            if (ready < 0) return burst;
            // A pause alone may be a busy program (a loaded machine): the answer is complete once
            // the program sits in a call that waits for input.
            if (ready == 0) {
                if (burst.bytes > 0 && waitingForInput()) return burst;
                continue;
            }
            char buffer[65536];
            ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) return burst;  // the program has ended
            burst.bytes += n;
            burst.last = Clock::now();
            output_.append(buffer, static_cast<size_t>(n));
        }
    }
    void type(const char* bytes) {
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
    long peakKib() const { return procField(pid_, "status", "VmHWM:"); }
    long privateKib() const { return procField(pid_, "status", "RssAnon:"); }
    const std::string& output() const { return output_; }

    // Hangs up, as when the terminal window closes; a program still there after that is killed.
    void end() {
        if (master_ >= 0) close(master_);
        master_ = -1;
        if (pid_ <= 0) return;
        for (int i = 0; i < 200; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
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

Run runOnce(const Subject& subject, const fs::path& dir, const Pauses& pauses) {
    Run run;
    for (const auto& entry : fs::directory_iterator(dir / "CASES")) fs::remove(entry.path());
    Session session(subject.argv, dir);
    if (!session.started()) {
        run.error = "cannot start";
        return run;
    }
    Session::Burst first = session.read(pauses.firstQuietMs, pauses.limitMs);
    if (first.bytes == 0) {
        run.error = "no first screen";
        return run;
    }
    run.firstFrameMs = millisecondsBetween(session.startedAt(), first.last);
    run.firstBytes = first.bytes;
    run.firstWrites = session.writes();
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
        if (*step.name) {
            run.keys[step.name] = {answer.bytes, writesNow - writesBefore,
                                   millisecondsBetween(typed, answer.last)};
        }
        writesBefore = writesNow;
    }
    if (subject.kind == Subject::Kind::Form) {
        // One row less (the form shows a notice), then the full size again: the form repaints
        // the page it is on in full.
        session.resize(BENCH_ROWS - 1, BENCH_COLUMNS);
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
    run.peakKib = session.peakKib();
    run.privateKib = session.privateKib();
    run.ok = true;
    return run;
}

// callgrind's instruction count up to the first complete screen, and for the digit; the program
// is asked for a dump once it waits for a key.
struct Instructions {
    long firstFrame = -1;
    long digit = -1;
};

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
    return ok && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

long dumpedInstructions(const fs::path& file) {
    for (int i = 0; i < 500 && !fs::exists(file); ++i) usleep(10000);
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("summary: ", 0) == 0) return std::stol(line.substr(9));
    }
    return -1;
}

Instructions countInstructions(const Subject& subject, const fs::path& dir,
                               const fs::path& valgrind) {
    Instructions counted;
    for (const auto& entry : fs::directory_iterator(dir / "CASES")) fs::remove(entry.path());
    fs::path out = dir / "callgrind.out";
    std::vector<std::string> argv = {valgrind.string(), "--tool=callgrind",
                                     "--callgrind-out-file=" + out.string()};
    argv.insert(argv.end(), subject.argv.begin(), subject.argv.end());
    Session session(argv, dir);
    if (!session.started() || session.read(2000, 60000).bytes == 0) return counted;
    std::string pid = std::to_string(session.pid());
    int dumps = 0;
    auto dump = [&]() {
        if (!runTool({"callgrind_control", "--dump", pid})) return -1L;
        return dumpedInstructions(out.string() + "." + std::to_string(++dumps));
    };
    counted.firstFrame = dump();
    // A dump wakes the program that waits for a key, and that costs instructions of its own: a
    // dump with nothing typed since the last one counts them, and they are taken off the digit's.
    long idle = dump();
    for (const bench_step& step : subject.steps) {
        session.type(step.bytes);
        session.read(1500, 30000);
        long instructions = dump();
        if (std::strcmp(step.name, "digit") == 0) {
            if (instructions >= 0 && idle >= 0) counted.digit = std::max(0L, instructions - idle);
            break;
        }
    }
    session.end();
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind("callgrind.out", 0) == 0) {
            fs::remove(entry.path(), ignored);
        }
    }
    return counted;
}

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

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Everything measured of one program over all rounds.
struct Result {
    const Subject* subject;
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
    long firstBytes() const {
        return std::lround(medianOf([](const Run& r) { return r.firstBytes; }));
    }
    long firstWrites() const {
        return std::lround(medianOf([](const Run& r) { return r.firstWrites; }));
    }
    bool hasKey(const std::string& key) const {
        return !runs.empty() && runs.front().keys.count(key) > 0;
    }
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
        if (subject->kind != Subject::Kind::Floor) return std::nullopt;
        const bench_form& form = *subject->form;
        for (int i = 0; i < form.step_count; ++i) {
            if (std::strcmp(form.steps[i].name, "page_down") != 0) continue;
            static char out[BENCH_PAINT_MAX];
            bench_terminal terminal{0, 0, -1, -1, -1, -1};
            long bytes =
                static_cast<long>(bench_paint(out, nullptr, &form.screens[i + 1], &terminal));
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
    if (instructions < 0) return "-";
    if (instructions < 1000000) return fixed(instructions / 1000.0, 0) + " k";
    return fixed(instructions / 1e6, 2) + " M";
}

const Result* findResult(const std::vector<Result>& results, const std::string& label) {
    for (const Result& result : results) {
        if (result.subject->label == label && !result.runs.empty()) return &result;
    }
    return nullptr;
}

// The ratio of the medians of the same rounds.
double ratioToFloor(const std::vector<Result>& results, const Result& result) {
    const Result* floor = findResult(results, result.subject->floorLabel);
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
        std::cout << "| " << result.subject->label << " | ";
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
        if (result.runs.empty()) continue;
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

void writeJson(const fs::path& file, const std::vector<Result>& results, int rounds) {
    std::ofstream out(file);
    out << "{\n  \"terminal\": \"xterm-256color\", \"rows\": " << BENCH_ROWS
        << ", \"columns\": " << BENCH_COLUMNS << ", \"locale\": \"C.UTF-8\", \"rounds\": " << rounds
        << ",\n  \"programs\": [";
    for (size_t i = 0; i < results.size(); ++i) {
        const Result& result = results[i];
        out << (i ? ",\n" : "\n") << "    {\"program\": " << jsonString(result.subject->label);
        if (result.runs.empty()) {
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
        out << "},\n     \"page_repainted_in_full\": "
            << (repaint ? jsonFigures(*repaint) : std::string("null")) << ", \"peak_kib\": "
            << std::lround(result.medianOf([](const Run& r) { return r.peakKib; }))
            << ", \"private_kib\": "
            << std::lround(result.medianOf([](const Run& r) { return r.privateKib; }))
            << ", \"instructions_first_frame\": " << result.instructions.firstFrame
            << ", \"instructions_digit\": " << result.instructions.digit << "}";
    }
    out << "\n  ]\n}\n";
}

// The targets that byte and write counts make, which no timing moves: each key answered in two
// writes at most, a digit in 20 bytes at most, a page change in fewer than its full repaint.
std::vector<std::string> countMisses(const Result& result) {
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
    if (pageBytes >= repaintBytes) {
        misses.push_back("page change " + std::to_string(pageBytes) + " bytes, its repaint " +
                         std::to_string(repaintBytes));
    }
    return misses;
}

// The targets, each against the figures of the same run.
void printTargets(const std::vector<Result>& results) {
    const Result* curses = findResult(results, kCursesLabel);
    const Result* dialog = findResult(results, kDialogLabel);
    std::cout << "\nTargets (misses listed):\n";
    for (const Result& result : results) {
        if (result.runs.empty() || result.subject->kind != Subject::Kind::Form) continue;
        std::vector<std::string> misses = countMisses(result);
        auto check = [&misses](bool met, const std::string& what) {
            if (!met) misses.push_back(what);
        };
        double ratio = ratioToFloor(results, result);
        check(ratio <= 1.5, "first frame " + fixed(ratio, 2) + " x floor (at most 1.5)");
        check(result.firstWrites() <= 2,
              "first frame in " + std::to_string(result.firstWrites()) + " writes (at most 2)");
        long digitBytes = result.key("digit").bytes;
        long instructions = result.instructions.firstFrame;
        if (curses != nullptr && instructions >= 0 && curses->instructions.firstFrame >= 0) {
            check(instructions <= curses->instructions.firstFrame,
                  "first frame " + millions(instructions) + " instructions, minimal ncursesw " +
                      millions(curses->instructions.firstFrame));
        }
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
}

// The package every program runs in: the help files, SETUP.DAT for C:\CASES\SAMPLE, no case data.
fs::path layOutPackage() {
    char pattern[] = "/tmp/bench-package.XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("cannot make a package directory");
    fs::path dir = pattern;
    fs::create_directory(dir / "CASES");
    for (const auto& entry : fs::directory_iterator(BENCH_HELP_DIR)) {
        if (entry.path().extension() == ".OVL")
            fs::copy(entry.path(), dir / entry.path().filename());
    }
    const std::string setup = shell::formatSetupRecord("C", "CASES\\", "SAMPLE");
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
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--quick") {
            quick = true;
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
    Pauses pauses = quick ? Pauses{100, 40, 5000} : Pauses{250, 80, 5000};

    std::vector<Subject> subjects;
    for (const bench_form& form : bench_forms) {
        std::vector<bench_step> steps(form.steps, form.steps + form.step_count);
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

    fs::path dir = layOutPackage();
    std::vector<Result> results;
    for (const Subject& subject : subjects) results.push_back({&subject, {}, {}, {}});
    bool failed = false;
    for (int round = 0; round < rounds; ++round) {
        std::cout << "round " << round + 1 << " of " << rounds << "\r" << std::flush;
        for (size_t k = 0; k < results.size(); ++k) {
            Result& result = results[(k + static_cast<size_t>(round)) % results.size()];
            if (!result.error.empty()) continue;
            Run run = runOnce(*result.subject, dir, pauses);
            if (!run.ok) {
                result.error = run.error;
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
    if (valgrind && !onPath("callgrind_control")) valgrind.reset();
    for (Result& result : results) {
        if (!valgrind || !result.error.empty()) continue;
        std::cout << "callgrind: " << result.subject->label << "          \r" << std::flush;
        result.instructions = countInstructions(*result.subject, dir, *valgrind);
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);

    printTables(results, rounds);
    if (!quick) printTargets(results);
    for (const Result& result : results) {
        if (!check || result.runs.empty() || result.subject->kind != Subject::Kind::Form) continue;
        for (const std::string& miss : countMisses(result)) {
            std::cout << result.subject->label << " misses a target: " << miss << "\n";
            failed = true;
        }
    }
    writeJson(json, results, rounds);
    std::cout << "\nJSON: " << fs::absolute(json).string() << "\n";
    return failed ? 1 : 0;
}
