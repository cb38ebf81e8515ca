// The terminal backend on a pseudo-terminal: real bytes in through the key reader, for each
// supported TERM, and what the backend keeps of what it sent and what ends up on the wire.
#include "curses_backend.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "fatal_error.h"
#include "scan_codes.h"
#include "stop_signals.h"

namespace shell {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Without a pseudo-terminal (some containers) none of these tests can run: they are skipped,
// saying so, rather than aborted.
class PseudoTerminalEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        const bool usable = master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0;
        if (master >= 0) close(master);
        if (!usable) GTEST_SKIP() << "no pseudo-terminal can be had here";
    }
};
const ::testing::Environment* const kPseudoTerminalCheck =
    ::testing::AddGlobalTestEnvironment(new PseudoTerminalEnvironment);

// A pseudo-terminal whose far end the test plays: it types into it and collects what the
// program writes (collected continuously, so a large repaint never blocks the program).
class Pty {
public:
    explicit Pty(int rows = 25, int columns = 80) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) std::abort();
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        if (slave_ < 0) std::abort();
        resize(rows, columns);
        reader_ = std::thread([this] { collect(); });
    }
    ~Pty() {
        stop_ = true;
        if (reader_.joinable()) reader_.join();
        if (master_ >= 0) close(master_);
        close(slave_);
    }

    int slave() const { return slave_; }
    void type(std::string_view bytes) {
        [[maybe_unused]] ssize_t n = write(master_, bytes.data(), bytes.size());
    }
    void resize(int rows, int columns) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        ioctl(master_, TIOCSWINSZ, &size);
    }
    // The far end goes away, as when a terminal window is closed.
    void hangUp() {
        stop_ = true;
        reader_.join();
        close(master_);
        master_ = -1;
    }
    std::string written() {
        std::lock_guard<std::mutex> lock(mutex_);
        return written_;
    }
    void forgetWritten() {
        std::lock_guard<std::mutex> lock(mutex_);
        written_.clear();
    }
    // Waits until the program has written `text` (after what was forgotten), at most a second.
    bool waitForWritten(std::string_view text) {
        for (auto end = Clock::now() + milliseconds(1000); Clock::now() < end;) {
            if (written().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(milliseconds(2));
        }
        return false;
    }

    // Everything written, once nothing more has come for 100 ms (at most two seconds).
    std::string settled() {
        std::string before = written();
        for (auto end = Clock::now() + milliseconds(2000); Clock::now() < end;) {
            std::this_thread::sleep_for(milliseconds(100));
            std::string now = written();
            if (now == before) break;
            before = std::move(now);
        }
        return before;
    }

private:
    void collect() {
        while (!stop_) {
            pollfd fd{master_, POLLIN, 0};
            if (::poll(&fd, 1, 10) <= 0) continue;
            char buffer[4096];
            ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) return;
            std::lock_guard<std::mutex> lock(mutex_);
            written_.append(buffer, static_cast<size_t>(n));
        }
    }

    int master_ = -1;
    int slave_ = -1;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::string written_;
};

// The user's own settings must not change what the tests see.
void plainEnvironment(const char* locale = "C.UTF-8") {
    unsetenv("ESCDELAY");
    setenv("LC_ALL", locale, 1);
}

KeyInput nextKey(CursesBackend& backend, int timeoutMs) {
    for (auto end = Clock::now() + milliseconds(timeoutMs); Clock::now() < end;) {
        KeyInput key = backend.pollKey();
        if (!key.empty()) return key;
        std::this_thread::sleep_for(milliseconds(1));
    }
    return {};
}

std::string describe(const std::vector<KeyInput>& keys) {
    std::string out;
    for (const KeyInput& key : keys) {
        out += isExtended(key) ? "0," + std::to_string(keyCode(key)) : std::to_string(keyCode(key));
        out += " ";
    }
    return out;
}

const KeyInput kSentinel = ordinaryKey(1);  // Ctrl+A, typed after each case once it has settled

// Types `bytes`, then the sentinel, and returns the keys that came before the sentinel.
std::vector<KeyInput> keysFor(Pty& pty, CursesBackend& backend, std::string_view bytes) {
    pty.type(bytes);
    std::this_thread::sleep_for(milliseconds(60));  // beyond the escape delay
    pty.type("\x01");
    std::vector<KeyInput> keys;
    for (;;) {
        KeyInput key = nextKey(backend, 1000);
        if (key.empty() || key == kSentinel) return keys;
        keys.push_back(key);
    }
}

struct KeyCase {
    std::string_view bytes;
    std::vector<KeyInput> expected;
};

KeyInput ext(unsigned char scanCode) { return extendedKey(scanCode); }
KeyInput ord(unsigned char code) { return ordinaryKey(code); }

