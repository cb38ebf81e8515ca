// The terminal session on its terminfo description alone: takes the terminal over (its modes
// set by the program itself), presents screens, shapes the cursor, follows resizes and gives the
// terminal back, for the form or for the next program.
#include "curses_backend.h"

#include <curses.h>
#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "cell_style.h"
#include "cursor_style.h"
#include "escape_delay.h"
#include "fatal_error.h"
#include "frame_writer.h"
#include "hand_back.h"
#include "key_reader.h"
#include "stop_signals.h"
#include "terminfo.h"
#include "window_title.h"

namespace shell {
namespace {

constexpr char kSmallNotice[] = "Please enlarge this window to 80x25";

// `terminfoString` as it is sent, after `bytes`, nothing for nullptr: without its padding ($<5>,
// $<2*/>), since no terminal the programs run on needs the delay.
void appendSendable(std::string& bytes, const char* terminfoString) {
    if (terminfoString == nullptr) return;
    for (const char* at = terminfoString; *at != '\0'; ++at) {
        if (at[0] == '$' && at[1] == '<') {
            const char* end = at + 2;
            while (std::isdigit(static_cast<unsigned char>(*end)) || *end == '.' || *end == '*' ||
                   *end == '/') {
                ++end;
            }
            if (*end == '>') {
                at = end;
                continue;
            }
        }
        bytes.push_back(*at);
    }
}

std::string sendable(const char* terminfoString) {
    std::string bytes;
    appendSendable(bytes, terminfoString);
    return bytes;
}

// A string with parameters as tiparm expands it, ready to send.
std::string expanded(const char* terminfoString, int first, int second) {
    return sendable(tiparm(terminfoString, first, second));
}

// What a signal that ends the program at once writes to the terminal (its handler can only write
// bytes prepared beforehand): attributes off, the cursor shown at the bottom left in the user's
// shape, the keypad and the alternate screen left, as the orderly end does.
std::string resetBytesForSignals(int height, const char* setCursorStyle) {
    std::string bytes = sendable(terminfoString("sgr0"));
    if (const char* move = terminfoString("cup")) bytes += sendable(tiparm(move, height - 1, 0));
    bytes += sendable(terminfoString("cnorm"));
    if (setCursorStyle != nullptr) bytes += sendable(tiparm(setCursorStyle, 0));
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

// The keypad in numeric mode (DECKPNM) where the keypad-transmit string also switches it to
// application mode (DECKPAM) with the cursor keys: there several terminals send the keypad's
// application sequences whatever Num Lock says, so it never moves the cursor, and PuTTY's Num
// Lock key arrives as PF1 instead of switching Num Lock.
constexpr char kKeypadApplication[] = "\x1b=";
constexpr char kKeypadNumeric[] = "\x1b>";

// The terminal's modes while the program has it: every byte arrives at once as typed (no line
// editing, no echo, no signal or flow-control keys, Enter as 13), and output goes out as sent.
termios programModes(termios modes) {
    modes.c_lflag &= ~tcflag_t(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
    modes.c_lflag |= NOFLSH;
    modes.c_iflag &= ~tcflag_t(ICRNL | INLCR | IGNCR | IXON | BRKINT | PARMRK);
    modes.c_oflag &= ~tcflag_t(ONLCR);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

// The colours as the description gives them: a count, and a way to set both foreground and
// background.
bool describesColours() {
    const bool settable =
        (terminfoString("setaf") != nullptr && terminfoString("setab") != nullptr) ||
        (terminfoString("setf") != nullptr && terminfoString("setb") != nullptr) ||
        terminfoString("scp") != nullptr;
    return terminfoNumber("colors") >= 0 && terminfoNumber("pairs") >= 0 && settable;
}

// The terminal's own colours back: op, else light grey on black.
std::string originalColours() {
    if (const char* pair = terminfoString("op")) return sendable(pair);
    std::string bytes;
    if (const char* foreground = terminfoString("setaf")) bytes += expanded(foreground, 7, 0);
    if (const char* background = terminfoString("setab")) bytes += expanded(background, 0, 0);
    return bytes;
}

bool localeIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

}  // namespace

struct CursesBackend::State {
    int inputFd = -1;
    int outputFd = -1;
    bool active = false;
    bool started = false;  // the terminal was taken over once: the hand-back may paint on it
    TerminalAbilities abilities;
    int height = 0;  // the terminal's size: rows, columns
    int width = 0;
    termios userModes{};  // as the terminal had them before
    bool haveUserModes = false;

    // The last screen presented, copied: the caller's may change or go once present returns, yet
    // a resize met while a key is read is repainted from it before anything new is presented.
    // What the frame writer has sent cannot stand in for it: after the resize none of that is
    // known, and on a small terminal it is the notice.
    Screen shown;
    bool haveShown = false;
    bool tooSmall = false;

    const char* setCursorStyle = nullptr;    // Ss (DECSCUSR), or DECSCUSR where known to work
    const char* resetCursorStyle = nullptr;  // Se
    bool veryVisibleDiffers = false;         // cvvis is a cursor other than cnorm
    int cursorVisibility = -1;  // as last sent (civis 0, cnorm 1, cvvis 2), -1: unknown
    int cursorStyle = -1;       // as last set with Ss, -1: never

    // The screen goes out through the frame writer, one write a frame, only the cells whose look
    // changed.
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
    KeyReader keys{signals, [this](int newRows, int newColumns) { onResize(newRows, newColumns); }};

    void start(const TerminalSetup& setup);
    void release();
    std::string takeOverBytes() const;
    std::string giveBackBytes() const;

    void prepareOutput();
    void drawCells(const CellGrid& cells, std::optional<TerminalPlace> cursor);
    void sendFrame();
    void drawSmall();
    void update(const Screen& screen);
    void showCursor(const Screen& screen);
    void onResize(int newRows, int newColumns);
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
    if (inputFd < 0 || outputFd < 0) {
        throw FatalError("cannot start", "the terminal", "", std::strerror(errno));
    }
    const char* type = setup.termType != nullptr ? setup.termType : std::getenv("TERM");
    if (type == nullptr || !loadTerminalDescription(type, setup.outputFd)) {
        throw FatalError("cannot start", "the terminal", type != nullptr ? type : "",
                         "unknown terminal type");
    }
    haveUserModes = tcgetattr(outputFd, &userModes) == 0;
    if (haveUserModes) {
        const termios modes = programModes(userModes);
        tcsetattr(outputFd, TCSADRAIN, &modes);
    }
    active = true;
    started = true;

    // The size the terminal reports, else the description's.
    winsize size{};
    if (ioctl(outputFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        height = size.ws_row;
        width = size.ws_col;
    } else {
        height = terminfoNumber("lines") > 0 ? terminfoNumber("lines") : 24;
        width = terminfoNumber("cols") > 0 ? terminfoNumber("cols") : 80;
    }

    // Colours are the cells' own: every cell is sent with both of its colours.
    abilities.hasColours = describesColours();
    if (abilities.hasColours) abilities.colourCount = terminfoNumber("colors");

    setCursorStyle = cursorStyleString(type, terminfoString("Ss"));
    resetCursorStyle = terminfoString("Se");
    const char* veryVisible = terminfoString("cvvis");
    const char* normal = terminfoString("cnorm");
    veryVisibleDiffers =
        veryVisible != nullptr && (normal == nullptr || std::strcmp(veryVisible, normal) != 0);
    prepareOutput();
    writeAll(outputFd, takeOverBytes());

    // Waiting 25 ms for the rest of a key's sequence still keeps sequences together, and a lone
    // Esc is not felt; a user's own valid ESCDELAY is honoured. Inside tmux, its own escape-time
    // (500 ms by default) comes on top of this.
    keys.start(inputFd, outputFd,
               escapeDelaySetting(std::getenv("ESCDELAY")).value_or(kDefaultEscapeDelayMs), height,
               width);
    signalResetBytes = resetBytesForSignals(height, setCursorStyle);
    signals.install(signalResetBytes);

    tooSmall = height < kRows || width < kColumns;
    if (tooSmall) drawSmall();
}

// What taking the terminal over sends, in one write: the alternate screen, the whole screen as
// the scrolling region, attributes, insert mode and colours reset, line wrap as the description
// has it, the keypad-transmit mode (cursor keys in application mode), then the keypad numeric.
std::string CursesBackend::State::takeOverBytes() const {
    std::string bytes = sendable(terminfoString("enacs"));
    bytes += sendable(terminfoString("smcup"));
    if (const char* region = terminfoString("csr")) bytes += expanded(region, 0, height - 1);
    bytes += strings.exitAttributes;
    bytes += sendable(terminfoString("rmir"));
    if (!strings.wrapOn.empty() && !strings.wrapOff.empty()) {
        bytes += strings.autoMargins ? strings.wrapOn : strings.wrapOff;
    }
    if (abilities.hasColours) bytes += originalColours();
    const std::string keypadTransmit = sendable(terminfoString("smkx"));
    bytes += keypadTransmit;
    if (keypadTransmit.find(kKeypadApplication) != std::string::npos) bytes += kKeypadNumeric;
    return bytes;
}

// What giving the terminal back sends, once the attributes are normal: the cursor shown, the
// terminal's colours on a cleared last row, the cursor at its start, the alternate screen left,
// the keypad-transmit mode left.
std::string CursesBackend::State::giveBackBytes() const {
    std::string bytes = strings.cursorNormal;
    const char* move = strings.cursorAddress;
    if (abilities.hasColours) {
        bytes += originalColours();
        if (move != nullptr) bytes += expanded(move, height - 1, 0);
        bytes += strings.clearToEnd;
    }
    if (move != nullptr) bytes += expanded(move, height - 1, 0);
    bytes += sendable(terminfoString("rmcup"));
    bytes += '\r';  // the terminal's tab count starts afresh
    bytes += sendable(terminfoString("rmkx"));
    return bytes;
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
    t.eraseBy = terminfoString("ech");
    t.setForeground = terminfoString("setaf");
    t.setBackground = terminfoString("setab");
    t.eraseInColour = terminfoFlag("bce");
    t.autoMargins = terminfoFlag("am");
    t.eatNewline = terminfoFlag("xenl");
    // Each line-drawing letter is sent as itself in the alternate character set; the cells that
    // the set lacks on some terminals are drawn in ASCII before they get here.
    for (int letter = 1; letter < 128; ++letter) t.lineDrawing[letter] = {char(letter), true};
    frames.emplace(abilities, t, expanded);

    TitleCapabilities described;
    described.statusLine = terminfoFlag("hs");
    if (const char* toStatusLine = terminfoString("tsl")) {
        described.toStatusLine = expanded(toStatusLine, 0, 0);
    }
    described.fromStatusLine = sendable(terminfoString("fsl"));
    described.xtermTitle = terminfoFlag("XT");
    described.enterAlternate = sendable(terminfoString("smcup"));
    described.leaveAlternate = sendable(terminfoString("rmcup"));
    title = titleStrings(described);
}

// Every cell of the form that fits the terminal and looks other than what it shows, and the
// cursor where given.
void CursesBackend::State::drawCells(const CellGrid& cells, std::optional<TerminalPlace> cursor) {
    frame += frames->frame(cells, height, width, cursor);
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
    notice += " (now " + std::to_string(width) + "x" + std::to_string(height) + ")";
    notice.resize(std::min<size_t>(notice.size(), static_cast<size_t>(std::max(width, 0))));
    auto& noticeRow = cells[std::max(std::min(height, kRows) - 1, 0)];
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

// What the terminal shows now is unknown. The repaint waits until the key being read has been
// read, and is made once however many resizes came meanwhile.
void CursesBackend::State::onResize(int newRows, int newColumns) {
    height = newRows;
    width = newColumns;
    tooSmall = height < kRows || width < kColumns;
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
    return handBackBytes(screen, height, width, abilities, strings, expanded);
}

void reportCrashesAs(const char* programName) { StopSignals::reportCrashesAs(programName); }

CursesBackend::CursesBackend() : CursesBackend(usableTerminal(TerminalSetup{})) {}

// The backend's own descriptors, also after a start that failed half way.
void CursesBackend::State::release() {
    for (int* fd : {&inputFd, &outputFd}) {
        if (*fd >= 0) close(*fd);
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
    return s.poll();
}

KeyInput CursesBackend::waitKey() {
    State& s = *state_;
    if (!s.active) throw ProgramStopped{0};
    for (;;) {
        KeyInput key = s.poll();
        if (!key.empty()) return key;
        s.keys.waitForInput();
    }
}

void CursesBackend::restore() {
    State& s = *state_;
    if (s.active) {
        s.frame += s.strings.exitAttributes;
        s.frame += s.giveBackBytes();
        s.sendFrame();
        if (s.haveUserModes) tcsetattr(s.outputFd, TCSADRAIN, &s.userModes);
        // Ss with 0 is the user's own shape; Se in these descriptions is a fixed block.
        std::string after;
        if (s.cursorStyle >= 0) {
            appendSendable(after, s.setCursorStyle != nullptr ? tiparm(s.setCursorStyle, 0)
                                                              : s.resetCursorStyle);
        }
        // Where rmcup does not pop the title, leaving the alternate screen has not put the
        // window's own title back.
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
    if (!s.started) return;
    bool wasActive = s.active;
    restore();  // leaving the alternate screen takes the form with it
    if (!wasActive) return;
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
    if (!s.started) return shownCell;
    if (row < 1 || column < 1 || row > s.height || column > s.width) return shownCell;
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
    if (!state_->started) return {0, 0};
    return {state_->height, state_->width};
}

}  // namespace shell
