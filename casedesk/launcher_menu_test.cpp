#include "launcher_menu.h"

#include <gtest/gtest.h>

#include "memory_backend.h"
#include "scan_codes.h"

namespace casedesk {
namespace {

using shell::rowBackgrounds;
using shell::rowForegrounds;
using shell::rowText;
using shell::Screen;

// Fills a row out to the full screen width, so that a comparison with it also fails on text left
// over to the right of what is expected.
std::string padded(std::string text) {
    text.resize(shell::kColumns, ' ');
    return text;
}

// Holds one terminal, one console and the recorded calls for a whole test. The backend is declared
// before the console because the console is built on it. A test that runs the menu more than once
// has to clear the records between runs.
struct LauncherMenuTest : ::testing::Test {
    shell::MemoryBackend backend;
    shell::Console console{backend};
    CaseSelection sample{"C", "CASES\\", "SAMPLE"};
    std::vector<std::string> startsAsked;
    // Agrees to every start and notes the program asked about. It is a plain member handed over
    // when run() is called, so a test may assign another check before that.
    StartCheck anyForm = [this](std::string_view program, const CaseSelection&) {
        startsAsked.emplace_back(program);
        return std::string();
    };
    std::vector<CaseSelection> printed;
    std::string shownWhilePrinting;  // row 24 as the terminal showed it when the printer ran
    // Copies the presented row 24 at the moment of the call, which is how a test learns that the
    // progress message reached the terminal before printing began and not after it.
    CasePrinter printer = [this](const CaseSelection& selection) {
        printed.push_back(selection);
        shownWhilePrinting = rowText(backend.presented(), 24);
        return "Printed to /cases/" + selection.caseName + ".PDF";
    };