// What xterm, tmux (whatever its inner TERM), screen and the Linux console send; every TERM
// must decode every one of them the same way.
const std::vector<KeyCase> kKeyCases = {
    // clang-format off
    {"\x1b[5;5~",  {ext(scan::CtrlPageUp)}},
    {"\x1b[6;5~",  {ext(scan::CtrlPageDown)}},
    {"\x1b[18;5~", {ext(scan::CtrlF7)}},
    {"\x1b[18;3~", {ext(scan::AltF7)}},
    {"\x1b\x1b[18~", {ext(scan::AltF7)}},  // Alt as an Esc prefix
    {"\x1b[1~", {ext(scan::Home)}},
    {"\x1b[4~", {ext(scan::End)}},
    {"\x1b[H",  {ext(scan::Home)}},
    {"\x1b[F",  {ext(scan::End)}},
    {"\x1bOH",  {ext(scan::Home)}},
    {"\x1bOF",  {ext(scan::End)}},
    {"\x1bOP\x1bOQ\x1bOR\x1bOS\x1b[15~",
     {ext(scan::F1), ext(scan::F2), ext(scan::F3), ext(scan::F4), ext(scan::F5)}},
    {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",  // the Linux console
     {ext(scan::F1), ext(scan::F2), ext(scan::F3), ext(scan::F4), ext(scan::F5)}},
    {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
     {ext(scan::F6), ext(scan::F7), ext(scan::F8), ext(scan::F9), ext(scan::F10)}},
    {"\x1b[A\x1bOB\x1b[C\x1bOD",
     {ext(scan::Up), ext(scan::Down), ext(scan::Right), ext(scan::Left)}},
    {"\x1b[5~\x1b[6~\x1b[2~\x1b[3~",
     {ext(scan::PageUp), ext(scan::PageDown), ext(scan::Insert), ext(scan::Delete)}},
    {"\x1b[99~5",  {ord('5')}},  // unknown CSI swallowed, the digit after it intact
    {"\x1b[1;5A7", {ord('7')}},  // Ctrl+Up: named by some descriptions, a key of none here
    {"\x1bOZ3",    {ord('3')}},  // unknown SS3
    // The keypad in application mode types what is printed on its keys under every TERM, also
    // where the description names these bytes as corner keys (ka1 ...) or function keys.
    {"\x1bOq\x1bOr\x1bOs\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx\x1bOy\x1bOp",
     {ord('1'), ord('2'), ord('3'), ord('4'), ord('5'), ord('6'), ord('7'), ord('8'), ord('9'),
      ord('0')}},
    {"\x1bOn\x1bOl\x1bOk\x1bOm\x1bOj\x1bOo\x1bOM",
     {ord('.'), ord(','), ord('+'), ord('-'), ord('*'), ord('/'), ord(key::Enter)}},
    {"\x1b",       {ord(key::Esc)}},
    {"\x7f\b",     {ord(key::Backspace), ord(key::Backspace)}},
    {"\r\t",       {ord(key::Enter), ord(key::Tab)}},
    {"\x03\x1a\x13\x11", {ord(3), ord(26), ord(19), ord(17)}},  // Ctrl+C, Z, S, Q
    {"\x04\x10",   {ord(key::CtrlD), ord(key::CtrlP)}},
    {"a9 ~",       {ord('a'), ord('9'), ord(' '), ord('~')}},
    {"\xc3\xa9\xe2\x96\x91",     {ord(0x82), ord(0xB0)}},  // é and a light shade, as UTF-8
    {"\xe2\x98\xba\xe2\x82\xac", {}},                      // a smiley and the euro sign: no key
    // clang-format on
};

class KeyTranslationTest : public ::testing::TestWithParam<const char*> {};

TEST_P(KeyTranslationTest, TerminalBytesBecomeKeys) {
    plainEnvironment();
    Pty pty;
    CursesBackend backend(TerminalSetup{pty.slave(), pty.slave(), GetParam()});
    for (const KeyCase& c : kKeyCases) {
        std::string shown;
        for (unsigned char byte : c.bytes) {
            shown += byte == 0x1b ? std::string("ESC ") : std::string(1, char(byte)) + " ";
        }
        EXPECT_EQ(describe(keysFor(pty, backend, c.bytes)), describe(c.expected))
            << GetParam() << ": " << shown;
    }
    backend.restore();
}

// putty-256color and vt100 give the keypad's bytes other names than xterm does, and st-256color
// names Home, End, Page Up and Page Down as keypad corners.
INSTANTIATE_TEST_SUITE_P(Terms, KeyTranslationTest,
                         ::testing::Values("xterm-256color", "tmux-256color", "screen-256color",
                                           "linux", "putty-256color", "vt100", "st-256color"));

