#include "case_list_screen.h"

#include <gtest/gtest.h>

#include "memory_backend.h"
#include "scan_codes.h"

namespace casedesk {
namespace {

using shell::rowBackgrounds;
using shell::rowText;
using shell::Screen;

std::string padded(std::string text) {
    text.resize(shell::kColumns, ' ');
    return text;
}

// The fixture directory: three cases, their forms and when each was last changed.
CaseListing fixture() {
    return {"C:\\CASES\\",
            {{"ALVAREZ", {"2024-05-03 21:14", "", "", "2024-05-04 08:02"}},
             {"garcia", {"", "2024-05-05 10:00", "", ""}},
             {"SMITH",
              {"2024-04-01 09:30", "2024-04-02 10:30", "2024-04-03 11:30", "2024-04-04 12:30"}}},
            ""};
}

struct CaseListScreenTest : ::testing::Test {
    shell::MemoryBackend backend;
    shell::Console console{backend};
    CaseListing listing = fixture();
    std::vector<std::string> removals;  // "NAME PROGRAM" as asked
    std::string removalSays =
        "WAGEPLAN is removed from C:\\CASES\\SMITH: its file is now "
        "SMITH.I13.removed.";
    CaseListActions actions{
        [this] { return listing; },
        [this](const std::string& name, std::string_view program) {
            removals.push_back(name + " " + std::string(program));
            return removalSays;
        },
    };

