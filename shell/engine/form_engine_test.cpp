#include "form_engine.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine_test_fixture.h"

namespace shell::engine_test {
namespace {

TEST(RecordLayout, SplitPadsWithZeroBytesAndJoinFillsOrCutsToTheRecordLength) {
    constexpr FieldSpec fields[] = {{1, 1, 3}, {1, 5, 2}};
    constexpr FieldKind kinds[] = {FieldKind::Text, FieldKind::Text};
    FormDefinition definition = kTestForm;
    definition.firstFieldNumber = 1;
    definition.fields = fields;
    definition.kinds = kinds;
    const struct {
        std::string_view record;
        int recordLength;
        std::vector<std::string> texts;
        std::string_view joined;
    } cases[] = {
        {"ABCDE", 5, {"ABC", "DE"}, "ABCDE"},
        {"ABCD", 5, {"ABC", std::string("D\0", 2)}, std::string_view("ABCD\0", 5)},
        {"", 5, {std::string(3, '\0'), std::string(2, '\0')}, std::string_view("\0\0\0\0\0", 5)},
        {"ABCDEFG", 7, {"ABC", "DE"}, "ABCDE  "},  // longer record: blank-filled
        {"ABCDE", 4, {"ABC", "DE"}, "ABCD"},       // shorter record: cut
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.record) + " L=" + std::to_string(c.recordLength));
        definition.recordLength = c.recordLength;
        const std::vector<std::string> texts = splitRecord(definition, c.record);
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(joinRecord(definition, texts), c.joined);
    }
}

TEST(RecordLayout, DefinitionsThatCannotRunAreRejected) {
    FormDefinition startOffPage = kTestForm;
    startOffPage.startField = 6;
    constexpr PageRange withTotal[] = {{3, 10}};
    FormDefinition pageWithFixed = kTestForm;
    pageWithFixed.pages = withTotal;
    pageWithFixed.startPage = 1;
    constexpr PageRange pastLast[] = {{3, 11}};
    FormDefinition pagePastLast = kTestForm;
    pagePastLast.pages = pastLast;
    EXPECT_FALSE(isRunnable(startOffPage));
    EXPECT_FALSE(isRunnable(pageWithFixed));
    EXPECT_FALSE(isRunnable(pagePastLast));
    EXPECT_THROW(
        {
            MemoryBackend backend;
            Console console(backend);
            FormEngine(console, startOffPage, kCasePath);
        },
        std::logic_error);
}

TEST_F(EngineTest, OpensWithFrameStartPageAndStartFieldAndCallsHooksInOrder) {
    writeFile(dataFile(), record({{4, "       250"}, {10, "       250"}}) + "TAIL");
    backend.pushCheck([](const Screen& s) {
        EXPECT_EQ(rowText(s, 2).substr(40), std::string(24, ' ') + "ENGINE TEST FORM");
        EXPECT_EQ(rowForegrounds(s, 2).substr(40), std::string(40, 'A'));
        EXPECT_EQ(rowText(s, 3).substr(40), std::string(27, ' ') + "PAGE 01 OF 03");
        EXPECT_EQ(highlightedField(s), 4);
        EXPECT_EQ(fieldOnScreen(s, 4), "       250");
        EXPECT_EQ(rowForegrounds(s, 7).substr(4, 12), std::string(12, 'B'));  // label in 11
        EXPECT_EQ(rowText(s, 24).substr(52, 17), "TOTAL:        250");
    });
    keys({key(kEsc)});
    run();
    EXPECT_EQ(hookLog, (std::vector<std::string>{
                           "afterLoad size=67 field4=[       250] colours=11,0",
                           "paintPage 1",
                           "afterOpen highlighted=0",
                           "afterEdit 4 old=250 before=[       250] now=[       250]",
                       }));
}

TEST_F(EngineTest, EditedFieldIsShownInNormalColoursWhateverTheHookLeft) {
    FormDefinition definition = kTestForm;
    definition.afterEdit = [](FormState& form, int16_t, double, std::string_view) {
        form.console.setColors(12, 1);
    };
    const FieldSpec& place = kFields[4 - kTestForm.firstFieldNumber];
    backend.pushText("7\r");
    backend.pushCheck([&place](const Screen& s) {
        const auto cells = [&](const std::string& row) {
            return row.substr(place.column - 1, place.width);
        };
        EXPECT_EQ(cells(rowText(s, place.row)), "         7");
        EXPECT_EQ(cells(rowForegrounds(s, place.row)), std::string(place.width, 'F'));
        EXPECT_EQ(cells(rowBackgrounds(s, place.row)), std::string(place.width, '0'));
    });
    keys({key(kEsc)});
    run(definition);
}