TEST(CursesBackendTest, UnknownTerminalTypeIsFatalAndLeavesSignalsAlone) {
    plainEnvironment();
    Pty pty;
    struct sigaction before {
    }, after{};
    sigaction(SIGTERM, nullptr, &before);
    EXPECT_THROW(CursesBackend(TerminalSetup{pty.slave(), pty.slave(), "no-such-terminal"}),
                 FatalError);
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST(CursesBackendTest, LoneEscArrivesWithinTheEscapeDelay) {
    plainEnvironment();
    Pty pty;
    CursesBackend backend(TerminalSetup{pty.slave(), pty.slave(), "xterm-256color"});
    auto start = Clock::now();
    pty.type("\x1b");
    EXPECT_EQ(backend.waitKey(), ordinaryKey(key::Esc));
    EXPECT_LT(Clock::now() - start, milliseconds(300));  // 25 ms, on a loaded machine; not 1 s
}

Screen sampleScreen() {
    Screen screen;
    for (auto& row : screen.cells) row.fill(Cell{' ', 15, 0});
    const char* status = "ESC=Quit";
    for (int i = 0; status[i] != 0; ++i) screen.cells[24][i] = Cell{(unsigned char)status[i], 0, 7};
    screen.cells[0][0] = Cell{0x01, 11, 1};   // smiley, light cyan on blue
    screen.cells[0][1] = Cell{0xB0, 12, 4};   // light shade, light red on red
    screen.cells[0][2] = Cell{0x00, 14, 6};   // zero byte, yellow on brown
    screen.cells[0][3] = Cell{0xC4, 3, 0};    // line, cyan
    screen.cells[0][4] = Cell{0x82, 8, 7};    // e acute, dark grey on light grey
    screen.cells[0][5] = Cell{0x18, 15, 0};   // up arrow
    screen.cells[0][6] = Cell{0xDB, 15, 0};   // full block
    screen.cells[24][79] = Cell{'Z', 10, 2};  // the last cell
    screen.cursorRow = 5;
    screen.cursorColumn = 10;
    return screen;
}

struct LookCase {
    int row, column;
    ShownCell expected;
};

void expectLooks(CursesBackend& backend, const std::vector<LookCase>& cases, const char* what) {
    for (const LookCase& c : cases) {
        ShownCell shown = backend.shownAt(c.row, c.column);
        const ShownCell& e = c.expected;
        EXPECT_TRUE(shown.glyph == e.glyph && shown.foreground == e.foreground &&
                    shown.background == e.background && shown.bold == e.bold &&
                    shown.reverse == e.reverse && shown.lineDrawing == e.lineDrawing)
            << what << " at " << c.row << "," << c.column << ": U+" << std::hex
            << uint32_t(shown.glyph) << std::dec << " fg " << shown.foreground << " bg "
            << shown.background << " bold " << shown.bold << " reverse " << shown.reverse << " acs "
            << shown.lineDrawing;
    }
}

TEST(CursesBackendTest, CellsGetExplicitColoursGlyphsAndBoldOrReverseWhereColoursLack) {
    struct Setup {
        const char* term;
        const char* locale;
        std::vector<LookCase> looks;
    } const setups[] = {
        // clang-format off
        // 256 colours: red and blue swap, bright is colour + 8.
        {"xterm-256color", "C.UTF-8", {
            {1, 1,   {U'\u263A', 14, 4, false, false, false}},
            {1, 2,   {U'\u2591', 9,  1, false, false, false}},
            {1, 3,   {U' ',      11, 3, false, false, false}},
            {1, 4,   {U'\u2500', 6,  0, false, false, false}},
            {1, 5,   {U'\u00E9', 8,  7, false, false, false}},
            {25, 1,  {U'E',      0,  7, false, false, false}},
            {25, 80, {U'Z',      10, 2, false, false, false}},
            {2, 1,   {U' ',      15, 0, false, false, false}}}},
        // Eight colours: bright is bold.
        {"linux", "C.UTF-8", {
            {1, 1,   {U'\u263A', 6, 4, true,  false, false}},
            {1, 5,   {U'\u00E9', 0, 7, true,  false, false}},
            {1, 4,   {U'\u2500', 6, 0, false, false, false}}}},
        // No colours: the highlight is reverse video.
        {"vt100", "C.UTF-8", {
            {25, 1,  {U'E', -1, -1, false, true,  false}},
            {2, 1,   {U' ', -1, -1, false, false, false}}}},
        // No Unicode: line drawing where the terminal has it, else ASCII.
        {"xterm-256color", "C", {
            {1, 1,   {U'o', 14, 4, false, false, false}},
            {1, 2,   {U'a', 9,  1, false, false, true}},
            {1, 4,   {U'q', 6,  0, false, false, true}},
            {1, 5,   {U'e', 8,  7, false, false, false}}}},
        // screen's description lists arrows and a block in its line drawing set; they are ASCII.
        {"screen-256color", "C", {
            {1, 2,   {U'a', 9,  1, false, false, true}},
            {1, 6,   {U'^', 15, 0, false, false, false}},
            {1, 7,   {U'#', 15, 0, false, false, false}}}},
        // clang-format on
    };
    for (const Setup& setup : setups) {
        plainEnvironment(setup.locale);
        Pty pty;
        CursesBackend backend(TerminalSetup{pty.slave(), pty.slave(), setup.term});
        backend.present(sampleScreen());
        std::string what = std::string(setup.term) + " in " + setup.locale;
        expectLooks(backend, setup.looks, what.c_str());
        backend.restore();
        pty.forgetWritten();
    }
    plainEnvironment();
}

TEST(CursesBackendTest, LargerTerminalKeepsFormTopLeftAndExplicitColoursAround) {
    plainEnvironment();
    Pty pty(30, 100);
    CursesBackend backend(TerminalSetup{pty.slave(), pty.slave(), "tmux-256color"});
    backend.present(sampleScreen());
    // clang-format off
    expectLooks(backend, {{1, 1,    {U'\u263A', 14, 4, false, false, false}},
                          {1, 81,   {U' ',      7,  0, false, false, false}},
                          {30, 100, {U' ',      7,  0, false, false, false}},
                          {26, 1,   {U' ',      7,  0, false, false, false}}}, "100x30");
    // clang-format on
}

TEST(CursesBackendTest, SmallTerminalShowsNoticeDropsKeysAndRepaintsWhenEnlarged) {
    plainEnvironment();
    Pty pty;
    CursesBackend backend(TerminalSetup{pty.slave(), pty.slave(), "xterm-256color"});
    Screen screen = sampleScreen();
    backend.present(screen);

    pty.resize(24, 80);  // a tmux pane with its status line in a 25-row window
    raise(SIGWINCH);
    EXPECT_EQ(nextKey(backend, 100), KeyInput{});
    EXPECT_EQ(backend.terminalSize(), (std::pair<int, int>{24, 80}));
    std::string notice;
    for (int column = 1; column <= 35; ++column) notice += char(backend.shownAt(24, column).glyph);
    EXPECT_EQ(notice, "Please enlarge this window to 80x25");
    // clang-format off
    expectLooks(backend, {{24, 1, {U'P',      0,  7, false, false, false}},
                          {1, 1,  {U'\u263A', 14, 4, false, false, false}}}, "24 rows");
    // clang-format on
    pty.type("12");  // nobody can see where these would go
    EXPECT_EQ(nextKey(backend, 100), KeyInput{});

    screen.cells[1][0] = Cell{'N', 15, 0};  // a change while small is kept for the repaint
    backend.present(screen);
    pty.resize(25, 80);
    raise(SIGWINCH);
    pty.type("3");
    EXPECT_EQ(nextKey(backend, 1000), "3");
    // clang-format off
    expectLooks(backend, {{24, 1, {U' ', 15, 0, false, false, false}},
                          {25, 1, {U'E', 0,  7, false, false, false}},
                          {2, 1,  {U'N', 15, 0, false, false, false}}}, "enlarged");
    // clang-format on
}

// Some parents leave SIGWINCH blocked in the programs they start: the backend still hears of a
// new size, and hands the mask back as it found it.
TEST(CursesBackendTest, ResizeSeenWhenStartedWithWindowChangeBlocked) {
    plainEnvironment();
    sigset_t winch, before, after;
    sigemptyset(&winch);
    sigaddset(&winch, SIGWINCH);
    ASSERT_EQ(sigprocmask(SIG_BLOCK, &winch, &before), 0);
    {
        Pty pty;
        CursesBackend backend(TerminalSetup{pty.slave(), pty.slave(), "xterm-256color"});
        backend.present(sampleScreen());
        pty.resize(24, 80);
        raise(SIGWINCH);
        EXPECT_EQ(nextKey(backend, 100), KeyInput{});
        EXPECT_EQ(backend.terminalSize(), (std::pair<int, int>{24, 80}));
    }
    sigprocmask(SIG_SETMASK, &before, &after);
    EXPECT_EQ(sigismember(&after, SIGWINCH), 1);
}

TEST(CursesBackendTest, CursorShapeThroughDecscusrOrCursSet) {
    struct Case {
        const char* term;
        std::string_view block, underline, hidden, atEnd;
    } const cases[] = {
        // clang-format off
        {"xterm-256color", "\x1b[2 q", "\x1b[4 q", "\x1b[?25l", "\x1b[0 q"},
        { "tmux-256color", "\x1b[2 q", "\x1b[4 q", "\x1b[?25l", "\x1b[0 q"},
        {         "linux", "\x1b[?8c", "\x1b[?0c",  "\x1b[?1c", "\x1b[?0c"},
        // The very visible cursor raises a shown one only: shown first (also inside tmux).
        {"screen-256color", "\x1b[34h\x1b[?25h\x1b[34l", "\x1b[34h\x1b[?25h", "\x1b[?25l",
         "\x1b[34h\x1b[?25h"},
        // One cursor for both shapes; it must still come back after being hidden.
        {"putty-256color", "\x1b[?25h", "", "\x1b[?25l", ""},
        // No Ss in their descriptions, though the terminals take DECSCUSR.
        {       "konsole", "\x1b[2 q", "\x1b[4 q", "\x1b[?25l", "\x1b[0 q"},
        {        "mlterm", "\x1b[2 q", "\x1b[4 q", "\x1b[?25l", "\x1b[0 q"},
        // clang-format on
    };
    for (const Case& c : cases) {
        plainEnvironment();
        Pty pty;
        CursesBackend backend(TerminalSetup{pty.slave(), pty.slave(), c.term});
        Screen screen = sampleScreen();
        struct Step {
            bool visible;
            CursorShape shape;
            std::string_view expected;
        } const steps[] = {
            // clang-format off
            { true,     CursorShape::Block,     c.block},
            { true, CursorShape::Underline, c.underline},
            {false, CursorShape::Underline,    c.hidden},
            { true,     CursorShape::Block,     c.block},
            // clang-format on
        };
        for (const Step& step : steps) {
            pty.forgetWritten();
            screen.cursorVisible = step.visible;
            screen.cursorShape = step.shape;
            ++screen.cursorColumn;
            backend.present(screen);
            if (step.expected.empty()) continue;  // nothing the terminal could be told
            EXPECT_TRUE(pty.waitForWritten(step.expected))
                << c.term << " visible " << step.visible << " block "
                << (step.shape == CursorShape::Block);
        }
        pty.forgetWritten();
        backend.restore();
        if (!c.atEnd.empty()) {
            EXPECT_TRUE(pty.waitForWritten(c.atEnd)) << c.term << " at the end";
        }
    }
}

// The cursor keys in application mode, the keypad in numeric mode: where the keypad-transmit string
// switches both, DECKPNM follows it before the first frame, so that the keypad types digits with
// Num Lock on and moves with it off, and PuTTY's Num Lock key stays Num Lock. Both are left as
// the terminal is given back.
TEST(CursesBackendTest, CursorKeysInApplicationModeKeypadNumeric) {
    struct Case {
        const char* term;
        std::string_view takeOver;  // the keypad's bytes as the terminal is taken over
        std::string_view giveBack;
    } const cases[] = {
        // clang-format off
        {"xterm-256color",        "\x1b[?1h\x1b=\x1b>", "\x1b[?1l\x1b>"},
        {"putty-256color",        "\x1b[?1h\x1b=\x1b>", "\x1b[?1l\x1b>"},
        {"screen-256color",       "\x1b[?1h\x1b=\x1b>", "\x1b[?1l\x1b>"},
        {"rxvt-unicode-256color", "\x1b=\x1b>",          "\x1b>"},
        {"linux",                 "",                    ""},  // no keypad modes at all
        // clang-format on
    };
    for (const Case& c : cases) {
        plainEnvironment();
        Pty pty;
        CursesBackend backend(TerminalSetup{pty.slave(), pty.slave(), c.term});
        backend.present(sampleScreen());
        ASSERT_TRUE(pty.waitForWritten("ESC=Quit")) << c.term;
        std::this_thread::sleep_for(milliseconds(20));
        const std::string start = pty.written();
        const std::string beforeCells = start.substr(0, start.find("ESC=Quit"));
        if (c.takeOver.empty()) {
            EXPECT_EQ(beforeCells.find("\x1b="), std::string::npos) << c.term;
            EXPECT_EQ(beforeCells.find("\x1b>"), std::string::npos) << c.term;
        } else {
            const size_t keypad = beforeCells.find(c.takeOver);
            EXPECT_NE(keypad, std::string::npos) << c.term;
            EXPECT_EQ(beforeCells.rfind("\x1b="), keypad + c.takeOver.size() - 4)
                << c.term << ": numeric after the last switch to application mode";
        }
        pty.forgetWritten();
        backend.restore();
        std::this_thread::sleep_for(milliseconds(20));
        const std::string end = pty.written();
        if (!c.giveBack.empty()) {
            EXPECT_NE(end.find(c.giveBack), std::string::npos) << c.term;
        }
        EXPECT_EQ(end.find("\x1b="), std::string::npos) << c.term;
    }
}

// Only the changed cells go out. Typing on moves no cursor: a shown one is already just after the
// text typed, and a hidden one stays where the last write left it (not at the screen's last cell).
TEST(CursesBackendTest, PresentSendsOnlyWhatChangedAndNoNeedlessCursorMoves) {
    const std::regex cursorMotion("\x1b\\[[0-9;]*[ABCDGHd`]|\b");
    for (bool visible : {true, false}) {
        plainEnvironment();
        Pty pty;
        CursesBackend backend(TerminalSetup{pty.slave(), pty.slave(), "xterm-256color"});
        Screen screen = sampleScreen();
        screen.cursorVisible = visible;
        backend.present(screen);
        ASSERT_TRUE(pty.waitForWritten("ESC=Quit"));
        std::this_thread::sleep_for(milliseconds(20));
        for (int typed = 0; typed < 3; ++typed) {
            pty.forgetWritten();
            screen.cells[9][9 + typed] = Cell{'Q', 15, 0};
            screen.cursorRow = 10;
            screen.cursorColumn = static_cast<int16_t>(11 + typed);
            backend.present(screen);
            ASSERT_TRUE(pty.waitForWritten("Q"));
            std::this_thread::sleep_for(milliseconds(20));
            std::string written = pty.written();
            EXPECT_LT(written.size(), 100u) << written;  // not a repaint of 2000 cells
            if (typed > 0) {
                EXPECT_FALSE(std::regex_search(written, cursorMotion))
                    << "cursor visible " << visible << ", key " << typed << ": " << written;
            }
        }
    }
}

// Many terminals that call themselves xterm-256color have no REP (CSI n b): a run of dots or
// blanks sent that way goes missing there and shifts the rest of the row.
TEST(CursesBackendTest, RunsOfOneCharacterAreSentInFullNeverRepeated) {
    const std::regex repeat("\x1b\\[[0-9]*b");
    const std::string dots(40, '.');
    // TERMINFO as the user had it, for the next program to inherit.
    struct Case {
        const char* term;
        const char* locale;
        const char* terminfo;
    } const cases[] = {
        // clang-format off
        {"xterm-256color", "C",       nullptr},
        {"putty-256color", "C",       "/usr/share/terminfo"},
        {"xterm-256color", "C.UTF-8", nullptr},
        // clang-format on
    };
    for (const Case& c : cases) {
        plainEnvironment(c.locale);
        if (c.terminfo != nullptr) setenv("TERMINFO", c.terminfo, 1);
        Pty pty;
        CursesBackend backend(TerminalSetup{pty.slave(), pty.slave(), c.term});
        const char* terminfo = getenv("TERMINFO");
        EXPECT_EQ(terminfo != nullptr ? std::string(terminfo).substr(0, 40) : "unset",
                  c.terminfo != nullptr ? c.terminfo : "unset")
            << c.term;
        Screen screen = sampleScreen();
        for (int column = 0; column < 40; ++column) screen.cells[9][20 + column] = Cell{'.', 11, 0};
        for (int column = 0; column < 30; ++column) screen.cells[12][column] = Cell{'=', 11, 1};
        backend.present(screen);
        ASSERT_TRUE(pty.waitForWritten("ESC=Quit")) << c.term;
        std::this_thread::sleep_for(milliseconds(20));
        std::string written = pty.written();
        EXPECT_FALSE(std::regex_search(written, repeat)) << c.term << " in " << c.locale;
        EXPECT_NE(written.find(dots), std::string::npos) << c.term << " in " << c.locale;
        EXPECT_NE(written.find(std::string(30, '=')), std::string::npos) << c.term;
        backend.restore();
        unsetenv("TERMINFO");
    }
    plainEnvironment();
}

TEST(CursesBackendTest, SignalWakesBlockedWaitKeyAndStopsIt) {
    for (int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGINT}) {
        plainEnvironment();
        Pty pty;
        struct sigaction before {
        }, after{};
        sigaction(signal, nullptr, &before);
        CursesBackend backend(TerminalSetup{pty.slave(), pty.slave(), "xterm-256color"});
        std::thread sender([signal] {
            std::this_thread::sleep_for(milliseconds(50));
            kill(getpid(), signal);
        });
        int stoppedBy = -1;
        try {
            backend.waitKey();
        } catch (const ProgramStopped& stopped) {
            stoppedBy = stopped.signal;
        }
        sender.join();
        EXPECT_EQ(stoppedBy, signal);
        backend.restore();
        sigaction(signal, nullptr, &after);
        EXPECT_EQ(after.sa_handler, before.sa_handler) << "signal " << signal << " given back";
    }
}