    void key(unsigned char scanCode) { backend.pushExtended(scanCode); }
    void ordinary(unsigned char c) { backend.pushKey(shell::ordinaryKey(c)); }
    std::optional<CasePick> run() {
        std::optional<CasePick> pick = runCaseList(console, listing, actions);
        EXPECT_TRUE(backend.scriptDone());
        return pick;
    }
    // Cells 3 to 12 of a row (the name) highlighted.
    static bool nameHighlighted(const Screen& s, int row) {
        return rowBackgrounds(s, row).substr(2, 10) == std::string(10, '7');
    }
};

TEST_F(CaseListScreenTest, ShowsTheCasesByNameWithTheirFormsAndDates) {
    backend.pushCheck([](const Screen& s) {
        // clang-format off
        const struct {
            int row;
            std::string text;
        } rows[] = {
            {2,  padded(std::string(36, ' ') + "CASEDESK")},
            {3,  padded(std::string(28, ' ') + "CASE AND FORM SELECTION")},
            {5,  padded("  Cases in C:\\CASES\\" + std::string(53, ' ') + "3 cases")},
            {7,  padded("   Case      WAGEPLAN         BIZLEDGR         SECFACTS         FIRMLEDG")},
            {8,  "   ALVAREZ   2024-05-03 21:14                                   2024-05-04 08:02"},
            {9,  padded("   garcia                     2024-05-05 10:00")},
            {10, "   SMITH     2024-04-01 09:30 2024-04-02 10:30 2024-04-03 11:30 2024-04-04 12:30"},
            {11, padded("")},
            {22, padded("")},
            {23, padded("  Type a name's start to find it   Enter: take the case   Left/Right: its forms")},
            {24, padded("")},
            {25, "ESC=Quit" + std::string(60, ' ') + "ENTER=Select"},
        };
        // clang-format on
        for (const auto& r : rows) EXPECT_EQ(rowText(s, r.row), r.text) << "row " << r.row;
        EXPECT_TRUE(nameHighlighted(s, 8));
        EXPECT_EQ(rowBackgrounds(s, 8).substr(13), std::string(67, '0'));
        EXPECT_FALSE(s.cursorVisible);
    });
    ordinary(shell::key::Esc);
    EXPECT_FALSE(run());
}

// Typing the start of a name, in either case, finds the first case it starts; one that no case
// starts leaves the current case and says Enter starts it as a new one. Backspace takes back.
TEST_F(CaseListScreenTest, TypingTheStartOfANameFindsTheFirstCaseItStarts) {
    // clang-format off
    const struct {
        std::string typed;
        int backspaces;
        int currentRow;
        std::string findRow;
    } cases[] = {
        {"s",      0, 10, "  Find: s"},
        {"G",      0, 9,  "  Find: G"},
        {"GAR",    0, 9,  "  Find: GAR"},
        {"GARX",   0, 9,  "  Find: GARX   no case starts so: Enter starts it as a new case"},
        {"GARX",   1, 9,  "  Find: GAR"},
        {"A",      1, 8,  ""},
        {"?*",     0, 8,  ""},  // no characters of a name
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        backend.pushText(c.typed);
        for (int i = 0; i < c.backspaces; ++i) ordinary(shell::key::Backspace);
        backend.pushCheck([&](const Screen& s) {
            EXPECT_TRUE(nameHighlighted(s, c.currentRow));
            EXPECT_EQ(rowText(s, 22), padded(c.findRow));
        });
        ordinary(shell::key::Esc);
        EXPECT_FALSE(run());
    }
}

// Enter takes the current case, with the form whose column it is on; a name typed that no case
// has is a new case only after a Y to the question that names it in full.
TEST_F(CaseListScreenTest, EnterPicksACaseAndANewOneOnlyAfterYes) {
    // clang-format off
    const struct {
        std::string typed;
        std::vector<unsigned char> moves;
        std::string question;  // row 24 after Enter; "" for none
        char answer;
        std::optional<std::string> name;
        std::string_view program;
    } cases[] = {
        {"",       {},                                       "", 0,   "ALVAREZ", ""},
        {"sm",     {},                                       "", 0,   "SMITH",   ""},
        {"",       {shell::scan::Down, shell::scan::Right},  "", 0,   "garcia",  "WAGEPLAN"},
        {"",       {shell::scan::End, shell::scan::Right, shell::scan::Right, shell::scan::Right,
                    shell::scan::Right, shell::scan::Right}, "", 0,   "SMITH",   "FIRMLEDG"},
        {"SMITHX", {}, "  Start a new case C:\\CASES\\SMITHX? Y/N", 'y', "SMITHX", ""},
        {"SMITHX", {}, "  Start a new case C:\\CASES\\SMITHX? Y/N", 'n', std::nullopt, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed + c.answer);
        for (const unsigned char move : c.moves) key(move);
        backend.pushText(c.typed);
        ordinary(shell::key::Enter);
        if (!c.question.empty()) {
            backend.pushCheck(
                [&](const Screen& s) { EXPECT_EQ(rowText(s, 24), padded(c.question)); });
            ordinary(static_cast<unsigned char>(c.answer));
        }
        if (!c.name) ordinary(shell::key::Esc);
        const std::optional<CasePick> pick = run();
        ASSERT_EQ(pick.has_value(), c.name.has_value());
        if (!pick) continue;
        EXPECT_EQ(pick->caseName, *c.name);
        EXPECT_EQ(pick->program, c.program);
    }
}

// A name too long for the question on one row: the question goes on the hint row, the name in
// full under it.
TEST_F(CaseListScreenTest, ALongNewCaseIsNamedInFullUnderTheQuestion) {
    listing.directory = "C:\\" + std::string(59, 'D') + "\\";
    backend.pushText("NEWCASE");
    ordinary(shell::key::Enter);
    backend.pushCheck([&](const Screen& s) {
        EXPECT_EQ(rowText(s, 23), padded("  Start a new case under the name below? Y/N"));
        EXPECT_EQ(rowText(s, 24), padded("  " + listing.directory + "NEWCASE"));
    });
    ordinary('Y');
    const std::optional<CasePick> pick = run();
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->caseName, "NEWCASE");
}

// Delete removes the form whose column is current after a Y, and the list is read again; on the
// name's column, or on a form the case lacks, it only says what to do.
TEST_F(CaseListScreenTest, DeleteRemovesTheFormOfTheColumnAfterYes) {
    // clang-format off
    const struct {
        std::vector<unsigned char> moves;
        std::string question;
        char answer;
        std::vector<std::string> removals;
        std::string message;
    } cases[] = {
        {{shell::scan::End, shell::scan::Right},
         "  Remove WAGEPLAN from C:\\CASES\\SMITH (its file is kept as .removed)? Y/N", 'y',
         {"SMITH WAGEPLAN"}, "WAGEPLAN is removed from C:\\CASES\\SMITH: its file is now SMITH.I13.removed."},
        {{shell::scan::End, shell::scan::Right},
         "  Remove WAGEPLAN from C:\\CASES\\SMITH (its file is kept as .removed)? Y/N", 'n', {}, ""},
        {{}, "", 0, {}, "Choose the form to remove with Left/Right first."},
        {{shell::scan::Right, shell::scan::Right}, "", 0, {}, "ALVAREZ has no BIZLEDGR form."},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message + c.answer);
        removals.clear();
        listing = fixture();
        for (const unsigned char move : c.moves) key(move);
        key(shell::scan::Delete);
        if (!c.question.empty()) {
            backend.pushCheck([&](const Screen& s) {
                EXPECT_EQ(rowText(s, 24), padded(c.question));
                // What is removed: the form's date of the current case.
                EXPECT_EQ(rowBackgrounds(s, 10).substr(13, 16), std::string(16, '7'));
                // The list read again afterwards shows the case without the form.
                listing.cases[2].changed[0].clear();
            });
            ordinary(static_cast<unsigned char>(c.answer));
        }
        backend.pushCheck([&](const Screen& s) {
            EXPECT_EQ(rowText(s, 24), padded(c.message.empty() ? "" : "  " + c.message));
            if (!c.removals.empty()) {
                EXPECT_EQ(rowText(s, 10).substr(0, 30), "   SMITH                      ");
            }
            EXPECT_EQ(rowText(s, 23),
                      padded(c.moves.empty() ? "  Type a name's start to find it   Enter: take the "
                                               "case   Left/Right: its forms"
                                             : "  Enter: take the case and this form   Delete: "
                                               "remove the form   Esc: back"));
        });
        ordinary(shell::key::Esc);
        EXPECT_FALSE(run());
        EXPECT_EQ(removals, c.removals);
    }
}

