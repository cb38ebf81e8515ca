// The frame writer against hand-written bytes, with xterm's strings and a stand-in for tparm:
// what each frame sends after the one before it; and the frames replayed into a model of the
// terminal, whose screen must end as the cells, for random frames and for every form's pages.
#include "frame_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "cp437.h"
#include "form_registry.h"
#include "form_run.h"
#include "xterm_stand_in.h"

namespace shell {
namespace {

// xterm's strings with its erase of characters.
TerminalStrings xtermErasing() {
    // Only this copy gets eraseBy, so tests that call xtermStrings directly keep whatever it
    // holds. The writer offers this erase only on a terminal without colours, so the coloured
    // cases must never show it in their bytes.
    TerminalStrings strings = xtermStrings();
    strings.eraseBy = "\x1b[%p1%dX";
    return strings;
}

// The number is the terminal's colour, not the DOS one that a Put holds: DOS background 1 is
// expected as bg(4), while foreground 15 stays fg(15) on a terminal of 256 colours.
std::string fg(int colour) { return "\x1b[38;5;" + std::to_string(colour) + "m"; }
std::string bg(int colour) { return "\x1b[48;5;" + std::to_string(colour) + "m"; }

// Code page 437 bytes from (row, column) on, in DOS colours.
struct Put {
    // The bytes must fit in the row from `column` on: they are copied into the grid by index with
    // no check, so column plus length may be at most kColumns.
    int row, column;
    std::string bytes;
    uint8_t foreground, background;
};

struct Frame {
    // Puts are applied in order and a later one overwrites an earlier one; cells that no put names
    // keep what earlier frames left there.
    std::vector<Put> puts;  // on the cells of the frame before
    // With no cursor the expected bytes end at the last cell sent; with one they also hold the
    // move back to it.
    std::optional<TerminalPlace> cursor;
};

// The bytes of the last of `frames`, drawn one after the other from a screen of `blank`s.
std::string lastFrameBytes(const TerminalAbilities& terminal, const TerminalStrings& strings,
                           int rows, int columns, const std::vector<Frame>& frames,
                           Cell blank = {' ', 7, 0}) {
    // One writer serves all the frames, since it is its memory of what was sent that makes a later
    // frame a difference. The first frame always clears the screen.
    FrameWriter writer(terminal, strings, standInExpand);
    CellGrid cells;
    for (auto& row : cells) row.fill(blank);
    std::string bytes;
    for (const Frame& frame : frames) {
        for (const Put& put : frame.puts) {
            for (size_t i = 0; i < put.bytes.size(); ++i) {
                // The cast keeps bytes from 0x80 up, such as \xc4, as they are where char is
                // signed; without it the braces would also refuse the narrowing.
                cells[put.row][put.column + i] =
                    Cell{static_cast<unsigned char>(put.bytes[i]), put.foreground, put.background};
            }
        }
        // Each frame overwrites the bytes of the one before. Earlier frames must still be made,
        // because they set the cells, the colours in force and the cursor that the last one starts
        // from.
        bytes = writer.frame(cells, rows, columns, frame.cursor);
    }
    return bytes;
}

// Bytes are compared exactly, not by their effect, so a change to the writer that sends equally
// good but different bytes fails here and calls for new expectations. The replays further down
// check the effect instead.
TEST(FrameWriterTest, EachFrameSendsOnlyWhatDiffersFromTheOneBefore) {
    const TerminalStrings xterm = xtermErasing();
    TerminalStrings noColourErase = xterm;
    // On a coloured terminal this turns off every erase in the writer and leaves a cleared screen
    // unknown to it, so each cell of the first frame is written out.
    noColourErase.eraseInColour = false;
    TerminalStrings wrapsAtLastCell = xterm;
    // The margin now wraps as soon as the last column is written, so the writer has to put wrapOff
    // and wrapOn around the bottom-right glyph.
    wrapsAtLastCell.eatNewline = false;
    TerminalStrings wouldScroll = wrapsAtLastCell;
    // Both strings are cleared, as the writer turns wrap off only where it can also turn it on
    // again. With neither it skips the bottom-right cell whenever it would have to write a glyph
    // there.
    wouldScroll.wrapOff.clear();
    wouldScroll.wrapOn.clear();

    // In order: whether there are colours, how many, and whether glyphs go out as UTF-8. With the
    // last one false, the byte \xc4 is expected as a q between the strings that switch line
    // drawing on and off.
    const TerminalAbilities utf8{true, 256, true}, cLocale{true, 256, false}, eight{true, 8, true},
        noColours{false, 0, true};
    // Nothing is known to be in force before a first frame, so all attributes go off and both
    // colours are sent before the clear. These are light grey on black, the blank of most cases
    // and the one used whenever the terminal is not the form's size.
    const std::string firstClear = kSgr0 + fg(7) + bg(0) + kClear;
    // Ends at column 6 and leaves colours 15 on 1 in force, so a later cell in the same colours
    // costs only its move and its glyph.
    const std::vector<Put> total = {{3, 2, "Total", 15, 1}};
    // Going from the full page to the blank one by changes takes 242 bytes: 10 for the first row
    // (address, A, erase), 9 for each of the next 8 and 10 for each of the last 16, whose row
    // numbers have two digits. Clearing and writing one A is far shorter, so the writer drops the
    // changes.
    std::vector<Put> fullPage, blankPage = {{0, 0, "A", 7, 0}};
    for (int row = 0; row < kRows; ++row) {
        fullPage.push_back({row, 0, std::string(kColumns, 'x'), 7, 0});
        // Row 0 starts at column 1 with one blank fewer, so that the A put there first is not
        // overwritten.
        blankPage.push_back(
            {row, row == 0 ? 1 : 0, std::string(row == 0 ? kColumns - 1 : kColumns, ' '), 7, 0});
    }
    struct Case {
        const char* what;
        TerminalAbilities terminal;
        TerminalStrings strings;
        // The terminal's size, which may be smaller than the form: cells outside it are never
        // sent, and its last column and row decide which cell counts as the bottom-right one.
        int rows, columns;
        std::vector<Frame> frames;  // on blanks in `blank`; the last one's bytes are checked
        std::string expected;
        // Comes last with a default so that cases on light grey blanks can leave it out. In the
        // case that sets it, 1999 of the 2000 cells are blanks on DOS blue, hence the clear in
        // bg(4).
        Cell blank = {' ', 7, 0};
    } const cases[] = {
        // clang-format off
        {"first frame of a small terminal: cleared, then only what differs",
         utf8, xterm, 2, 3,
         {{{{0, 0, "AB", 15, 1}, {1, 2, "Z", 10, 2}}, std::nullopt}},
         firstClear + fg(15) + bg(4) + "AB" + "\x1b[2;3H" + fg(10) + bg(2) + "Z"},
        {"first frame of the form: cleared in the colours of most of its blanks",
         utf8, xterm, 25, 80,
         {{{{0, 0, "A", 15, 1}}, std::nullopt}},
         kSgr0 + fg(7) + bg(4) + kClear + fg(15) + "A",
         {' ', 7, 1}},
        {"without background colour erase every cell is written",
         utf8, noColourErase, 2, 3,
         {{{{0, 0, "AB", 15, 1}}, std::nullopt}},
         firstClear + fg(15) + bg(4) + "AB" + fg(7) + bg(0) + " " + "\x1b[2;1H" + "   "},
        {"one changed cell: its move and its glyph, the colours in force kept",
         utf8, xterm, 25, 80,
         {{total, TerminalPlace{3, 6}}, {{{10, 5, "5", 15, 1}}, TerminalPlace{10, 5}}},
         "\x1b[11;6H5\b"},
        {"a colour sent once for a run of cells, then only the colour that changes",
         utf8, xterm, 25, 80,
         {{}, {{{5, 10, "12.00", 0, 7}, {5, 15, "!", 0, 1}}, std::nullopt}},
         "\x1b[6;11H" + fg(0) + bg(7) + "12.00" + bg(4) + "!"},
        {"bright in eight colours is bold, which only sgr0 ends",
         eight, xterm, 25, 80,
         {{}, {{{1, 0, "A", 15, 0}, {1, 1, "b", 7, 0}}, std::nullopt}},
         "\x1b[2;1H" "\x1b[1m" "A" + kSgr0 + fg(7) + bg(0) + "b"},
        {"a short gap written over rather than jumped",
         utf8, xterm, 25, 80,
         {{{{3, 2, "abcd", 15, 1}}, TerminalPlace{3, 2}}, {{{3, 5, "X", 15, 1}}, std::nullopt}},
         "abcX"},
        {"a row ending in blanks cleared to its end",
         utf8, xterm, 25, 80,
         {{{{7, 0, std::string(80, 'x'), 7, 0}}, std::nullopt},
          {{{7, 10, std::string(70, ' '), 7, 0}}, std::nullopt}},
         "\x1b[8;11H\x1b[K"},
        {"line drawing in the alternate character set, switched on and off",
         cLocale, xterm, 25, 80,
         {{}, {{{2, 0, "\xc4\xc4" "A", 7, 0}}, std::nullopt}},
         "\x1b[3;1H" "\x1b(0" "qq" "\x1b(B" "A"},
        {"the bottom-right cell with wrap turned off around it",
         utf8, wrapsAtLastCell, 25, 80,
         {{}, {{{24, 78, "YZ", 10, 2}}, std::nullopt}},
         "\x1b[25;79H" + fg(10) + bg(2) + "Y" + kRmam + "Z" + kSmam},
        {"the bottom-right cell left out where it would scroll the screen",
         utf8, wouldScroll, 25, 80,
         {{}, {{{24, 78, "YZ", 10, 2}}, std::nullopt}},
         "\x1b[25;79H" + fg(10) + bg(2) + "Y"},
        {"blanks over text mid-row: written, as erased cells would lose their text colour",
         utf8, xterm, 25, 80,
         {{{{5, 0, std::string(40, 'x'), 7, 0}}, TerminalPlace{0, 0}},
          {{{5, 10, std::string(20, ' '), 7, 0}, {5, 35, "Y", 7, 0}}, std::nullopt}},
         "\x1b[6;11H" + std::string(20, ' ') + "\x1b[5C" "Y"},
        {"three blanks over text: written out, shorter than erased",
         utf8, xterm, 25, 80,
         {{{{5, 0, "abcdefghij", 7, 0}}, TerminalPlace{0, 0}},
          {{{5, 3, "   ", 7, 0}}, std::nullopt}},
         "\x1b[6;4H" "   "},
        {"blanks to the row's end over two letters: written out, shorter than el",
         utf8, xterm, 25, 80,
         {{{{5, 0, "ab", 7, 0}}, TerminalPlace{0, 0}}, {{{5, 0, "  ", 7, 0}}, std::nullopt}},
         "\x1b[6;1H" "  "},
        {"without background colour erase blanks are written, never erased",
         utf8, noColourErase, 25, 80,
         {{{{5, 0, std::string(80, 'x'), 7, 0}}, TerminalPlace{0, 0}},
          {{{5, 0, std::string(80, ' '), 7, 0}}, std::nullopt}},
         "\x1b[6;1H" + std::string(80, ' ')},
        {"a blank's text colour is kept: changing it alone writes the blanks again",
         utf8, xterm, 25, 80,
         {{}, {{{5, 0, "   ", 15, 0}}, std::nullopt}},
         "\x1b[6;1H" + fg(15) + "   "},
        {"blanks in both of their own colours",
         utf8, xterm, 25, 80,
         {{}, {{{5, 10, "ab", 15, 0}, {5, 12, "  ", 7, 1}}, std::nullopt}},
         "\x1b[6;11H" + fg(15) + "ab" + fg(7) + bg(4) + "  "},
        {"no colours: highlighted blanks in reverse video written, plain ones erased",
         noColours, xterm, 25, 80,
         {{{{5, 0, std::string(80, 'x'), 7, 0}}, TerminalPlace{0, 0}},
          {{{5, 0, std::string(40, ' '), 0, 7}, {5, 40, std::string(40, ' '), 7, 0}},
           std::nullopt}},
         "\x1b[6;1H" "\x1b[7m" + std::string(40, ' ') + kSgr0 + "\x1b[K"},
        {"blanks at the bottom-right cell erased where writing it would scroll the screen",
         utf8, wouldScroll, 25, 80,
         {{}, {{{24, 78, "  ", 7, 1}}, std::nullopt}},
         "\x1b[25;79H" + bg(4) + "\x1b[K"},
        {"highlighted blanks written in their colours, the cursor stepping back onto the last",
         utf8, xterm, 25, 80,
         {{}, {{{5, 10, std::string(10, ' '), 0, 7}}, TerminalPlace{5, 19}}},
         "\x1b[6;11H" + fg(0) + bg(7) + std::string(10, ' ') + "\b"},
        {"a page mostly blank after a full one: cleared and painted, shorter than the changes",
         utf8, xterm, 25, 80,
         {{fullPage, std::nullopt}, {blankPage, std::nullopt}},
         firstClear + "A"},
        {"a second identical frame sends nothing",
         utf8, xterm, 25, 80,
         {{total, TerminalPlace{3, 7}}, {{}, TerminalPlace{3, 7}}},
         ""},
        // clang-format on
    };
    for (const Case& c : cases) {
        // Each case has a writer of its own and a failure does not stop the loop, so one run
        // reports every case that differs.
        EXPECT_EQ(lastFrameBytes(c.terminal, c.strings, c.rows, c.columns, c.frames, c.blank),
                  c.expected)
            << c.what;
    }
}

// Only the cursor moves, from column `from` of row 3 (both from 0), whose cells are in colours
// other than those in force, so that none is worth writing again on the way. One cell is a step
// (cuf1, cub1), or the column (hpa) where the terminal has no step; further along the row, the
// shorter of a count (cuf, cub), the column and steps repeated, the count where they tie; to
// another row, or where the terminal has neither a count nor the column, the full address (cup).
TEST(FrameWriterTest, CursorMovesByTheShortestWayTheTerminalHas) {
    const TerminalStrings xterm = xtermStrings();
    TerminalStrings noSteps = xterm;
    // The writer passes over an empty step. A count is tried only for distances above one, so a
    // single step then goes by column: from 10 to 11 is \x1b[12G, counted from 1.
    noSteps.right.clear();
    noSteps.left.clear();
    TerminalStrings onlyAddress = xterm;
    // The steps stay. Two of them take 6 bytes, no more than the shortest address, \x1b[1;1H, so
    // they are kept; three take 9, and the address \x1b[4;14H wins with 7.
    onlyAddress.rightBy = onlyAddress.leftBy = onlyAddress.column = nullptr;
    TerminalStrings oneByteStep = xterm;
    // A step of one byte makes repeating worthwhile: two steps take 2 bytes against 4 for \x1b[2C,
    // but nine take 9 against 4 for \x1b[9C. TerminalModel would reject this control byte, so
    // these strings must not be replayed into it.
    oneByteStep.right = "\x0c";
    // The y is drawn after row 3 and leaves its own colours in force. Without it the x's would fit
    // the attributes, and two columns to the right would go out as xx, 2 bytes, instead of a
    // cursor string.
    const std::vector<Put> row3 = {{3, 0, std::string(80, 'x'), 15, 1}, {20, 0, "y", 10, 2}};
    struct Case {
        const char* what;
        TerminalStrings strings;
        int from;
        TerminalPlace to;
        // Where two ways are equally long, the one the writer considers first stays: from column 5
        // to 60, \x1b[55C and \x1b[61G both take 5 bytes. Reordering the candidates in moveBytes
        // therefore changes this table.
        std::string expected;
    } const cases[] = {
        // clang-format off
        {"right by one: cuf1",                           xterm,        10, {3, 11}, "\x1b[C"},
        {"right by two: cuf",                            xterm,        10, {3, 12}, "\x1b[2C"},
        {"right by many: cuf",                           xterm,        70, {3, 79}, "\x1b[9C"},
        {"right as long by cuf as by hpa: cuf",          xterm,         5, {3, 60}, "\x1b[55C"},
        {"left by one: cub1",                            xterm,        10, {3,  9}, "\b"},
        {"left by two: cub",                             xterm,        50, {3, 48}, "\x1b[2D"},
        {"left by many: hpa, shorter than cub",          xterm,        75, {3,  2}, "\x1b[3G"},
        {"right by one without cuf1: hpa",               noSteps,      10, {3, 11}, "\x1b[12G"},
        {"right by two, cuf1 of one byte: cuf1 twice",   oneByteStep,  10, {3, 12}, "\x0c\x0c"},
        {"right by nine, cuf1 of one byte: cuf",         oneByteStep,  70, {3, 79}, "\x1b[9C"},
        {"left by one without cub1: hpa",                noSteps,      10, {3,  9}, "\x1b[10G"},
        {"right by two, only cuf1 and cup: cuf1 twice",  onlyAddress,  10, {3, 12}, "\x1b[C\x1b[C"},
        {"right by three, only cuf1 and cup: cup",       onlyAddress,  10, {3, 13}, "\x1b[4;14H"},
        {"left by two with only cup",                    onlyAddress,  10, {3,  8}, "\x1b[4;9H"},
        {"to another row: cup",                          xterm,        10, {20, 0}, "\x1b[21;1H"},
        // clang-format on
    };
    const TerminalAbilities utf8{true, 256, true};
    for (const Case& c : cases) {
        // The second frame has no puts, so its bytes are the cursor's move alone; the first leaves
        // the cursor at `from`.
        const std::vector<Frame> frames = {{row3, TerminalPlace{3, c.from}}, {{}, c.to}};
        EXPECT_EQ(lastFrameBytes(utf8, c.strings, 25, 80, frames), c.expected) << c.what;
    }
}

// A terminal as the stand-in strings drive it: the cells it shows, the cursor and attributes in
// force, automatic margins with or without the wait to wrap, erasing in the background in force
// or in its own colours (-1). Cells erased along a row take its own foreground, cells of a
// cleared screen the one in force. A sequence it does not know, an erase while the cursor waits
// to wrap or a scroll fails the test.
class TerminalModel {
public:
    // Serves both as a cell on the screen and as the attributes in force. A colour of -1 is the
    // terminal's own, which no colour sequence of the writer selects.
    struct Shown {
        char32_t glyph = U' ';
        bool lineDrawing = false;
        int foreground = -1, background = -1;
        bool bold = false, reverse = false;
    };