// What the child of the next test meets once it has the terminal, and what it installs before.
int gEarlierHandlerFd = -1;
void noteEarlierHandler(int, siginfo_t*, void*) {
    [[maybe_unused]] ssize_t n = write(gEarlierHandlerFd, "<earlier>", 9);
}
void installEarlierHandler() {
    struct sigaction earlier {};
    earlier.sa_sigaction = noteEarlierHandler;
    earlier.sa_flags = SA_SIGINFO;
    sigemptyset(&earlier.sa_mask);
    sigaction(SIGBUS, &earlier, nullptr);
}
void reportAsTestForm() { reportCrashesAs("TESTFORM"); }
void installEarlierHandlerAndReport() {
    installEarlierHandler();
    reportAsTestForm();
}
void ignoreUser1() { signal(SIGUSR1, SIG_IGN); }
void touchProtectedPage() {
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile char*>(page) = 1;
}
volatile int gDepthLimit = 1 << 30;  // never reached: the stack ends first
int descend(int depth) {
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    if (depth >= gDepthLimit) return frame[0];
    return descend(depth + 1) + frame[0];
}
void overflowStack() { descend(0); }
void raiseBus() { raise(SIGBUS); }
void raiseUser1() { raise(SIGUSR1); }

// A signal that ends the program at once, a fault of its own included, must leave the terminal
// as it was before the program took it over: the modes, and the screen, cursor and keypad; then
// say so in one line on standard error (the same terminal here). A child process takes the
// pseudo-terminal over, with the cursor hidden, and then meets the fault.
TEST(CursesBackendTest, SignalThatEndsTheProgramPutsTheTerminalBackFirst) {
    struct Case {
        const char* what;
        void (*before)();  // in the child, before the backend starts
        void (*fault)();
        int endedBy;              // the signal that ends the child; 0: it goes on
        const char* programName;  // in the line, where reportCrashesAs named it
    } const cases[] = {
        // clang-format off
        {"bad memory access",         nullptr,                        touchProtectedPage, SIGSEGV, nullptr},
        {"stack overflow",            nullptr,                        overflowStack,      SIGSEGV, nullptr},
        {"abort",                     nullptr,                        std::abort,         SIGABRT, nullptr},
        {"an earlier handler",        installEarlierHandler,          raiseBus,           SIGBUS,  nullptr},
        {"ignored when it started",   ignoreUser1,                    raiseUser1,         0,       nullptr},
        {"named, bad memory access",  reportAsTestForm,               touchProtectedPage, SIGSEGV, "TESTFORM"},
        {"named, stack overflow",     reportAsTestForm,               overflowStack,      SIGSEGV, "TESTFORM"},
        {"named, an earlier handler", installEarlierHandlerAndReport, raiseBus,           SIGBUS,  "TESTFORM"},
        // clang-format on
    };
    for (const Case& c : cases) {
        plainEnvironment();
        Pty pty;
        termios before{};
        ASSERT_EQ(tcgetattr(pty.slave(), &before), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            // A sanitizer's own fault handlers are not what is looked at here.
            for (int fault : {SIGSEGV, SIGBUS, SIGFPE}) signal(fault, SIG_DFL);
            gEarlierHandlerFd = pty.slave();
            dup2(pty.slave(), STDERR_FILENO);
            if (c.before != nullptr) c.before();
            CursesBackend backend(TerminalSetup{pty.slave(), pty.slave(), "xterm-256color"});
            Screen screen = sampleScreen();
            screen.cursorVisible = false;
            backend.present(screen);
            c.fault();
            backend.restore();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (c.endedBy != 0) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.endedBy)
                << c.what << ": status " << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << c.what << ": status " << status;
        }
        EXPECT_TRUE(pty.waitForWritten("\x1b[?1049l")) << c.what << ": alternate screen left";
        const std::string out = pty.written();
        const size_t hidden = out.rfind("\x1b[?25l");
        ASSERT_NE(hidden, std::string::npos) << c.what;
        EXPECT_NE(out.find("\x1b[?25h", hidden), std::string::npos) << c.what << ": cursor shown";
        EXPECT_NE(out.find("\x1b[?1l", hidden), std::string::npos) << c.what << ": keypad off";
        const size_t putBack = out.rfind("\x1b[?1049l");
        size_t lines = 0;
        for (size_t at = out.find("ended by signal"); at != std::string::npos;
             at = out.find("ended by signal", at + 1)) {
            ++lines;
        }
        EXPECT_EQ(lines, c.endedBy == 0 ? 0u : 1u) << c.what << ": lines on standard error";
        size_t said = 0;
        if (c.endedBy != 0) {
            // The tty's modes are back by then: its newline comes out as a new line.
            std::string line =
                crashLine(c.programName != nullptr ? c.programName : program_invocation_short_name,
                          c.endedBy);
            line.insert(line.size() - 1, "\r");
            said = out.find(line);
            EXPECT_TRUE(said != std::string::npos && said > putBack)
                << c.what << ": " << line << " after the terminal was put back";
        }
        if (c.before == installEarlierHandler || c.before == installEarlierHandlerAndReport) {
            const size_t earlier = out.find("<earlier>");
            EXPECT_TRUE(earlier != std::string::npos && earlier > putBack && earlier > said)
                << c.what << ": it ran, after the terminal was put back and the line written";
        }
        termios after{};
        ASSERT_EQ(tcgetattr(pty.slave(), &after), 0);
        EXPECT_TRUE(after.c_lflag == before.c_lflag && after.c_iflag == before.c_iflag &&
                    after.c_oflag == before.c_oflag)
            << c.what << ": modes as before";
    }
}

