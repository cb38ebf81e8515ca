#include "curses_backend.h"

#define NCURSES_WIDECHAR 1

#include <curses.h>
#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "cp437.h"
#include "fatal_error.h"
#include "keys.h"

namespace shell {
namespace {

// DOS colour numbers 0-7 as curses numbers: the red and blue bits swap places.
constexpr std::array<short, 8> kCursesColour = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kStopSignals[] = {SIGHUP, SIGTERM, SIGQUIT, SIGINT};

// Key codes for sequences that the terminal description does not bind; far above ncurses' own.
constexpr int kFirstPrivateKeyCode = 4001;

// getch returning nothing while poll() says input is there, this many times in a row, means
// the input has reached its end.
constexpr int kDeadReadsBeforeGivingUp = 3;

constexpr char kSmallNotice[] = "Please enlarge this window to 80x25";

// Signal handlers only note the signal and wake the key wait through a pipe; everything else
// happens in waitKey/pollKey.
volatile sig_atomic_t gStopSignal = 0;
volatile sig_atomic_t gWindowChanged = 0;
int gWakeWrite = -1;
struct sigaction gPreviousWinch;

void wake() {
    int savedErrno = errno;
    if (gWakeWrite >= 0) {
        [[maybe_unused]] ssize_t ignored = write(gWakeWrite, "w", 1);
    }
    errno = savedErrno;
}

void onStopSignal(int signal) {
    gStopSignal = signal;
    wake();
}

// ncurses notes a resize in its own SIGWINCH handler; chaining to it and then waking the wait
// closes the gap between the last read and the wait, where a resize would otherwise sit unseen.
void onWindowChange(int signal, siginfo_t* info, void* context) {
    if (gPreviousWinch.sa_flags & SA_SIGINFO) {
        if (gPreviousWinch.sa_sigaction != nullptr) {
            gPreviousWinch.sa_sigaction(signal, info, context);
        }
    } else if (gPreviousWinch.sa_handler != SIG_DFL && gPreviousWinch.sa_handler != SIG_IGN) {
        gPreviousWinch.sa_handler(signal);
    }
    gWindowChanged = 1;
    wake();
}

// tigetstr gives NULL for a capability the description lacks and (char*)-1 for a name that is
// not a string capability at all.
const char* capability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1) || *value == '\0') {
        return nullptr;
    }
    return value;
}

// tputs hands over one byte at a time; it collects here until written to the terminal at once.
std::string* gOutput = nullptr;
int collectByte(int byte) {
    gOutput->push_back(static_cast<char>(byte));
    return byte;
}

void writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the terminal has gone: nothing more to show it
        done += static_cast<size_t>(n);
    }
}

bool localeIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

}  // namespace

struct CursesBackend::State : TerminalInputSource {
    SCREEN* screen = nullptr;
    FILE* input = nullptr;
    FILE* output = nullptr;
    int inputFd = -1;
    int outputFd = -1;
    bool active = false;
    bool utf8 = false;
    bool hasColours = false;
    int colourCount = 0;

    std::array<std::array<short, 8>, 16> pairs{};  // [curses fg][curses bg], 0: not yet made
    short nextPair = 1;

    Screen shown;  // the last screen presented: every repaint starts from it
    bool haveShown = false;
    Screen drawn;  // what the curses window holds
    bool drawnValid = false;
    bool tooSmall = false;

    const char* setCursorStyle = nullptr;    // Ss (DECSCUSR)
    const char* resetCursorStyle = nullptr;  // Se
    int cursorVisibility = -1;               // as last set with curs_set, -1: unknown
    int cursorStyle = -1;                    // as last set with Ss, -1: never
    int deadReads = 0;

    KeyDecoder decoder;
    int wakeRead = -1;
    int wakeWrite = -1;
    std::array<struct sigaction, 4> previousStop{};  // as before the terminal library came
    std::array<bool, 4> stopInstalled{};
    bool winchInstalled = false;

    void start(const TerminalSetup& setup);
    void release();
    void bindKeys();
    void installSignals();
    void restoreSignals();

