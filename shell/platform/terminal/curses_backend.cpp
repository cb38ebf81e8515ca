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
#include <string>
#include <utility>

#include "cell_style.h"
#include "cp437.h"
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

using CellGrid = std::array<std::array<Cell, kColumns>, kRows>;

// A cell that the terminal may show in any way: none of the program's cells is equal to it.
constexpr Cell kUnknownCell{0, 0xFF, 0xFF};
constexpr uint32_t kUnknownKey = UINT32_MAX;
constexpr uint32_t kLineDrawingLook = 1u << 17;       // beyond every code point of the glyphs
constexpr uint32_t kLineDrawingAttribute = 1u << 11;  // beyond every style key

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

    std::array<std::array<short, 8>, 16> pairs{};  // [curses fg][curses bg], 0: not yet made
    short nextPair = 1;

    Screen shown;  // the last screen presented: every repaint starts from it
    bool haveShown = false;
    bool tooSmall = false;

    const char* setCursorStyle = nullptr;    // Ss (DECSCUSR)
    const char* resetCursorStyle = nullptr;  // Se
    bool veryVisibleDiffers = false;         // cvvis is a cursor other than cnorm
    int cursorVisibility = -1;  // as last sent (civis 0, cnorm 1, cvvis 2), -1: unknown
    int cursorStyle = -1;       // as last set with Ss, -1: never

    // The screen goes out through terminfo strings, one write a frame, only the cells whose look
    // changed: ncurses' own output writes after every cursor movement (tens of writes a frame)
    // and ends every update by resetting the attributes, which the next one sets again. ncurses
    // still reads the keys, knows the terminal and its size, and sets the modes.
    struct Strings {
        std::string exitAttributes, bold, reverse, lineDrawingOn, lineDrawingOff, clear;
        std::string hide, normal, veryVisible, left, right, wrapOff, wrapOn, clearToEnd;
        std::array<std::string, 16> foreground;  // [curses colour]
        std::array<std::string, 8> background;
        const char* cursorAddress = nullptr;  // cup, row and column
        const char* column = nullptr;         // hpa
        const char* leftBy = nullptr;         // cub
        const char* rightBy = nullptr;        // cuf
        bool eraseInColour = false;           // bce: a clear takes the background in force
        bool lastCellSafe = true;             // the bottom-right cell can be written unscrolled
        bool wrapAroundLastCell = false;      // ... with wrap turned off around it
    } sequences;
    // Each code page 437 byte as this terminal shows it, and each pair of DOS colours; each
    // style also as a number, equal where two styles look the same here.
    struct Glyph {
        std::string bytes;
        bool lineDrawing = false;  // sent in the alternate character set
        uint32_t look = 0;         // the code point shown, or kLineDrawingLook and the letter
    };
    std::array<Glyph, 256> glyphs;
    std::array<std::array<CellStyle, 8>, 16> styles;  // [DOS foreground][DOS background]
    std::array<std::array<uint32_t, 8>, 16> styleKeys;

    // What the terminal shows as far as this backend has told it: the form's cells, the cells
    // beyond them, the attributes in force and the cursor (0-based, -1 where unknown).
    std::array<std::array<Cell, kColumns>, kRows> sent;
    Cell beyondForm = kUnknownCell;
    bool screenCleared = false;
    uint32_t attributesInForce = kUnknownKey;  // attributeKey of the last cell drawn
    CellStyle attributes;                      // lineDrawing: the alternate character set is on
    int cursorRow = -1;
    int cursorColumn = -1;
    std::string frame;            // what the frame being made will write
    bool repaintPending = false;  // a resize, met while a key was read

    StopSignals signals;
    CursesInput keys{signals, [this] { onResize(); }};

    void start(const TerminalSetup& setup);
    void release();

    short pairFor(short foreground, short background);
    void prepareOutput();
    uint32_t attributeKey(const Cell& cell) const;
    uint32_t lookOf(const Cell& cell) const;
    void forgetScreen();
    void clearScreen(const CellGrid& cells);
    void setAttributes(const Cell& cell);
    void moveTo(int row, int column);
    void drawCell(int row, int column, const Cell& cell);
    bool clearsToEnd(const CellGrid& cells, int row, int column);
    void drawCells(const CellGrid& cells);
    void sendFrame();
    void drawSmall();
    void update(const Screen& screen);
    void showCursor(const Screen& screen);
    void emit(const char* terminfoString) const;
    void onResize();
    void repaint();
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
    // After everything else that sends: it sends what ncurses has set up (alternate screen,
    // modes) in one write. Before the keys are bound, which need its key tables.
    keypad(stdscr, TRUE);
    keys.start(inputFd, outputFd);
    // After newterm, so that ours replace the handlers ncurses has just put in.
    signals.install(resetBytesForSignals());
    prepareOutput();

    // Nothing is drawn through stdscr, and ncurses must never refresh it over what was sent.
    untouchwin(stdscr);
    leaveok(stdscr, TRUE);
    tooSmall = LINES < kRows || COLS < kColumns;
    if (tooSmall) drawSmall();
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

