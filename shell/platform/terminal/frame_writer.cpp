// The form as terminfo bytes: in frames, each cell sent only where its look changed, runs of
// blanks erased where that takes fewer bytes, attributes and colours only where they change, the
// cursor by the shortest way; in the hand-back's paint, every cell.
#include "frame_writer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "cp437.h"

namespace shell {
namespace {

// A cell that the terminal may show in any way: none of the program's cells is equal to it.
constexpr Cell kUnknownCell{0, 0xFF, 0xFF};
constexpr uint32_t kUnknownKey = UINT32_MAX;
constexpr uint32_t kLineDrawingLook = 1u << 17;       // beyond every code point of the glyphs
constexpr uint32_t kLineDrawingAttribute = 1u << 11;  // beyond every style key
static_assert(sizeof(Cell) == 3, "rows of cells compared as bytes");

uint32_t styleKey(const CellStyle& style) {
    return uint32_t(style.foreground + 1) | uint32_t(style.background + 1) << 5 |
           uint32_t(style.bold) << 9 | uint32_t(style.reverse) << 10;
}

// A blank keeps its own text colour too, though no glyph shows it: every cell the form draws has
// both of its colours on the terminal, as a terminal's or a multiplexer's copy of the screen
// records them for whoever reads it back.
uint32_t blankKey(const CellStyle& style) { return styleKey(style); }

}  // namespace

// The strings, styles and glyphs of this terminal, made once so that a frame only looks them up.
FrameWriter::FrameWriter(const TerminalAbilities& terminal, const TerminalStrings& strings,
                         ExpandTerminalString expand)
    : terminal_(terminal), strings_(strings), expand_(std::move(expand)) {
    // Where automatic margins wrap at once, writing the bottom-right cell scrolls the screen a
    // row: it is written only where the terminal waits to wrap (the "eat newline" glitch), has no
    // automatic margins, or can turn wrap off around it.
    canTurnWrapOff_ = !strings_.wrapOff.empty() && !strings_.wrapOn.empty();
    lastCellSafe_ = strings_.eatNewline || !strings_.autoMargins || canTurnWrapOff_;
    // Without background colour erase, erased cells take the terminal's own colours, which the
    // form must never show.
    erases_ = !terminal_.hasColours || strings_.eraseInColour;
    if (strings_.cursorAddress != nullptr) {
        shortestAddress_ = expand_(strings_.cursorAddress, 0, 0).size();
    }
    if (terminal_.hasColours) {
        for (int colour = 0; colour < 16; ++colour) {
            if (strings_.setForeground != nullptr && colour < terminal_.colourCount) {
                foreground_[colour] = expand_(strings_.setForeground, colour, 0);
            }
            if (strings_.setBackground != nullptr && colour < 8) {
                background_[colour] = expand_(strings_.setBackground, colour, 0);
            }
        }
    }
    for (uint8_t foreground = 0; foreground < 16; ++foreground) {
        for (uint8_t background = 0; background < 8; ++background) {
            CellStyle style = cellStyle(Cell{' ', foreground, background}, terminal_);
            styles_[foreground][background] = style;
            styleKeys_[foreground][background] = styleKey(style);
            blankKeys_[foreground][background] = blankKey(style);
        }
    }
    for (int byte = 0; byte < 256; ++byte) {
        Glyph& glyph = glyphs_[byte];
        CellStyle style = cellStyle(Cell{uint8_t(byte), 7, 0}, terminal_);
        if (!style.lineDrawing) {
            glyph.bytes = glyph.plain = cp437::utf8(style.glyph);
            glyph.look = static_cast<uint32_t>(style.glyph);
            continue;
        }
        glyph.plain = std::string(1, cp437::asciiFallback(uint8_t(byte)));
        // The letter in the alternate character set, or a stand-in where the terminal has none.
        const LineDrawingGlyph& shown = strings_.lineDrawing[style.glyph & 127];
        glyph.lineDrawing = shown.alternateSet && !strings_.lineDrawingOn.empty();
        glyph.bytes =
            std::string(1, shown.shown != 0 ? shown.shown : cp437::asciiFallback(uint8_t(byte)));
        glyph.look = glyph.lineDrawing ? kLineDrawingLook | uint8_t(glyph.bytes[0])
                                       : uint8_t(glyph.bytes[0]);
    }
    forget();
}

uint32_t FrameWriter::attributeKey(const Cell& cell) const {
    return styleKeys_[cell.foreground & 15][cell.background & 7] |
           (glyphs_[cell.byte].lineDrawing ? kLineDrawingAttribute : 0);
}

// The glyph shown and the style as one number: cells look the same on this terminal exactly
// where their numbers are equal.
uint32_t FrameWriter::lookOf(const Cell& cell) const {
    if (cell == kUnknownCell) return kUnknownKey;
    const Glyph& glyph = glyphs_[cell.byte];
    const auto& keys = glyph.look == U' ' ? blankKeys_ : styleKeys_;
    return glyph.look | keys[cell.foreground & 15][cell.background & 7] << 18;
}

bool FrameWriter::isBlank(const Cell& cell) const { return glyphs_[cell.byte].look == U' '; }

// The attributes in force show `cell`, a blank, as it looks, whatever their foreground.
bool FrameWriter::blankFitsAttributes(const Cell& cell) const {
    return attributesInForce_ != kUnknownKey && !attributes_.lineDrawing &&
           blankKey(attributes_) == blankKeys_[cell.foreground & 15][cell.background & 7];
}

void FrameWriter::forget() {
    for (auto& row : sent_) row.fill(kUnknownCell);
    for (auto& row : written_) row.fill(kUnknownKey);
    beyondForm_ = kUnknownCell;
    screenCleared_ = false;
    attributesInForce_ = kUnknownKey;
    cursorRow_ = cursorColumn_ = -1;
}

std::optional<Cell> FrameWriter::sentAt(TerminalPlace place) const {
    const Cell& cell =
        place.row < kRows && place.column < kColumns ? sent_[place.row][place.column] : beyondForm_;
    if (cell == kUnknownCell) return std::nullopt;
    return cell;
}

// Attributes off and the screen cleared, in the colours of the blank that most of `cells` hold
// where the terminal clears in colour and is the form's size; cleared cells beyond a larger form
// are light grey on black, as every cell the program does not draw.
void FrameWriter::clearScreen(const CellGrid& cells) {
    Cell blank{' ', 7, 0};
    bool formSized = rows_ == kRows && columns_ == kColumns;
    if (formSized && strings_.eraseInColour) {
        std::array<int, 1u << 11> counts{};  // [blankKey]
        int most = 0;
        for (const auto& row : cells) {
            for (const Cell& cell : row) {
                if (!isBlank(cell)) continue;
                int& count = counts[blankKeys_[cell.foreground & 15][cell.background & 7]];
                if (++count > most) {
                    most = count;
                    blank = Cell{' ', uint8_t(cell.foreground & 15), uint8_t(cell.background & 7)};
                }
            }
        }
    }
    attributesInForce_ = kUnknownKey;
    setAttributes(blank);
    frame_ += strings_.clear;
    // Without background colour erase the cleared cells show the terminal's own colours.
    bool clearedInColour =
        !strings_.clear.empty() && (!terminal_.hasColours || strings_.eraseInColour);
    Cell cleared = clearedInColour ? blank : kUnknownCell;
    for (auto& row : sent_) row.fill(cleared);
    // Cleared cells count as written in the blank's attributes: a cursor on them stands on the
    // form's own background, not a highlight's.
    for (auto& row : written_) row.fill(clearedInColour ? attributeKey(blank) : kUnknownKey);
    beyondForm_ = cleared;
    screenCleared_ = true;
    cursorRow_ = cursorColumn_ = strings_.clear.empty() ? -1 : 0;
    if (!clearedInColour && !formSized) {
        // Beyond the form, blanks in light grey on black, written out; the bottom-right cell
        // only where it cannot scroll.
        beyondForm_ = Cell{' ', 7, 0};
        for (int row = 0; row < rows_; ++row) {
            int first = row < kRows ? kColumns : 0;
            int count = columns_ - first - (row == rows_ - 1 && !lastCellSafe_ ? 1 : 0);
            if (count <= 0) continue;
            moveTo(row, first);
            setAttributes(beyondForm_);
            frame_.append(static_cast<size_t>(count), ' ');
            cursorRow_ = cursorColumn_ = -1;
        }
    }
}

// The attributes `cell` needs, changing only what differs: all off (sgr0) only where bold or
// reverse must go, each colour only where it is not the one in force.
void FrameWriter::setAttributes(const Cell& cell) {
    uint32_t key = attributeKey(cell);
    if (key == attributesInForce_) return;
    const CellStyle& style = styles_[cell.foreground & 15][cell.background & 7];
    bool lineDrawing = (key & kLineDrawingAttribute) != 0;
    if (attributesInForce_ == kUnknownKey || (attributes_.bold && !style.bold) ||
        (attributes_.reverse && !style.reverse)) {
        frame_ += strings_.exitAttributes;  // which also leaves the alternate character set
        attributes_ = CellStyle{};
        attributes_.foreground = attributes_.background = -2;
    }
    if (style.bold && !attributes_.bold) frame_ += strings_.enterBold;
    if (style.reverse && !attributes_.reverse) frame_ += strings_.enterReverse;
    if (terminal_.hasColours) {
        if (style.foreground != attributes_.foreground) frame_ += foreground_[style.foreground];
        if (style.background != attributes_.background) frame_ += background_[style.background];
    }
    if (lineDrawing != attributes_.lineDrawing) {
        frame_ += lineDrawing ? strings_.lineDrawingOn : strings_.lineDrawingOff;
    }
    attributes_ = style;
    attributes_.lineDrawing = lineDrawing;
    attributesInForce_ = key;
}

// A blank needs its own attributes, its text colour included (see blankKey).
void FrameWriter::setBlankAttributes(const Cell& cell) {
    if (!blankFitsAttributes(cell)) setAttributes(cell);
}

void FrameWriter::setAttributesFor(const Cell& cell) {
    if (isBlank(cell)) {
        setBlankAttributes(cell);
    } else {
        setAttributes(cell);
    }
}

// The cursor to (row, column) by the shortest way the terminal has: a step, steps repeated, the
// cells up to it written again where they need no change of attributes, a jump along the row, or
// the full address.
std::string FrameWriter::moveBytes(int row, int column) const {
    if (cursorRow_ == row && cursorColumn_ == column) return {};
    std::string best;
    auto consider = [&best](std::string candidate) {
        if (!candidate.empty() && (best.empty() || candidate.size() < best.size())) {
            best = std::move(candidate);
        }
    };
    bool alongRow = cursorRow_ == row && cursorColumn_ >= 0;
    if (alongRow) {
        int distance = column - cursorColumn_;
        if (distance == 1) consider(strings_.right);
        if (distance == -1) consider(strings_.left);
        if (best.empty()) {
            if (distance > 1 && strings_.rightBy != nullptr) {
                consider(expand_(strings_.rightBy, distance, 0));
            }
            if (distance > 1 && !strings_.right.empty() &&
                (best.empty() || distance * strings_.right.size() < best.size())) {
                std::string steps;
                for (int step = 0; step < distance; ++step) steps += strings_.right;
                consider(std::move(steps));
            }
            if (distance < -1 && strings_.leftBy != nullptr) {
                consider(expand_(strings_.leftBy, -distance, 0));
            }
            if (strings_.column != nullptr) consider(expand_(strings_.column, column, 0));
        }
    }
    // No address is shorter than the top left's: along the row one as short is never expanded.
    if (strings_.cursorAddress != nullptr && (best.empty() || best.size() > shortestAddress_)) {
        consider(expand_(strings_.cursorAddress, row, column));
    }
    std::string again;
    for (int c = cursorColumn_; alongRow && c < column; ++c) {
        const Cell& cell = sent_[row][c];
        bool fits =
            cell != kUnknownCell &&
            (isBlank(cell) ? blankFitsAttributes(cell) : attributeKey(cell) == attributesInForce_);
        if (!fits || again.size() + glyphs_[cell.byte].bytes.size() >= best.size()) {
            again.clear();
            break;
        }
        again += glyphs_[cell.byte].bytes;
    }
    if (!again.empty()) best = std::move(again);
    return best;
}

void FrameWriter::moveTo(int row, int column) {
    if (cursorRow_ == row && cursorColumn_ == column) return;
    frame_ += moveBytes(row, column);
    cursorRow_ = row;
    cursorColumn_ = column;
}

// The glyph of the bottom-right cell, where lastCellSafe_ lets it go out at all: with wrap turned
// off around it where automatic margins would wrap at once, or else, with `wrapOffWherever`,
// wherever the terminal can turn wrap off.
void FrameWriter::appendLastCell(std::string& bytes, const std::string& glyph,
                                 bool wrapOffWherever) const {
    bool wouldWrap = strings_.autoMargins && !strings_.eatNewline;
    bool wrapOff = canTurnWrapOff_ && (wouldWrap || wrapOffWherever);
    if (wrapOff) bytes += strings_.wrapOff;
    bytes += glyph;
    if (wrapOff) bytes += strings_.wrapOn;
}

void FrameWriter::drawCell(int row, int column, const Cell& cell, bool ownColours) {
    bool lastCell = row == rows_ - 1 && column == columns_ - 1;
    if (lastCell && !lastCellSafe_) return;  // it would scroll the screen
    moveTo(row, column);
    if (ownColours) {
        setAttributes(cell);
    } else {
        setAttributesFor(cell);
    }
    if (lastCell) {
        appendLastCell(frame_, glyphs_[cell.byte].bytes, false);
    } else {
        frame_ += glyphs_[cell.byte].bytes;
    }
    sent_[row][column] = cell;
    written_[row][column] = attributesInForce_;
    // Past the last column the cursor waits to wrap: its place is not to be trusted.
    if (column + 1 < columns_) {
        cursorColumn_ = column + 1;
    } else {
        cursorRow_ = cursorColumn_ = -1;
    }
}

// ech for `count` cells, expanded once for each count.
const std::string& FrameWriter::eraseCharacters(int count) {
    std::string& bytes = erasures_[count];
    if (bytes.empty()) bytes = expand_(strings_.eraseBy, count, 0);
    return bytes;
}

FrameWriter::Mark FrameWriter::mark(int row) const {
    return Mark{frame_.size(), cursorRow_, cursorColumn_, attributesInForce_,
                attributes_,   sent_[row], written_[row]};
}

void FrameWriter::putBack(const Mark& mark, int row) {
    frame_.resize(mark.frameSize);
    cursorRow_ = mark.cursorRow;
    cursorColumn_ = mark.cursorColumn;
    attributesInForce_ = mark.attributesInForce;
    attributes_ = mark.attributes;
    sent_[row] = mark.row;
    written_[row] = mark.written;
}

// The run of blanks of one look that starts at `column`, a cell that must change: erased to the
// row's end (el), erased where it stands (ech, the cursor staying; only without colours), or
// written as blanks, by
// whichever takes the fewest bytes with the move on to the row's next change. Erasing needs the
// terminal to erase in the background in force and a blank not in reverse video; erasing to the
// row's end, the form as wide as the terminal. The column after the last cell it changed.
int FrameWriter::drawBlanks(const CellGrid& cells, int row, int column, int columnCount) {
    const auto& line = cells[row];
    const uint32_t look = lookOf(line[column]);
    int end = column;
    while (end + 1 < columnCount && lookOf(line[end + 1]) == look) ++end;
    int last = column;
    for (int c = column + 1; c <= end; ++c) {
        if (lookOf(sent_[row][c]) != look) last = c;
    }
    int next = -1;
    for (int c = end + 1; c < columnCount && next < 0; ++c) {
        if (lookOf(line[c]) != lookOf(sent_[row][c])) next = c;
    }

    moveTo(row, column);
    setBlankAttributes(line[column]);
    const bool erases =
        erases_ && !styles_[line[column].foreground & 15][line[column].background & 7].reverse;
    enum class Way { Spaces, EraseCharacters, EraseToEnd };
    auto draw = [&](Way way) {
        switch (way) {
            case Way::Spaces:
                for (int c = column; c <= last; ++c) {
                    if (lookOf(sent_[row][c]) != look) drawCell(row, c, line[c]);
                }
                break;
            case Way::EraseCharacters:
                frame_ += eraseCharacters(last - column + 1);
                for (int c = column; c <= last; ++c) {
                    sent_[row][c] = line[c];
                    written_[row][c] = kUnknownKey;
                }
                break;
            case Way::EraseToEnd:
                frame_ += strings_.clearToEnd;
                for (int c = column; c <= end; ++c) {
                    sent_[row][c] = line[c];
                    written_[row][c] = kUnknownKey;
                }
                break;
        }
    };
    std::vector<Way> ways;
    if (erases && end == kColumns - 1 && columns_ == kColumns && !strings_.clearToEnd.empty()) {
        ways.push_back(Way::EraseToEnd);
    }
    // Cells erased where they stand take the terminal's own text colour: only where there are
    // no colours.
    if (erases && !terminal_.hasColours && strings_.eraseBy != nullptr) {
        ways.push_back(Way::EraseCharacters);
    }
    ways.push_back(Way::Spaces);
    Way best = Way::Spaces;
    if (ways.size() > 1) {
        const Mark before = mark(row);
        size_t fewest = SIZE_MAX;
        for (Way way : ways) {
            draw(way);
            // Blanks written out leave out a bottom-right cell that would scroll the screen.
            bool whole = lookOf(sent_[row][last]) == look;
            if (next >= 0) moveTo(row, next);
            size_t bytes = frame_.size() - before.frameSize;
            putBack(before, row);
            if (whole && bytes < fewest) {
                fewest = bytes;
                best = way;
            }
        }
    }
    draw(best);
    return last + 1;
}

// Every cell of the form that fits the terminal and looks other than what it shows, then the
// cursor.
void FrameWriter::drawChanges(const CellGrid& cells, std::optional<TerminalPlace> cursor) {
    int rowCount = std::min(rows_, kRows);
    int columnCount = std::min(columns_, kColumns);
    for (int row = 0; row < rowCount; ++row) {
        // Most rows of most frames are as they were sent.
        if (std::memcmp(cells[row].data(), sent_[row].data(), sizeof(Cell) * size_t(columnCount)) ==
            0) {
            continue;
        }
        for (int column = 0; column < columnCount;) {
            const Cell& cell = cells[row][column];
            Cell& sent = sent_[row][column];
            if (cell == sent) {
                ++column;
            } else if (lookOf(cell) == lookOf(sent)) {
                sent = cell;  // it looks the same: what is shown is now this cell
                ++column;
            } else if (isBlank(cell)) {
                column = drawBlanks(cells, row, column, columnCount);
            } else {
                drawCell(row, column, cell);
                ++column;
            }
        }
    }
    // Many terminals draw a block cursor in the foreground of the cell it stands on: a blank
    // there, erased or written in another foreground, is written again in its own colours.
    if (cursor && cursor->row < rowCount && cursor->column < columnCount) {
        const Cell& cell = cells[cursor->row][cursor->column];
        if (isBlank(cell) && written_[cursor->row][cursor->column] != attributeKey(cell)) {
            drawCell(cursor->row, cursor->column, cell, true);
        }
    }
    if (cursor) moveTo(cursor->row, cursor->column);
}

FrameWriter::Shown FrameWriter::shown() const {
    return Shown{sent_,       written_,   beyondForm_,  screenCleared_, attributesInForce_,
                 attributes_, cursorRow_, cursorColumn_};
}

void FrameWriter::restore(const Shown& shown) {
    sent_ = shown.sent;
    written_ = shown.written;
    beyondForm_ = shown.beyondForm;
    screenCleared_ = shown.screenCleared;
    attributesInForce_ = shown.attributesInForce;
    attributes_ = shown.attributes;
    cursorRow_ = shown.cursorRow;
    cursorColumn_ = shown.cursorColumn;
}

// The changes, or the screen cleared and painted where that is shorter (a page mostly blank after
// a full one): it is tried only where the changes take more bytes than the cells that are not
// blank, which a paint needs at the least.
std::string FrameWriter::frame(const CellGrid& cells, int terminalRows, int terminalColumns,
                               std::optional<TerminalPlace> cursor) {
    rows_ = terminalRows;
    columns_ = terminalColumns;
    if (!screenCleared_) {
        clearScreen(cells);
        drawChanges(cells, cursor);
        return std::exchange(frame_, std::string());
    }
    drawChanges(cells, cursor);
    if (strings_.clear.empty() || frame_.size() <= strings_.clear.size()) {
        return std::exchange(frame_, std::string());
    }
    size_t leastPaint = strings_.clear.size();
    for (int row = 0; row < std::min(rows_, kRows) && leastPaint < frame_.size(); ++row) {
        for (int column = 0; column < std::min(columns_, kColumns); ++column) {
            leastPaint += isBlank(cells[row][column]) ? 0 : 1;
        }
    }
    if (frame_.size() <= leastPaint) return std::exchange(frame_, std::string());
    std::string changes = std::exchange(frame_, std::string());
    const Shown changed = shown();
    clearScreen(cells);
    drawChanges(cells, cursor);
    if (frame_.size() >= changes.size()) {
        restore(changed);
        frame_.clear();
        return changes;
    }
    return std::exchange(frame_, std::string());
}

// The paint trusts nothing in force on that screen: every row starts with its address and every
// change of style with all attributes off. It is the last paint before the next program, which
// nothing repairs, so it turns wrap off around the form's bottom-right cell even where the
// terminal would wait to wrap.
std::string FrameWriter::paintWhole(const CellGrid& cells, int terminalRows,
                                    int terminalColumns) const {
    int rowCount = std::min(terminalRows, kRows);
    int columnCount = std::min(terminalColumns, kColumns);
    std::string bytes;
    uint32_t styleInForce = kUnknownKey;
    for (int row = 0; row < rowCount; ++row) {
        if (strings_.cursorAddress != nullptr) bytes += expand_(strings_.cursorAddress, row, 0);
        for (int column = 0; column < columnCount; ++column) {
            const Cell& cell = cells[row][column];
            const uint32_t styleKey = styleKeys_[cell.foreground & 15][cell.background & 7];
            if (styleKey != styleInForce) {
                const CellStyle& style = styles_[cell.foreground & 15][cell.background & 7];
                bytes += strings_.exitAttributes;
                if (style.bold) bytes += strings_.enterBold;
                if (style.reverse) bytes += strings_.enterReverse;
                // Expanded here rather than taken from the frames' table, which leaves out the
                // foregrounds past the end of a palette shorter than eight colours.
                if (terminal_.hasColours && strings_.setForeground != nullptr) {
                    bytes += expand_(strings_.setForeground, style.foreground, 0);
                }
                if (terminal_.hasColours && strings_.setBackground != nullptr) {
                    bytes += expand_(strings_.setBackground, style.background, 0);
                }
                styleInForce = styleKey;
            }
            // Without the line-drawing strings of the frames, line drawing shows as ASCII.
            const std::string& glyph = glyphs_[cell.byte].plain;
            if (row == kRows - 1 && column == kColumns - 1) {
                if (lastCellSafe_) appendLastCell(bytes, glyph, true);
            } else {
                bytes += glyph;
            }
        }
    }
    return bytes;
}

}  // namespace shell