TEST_F(EngineTest, FrameBlanksThePageAreaOnlyWhenTheFormAsksForIt) {
    for (bool blanks : {true, false}) {
        SCOPED_TRACE(blanks ? "blanking frame" : "plain frame");
        MemoryBackend backend;
        Console console(backend);
        console.setColors(7, 0);
        console.clearScreen();
        for (int16_t row = 1; row <= 25; ++row) {
            console.moveTo(row, 1);
            console.write(std::string(80, 'X'));
        }
        FormDefinition definition = kTestForm;
        definition.frameBlanksPageArea = blanks;
        definition.paintPage = nullptr;
        definition.afterOpen = nullptr;
        backend.pushCheck([blanks](const Screen& s) {
            EXPECT_EQ(rowText(s, 1), std::string(80, 'X'));
            EXPECT_EQ(rowText(s, 25), std::string(80, 'X'));
            EXPECT_EQ(rowText(s, 20), std::string(80, blanks ? ' ' : 'X'));
            EXPECT_EQ(rowForegrounds(s, 20), std::string(80, blanks ? 'A' : '7'));
        });
        backend.pushKey(key(kEsc));
        FormEngine(console, definition, kCasePath);
    }
}

TEST_F(EngineTest, FieldsWrapWithinThePageAndPagesWrapAroundTheForm) {
    using P = PageEntryField;
    const KeyInput enter = key(kEnter), up = scan(kUp), down = scan(kDown);
    const KeyInput pageUp = scan(kPageUp), pageDown = scan(kPageDown);
    const struct {
        const char* name;
        P onPageUp, onPageDown;
        std::vector<KeyInput> keys;
        int page, field;
    } cases[] = {
        {"start", P::Last, P::First, {}, 1, 4},
        {"Enter on the last field", P::First, P::First, {enter, enter}, 1, 3},
        {"Down on the last field", P::First, P::First, {down, down}, 1, 3},
        {"Up on the first field", P::First, P::First, {up, up}, 1, 5},
        {"Page Down, first field", P::Last, P::First, {pageDown}, 2, 6},
        {"Page Down, last field", P::First, P::Last, {pageDown}, 2, 8},
        {"Page Down past the last page", P::Last, P::First, {pageDown, pageDown, pageDown}, 1, 3},
        {"... to its last field", P::First, P::Last, {pageDown, pageDown, pageDown}, 1, 5},
        {"Page Up before page 1, then to page 2", P::Last, P::First, {pageUp, pageUp}, 2, 8},
        {"... to its first field", P::First, P::Last, {pageUp, pageUp}, 2, 6},
        {"Enter and Up on a one-field page", P::Last, P::First, {pageUp, enter, up}, 3, 9},
        {"fields wrap on page 2 too", P::Last, P::First, {pageDown, up}, 2, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryBackend backend;
        Console console(backend);
        FormDefinition definition = kTestForm;
        definition.onPageUp = c.onPageUp;
        definition.onPageDown = c.onPageDown;
        for (const KeyInput& k : c.keys) backend.pushKey(k);
        backend.pushCheck([&c](const Screen& s) {
            EXPECT_EQ(shownPage(s), c.page);
            EXPECT_EQ(highlightedField(s), c.field);
        });
        backend.pushKey(key(kEsc));
        FormEngine(console, definition, kCasePath);
    }
}

TEST_F(EngineTest, CodesTheEngineIgnoresKeepTheFieldAndTheNextDigitReplacesTheValue) {
    const struct {
        const char* name;
        KeyInput key;
    } cases[] = {
        {"Tab", key(kTab)},       {"Ctrl+P", key(16)},      {"Ctrl+D", key(4)},
        {"F2", scan(kF2)},        {"F3", scan(61)},         {"F4", scan(62)},
        {"F5", scan(63)},         {"F6", scan(64)},         {"F7", scan(65)},
        {"F8", scan(66)},         {"F9", scan(67)},         {"F10", scan(68)},
        {"Ctrl+PgUp", scan(132)}, {"Ctrl+PgDn", scan(118)}, {"Ctrl+F7", scan(100)},
        {"Alt+F7", scan(110)},
    };
    FormDefinition definition = kTestForm;
    definition.dialect = kWageplanDialect;  // every one of these keys ends its editors
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dataFile(), record({{4, "       250"}}));
        MemoryBackend backend;
        Console console(backend);
        backend.pushText("1");
        backend.pushKey(c.key);
        backend.pushCheck([](const Screen& s) {
            EXPECT_EQ(shownPage(s), 1);
            EXPECT_EQ(highlightedField(s), 4);
            EXPECT_EQ(fieldOnScreen(s, 4), "         1");
        });
        backend.pushText("7");
        backend.pushKey(key(kEsc));
        FormEngine(console, definition, kCasePath);
        EXPECT_EQ(readFile(dataFile()).substr(8, 10), "         7");
    }
}