// The strings, styles and glyphs of this terminal, made once so that a frame only looks them up.
void CursesBackend::State::prepareOutput() {
    Strings& t = sequences;
    t.exitAttributes = sendable(terminfoString("sgr0"));
    t.bold = sendable(terminfoString("bold"));
    t.reverse = sendable(terminfoString("rev"));
    t.lineDrawingOn = sendable(terminfoString("smacs"));
    t.lineDrawingOff = sendable(terminfoString("rmacs"));
    t.clear = sendable(terminfoString("clear"));
    t.clearToEnd = sendable(terminfoString("el"));
    t.hide = sendable(terminfoString("civis"));
    t.normal = sendable(terminfoString("cnorm"));
    t.veryVisible = sendable(terminfoString("cvvis"));
    t.left = sendable(terminfoString("cub1"));
    t.right = sendable(terminfoString("cuf1"));
    t.wrapOff = sendable(terminfoString("rmam"));
    t.wrapOn = sendable(terminfoString("smam"));
    t.cursorAddress = terminfoString("cup");
    t.column = terminfoString("hpa");
    t.leftBy = terminfoString("cub");
    t.rightBy = terminfoString("cuf");
    t.eraseInColour = tigetflag("bce") > 0;
    // As in the hand-back: with the "eat newline" glitch, or wrap turned off around it, the last
    // cell does not scroll the screen.
    bool eatNewline = tigetflag("xenl") > 0, autoMargins = tigetflag("am") > 0;
    t.wrapAroundLastCell = autoMargins && !eatNewline && !t.wrapOff.empty() && !t.wrapOn.empty();
    t.lastCellSafe = eatNewline || !autoMargins || t.wrapAroundLastCell;
    if (abilities.hasColours) {
        const char* setForeground = terminfoString("setaf");
        const char* setBackground = terminfoString("setab");
        for (int colour = 0; colour < 16; ++colour) {
            if (setForeground != nullptr && colour < COLORS) {
                t.foreground[colour] = sendable(tiparm(setForeground, colour));
            }
            if (setBackground != nullptr && colour < 8) {
                t.background[colour] = sendable(tiparm(setBackground, colour));
            }
        }
    }
    for (uint8_t foreground = 0; foreground < 16; ++foreground) {
        for (uint8_t background = 0; background < 8; ++background) {
            CellStyle style = cellStyle(Cell{' ', foreground, background}, abilities);
            styles[foreground][background] = style;
            styleKeys[foreground][background] =
                uint32_t(style.foreground + 1) | uint32_t(style.background + 1) << 5 |
                uint32_t(style.bold) << 9 | uint32_t(style.reverse) << 10;
        }
    }
    for (int byte = 0; byte < 256; ++byte) {
        Glyph& glyph = glyphs[byte];
        CellStyle style = cellStyle(Cell{uint8_t(byte), 7, 0}, abilities);
        if (!style.lineDrawing) {
            glyph.bytes = cp437::utf8(style.glyph);
            glyph.look = static_cast<uint32_t>(style.glyph);
            continue;
        }
        // ncurses' own map from line-drawing letters to what this terminal shows: the letter in
        // the alternate character set, or an ASCII stand-in where it has none.
        chtype mapped = NCURSES_ACS(static_cast<unsigned char>(style.glyph));
        char letter = static_cast<char>(mapped & A_CHARTEXT);
        glyph.lineDrawing = (mapped & A_ALTCHARSET) != 0 && !t.lineDrawingOn.empty();
        glyph.bytes = std::string(1, letter != 0 ? letter : cp437::asciiFallback(uint8_t(byte)));
        glyph.look = glyph.lineDrawing ? kLineDrawingLook | uint8_t(glyph.bytes[0])
                                       : uint8_t(glyph.bytes[0]);
    }
    forgetScreen();
}

