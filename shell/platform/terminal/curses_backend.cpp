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
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "cell_style.h"
#include "curses_input.h"
#include "escape_delay.h"
#include "fatal_error.h"
#include "frame_writer.h"
#include "hand_back.h"
#include "stop_signals.h"
#include "terminfo.h"
#include "window_title.h"

namespace shell {
namespace {

constexpr char kSmallNotice[] = "Please enlarge this window to 80x25";

// tputs hands over one byte at a time; it collects here until written to the terminal at once.
std::string* gOutput = nullptr;
int collectByte(int byte) {
    gOutput->push_back(static_cast<char>(byte));
    return byte;
}

// `terminfoString` as tputs sends it (padding dealt with), after `bytes`; nothing for nullptr.
void appendSendable(std::string& bytes, const char* terminfoString) {
    if (terminfoString == nullptr) return;
    gOutput = &bytes;
    tputs(terminfoString, 1, collectByte);
    gOutput = nullptr;
}

std::string sendable(const char* terminfoString) {
    std::string bytes;
    appendSendable(bytes, terminfoString);
    return bytes;
}

// A string with parameters as tparm expands it, ready to send.
std::string expanded(const char* terminfoString, int first, int second) {
    return sendable(tiparm(terminfoString, first, second));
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

    // The last screen presented, copied: the caller's may change or go once present returns, yet
    // a resize met while a key is read is repainted from it before anything new is presented.
    // What the frame writer has sent cannot stand in for it: after the resize none of that is
    // known, and on a small terminal it is the notice.
    Screen shown;
    bool haveShown = false;
    bool tooSmall = false;

    const char* setCursorStyle = nullptr;    // Ss (DECSCUSR)
    const char* resetCursorStyle = nullptr;  // Se
    bool veryVisibleDiffers = false;         // cvvis is a cursor other than cnorm
    int cursorVisibility = -1;  // as last sent (civis 0, cnorm 1, cvvis 2), -1: unknown
    int cursorStyle = -1;       // as last set with Ss, -1: never

    // The screen goes out through the frame writer, one write a frame, only the cells whose look
    // changed: ncurses' own output writes after every cursor movement (tens of writes a frame)
    // and ends every update by resetting the attributes, which the next one sets again. ncurses
    // still reads the keys, knows the terminal and its size, and sets the modes.
    TerminalStrings strings;  // looked up once: the frames, the cursor and the hand-back send them
    std::optional<FrameWriter> frames;
    std::string frame;            // what the frame being made will write
    bool repaintPending = false;  // a resize, met while a key was read

    // The window's title: how this terminal sets it, and whether ours has pushed the one before
    // onto the title stack (once its push has gone out, the signals' reset bytes pop it too).
    TitleStrings title;
    bool titlePushPending = false;
    bool titlePushed = false;
    std::string signalResetBytes;

    StopSignals signals;
    CursesInput keys{signals, [this] { onResize(); }};

    void start(const TerminalSetup& setup);
    void release();

    void prepareOutput();
    void drawCells(const CellGrid& cells, std::optional<TerminalPlace> cursor);
    void sendFrame();
    void drawSmall();
    void update(const Screen& screen);
    void showCursor(const Screen& screen);
    void onResize();
    void repaint();
    KeyInput poll();
    std::string handBackPaint(const Screen& screen) const;
};

void CursesBackend::State::start(const TerminalSetup& setup) {
    // The character set is all the screen needs of the user's locale; loading every category
    // was a measurable share of the time to the first screen.
    std::setlocale(LC_CTYPE, "");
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
    cursesScreen = newterm(type, output, input);
    if (cursesScreen == nullptr) {
        throw FatalError("cannot start", "the terminal", type != nullptr ? type : "",
                         "unknown terminal type");
    }
    set_term(cursesScreen);
    active = true;

    raw();  // Ctrl+C, Ctrl+Z, Ctrl+S and Ctrl+Q arrive as keys, not as signals or flow control
    noecho();
    nonl();  // Enter arrives as 13
    intrflush(stdscr, FALSE);
    // ncurses waits a whole second by default before it hands over a lone Esc, also for an
    // ESCDELAY it cannot read; 25 ms still keeps sequences together. A user's own valid ESCDELAY
    // is honoured. Inside tmux, its own escape-time (500 ms by default) comes on top of this.
    set_escdelay(escapeDelaySetting(std::getenv("ESCDELAY")).value_or(kDefaultEscapeDelayMs));

    if (has_colors()) {
        start_color();
        abilities.hasColours = true;
        abilities.colourCount = COLORS;
    }
    // Cleared cells get explicit light grey on black, never the terminal's default colours. The
    // background carries no attribute: a bold one leaks into every later character. Its pair is
    // the only one: the cells go out through the frame writer, never through curses.
    short blankPair = 0;
    if (abilities.hasColours && COLOR_PAIRS > 1 && init_pair(1, COLOR_WHITE, COLOR_BLACK) == OK) {
        blankPair = 1;
    }
    cchar_t blank;
    setcchar(&blank, L" ", A_NORMAL, blankPair, nullptr);
    wbkgrndset(stdscr, &blank);

    setCursorStyle = terminfoString("Ss");
    resetCursorStyle = terminfoString("Se");
    const char* veryVisible = terminfoString("cvvis");
    const char* normal = terminfoString("cnorm");
    veryVisibleDiffers =
        veryVisible != nullptr && (normal == nullptr || std::strcmp(veryVisible, normal) != 0);
    // After everything else that sends: it sends what ncurses has set up (alternate screen,
    // modes) in one write. Before the keys are bound, which need its key tables.
    keypad(stdscr, TRUE);
    keys.start(inputFd, outputFd);
    // After newterm, so that ours replace the handlers ncurses has just put in.
    signalResetBytes = resetBytesForSignals();
    signals.install(signalResetBytes);
    prepareOutput();

    // Nothing is drawn through stdscr, and ncurses must never refresh it over what was sent.
    untouchwin(stdscr);
    leaveok(stdscr, TRUE);
    tooSmall = LINES < kRows || COLS < kColumns;
    if (tooSmall) drawSmall();
}

// This terminal's strings, and the frame writer on them.
void CursesBackend::State::prepareOutput() {
    TerminalStrings& t = strings;
    t.exitAttributes = sendable(terminfoString("sgr0"));
    t.enterBold = sendable(terminfoString("bold"));
    t.enterReverse = sendable(terminfoString("rev"));
    t.lineDrawingOn = sendable(terminfoString("smacs"));
    t.lineDrawingOff = sendable(terminfoString("rmacs"));
    t.clear = sendable(terminfoString("clear"));
    t.clearToEnd = sendable(terminfoString("el"));
    t.left = sendable(terminfoString("cub1"));
    t.right = sendable(terminfoString("cuf1"));
    t.wrapOff = sendable(terminfoString("rmam"));
    t.wrapOn = sendable(terminfoString("smam"));
    t.cursorHidden = sendable(terminfoString("civis"));
    t.cursorNormal = sendable(terminfoString("cnorm"));
    t.cursorVeryVisible = sendable(terminfoString("cvvis"));
    t.cursorAddress = terminfoString("cup");
    t.column = terminfoString("hpa");
    t.leftBy = terminfoString("cub");
    t.rightBy = terminfoString("cuf");
    t.setForeground = terminfoString("setaf");
    t.setBackground = terminfoString("setab");
    t.eraseInColour = tigetflag("bce") > 0;
    t.autoMargins = tigetflag("am") > 0;
    t.eatNewline = tigetflag("xenl") > 0;
    // ncurses' own map from line-drawing letters to what this terminal shows: the letter in the
    // alternate character set, or an ASCII stand-in where it has none.
    for (int letter = 0; letter < 128; ++letter) {
        chtype mapped = NCURSES_ACS(static_cast<unsigned char>(letter));
        t.lineDrawing[letter] = {static_cast<char>(mapped & A_CHARTEXT),
                                 (mapped & A_ALTCHARSET) != 0};
    }
    frames.emplace(abilities, t, expanded);

    TitleCapabilities described;
    described.statusLine = tigetflag("hs") > 0;
    if (const char* toStatusLine = terminfoString("tsl")) {
        described.toStatusLine = expanded(toStatusLine, 0, 0);
    }
    described.fromStatusLine = sendable(terminfoString("fsl"));
    described.xtermTitle = tigetflag("XT") > 0;
    described.enterAlternate = sendable(terminfoString("smcup"));
    described.leaveAlternate = sendable(terminfoString("rmcup"));
    title = titleStrings(described);
}

// Every cell of the form that fits the terminal and looks other than what it shows, and the
// cursor where given.
void CursesBackend::State::drawCells(const CellGrid& cells, std::optional<TerminalPlace> cursor) {
    frame += frames->frame(cells, LINES, COLS, cursor);
}

// The frame in one write.
void CursesBackend::State::sendFrame() {
    writeAll(outputFd, frame);
    frame.clear();
    if (titlePushPending) {
        titlePushPending = false;
        titlePushed = true;
        signals.setResetBytes(signalResetBytes + title.pop);
    }
}

// What fits of the form, and the notice on the last row the terminal has.
void CursesBackend::State::drawSmall() {
    CellGrid cells;
    for (auto& row : cells) row.fill(Cell{' ', 7, 0});
    if (haveShown) cells = shown.cells;
    std::string notice = kSmallNotice;
    notice += " (now " + std::to_string(COLS) + "x" + std::to_string(LINES) + ")";
    notice.resize(std::min<size_t>(notice.size(), static_cast<size_t>(std::max(COLS, 0))));
    auto& noticeRow = cells[std::max(std::min(LINES, kRows) - 1, 0)];
    for (size_t column = 0; column < noticeRow.size(); ++column) {
        noticeRow[column] =
            Cell{column < notice.size() ? static_cast<unsigned char>(notice[column]) : uint8_t(' '),
                 0, 7};
    }
    // Hidden, and left wherever the frame ends.
    if (cursorVisibility != 0) frame += strings.cursorHidden;
    cursorVisibility = 0;
    drawCells(cells, std::nullopt);
    sendFrame();
}

// Visibility through civis, cnorm and cvvis; the shape through DECSCUSR (Ss) where the terminal
// has it, since those set only visibility there. Elsewhere the block is the very visible cursor
// and the underline the normal one, where the two differ: block and underline on the Linux
// console, blinking and steady in rxvt, what the outer terminal makes of them inside GNU screen.
void CursesBackend::State::showCursor(const Screen& screen) {
    bool block = screen.cursorShape == CursorShape::Block;
    if (setCursorStyle != nullptr) {
        if (cursorVisibility != 1) frame += strings.cursorNormal;
        cursorVisibility = 1;
        int style = block ? 2 : 4;  // steady block, steady underline
        if (cursorStyle != style) appendSendable(frame, tiparm(setCursorStyle, style));
        cursorStyle = style;
        return;
    }
    int visibility = block && veryVisibleDiffers ? 2 : 1;
    if (cursorVisibility == visibility) return;
    // In screen's and tmux's descriptions cvvis only raises a shown cursor; it shows no hidden one.
    if (visibility == 2 && cursorVisibility != 1) frame += strings.cursorNormal;
    frame += visibility == 2 ? strings.cursorVeryVisible : strings.cursorNormal;
    cursorVisibility = visibility;
}

// The cells that changed and the cursor where `screen` has it, in one write; a cursor about to
// hide goes before the cells change, one about to show after. A hidden cursor stays wherever the
// cells end, which saves moving it.
void CursesBackend::State::update(const Screen& screen) {
    if (!screen.cursorVisible && cursorVisibility != 0) {
        frame += strings.cursorHidden;
        cursorVisibility = 0;
    }
    std::optional<TerminalPlace> cursor;
    if (screen.cursorVisible) {
        cursor = TerminalPlace{std::clamp<int>(screen.cursorRow, 1, kRows) - 1,
                               std::clamp<int>(screen.cursorColumn, 1, kColumns) - 1};
    }
    drawCells(screen.cells, cursor);
    if (screen.cursorVisible) showCursor(screen);
    sendFrame();
}

// ncurses has resized its windows already; what the terminal shows now is unknown, and ncurses
// must not repaint its empty stdscr over what comes next. One resize is reported up to three
// times while a key is read (the size asked for, and ncurses' own KEY_RESIZE twice): the repaint
// waits until the key has been read, and is made once.
void CursesBackend::State::onResize() {
    untouchwin(stdscr);
    clearok(curscr, FALSE);
    tooSmall = LINES < kRows || COLS < kColumns;
    frames->forget();
    repaintPending = true;
}

void CursesBackend::State::repaint() {
    repaintPending = false;
    if (tooSmall) {
        drawSmall();
    } else if (haveShown) {
        update(shown);
    } else {
        CellGrid blank;
        for (auto& row : blank) row.fill(Cell{' ', 7, 0});
        drawCells(blank, std::nullopt);
        sendFrame();
    }
}

KeyInput CursesBackend::State::poll() {
    for (;;) {
        KeyInput key = keys.nextKey();
        if (repaintPending) repaint();
        // While the form cannot be seen in full, typed keys are dropped rather than kept for
        // later: nobody can see which field they would land in.
        if (key.empty() || !tooSmall) return key;
    }
}

std::string CursesBackend::State::handBackPaint(const Screen& screen) const {
    return handBackBytes(screen, LINES, COLS, abilities, strings, expanded);
}

void reportCrashesAs(const char* programName) { StopSignals::reportCrashesAs(programName); }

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
    s.repaintPending = false;  // this frame repaints what a resize made unknown
    if (s.tooSmall) {
        s.drawSmall();
        return;
    }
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
        // ncurses thinks the attributes normal all along: they are made so before it ends.
        s.frame += s.strings.exitAttributes;
        s.sendFrame();
        curs_set(1);
        endwin();
        // Ss with 0 is the user's own shape; Se in these descriptions is a fixed block.
        std::string after;
        if (s.cursorStyle >= 0) {
            appendSendable(after, s.setCursorStyle != nullptr ? tiparm(s.setCursorStyle, 0)
                                                              : s.resetCursorStyle);
        }
        // Where rmcup does not pop the title, endwin has not put the window's own title back.
        if (s.titlePushed) after += s.title.pop;
        writeAll(s.outputFd, after);
        s.cursorStyle = -1;
        s.titlePushed = false;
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

void CursesBackend::setTitle(std::string_view text) {
    State& s = *state_;
    if (!s.active || s.title.start.empty()) return;
    if (!s.titlePushed && !s.titlePushPending && !s.title.push.empty()) {
        s.frame += s.title.push;
        s.titlePushPending = true;
    }
    s.frame += s.title.start + titleText(text, s.abilities.utf8) + s.title.end;
}

ShownCell CursesBackend::shownAt(int row, int column) const {
    const State& s = *state_;
    ShownCell shownCell;
    if (s.cursesScreen == nullptr) return shownCell;
    set_term(s.cursesScreen);
    if (row < 1 || column < 1 || row > LINES || column > COLS) return shownCell;
    std::optional<Cell> cell = s.frames->sentAt(TerminalPlace{row - 1, column - 1});
    if (!cell) return shownCell;
    CellStyle style = cellStyle(*cell, s.abilities);
    shownCell.glyph = style.glyph;
    shownCell.foreground = style.foreground;
    shownCell.background = style.background;
    shownCell.bold = style.bold;
    shownCell.reverse = style.reverse;
    shownCell.lineDrawing = style.lineDrawing;
    return shownCell;
}

std::pair<int, int> CursesBackend::terminalSize() const {
    if (state_->cursesScreen == nullptr) return {0, 0};
    set_term(state_->cursesScreen);
    return {LINES, COLS};
}

}  // namespace shell