// Refused before anything on the terminal changes: output or input that is not a terminal, or a
// type whose description cannot move the cursor. A type with no description is the backend's.
TEST(UsableTerminalTest, OnlyTerminalsThatCanMoveTheCursor) {
    Pty pty;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const int file = open("/dev/null", O_RDWR | O_CLOEXEC);
    ASSERT_GE(file, 0);
    struct Case {
        int input, output;
        const char* term;
        std::string refusal;  // empty: accepted
    } const cases[] = {
        // clang-format off
        {pty.slave(), pty.slave(), "xterm-256color", ""},
        {pty.slave(), pty.slave(), "vt100",          ""},
        {pty.slave(), pty.slave(), "no-such-terminal", ""},
        {pty.slave(), file,        "xterm-256color", "standard output is not a terminal"},
        {pipeFds[0],  pty.slave(), "xterm-256color", "standard input is not a terminal"},
        {pty.slave(), pty.slave(), "dumb",           "(dumb): this terminal type cannot move the cursor"},
        {pty.slave(), pty.slave(), "glasstty",       "(glasstty): this terminal type cannot move the cursor"},
        // clang-format on
    };
    for (const Case& c : cases) {
        std::string refusal;
        try {
            usableTerminal(TerminalSetup{c.input, c.output, c.term});
        } catch (const FatalError& error) {
            refusal = error.hostPath().empty() ? error.reason()
                                               : "(" + error.hostPath() + "): " + error.reason();
            EXPECT_EQ(std::string(error.what()), "cannot start the terminal");
        }
        EXPECT_EQ(refusal, c.refusal) << c.term << " on " << c.input << ", " << c.output;
    }
    for (int fd : {pipeFds[0], pipeFds[1], file}) close(fd);
}