    // The screen starts as blanks in the terminal's own colours with the cursor at the top left.
    // The margin setting is copied out of the strings because a mode sequence can change it during
    // the replay.
    TerminalModel(int rows, int columns, const TerminalStrings& strings)
        : rows_(rows),
          columns_(columns),
          strings_(strings),
          cells_(static_cast<size_t>(rows * columns)),
          autoMargins_(strings.autoMargins) {}

    const Shown& at(int row, int column) const { return cells_[index(row, column)]; }
    int cursorRow() const { return row_; }
    // While a wrap is pending this is still the last column, although the next glyph will land on
    // the next row.
    int cursorColumn() const { return column_; }

    // State carries over from call to call, but an escape sequence or a glyph must be whole within
    // one call.
    void feed(const std::string& bytes) {
        for (size_t i = 0; i < bytes.size();) {
            unsigned char byte = static_cast<unsigned char>(bytes[i]);
            if (byte == 0x1b) {
                i = escape(bytes, i + 1);
            } else if (byte == '\b') {
                // A step back also cancels a pending wrap, and it counts from the last column
                // itself: after writing column 79 it lands on 78. The writer treats the cursor as
                // unknown there and sends an absolute move instead.
                column_ = std::max(0, column_ - 1);
                pending_ = false;
                ++i;
            } else if (byte < 0x20) {
                ADD_FAILURE() << "control byte " << int(byte);
                ++i;
            } else {
                i = print(bytes, i);
            }
        }
    }

private:
    size_t index(int row, int column) const { return static_cast<size_t>(row * columns_ + column); }