    void up(int times = 1) {
        for (int i = 0; i < times; ++i) backend.pushExtended(shell::scan::Up);
    }
    void down(int times = 1) {
        for (int i = 0; i < times; ++i) backend.pushExtended(shell::scan::Down);
    }
    void enter() { backend.pushKey(shell::ordinaryKey(shell::key::Enter)); }
    void esc() { backend.pushKey(shell::ordinaryKey(shell::key::Esc)); }
    // Everything the menu is to read must be queued before this call. The check on the script
    // catches a menu that returns early and leaves keys or screen checks unused, which would
    // otherwise let those checks pass unseen.
    MenuOutcome run(const CaseSelection& selection) {
        MenuOutcome outcome = runLauncherMenu(console, selection, anyForm, printer);
        EXPECT_TRUE(backend.scriptDone());
        return outcome;
    }
};

TEST_F(LauncherMenuTest, ShowsTheCaseTheFormsAndTheStatusLineInTheFormsColours) {
    backend.pushCheck([](const Screen& s) {
        // clang-format off
        const struct {
            int row;
            std::string text;
        } rows[] = {
            {2, padded(std::string(36, ' ') + "CASEDESK")},
            {3, padded(std::string(28, ' ') + "CASE AND FORM SELECTION")},
            {5, padded("  Drive letter     C")},
            {6, padded("  Case directory   CASES\\")},
            {7, padded("  Case name        SAMPLE")},
            {10, padded("  C:\\CASES\\SAMPLE")},
            {13, padded("   WAGEPLAN   CHAPTER 13 INCOME AND EXPENSES")},
            {14, padded("   BIZLEDGR   INCOME AND EXPENDITURES FOR A BUSINESS")},
            {16, padded("   FIRMLEDG   INCOME AND EXPENDITURES OF A CORPORATION OR PARTNERSHIP")},
            {17, padded("   Print      ALL FORMS OF THE CASE AS ONE PDF FILE")},
            {18, padded("   Quit")},
            {25, "ESC=Quit" + std::string(60, ' ') + "ENTER=Select"},
        };
        // clang-format on
        for (const auto& r : rows) EXPECT_EQ(rowText(s, r.row), r.text) << "row " << r.row;
        // Title green, labels cyan, values white, the current line highlighted.
        EXPECT_EQ(rowForegrounds(s, 2).substr(36, 8), "AAAAAAAA");
        // Colours are compared as one hexadecimal digit per cell. Offset 2 with length 14 is the
        // label "Case directory"; the value field begins at offset 19 and is 60 cells wide.
        EXPECT_EQ(rowForegrounds(s, 6).substr(2, 14), std::string(14, 'B'));
        EXPECT_EQ(rowForegrounds(s, 6).substr(19, 60), std::string(60, 'F'));
        EXPECT_EQ(rowBackgrounds(s, 6), std::string(80, '0'));
        // The highlight is 10 cells from offset 2: a blank, the eight letters of the name and
        // another blank. The title of the form beside it stays on the plain background.
        EXPECT_EQ(rowBackgrounds(s, 13),
                  std::string(2, '0') + std::string(10, '7') + std::string(68, '0'));
        EXPECT_EQ(rowForegrounds(s, 13).substr(2, 10), std::string(10, '0'));
        EXPECT_EQ(rowBackgrounds(s, 14), std::string(80, '0'));
        // The two key hints are 8 and 12 cells wide with 60 plain cells between them, which fills
        // the 80 columns; that is why row 25 needs no padding above.
        EXPECT_EQ(rowBackgrounds(s, 25),
                  std::string(8, '7') + std::string(60, '0') + std::string(12, '7'));
        EXPECT_EQ(rowForegrounds(s, 25).substr(0, 8), std::string(8, '0'));
        // The highlight is on a form, where there is no text to edit, so the cursor is hidden.
        EXPECT_FALSE(s.cursorVisible);
    });
    esc();
    const MenuOutcome outcome = run(sample);
    EXPECT_EQ(outcome.program, "");
    EXPECT_EQ(outcome.selection, sample);
}

TEST_F(LauncherMenuTest, EnterStartsTheHighlightedForm) {
    // clang-format off
    const struct {
        // Counted from the first form. The menu has nine lines (three fields, four forms, Print,
        // Quit) and the first form is the fourth, so 10 downs pass Quit, go round to the drive
        // letter and end one line below the start, on BIZLEDGR.
        int downs;
        std::string_view program;
    } cases[] = {
        {0, "WAGEPLAN"},
        {1, "BIZLEDGR"},
        {2, "SECFACTS"},
        {3, "FIRMLEDG"},
        {10, "BIZLEDGR"}
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.downs);
        startsAsked.clear();
        down(c.downs);
        enter();
        const MenuOutcome outcome = run(sample);
        EXPECT_EQ(outcome.program, c.program);
        EXPECT_EQ(outcome.selection, sample);
        // The start check is asked once, and only about the form under the highlight; moving over
        // the other forms asks nothing.
        EXPECT_EQ(startsAsked, std::vector<std::string>{std::string(c.program)});
    }
}

// Enter on Print prints the case as the menu shows it, edits included, and shows what the printer
// said; without a case name nothing is printed and the menu asks for one.
TEST_F(LauncherMenuTest, PrintLinePrintsTheCaseShownAndSaysWhere) {
    // clang-format off
    const struct {
        CaseSelection selection;
        const char* typedName;  // after the name, before Print
        size_t prints;
        std::string message;
    } cases[] = {
        {{"C", "CASES\\", "SAMPLE"}, "",  1, "  Printed to /cases/SAMPLE.PDF"},
        {{"C", "CASES\\", "SAMPLE"}, "2", 1, "  Printed to /cases/SAMPLE2.PDF"},
        {{"C", "CASES\\", ""},       "",  0, "  Type the name of the case first."},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection.caseName + c.typedName);
        printed.clear();
        shownWhilePrinting.clear();
        // With a name the menu starts on the first form, so one up reaches the name and five downs
        // reach Print. Without a name it starts on the name itself, so one up reaches the
        // directory and Print is six downs away.
        up();  // the case name, or from it the case directory
        // The cursor enters a field after its text, so "2" typed here turns SAMPLE into SAMPLE2.
        if (!c.selection.caseName.empty()) backend.pushText(c.typedName);
        down(c.selection.caseName.empty() ? 6 : 5);  // Print
        enter();
        backend.pushCheck([&](const Screen& s) {
            EXPECT_EQ(rowText(s, 24), padded(c.message));
            // After printing the highlight stays on Print; after a refusal it has moved to the
            // name field, so Print is back on the plain background.
            EXPECT_EQ(rowBackgrounds(s, 17).substr(2, 10),
                      std::string(10, c.prints == 0 ? '0' : '7'));
        });
        // Printing does not end the menu, so the script needs a key of its own to leave it.
        esc();
        EXPECT_EQ(run(c.selection).program, "");
        // Stops the test on a wrong count, because printed[0] is read below.
        ASSERT_EQ(printed.size(), c.prints);
        if (c.prints == 0) continue;
        EXPECT_EQ(printed[0].caseName, c.selection.caseName + c.typedName);
        EXPECT_EQ(shownWhilePrinting, padded("  Printing the forms of the case..."));
    }
}

TEST_F(LauncherMenuTest, QuitLineAndUpWrapAround) {
    up();   // from the first form to the case name
    up(3);  // case directory, drive letter, then round to Quit
    backend.pushCheck([](const Screen& s) {
        EXPECT_EQ(rowBackgrounds(s, 18).substr(2, 10), std::string(10, '7'));
        EXPECT_EQ(rowBackgrounds(s, 7), std::string(80, '0'));
    });
    enter();
    EXPECT_EQ(run(sample).program, "");
    // Enter on Quit ends the menu without consulting the start check.
    EXPECT_TRUE(startsAsked.empty());
}