TEST(CursesBackendTest, VanishedTerminalStopsWaitKeyEvenWithHangupIgnored) {
    plainEnvironment();
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGHUP, &ignore, &previous);
    {
        Pty pty;
        CursesBackend backend(TerminalSetup{pty.slave(), pty.slave(), "xterm-256color"});
        std::thread closer([&pty] {
            std::this_thread::sleep_for(milliseconds(50));
            pty.hangUp();
        });
        int stoppedBy = -1;
        try {
            backend.waitKey();
        } catch (const ProgramStopped& stopped) {
            stoppedBy = stopped.signal;
        }
        closer.join();
        EXPECT_EQ(stoppedBy, 0);
        backend.restore();
    }
    {
        // Input that simply ends (a closed pipe) must not make pollKey spin either.
        Pty pty;
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        CursesBackend backend(TerminalSetup{pipeFds[0], pty.slave(), "xterm-256color"});
        close(pipeFds[1]);
        int stoppedBy = -1;
        try {
            for (int i = 0; i < 10; ++i) backend.pollKey();
        } catch (const ProgramStopped& stopped) {
            stoppedBy = stopped.signal;
        }
        EXPECT_EQ(stoppedBy, 0);
        backend.restore();
        close(pipeFds[0]);
    }
    sigaction(SIGHUP, &previous, nullptr);
}

