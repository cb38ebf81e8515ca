// The terminal session on ncursesw: takes the terminal over, presents screens, shapes the
// cursor, follows resizes and gives the terminal back, for the form or for the next program.
#include "curses_backend.h"

#define NCURSES_WIDECHAR 1

#include <curses.h>
#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "cell_style.h"
#include "curses_input.h"
#include "fatal_error.h"
#include "hand_back.h"
#include "stop_signals.h"
#include "terminfo.h"

namespace shell {
namespace {

constexpr char kSmallNotice[] = "Please enlarge this window to 80x25";

// tputs hands over one byte at a time; it collects here until written to the terminal at once.
std::string* gOutput = nullptr;
int collectByte(int byte) {
    gOutput->push_back(static_cast<char>(byte));
    return byte;
}

// `terminfoString` as tputs sends it (padding dealt with); empty for nullptr.
std::string sendable(const char* terminfoString) {
    std::string bytes;
    if (terminfoString == nullptr) return bytes;
    gOutput = &bytes;
    tputs(terminfoString, 1, collectByte);
    gOutput = nullptr;
    return bytes;
}

// What a signal that ends the program at once writes to the terminal (its handler can only write
// bytes prepared beforehand): attributes off, the cursor shown at the bottom left in the user's
// shape, the keypad and the alternate screen left, as endwin would.
std::string resetBytesForSignals() {
    std::string bytes = sendable(terminfoString("sgr0"));
    if (const char* move = terminfoString("cup")) bytes += sendable(tiparm(move, LINES - 1, 0));
    bytes += sendable(terminfoString("cnorm"));
    if (const char* shape = terminfoString("Ss")) bytes += sendable(tiparm(shape, 0));
    bytes += sendable(terminfoString("rmkx"));
    bytes += sendable(terminfoString("rmcup"));
    return bytes;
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

// The value of the environment variable `name` for as long as this lives; the old one after.
class EnvironmentOverride {
public:
    EnvironmentOverride(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentOverride() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// ncurses repeats a character with REP (CSI n b) outside a UTF-8 locale wherever the description
// lists rep, and many terminals that call themselves xterm-256color have no REP: the dots and
// blanks sent that way go missing and the fields shift. The wide library offers no way to drop
// a capability once loaded (the description the program can change is a copy it does not read),
// so the description is loaded once, written out without rep and handed to newterm instead. The
// next program inherits TERMINFO as it was. Where that cannot be done, newterm gets the
// description as it is.
SCREEN* newtermWithoutRepeat(const char* type, FILE* output, FILE* input, int outputFd) {
    std::string withoutRepeat;
    int status = 0;
    if (type != nullptr && setupterm(type, outputFd, &status) == OK) {
        if (terminfoString("rep") != nullptr) {
            std::string compiled = compiledDescriptionWithout("rep");
            if (!compiled.empty()) withoutRepeat = terminfoValueFor(compiled);
        }
        del_curterm(cur_term);
    }
    if (!withoutRepeat.empty()) {
        EnvironmentOverride terminfo("TERMINFO", withoutRepeat);
        if (SCREEN* screen = newterm(type, output, input)) return screen;
    }
    return newterm(type, output, input);
}

bool localeIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

}  // namespace

struct CursesBackend::State {
    SCREEN* cursesScreen = nullptr;
    FILE* input = nullptr;
    FILE* output = nullptr;
    int inputFd = -1;
    int outputFd = -1;
    bool active = false;
    TerminalAbilities abilities;

    std::array<std::array<short, 8>, 16> pairs{};  // [curses fg][curses bg], 0: not yet made
    short nextPair = 1;

    Screen shown;  // the last screen presented: every repaint starts from it
    bool haveShown = false;
    bool tooSmall = false;

    const char* setCursorStyle = nullptr;    // Ss (DECSCUSR)
    const char* resetCursorStyle = nullptr;  // Se
    bool veryVisibleDiffers = false;         // cvvis is a cursor other than cnorm
    int cursorVisibility = -1;               // as last set with curs_set, -1: unknown
    int cursorStyle = -1;                    // as last set with Ss, -1: never

    StopSignals signals;
    CursesInput keys{signals, [this] { onResize(); }};

    void start(const TerminalSetup& setup);
    void release();

    short pairFor(short foreground, short background);
    void putCell(int row, int column, const Cell& cell);
    void drawAll(const Screen& screen);
    void drawSmall();
    void update(const Screen& screen);
    void showCursor(const Screen& screen);
    void emit(const char* terminfoString) const;
    void onResize();
    KeyInput poll();
    std::string handBackPaint(const Screen& screen) const;
};

void CursesBackend::State::start(const TerminalSetup& setup) {
    std::setlocale(LC_ALL, "");
    abilities.utf8 = localeIsUtf8();
    signals.open(setup.outputFd);

    // Own descriptors, closed on exec, so the next program inherits only the plain terminal.
    inputFd = fcntl(setup.inputFd, F_DUPFD_CLOEXEC, 3);
    outputFd = fcntl(setup.outputFd, F_DUPFD_CLOEXEC, 3);
    input = inputFd >= 0 ? fdopen(inputFd, "r") : nullptr;
    output = outputFd >= 0 ? fdopen(outputFd, "w") : nullptr;
    if (input == nullptr || output == nullptr) {
        throw FatalError("cannot start", "the terminal", "", std::strerror(errno));
    }
    const char* type = setup.termType != nullptr ? setup.termType : std::getenv("TERM");
    cursesScreen = newtermWithoutRepeat(type, output, input, outputFd);
    if (cursesScreen == nullptr) {
        throw FatalError("cannot start", "the terminal", type != nullptr ? type : "",
                         "unknown terminal type");
    }
    set_term(cursesScreen);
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

    if (has_colors()) {
        start_color();
        abilities.hasColours = true;
        abilities.colourCount = COLORS;
    }
    // Cleared cells get explicit light grey on black, never the terminal's default colours. The
    // background carries no attribute: a bold one leaks into every later character.
    cchar_t blank;
    setcchar(&blank, L" ", A_NORMAL, abilities.hasColours ? pairFor(7, 0) : 0, nullptr);
    wbkgrndset(stdscr, &blank);

    setCursorStyle = terminfoString("Ss");
    resetCursorStyle = terminfoString("Se");
    const char* veryVisible = terminfoString("cvvis");
    const char* normal = terminfoString("cnorm");
    veryVisibleDiffers =
        veryVisible != nullptr && (normal == nullptr || std::strcmp(veryVisible, normal) != 0);
    keys.start(inputFd, outputFd);
    // After newterm, so that ours replace the handlers ncurses has just put in.
    signals.install(resetBytesForSignals());

    tooSmall = LINES < kRows || COLS < kColumns;
    clearok(curscr, TRUE);
    werase(stdscr);
    if (tooSmall) drawSmall();
    wnoutrefresh(stdscr);
    doupdate();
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

void CursesBackend::State::putCell(int row, int column, const Cell& cell) {
    CellStyle style = cellStyle(cell, abilities);
    attr_t attributes = (style.bold ? A_BOLD : A_NORMAL) | (style.reverse ? A_REVERSE : A_NORMAL) |
                        (style.lineDrawing ? A_ALTCHARSET : A_NORMAL);
    short pair = abilities.hasColours ? pairFor(style.foreground, style.background) : 0;
    wchar_t text[2] = {static_cast<wchar_t>(style.glyph), L'\0'};
    cchar_t shownCell;
    setcchar(&shownCell, text, attributes, pair, nullptr);
    // The n-string call neither moves the cursor on nor wraps, so the last cell of the screen
    // is written like any other.
    mvwadd_wchnstr(stdscr, row, column, &shownCell, 1);
}

// Every cell into the window: doupdate compares the window with what the terminal shows and
// sends only the cells that differ.
void CursesBackend::State::drawAll(const Screen& screen) {
    int rowCount = std::min(LINES, kRows);
    int columnCount = std::min(COLS, kColumns);
    for (int row = 0; row < rowCount; ++row) {
        for (int column = 0; column < columnCount; ++column) {
            putCell(row, column, screen.cells[row][column]);
        }
    }
}

// What fits of the form, and the notice on the last row the terminal has.
void CursesBackend::State::drawSmall() {
    if (haveShown) drawAll(shown);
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
    leaveok(stdscr, TRUE);  // hidden below: left wherever the update ends
    if (cursorVisibility != 0) curs_set(0);
    cursorVisibility = 0;
}

// putp would write through stdio, whose buffer is flushed apart from ncurses' own (a cursor
// shape then changes only at exit); the bytes go straight to the terminal instead, after
// doupdate has flushed what came before them.
void CursesBackend::State::emit(const char* terminfoString) const {
    writeAll(outputFd, sendable(terminfoString));
}

// Visibility through curs_set; the shape through DECSCUSR (Ss) where the terminal has it, since
// curs_set sets only visibility there. Elsewhere the block is curs_set's very visible cursor and
// the underline its normal one, where the two differ: block and underline on the Linux console,
// blinking and steady in rxvt, what the outer terminal makes of them inside GNU screen. With no
// very visible cursor curs_set(2) sends nothing at all, so a hidden cursor would stay hidden.
void CursesBackend::State::showCursor(const Screen& screen) {
    bool block = screen.cursorShape == CursorShape::Block;
    if (setCursorStyle != nullptr) {
        if (cursorVisibility != 1) curs_set(1);
        cursorVisibility = 1;
        int style = block ? 2 : 4;  // steady block, steady underline
        if (cursorStyle != style) emit(tiparm(setCursorStyle, style));
        cursorStyle = style;
        return;
    }
    int visibility = block && veryVisibleDiffers ? 2 : 1;
    if (cursorVisibility == visibility) return;
    // In screen's and tmux's descriptions cvvis only raises a shown cursor; it shows no hidden one.
    if (visibility == 2 && cursorVisibility != 1) curs_set(1);
    curs_set(visibility);
    cursorVisibility = visibility;
}

// The window's changes out to the terminal, the cursor where `screen` has it; a cursor about to
// hide goes before the cells change, one about to show after. A hidden cursor stays wherever the
// update ends, which saves moving it.
void CursesBackend::State::update(const Screen& screen) {
    leaveok(stdscr, screen.cursorVisible ? FALSE : TRUE);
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
    if (tooSmall || !haveShown) {
        if (tooSmall) drawSmall();
        wnoutrefresh(stdscr);
        doupdate();
        return;
    }
    drawAll(shown);
    update(shown);
}

KeyInput CursesBackend::State::poll() {
    for (;;) {
        KeyInput key = keys.nextKey();
        // While the form cannot be seen in full, typed keys are dropped rather than kept for
        // later: nobody can see which field they would land in.
        if (key.empty() || !tooSmall) return key;
    }
}

std::string CursesBackend::State::handBackPaint(const Screen& screen) const {
    HandBackStrings strings;
    strings.exitAttributes = sendable(terminfoString("sgr0"));
    strings.enterBold = sendable(terminfoString("bold"));
    strings.enterReverse = sendable(terminfoString("rev"));
    strings.wrapOff = sendable(terminfoString("rmam"));
    strings.wrapOn = sendable(terminfoString("smam"));
    strings.cursorNormal = sendable(terminfoString("cnorm"));
    strings.cursorAddress = terminfoString("cup");
    strings.setForeground = terminfoString("setaf");
    strings.setBackground = terminfoString("setab");
    strings.autoMargins = tigetflag("am") > 0;
    strings.eatNewline = tigetflag("xenl") > 0;
    auto expand = [](const char* string, int first, int second) {
        return sendable(tiparm(string, first, second));
    };
    return handBackBytes(screen, LINES, COLS, abilities, strings, expand);
}

CursesBackend::CursesBackend() : CursesBackend(usableTerminal(TerminalSetup{})) {}

// The terminal library's screen and the backend's own descriptors, also after a start that
// failed half way (a descriptor that never became a stream is closed as it is).
void CursesBackend::State::release() {
    if (cursesScreen != nullptr) delscreen(cursesScreen);
    cursesScreen = nullptr;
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
    set_term(s.cursesScreen);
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

int CursesBackend::stopSignal() const { return state_->signals.stopSignal(); }

KeyInput CursesBackend::pollKey() {
    State& s = *state_;
    if (!s.active) throw ProgramStopped{0};
    set_term(s.cursesScreen);
    return s.poll();
}

KeyInput CursesBackend::waitKey() {
    State& s = *state_;
    if (!s.active) throw ProgramStopped{0};
    set_term(s.cursesScreen);
    for (;;) {
        KeyInput key = s.poll();
        if (!key.empty()) return key;
        s.keys.waitForInput();
    }
}

void CursesBackend::restore() {
    State& s = *state_;
    if (s.active) {
        set_term(s.cursesScreen);
        curs_set(1);
        endwin();
        // Ss with 0 is the user's own shape; Se in these descriptions is a fixed block.
        if (s.cursorStyle >= 0) {
            s.emit(s.setCursorStyle != nullptr ? tiparm(s.setCursorStyle, 0) : s.resetCursorStyle);
        }
        s.cursorStyle = -1;
        s.active = false;
    }
    s.signals.restore();
}

void CursesBackend::leaveForNextProgram(const Screen& screen) {
    State& s = *state_;
    if (s.cursesScreen == nullptr) return;
    bool wasActive = s.active;
    restore();  // endwin leaves the alternate screen, and with it the form
    if (!wasActive) return;
    set_term(s.cursesScreen);
    writeAll(s.outputFd, s.handBackPaint(screen));
    std::fflush(stdout);
}

ShownCell CursesBackend::shownAt(int row, int column) const {
    const State& s = *state_;
    ShownCell shownCell;
    if (s.cursesScreen == nullptr) return shownCell;
    set_term(s.cursesScreen);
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
    if (state_->cursesScreen == nullptr) return {0, 0};
    set_term(state_->cursesScreen);
    return {LINES, COLS};
}

}  // namespace shell