    // Only the background can come from the attributes in force; foreground, bold and reverse go
    // back to the terminal's own. A blank erased along a row thus has the wrong foreground for a
    // cursor to stand on, which is why the writer writes that one cell again.
    Shown erased() const {
        Shown cell;
        if (strings_.eraseInColour) cell.background = attributes_.background;
        return cell;
    }

    void erase(int count) {
        // A waiting cursor is still on the last column, so an erase there would wipe out the glyph
        // just written.
        EXPECT_FALSE(pending_) << "an erase while the cursor waits to wrap";
        for (int c = column_; c < std::min(columns_, column_ + count); ++c) {
            cells_[index(row_, c)] = erased();
        }
    }

    // Takes the index just past the escape byte and gives back the index after the sequence. On an
    // unknown escape it gives back where it stopped, so the rest is read as ordinary text.
    size_t escape(const std::string& bytes, size_t i) {
        if (i < bytes.size() && bytes[i] == '(' && i + 1 < bytes.size()) {
            // Any letter other than 0 ends line drawing. Attribute sequences leave this flag
            // alone, so it changes only here.
            lineDrawing_ = bytes[i + 1] == '0';
            return i + 2;
        }
        if (i >= bytes.size() || bytes[i] != '[') {
            ADD_FAILURE() << "unknown escape at " << i;
            return i;
        }
        ++i;
        bool privateMode = i < bytes.size() && bytes[i] == '?';
        if (privateMode) ++i;
        std::vector<int> numbers;
        std::string digits;
        // A number is stored at each semicolon and the last one after the loop: 2;3 becomes 2 and
        // 3. An empty place counts as 0, and no digits at all leave the list empty, which
        // attributesFrom reads as a reset.
        while (i < bytes.size() &&
               (std::isdigit(static_cast<unsigned char>(bytes[i])) || bytes[i] == ';')) {
            if (bytes[i] == ';') {
                numbers.push_back(digits.empty() ? 0 : std::stoi(digits));
                digits.clear();
            } else {
                digits += bytes[i];
            }
            ++i;
        }
        if (!digits.empty() || !numbers.empty())
            numbers.push_back(digits.empty() ? 0 : std::stoi(digits));
        if (i >= bytes.size()) {
            ADD_FAILURE() << "a sequence cut short";
            return i;
        }
        char final = bytes[i++];
        int first = numbers.empty() ? 0 : numbers[0];
        // A count that is missing or 0 means one.
        int count = std::max(1, first);
        // Mode 7 is automatic margins, on with h and off otherwise; modes 12 and 25 are accepted
        // without effect. A pending wrap is left as it is.
        if (privateMode) {
            if (first == 7)
                autoMargins_ = final == 'h';
            else if (first != 12 && first != 25)
                ADD_FAILURE() << "unknown mode " << first;
            return i;
        }
        switch (final) {
            case 'H':
                // Places in the sequence count from 1 and the model's from 0: \x1b[25;79H goes to
                // row 24, column 78. A missing number means the first row or column.
                row_ = std::max(1, first) - 1;
                column_ = numbers.size() > 1 ? std::max(1, numbers[1]) - 1 : 0;
                pending_ = false;
                break;
            case 'G':
                column_ = count - 1;
                pending_ = false;
                break;
            case 'C':
                column_ = std::min(columns_ - 1, column_ + count);
                pending_ = false;
                break;
            case 'D':
                column_ = std::max(0, column_ - count);
                pending_ = false;
                break;
            case 'K':
                // A full row's width is enough from any column, since erase stops at the row's
                // end.
                erase(columns_);
                break;
            case 'X':
                erase(count);
                break;
            case 'J':
                // Only the clear of the whole screen is modelled. It leaves the cursor where it
                // is, so the top left that the writer assumes after a clear has to be reached by
                // another sequence in the same string.
                EXPECT_EQ(first, 2);
                for (Shown& cell : cells_) {
                    cell = erased();
                    // Differs from an erase along a row: the writer records cleared cells as
                    // written in the blank's attributes and does not write them again under the
                    // cursor, so they need this foreground to pass the replay's cursor check.
                    if (strings_.eraseInColour) cell.foreground = attributes_.foreground;
                }
                break;
            case 'm':
                attributesFrom(numbers);
                break;
            default:
                ADD_FAILURE() << "unknown sequence ending " << final;
        }
        // Moves by address and by column are not clamped, so one that leaves the screen is caught
        // here.
        EXPECT_TRUE(row_ >= 0 && row_ < rows_ && column_ >= 0 && column_ < columns_);
        return i;
    }

