/*
 * Drives the numeric and text field editors with scripted keys and compares what they draw, return
 * and leave on the screen. A test paints a field, queues keys and checks on the memory backend,
 * and then calls the editor, which works through that queue until a key ends it. The queue must
 * therefore be complete, ending key included, before the call. Checks placed between keys look at
 * the screen in mid-edit, while the returned text, the action code and the cells around the field
 * are compared afterwards. Most cases sit in tables, so a new rule usually needs only a new row.
 */
#include "field_editors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_backend.h"
#include "scan_codes.h"

namespace shell {
namespace {

// The cast keeps codes above 127 positive where char is signed: char(200) holds -56 there and must
// still arrive as key 200.
KeyInput ch(char c) { return ordinaryKey(static_cast<unsigned char>(c)); }
KeyInput ext(unsigned char scanCode) { return extendedKey(scanCode); }

const KeyInput kEnter = ch(key::Enter);
const KeyInput kBackspace = ch(key::Backspace);
const KeyInput kLeft = ext(scan::Left);
const KeyInput kRight = ext(scan::Right);
const KeyInput kHome = ext(scan::Home);
const KeyInput kEnd = ext(scan::End);
const KeyInput kInsert = ext(scan::Insert);
const KeyInput kDelete = ext(scan::Delete);

constexpr CursorShape kBlock = CursorShape::Block;
constexpr CursorShape kUnderline = CursorShape::Underline;

// Built by count because a literal would end at its first zero byte.
std::string zeros(size_t n) { return std::string(n, '\0'); }

// Gives the code as a number, since many of the keys are control characters that would not print
// in a failure message.
std::string shownKey(const KeyInput& key) {
    if (isExtended(key)) return "scan " + std::to_string(keyCode(key));
    return "key " + std::to_string(keyCode(key));
}

// A field on row 7 among cells of other text and colours, drawn as the engine draws it before
// calling an editor; everything outside the field must look the same afterwards.
struct FieldTest : ::testing::Test {
    MemoryBackend backend;
    Console console{backend};
    // A copy of the whole screen taken at the end of paint, and the reference for the comparisons
    // made after the editor returns. A test that compares against it must call paint first.
    Screen before;
    // Rows and columns count from 1. paint overwrites column and width but leaves row alone; a
    // test that never calls paint works with these defaults.
    int16_t row = 7;
    int16_t column = 30;
    int16_t width = 10;

    // Sets the field's position for the other helpers, fills the surroundings, draws the field and
    // then takes the snapshot. The colours in force afterwards are 0 on 15, so a test wanting
    // others must set them after this call.
    void paint(int16_t fieldColumn, int16_t fieldWidth, const std::string& shown) {
        column = fieldColumn;
        width = fieldWidth;
        std::string pattern;
        for (int i = 0; i < kColumns; ++i) pattern += static_cast<char>('a' + i % 26);
        console.setColors(11, 1);
        console.clearScreen();
        // The rows above and below get the pattern as well, so a write that strays by one row or
        // runs past either end of the field hits a lettered cell and shows up as a difference.
        for (int r = row - 1; r <= row + 1; ++r) {
            console.moveTo(static_cast<int16_t>(r), 1);
            console.write(pattern);
        }
        console.setColors(0, 15);
        // Only as many cells as `shown` has are overwritten. With \"250\" in a field of width 10
        // the other seven still hold the pattern until the editor redraws them.
        console.moveTo(row, column);
        console.write(shown);
        // Must stay last: taken any earlier, the snapshot would lack the field itself, and the
        // tests that expect an untouched screen would fail.
        before = console.screen();
    }

    // The field's cells as raw bytes (a zero byte stays a zero byte).
    std::string cells(const Screen& screen) const {
        std::string text;
        for (int c = column; c < column + width; ++c)
            text += static_cast<char>(screen.at(row, c).byte);
        return text;
    }
    std::string foregrounds(const Screen& screen) const {
        // One character per cell, the colour as a hexadecimal digit (14 reads 'E'). The string
        // counts from 0 and columns from 1, so column 30 with width 10 is substr(29, 10).
        return rowForegrounds(screen, row).substr(column - 1, width);
    }
    std::string backgrounds(const Screen& screen) const {
        return rowBackgrounds(screen, row).substr(column - 1, width);
    }

