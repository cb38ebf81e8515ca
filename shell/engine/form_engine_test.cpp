/*
 * Checks the form engine at three levels: records split and joined, faulty definitions refused,
 * and complete runs of a small three-page form. A typical run test copies kTestForm, changes the
 * settings under test, stores a record and queues keys and screen checks in the order they are to
 * happen. The queue is played by form.run(), so a check sees the screen as the keys before it left
 * it, and assertions on the saved file or on hookLog must come after the run. The closing Esc ends
 * the edit loop and leads to the save. Field numbers start at 3, so a split record holds field n
 * at index n - 3.
 */
#include "form_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "engine_test_fixture.h"
#include "scan_codes.h"
#include "screen_dump.h"

namespace shell::engine_test {
namespace {

using testkit::rowColours;

// The field widths alone decide how a record is split, while recordLength decides how long the
// joined one is. The two are varied apart here, which a runnable definition would not allow,
// because its widths must add up to its record length.
TEST(RecordLayout, SplitPadsWithZeroBytesAndJoinFillsOrCutsToTheRecordLength) {
    // clang-format off
    constexpr FieldRow fields[] = {
        {1, "a", 0, {1, 1, 3}, 0, FieldKind::Text},
        {2, "b", 0, {1, 5, 2}, 3, FieldKind::Text},
    };
    // clang-format on
    FormDefinition definition = kTestForm;
    definition.fields = fields;
    // clang-format off
    const struct {
        std::string_view record;
        int recordLength;
        std::vector<std::string> texts;
        // The values with zero bytes are given an explicit length, since a string_view made from a
        // plain literal stops at the first zero byte and "ABCD\0" would be compared as four
        // characters.
        std::string_view joined;
    } cases[] = {
        {"ABCDE", 5, {"ABC", "DE"}, "ABCDE"},
        {"ABCD", 5, {"ABC", std::string("D\0", 2)}, std::string_view("ABCD\0", 5)},
        {"", 5, {std::string(3, '\0'), std::string(2, '\0')}, std::string_view("\0\0\0\0\0", 5)},
        {"ABCDEFG", 7, {"ABC", "DE"}, "ABCDE  "},  // longer record: blank-filled
        {"ABCDE", 4, {"ABC", "DE"}, "ABCD"},       // shorter record: cut
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.record) + " L=" + std::to_string(c.recordLength));
        definition.recordLength = c.recordLength;
        // Bytes past the last field are not carried through. "ABCDEFG" splits into "ABC" and "DE",
        // and joining those to length 7 gives "ABCDE" and two blanks, not the "FG" that was there.
        const std::vector<std::string> texts = splitRecord(definition, c.record);
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(joinRecord(definition, texts), c.joined);
    }
}