    // Numbers are taken left to right and add to what is in force until a 0 or an empty list
    // resets it, so a colour the writer leaves out shows up as the old one.
    void attributesFrom(const std::vector<int>& numbers) {
        if (numbers.empty()) {
            attributes_ = Shown{};
            return;
        }
        for (size_t n = 0; n < numbers.size(); ++n) {
            if (numbers[n] == 0)
                attributes_ = Shown{};
            else if (numbers[n] == 1)
                attributes_.bold = true;
            else if (numbers[n] == 7)
                attributes_.reverse = true;
            else if ((numbers[n] == 38 || numbers[n] == 48) && n + 2 < numbers.size()) {
                (numbers[n] == 38 ? attributes_.foreground : attributes_.background) =
                    numbers[n + 2];
                // Skips the rest of a colour's three numbers, the loop adding the third step: 38,
                // 5, 15 sets foreground 15 and goes on after the 15.
                n += 2;
            } else {
                ADD_FAILURE() << "unknown attribute " << numbers[n];
            }
        }
    }

    size_t print(const std::string& bytes, size_t i) {
        unsigned char lead = static_cast<unsigned char>(bytes[i]);
        int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for 2, 3 or 4 bytes. The
        // bytes E2 94 80 give 2, then 0x94, then 0x2500.
        char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k) code = code << 6 | (bytes[i + k] & 0x3F);
        // The delayed wrap happens only now, before the glyph is placed. In the bottom row it
        // would scroll, so a glyph sent while the wrap waits there fails the test.
        if (pending_ && autoMargins_) {
            column_ = 0;
            newLine();
        }
        pending_ = false;
        Shown cell = attributes_;
        cell.glyph = code;
        cell.lineDrawing = lineDrawing_;
        cells_[index(row_, column_)] = cell;
        // With margins off neither branch below applies and the cursor stays on the last column,
        // which is how a glyph between wrapOff and wrapOn fills the bottom-right cell without a
        // scroll.
        if (column_ + 1 < columns_) {
            ++column_;
        } else if (autoMargins_ && strings_.eatNewline) {
            pending_ = true;
        } else if (autoMargins_) {
            column_ = 0;
            newLine();
        }
        return i + static_cast<size_t>(length);
    }