    // Compares whole cells, not just their characters, and skips the field's own range from column
    // to column + width - 1. It returns at the first difference, so one runaway write gives one
    // failure instead of hundreds.
    void expectOutsideUnchanged(const std::string& what) const {
        const Screen& now = console.screen();
        for (int r = 1; r <= kRows; ++r) {
            for (int c = 1; c <= kColumns; ++c) {
                if (r == row && c >= column && c < column + width) continue;
                if (!(now.at(r, c) == before.at(r, c))) {
                    ADD_FAILURE() << what << ": cell " << r << "," << c << " outside the field";
                    return;
                }
            }
        }
    }

    // `cell` counts from 1 within the field: cell 10 of a field at column 30 is screen column 39.
    // The expectations do not stop one another, so a single failure can report position, shape and
    // visibility together.
    void expectCursor(const Screen& screen, int cell, CursorShape shape,
                      const std::string& what) const {
        EXPECT_TRUE(screen.cursorVisible) << what;
        EXPECT_EQ(screen.cursorRow, row) << what;
        EXPECT_EQ(screen.cursorColumn, column + cell - 1) << what;
        EXPECT_EQ(screen.cursorShape, shape) << what;
    }
};

// ---------------------------------------------------------------------------------------------
// Numeric editor

struct NumericStep {
    KeyInput key;
    std::string shown;  // the field's cells once the key has been handled
};

// `column` stands last with a default so that rows can omit it. The row that sets 71 with width 10
// puts the field in columns 71 to 80.
struct NumericCase {
    const char* what;
    int16_t width;
    std::string before;
    std::vector<NumericStep> steps;
    int16_t column = 30;
};

using NumericFieldTest = FieldTest;

// The first digit of a call replaces the value and later digits are appended, even if Backspace
// came first: 250, Backspace, 9, 1 gives 25, 9, 91. Backspace removes the right-hand digit and
// stops at 0; a minus sign goes with its last digit, so -2 becomes 0. A digit too many pushes out
// the leftmost one, as rightAligned does: 1234 in width 3 reads 234.
TEST_F(NumericFieldTest, DigitsBackspaceAndIgnoredKeys) {
    const std::vector<KeyInput> ignored = {
        kLeft,          kRight,   kHome,   kEnd,          kInsert,           kDelete,
        ext(99),        ch('a'),  ch('Z'), ch('-'),       ch('.'),           ch(' '),
        ch('+'),        ch('\0'), ch(127), ch(char(200)), ext(scan::CtrlF7), ext(scan::AltF7),
        KeyInput("abc")};
    std::vector<NumericStep> ignoredSteps;
    // Each ignored key must leave the cells as they were. None may count as the first digit
    // either, which is why the 3 that follows gives 3 and not 12343.
    for (const KeyInput& key : ignored) ignoredSteps.push_back({key, "    1234"});
    ignoredSteps.push_back({ch('3'), "       3"});  // still the first digit of the call

    // clang-format off
    const NumericCase cases[] = {
        {"250, then 7 5 and two Backspaces",
         10,
         "       250",
         {{ch('7'), "         7"},
          {ch('5'), "        75"},
          {kBackspace, "         7"},
          {kBackspace, "         0"},
          {kBackspace, "         0"}}},
        {"Backspace first, then a digit replaces the value",
         10,
         "       250",
         {{kBackspace, "        25"}, {ch('9'), "         9"}, {ch('1'), "        91"}}},
        {"0 typed into 0",
         10,
         "         0",
         {{ch('0'), "         0"}, {ch('0'), "         0"}, {ch('4'), "         4"}}},
        {"ignored keys", 8, "    1234", ignoredSteps},
        {"negative value",
         10,
         "      -230",
         {{kBackspace, "       -23"}, {kBackspace, "        -2"}, {kBackspace, "         0"}}},
        {"text of zero bytes",
         10,
         zeros(10),
         {{kBackspace, "         0"}, {ch('4'), "         4"}}},
        {"zero bytes, a digit", 10, zeros(10), {{ch('6'), "         6"}}},
        {"width 1", 1, "5", {{ch('7'), "7"}, {ch('8'), "8"}, {kBackspace, "0"}, {ch('2'), "2"}}},
        {"width 3",
         3,
         "  0",
         {{ch('1'), "  1"}, {ch('2'), " 12"}, {ch('3'), "123"}, {ch('4'), "234"}}},
        {"too short a text is fitted at its right end", 10, "250", {{kBackspace, "        25"}}},
        {"last cells of the row",
         10,
         "         0",
         {{ch('1'), "         1"}, {ch('2'), "        12"}},
         71},
    };
    // clang-format on
    for (const NumericCase& c : cases) {
        SCOPED_TRACE(c.what);
        paint(c.column, c.width, c.before);
        const int16_t w = c.width;
        // Queued ahead of the first key, so it sees the state on entry. The numeric cursor belongs
        // on the last cell, w, and the steps below expect it to stay there.
        backend.pushCheck([&](const Screen& s) { expectCursor(s, w, kBlock, "on entry"); });
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const NumericStep& step = c.steps[i];
            const std::string what = std::string(c.what) + ", step " + std::to_string(i + 1) +
                                     " (" + shownKey(step.key) + ")";
            backend.pushKey(step.key);
            // `what` is copied because it is local to this loop body and gone by the time the
            // editor runs the check. `step` refers to an element of c.steps, which lives on past
            // the call.
            backend.pushCheck([&, what](const Screen& s) {
                EXPECT_EQ(cells(s), step.shown) << what;
                expectCursor(s, w, kBlock, what);
            });
        }
        // Ends the editor; without it the call would go on asking for keys after the script had
        // run out.
        backend.pushKey(kEnter);

        std::string text = c.before;
        EXPECT_EQ(NumericFieldEditor(console, kStandardDialect, row, column, w, text), NextField);
        // The numeric editor returns just what it shows, so the last step's cells serve as the
        // expected text too. The text editor differs here and has a separate `returned` value.
        const std::string last = c.steps.empty() ? c.before : c.steps.back().shown;
        EXPECT_EQ(text, last);
        EXPECT_EQ(cells(console.screen()), last);
        // Covers the full width, so it also catches cells that were never redrawn: one left over
        // from the pattern would read 'B' on '1'. The background that paint sets as 15 is expected
        // back as 7.
        EXPECT_EQ(foregrounds(console.screen()), std::string(w, '0'));
        EXPECT_EQ(backgrounds(console.screen()), std::string(w, '7'));
        expectOutsideUnchanged(c.what);
        // An editor that ended early would leave checks unrun, and their expectations would
        // silently not count. Leftover entries would also spill into the next case.
        EXPECT_TRUE(backend.scriptDone());
    }
}

// The value passes the range of a 32-bit integer on the way: ten nines are more than 4294967295,
// and the eleventh makes 99999999999 before it is cut to ten digits.
TEST_F(NumericFieldTest, TenNinesFillTheFieldAndAnEleventhDropsTheLeftmostDigit) {
    paint(30, 10, "       250");
    for (size_t typed = 1; typed <= 11; ++typed) {
        // For three nines this is seven blanks and \"999\". From the tenth on the field is full
        // and the expected text no longer changes.
        const std::string expected =
            typed < 10 ? std::string(10 - typed, ' ') + std::string(typed, '9') : "9999999999";
        backend.pushKey(ch('9'));
        // `expected` and `typed` are copied since both change or vanish before the editor gets to
        // run the check.
        backend.pushCheck([&, expected, typed](const Screen& s) {
            EXPECT_EQ(cells(s), expected) << typed << " nines";
        });
    }
    // Down ends the editor with the same code as Enter.
    backend.pushKey(ext(scan::Down));
    std::string text = "       250";
    EXPECT_EQ(NumericFieldEditor(console, kStandardDialect, row, column, width, text), NextField);
    EXPECT_EQ(text, "9999999999");
    expectOutsideUnchanged("nines");
}

TEST_F(NumericFieldTest, WritesInTheColoursSetByTheCaller) {
    paint(30, 10, "       250");
    // Set after paint, which leaves 0 on 15 in force. The numeric editor writes in the colours it
    // finds, so the single digit typed must recolour all ten cells to 14 on 1; the text editor
    // sets its own colours instead.
    console.setColors(14, 1);
    backend.pushText("5");
    backend.pushKey(kEnter);
    std::string text = "       250";
    NumericFieldEditor(console, kStandardDialect, row, column, width, text);
    EXPECT_EQ(foregrounds(console.screen()), std::string(10, 'E'));
    EXPECT_EQ(backgrounds(console.screen()), std::string(10, '1'));
}

// Nothing may be normalised on the way out: zero bytes come back as zero bytes, not as blanks with
// a 0, and the screen is not redrawn.
TEST_F(NumericFieldTest, LeavesTheFieldAloneWhenEndedAtOnce) {
    paint(30, 10, zeros(10));
    backend.pushKey(ch(key::Esc));
    std::string text = zeros(10);
    EXPECT_EQ(NumericFieldEditor(console, kExtraExitKeysDialect, row, column, width, text), Quit);
    EXPECT_EQ(text, zeros(10));
    EXPECT_EQ(console.screen().cells, before.cells);
}

// ---------------------------------------------------------------------------------------------
// Text editor

struct TextStep {
    KeyInput key;
    std::string shown;  // the field's cells once the key has been handled
    // Where the cursor stands after the key, so wrapping shows here: a character typed in cell 5
    // of 5 leaves it at 1.
    int cursor;         // the cursor's cell in the field, 1 for the first
    CursorShape shape;
};

struct TextCase {
    const char* what;
    int16_t width;
    std::string before;
    std::vector<TextStep> steps;
    // Kept apart from the last step's cells because the exit rules may alter the text without
    // touching the screen: a `y` typed in a field of width 1 stays `y` there but is returned as
    // `Y`.
    std::string returned;
    EditorDialect dialect = kStandardDialect;
};

using TextFieldTest = FieldTest;

// Overwrite replaces a cell and moves right; insert shifts the rest right and loses the last
// character, so Z before ABCDE gives ZABCD. Delete pulls the rest left and fills the end with a
// blank. Backspace steps left and blanks the cell it lands on, shifting nothing in either mode.
// Movement wraps at both ends, so Backspace in the first cell blanks the last.
TEST_F(TextFieldTest, OverwriteInsertCursorKeysDeleteAndBackspace) {
    // clang-format off
    const TextCase cases[] = {
        {"overwrite at the last cell wraps; Backspace at the first blanks the last",
         5,
         "ABCDE",
         {{kEnd, "ABCDE", 5, kBlock},
          {ch('Z'), "ABCDZ", 1, kBlock},
          {kBackspace, "ABCD ", 5, kBlock}},
         "ABCD "},
        {"overwrite moves right",
         5,
         "ABCDE",
         {{ch('x'), "xBCDE", 2, kBlock}, {ch(' '), "x CDE", 3, kBlock}},
         "x CDE"},
        {"insert at the first cell",
         5,
         "ABCDE",
         {{kInsert, "ABCDE", 1, kUnderline}, {ch('Z'), "ZABCD", 2, kUnderline}},
         "ZABCD"},
        {"insert at the third cell",
         5,
         "ABCDE",
         {{kRight, "ABCDE", 2, kBlock},
          {kRight, "ABCDE", 3, kBlock},
          {kInsert, "ABCDE", 3, kUnderline},
          {ch('Z'), "ABZCD", 4, kUnderline}},
         "ABZCD"},
        {"insert at the last cell replaces it and wraps",
         5,
         "ABCDE",
         {{kInsert, "ABCDE", 1, kUnderline},
          {kEnd, "ABCDE", 5, kUnderline},
          {ch('Z'), "ABCDZ", 1, kUnderline}},
         "ABCDZ"},
        {"Insert twice is overwrite again",
         5,
         "ABCDE",
         {{kInsert, "ABCDE", 1, kUnderline},
          {kInsert, "ABCDE", 1, kBlock},
          {ch('Z'), "ZBCDE", 2, kBlock}},
         "ZBCDE"},
        {"Left, Right, Home and End wrap and jump",
         5,
         "ABCDE",
         {{kLeft, "ABCDE", 5, kBlock},
          {kRight, "ABCDE", 1, kBlock},
          {kEnd, "ABCDE", 5, kBlock},
          {kLeft, "ABCDE", 4, kBlock},
          {kHome, "ABCDE", 1, kBlock}},
         "ABCDE"},
        {"Delete at the second cell",
         5,
         "ABCDE",
         {{kRight, "ABCDE", 2, kBlock},
          {kDelete, "ACDE ", 2, kBlock},
          {kDelete, "ADE  ", 2, kBlock}},
         "ADE  "},
        {"Delete at the last cell",
         5,
         "ABCDE",
         {{kEnd, "ABCDE", 5, kBlock}, {kDelete, "ABCD ", 5, kBlock}},
         "ABCD "},
        {"Delete in a field of width 1", 1, "A", {{kDelete, " ", 1, kBlock}}, " "},
        {"Backspace in insert mode shifts nothing",
         5,
         "ABCDE",
         {{kRight, "ABCDE", 2, kBlock},
          {kInsert, "ABCDE", 2, kUnderline},
          {kBackspace, " BCDE", 1, kUnderline},
          {kBackspace, " BCD ", 5, kUnderline}},
         " BCD "},
        {"width 1: insert and overwrite stay on the one cell",
         1,
         "a",
         {{ch('b'), "b", 1, kBlock}, {kInsert, "b", 1, kUnderline}, {ch('y'), "y", 1, kUnderline}},
         "Y"},
        {"typing into a text of zero bytes",
         5,
         zeros(5),
         {{ch('A'), "A" + zeros(4), 2, kBlock}},
         "A" + zeros(4)},
        {"characters outside charSet 0 are ignored",
         5,
         "ABCDE",
         {{ch('"'), "ABCDE", 1, kBlock},
          {ch('%'), "ABCDE", 1, kBlock},
          {ch('['), "ABCDE", 1, kBlock},
          {ch('|'), "ABCDE", 1, kBlock},
          {ch('\0'), "ABCDE", 1, kBlock},
          {ch(char(176)), "ABCDE", 1, kBlock},
          {ext(99), "ABCDE", 1, kBlock},
          {ext(scan::CtrlPageUp), "ABCDE", 1, kBlock},
          {ch('^'), "^BCDE", 2, kBlock}},
         "^BCDE"},
        {"no caret with the extra exit keys",
         5,
         "ABCDE",
         {{ch('^'), "ABCDE", 1, kBlock}, {ch('\\'), "\\BCDE", 2, kBlock}},
         "\\BCDE",
         kExtraExitKeysDialect},
    };
    // clang-format on
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        paint(30, c.width, c.before);
        // Unlike the numeric editor, the text editor starts at the first cell. The block cursor
        // stands for overwrite and the underline for insert.
        backend.pushCheck([&](const Screen& s) { expectCursor(s, 1, kBlock, "on entry"); });
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const TextStep& step = c.steps[i];
            const std::string what = std::string(c.what) + ", step " + std::to_string(i + 1) +
                                     " (" + shownKey(step.key) + ")";
            backend.pushKey(step.key);
            backend.pushCheck([&, what](const Screen& s) {
                EXPECT_EQ(cells(s), step.shown) << what;
                expectCursor(s, step.cursor, step.shape, what);
            });
        }
        backend.pushKey(kEnter);

