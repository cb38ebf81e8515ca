// The form's cells as terminfo bytes: each frame as what brings the terminal from what it was
// last sent to the new cells and cursor (only the cells whose look changed, blanks to a row's end
// erased where that is shorter, the cursor moved the shortest way), and the whole form painted
// over a screen the frames never drew on, for the hand-back.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "cell_style.h"
#include "screen.h"
#include "terminfo.h"

namespace shell {

// A place on the terminal, both from 0.
struct TerminalPlace {
    int row = 0;
    int column = 0;
};

// Keeps what the terminal has been sent, so that each frame carries only what differs from it.
class FrameWriter {
public:
    FrameWriter(const TerminalAbilities& terminal, const TerminalStrings& strings,
                ExpandTerminalString expand);

    // What brings a terminal of `terminalRows` by `terminalColumns` to show the part of `cells`
    // that fits it, and the cursor to `cursor` where one is given (else it stays wherever the
    // cells leave it). The first frame, and the first after forget(), clears the screen first.
    std::string frame(const CellGrid& cells, int terminalRows, int terminalColumns,
                      std::optional<TerminalPlace> cursor);
    // Nothing on the terminal is known any more, as after a resize.
    void forget();
    // The cell last sent to `place` (the form's cell, or what fills the terminal beyond the form),
    // or nothing where what the terminal shows there is unknown.
    std::optional<Cell> sentAt(TerminalPlace place) const;

    // The part of `cells` that fits a terminal of `terminalRows` by `terminalColumns`, painted
    // whole on a screen the frames have not drawn (the normal screen once the terminal library
    // has ended): each row from its first column, every cell, the attributes set from all off at
    // every change of style, line drawing as ASCII. The form's bottom-right cell goes out with
    // wrap turned off around it wherever the terminal can turn wrap off, and never where it would
    // scroll the screen. What the writer knows of the frames' screen is left as it was.
    std::string paintWhole(const CellGrid& cells, int terminalRows, int terminalColumns) const;

private:
    struct Glyph {
        std::string bytes;
        bool lineDrawing = false;  // sent in the alternate character set
        uint32_t look = 0;         // the code point shown, or the letter marked as line drawing
        std::string plain;         // without the alternate character set: line drawing as ASCII
    };

    // What the terminal shows as far as it has been told, to be put back where a frame is made
    // in another way.
    struct Shown {
        CellGrid sent;
        std::array<std::array<uint32_t, kColumns>, kRows> written;
        Cell beyondForm;
        bool screenCleared = false;
        uint32_t attributesInForce = 0;
        CellStyle attributes;
        int cursorRow = -1;
        int cursorColumn = -1;
    };
    // What a trial of one way to draw a row's cells changes, to be put back.
    struct Mark {
        size_t frameSize = 0;
        int cursorRow = -1;
        int cursorColumn = -1;
        uint32_t attributesInForce = 0;
        CellStyle attributes;
        std::array<Cell, kColumns> row{};
        std::array<uint32_t, kColumns> written{};
    };

    uint32_t attributeKey(const Cell& cell) const;
    uint32_t lookOf(const Cell& cell) const;
    bool isBlank(const Cell& cell) const;
    bool blankFitsAttributes(const Cell& cell) const;
    void clearScreen(const CellGrid& cells);
    void setAttributes(const Cell& cell);
    void setBlankAttributes(const Cell& cell);
    void setAttributesFor(const Cell& cell);
    std::string moveBytes(int row, int column) const;
    void moveTo(int row, int column);
    void drawCell(int row, int column, const Cell& cell, bool ownColours = false);
    void appendLastCell(std::string& bytes, const std::string& glyph, bool wrapOffWherever) const;
    int drawBlanks(const CellGrid& cells, int row, int column, int columnCount);
    Mark mark(int row) const;
    void putBack(const Mark& mark, int row);
    Shown shown() const;
    void restore(const Shown& shown);
    const std::string& eraseCharacters(int count);
    void drawChanges(const CellGrid& cells, std::optional<TerminalPlace> cursor);

    TerminalAbilities terminal_;
    TerminalStrings strings_;
    ExpandTerminalString expand_;
    bool canTurnWrapOff_ = false;             // rmam and smam
    bool lastCellSafe_ = true;                // the bottom-right cell can be written unscrolled
    std::array<std::string, 16> foreground_;  // [curses colour], ready to send
    std::array<std::string, 8> background_;
    // Each code page 437 byte as this terminal shows it, and each pair of DOS colours; each
    // style also as a number, equal where two styles look the same here.
    std::array<Glyph, 256> glyphs_;
    std::array<std::array<CellStyle, 8>, 16> styles_;  // [DOS foreground][DOS background]
    std::array<std::array<uint32_t, 8>, 16> styleKeys_;
    // Blanks compared as other cells are, by both colours (see blankKey in the source).
    std::array<std::array<uint32_t, 8>, 16> blankKeys_;
    bool erases_ = false;         // erased cells show the background in force, or colours are none
    size_t shortestAddress_ = 0;  // cup's bytes for the top left
    std::array<std::string, kColumns + 1> erasures_;  // [count]: ech, once expanded

    // What the terminal shows as far as it has been told: the form's cells, the cells beyond
    // them, the attributes in force and the cursor (-1 where unknown). Not the backend's last
    // screen: after a resize nothing here is known, on a small terminal it holds the notice, and
    // a bottom-right cell left out so as not to scroll the screen is not in it.
    CellGrid sent_;
    // The attributes in force when each cell was written (attributeKey), unknown where it was
    // erased: a blank may show another foreground than its own.
    std::array<std::array<uint32_t, kColumns>, kRows> written_;
    Cell beyondForm_;
    bool screenCleared_ = false;
    uint32_t attributesInForce_ = 0;  // attributeKey of the last cell drawn
    CellStyle attributes_;            // lineDrawing: the alternate character set is on
    int cursorRow_ = -1;
    int cursorColumn_ = -1;
    int rows_ = 0;  // the terminal's size for the frame being made
    int columns_ = 0;
    std::string frame_;  // what the frame being made will write
};

}  // namespace shell