    // On a scroll the failure is recorded and the cursor held on the last row; the cells do not
    // move up, so later comparisons still refer to the same places.
    void newLine() {
        if (++row_ == rows_) {
            ADD_FAILURE() << "the screen scrolled";
            row_ = rows_ - 1;
        }
    }

    int rows_, columns_;
    TerminalStrings strings_;
    std::vector<Shown> cells_;
    bool autoMargins_;
    // The attributes given to the next glyph; its own glyph and line-drawing members are not used,
    // as print fills them in.
    Shown attributes_;
    bool lineDrawing_ = false;
    bool pending_ = false;  // the last column written: the wrap waits for the next character
    int row_ = 0, column_ = 0;
};

// Where the model's screen differs from `cells` as this terminal would show them: blanks by the
// colour that fills them, other cells by glyph, colours and attributes; the places, or empty.
std::string differences(const TerminalModel& model, const CellGrid& cells,
                        const TerminalAbilities& terminal, const TerminalStrings& strings,
                        bool lastCellLeftOut) {
    std::string found;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (lastCellLeftOut && row == kRows - 1 && column == kColumns - 1) continue;
            const Cell& cell = cells[row][column];
            // The writer takes its styles from the same function, so the replays test the bytes it
            // sends and not whether a DOS colour maps to the right terminal colour.
            CellStyle want = cellStyle(cell, terminal);
            if (want.lineDrawing) {
                // The same choice as in the writer's constructor: the letter the terminal shows
                // for this glyph, or the ASCII fallback of the byte where it has none.
                const LineDrawingGlyph& shown = strings.lineDrawing[want.glyph & 127];
                want.lineDrawing = shown.alternateSet;
                want.glyph = shown.shown != 0 ? char32_t(shown.shown)
                                              : char32_t(cp437::asciiFallback(cell.byte));
            }
            const TerminalModel::Shown& got = model.at(row, column);
            bool same = got.glyph == want.glyph && got.lineDrawing == want.lineDrawing &&
                        got.reverse == want.reverse;
            if (same && want.glyph == U' ' && !want.lineDrawing) {
                // In reverse video the foreground fills the cell, so that is what must match.
                // Otherwise only the background is compared, as an erased blank may have any
                // foreground; the one under the cursor is checked by the caller.
                same = want.reverse ? got.foreground == want.foreground && got.bold == want.bold
                                    : got.background == want.background;
            } else if (same) {
                same = got.foreground == want.foreground && got.background == want.background &&
                       got.bold == want.bold;
            }
            // Places stop being added once the text reaches 400 characters, which keeps a failure
            // readable; the result is still not empty.
            if (!same && found.size() < 400) {
                found += " (" + std::to_string(row) + "," + std::to_string(column) + ")";
            }
        }
    }
    return found;
}