// Each case breaks one fact of the test form's definition; the check names what is wrong, and the
// engine refuses to run it.
TEST(FormDefinitionCheck, EachBrokenFactIsNamed) {
    // Gives the test form's field table with one row replaced. The span points into a single
    // static vector that the next call refills, so a definition made with it is good only until
    // then. That is enough here because a case is broken, checked and dropped before the next one
    // starts.
    static constexpr auto withRow = [](int16_t field, FieldRow row) {
        static std::vector<FieldRow> rows;
        rows.assign(std::begin(kFields), std::end(kFields));
        // The table begins with field 3, so field 5 is replaced at index 2. The number inside the
        // new row may differ from `field`, which is how the numbering case puts a second 6 where 5
        // belongs.
        rows[static_cast<size_t>(field - kFields[0].field)] = row;
        return std::span<const FieldRow>(rows);
    };
    // This label is one dot short. Its 11 characters from column 5 end at column 15, while the
    // name field starts at column 17, so column 16 is left as a gap between them.
    static constexpr PageItem kShiftedLabel[] = {label(6, 5, "NAME......>"), value(3), value(4),
                                                 value(5)};
    static constexpr PageItem kMissingField[] = {value(3), value(4)};
    static constexpr PageItem kOverStatusLine[] = {value(3), value(4), value(5),
                                                   label(25, 70, "TOO FAR")};
    // Row 24 is the first row outside the test form's page area. Together with the label on row 23
    // that the totals line case uses, which still counts as inside, this pins the boundary from
    // both sides.
    static constexpr PageItem kBelowPageArea[] = {value(3), value(4), value(5),
                                                  label(24, 1, "ROW 24")};
    static constexpr HelpLine kLine[] = {{1, 12}};
    // The range runs from field 3 to field 8, so field 9, the only field on page 3, is left
    // without help.
    static constexpr HelpRange kPartialHelp[] = {{3, 8, 1, kLine}};
    static constexpr ItemHelpTable kHelpWithoutField9{"X.OVL", "T", 10,           31,
                                                      false,   {},  kPartialHelp, false};
    static constexpr FieldRow kHeaderOnPage[] = {{3, "name", 0, {0, 0, 8}, 0, FieldKind::Text}};
    static constexpr PageItem kLineInThePageArea[] = {label(23, 1, "TOTAL")};
    // The total stands on row 24 and the label on row 25. Both rows are below the page area, so
    // what is wrong is only that the line spans two of them.
    static constexpr PageItem kLineOnTwoRows[] = {value(kTotalField), label(25, 20, "AND")};
    static constexpr PageItem kLineWithAmountD[] = {value(9)};
    static constexpr FieldText kNoSuchField[] = {{12, "X"}};
    // A default must have the full width of its field. "SHORT" has 5 characters and the name field
    // takes 8, and the check does not pad the difference.
    static constexpr FieldText kShortDefault[] = {{3, "SHORT"}};
    static constexpr FieldText kTwoTags[] = {{kHeaderField, "TAG1"}, {kHeaderField, "TAG2"}};
    static constexpr int16_t kAmountA[] = {4};
    static constexpr int16_t kName[] = {3};
    static constexpr int16_t kAmountATwice[] = {4, 4};
    // Wraps one computation in a span over static storage, with the same limit as withRow: the
    // next call overwrites it. A case that needs two computations at once has to bring its own
    // array.
    static constexpr auto withComputation = [](Computation computation) {
        static Computation computations[1];
        computations[0] = computation;
        return std::span<const Computation>(computations);
    };
    // clang-format off
    const struct {
        const char* fault;
        std::function<void(FormDefinition&)> breakIt;
    } cases[] = {
        {"the field numbers do not run one by one",
         [](FormDefinition& d) {
             // The row keeps its place, width and offset and changes only its number, so the table
             // runs 3, 4, 6, 6.
             d.fields = withRow(5, {6, "amountB", 0, {8, 17, 10}, 18, FieldKind::Numeric});
         }},
        {"a field's offset does not follow the widths before it",
         [](FormDefinition& d) {
             // Amount A starts at offset 8 and is 10 wide, so amount B must start at 18. An offset
             // of 19 would leave one byte of the record belonging to no field.
             d.fields = withRow(5, {5, "amountB", 0, {8, 17, 10}, 19, FieldKind::Numeric});
         }},
        {"the field widths do not add up to the record length",
         [](FormDefinition& d) { d.recordLength = 68; }},
        {"a field does not fit on its row",
         [](FormDefinition& d) {
             // Ten characters from column 72 would end at column 81, one past the 80-column row.
             d.fields = withRow(5, {5, "amountB", 0, {8, 72, 10}, 18, FieldKind::Numeric});
         }},
        {"only a field that is never current may stand on no row",
         [](FormDefinition& d) {
             // Row 0 means that a field is not on the screen. The tag may stand there only while
             // it is never current, so giving it the kind Text makes the same position a fault.
             d.fields = withRow(11, {11, "tag", 0, {0, 0, 4}, 63, FieldKind::Text});
         }},
        {"a page's fields include one never current",
         [](FormDefinition& d) {
             // Stretching page 1 to field 10 takes in the total, which the cursor must never
             // reach. The array is static because the definition goes on pointing at it after this
             // lambda has returned, and the same holds for the page arrays in the cases below.
             static constexpr FormPage pages[] = {{"P1", 3, 10, kPage1}};
             d.pages = pages;
         }},
        {"a field does not start where the text before it ends",
         [](FormDefinition& d) {
             static constexpr FormPage pages[] = {
                 {"P1", 3, 5, kShiftedLabel}, kPages[1], kPages[2]};
             d.pages = pages;
         }},
        {"a page does not show each of its fields once",
         [](FormDefinition& d) {
             static constexpr FormPage pages[] = {
                 {"P1", 3, 5, kMissingField}, kPages[1], kPages[2]};
             d.pages = pages;
         }},
        {"a page item lies outside the page area",
         [](FormDefinition& d) {
             static constexpr FormPage pages[] = {
                 {"P1", 3, 5, kOverStatusLine}, kPages[1], kPages[2]};
             d.pages = pages;
         }},
        {"a page item lies outside the page area",
         [](FormDefinition& d) {
             static constexpr FormPage pages[] = {
                 {"P1", 3, 5, kBelowPageArea}, kPages[1], kPages[2]};
             d.pages = pages;
         }},
        {"a page shows a field that stands on no row",
         [](FormDefinition& d) {
             static constexpr PageItem items[] = {value(kHeaderField)};
             d.everyPage = items;
         }},
        {"an editable field is not on exactly one page",
         [](FormDefinition& d) {
             // Without page 3, field 9 can still be edited but is on no page, so the user could
             // never get to it.
             static constexpr FormPage pages[] = {kPages[0], kPages[1]};
             d.pages = pages;
         }},
        {"an editable field has no help lines",
         [](FormDefinition& d) { d.help = &kHelpWithoutField9; }},
        {"the start field is not on the start page",
         [](FormDefinition& d) { d.startField = 6; }},
        {"the start page is not a page of the form", [](FormDefinition& d) { d.startPage = 4; }},
        {"the totals line is not below the page area",
         [](FormDefinition& d) { d.totalsLine = kLineInThePageArea; }},
        {"the totals line is not one row",
         [](FormDefinition& d) { d.totalsLine = kLineOnTwoRows; }},
        {"the totals line shows a field that can be current",
         [](FormDefinition& d) {
             // Amount D is first moved to row 25 so that the line showing it is a single row below
             // the page area. What is left to object to in that line is that the field can be
             // current.
             d.fields = withRow(9, {9, "amountD", 0, {25, 20, 10}, 43, FieldKind::Numeric});
             d.totalsLine = kLineWithAmountD;
         }},
        {"a new record's default is not a field of the form",
         [](FormDefinition& d) { d.newRecord = kNoSuchField; }},
        {"a new record's default does not fill its field",
         [](FormDefinition& d) { d.newRecord = kShortDefault; }},
        {"a field has two defaults", [](FormDefinition& d) { d.newRecord = kTwoTags; }},
        {"a computed field is not a field of the form",
         [](FormDefinition& d) { d.computations = withComputation({12, kAmountA, {}}); }},
        {"a computed field can be current",
         [](FormDefinition& d) { d.computations = withComputation({5, kAmountA, {}}); }},
        {"a field is computed twice",
         [](FormDefinition& d) {
             // Two computations of the same field would each store their own figure in it, so a
             // second one is refused even though it names its input in the other list.
             static constexpr Computation twice[] = {{kTotalField, kAmountA, {}},
                                                     {kTotalField, {}, kAmountA}};
             d.computations = twice;
         }},
        {"a computation's input is not an amount of the form",
         [](FormDefinition& d) { d.computations = withComputation({kTotalField, kName, {}}); }},
        {"a computation counts an input twice",
         [](FormDefinition& d) {
             d.computations = withComputation({kTotalField, kAmountATwice, {}});
         }},
        {"a computation counts an input twice",
         [](FormDefinition& d) {
             // The case before repeats an input within one list. Here it stands once in each of
             // the two lists, and that counts as twice as well.
             d.computations = withComputation({kTotalField, kAmountA, kAmountA});
         }},
        {"a computation has no inputs",
         [](FormDefinition& d) { d.computations = withComputation({kTotalField, {}, {}}); }},
        {"a figure moved by the change can move only by its own inputs",
         [](FormDefinition& d) {
             // A figure moved by the change is adjusted by the difference in the field just
             // edited, so it cannot be combined with a rule that also fires for changes elsewhere.
             d.computations =
                 withComputation({kTotalField, kAmountA, {}, ComputationPolicy::MovedByTheChange,
                                  ComputedWhen::AnyInputChanges});
         }},
        {"only a field that is never current may stand on no row",
         [](FormDefinition& d) {
             // The table is cut down to one text field on row 0, and the record length is set to
             // its width of 8 so that the widths still add up and the row itself is what gets
             // reported.
             d.fields = kHeaderOnPage;
             d.recordLength = 8;
         }},
    };
    // clang-format on
    EXPECT_EQ(definitionFault(kTestForm), "");
    // The unbroken form was just found to have no fault, so whatever is reported here comes from
    // the break. The exact text is compared, which also fixes which fault is named when one change
    // upsets several facts. The run must then throw instead of opening the form.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        FormDefinition broken = kTestForm;
        c.breakIt(broken);
        EXPECT_EQ(definitionFault(broken), c.fault);
        EXPECT_FALSE(isRunnable(broken));
        FormRun form(broken);
        EXPECT_THROW(form.run(), std::logic_error);
    }
}