uint32_t CursesBackend::State::attributeKey(const Cell& cell) const {
    return styleKeys[cell.foreground & 15][cell.background & 7] |
           (glyphs[cell.byte].lineDrawing ? kLineDrawingAttribute : 0);
}

// The glyph shown and the style as one number: cells look the same on this terminal exactly
// where their numbers are equal.
uint32_t CursesBackend::State::lookOf(const Cell& cell) const {
    if (cell == kUnknownCell) return kUnknownKey;
    return glyphs[cell.byte].look | styleKeys[cell.foreground & 15][cell.background & 7] << 18;
}

// After a resize, or before the first frame: nothing on the terminal is known any more.
void CursesBackend::State::forgetScreen() {
    for (auto& row : sent) row.fill(kUnknownCell);
    beyondForm = kUnknownCell;
    screenCleared = false;
    attributesInForce = kUnknownKey;
    cursorRow = cursorColumn = -1;
}

// Attributes off and the screen cleared, in the colours of the blank that most of `cells` hold
// where the terminal clears in colour and is the form's size; cleared cells beyond a larger form
// are light grey on black, as every cell the program does not draw.
void CursesBackend::State::clearScreen(const CellGrid& cells) {
    Cell blank{' ', 7, 0};
    bool formSized = LINES == kRows && COLS == kColumns;
    if (formSized && sequences.eraseInColour) {
        std::array<std::array<int, 8>, 16> counts{};
        int most = 0;
        for (const auto& row : cells) {
            for (const Cell& cell : row) {
                if (glyphs[cell.byte].look != U' ') continue;
                int& count = counts[cell.foreground & 15][cell.background & 7];
                if (++count > most) {
                    most = count;
                    blank = Cell{' ', uint8_t(cell.foreground & 15), uint8_t(cell.background & 7)};
                }
            }
        }
    }
    attributesInForce = kUnknownKey;
    setAttributes(blank);
    frame += sequences.clear;
    // Without background colour erase the cleared cells show the terminal's own colours.
    bool clearedInColour =
        !sequences.clear.empty() && (!abilities.hasColours || sequences.eraseInColour);
    Cell cleared = clearedInColour ? blank : kUnknownCell;
    for (auto& row : sent) row.fill(cleared);
    beyondForm = cleared;
    screenCleared = true;
    cursorRow = cursorColumn = sequences.clear.empty() ? -1 : 0;
    if (!clearedInColour && !formSized) {
        // Beyond the form, blanks in light grey on black, written out; the bottom-right cell
        // only where it cannot scroll.
        beyondForm = Cell{' ', 7, 0};
        for (int row = 0; row < LINES; ++row) {
            int first = row < kRows ? kColumns : 0;
            int count = COLS - first - (row == LINES - 1 && !sequences.lastCellSafe ? 1 : 0);
            if (count <= 0) continue;
            moveTo(row, first);
            setAttributes(beyondForm);
            frame.append(static_cast<size_t>(count), ' ');
            cursorRow = cursorColumn = -1;
        }
    }
}