// The terminals the replays run on: the writer must leave each showing exactly the cells.
struct ModelTerminal {
    const char* what;
    TerminalAbilities abilities;
    TerminalStrings strings;
};

std::vector<ModelTerminal> modelTerminals() {
    const TerminalStrings xterm = xtermErasing();
    TerminalStrings noColourErase = xterm;
    noColourErase.eraseInColour = false;
    TerminalStrings wrapsAtOnce = xterm;
    wrapsAtOnce.eatNewline = false;
    TerminalStrings wouldScroll = wrapsAtOnce;
    wouldScroll.wrapOff.clear();
    wouldScroll.wrapOn.clear();
    TerminalStrings fewStrings = xterm;
    // Blanks can then only go out as spaces, and moves to the right only as steps, cells written
    // again or the full address.
    fewStrings.eraseBy = fewStrings.rightBy = fewStrings.column = nullptr;
    fewStrings.clearToEnd.clear();
    return {
        {"xterm, UTF-8", {true, 256, true}, xterm},
        {"xterm, line drawing", {true, 256, false}, xterm},
        {"no background colour erase", {true, 256, true}, noColourErase},
        {"eight colours", {true, 8, true}, xterm},
        {"no colours", {false, 0, true}, xterm},
        {"wraps at once", {true, 256, true}, wrapsAtOnce},
        {"wraps at once, no erase", {true, 256, true}, fewStrings},
        {"would scroll at the last cell", {true, 256, true}, wouldScroll},
    };
}