    struct Look {
        attr_t attributes = A_NORMAL;
        short foreground = -1;  // curses colours; -1 without colours
        short background = -1;
    };
    Look lookOf(const Cell& cell) const;
    short pairFor(short foreground, short background);
    void putCell(int row, int column, const Cell& cell);
    void drawAll(const Screen& screen);
    void drawSmall();
    void update(const Screen& screen);
    void showCursor(const Screen& screen);
    void emit(const char* terminfoString);
    void onResize();

    void checkStopped();
    void checkAlive();
    TerminalInput next(int timeoutMs) override;
    void waitForInput();
    KeyInput poll();

    std::string handBackPaint(const Screen& screen);
};

void CursesBackend::State::start(const TerminalSetup& setup) {
    std::setlocale(LC_ALL, "");
    utf8 = localeIsUtf8();

    int wakePipe[2];
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw FatalError("cannot start", "the terminal", "", std::strerror(errno));
    }
    wakeRead = wakePipe[0];
    wakeWrite = wakePipe[1];
    gWakeWrite = wakeWrite;
    gStopSignal = 0;

    // Own descriptors, closed on exec, so the next program inherits only the plain terminal.
    inputFd = fcntl(setup.inputFd, F_DUPFD_CLOEXEC, 3);
    outputFd = fcntl(setup.outputFd, F_DUPFD_CLOEXEC, 3);
    input = inputFd >= 0 ? fdopen(inputFd, "r") : nullptr;
    output = outputFd >= 0 ? fdopen(outputFd, "w") : nullptr;
    if (input == nullptr || output == nullptr) {
        throw FatalError("cannot start", "the terminal", "", std::strerror(errno));
    }
    const char* type = setup.termType != nullptr ? setup.termType : std::getenv("TERM");
    for (size_t i = 0; i < std::size(kStopSignals); ++i) {
        sigaction(kStopSignals[i], nullptr, &previousStop[i]);
    }
    screen = newterm(type, output, input);
    if (screen == nullptr) {
        throw FatalError("cannot start", "the terminal", type != nullptr ? type : "",
                         "unknown terminal type");
    }
    set_term(screen);
    active = true;

    raw();  // Ctrl+C, Ctrl+Z, Ctrl+S and Ctrl+Q arrive as keys, not as signals or flow control
    noecho();
    nonl();  // Enter arrives as 13
    keypad(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    // ncurses waits a whole second by default before it hands over a lone Esc; 25 ms still keeps
    // sequences together. A user's own ESCDELAY setting is honoured. Inside tmux, its own
    // escape-time (500 ms by default) comes on top of this.
    if (std::getenv("ESCDELAY") == nullptr) set_escdelay(25);
    decoder.setSequenceTimeout(std::max(get_escdelay(), 25));

    if (has_colors()) {
        start_color();
        hasColours = true;
        colourCount = COLORS;
    }
    // Cleared cells get explicit light grey on black, never the terminal's default colours. The
    // background carries no attribute: a bold one leaks into every later character.
    cchar_t blank;
    setcchar(&blank, L" ", A_NORMAL, hasColours ? pairFor(7, 0) : 0, nullptr);
    wbkgrndset(stdscr, &blank);

    setCursorStyle = capability("Ss");
    resetCursorStyle = capability("Se");
    bindKeys();
    installSignals();

    tooSmall = LINES < kRows || COLS < kColumns;
    clearok(curscr, TRUE);
    werase(stdscr);
    if (tooSmall) drawSmall();
    wnoutrefresh(stdscr);
    doupdate();
}

// Names first, so the terminal description's own key codes carry their meaning; then the
// common sequences, on key codes of their own where the description has none for them.
void CursesBackend::State::bindKeys() {
    int nextCode = kFirstPrivateKeyCode;
    auto bindSequence = [&](const char* bytes, KeyMeaning meaning) {
        int code = key_defined(bytes);
        if (code > 0) {
            decoder.bind(code, meaning);
        } else if (code == 0 && define_key(bytes, nextCode) == OK) {
            decoder.bind(nextCode++, meaning);
        }
        // code < 0: a prefix of a longer bound sequence; binding it would break that one
    };
    for (const NamedKey& key : namedKeys()) {
        const char* bytes = capability(std::string(key.capability).c_str());
        if (bytes != nullptr) bindSequence(bytes, key.meaning);
    }
    for (const SequenceKey& key : fallbackSequences()) {
        bindSequence(std::string(key.bytes).c_str(), key.meaning);
    }
}