// Bytes that decode to nothing (invalid UTF-8 from line noise or a mis-encoded paste), however
// many arrive at once, are input, not a hang-up: they are dropped and the keys around them come.
TEST(CursesBackendTest, UndecodableBytesAreDroppedNotTakenForAHangUp) {
    plainEnvironment();
    Pty pty;
    CursesBackend backend(TerminalSetup{pty.slave(), pty.slave(), "xterm-256color"});
    std::string noise;
    for (int i = 0; i < 300; ++i) noise += i % 2 ? "\xf6\x88" : "\xc3(\xff";
    std::vector<KeyInput> keys;
    try {
        keys = keysFor(pty, backend, "1" + noise + "2");
    } catch (const ProgramStopped& stopped) {
        FAIL() << "stopped as if the terminal had gone (signal " << stopped.signal << ")";
    }
    // Whatever a stray byte that reads as a character makes, the typed keys stay.
    ASSERT_GE(keys.size(), 2u) << describe(keys);
    EXPECT_EQ(keys.front(), ord('1')) << describe(keys);
    EXPECT_EQ(keys.back(), ord('2')) << describe(keys);
    backend.restore();
}

TEST(CursesBackendTest, HandBackLeavesFormOnNormalScreenWithCookedTty) {
    struct Case {
        const char* term;
        std::string_view leaveAlternate, wrapOff, wrapOn;
    } const cases[] = {
        // clang-format off
        {"xterm-256color", "\x1b[?1049l", "\x1b[?7l", "\x1b[?7h"},
        // No rmam: the "eat newline" glitch keeps the last cell from scrolling.
        { "tmux-256color", "\x1b[?1049l",         "",         ""},
        // clang-format on
    };
    for (const Case& c : cases) {
        plainEnvironment();
        Pty pty;
        CursesBackend backend(TerminalSetup{pty.slave(), pty.slave(), c.term});
        Screen screen = sampleScreen();
        backend.present(screen);
        ASSERT_TRUE(pty.waitForWritten("ESC=Quit"));
        std::this_thread::sleep_for(milliseconds(20));
        pty.forgetWritten();
        backend.leaveForNextProgram(screen);
        ASSERT_TRUE(pty.waitForWritten("\x1b[12;1H")) << c.term;
        std::this_thread::sleep_for(milliseconds(20));
        std::string out = pty.written();
        size_t leave = out.find(c.leaveAlternate);
        size_t smiley = out.find("\xe2\x98\xba", leave);
        size_t lastRow = out.rfind("\x1b[25;1H");
        size_t lastCell = out.rfind(std::string(c.wrapOff) + "Z" + std::string(c.wrapOn));
        size_t home = out.rfind("\x1b[12;1H");
        EXPECT_NE(leave, std::string::npos) << c.term;
        EXPECT_NE(smiley, std::string::npos) << c.term << ": no form after the alternate screen";
        EXPECT_NE(out.find("ESC=Quit", lastRow), std::string::npos) << c.term;
        EXPECT_GT(lastCell, lastRow) << c.term;
        EXPECT_GT(home, lastCell) << c.term << ": cursor to row 12 at the end";
        EXPECT_NE(out.find("\x1b[?25h", home), std::string::npos) << c.term << ": cursor shown";
        termios mode{};
        ASSERT_EQ(tcgetattr(pty.slave(), &mode), 0);
        EXPECT_TRUE((mode.c_lflag & ICANON) && (mode.c_lflag & ECHO)) << c.term << ": cooked";
    }
}