        console.setColors(14, 1);  // the editor sets its own colours
        std::string text = c.before;
        EXPECT_EQ(TextFieldEditor(console, c.dialect, row, column, c.width, text, 0), NextField);
        EXPECT_EQ(text, c.returned);
        const std::string last = c.steps.empty() ? c.before : c.steps.back().shown;
        // Checked separately from `text`: the screen keeps what was typed even where the returned
        // text was changed.
        EXPECT_EQ(cells(console.screen()), last);
        EXPECT_EQ(foregrounds(console.screen()), std::string(c.width, '0'));
        EXPECT_EQ(backgrounds(console.screen()), std::string(c.width, '7'));
        expectOutsideUnchanged(c.what);
        EXPECT_TRUE(backend.scriptDone());
    }
}

// Tries the codes 1 to 255 against each set in a two-cell field. Width 2 is deliberate: at width 1
// the exit rules would turn `y` into `Y`, and from width 4 on they can replace the whole text, so
// text[0] would no longer show what was accepted.
TEST_F(TextFieldTest, CharacterSetsAcceptExactlyTheirCharacters) {
    // Printable ASCII from blank to tilde except the characters listed; the caret counts only when
    // the dialect lets it through.
    auto charSet0 = [](unsigned char c, bool caret) {
        constexpr std::string_view kLeftOut = "\"%[]{}|";
        return c >= 32 && c <= 126 && kLeftOut.find(static_cast<char>(c)) == std::string::npos &&
               (caret || c != '^');
    };
    // Letters, digits and the listed punctuation. The blank is not among them, so this set refuses
    // it although set 0 takes it.
    auto charSet1 = [](unsigned char c) {
        constexpr std::string_view kOthers = "$#&@()-_{}'~!";
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               (c != 0 && kOthers.find(static_cast<char>(c)) != std::string::npos);
    };
    // clang-format off
    const struct {
        int16_t charSet;
        EditorDialect dialect;
        // Read only for charSet 0; the other rows carry false as a filler.
        bool caret;
    } sets[] = {
        {0, kStandardDialect, true},  {0, kExtraExitKeysDialect, false}, {1, kStandardDialect, false},
        {1, kExtraExitKeysDialect, false}, {2, kStandardDialect, false}, {-1, kStandardDialect, false},
    };
    // clang-format on
    for (const auto& set : sets) {
        for (int code = 1; code < 256; ++code) {
            const auto c = static_cast<unsigned char>(code);
            // These codes act as commands, not as characters. One that ends the editor would also
            // leave the Enter queued below unread, and the next code would then be tested against
            // a shifted script.
            if (c == key::Enter || c == key::Esc || c == key::Tab || c == key::CtrlP ||
                c == key::CtrlD || c == key::Backspace)
                continue;
            // A set number other than 0 or 1 accepts nothing, which the rows for 2 and -1 check.
            const bool expected = set.charSet == 0   ? charSet0(c, set.caret)
                                  : set.charSet == 1 ? charSet1(c)
                                                     : false;
            backend.pushKey(ordinaryKey(c));
            backend.pushKey(kEnter);
            // Starts from zero bytes so that a refused key leaves 0 in text[0], a value that none
            // of the codes tried can equal.
            std::string text = zeros(2);
            TextFieldEditor(console, set.dialect, row, column, 2, text, set.charSet);
            EXPECT_EQ(text[0] == static_cast<char>(c), expected)
                << "charSet " << set.charSet << ", caret " << set.caret << ", code " << code;
        }
    }
}