// Installed after newterm so that they replace ncurses' own handlers, which restore the
// terminal on SIGINT and SIGTERM only and end the program on the spot. A signal that was
// ignored when the program started (nohup, a background job) stays ignored. restore() puts
// back what was there before ncurses.
void CursesBackend::State::installSignals() {
    struct sigaction stop {};
    stop.sa_handler = onStopSignal;
    sigemptyset(&stop.sa_mask);
    for (size_t i = 0; i < std::size(kStopSignals); ++i) {
        const struct sigaction& previous = previousStop[i];
        if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN) continue;
        stopInstalled[i] = sigaction(kStopSignals[i], &stop, nullptr) == 0;
    }
    struct sigaction winch {};
    winch.sa_sigaction = onWindowChange;
    winch.sa_flags = SA_SIGINFO;
    sigemptyset(&winch.sa_mask);
    winchInstalled = sigaction(SIGWINCH, &winch, &gPreviousWinch) == 0;
}

void CursesBackend::State::restoreSignals() {
    for (size_t i = 0; i < std::size(kStopSignals); ++i) {
        if (stopInstalled[i]) sigaction(kStopSignals[i], &previousStop[i], nullptr);
        stopInstalled[i] = false;
    }
    if (winchInstalled) sigaction(SIGWINCH, &gPreviousWinch, nullptr);
    winchInstalled = false;
    gWakeWrite = -1;
}

// Pairs are made on first use: the Linux console has only 63 of them, fewer than the 128
// combinations of 16 foregrounds and 8 backgrounds.
short CursesBackend::State::pairFor(short foreground, short background) {
    short& pair = pairs[foreground][background];
    if (pair != 0) return pair;
    if (nextPair < COLOR_PAIRS && init_pair(nextPair, foreground, background) == OK) {
        pair = nextPair++;
        return pair;
    }
    // Out of pairs (no program uses that many): the nearest pair with the same background.
    for (int distance = 1; distance < 16; ++distance) {
        for (short other : {short(foreground - distance), short(foreground + distance)}) {
            if (other >= 0 && other < 16 && pairs[other][background] != 0) {
                return pairs[other][background];
            }
        }
    }
    return nextPair > 1 ? 1 : 0;
}

CursesBackend::State::Look CursesBackend::State::lookOf(const Cell& cell) const {
    Look look;
    if (!hasColours) {
        // Without colours the highlight (black on light grey) would vanish.
        if ((cell.background & 7) != 0) look.attributes = A_REVERSE;
        return look;
    }
    look.foreground = kCursesColour[cell.foreground & 7];
    look.background = kCursesColour[cell.background & 7];
    if (cell.foreground >= 8) {
        if (colourCount >= 16) {
            look.foreground = static_cast<short>(look.foreground + 8);
        } else {
            look.attributes = A_BOLD;  // eight colours: bright foregrounds are bold
        }
    }
    return look;
}

void CursesBackend::State::putCell(int row, int column, const Cell& cell) {
    Look look = lookOf(cell);
    attr_t attributes = look.attributes;
    short pair = hasColours ? pairFor(look.foreground, look.background) : 0;
    wchar_t text[2] = {L' ', L'\0'};
    if (utf8) {
        text[0] = static_cast<wchar_t>(cp437::glyph(cell.byte));
    } else if (char letter = cp437::lineDrawingLetter(cell.byte); letter != 0) {
        // Outside a UTF-8 locale, shades, lines and arrows go through the terminal's own line
        // drawing set; ncurses falls back to ASCII where the terminal has none.
        text[0] = static_cast<wchar_t>(letter);
        attributes |= A_ALTCHARSET;
    } else {
        text[0] = static_cast<wchar_t>(cp437::asciiFallback(cell.byte));
    }
    cchar_t shownCell;
    setcchar(&shownCell, text, attributes, pair, nullptr);
    // The n-string call neither moves the cursor on nor wraps, so the last cell of the screen
    // is written like any other.
    mvwadd_wchnstr(stdscr, row, column, &shownCell, 1);
}

void CursesBackend::State::drawAll(const Screen& screen) {
    int rowCount = std::min(LINES, kRows);
    int columnCount = std::min(COLS, kColumns);
    for (int row = 0; row < rowCount; ++row) {
        for (int column = 0; column < columnCount; ++column) {
            const Cell& cell = screen.cells[row][column];
            if (drawnValid && drawn.cells[row][column] == cell) continue;
            putCell(row, column, cell);
        }
    }
    drawn = screen;
    drawnValid = true;
}