TEST_F(EngineTest, HelpRoundTripRepaintsThePageAndKeepsTheFieldAndItsEdit) {
    writeFile(dir_ / "ENGTEST.OVL", std::string("FORM HEADING").append(68, ' ') +
                                         std::string("FIELD FOUR HELP").append(65, ' ') +
                                         std::string("PAGE ONE HELP").append(67, ' '));
    writeFile(dir_ / "HELPGENL.OVL", "");
    writeFile(dataFile(), record({{3, "NAME    "}, {10, "         0"}}));
    backend.pushText("55");
    keys({scan(kF1)});
    backend.pushCheck([](const Screen& s) {
        EXPECT_EQ(rowText(s, 21).substr(24, 32), "  DISPLAY GENERAL  INFORMATION  ");
        EXPECT_EQ(highlightedField(s), 0);
    });
    keys({scan(kDown), key(kEnter)});  // the page and item help names the page and the field
    backend.pushCheck([](const Screen& s) {
        EXPECT_TRUE(rowText(s, 7).starts_with("PAGE ONE HELP"));
        EXPECT_TRUE(rowText(s, 12).starts_with("FIELD FOUR HELP"));
    });
    keys({key(kEsc)});
    backend.pushCheck([](const Screen& s) {
        EXPECT_EQ(shownPage(s), 1);
        EXPECT_EQ(rowText(s, 21), std::string(80, ' '));
        EXPECT_EQ(rowText(s, 6).substr(4, 24), "NAME.......>   NAME     ");
        EXPECT_EQ(highlightedField(s), 4);
        EXPECT_EQ(fieldOnScreen(s, 4), "        55");
        EXPECT_EQ(rowText(s, 24).substr(52, 17), "TOTAL:         55");
    });
    keys({key(kEsc)});
    run();
    EXPECT_EQ(hookLog, (std::vector<std::string>{
                           "afterLoad size=63 field4=[__________] colours=11,0",
                           "paintPage 1",
                           "afterOpen highlighted=0",
                           "afterEdit 4 old=0 before=[__________] now=[        55]",
                           "paintPage 1",
                           "afterHelp",
                           "afterEdit 4 old=55 before=[        55] now=[        55]",
                       }));
    EXPECT_EQ(readFile(dataFile()).substr(8, 10), "        55");
}

TEST_F(EngineTest, AfterEditGetsTheOldValueAndTheTextBeforeTheEdit) {
    writeFile(dataFile(), record({{3, "ABC     "}, {4, "       250"}, {10, "       250"}}));
    backend.pushText("300");
    keys({scan(kUp)});
    backend.pushText("Z");
    keys({key(kEnter), scan(kPageDown), key(kEsc)});
    run();
    EXPECT_EQ(hookLog, (std::vector<std::string>{
                           "afterLoad size=63 field4=[       250] colours=11,0",
                           "paintPage 1",
                           "afterOpen highlighted=0",
                           "afterEdit 4 old=250 before=[       250] now=[       300]",
                           "afterEdit 3 old=0 before=[ABC     ] now=[ZBC     ]",
                           "afterEdit 4 old=300 before=[       300] now=[       300]",
                           "paintPage 2",
                           "afterEdit 6 old=0 before=[____] now=[____]",
                       }));
    EXPECT_EQ(readFile(dataFile()),
              record({{3, "ZBC     "}, {4, "       300"}, {10, "       300"}}));
}

TEST_F(EngineTest, OldValueFollowsReformattingAndRounding) {
    const std::string zeros(10, '\0');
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
    for (const auto& c : cases) {
        SCOPED_TRACE("[" + visible(c.stored) + "] reformat=" + std::to_string(c.reformat) +
                     " round=" + std::to_string(c.round));
        hookLog.clear();
        writeFile(dataFile(), record({{4, c.stored}}));
        FormDefinition definition = kTestForm;
        definition.reformatNumeric = c.reformat;
        definition.roundOldValue = c.round;
        MemoryBackend backend;
        Console console(backend);
        backend.pushCheck([&c](const Screen& s) {  // shown as stored until edited
            std::string shown = c.stored;
            for (char& ch : shown) ch = ch == '\0' ? ' ' : ch;
            EXPECT_EQ(fieldOnScreen(s, 4), shown);
        });
        backend.pushKey(key(kEsc));
        FormEngine(console, definition, kCasePath);
        ASSERT_EQ(hookLog.size(), 4u);
        EXPECT_TRUE(hookLog[3].starts_with("afterEdit 4 old=" + std::string(c.old) + " "))
            << hookLog[3];
        EXPECT_EQ(readFile(dataFile()).substr(8, 10), c.saved);
    }
}

TEST_F(EngineTest, TenDigitAmountMovesItsTotalByItsTrueChange) {
    FormDefinition definition = kTestForm;
    definition.roundOldValue = true;
    writeFile(dataFile(), record({{4, "9999999999"}, {10, "9999999999"}}));
    backend.pushText("1");
    keys({key(kEsc)});
    run(definition);
    EXPECT_EQ(readFile(dataFile()), record({{4, "         1"}, {10, "         1"}}));
}

TEST_F(EngineTest, CursorIsHiddenBeforeSavingOnlyWhenTheFormAsksForIt) {
    for (bool hide : {true, false}) {
        SCOPED_TRACE(hide ? "hidden" : "left visible");
        FormDefinition definition = kTestForm;
        definition.hideCursorBeforeSave = hide;
        MemoryBackend backend;
        Console console(backend);
        backend.pushKey(key(kEsc));
        FormEngine(console, definition, kCasePath);
        EXPECT_EQ(backend.presented().cursorVisible, !hide);
    }
}

}  // namespace
}  // namespace shell::engine_test
