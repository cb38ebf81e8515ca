/*
 * Keeps a copy of what a terminal would show for a program's output, and can write that copy out
 * again as a stream of escape sequences. feed runs each byte through a state machine that prints
 * characters or gathers a sequence and passes it to escDispatch, csiDispatch or oscDispatch. These
 * change the grid in use, the cursor, the pen and the modes, which repaint later turns into output
 * for a terminal in any earlier state. Since the parser's state lives in members, a sequence or
 * character may be split between two calls of feed.
 */
#include "screen_model.h"

#include <algorithm>

namespace caseweb {

namespace {

// Picks the shortest form by range. For 0x2500 the three-byte branch gives E2 94 80: the top 4
// bits, then twice 6 bits, each with its marker.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The VT100 special graphics set, for the bytes 0x5f to 0x7e.
char32_t lineDrawing(char32_t c) {
    // One entry for each code from 0x5f to 0x7e, 32 in all, in code order. The lookup subtracts
    // 0x5f, so q (0x71) reads entry 18; an entry added or lost shifts all that follow.
    static const char32_t table[] = {
        0x00A0, 0x25C6, 0x2592, 0x2409, 0x240C, 0x240D, 0x240A, 0x00B0, 0x00B1, 0x2424, 0x240B,
        0x2518, 0x2510, 0x250C, 0x2514, 0x253C, 0x23BA, 0x23BB, 0x2500, 0x23BC, 0x23BD, 0x251C,
        0x2524, 0x2534, 0x252C, 0x2502, 0x2264, 0x2265, 0x03C0, 0x2260, 0x00A3, 0x00B7};
    if (c >= 0x5f && c <= 0x7e) return table[c - 0x5f];
    return c;
}

// A colour is one number: negative for the default, 0 to 255 for the palette, and with bit
// 0x1000000 set for red, green and blue bytes. Thus 0x1FF8000 as foreground gives 38;2;255;128;0.
// The marker bit keeps an RGB value such as 0,0,5 apart from palette entry 5.
void appendColour(std::string& out, int32_t colour, bool background) {
    if (colour < 0) {
        out += background ? "49" : "39";
    } else if (colour & 0x1000000) {
        out += background ? "48;2;" : "38;2;";
        out += std::to_string((colour >> 16) & 255) + ";" + std::to_string((colour >> 8) & 255) +
               ";" + std::to_string(colour & 255);
    } else {
        out += background ? "48;5;" : "38;5;";
        out += std::to_string(colour);
    }
}

// Begins with 0, so the result sets the whole pen whatever was active before. Bold on palette
// colour 1 gives ESC [0;1;38;5;1m. The default colours need no code of their own after that 0.
std::string sgrFor(const Pen& p) {
    std::string out = "\x1b[0";
    static const std::pair<uint8_t, const char*> flags[] = {
        {kBold, ";1"},  {kDim, ";2"},     {kItalic, ";3"},    {kUnderline, ";4"},
        {kBlink, ";5"}, {kReverse, ";7"}, {kInvisible, ";8"}, {kStrike, ";9"}};
    for (const auto& [flag, code] : flags) {
        if (p.flags & flag) out += code;
    }
    if (p.fg >= 0) {
        out += ';';
        appendColour(out, p.fg, false);
    }
    if (p.bg >= 0) {
        out += ';';
        appendColour(out, p.bg, true);
    }
    return out + "m";
}

// Rows and columns count from 0 in the model and from 1 in the sequence.
std::string cup(int row, int col) {
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

}  // namespace

ScreenModel::ScreenModel() { reset(); }

// Leaves the parser's state alone: when ESC c leads here, feed has already gone back to Ground.
// The margins become the whole screen, top_ and bottom_ both being included rows.
void ScreenModel::reset() {
    mainGrid_ = Grid{};
    altGrid_ = Grid{};
    alt_ = false;
    row_ = col_ = 0;
    wrapPending_ = false;
    pen_ = Pen{};
    top_ = 0;
    bottom_ = kRows - 1;
    autowrap_ = cursorVisible_ = true;
    cursorKeys_ = keypad_ = insert_ = origin_ = false;
    cursorShape_ = 0;
    lineDrawingG0_ = lineDrawingG1_ = shiftOut_ = false;
    saved_[0] = saved_[1] = Saved{};
    otherPrivateModes_.clear();
}

void ScreenModel::feed(std::string_view bytes) {
    for (unsigned char b : bytes) {
        switch (state_) {
            case State::Ground:
                // The lead byte stored its payload bits and the number of bytes to come; each
                // continuation byte adds 6 bits. E2 94 80 goes 0x2, 0x94, 0x2500, and the last
                // step prints.
                if (utf8Left_ > 0) {
                    if ((b & 0xC0) == 0x80) {
                        utf8_ = (utf8_ << 6) | (b & 0x3F);
                        if (--utf8Left_ == 0) print(utf8_);
                        continue;
                    }
                    // The character was cut short. A replacement character stands for it, and the
                    // byte that broke it is then handled as a fresh one below: E2 41 prints U+FFFD
                    // and then A.
                    utf8Left_ = 0;
                    print(0xFFFD);
                }
                if (b == 0x1b) {
                    state_ = State::Escape;
                    intermediates_.clear();
                } else if (b < 0x20 || b == 0x7f) {
                    control(b);
                } else if (b < 0x80) {
                    print(b);
                } else if ((b & 0xE0) == 0xC0) {
                    utf8_ = b & 0x1F;
                    utf8Left_ = 1;
                } else if ((b & 0xF0) == 0xE0) {
                    utf8_ = b & 0x0F;
                    utf8Left_ = 2;
                } else if ((b & 0xF8) == 0xF0) {
                    utf8_ = b & 0x07;
                    utf8Left_ = 3;
                } else {
                    print(0xFFFD);
                }
                break;
            case State::Escape:
                if (b == '[') {
                    state_ = State::Csi;
                    params_.clear();
                    intermediates_.clear();
                    csiPrefix_ = 0;
                } else if (b == ']') {
                    state_ = State::Osc;
                    osc_.clear();
                } else if (b == 'P' || b == '_' || b == '^' || b == 'X') {
                    // Device control and similar strings are read up to their end and dropped, so
                    // their content does not land on the screen.
                    state_ = State::String;
                } else if (b >= 0x20 && b <= 0x2f) {
                    intermediates_ = static_cast<char>(b);
                    state_ = State::EscapeIntermediate;
                } else if (b == 0x1b) {
                    // ESC ESC: the first is dropped.
                } else if (b < 0x20) {
                    // A control character inside a sequence acts at once and leaves the sequence
                    // open.
                    control(b);
                } else {
                    state_ = State::Ground;
                    escDispatch(static_cast<char>(b));
                }
                break;
            case State::EscapeIntermediate:
                if (b >= 0x20 && b <= 0x2f) {
                    intermediates_ += static_cast<char>(b);
                } else if (b < 0x20) {
                    control(b);
                } else {
                    state_ = State::Ground;
                    escDispatch(static_cast<char>(b));
                }
                break;
            case State::Csi:
                if (b >= 0x30 && b <= 0x3f) {
                    // A private marker counts only as the very first character; later it is kept
                    // among the parameters, where csiDispatch skips it.
                    if ((b == '?' || b == '>' || b == '<' || b == '=') && params_.empty() &&
                        csiPrefix_ == 0) {
                        csiPrefix_ = static_cast<char>(b);
                    } else if (params_.size() < 64) {
                        // Beyond 64 characters the rest is dropped but still consumed, so an
                        // endless parameter list neither grows the string nor shows up as text.
                        params_ += static_cast<char>(b);
                    }
                } else if (b >= 0x20 && b <= 0x2f) {
                    intermediates_ += static_cast<char>(b);
                } else if (b >= 0x40 && b <= 0x7e) {
                    state_ = State::Ground;
                    csiDispatch(static_cast<char>(b));
                } else if (b == 0x1b) {
                    state_ = State::Escape;
                } else if (b < 0x20) {
                    control(b);
                }
                break;
            case State::Osc:
                // A title string may end with BEL or with ESC and a backslash; the second form
                // needs the OscEscape state.
                if (b == 0x07) {
                    state_ = State::Ground;
                    oscDispatch();
                } else if (b == 0x1b) {
                    state_ = State::OscEscape;
                } else if (osc_.size() < 4096) {
                    osc_ += static_cast<char>(b);
                }
                break;
            case State::OscEscape:
                state_ = State::Ground;
                if (b == '\\') oscDispatch();
                break;
            case State::String:
                if (b == 0x1b) state_ = State::StringEscape;
                if (b == 0x07) state_ = State::Ground;
                break;
            case State::StringEscape:
                state_ = b == '\\' ? State::Ground : State::String;
                break;
        }
    }
}

// Each code point takes exactly one cell, with no allowance for wide or combining characters. The
// cursor stays within the row: after the last column it does not move on but leaves a wrap
// pending.
void ScreenModel::print(char32_t c) {
    if ((shiftOut_ ? lineDrawingG1_ : lineDrawingG0_) && c < 0x80) c = lineDrawing(c);
    // The wrap happens only when another character arrives. A full row can therefore be written on
    // the bottom line without scrolling. With autowrap off, col_ has stayed on the last column and
    // the new character replaces the one there.
    if (wrapPending_ && autowrap_) {
        col_ = 0;
        lineFeed();
    }
    wrapPending_ = false;
    auto& line = grid()[row_];
    if (insert_) {
        // Insert mode shifts the rest of the row right by one, and the last cell falls off. The
        // copy runs backwards because source and target overlap.
        std::move_backward(line.begin() + col_, line.end() - 1, line.end());
    }
    line[col_] = Cell{c, pen_};
    if (col_ == kColumns - 1) {
        wrapPending_ = true;
    } else {
        ++col_;
    }
}

void ScreenModel::control(unsigned char c) {
    switch (c) {
        case '\r':
            col_ = 0;
            wrapPending_ = false;
            break;
        case '\n':
        case 0x0b:
        case 0x0c:
            lineFeed();
            wrapPending_ = false;
            break;
        case '\b':
            if (col_ > 0) --col_;
            wrapPending_ = false;
            break;
        case '\t':
            // Goes to the next multiple of 8, so column 5 leads to 8 and column 8 to 16, but no
            // further than the last column.
            col_ = std::min(kColumns - 1, (col_ / 8 + 1) * 8);
            wrapPending_ = false;
            break;
        case 0x0e:
            shiftOut_ = true;
            break;
        case 0x0f:
            shiftOut_ = false;
            break;
        default:
            break;
    }
}

// Scrolls only from the bottom margin. A cursor below the scrolling region moves down and stops at
// the last row, leaving the region untouched. The column is not changed here.
void ScreenModel::lineFeed() {
    if (row_ == bottom_) {
        scrollUp(top_, bottom_, 1);
    } else if (row_ < kRows - 1) {
        ++row_;
    }
}

void ScreenModel::scrollUp(int top, int bottom, int n) {
    auto& g = grid();
    // Limits n to the height of the region, so a huge count simply blanks all of it.
    n = std::min(n, bottom - top + 1);
    // Going downwards, each row is read before it is overwritten; scrollDown has to run the other
    // way for the same reason. Rows without a source are blanked in the pen's current background
    // colour.
    for (int r = top; r <= bottom; ++r) {
        if (r + n <= bottom) {
            g[r] = g[r + n];
        } else {
            for (auto& cell : g[r]) cell = Cell{U' ', Pen{-1, pen_.bg, 0}};
        }
    }
}

void ScreenModel::scrollDown(int top, int bottom, int n) {
    auto& g = grid();
    n = std::min(n, bottom - top + 1);
    for (int r = bottom; r >= top; --r) {
        if (r - n >= top) {
            g[r] = g[r - n];
        } else {
            for (auto& cell : g[r]) cell = Cell{U' ', Pen{-1, pen_.bg, 0}};
        }
    }
}

// Both ends are included and cut to the row, so callers may pass a range that runs past the edge.
// The blanks keep the pen's background but not its foreground or flags.
void ScreenModel::eraseCells(int row, int from, int to) {
    auto& line = grid()[row];
    for (int c = std::max(0, from); c <= std::min(kColumns - 1, to); ++c) {
        line[c] = Cell{U' ', Pen{-1, pen_.bg, 0}};
    }
}

// In origin mode the cursor is held between the margins, otherwise on the whole screen. Positions
// computed from parameters can be far outside the grid and must pass through here before a cell is
// touched.
void ScreenModel::clampCursor() {
    const int minRow = origin_ ? top_ : 0, maxRow = origin_ ? bottom_ : kRows - 1;
    row_ = std::clamp(row_, minRow, maxRow);
    col_ = std::clamp(col_, 0, kColumns - 1);
    wrapPending_ = false;
}

// A parameter that is missing, left empty (-1) or 0 gives the default. Where 0 has a meaning of
// its own, as in the erase commands, numbers_ is read directly.
int ScreenModel::param(size_t i, int def) const {
    if (i >= numbers_.size() || numbers_[i] <= 0) return def;
    return numbers_[i];
}

// alt_ serves as the index, so the main and the alternate screen each have their own saved cursor.
void ScreenModel::saveCursor() { saved_[alt_] = Saved{row_, col_, pen_, origin_, lineDrawingG0_}; }

void ScreenModel::restoreCursor() {
    const Saved& saved = saved_[alt_];
    row_ = saved.row;
    col_ = saved.col;
    pen_ = saved.pen;
    origin_ = saved.origin;
    lineDrawingG0_ = saved.lineDrawingG0;
    wrapPending_ = false;
}

void ScreenModel::escDispatch(char final) {
    if (!intermediates_.empty()) {
        // Only the first intermediate decides. ESC ( 0 switches G0 to line drawing and any other
        // final switches it back; a closing parenthesis does the same for G1.
        const char i = intermediates_[0];
        if (i == '(' || i == ')') {
            const bool drawing = final == '0';
            (i == '(' ? lineDrawingG0_ : lineDrawingG1_) = drawing;
        } else if (i == '#' && final == '8') {
            for (auto& line : grid()) {
                for (auto& cell : line) cell = Cell{U'E', Pen{}};
            }
        }
        return;
    }
    switch (final) {
        case '7':
            saveCursor();
            break;
        case '8':
            restoreCursor();
            break;
        case '=':
            keypad_ = true;
            break;
        case '>':
            keypad_ = false;
            break;
        case 'D':
            lineFeed();
            break;
        case 'E':
            col_ = 0;
            lineFeed();
            break;
        case 'M':
            // The mirror of lineFeed: at the top margin the region scrolls down, elsewhere the
            // cursor goes up, stopping at row 0.
            if (row_ == top_) {
                scrollDown(top_, bottom_, 1);
            } else if (row_ > 0) {
                --row_;
            }
            wrapPending_ = false;
            break;
        case 'c': {
            const std::string title = title_;
            reset();
            title_ = title;
            break;
        }
        default:
            break;
    }
}

// Of the non-private modes only insert mode is kept. Private modes that change this model have a
// member each; the others are merely remembered by number.
void ScreenModel::setMode(int mode, bool priv, bool on) {
    if (!priv) {
        if (mode == 4) insert_ = on;
        return;
    }
    switch (mode) {
        case 1:
            cursorKeys_ = on;
            break;
        case 6:
            origin_ = on;
            // Switching origin mode either way sends the cursor home, which means the top margin
            // when it is on.
            row_ = origin_ ? top_ : 0;
            col_ = 0;
            wrapPending_ = false;
            break;
        case 7:
            autowrap_ = on;
            break;
        case 25:
            cursorVisible_ = on;
            break;
        case 47:
        case 1047:
        case 1049:
            // Asking for the screen already shown does nothing; otherwise a repeated 1049 would
            // overwrite the saved cursor and clear the alternate grid.
            if (on == alt_) break;
            // The cursor is saved before alt_ changes and restored after it has changed back, so
            // both use the main screen's slot. Moving either call across the assignment would pick
            // the wrong one.
            if (mode == 1049 && on) saveCursor();
            alt_ = on;
            if (on && mode != 47) altGrid_ = Grid{};
            if (mode == 1049 && !on) restoreCursor();
            break;
        case 1048:
            on ? saveCursor() : restoreCursor();
            break;
        default:
            if (on) {
                // Kept so that repaint can switch these modes on again in the terminal that
                // receives it.
                otherPrivateModes_.insert(mode);
            } else {
                otherPrivateModes_.erase(mode);
            }
            break;
    }
}

void ScreenModel::sgr() {
    // A sequence without parameters means the same as 0, a full reset of the pen.
    if (numbers_.empty()) numbers_.push_back(0);
    for (size_t i = 0; i < numbers_.size(); ++i) {
        const int n = std::max(0, numbers_[i]);
        // Reads the rest of an extended colour and moves i over it. For 38;5;196;1 it stores 196
        // and skips two entries, so the loop goes on with 1, bold. Without the skip the 5 would be
        // taken for blinking. Too few parameters leave the colour as it was.
        auto colour = [&](int32_t& target) {
            if (i + 1 < numbers_.size() && numbers_[i + 1] == 5) {
                if (i + 2 < numbers_.size()) target = std::clamp(numbers_[i + 2], 0, 255);
                i += 2;
            } else if (i + 1 < numbers_.size() && numbers_[i + 1] == 2) {
                if (i + 4 < numbers_.size()) {
                    target = 0x1000000 | (std::clamp(numbers_[i + 2], 0, 255) << 16) |
                             (std::clamp(numbers_[i + 3], 0, 255) << 8) |
                             std::clamp(numbers_[i + 4], 0, 255);
                }
                i += 4;
            }
        };
        if (n == 0) {
            pen_ = Pen{};
        } else if (n == 1) {
            pen_.flags |= kBold;
        } else if (n == 2) {
            pen_.flags |= kDim;
        } else if (n == 3) {
            pen_.flags |= kItalic;
        } else if (n == 4) {
            pen_.flags |= kUnderline;
        } else if (n == 5 || n == 6) {
            pen_.flags |= kBlink;
        } else if (n == 7) {
            pen_.flags |= kReverse;
        } else if (n == 8) {
            pen_.flags |= kInvisible;
        } else if (n == 9) {
            pen_.flags |= kStrike;
        } else if (n == 22) {
            // One code ends both bold and dim; there is none here that ends just one of them.
            pen_.flags &= ~(kBold | kDim);
        } else if (n == 23) {
            pen_.flags &= ~kItalic;
        } else if (n == 24) {
            pen_.flags &= ~kUnderline;
        } else if (n == 25) {
            pen_.flags &= ~kBlink;
        } else if (n == 27) {
            pen_.flags &= ~kReverse;
        } else if (n == 28) {
            pen_.flags &= ~kInvisible;
        } else if (n == 29) {
            pen_.flags &= ~kStrike;
        } else if (n >= 30 && n <= 37) {
            pen_.fg = n - 30;
        } else if (n == 38) {
            colour(pen_.fg);
        } else if (n == 39) {
            pen_.fg = -1;
        } else if (n >= 40 && n <= 47) {
            pen_.bg = n - 40;
        } else if (n == 48) {
            colour(pen_.bg);
        } else if (n == 49) {
            pen_.bg = -1;
        } else if (n >= 90 && n <= 97) {
            // The bright colours are palette entries 8 to 15, so 91 gives 9.
            pen_.fg = n - 90 + 8;
        } else if (n >= 100 && n <= 107) {
            pen_.bg = n - 100 + 8;
        }
    }
}

// First turns the parameter text into numbers_, which param, sgr and the cases below read. Private
// sequences are then handled apart, and a sequence with another marker or an unknown intermediate
// is dropped, so its final letter is not mistaken for a plain command.
void ScreenModel::csiDispatch(char final) {
    numbers_.clear();
    {
        // An empty position is kept as -1 so that later ones hold their place: 5;;7 becomes 5, -1,
        // 7.
        int value = -1;
        for (char c : params_) {
            if (c >= '0' && c <= '9') {
                // The cap keeps a long run of digits from overflowing, and leaves room for the
                // sums with row_ and col_ below.
                value = std::min((value < 0 ? 0 : value) * 10 + (c - '0'), 100000);
            } else if (c == ';' || c == ':') {
                numbers_.push_back(value);
                value = -1;
            }
        }
        if (value >= 0 || !params_.empty()) numbers_.push_back(value);
    }
    if (csiPrefix_ == '?') {
        if (final == 'h' || final == 'l') {
            for (size_t i = 0; i < std::max<size_t>(1, numbers_.size()); ++i) {
                setMode(i < numbers_.size() ? numbers_[i] : 0, true, final == 'h');
            }
        }
        return;
    }
    if (csiPrefix_ != 0) return;
    if (intermediates_ == " " && final == 'q') {
        cursorShape_ = std::clamp(param(0, 0), 0, 6);
        if (!numbers_.empty() && numbers_[0] == 0) cursorShape_ = 0;
        return;
    }
    if (intermediates_ == "!" && final == 'p') {  // soft reset
        pen_ = Pen{};
        insert_ = origin_ = cursorKeys_ = keypad_ = false;
        autowrap_ = cursorVisible_ = true;
        top_ = 0;
        bottom_ = kRows - 1;
        return;
    }
    if (!intermediates_.empty()) return;
    const int n = param(0, 1);
    switch (final) {
        case 'A':
            // The margin stops the cursor only when it starts at or below it. With top_ at 5, nine
            // steps up from row 7 end at 5, but from row 3 they end at 0.
            row_ = std::max(row_ >= top_ ? top_ : 0, row_ - n);
            wrapPending_ = false;
            break;
        case 'B':
        case 'e':
            row_ = std::min(row_ <= bottom_ ? bottom_ : kRows - 1, row_ + n);
            wrapPending_ = false;
            break;
        case 'C':
        case 'a':
            col_ = std::min(kColumns - 1, col_ + n);
            wrapPending_ = false;
            break;
        case 'D':
            col_ = std::max(0, col_ - n);
            wrapPending_ = false;
            break;
        case 'E':
            row_ = std::min(kRows - 1, row_ + n);
            col_ = 0;
            wrapPending_ = false;
            break;
        case 'F':
            row_ = std::max(0, row_ - n);
            col_ = 0;
            wrapPending_ = false;
            break;
        case 'G':
        case '`':
            col_ = n - 1;
            clampCursor();
            break;
        case 'd':
            row_ = n - 1 + (origin_ ? top_ : 0);
            clampCursor();
            break;
        case 'H':
        case 'f':
            // In origin mode row 1 is the top margin: with top_ at 4, a request for row 1 gives
            // row_ 4.
            row_ = param(0, 1) - 1 + (origin_ ? top_ : 0);
            col_ = param(1, 1) - 1;
            clampCursor();
            break;
        case 'J': {
            const int mode = numbers_.empty() ? 0 : std::max(0, numbers_[0]);
            if (mode == 0) {
                // The cursor's own row is erased only from the cursor on, the rows below it
                // entirely; mode 1 is the mirror image, up to and including the cursor.
                eraseCells(row_, col_, kColumns - 1);
                for (int r = row_ + 1; r < kRows; ++r) eraseCells(r, 0, kColumns - 1);
            } else if (mode == 1) {
                for (int r = 0; r < row_; ++r) eraseCells(r, 0, kColumns - 1);
                eraseCells(row_, 0, col_);
            } else if (mode == 2 || mode == 3) {
                for (int r = 0; r < kRows; ++r) eraseCells(r, 0, kColumns - 1);
            }
            break;
        }
        case 'K': {
            const int mode = numbers_.empty() ? 0 : std::max(0, numbers_[0]);
            if (mode == 0) eraseCells(row_, col_, kColumns - 1);
            if (mode == 1) eraseCells(row_, 0, col_);
            if (mode == 2) eraseCells(row_, 0, kColumns - 1);
            break;
        }
        case 'X':
            eraseCells(row_, col_, col_ + n - 1);
            break;
        case '@': {
            auto& line = grid()[row_];
            // At most the cells from the cursor to the edge can move. At column 78 of 80 a count
            // of 5 becomes 2, the move is empty and both cells are blanked.
            const int k = std::min(n, kColumns - col_);
            std::move_backward(line.begin() + col_, line.end() - k, line.end());
            eraseCells(row_, col_, col_ + k - 1);
            break;
        }
        case 'P': {
            auto& line = grid()[row_];
            const int k = std::min(n, kColumns - col_);
            std::move(line.begin() + col_ + k, line.end(), line.begin() + col_);
            eraseCells(row_, kColumns - k, kColumns - 1);
            break;
        }
        case 'L':
            // Inserting lines is a scroll of the part from the cursor's row to the bottom margin;
            // with the cursor outside the region no row moves.
            if (row_ >= top_ && row_ <= bottom_) scrollDown(row_, bottom_, n);
            col_ = 0;
            break;
        case 'M':
            if (row_ >= top_ && row_ <= bottom_) scrollUp(row_, bottom_, n);
            col_ = 0;
            break;
        case 'S':
            scrollUp(top_, bottom_, n);
            break;
        case 'T':
            scrollDown(top_, bottom_, n);
            break;
        case 'r': {
            // 5;10 gives rows 4 to 9, and no parameters give the whole screen. The region needs at
            // least two rows and must fit the screen; otherwise the old margins and the cursor
            // stay.
            const int t = param(0, 1) - 1, b = param(1, kRows) - 1;
            if (t < b && b < kRows) {
                top_ = t;
                bottom_ = b;
                row_ = origin_ ? top_ : 0;
                col_ = 0;
                wrapPending_ = false;
            }
            break;
        }
        case 's':
            saveCursor();
            break;
        case 'u':
            restoreCursor();
            break;
        case 'm':
            sgr();
            break;
        case 'h':
        case 'l':
            for (int m : numbers_) setMode(m, false, final == 'h');
            break;
        case 't': {
            const int op = numbers_.empty() ? 0 : numbers_[0];
            if (op == 22) {
                // At most 10 titles are stacked, so a program that only pushes cannot make the
                // list grow without end. Popping an empty stack changes nothing.
                if (titleStack_.size() < 10) titleStack_.push_back(title_);
            } else if (op == 23 && !titleStack_.empty()) {
                title_ = titleStack_.back();
                titleStack_.pop_back();
            }
            break;
        }
        default:
            break;
    }
}

void ScreenModel::oscDispatch() {
    // Only the first semicolon separates, so 2;a;b gives the title a;b. Codes other than 0 and 2
    // are ignored.
    const size_t semicolon = osc_.find(';');
    if (semicolon == std::string::npos) return;
    const std::string op = osc_.substr(0, semicolon);
    if (op == "0" || op == "2") {
        std::string text = osc_.substr(semicolon + 1);
        // Control characters are taken out because repaint places the title inside a sequence of
        // its own.
        std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
        title_ = text;
    }
}

std::string ScreenModel::rowText(int row) const {
    std::string out;
    for (const Cell& c : grid()[row]) appendUtf8(out, c.ch);
    return out;
}

std::string ScreenModel::repaint() const {
    // A full reset first, then the title stack, the main screen, the alternate one when it is
    // in use, and last the state the program's next bytes rely on.
    std::string out =
        "\x1b"
        "c";
    for (const std::string& t : titleStack_) out += "\x1b]2;" + t + "\x07\x1b[22;0t";
    out += "\x1b]2;" + title_ + "\x07";
    out += "\x1b[?7l";  // no wrap while the cells go out, so the last column scrolls nothing
    auto paint = [&](const Grid& g) {
        // Matches the pen just set by the reset sequence. From here a new pen is sent only when a
        // cell differs from the one before it, which keeps long runs of equal cells short.
        Pen current;
        out += "\x1b[0m";
        for (int r = 0; r < kRows; ++r) {
            // Each row is addressed on its own because wrapping is off and the last column does
            // not lead on to the next row.
            out += cup(r, 0);
            for (int c = 0; c < kColumns; ++c) {
                const Cell& cell = g[r][c];
                if (!(cell.pen == current)) {
                    out += sgrFor(cell.pen);
                    current = cell.pen;
                }
                appendUtf8(out, cell.ch < 0x20 ? U' ' : cell.ch);
            }
        }
    };
    // Each screen's saved cursor goes in through DECSC while that screen is shown.
    auto save = [&](const Saved& saved) {
        // Position, pen and G0 set are put in place, and ESC 7 stores all three. G0 goes back to
        // plain text afterwards, or letters painted next would come out as line drawing.
        out += cup(saved.row, saved.col) + sgrFor(saved.pen) +
               (saved.lineDrawingG0 ? "\x1b(0" : "") +
               "\x1b"
               "7" +
               (saved.lineDrawingG0 ? "\x1b(B" : "");
    };
    // Painted even while the alternate screen is in use: when the program leaves that one, the
    // receiving terminal must already hold what lies beneath.
    paint(mainGrid_);
    save(saved_[0]);
    if (alt_) {
        // This sequence saves the cursor by itself. The cursor still stands at the main screen's
        // saved position with the saved pen, so that position and pen are stored again rather than
        // lost.
        out += "\x1b[?1049h";
        paint(altGrid_);
        save(saved_[1]);
    }
    if (top_ != 0 || bottom_ != kRows - 1) {
        // Setting margins moves the receiving cursor home, as does origin mode below, so both must
        // come before the final cursor position.
        out += "\x1b[" + std::to_string(top_ + 1) + ";" + std::to_string(bottom_ + 1) + "r";
    }
    if (origin_) out += "\x1b[?6h";
    // With origin mode on, the receiver counts rows from the top margin, so top_ is taken off
    // again: row_ 6 with top_ 4 is sent as row 3.
    out += cup(row_ - (origin_ ? top_ : 0), col_);
    out += sgrFor(pen_);
    if (lineDrawingG0_) out += "\x1b(0";
    if (lineDrawingG1_) out += "\x1b)0";
    if (shiftOut_) out += "\x0e";
    // Restores what was switched off for painting. The character sets, insert mode and the others
    // likewise come after the last cell, since they would change how the cells are drawn.
    out += autowrap_ ? "\x1b[?7h" : "\x1b[?7l";
    if (insert_) out += "\x1b[4h";
    if (cursorKeys_) out += "\x1b[?1h";
    out += keypad_ ? "\x1b=" : "\x1b>";
    for (int m : otherPrivateModes_) out += "\x1b[?" + std::to_string(m) + "h";
    if (cursorShape_ != 0) out += "\x1b[" + std::to_string(cursorShape_) + " q";
    out += cursorVisible_ ? "\x1b[?25h" : "\x1b[?25l";
    return out;
}

}  // namespace caseweb