// The edit loop on a record held in memory: what a save would write, and no file anywhere.
TEST_F(EngineTest, EditRecordRunsTheLoopOnARecordAndTouchesNoFile) {
    // An empty folder that must still be empty at the end. The form's editing goes through the
    // memory backend and the record string alone.
    testkit::TempPackage package;
    MemoryBackend backend;
    backend.pushText("42");  // into amount A, the start field
    backend.pushKey(ordinaryKey(key::Enter));
    backend.pushKey(ordinaryKey(key::Esc));
    Console console(backend);
    // Amount A and the total both start at 10. Typing 42 changes the amount by 32, and the total
    // follows from 10 to 42. The tag is on no row and must come back as it went in.
    const std::string before = record({{4, "        10"}, {10, "        10"}, {11, "TAG1"}});
    const std::string after = editRecord(console, kTestForm, before, kRecordLength);
    EXPECT_TRUE(backend.scriptDone());
    const std::vector<std::string> texts = splitRecord(kTestForm, after);
    EXPECT_EQ(texts[4 - 3], "        42");
    EXPECT_EQ(texts[kTotalField - 3], "        42");  // the total kept as the form keeps it
    EXPECT_EQ(texts[kHeaderField - 3], "TAG1");
    EXPECT_TRUE(std::filesystem::is_empty(package.path()));
}