// Replays `frames` through the writer into the model on each terminal, the cursor given as the
// backend gives it (where shown, within the form); after each frame the model shows the cells and
// the cursor stands there, on a cell in its own foreground. Where writing the bottom-right cell
// would scroll the screen, that cell is left out of the comparison.
void expectReplaysShowTheCells(const std::vector<Screen>& frames, const std::string& what) {
    for (const ModelTerminal& terminal : modelTerminals()) {
        // Writer and model start afresh for each terminal and then live through all frames, so
        // that both remember the same history.
        FrameWriter writer(terminal.abilities, terminal.strings, standInExpand);
        TerminalModel model(kRows, kColumns, terminal.strings);
        // The opposite of the writer's lastCellSafe_. Looking at wrapOff alone is enough because
        // modelTerminals clears wrapOff and wrapOn together.
        const bool lastCellLeftOut = terminal.strings.autoMargins && !terminal.strings.eatNewline &&
                                     terminal.strings.wrapOff.empty();
        for (size_t i = 0; i < frames.size(); ++i) {
            const Screen& screen = frames[i];
            std::optional<TerminalPlace> cursor;
            if (screen.cursorVisible) {
                // The screen counts its cursor from 1 and may hold a place outside the form:
                // column 81 becomes 80, then 79 counted from 0.
                cursor = TerminalPlace{std::clamp<int>(screen.cursorRow, 1, kRows) - 1,
                                       std::clamp<int>(screen.cursorColumn, 1, kColumns) - 1};
            }
            model.feed(writer.frame(screen.cells, kRows, kColumns, cursor));
            std::string wrong = differences(model, screen.cells, terminal.abilities,
                                            terminal.strings, lastCellLeftOut);
            std::string where = what + ", frame " + std::to_string(i) + ", " + terminal.what;
            EXPECT_EQ(wrong, "") << where;
            if (cursor) {
                // Checked only where a cursor was given, since otherwise the writer leaves it
                // wherever the last cell put it.
                EXPECT_TRUE(model.cursorRow() == cursor->row &&
                            model.cursorColumn() == cursor->column)
                    << where;
                // A block cursor may take the colour of the foreground there, a blank's too.
                const CellStyle want =
                    cellStyle(screen.cells[cursor->row][cursor->column], terminal.abilities);
                const TerminalModel::Shown& got = model.at(cursor->row, cursor->column);
                EXPECT_TRUE(got.foreground == want.foreground && got.bold == want.bold)
                    << where << ": the foreground under the cursor";
            }
            // Wrong cells would stay in the model and be reported again by later frames, so the
            // first wrong frame ends the replay, the remaining terminals included.
            if (!wrong.empty()) return;
        }
    }
}