// How a program's run on the terminal ends: restore (Esc in the launcher, a fatal error, a stop
// signal), the hand-back to the next program, or a signal that ends it at once.
enum class Ending { Restore, HandBack, Signal };

// What the terminal got from a child that took it over under `term`, set `title` (unless
// nullptr), showed the sample screen and ended as `ending` says.
std::string bytesOfARun(const char* term, const char* title, Ending ending) {
    Pty pty;
    const pid_t child = fork();
    if (child < 0) return "(no child)";
    if (child == 0) {
        plainEnvironment();
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);  // the line a signal writes is not what is looked at here
        CursesBackend backend(TerminalSetup{pty.slave(), pty.slave(), term});
        if (title != nullptr) backend.setTitle(title);
        const Screen screen = sampleScreen();
        backend.present(screen);
        if (ending == Ending::Restore) backend.restore();
        if (ending == Ending::HandBack) backend.leaveForNextProgram(screen);
        if (ending == Ending::Signal) raise(SIGUSR1);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return pty.settled();
}

size_t occurrences(std::string_view text, std::string_view part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

std::string without(std::string text, std::string_view part) {
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
    return text;
}

// The title goes out in front of the first frame and comes back however the program ends, once
// each: xterm's smcup and rmcup push and pop it already, elsewhere the backend does. A terminal
// without a title gets nothing. Apart from the title's own bytes, everything sent is what a run
// without a title sends. An escape in the text arrives as the screen's arrow.
TEST(CursesBackendTest, TitleSetAndPutBackHoweverTheProgramEnds) {
    const char* const title = "TESTFORM - C:\\CASES\\SM\x1bTH";
    const std::string text = "TESTFORM - C:\\CASES\\SM\xe2\x86\x90TH";
    struct Case {
        const char* term;
        std::string_view start, end;  // empty: no title
        std::string_view push, pop;
        bool ownStack;  // push and pop are the backend's, not smcup's and rmcup's
    } const cases[] = {
        // clang-format off
        {"xterm-256color",  "\x1b]2;", "\x07", "\x1b[22;0;0t", "\x1b[23;0;0t", false},
        {"tmux-256color",   "\x1b]0;", "\x07", "\x1b[22;0t",   "\x1b[23;0t",   true},
        {"putty-256color",  "\x1b]0;", "\x07", "\x1b[22;0t",   "\x1b[23;0t",   true},
        {"screen-256color", "",        "",     "",             "",             false},
        {"linux",           "",        "",     "",             "",             false},
        {"vt100",           "",        "",     "",             "",             false},
        // clang-format on
    };
    const struct {
        Ending ending;
        const char* name;
    } endings[] = {
        {Ending::Restore, "restore"}, {Ending::HandBack, "hand-back"}, {Ending::Signal, "signal"}};
    for (const Case& c : cases) {
        for (const auto& e : endings) {
            const std::string what = std::string(c.term) + ", " + e.name;
            const std::string with = bytesOfARun(c.term, title, e.ending);
            const std::string plain = bytesOfARun(c.term, nullptr, e.ending);
            ASSERT_NE(plain.find("ESC=Quit"), std::string::npos) << what;
            if (c.start.empty()) {
                EXPECT_EQ(with, plain) << what << ": nothing for a title";
                EXPECT_EQ(occurrences(with, "\x1b]"), 0u) << what;
                EXPECT_EQ(occurrences(with, "\x1b[22;0"), 0u) << what << ": no push";
                EXPECT_EQ(occurrences(with, "\x1b[23;0"), 0u) << what << ": no pop";
                continue;
            }
            const std::string sent = std::string(c.start) + text + std::string(c.end);
            EXPECT_EQ(occurrences(with, sent), 1u) << what << ": the title once";
            EXPECT_EQ(occurrences(with, "\x1b]"), 1u) << what << ": no other title";
            EXPECT_EQ(occurrences(with, c.push), 1u) << what << ": pushed once";
            EXPECT_EQ(occurrences(with, c.pop), 1u) << what << ": popped once";
            const size_t push = with.find(c.push), shown = with.find(sent);
            const size_t firstCell = with.find("\xe2\x98\xba"), left = with.find("\x1b[?1049l");
            EXPECT_LT(push, shown) << what << ": the title before is kept first";
            EXPECT_LT(shown, firstCell) << what << ": the title before the first frame's cells";
            EXPECT_LT(firstCell, left) << what;
            EXPECT_GE(with.find(c.pop), left) << what << ": put back as the form is left";
            std::string ours = without(with, sent);
            if (c.ownStack) ours = without(without(ours, c.push), c.pop);
            EXPECT_EQ(ours, plain) << what << ": the rest as without a title";
        }
    }
}

}  // namespace
}  // namespace shell