// The attributes `cell` needs, changing only what differs: all off (sgr0) only where bold or
// reverse must go, each colour only where it is not the one in force.
void CursesBackend::State::setAttributes(const Cell& cell) {
    uint32_t key = attributeKey(cell);
    if (key == attributesInForce) return;
    const CellStyle& style = styles[cell.foreground & 15][cell.background & 7];
    bool lineDrawing = (key & kLineDrawingAttribute) != 0;
    if (attributesInForce == kUnknownKey || (attributes.bold && !style.bold) ||
        (attributes.reverse && !style.reverse)) {
        frame += sequences.exitAttributes;  // which also leaves the alternate character set
        attributes = CellStyle{};
        attributes.foreground = attributes.background = -2;
    }
    if (style.bold && !attributes.bold) frame += sequences.bold;
    if (style.reverse && !attributes.reverse) frame += sequences.reverse;
    if (abilities.hasColours) {
        if (style.foreground != attributes.foreground) {
            frame += sequences.foreground[style.foreground];
        }
        if (style.background != attributes.background) {
            frame += sequences.background[style.background];
        }
    }
    if (lineDrawing != attributes.lineDrawing) {
        frame += lineDrawing ? sequences.lineDrawingOn : sequences.lineDrawingOff;
    }
    attributes = style;
    attributes.lineDrawing = lineDrawing;
    attributesInForce = key;
}

// The cursor to (row, column), 0-based, by the shortest way the terminal has: a step, the cells
// up to it written again where they need no change of attributes, a jump along the row, or the
// full address.
void CursesBackend::State::moveTo(int row, int column) {
    if (cursorRow == row && cursorColumn == column) return;
    std::string best;
    auto consider = [&best](std::string candidate) {
        if (!candidate.empty() && (best.empty() || candidate.size() < best.size())) {
            best = std::move(candidate);
        }
    };
    bool alongRow = cursorRow == row && cursorColumn >= 0;
    if (alongRow) {
        int distance = column - cursorColumn;
        if (distance == 1) consider(sequences.right);
        if (distance == -1) consider(sequences.left);
        if (best.empty()) {
            if (distance > 1 && sequences.rightBy != nullptr) {
                consider(sendable(tiparm(sequences.rightBy, distance)));
            }
            if (distance < -1 && sequences.leftBy != nullptr) {
                consider(sendable(tiparm(sequences.leftBy, -distance)));
            }
            if (sequences.column != nullptr) consider(sendable(tiparm(sequences.column, column)));
        }
    }
    if (best.empty() && sequences.cursorAddress != nullptr) {
        appendSendable(best, tiparm(sequences.cursorAddress, row, column));
    }
    std::string again;
    for (int c = cursorColumn; alongRow && c < column; ++c) {
        const Cell& cell = sent[row][c];
        if (cell == kUnknownCell || attributeKey(cell) != attributesInForce ||
            again.size() + glyphs[cell.byte].bytes.size() >= best.size()) {
            again.clear();
            break;
        }
        again += glyphs[cell.byte].bytes;
    }
    if (!again.empty()) best = std::move(again);
    frame += best;
    cursorRow = row;
    cursorColumn = column;
}

void CursesBackend::State::drawCell(int row, int column, const Cell& cell) {
    bool lastCell = row == LINES - 1 && column == COLS - 1;
    if (lastCell && !sequences.lastCellSafe) return;  // it would scroll the screen
    moveTo(row, column);
    setAttributes(cell);
    bool wrapAround = lastCell && sequences.wrapAroundLastCell;
    if (wrapAround) frame += sequences.wrapOff;
    frame += glyphs[cell.byte].bytes;
    if (wrapAround) frame += sequences.wrapOn;
    sent[row][column] = cell;
    // Past the last column the cursor waits to wrap: its place is not to be trusted.
    if (column + 1 < COLS) {
        cursorColumn = column + 1;
    } else {
        cursorRow = cursorColumn = -1;
    }
}

