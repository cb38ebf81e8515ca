// The form as terminfo bytes: in frames, each cell sent only where its look changed, attributes
// and colours only where they change, the cursor by the shortest way; in the hand-back's paint,
// every cell.
#include "frame_writer.h"

#include <algorithm>
#include <utility>

#include "cp437.h"

namespace shell {
namespace {

// A cell that the terminal may show in any way: none of the program's cells is equal to it.
constexpr Cell kUnknownCell{0, 0xFF, 0xFF};
constexpr uint32_t kUnknownKey = UINT32_MAX;
constexpr uint32_t kLineDrawingLook = 1u << 17;       // beyond every code point of the glyphs
constexpr uint32_t kLineDrawingAttribute = 1u << 11;  // beyond every style key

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
            styleKeys_[foreground][background] =
                uint32_t(style.foreground + 1) | uint32_t(style.background + 1) << 5 |
                uint32_t(style.bold) << 9 | uint32_t(style.reverse) << 10;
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
    return glyphs_[cell.byte].look | styleKeys_[cell.foreground & 15][cell.background & 7] << 18;
}

void FrameWriter::forget() {
    for (auto& row : sent_) row.fill(kUnknownCell);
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
        std::array<std::array<int, 8>, 16> counts{};
        int most = 0;
        for (const auto& row : cells) {
            for (const Cell& cell : row) {
                if (glyphs_[cell.byte].look != U' ') continue;
                int& count = counts[cell.foreground & 15][cell.background & 7];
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

// The cursor to (row, column) by the shortest way the terminal has: a step, the cells up to it
// written again where they need no change of attributes, a jump along the row, or the full
// address.
void FrameWriter::moveTo(int row, int column) {
    if (cursorRow_ == row && cursorColumn_ == column) return;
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
            if (distance < -1 && strings_.leftBy != nullptr) {
                consider(expand_(strings_.leftBy, -distance, 0));
            }
            if (strings_.column != nullptr) consider(expand_(strings_.column, column, 0));
        }
    }
    if (best.empty() && strings_.cursorAddress != nullptr) {
        best = expand_(strings_.cursorAddress, row, column);
    }
    std::string again;
    for (int c = cursorColumn_; alongRow && c < column; ++c) {
        const Cell& cell = sent_[row][c];
        if (cell == kUnknownCell || attributeKey(cell) != attributesInForce_ ||
            again.size() + glyphs_[cell.byte].bytes.size() >= best.size()) {
            again.clear();
            break;
        }
        again += glyphs_[cell.byte].bytes;
    }
    if (!again.empty()) best = std::move(again);
    frame_ += best;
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

void FrameWriter::drawCell(int row, int column, const Cell& cell) {
    bool lastCell = row == rows_ - 1 && column == columns_ - 1;
    if (lastCell && !lastCellSafe_) return;  // it would scroll the screen
    moveTo(row, column);
    setAttributes(cell);
    if (lastCell) {
        appendLastCell(frame_, glyphs_[cell.byte].bytes, false);
    } else {
        frame_ += glyphs_[cell.byte].bytes;
    }
    sent_[row][column] = cell;
    // Past the last column the cursor waits to wrap: its place is not to be trusted.
    if (column + 1 < columns_) {
        cursorColumn_ = column + 1;
    } else {
        cursorRow_ = cursorColumn_ = -1;
    }
}

// Where the row from `column` to its end is blanks of one look, the form is as wide as the
// terminal and the terminal clears in colour: the rest of the row cleared (el) in place of the
// blanks written out.
bool FrameWriter::clearsToEnd(const CellGrid& cells, int row, int column) {
    if (columns_ != kColumns || !strings_.eraseInColour || strings_.clearToEnd.empty()) {
        return false;
    }
    const auto& line = cells[row];
    uint32_t look = lookOf(line[column]);
    if ((look & (kLineDrawingLook - 1)) != U' ' ||
        kColumns - column <= static_cast<int>(strings_.clearToEnd.size())) {
        return false;
    }
    for (int c = column + 1; c < kColumns; ++c) {
        if (lookOf(line[c]) != look) return false;
    }
    moveTo(row, column);
    setAttributes(line[column]);
    frame_ += strings_.clearToEnd;
    for (int c = column; c < kColumns; ++c) sent_[row][c] = line[c];
    return true;
}

// Every cell of the form that fits the terminal and looks other than what it shows, then the
// cursor.
std::string FrameWriter::frame(const CellGrid& cells, int terminalRows, int terminalColumns,
                               std::optional<TerminalPlace> cursor) {
    rows_ = terminalRows;
    columns_ = terminalColumns;
    if (!screenCleared_) clearScreen(cells);
    int rowCount = std::min(rows_, kRows);
    int columnCount = std::min(columns_, kColumns);
    for (int row = 0; row < rowCount; ++row) {
        for (int column = 0; column < columnCount; ++column) {
            const Cell& cell = cells[row][column];
            if (cell == sent_[row][column] || lookOf(cell) == lookOf(sent_[row][column])) continue;
            if (clearsToEnd(cells, row, column)) break;
            drawCell(row, column, cell);
        }
    }
    if (cursor) moveTo(cursor->row, cursor->column);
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