// What fits of the form, and the notice on the last row the terminal has.
void CursesBackend::State::drawSmall() {
    drawnValid = false;
    if (haveShown) drawAll(shown);
    drawnValid = false;
    std::string notice = kSmallNotice;
    notice += " (now " + std::to_string(COLS) + "x" + std::to_string(LINES) + ")";
    notice.resize(std::min<size_t>(notice.size(), static_cast<size_t>(std::max(COLS, 0))));
    int row = std::min(LINES, kRows) - 1;
    for (size_t i = 0; i < notice.size(); ++i) {
        putCell(row, static_cast<int>(i), Cell{static_cast<unsigned char>(notice[i]), 0, 7});
    }
    for (int column = static_cast<int>(notice.size()); column < std::min(COLS, kColumns);
         ++column) {
        putCell(row, column, Cell{' ', 0, 7});
    }
    if (cursorVisibility != 0) curs_set(0);
    cursorVisibility = 0;
}

// putp would write through stdio, whose buffer is flushed apart from ncurses' own (a cursor
// shape then changes only at exit); the bytes go straight to the terminal instead, after
// doupdate has flushed what came before them.
void CursesBackend::State::emit(const char* terminfoString) {
    if (terminfoString == nullptr) return;
    std::string bytes;
    gOutput = &bytes;
    tputs(terminfoString, 1, collectByte);
    gOutput = nullptr;
    writeAll(outputFd, bytes);
}

// Visibility through curs_set; the shape through DECSCUSR (Ss) where the terminal has it, since
// curs_set sets only visibility there. Elsewhere curs_set(2) is the block and curs_set(1) the
// underline, as on the Linux console.
void CursesBackend::State::showCursor(const Screen& screen) {
    bool block = screen.cursorShape == CursorShape::Block;
    if (setCursorStyle != nullptr) {
        if (cursorVisibility != 1) curs_set(1);
        cursorVisibility = 1;
        int style = block ? 2 : 4;  // steady block, steady underline
        if (cursorStyle != style) emit(tiparm(setCursorStyle, style));
        cursorStyle = style;
    } else {
        int visibility = block ? 2 : 1;
        if (cursorVisibility != visibility) curs_set(visibility);
        cursorVisibility = visibility;
    }
}

// The window's changes out to the terminal, the cursor where `screen` has it; a cursor about to
// hide goes before the cells change, one about to show after.
void CursesBackend::State::update(const Screen& screen) {
    if (!screen.cursorVisible) {
        if (cursorVisibility != 0) curs_set(0);
        cursorVisibility = 0;
    } else {
        wmove(stdscr, std::clamp<int>(screen.cursorRow, 1, kRows) - 1,
              std::clamp<int>(screen.cursorColumn, 1, kColumns) - 1);
    }
    wnoutrefresh(stdscr);
    doupdate();
    if (screen.cursorVisible) showCursor(screen);
}

void CursesBackend::State::onResize() {
    // ncurses has resized its windows already; what the terminal shows now is unknown.
    tooSmall = LINES < kRows || COLS < kColumns;
    clearok(curscr, TRUE);
    werase(stdscr);
    drawnValid = false;
    if (tooSmall || !haveShown) {
        if (tooSmall) drawSmall();
        wnoutrefresh(stdscr);
        doupdate();
        return;
    }
    drawAll(shown);
    update(shown);
}

void CursesBackend::State::checkStopped() {
    if (gStopSignal != 0) throw ProgramStopped{gStopSignal};
}

void CursesBackend::State::checkAlive() {
    pollfd terminal{inputFd, POLLIN, 0};
    if (::poll(&terminal, 1, 0) < 0) return;
    if (terminal.revents & (POLLHUP | POLLERR | POLLNVAL)) throw ProgramStopped{0};
    if ((terminal.revents & POLLIN) && ++deadReads >= kDeadReadsBeforeGivingUp) {
        throw ProgramStopped{0};
    }
}