// NONE, NOTICE, ATTACH or LBUNKNOWN at the very start, in upper or lower case, replaces the whole
// text, padded with blanks: \"nonesuch\" returns as NONE. All blanks become NONE from width 4 on,
// but zero bytes do not count as blanks. At width 1, y, n and x are raised to capitals while a
// stays. Leading blanks or an incomplete word prevent a match.
TEST_F(TextFieldTest, ExitRulesNormaliseTheReturnedTextButNotTheScreen) {
    // clang-format off
    const struct {
        int16_t width;
        std::string before;
        std::string returned;
    } cases[] = {
        {20, "none of them", "NONE" + std::string(16, ' ')},
        {20, "Notice given", "NOTICE" + std::string(14, ' ')},
        {20, "attached list", "ATTACH" + std::string(14, ' ')},
        {20, "lbunknown", "LBUNKNOWN" + std::string(11, ' ')},
        {20, "LbUnknownNotice", "LBUNKNOWN" + std::string(11, ' ')},
        {20, "nonesuch", "NONE" + std::string(16, ' ')},
        {20, std::string(20, ' '), "NONE" + std::string(16, ' ')},
        {4, "    ", "NONE"},
        {4, "none", "NONE"},
        {6, "attach", "ATTACH"},
        {6, "notice", "NOTICE"},
        {3, "   ", "   "},
        {3, "non", "non"},
        {1, " ", " "},
        {1, "y", "Y"},
        {1, "n", "N"},
        {1, "x", "X"},
        {1, "a", "a"},
        {2, "y ", "y "},
        {8, "lbunknow", "lbunknow"},
        {10, "  none", "  none    "},
        {10, "no ne", "no ne     "},
        {5, "Attac", "Attac"},
        {10, zeros(10), zeros(10)},
        {4, zeros(4), zeros(4)},
        {1, zeros(1), zeros(1)},
        {10, "Notic" + zeros(5), "Notic" + zeros(5)},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Pads the short rows with blanks to the field's width. `before` must not be longer than
        // `width`: the subtraction is unsigned and would wrap to a huge count.
        const std::string shown = c.before + std::string(c.width - c.before.size(), ' ');
        paint(30, c.width, shown);
        backend.pushKey(kEnter);
        std::string text = shown;
        TextFieldEditor(console, kStandardDialect, row, column, c.width, text, 0);
        EXPECT_EQ(text, c.returned) << '"' << c.before << '"';
        // The screen still shows the text as it stood before the exit rules were applied.
        EXPECT_EQ(cells(console.screen()), shown) << '"' << c.before << '"';
    }
}