TEST_F(LauncherMenuTest, EditsTheCaseAndShowsTheResultingPath) {
    up(3);  // drive letter
    backend.pushText("e");
    down();  // case directory: the cursor is after the text
    backend.pushCheck([](const Screen& s) {
        EXPECT_EQ(rowText(s, 5).substr(19, 1), "E");
        EXPECT_TRUE(s.cursorVisible);
        EXPECT_EQ(s.cursorShape, shell::CursorShape::Underline);
        EXPECT_EQ(s.cursorRow, 6);
        // The field's first column is 20 and "CASES\" has six characters, so the cursor behind
        // them is in column 26.
        EXPECT_EQ(s.cursorColumn, 26);
        // A highlighted field is marked over its whole width, not just under its text.
        EXPECT_EQ(rowBackgrounds(s, 6).substr(19, 60), std::string(60, '7'));
        EXPECT_EQ(rowForegrounds(s, 6).substr(19, 60), std::string(60, '0'));
    });
    backend.pushKey(shell::ordinaryKey(shell::key::Backspace));
    backend.pushText("2024");  // typed without the backslash: the name is glued on
    enter();                   // to the case name
    backend.pushExtended(shell::scan::Home);
    backend.pushText("X");
    backend.pushCheck([](const Screen& s) {
        EXPECT_EQ(rowText(s, 10), padded("  E:\\CASES2024XSAMPLE"));
        // Home put the cursor in column 20 and the inserted X moved it one to the right, leaving
        // SAMPLE behind it.
        EXPECT_EQ(s.cursorColumn, 21);
    });
    esc();
    const MenuOutcome outcome = run(sample);
    EXPECT_EQ(outcome.program, "");
    EXPECT_EQ(outcome.selection, (CaseSelection{"E", "CASES2024", "XSAMPLE"}));
}

TEST_F(LauncherMenuTest, AFormNeedsADriveLetterAndACaseName) {
    backend.pushCheck([](const Screen& s) {  // without a name the menu starts on the name
        EXPECT_EQ(rowBackgrounds(s, 7).substr(19, 8), std::string(8, '7'));
        EXPECT_EQ(rowBackgrounds(s, 13), std::string(80, '0'));
    });
    // From the name one down is the first form, so this Enter asks for a start that the missing
    // name must prevent.
    down();
    enter();  // no name: the highlight goes back to the name field
    backend.pushCheck([](const Screen& s) {
        EXPECT_EQ(rowText(s, 24), padded("  Type the name of the case first."));
        EXPECT_EQ(rowForegrounds(s, 24).substr(2, 10), std::string(10, 'E'));
        EXPECT_EQ(rowBackgrounds(s, 7).substr(19, 8), std::string(8, '7'));
    });
    backend.pushText("NEW");
    // Typing into a field clears the message of the refused start.
    backend.pushCheck([](const Screen& s) { EXPECT_EQ(rowText(s, 24), padded("")); });
    // From the name to the drive letter. Backspace can remove the letter because the cursor enters
    // the field behind it.
    up(2);
    backend.pushKey(shell::ordinaryKey(shell::key::Backspace));
    down(3);
    enter();  // no drive letter
    backend.pushCheck([](const Screen& s) {
        EXPECT_EQ(rowText(s, 24), padded("  Type the drive letter of the case first."));
        // The highlight has gone to the drive letter, so the "c" typed next lands in that field
        // without any arrow key.
        EXPECT_EQ(s.cursorRow, 5);
    });
    backend.pushText("c");
    down(3);
    enter();
    const MenuOutcome outcome = run({"C", "", ""});
    EXPECT_EQ(outcome.program, "WAGEPLAN");
    // The directory was left empty and the form started all the same: only the drive letter and
    // the name are required.
    EXPECT_EQ(outcome.selection, (CaseSelection{"C", "", "NEW"}));
}

TEST_F(LauncherMenuTest, WithoutACaseTheMenuStartsOnTheDriveLetter) {
    backend.pushCheck([](const Screen& s) {
        EXPECT_EQ(rowBackgrounds(s, 5).substr(19, 1), "7");
        EXPECT_EQ(s.cursorRow, 5);
        // An empty field has its cursor in the first column, 20.
        EXPECT_EQ(s.cursorColumn, 20);
    });
    // A typed drive letter does not move the highlight on by itself; each field is left with an
    // explicit down.
    backend.pushText("d");
    down();
    backend.pushText("CASES\\");
    down();
    backend.pushText("NEW");
    down();
    enter();
    const MenuOutcome outcome = run({"", "", ""});
    EXPECT_EQ(outcome.program, "WAGEPLAN");
    EXPECT_EQ(outcome.selection, (CaseSelection{"D", "CASES\\", "NEW"}));
}

TEST_F(LauncherMenuTest, AFormThatCannotStartIsReportedOnTheMenu) {
    // Replaces the recording check with one that refuses a single form, so startsAsked stays empty
    // in this test.
    anyForm = [](std::string_view program, const CaseSelection&) {
        return program == "SECFACTS" ? std::string("SECFACTS is missing.") : std::string();
    };
    down(2);
    enter();
    backend.pushCheck([](const Screen& s) {
        EXPECT_EQ(rowText(s, 24), padded("  SECFACTS is missing."));
        // Unlike a missing name or drive letter, a refusal by the check leaves the highlight on
        // the refused form, so one down from here reaches FIRMLEDG.
        EXPECT_EQ(rowBackgrounds(s, 15).substr(2, 10), std::string(10, '7'));
    });
    down();
    enter();
    EXPECT_EQ(run(sample).program, "FIRMLEDG");
}

}  // namespace
}  // namespace casedesk