// The data file holds one record followed by "TAIL". A save replaces the record and must leave the
// bytes after it alone, so the file is compared whole at the end.
TEST_F(EngineTest, OpensWithFrameStartPageTotalLineAndStartField) {
    FormRun form(kTestForm);
    writeFile(form.dataFile(), record({{4, "       250"}, {10, "       250"}}) + "TAIL");
    form.check([](const Screen& s) {
        EXPECT_EQ(rowText(s, 2).substr(40), std::string(24, ' ') + "ENGINE TEST FORM");
        EXPECT_EQ(rowForegrounds(s, 2).substr(40), std::string(40, 'A'));
        EXPECT_EQ(rowText(s, 3).substr(40), std::string(27, ' ') + "PAGE 01 OF 03");
        EXPECT_EQ(highlightedField(s), 4);
        EXPECT_EQ(fieldOnScreen(s, 4), "       250");
        EXPECT_EQ(rowForegrounds(s, 7).substr(4, 12), std::string(12, 'B'));  // label in 11
        EXPECT_EQ(rowText(s, 24).substr(52, 17), "TOTAL:        250");
    });
    form.keys("{Esc}");
    form.run();
    // Esc ends the field's edit as well as the loop, so afterEdit is called once even though
    // nothing was typed, with the same text before and after.
    EXPECT_EQ(hookLog,
              (std::vector<std::string>{
                  "afterLoad field4=[       250] colours=11,0",
                  "afterEdit 4 old=250 before=[       250] now=[       250] on PAGE 01 OF 03",
              }));
    EXPECT_EQ(form.fileBytes(), record({{4, "       250"}, {10, "       250"}}) + "TAIL");
}

// The screen is first filled with '#' in colours of its own, which tells apart what the engine
// paints, what it blanks and what it never touches.
TEST_F(EngineTest, EngineDrawsThePagesFromTheirItems) {
    static constexpr PageItem kEveryPage[] = {
        label(25, 20, "TOTAL ", colors::Highlight),
        value(kTotalField, colors::Highlight),
    };
    FormDefinition definition = kTestForm;
    definition.totalsLine = {};
    definition.everyPage = kEveryPage;
    // The page area now reaches row 24, so the painter has to blank the unused rows down to there
    // and leave row 25 alone except for the items drawn on it.
    definition.pageAreaLastRow = 24;
    // clang-format off
    static constexpr FieldRow kTotalOnRow25[] = {
        kFields[0], kFields[1], kFields[2], kFields[3], kFields[4], kFields[5], kFields[6],
        {10, "total", 0, {25, 26, 10}, 53, FieldKind::NeverCurrent}, kFields[8]};
    // The total is moved to row 25, column 26, directly after "TOTAL ", whose six characters start
    // at column 20. Label and value then fill columns 20 to 35, the 16 highlighted cells expected
    // below.
    definition.fields = kTotalOnRow25;
    FormRun form(definition);
    form.store({{7, "        12"}, {10, "       777"}});
    form.console().setColors(5, 1);
    for (int16_t row = 1; row <= 25; ++row) {
        form.console().moveTo(row, 1);
        form.console().write(std::string(80, '#'));
    }
    form.keys("{PageDown}");
    form.check([](const Screen& s) {
        EXPECT_EQ(rowText(s, 3).substr(40), std::string(27, ' ') + "PAGE 02 OF 03");
        EXPECT_EQ(rowText(s, 7).substr(0, 30), "    AMOUNT C...>        12    ");
        // Columns 1 to 4 are blanked page area, 5 to 16 the label, 17 to 26 the ten characters of
        // the amount, and from 27 on it is blanked page area again.
        EXPECT_EQ(rowColours(s, 7).substr(0, 30), "ggggccccccccccccwwwwwwwwwwgggg");
        for (int row : {4, 5, 9, 24}) {
            EXPECT_EQ(rowText(s, row), std::string(80, ' ')) << "row " << row;
            EXPECT_EQ(rowColours(s, row), std::string(80, 'g')) << "row " << row;
        }
        EXPECT_EQ(rowText(s, 25).substr(0, 35), std::string(19, '#') + "TOTAL        777");
        EXPECT_EQ(rowColours(s, 25).substr(16, 22), "ssshhhhhhhhhhhhhhhhsss");
    });
    form.keys("{Esc}");
    form.run();
    EXPECT_EQ(form.console().foreground(), 15);
}

TEST_F(EngineTest, HeaderFieldAtRowZeroIsNeverDrawnAndKeepsItsBytes) {
    FormRun form(kTestForm);
    form.store({{kHeaderField, "NDTX"}});
    // The state is built by hand from the stored record so that showField can be called directly,
    // outside a run. The screen is copied first, and afterwards neither its text nor the cursor
    // row may have changed.
    FormState state{form.console(), kTestForm, splitRecord(kTestForm, form.fileBytes())};
    const Screen before = form.console().screen();
    form.console().setColors(0, 15);
    state.showField(kHeaderField);
    EXPECT_EQ(screenText(form.console().screen()), screenText(before));
    EXPECT_EQ(form.console().screen().cursorRow, before.cursorRow);
    // Edits fields on two pages before saving, so the tag has to survive real changes to the
    // record around it and not merely an idle save.
    form.keys("1\r{PageDown}x{Esc}");
    form.run();
    EXPECT_EQ(form.saved(kHeaderField), "NDTX");
}