// The first call ends at the last cell in insert mode. If the mode carried over to the second, Z
// would give ZABCD; if the cursor did too, ABCDZ. Only a fresh start yields ZBCDE.
TEST_F(TextFieldTest, FreshStateOnEveryCall) {
    paint(30, 5, "ABCDE");
    backend.pushKey(kEnd);
    backend.pushKey(kInsert);
    backend.pushKey(kEnter);
    // Queued behind the first Enter, so it is the second call that reaches it.
    backend.pushCheck([&](const Screen& s) { expectCursor(s, 1, kBlock, "second call"); });
    backend.pushKey(ch('Z'));
    backend.pushKey(kEnter);
    std::string text = "ABCDE";
    TextFieldEditor(console, kStandardDialect, row, column, width, text, 0);
    TextFieldEditor(console, kStandardDialect, row, column, width, text, 0);
    EXPECT_EQ(text, "ZBCDE");
}

// ---------------------------------------------------------------------------------------------
// Both editors

TEST_F(FieldTest, TextOfTheWrongWidthIsFittedAndNothingLandsOutsideTheField) {
    // clang-format off
    const struct {
        bool numeric;
        std::string given;
        std::vector<KeyInput> keys;
        // Fitting comes before the keys and happens even without any. A figure keeps its right
        // end, text its left: 123456789012 becomes 3456789012, and Backspace then gives \"
        // 345678901\"; working from the full figure would give 2345678901. An empty numeric text
        // becomes ten blanks, not 0.
        std::string returned;
    } cases[] = {
        {true, "250", {kBackspace}, "        25"},
        {true, "", {}, "          "},
        {true, "123456789012", {}, "3456789012"},  // a figure keeps its right end
        {true, "123456789012", {kBackspace}, " 345678901"},
        {false, "AB", {kEnd, ch('Z')}, "AB       Z"},
        {false, "ABCDEFGHIJKL", {kEnd, ch('Z')}, "ABCDEFGHIZ"},
        {false, "ABCDEFGHIJKL", {kInsert, ch('Z')}, "ZABCDEFGHI"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The field is drawn blank whatever text is given, so twelve characters written unfitted
        // would show up in the two columns to its right.
        paint(30, 10, std::string(10, ' '));
        for (const KeyInput& key : c.keys) backend.pushKey(key);
        backend.pushKey(kEnter);
        std::string text = c.given;
        if (c.numeric)
            NumericFieldEditor(console, kStandardDialect, row, column, width, text);
        else
            TextFieldEditor(console, kStandardDialect, row, column, width, text, 0);
        EXPECT_EQ(text, c.returned) << '"' << c.given << '"';
        expectOutsideUnchanged(c.given);
    }
}

// The key that ends them

TEST_F(FieldTest, EveryActionCodeFromItsKeyInEachDialect) {
    // In the table this marks a key that must not end the editor. It is never expected as a return
    // value; such runs end through an added Enter.
    constexpr ActionCode kIgnored = NoAction;
    // clang-format off
    const struct {
        KeyInput key;
        // One expectation for each pairing of editor and dialect. Ctrl-PageUp and Ctrl-PageDown
        // end the numeric editor in both dialects but the text editor only with the extra exit
        // keys; Ctrl-F7 and Alt-F7 need those keys in both editors.
        ActionCode numeric, numericExtraExits, text, textExtraExits;
    } cases[] = {
        {ext(scan::Up), PreviousField, PreviousField, PreviousField, PreviousField},
        {ch(key::Enter), NextField, NextField, NextField, NextField},
        {ext(scan::Down), NextField, NextField, NextField, NextField},
        {ch(key::Tab), TabKey, TabKey, TabKey, TabKey},
        {ext(scan::PageUp), PreviousPage, PreviousPage, PreviousPage, PreviousPage},
        {ext(scan::PageDown), NextPage, NextPage, NextPage, NextPage},
        {ch(key::Esc), Quit, Quit, Quit, Quit},
        {ext(scan::F1), Help, Help, Help, Help},
        {ext(scan::F2), KeyF2, KeyF2, KeyF2, KeyF2},
        {ext(scan::F3), KeyF3, KeyF3, KeyF3, KeyF3},
        {ext(scan::F4), KeyF4, KeyF4, KeyF4, KeyF4},
        {ext(scan::F5), KeyF5, KeyF5, KeyF5, KeyF5},
        {ext(scan::F6), KeyF6, KeyF6, KeyF6, KeyF6},
        {ext(scan::F7), KeyF7, KeyF7, KeyF7, KeyF7},
        {ext(scan::F8), KeyF8, KeyF8, KeyF8, KeyF8},
        {ext(scan::F9), KeyF9, KeyF9, KeyF9, KeyF9},
        {ext(scan::F10), KeyF10, KeyF10, KeyF10, KeyF10},
        {ch(key::CtrlP), CtrlP, CtrlP, CtrlP, CtrlP},
        {ch(key::CtrlD), CtrlD, CtrlD, CtrlD, CtrlD},
        {ext(scan::CtrlPageUp), CtrlPageUp, CtrlPageUp, kIgnored, CtrlPageUp},
        {ext(scan::CtrlPageDown), CtrlPageDown, CtrlPageDown, kIgnored, CtrlPageDown},
        {ext(scan::CtrlF7), kIgnored, CtrlF7, kIgnored, CtrlF7},
        {ext(scan::AltF7), kIgnored, AltF7, kIgnored, AltF7},
        {ch(key::Tab + 1), kIgnored, kIgnored, kIgnored, kIgnored},
        {ext(99), kIgnored, kIgnored, kIgnored, kIgnored},
    };
    // clang-format on
    for (const auto& c : cases) {
        // clang-format off
        const struct {
            bool numeric;
            EditorDialect dialect;
            ActionCode expected;
            const char* editor;
        } runs[] = {
            {true, kStandardDialect, c.numeric, "numeric"},
            {true, kExtraExitKeysDialect, c.numericExtraExits, "numeric, extra exit keys"},
            {false, kStandardDialect, c.text, "text"},
            {false, kExtraExitKeysDialect, c.textExtraExits, "text, extra exit keys"},
        };
        // clang-format on
        for (const auto& run : runs) {
            const std::string what = std::string(run.editor) + ", " + shownKey(c.key);
            // Both texts are six wide, to match the field painted below. The blank one is wide
            // enough for the NONE rule, so each text run checks that rule too.
            const std::string initial = run.numeric ? "    75" : "      ";
            paint(30, 6, initial);
            backend.pushKey(c.key);
            // Added only for ignored keys. After a key that ends the editor it would stay in the
            // script and make the scriptDone check fail.
            if (run.expected == kIgnored) backend.pushKey(kEnter);
            std::string text = initial;
            const ActionCode code =
                run.numeric ? NumericFieldEditor(console, run.dialect, row, column, width, text)
                            : TextFieldEditor(console, run.dialect, row, column, width, text, 0);
            EXPECT_EQ(code, run.expected == kIgnored ? NextField : run.expected) << what;
            // A blank text field of width 4 or more comes back as NONE whatever ended it.
            EXPECT_EQ(text, run.numeric ? initial : "NONE  ") << what;
            // Holds for the text runs as well: NONE is returned, yet the six blank cells stay as
            // painted.
            EXPECT_EQ(console.screen().cells, before.cells) << what;
            // Needed to tell an ignored key from one that wrongly returns NextField: both give the
            // expected code, but in the second case the added Enter is left unread.
            EXPECT_TRUE(backend.scriptDone()) << what;
        }
    }
}

}  // namespace
}  // namespace shell