// More cases than rows: the list moves as little as keeps the current case in sight.
TEST_F(CaseListScreenTest, AListLongerThanTheScreenMovesWithTheCurrentCase) {
    listing.cases.clear();
    for (char c = 'A'; c <= 'T'; ++c) listing.cases.push_back({std::string("CASE") + c, {}});
    // clang-format off
    const struct {
        std::vector<unsigned char> moves;
        std::string typed;
        std::string row8, row21;
        int currentRow;
    } cases[] = {
        {{},                   "",      "   CASEA", "   CASEN", 8},
        {{shell::scan::End},   "",      "   CASEG", "   CASET", 21},
        {{shell::scan::PageDown}, "",   "   CASEB", "   CASEO", 21},
        {{shell::scan::End, shell::scan::PageUp}, "", "   CASEF", "   CASES", 8},
        {{},                   "CASEQ", "   CASED", "   CASEQ", 21},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row8 + c.typed);
        for (const unsigned char move : c.moves) key(move);
        backend.pushText(c.typed);
        backend.pushCheck([&](const Screen& s) {
            EXPECT_EQ(rowText(s, 8), padded(c.row8));
            EXPECT_EQ(rowText(s, 21), padded(c.row21));
            EXPECT_TRUE(nameHighlighted(s, c.currentRow));
            EXPECT_EQ(rowText(s, 5).substr(72), "20 cases");
        });
        ordinary(shell::key::Esc);
        EXPECT_FALSE(run());
    }
}

TEST_F(CaseListScreenTest, AnEmptyDirectoryAsksForANewCasesName) {
    listing.cases.clear();
    backend.pushCheck([](const Screen& s) {
        EXPECT_EQ(rowText(s, 8),
                  padded("   No case has a data file here yet: type the name of a new case."));
        EXPECT_EQ(rowText(s, 5).substr(72), " 0 cases");
    });
    ordinary(shell::key::Enter);
    backend.pushCheck([](const Screen& s) {
        EXPECT_EQ(rowText(s, 24), padded("  Type the name of the new case first."));
    });
    key(shell::scan::Delete);  // nothing to remove
    backend.pushCheck([](const Screen& s) { EXPECT_EQ(rowText(s, 24), padded("")); });
    ordinary(shell::key::Esc);
    EXPECT_FALSE(run());
}

}  // namespace
}  // namespace casedesk