TerminalInput CursesBackend::State::next(int timeoutMs) {
    for (;;) {
        checkStopped();
        // ncurses reports a resize only once the keys typed before it are read; keys typed after
        // it would otherwise still meet the old size (and be dropped on a small one).
        if (gWindowChanged != 0) {
            gWindowChanged = 0;
            winsize size{};
            if (ioctl(outputFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
                (size.ws_row != LINES || size.ws_col != COLS)) {
                resizeterm(size.ws_row, size.ws_col);
                onResize();
            }
        }
        wtimeout(stdscr, timeoutMs);
        wint_t character = 0;
        int result = wget_wch(stdscr, &character);
        if (result == KEY_CODE_YES && character == KEY_RESIZE) {
            onResize();
            continue;
        }
        if (result == KEY_CODE_YES) {
            deadReads = 0;
            return {TerminalInput::Kind::KeyCode, static_cast<int32_t>(character)};
        }
        if (result == OK) {
            deadReads = 0;
            return {TerminalInput::Kind::Character, static_cast<int32_t>(character)};
        }
        checkStopped();
        checkAlive();
        return {};
    }
}

void CursesBackend::State::waitForInput() {
    pollfd fds[2] = {
        { inputFd, POLLIN, 0},
        {wakeRead, POLLIN, 0}
    };
    if (::poll(fds, 2, -1) < 0) return;  // interrupted by a signal: the caller looks again
    if (fds[1].revents & POLLIN) {
        char drain[64];
        while (read(wakeRead, drain, sizeof drain) > 0) {
        }
    }
}

KeyInput CursesBackend::State::poll() {
    for (;;) {
        KeyInput key = decoder.decode(*this);
        // While the form cannot be seen in full, typed keys are dropped rather than kept for
        // later: nobody can see which field they would land in.
        if (key.empty() || !tooSmall) return key;
    }
}

std::string CursesBackend::State::handBackPaint(const Screen& screen) {
    std::string bytes;
    gOutput = &bytes;
    auto put = [](const char* terminfoString) {
        if (terminfoString != nullptr) tputs(terminfoString, 1, collectByte);
    };
    const char* moveCursor = capability("cup");
    const char* normal = capability("sgr0");
    const char* bold = capability("bold");
    const char* reverse = capability("rev");
    const char* foreground = capability("setaf");
    const char* background = capability("setab");
    const char* wrapOff = capability("rmam");
    const char* wrapOn = capability("smam");
    // With the "eat newline" glitch the cursor waits at the last column instead of wrapping, so
    // the bottom-right cell can be written without scrolling even where wrap cannot be turned off.
    bool lastCellSafe =
        (wrapOff != nullptr && wrapOn != nullptr) || tigetflag("xenl") > 0 || tigetflag("am") <= 0;
    int rowCount = std::min(LINES, kRows);
    int columnCount = std::min(COLS, kColumns);

    put(normal);
    bool haveLook = false;
    attr_t lastAttributes = 0;
    short lastForeground = -1, lastBackground = -1;
    for (int row = 0; row < rowCount; ++row) {
        if (moveCursor != nullptr) put(tiparm(moveCursor, row, 0));
        for (int column = 0; column < columnCount; ++column) {
            const Cell& cell = screen.cells[row][column];
            Look look = lookOf(cell);
            attr_t attributes = look.attributes;
            short fg = look.foreground, bg = look.background;
            if (!haveLook || attributes != lastAttributes || fg != lastForeground ||
                bg != lastBackground) {
                put(normal);
                if (attributes & A_BOLD) put(bold);
                if (attributes & A_REVERSE) put(reverse);
                if (hasColours && foreground != nullptr) put(tiparm(foreground, fg));
                if (hasColours && background != nullptr) put(tiparm(background, bg));
                haveLook = true;
                lastAttributes = attributes;
                lastForeground = fg;
                lastBackground = bg;
            }
            bool lastCell = row == kRows - 1 && column == kColumns - 1;
            if (lastCell && !lastCellSafe) break;
            if (lastCell && wrapOff != nullptr && wrapOn != nullptr) put(wrapOff);
            std::string text = utf8 ? cp437::utf8(cp437::glyph(cell.byte))
                                    : std::string(1, cp437::asciiFallback(cell.byte));
            bytes += text;
            if (lastCell && wrapOff != nullptr && wrapOn != nullptr) put(wrapOn);
        }
    }
    put(normal);
    if (moveCursor != nullptr) put(tiparm(moveCursor, 11, 0));  // row 12, column 1
    gOutput = nullptr;
    return bytes;
}

CursesBackend::CursesBackend() : CursesBackend(TerminalSetup{}) {}

// The terminal library's screen and the backend's own descriptors, also after a start that
// failed half way (a descriptor that never became a stream is closed as it is).
void CursesBackend::State::release() {
    if (screen != nullptr) delscreen(screen);
    screen = nullptr;
    for (auto [file, fd] : {std::pair{&input, &inputFd}, std::pair{&output, &outputFd}}) {
        if (*file != nullptr) {
            std::fclose(*file);
        } else if (*fd >= 0) {
            close(*fd);
        }
        *file = nullptr;
        *fd = -1;
    }
}

CursesBackend::CursesBackend(const TerminalSetup& setup) : state_(std::make_unique<State>()) {
    try {
        state_->start(setup);
    } catch (...) {
        restore();
        state_->release();
        throw;
    }
}

CursesBackend::~CursesBackend() {
    restore();
    state_->release();
}

void CursesBackend::present(const Screen& screen) {
    State& s = *state_;
    if (!s.active) return;
    set_term(s.screen);
    s.shown = screen;
    s.haveShown = true;
    if (s.tooSmall) {
        s.drawSmall();
        wnoutrefresh(stdscr);
        doupdate();
        return;
    }
    s.drawAll(screen);
    s.update(screen);
}

KeyInput CursesBackend::pollKey() {
    State& s = *state_;
    if (!s.active) throw ProgramStopped{0};
    set_term(s.screen);
    return s.poll();
}

KeyInput CursesBackend::waitKey() {
    State& s = *state_;
    if (!s.active) throw ProgramStopped{0};
    set_term(s.screen);
    for (;;) {
        KeyInput key = s.poll();
        if (!key.empty()) return key;
        s.waitForInput();
    }
}

void CursesBackend::restore() {
    State& s = *state_;
    if (s.active) {
        set_term(s.screen);
        curs_set(1);
        endwin();
        // Ss with 0 is the user's own shape; Se in these descriptions is a fixed block.
        if (s.cursorStyle >= 0) {
            s.emit(s.setCursorStyle != nullptr ? tiparm(s.setCursorStyle, 0) : s.resetCursorStyle);
        }
        s.cursorStyle = -1;
        s.active = false;
    }
    s.restoreSignals();
    for (int* fd : {&s.wakeRead, &s.wakeWrite}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

void CursesBackend::leaveForNextProgram(const Screen& screen) {
    State& s = *state_;
    if (s.screen == nullptr) return;
    bool wasActive = s.active;
    restore();  // endwin leaves the alternate screen, and with it the form
    if (!wasActive) return;
    set_term(s.screen);
    std::string bytes = s.handBackPaint(screen);
    gOutput = &bytes;
    if (const char* visible = capability("cnorm")) tputs(visible, 1, collectByte);
    gOutput = nullptr;
    writeAll(s.outputFd, bytes);
    std::fflush(stdout);
}

ShownCell CursesBackend::shownAt(int row, int column) const {
    const State& s = *state_;
    ShownCell shownCell;
    if (s.screen == nullptr) return shownCell;
    set_term(s.screen);
    cchar_t stored;
    if (mvwin_wch(stdscr, row - 1, column - 1, &stored) == ERR) return shownCell;
    wchar_t text[CCHARW_MAX + 1] = {};
    attr_t attributes = 0;
    short pair = 0;
    getcchar(&stored, text, &attributes, &pair, nullptr);
    shownCell.glyph = static_cast<char32_t>(text[0]);
    if (pair != 0) {
        short fg = -1, bg = -1;
        pair_content(pair, &fg, &bg);
        shownCell.foreground = fg;
        shownCell.background = bg;
    }
    shownCell.bold = (attributes & A_BOLD) != 0;
    shownCell.reverse = (attributes & A_REVERSE) != 0;
    shownCell.lineDrawing = (attributes & A_ALTCHARSET) != 0;
    return shownCell;
}

std::pair<int, int> CursesBackend::terminalSize() const {
    if (state_->screen == nullptr) return {0, 0};
    set_term(state_->screen);
    return {LINES, COLS};
}

}  // namespace shell