TEST(FormStateHelpers, ValuesSumsAndComputedAmounts) {
    testkit::TempPackage package;
    MemoryBackend backend;
    Console console(backend);
    // Splitting an empty record gives fields of zero bytes, which is why amount D, never set here,
    // has the value 0 below.
    FormState state{console, kTestForm, splitRecord(kTestForm, "")};
    state.text(4) = "       250";
    state.text(5) = "       -50";
    state.text(7) = "NONE      ";
    constexpr int16_t kAmounts[] = {4, 5, 7, 9};
    EXPECT_EQ(state.value(4), 250);
    EXPECT_EQ(state.value(9), 0);  // zero bytes hold no number
    // The sum is 250 - 50 + 0 + 0 = 200. Text that is no number, such as "NONE", and a field of
    // zero bytes both count as nothing.
    EXPECT_EQ(state.sum(kAmounts), 200);
    EXPECT_TRUE(isOneOf(kAmounts, 7));
    EXPECT_FALSE(isOneOf(kAmounts, 6));
    const struct {
        double amount;
        const char* text;
    } cases[] = {
        {140, "       140"},       {-300, "      -300"},        {9999999999, "9999999999"},
        {-999999999, "-999999999"}, {-1000000000, "**********"}, {10000000000, "**********"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The amount is right-aligned in the field's ten characters. 9999999999 and -999999999
        // just fit; -1000000000 needs eleven because of its sign, so the field is filled with
        // asterisks instead of a cut figure.
        state.storeComputed(kTotalField, c.amount);
        EXPECT_EQ(state.text(kTotalField), c.text) << c.amount;
    }
}

// A hook may change the console's colours and need not put them back. The engine must set its own
// before it draws the edited field again, or the amount would appear in the hook's 12 on 1.
TEST_F(EngineTest, EditedFieldIsShownInNormalColoursWhateverTheHookLeft) {
    FormDefinition definition = kTestForm;
    definition.afterEdit = [](FormState& state, int16_t, double, std::string_view) {
        state.console.setColors(12, 1);
    };
    FormRun form(definition);
    form.keys("7\r");
    form.check([](const Screen& s) {
        EXPECT_EQ(fieldOnScreen(s, 4), "         7");
        EXPECT_EQ(rowColours(s, 7).substr(16, 10), std::string(10, 'w'));
    });
    form.keys("{Esc}");
    form.run();
}

TEST_F(EngineTest, FrameBlanksThePageAreaOnlyWhenTheFormAsksForIt) {
    for (bool blanks : {true, false}) {
        SCOPED_TRACE(blanks ? "blanking frame" : "plain frame");
        FormDefinition definition = kTestForm;
        definition.frameBlanksPageArea = blanks;
        // With the page area ending at row 10, row 20 shows what the frame did: blanks if the form
        // asks for them, otherwise the X's written before the run. Rows 1 and 25 keep their X's
        // either way.
        definition.pageAreaLastRow = 10;  // the page painter leaves row 20 to the frame
        definition.totalsLine = {};
        FormRun form(definition);
        Console& console = form.console();
        console.setColors(7, 0);
        console.clearScreen();
        for (int16_t row = 1; row <= 25; ++row) {
            console.moveTo(row, 1);
            console.write(std::string(80, 'X'));
        }
        form.check([blanks](const Screen& s) {
            EXPECT_EQ(rowText(s, 1), std::string(80, 'X'));
            EXPECT_EQ(rowText(s, 25), std::string(80, 'X'));
            EXPECT_EQ(rowText(s, 20), std::string(80, blanks ? ' ' : 'X'));
            EXPECT_EQ(rowForegrounds(s, 20), std::string(80, blanks ? 'A' : '7'));
        });
        form.keys("{Esc}");
        form.run();
    }
}

// A form opens on field 4 of page 1, which holds fields 3 to 5; page 2 holds 6 to 8 and page 3
// only 9. Enter twice therefore goes 4, 5, 3, and Page Up twice goes from page 1 to 3 to 2.
TEST_F(EngineTest, FieldsWrapWithinThePageAndPagesWrapAroundTheForm) {
    using P = PageEntryField;
    // clang-format off
    const struct {
        const char* name;
        // In the cases that change pages the two settings are opposites, so an engine that used
        // the one for the wrong direction would land on the other end of the page and fail.
        P onPageUp, onPageDown;
        const char* keys;
        int page, field;
    } cases[] = {
        {"start", P::Last, P::First, "", 1, 4},
        {"Enter on the last field", P::First, P::First, "\r\r", 1, 3},
        {"Down on the last field", P::First, P::First, "{Down}{Down}", 1, 3},
        {"Up on the first field", P::First, P::First, "{Up}{Up}", 1, 5},
        {"Page Down, first field", P::Last, P::First, "{PageDown}", 2, 6},
        {"Page Down, last field", P::First, P::Last, "{PageDown}", 2, 8},
        {"Page Down past the last page", P::Last, P::First, "{PageDown}{PageDown}{PageDown}", 1,
         3},
        {"... to its last field", P::First, P::Last, "{PageDown}{PageDown}{PageDown}", 1, 5},
        {"Page Up before page 1, then to page 2", P::Last, P::First, "{PageUp}{PageUp}", 2, 8},
        {"... to its first field", P::First, P::Last, "{PageUp}{PageUp}", 2, 6},
        {"Enter and Up on a one-field page", P::Last, P::First, "{PageUp}\r{Up}", 3, 9},
        {"fields wrap on page 2 too", P::Last, P::First, "{PageDown}{Up}", 2, 8},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormDefinition definition = kTestForm;
        definition.onPageUp = c.onPageUp;
        definition.onPageDown = c.onPageDown;
        FormRun form(definition);
        form.keys(c.keys);
        form.check([&c](const Screen& s) {
            EXPECT_EQ(shownPage(s), c.page);
            EXPECT_EQ(highlightedField(s), c.field);
        });
        form.keys("{Esc}");
        form.run();
    }
}

TEST_F(EngineTest, CodesTheEngineIgnoresKeepTheFieldAndTheNextDigitReplacesTheValue) {
    const char* const cases[] = {
        "{Tab}",        "{CtrlP}",        "{CtrlD}",  "{F2}",    "{F3}", "{F4}",
        "{F5}",         "{F6}",           "{F7}",     "{F8}",    "{F9}", "{F10}",
        "{CtrlPageUp}", "{CtrlPageDown}", "{CtrlF7}", "{AltF7}",
    };
    FormDefinition definition = kTestForm;
    // Under this dialect the keys do end the field's editor, so the code reaches the engine, which
    // must then resume the same field rather than move on.
    definition.dialect = kExtraExitKeysDialect;  // every one of these keys ends its editors
    for (const char* key : cases) {
        SCOPED_TRACE(key);
        FormRun form(definition);
        form.store({{4, "       250"}});
        // The digit before the key shows that the edit was taken over when the editor ended: the
        // field already reads 1 at the check.
        form.keys(std::string("1") + key);
        form.check([](const Screen& s) {
            EXPECT_EQ(shownPage(s), 1);
            EXPECT_EQ(highlightedField(s), 4);
            EXPECT_EQ(fieldOnScreen(s, 4), "         1");
        });
        // The resumed field starts a fresh edit, so 7 replaces the 1. Had the old edit simply gone
        // on, the result would be 17.
        form.keys("7{Esc}");
        form.run();
        EXPECT_EQ(form.saved(4), "         7");
    }
}

TEST_F(EngineTest, HelpRoundTripRepaintsThePageAndKeepsTheFieldAndItsEdit) {
    FormRun form(kTestForm);
    // The help file is made of 80-byte lines without line breaks, each text padded to that width:
    // 12 + 68, 15 + 65 and 13 + 67.
    writeFile(form.dir() / "ENGTEST.OVL", std::string("FORM HEADING").append(68, ' ') +
                                              std::string("FIELD FOUR HELP").append(65, ' ') +
                                              std::string("PAGE ONE HELP").append(67, ' '));
    writeFile(form.dir() / "HELPGENL.OVL", "");
    form.store({{3, "NAME    "}, {10, "         0"}});
    // F1 ends the edit before help opens. The 55 is therefore already in the record and in the
    // total when the page is painted again.
    form.keys("55{F1}");
    form.check([](const Screen& s) {
        EXPECT_EQ(rowText(s, 21).substr(24, 32), "  DISPLAY GENERAL  INFORMATION  ");
        EXPECT_EQ(highlightedField(s), 0);
    });
    form.keys("{Down}\r");  // the page and item help names the page and the field
    form.check([](const Screen& s) {
        EXPECT_TRUE(rowText(s, 7).starts_with("PAGE ONE HELP"));
        EXPECT_TRUE(rowText(s, 12).starts_with("FIELD FOUR HELP"));
    });
    form.keys("{Esc}");
    form.check([](const Screen& s) {
        EXPECT_EQ(shownPage(s), 1);
        EXPECT_EQ(rowText(s, 21), std::string(80, ' '));
        EXPECT_EQ(rowText(s, 6).substr(4, 24), "NAME.......>NAME        ");
        EXPECT_EQ(highlightedField(s), 4);
        EXPECT_EQ(fieldOnScreen(s, 4), "        55");
        EXPECT_EQ(rowText(s, 24).substr(52, 17), "TOTAL:         55");
    });
    form.keys("{Esc}");
    form.run();
    // Two calls for field 4 are expected: one when F1 ended the edit, with old value 0, and one
    // when Esc ended the resumed edit, whose old value is by then 55.
    EXPECT_EQ(hookLog,
              (std::vector<std::string>{
                  "afterLoad field4=[__________] colours=11,0",
                  "afterEdit 4 old=0 before=[__________] now=[        55] on PAGE 01 OF 03",
                  "afterEdit 4 old=55 before=[        55] now=[        55] on PAGE 01 OF 03",
              }));
    EXPECT_EQ(form.saved(4), "        55");
}

TEST_F(EngineTest, AfterEditGetsTheOldValueAndTheTextBeforeTheEdit) {
    FormRun form(kTestForm);
    form.store({{3, "ABC     "}, {4, "       250"}, {10, "       250"}});
    // Up leaves amount A for the name, where Z overwrites the first letter of ABC. Enter returns
    // to amount A, Page Down ends that edit unchanged, and Esc ends the one on field 6. That makes
    // four edits and four hook calls, unchanged fields included.
    form.keys("300{Up}Z\r{PageDown}{Esc}");
    form.run();
    EXPECT_EQ(hookLog,
              (std::vector<std::string>{
                  "afterLoad field4=[       250] colours=11,0",
                  "afterEdit 4 old=250 before=[       250] now=[       300] on PAGE 01 OF 03",
                  "afterEdit 3 old=0 before=[ABC     ] now=[ZBC     ] on PAGE 01 OF 03",
                  // Page Down ended the edit on page 1, then the engine painted page 2.
                  "afterEdit 4 old=300 before=[       300] now=[       300] on PAGE 01 OF 03",
                  "afterEdit 6 old=0 before=[____] now=[____] on PAGE 02 OF 03",
              }));
    EXPECT_EQ(form.fileBytes(), record({{3, "ZBC     "}, {4, "       300"}, {10, "       300"}}));
}

TEST_F(EngineTest, OldValueFollowsReformattingAndRounding) {
    const std::string zeros(10, '\0');
    // clang-format off
    const struct {
        std::string stored;
        bool reformat, round;
        const char* old;
        std::string saved;
    } cases[] = {
        {"       250", true, false, "250", "       250"},
        {"250       ", true, false, "250", "       250"},
        {"250       ", false, false, "250", "250       "},
        {zeros, true, false, "0", "         0"},
        {zeros, false, false, "0", zeros},
        {"       2.5", true, false, "2.5", "       2.5"},
        {"       2.5", true, true, "2", "       2.5"},
        {"       3.5", true, true, "4", "       3.5"},
        {"      -2.5", true, true, "-2", "      -2.5"},
        {"2.5       ", false, true, "2", "2.5       "},
        {"9999999999", true, true, "9999999999", "9999999999"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE("[" + visible(c.stored) + "] reformat=" + std::to_string(c.reformat) +
                     " round=" + std::to_string(c.round));
        hookLog.clear();
        FormDefinition definition = kTestForm;
        // Reformatting right-aligns the stored text even if nothing was typed, so "250" with
        // trailing blanks moves over and zero bytes become a 0. Rounding affects only the old
        // value handed to the hook, never the text: halves go to the even neighbour, so 2.5 gives
        // 2 and 3.5 gives 4.
        definition.reformatNumeric = c.reformat;
        definition.roundOldValue = c.round;
        FormRun form(definition);
        form.store({{4, c.stored}});
        form.check([&c](const Screen& s) {  // shown as stored until edited
            std::string shown = c.stored;
            for (char& ch : shown) ch = ch == '\0' ? ' ' : ch;
            EXPECT_EQ(fieldOnScreen(s, 4), shown);
        });
        form.keys("{Esc}");
        form.run();
        // One line from afterLoad and one from the edit that Esc ended. This is asserted, not just
        // expected, because the next line reads the second entry.
        ASSERT_EQ(hookLog.size(), 2u);
        EXPECT_TRUE(hookLog[1].starts_with("afterEdit 4 old=" + std::string(c.old) + " "))
            << hookLog[1];
        EXPECT_EQ(form.saved(4), c.saved);
    }
}

// The change is 1 - 9999999999 = -9999999998, which brings the total from 9999999999 to 1. An old
// value squeezed into 32 bits on its way through the rounding would leave a wrong total.
TEST_F(EngineTest, TenDigitAmountMovesItsTotalByItsTrueChange) {
    FormDefinition definition = kTestForm;
    definition.roundOldValue = true;
    FormRun form(definition);
    form.store({{4, "9999999999"}, {10, "9999999999"}});
    form.keys("1{Esc}");
    form.run();
    EXPECT_EQ(form.fileBytes(), record({{4, "         1"}, {10, "         1"}}));
}

// A file that holds less than one record starts from the new record's defaults, which afterLoad
// sees; one that holds a whole record, even of zero bytes, keeps what it holds.
TEST_F(EngineTest, NewRecordDefaultsFillAFileShorterThanARecord) {
    static constexpr FieldText kDefaults[] = {{3, "NEW     "}, {kHeaderField, "TAG0"}};
    FormDefinition definition = kTestForm;
    definition.newRecord = kDefaults;
    // Logs the name as the hook finds it, so the first log entry proves that the defaults were
    // filled in before afterLoad ran and not after it.
    definition.afterLoad = [](FormState& state) { hookLog.push_back(state.text(3)); };
    const std::string whole = record({{3, "SMITH   "}});
    // clang-format off
    const struct {
        const char* what;
        // The short files do contain the complete name SMITH in their first 8 bytes, yet the form
        // shows NEW: a partial record is given up as a whole, not filled in field by field.
        std::optional<std::string> file;  // none: there is no data file
        std::string name;
        std::string tag;
    } cases[] = {
        {"no data file",                 std::nullopt,          "NEW     ", "TAG0"},
        {"a short file",                 whole.substr(0, 12),   "NEW     ", "TAG0"},
        {"one byte short of a record",   whole.substr(0, 66),   "NEW     ", "TAG0"},
        {"a whole record of zero bytes", std::string(67, '\0'), std::string(8, '\0'),
                                                                std::string(4, '\0')},
        {"a whole record",               whole,                 "SMITH   ", std::string(4, '\0')},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hookLog.clear();
        FormRun form(definition);
        if (c.file) writeFile(form.dataFile(), *c.file);
        form.check([&c](const Screen& s) {
            std::string shown = c.name;
            std::replace(shown.begin(), shown.end(), '\0', ' ');  // zero bytes show as blanks
            EXPECT_EQ(fieldOnScreen(s, 3), shown);
        });
        form.keys("{Esc}");
        form.run();
        ASSERT_FALSE(hookLog.empty());
        EXPECT_EQ(hookLog.front(), c.name);  // then the edit's line
        EXPECT_EQ(form.saved(3), c.name);
        EXPECT_EQ(form.saved(kHeaderField), c.tag);
    }
}

// The opening draws the total line below the page area: page changes leave it standing, and an
// edit that moves the total shows the new figure there in the line's colours, on any page.
TEST_F(EngineTest, TotalLineStandsThroughPageChangesAndShowsEachMove) {
    // Columns 53 to 69 hold the total's label and value, 17 cells in the highlight colours, with
    // normal cells on both sides: 52 + 17 + 11 = 80.
    const std::string kColours = std::string(52, 'w') + std::string(17, 'h') + std::string(11, 'w');
    FormRun form(kTestForm);
    form.store({{4, "       250"}, {10, "       250"}});
    form.keys("300{PageDown}");
    form.check([&](const Screen& s) {
        EXPECT_EQ(shownPage(s), 2);
        EXPECT_EQ(rowText(s, 24).substr(52, 17), "TOTAL:        300");
        EXPECT_EQ(rowColours(s, 24), kColours);
    });
    // Page Down arrived at field 6, so Enter leads to amount C. Typing 5 there moves the total
    // from 300 to 305 while page 2 is showing, and Page Up then has to leave the new figure
    // standing.
    form.keys("\r5{PageUp}");  // amount C on page 2
    form.check([&](const Screen& s) {
        EXPECT_EQ(shownPage(s), 1);
        EXPECT_EQ(rowText(s, 24).substr(52, 17), "TOTAL:        305");
        EXPECT_EQ(rowColours(s, 24), kColours);
    });
    form.keys("{Esc}");
    form.run();
    EXPECT_EQ(form.saved(kTotalField), "       305");
}

// A computed field is drawn again where the screen shows it, and nowhere else: without the total
// line, moving the total draws nothing.
TEST_F(EngineTest, ComputedFieldIsShownOnlyWhereTheScreenShowsIt) {
    FormDefinition definition = kTestForm;
    definition.totalsLine = {};
    FormRun form(definition);
    // The stored total of 250 does not match the empty amounts. Typing 7 must give 257, since the
    // total is moved by the change; adding up the amounts anew would give 7.
    form.store({{10, "       250"}});
    form.keys("7\r");
    form.check([](const Screen& s) { EXPECT_EQ(rowText(s, 24), std::string(80, ' ')); });
    form.keys("{Esc}");
    form.run();
    EXPECT_EQ(form.saved(kTotalField), "       257");
}

TEST_F(EngineTest, CursorIsHiddenBeforeSavingOnlyWhenTheFormAsksForIt) {
    for (bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden" : "left visible");
        FormDefinition definition = kTestForm;
        definition.hideCursorBeforeSave = hide;
        FormRun form(definition);
        form.keys("{Esc}");
        form.run();
        // Looks at the last screen the backend was given, after the run has returned, so it covers
        // the state in which the form leaves the cursor.
        EXPECT_EQ(form.backend().presented().cursorVisible, !hide);
    }
}

}  // namespace
}  // namespace shell::engine_test
