// The screen a program has drawn on its terminal, kept by the server so that a browser that comes
// back gets it whole: a small VT parser for what an xterm-256color program sends (text in UTF-8
// or the line-drawing set, cursor moves, erasing, scrolling, colours, modes, the title and its
// stack), and a repaint that puts an xterm-like terminal into the same state.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace caseweb {

struct Pen {
    int32_t fg = -1;  // -1 the default, 0..255 an indexed colour, 0x1000000|RGB a direct one
    int32_t bg = -1;
    uint8_t flags = 0;
    bool operator==(const Pen&) const = default;
};
enum PenFlag : uint8_t {
    kBold = 1,
    kDim = 2,
    kItalic = 4,
    kUnderline = 8,
    kBlink = 16,
    kReverse = 32,
    kInvisible = 64,
    kStrike = 128
};

struct Cell {
    char32_t ch = U' ';
    Pen pen;
    bool operator==(const Cell&) const = default;
};

class ScreenModel {
public:
    static constexpr int kColumns = 80;
    static constexpr int kRows = 25;

    ScreenModel();
    void feed(std::string_view bytes);
    // The bytes that bring a freshly reset terminal to this screen: contents, colours, cursor,
    // modes and title.
    std::string repaint() const;

    // For tests and the load client: a row as UTF-8 (no trailing blanks dropped), a cell.
    std::string rowText(int row) const;
    const Cell& cell(int row, int column) const { return grid()[row][column]; }
    int cursorRow() const { return row_; }
    int cursorColumn() const { return col_; }
    bool cursorVisible() const { return cursorVisible_; }
    bool alternateScreen() const { return alt_; }
    bool applicationCursorKeys() const { return cursorKeys_; }
    bool applicationKeypad() const { return keypad_; }
    const std::string& title() const { return title_; }

private:
    using Grid = std::array<std::array<Cell, kColumns>, kRows>;
    Grid& grid() { return alt_ ? altGrid_ : mainGrid_; }
    const Grid& grid() const { return alt_ ? altGrid_ : mainGrid_; }

    void print(char32_t c);
    void control(unsigned char c);
    void escDispatch(char final);
    void csiDispatch(char final);
    void oscDispatch();
    void setMode(int mode, bool priv, bool on);
    void sgr();
    void lineFeed();
    void scrollUp(int top, int bottom, int n);
    void scrollDown(int top, int bottom, int n);
    void eraseCells(int row, int from, int to);
    void clampCursor();
    int param(size_t i, int def) const;
    void saveCursor();
    void restoreCursor();
    void reset();

    Grid mainGrid_{}, altGrid_{};
    bool alt_ = false;
    int row_ = 0, col_ = 0;
    bool wrapPending_ = false;
    Pen pen_;
    int top_ = 0, bottom_ = kRows - 1;
    bool autowrap_ = true, cursorVisible_ = true, cursorKeys_ = false, keypad_ = false;
    bool insert_ = false, origin_ = false;
    int cursorShape_ = 0;
    bool lineDrawingG0_ = false, lineDrawingG1_ = false, shiftOut_ = false;
    struct Saved {
        int row = 0, col = 0;
        Pen pen;
        bool origin = false, lineDrawingG0 = false;
    };
    Saved saved_[2];  // DECSC's, one for each screen as xterm keeps them: main, alternate
    std::set<int> otherPrivateModes_;  // private modes set that need no model of their own
    std::string title_;
    std::vector<std::string> titleStack_;

    // The parser.
    enum class State {
        Ground,
        Escape,
        EscapeIntermediate,
        Csi,
        Osc,
        OscEscape,
        String,
        StringEscape
    };
    State state_ = State::Ground;
    std::string params_;
    char csiPrefix_ = 0;
    std::string intermediates_;
    std::string osc_;
    char32_t utf8_ = 0;
    int utf8Left_ = 0;
    std::vector<int> numbers_;
};

}  // namespace caseweb