// Random frames that change runs of cells to blanks, text, line drawing and any byte in a few
// colours, reaching the rows' ends and the bottom-right cell: what each one sends leaves the
// terminal showing its cells.
TEST(FrameWriterTest, RandomFramesLeaveEachTerminalShowingTheCells) {
    // The fixed seed gives the same frames on every run, so a failing frame number can be found
    // again. Adding, removing or reordering calls of `below` changes all frames after that point.
    std::mt19937 random(2027);
    // `n` must be above 0. A plain remainder gives the same numbers with every standard library,
    // which the library's own distributions do not promise.
    auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const Cell colours[] = {{' ', 7, 0}, {' ', 15, 1}, {' ', 0, 7}, {' ', 11, 0}, {' ', 14, 1}};
    const unsigned char lines[] = {0xC4, 0xB3, 0xDA, 0xB0, 0xDB};
    std::vector<Screen> frames(1);
    for (int i = 1; i < 120; ++i) {
        // Starts from the frame before, so patches pile up and the writer meets both changed and
        // unchanged cells in a row.
        Screen screen = frames.back();
        for (int patch = below(12); patch >= 0; --patch) {
            // A quarter of the patches are sent to the bottom row; with those that land there by
            // chance it is about 28 in 100, against 4 if all rows were equal.
            const int row = below(4) == 0 ? kRows - 1 : below(kRows);
            const int column = below(kColumns);
            // A third of the patches reach the row's end, where erasing to the end is possible.
            // The others are at least one cell long and never pass the end, so the grid is not
            // overrun.
            const int length = below(3) == 0 ? kColumns - column : 1 + below(kColumns - column);
            const Cell colour = colours[below(5)];
            // Chosen once for the whole patch: kind 0 gives a run of blanks that can be erased as
            // one, while the others draw a new byte for each cell.
            const int kind = below(4);
            for (int c = column; c < column + length; ++c) {
                unsigned char byte = kind == 0   ? ' '
                                     : kind == 1 ? static_cast<unsigned char>('a' + below(26))
                                     : kind == 2 ? lines[below(5)]
                                                 : static_cast<unsigned char>(below(256));
                screen.cells[row][c] = Cell{byte, colour.foreground, colour.background};
            }
        }
        screen.cursorVisible = below(4) != 0;
        screen.cursorRow = static_cast<int16_t>(1 + below(kRows));
        // Goes one past the last column on purpose of the clamp in the replay, which must bring it
        // back onto the row.
        screen.cursorColumn = static_cast<int16_t>(1 + below(kColumns + 1));
        frames.push_back(screen);
    }
    expectReplaysShowTheCells(frames, "random frames");
}

// Each form from its first screen through every page and back, a value typed on the way.
TEST(FrameWriterTest, EveryFormsPageChangesLeaveEachTerminalShowingTheCells) {
    for (const FormDefinition* form : forms::all()) {
        std::vector<Screen> frames;
        // Copies each screen, as the reference is only lent. It writes into `frames`, which
        // therefore has to outlive the run declared after it.
        auto keep = [&frames](const Screen& screen) { frames.push_back(screen); };
        testkit::FormRun run(*form);
        run.check(keep);
        run.keys("250\r");
        run.check(keep);
        // The first page has been kept already, so a form of one page skips both loops and gives
        // two frames.
        for (size_t page = 1; page < form->pages.size(); ++page) {
            run.keys("{PageDown}");
            run.check(keep);
        }
        for (size_t page = 1; page < form->pages.size(); ++page) {
            run.keys("{PageUp}");
            run.check(keep);
        }
        run.keys("{Esc}");
        run.run();
        // One frame for the first screen, one after typing, and one for each page turned forward
        // and back: three pages give 1 + 1 + 2 + 2 = 6. A page key that is not followed by a kept
        // screen shows up here, before the replay.
        ASSERT_EQ(frames.size(), 2 * form->pages.size()) << form->program;
        expectReplaysShowTheCells(frames, std::string(form->program));
    }
}

}  // namespace
}  // namespace shell