// Where the row from `column` to its end is blanks of one look, the form is as wide as the
// terminal and the terminal clears in colour: the rest of the row cleared (el) in place of the
// blanks written out.
bool CursesBackend::State::clearsToEnd(const CellGrid& cells, int row, int column) {
    if (COLS != kColumns || !sequences.eraseInColour || sequences.clearToEnd.empty()) return false;
    const auto& line = cells[row];
    uint32_t look = lookOf(line[column]);
    if ((look & (kLineDrawingLook - 1)) != U' ' ||
        kColumns - column <= static_cast<int>(sequences.clearToEnd.size())) {
        return false;
    }
    for (int c = column + 1; c < kColumns; ++c) {
        if (lookOf(line[c]) != look) return false;
    }
    moveTo(row, column);
    setAttributes(line[column]);
    frame += sequences.clearToEnd;
    for (int c = column; c < kColumns; ++c) sent[row][c] = line[c];
    return true;
}

// Every cell of the form that fits the terminal and looks other than what it shows.
void CursesBackend::State::drawCells(const CellGrid& cells) {
    if (!screenCleared) clearScreen(cells);
    int rowCount = std::min(LINES, kRows);
    int columnCount = std::min(COLS, kColumns);
    for (int row = 0; row < rowCount; ++row) {
        for (int column = 0; column < columnCount; ++column) {
            const Cell& cell = cells[row][column];
            if (cell == sent[row][column] || lookOf(cell) == lookOf(sent[row][column])) continue;
            if (clearsToEnd(cells, row, column)) break;
            drawCell(row, column, cell);
        }
    }
}

// The frame in one write.
void CursesBackend::State::sendFrame() {
    writeAll(outputFd, frame);
    frame.clear();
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
    if (cursorVisibility != 0) frame += sequences.hide;
    cursorVisibility = 0;
    drawCells(cells);
    sendFrame();
}

// Straight to the terminal, once the frame before has gone.
void CursesBackend::State::emit(const char* terminfoString) const {
    writeAll(outputFd, sendable(terminfoString));
}

// Visibility through civis, cnorm and cvvis; the shape through DECSCUSR (Ss) where the terminal
// has it, since those set only visibility there. Elsewhere the block is the very visible cursor
// and the underline the normal one, where the two differ: block and underline on the Linux
// console, blinking and steady in rxvt, what the outer terminal makes of them inside GNU screen.
void CursesBackend::State::showCursor(const Screen& screen) {
    bool block = screen.cursorShape == CursorShape::Block;
    if (setCursorStyle != nullptr) {
        if (cursorVisibility != 1) frame += sequences.normal;
        cursorVisibility = 1;
        int style = block ? 2 : 4;  // steady block, steady underline
        if (cursorStyle != style) appendSendable(frame, tiparm(setCursorStyle, style));
        cursorStyle = style;
        return;
    }
    int visibility = block && veryVisibleDiffers ? 2 : 1;
    if (cursorVisibility == visibility) return;
    // In screen's and tmux's descriptions cvvis only raises a shown cursor; it shows no hidden one.
    if (visibility == 2 && cursorVisibility != 1) frame += sequences.normal;
    frame += visibility == 2 ? sequences.veryVisible : sequences.normal;
    cursorVisibility = visibility;
}

// The cells that changed and the cursor where `screen` has it, in one write; a cursor about to
// hide goes before the cells change, one about to show after. A hidden cursor stays wherever the
// cells end, which saves moving it.
void CursesBackend::State::update(const Screen& screen) {
    if (!screen.cursorVisible && cursorVisibility != 0) {
        frame += sequences.hide;
        cursorVisibility = 0;
    }
    drawCells(screen.cells);
    if (screen.cursorVisible) {
        moveTo(std::clamp<int>(screen.cursorRow, 1, kRows) - 1,
               std::clamp<int>(screen.cursorColumn, 1, kColumns) - 1);
        showCursor(screen);
    }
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
    forgetScreen();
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
        drawCells(blank);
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
        s.frame += s.sequences.exitAttributes;
        s.sendFrame();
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
    if (row < 1 || column < 1 || row > LINES || column > COLS) return shownCell;
    const Cell& cell =
        row <= kRows && column <= kColumns ? s.sent[row - 1][column - 1] : s.beyondForm;
    if (cell == kUnknownCell) return shownCell;
    CellStyle style = cellStyle(cell, s.abilities);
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
