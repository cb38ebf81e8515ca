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

struct LauncherMenuTest : ::testing::Test {
    shell::MemoryBackend backend;
    shell::Console console{backend};
    CaseSelection sample{"C", "CASES\\", "SAMPLE"};
    std::vector<std::string> startsAsked;
    StartCheck anyForm = [this](std::string_view program, const CaseSelection&) {
        startsAsked.emplace_back(program);
        return std::string();
    };
    std::vector<CaseSelection> printed;
    std::vector<std::string> printedForms;  // "" for all of them
    std::string shownWhilePrinting;         // row 24 as the terminal showed it when the printer ran
    CasePrinter printer = [this](const CaseSelection& selection, std::string_view program) {
        printed.push_back(selection);
        printedForms.emplace_back(program);
        shownWhilePrinting = rowText(backend.presented(), 24);
        return "PDF written to /cases/" + selection.caseName + ".PDF";
    };

    // The case directory: the listing F2 shows, the forms each case has, the removals asked for.
    std::vector<CaseSelection> listedFor;
    CaseListing listing{"C:\\CASES\\",
                        {{"ALVAREZ", {"2024-05-03 21:14", "", "", "2024-05-04 08:02"}},
                         {"GARCIA", {"", "2024-05-05 10:00", "", ""}}},
                        ""};
    std::vector<std::string_view> caseForms;
    CaseDirectory directory{
        [this](const CaseSelection& selection) {
            listedFor.push_back(selection);
            return listing;
        },
        [this](const CaseSelection&) { return caseForms; },
        [](const CaseSelection&, std::string_view) { return std::string(); },
    };

    // The copies the shelf holds for any case; opening one says `restoreSays`.
    std::vector<UnsavedCopy> shelved;
    std::vector<std::string> restored, discarded;
    std::string restoreSays;
    UnsavedCopyShelf shelf{
        [this](const CaseSelection&) { return shelved; },
        [this](const UnsavedCopy& copy) {
            restored.push_back(copy.dosName);
            return restoreSays;
        },
        [this](const UnsavedCopy& copy) {
            discarded.push_back(copy.dosName);
            std::erase_if(shelved, [&](const UnsavedCopy& c) { return c.dosName == copy.dosName; });
            return std::string();
        },
    };
    static UnsavedCopy copyOf(std::string_view program, int number, std::string modified) {
        std::string name = "C:\\CASES\\SAMPLE.X.unsaved";
        if (number > 1) name += '.' + std::to_string(number);
        return {program, "C:\\CASES\\SAMPLE.X", name, std::move(modified)};
    }

    void up(int times = 1) {
        for (int i = 0; i < times; ++i) backend.pushExtended(shell::scan::Up);
    }
    void down(int times = 1) {
        for (int i = 0; i < times; ++i) backend.pushExtended(shell::scan::Down);
    }
    void enter() { backend.pushKey(shell::ordinaryKey(shell::key::Enter)); }
    void esc() { backend.pushKey(shell::ordinaryKey(shell::key::Esc)); }
    MenuOutcome run(const CaseSelection& selection) {
        MenuOutcome outcome =
            runLauncherMenu(console, selection, anyForm, printer, shelf, directory);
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
            {17, padded("   Print      THE CASE'S FORMS AS A PDF FILE")},
            {18, padded("   Quit")},
            {23, padded("  Up/Down: choose a line   Enter: start the form   F2: list of cases")},
            {24, padded("")},
            {25, "ESC=Quit" + std::string(60, ' ') + "ENTER=Select"},
        };
        // clang-format on
        for (const auto& r : rows) EXPECT_EQ(rowText(s, r.row), r.text) << "row " << r.row;
        // Title green, labels cyan, values white, the current line highlighted.
        EXPECT_EQ(rowForegrounds(s, 2).substr(36, 8), "AAAAAAAA");
        EXPECT_EQ(rowForegrounds(s, 6).substr(2, 14), std::string(14, 'B'));
        EXPECT_EQ(rowForegrounds(s, 6).substr(19, 60), std::string(60, 'F'));
        EXPECT_EQ(rowBackgrounds(s, 6), std::string(80, '0'));
        EXPECT_EQ(rowBackgrounds(s, 13),
                  std::string(2, '0') + std::string(10, '7') + std::string(68, '0'));
        EXPECT_EQ(rowForegrounds(s, 13).substr(2, 10), std::string(10, '0'));
        EXPECT_EQ(rowBackgrounds(s, 14), std::string(80, '0'));
        EXPECT_EQ(rowBackgrounds(s, 25),
                  std::string(8, '7') + std::string(60, '0') + std::string(12, '7'));
        EXPECT_EQ(rowForegrounds(s, 25).substr(0, 8), std::string(8, '0'));
        EXPECT_FALSE(s.cursorVisible);
    });
    esc();
    const MenuOutcome outcome = run(sample);
    EXPECT_EQ(outcome.program, "");
    EXPECT_EQ(outcome.selection, sample);
}

TEST_F(LauncherMenuTest, EnterStartsTheHighlightedForm) {
    caseForms = {"WAGEPLAN"};
    // clang-format off
    const struct {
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
        EXPECT_EQ(startsAsked, std::vector<std::string>{std::string(c.program)});
    }
}

// Enter on Print prints the case as the menu shows it, edits included, and shows what the printer
// said; without a case name nothing is printed and the menu asks for one. A case without any data
// file is printed without a question, for the printer to say so.
TEST_F(LauncherMenuTest, PrintLinePrintsTheCaseShownAndSaysWhere) {
    // clang-format off
    const struct {
        CaseSelection selection;
        const char* typedName;  // after the name, before Print
        size_t prints;
        std::string message;
    } cases[] = {
        {{"C", "CASES\\", "SAMPLE"}, "",  1, "  PDF written to /cases/SAMPLE.PDF"},
        {{"C", "CASES\\", "SAMPLE"}, "2", 1, "  PDF written to /cases/SAMPLE2.PDF"},
        {{"C", "CASES\\", ""},       "",  0, "  Type the name of the case first."},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection.caseName + c.typedName);
        printed.clear();
        shownWhilePrinting.clear();
        up();  // the case name, or from it the case directory
        if (!c.selection.caseName.empty()) backend.pushText(c.typedName);
        down(c.selection.caseName.empty() ? 6 : 5);  // Print
        enter();
        backend.pushCheck([&](const Screen& s) {
            EXPECT_EQ(rowText(s, 24), padded(c.message));
            EXPECT_EQ(rowBackgrounds(s, 17).substr(2, 10),
                      std::string(10, c.prints == 0 ? '0' : '7'));
        });
        esc();
        EXPECT_EQ(run(c.selection).program, "");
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
        EXPECT_EQ(s.cursorColumn, 26);
        EXPECT_EQ(rowBackgrounds(s, 6).substr(19, 60), std::string(60, '7'));
        EXPECT_EQ(rowForegrounds(s, 6).substr(19, 60), std::string(60, '0'));
    });
    backend.pushKey(shell::ordinaryKey(shell::key::Backspace));
    backend.pushText("2024");  // typed without the backslash: the name is glued on
    enter();                   // to the case name
    backend.pushExtended(shell::scan::Home);
    backend.pushText("X");
    backend.pushCheck([](const Screen& s) {
        EXPECT_EQ(rowText(s, 10), padded("  E:\\CASES2024XSAMPLE  (the directory is glued to the "
                                         "name: end it with \\)"));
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
    down();
    enter();  // no name: the highlight goes back to the name field
    backend.pushCheck([](const Screen& s) {
        EXPECT_EQ(rowText(s, 24), padded("  Type the name of the case first."));
        EXPECT_EQ(rowForegrounds(s, 24).substr(2, 10), std::string(10, 'E'));
        EXPECT_EQ(rowBackgrounds(s, 7).substr(19, 8), std::string(8, '7'));
    });
    backend.pushText("NEW");
    backend.pushCheck([](const Screen& s) { EXPECT_EQ(rowText(s, 24), padded("")); });
    up(2);
    backend.pushKey(shell::ordinaryKey(shell::key::Backspace));
    down(3);
    enter();  // no drive letter
    backend.pushCheck([](const Screen& s) {
        EXPECT_EQ(rowText(s, 24), padded("  Type the drive letter of the case first."));
        EXPECT_EQ(s.cursorRow, 5);
    });
    backend.pushText("c");
    down(3);
    enter();
    backend.pushCheck([](const Screen& s) {
        EXPECT_EQ(rowText(s, 24), padded("  Start a new case C:\\NEW? Y/N"));
    });
    backend.pushText("y");
    const MenuOutcome outcome = run({"C", "", ""});
    EXPECT_EQ(outcome.program, "WAGEPLAN");
    EXPECT_EQ(outcome.selection, (CaseSelection{"C", "", "NEW"}));
}

// A new package or desk: the menu says what to type, until the first key.
TEST_F(LauncherMenuTest, WithoutACaseTheMenuStartsOnTheDriveLetter) {
    backend.pushCheck([](const Screen& s) {
        EXPECT_EQ(rowBackgrounds(s, 5).substr(19, 1), "7");
        EXPECT_EQ(s.cursorRow, 5);
        EXPECT_EQ(s.cursorColumn, 20);
        EXPECT_EQ(rowText(s, 24), padded("  Type the drive, the directory (ending in \\) and the "
                                         "name, or F2 for the cases."));
    });
    backend.pushText("d");
    backend.pushCheck([](const Screen& s) { EXPECT_EQ(rowText(s, 24), padded("")); });
    down();
    backend.pushText("CASES\\");
    down();
    backend.pushText("NEW");
    down();
    enter();
    backend.pushText("Y");
    const MenuOutcome outcome = run({"", "", ""});
    EXPECT_EQ(outcome.program, "WAGEPLAN");
    EXPECT_EQ(outcome.selection, (CaseSelection{"D", "CASES\\", "NEW"}));
}

// The window's title follows the case on the menu, so that two desks' windows tell their cases
// apart; before a case is named it is the program's name alone.
TEST_F(LauncherMenuTest, TheWindowNamesTheCaseOnTheMenu) {
    const auto titleIs = [this](std::string title) {
        backend.pushCheck([this, title](const Screen&) { EXPECT_EQ(backend.title(), title); });
    };
    titleIs("CASEDESK");
    backend.pushText("d");
    down();
    backend.pushText("CASES\\");
    titleIs("CASEDESK");
    down();
    backend.pushText("NEW");
    titleIs("CASEDESK - D:\\CASES\\NEW");
    esc();
    run({"", "", ""});
}

// A name typed wrong would start an empty case: a case without a data file of any form starts
// only after a Y to the question that names it in full (on the path line where the row is too
// short), asked once the start check agrees; anything else stays on the menu.
TEST_F(LauncherMenuTest, ANewCaseStartsOnlyAfterAY) {
    const std::string longDirectory = std::string(52, 'D') + "\\";
    // clang-format off
    const struct {
        CaseSelection selection;
        std::string question;
    } cases[] = {
        {{"C", "CASES\\", "SMTIH"},   "  Start a new case C:\\CASES\\SMTIH? Y/N"},
        {{"C", longDirectory, "SMTIH"}, "  Start a new case, the path above? Y/N"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        startsAsked.clear();
        enter();
        backend.pushCheck([&](const Screen& s) { EXPECT_EQ(rowText(s, 24), padded(c.question)); });
        backend.pushText("n");
        backend.pushCheck([](const Screen& s) { EXPECT_EQ(rowText(s, 24), padded("")); });
        enter();
        backend.pushText("y");
        const MenuOutcome outcome = run(c.selection);
        EXPECT_EQ(outcome.program, "WAGEPLAN");
        EXPECT_EQ(startsAsked, (std::vector<std::string>{"WAGEPLAN", "WAGEPLAN"}));
    }
    // A case that cannot start (its directory missing, say) is not asked about.
    anyForm = [](std::string_view, const CaseSelection&) { return std::string("Not now."); };
    enter();
    backend.pushCheck([](const Screen& s) { EXPECT_EQ(rowText(s, 24), padded("  Not now.")); });
    esc();
    EXPECT_EQ(run({"C", "CASES\\", "SMTIH"}).program, "");
}

TEST_F(LauncherMenuTest, AFormThatCannotStartIsReportedOnTheMenu) {
    caseForms = {"SECFACTS"};
    anyForm = [](std::string_view program, const CaseSelection&) {
        return program == "SECFACTS" ? std::string("SECFACTS is missing.") : std::string();
    };
    down(2);
    enter();
    backend.pushCheck([](const Screen& s) {
        EXPECT_EQ(rowText(s, 24), padded("  SECFACTS is missing."));
        EXPECT_EQ(rowBackgrounds(s, 15).substr(2, 10), std::string(10, '7'));
    });
    down();
    enter();
    EXPECT_EQ(run(sample).program, "FIRMLEDG");
}

// The copies' lines stand under the forms and push Print and Quit down, as many as fit above the
// hint; the last one shown counts those left out. On a copy line the hint says what Enter and
// Delete do.
TEST_F(LauncherMenuTest, CopiesOfTypingStandUnderTheFormsAndPushPrintAndQuitDown) {
    const std::string print = padded("   Print      THE CASE'S FORMS AS A PDF FILE");
    const std::string quit = padded("   Quit");
    const std::string hint =
        padded("  Up/Down: choose a line   Enter: open the copy in its form   Delete: discard it");
    auto line = [](const std::string& text) { return padded("   Unsaved    " + text); };
    // clang-format off
    const struct {
        int copies;
        std::vector<std::string> rows;  // from row 17 down to row 22
    } cases[] = {
        {1, {line("WAGEPLAN AS TYPED, KEPT 2024-05-03 21:14"), print, quit, padded(""), padded(""),
             padded("")}},
        {2, {line("WAGEPLAN AS TYPED, KEPT 2024-05-03 21:14"),
             line("BIZLEDGR AS TYPED, KEPT 2024-05-04 08:02"), print, quit, padded(""),
             padded("")}},
        {5, {line("WAGEPLAN AS TYPED, KEPT 2024-05-03 21:14"),
             line("BIZLEDGR AS TYPED, KEPT 2024-05-04 08:02"),
             line("SECFACTS AS TYPED, KEPT 2024-05-05 10:00"),
             line("FIRMLEDG AS TYPED, KEPT 2024-05-06 11:11 (1 MORE)"), print, quit}},
    };
    // clang-format on
    const UnsavedCopy all[] = {
        copyOf("WAGEPLAN", 1, "2024-05-03 21:14"), copyOf("BIZLEDGR", 1, "2024-05-04 08:02"),
        copyOf("SECFACTS", 1, "2024-05-05 10:00"), copyOf("FIRMLEDG", 1, "2024-05-06 11:11"),
        copyOf("FIRMLEDG", 2, "2024-05-06 11:12")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copies);
        shelved.assign(all, all + c.copies);
        down(4);  // from WAGEPLAN to the first copy
        backend.pushCheck([&](const Screen& s) {
            EXPECT_EQ(rowText(s, 16).substr(0, 13), "   FIRMLEDG  ");
            for (size_t i = 0; i < c.rows.size(); ++i)
                EXPECT_EQ(rowText(s, static_cast<int>(17 + i)), c.rows[i]) << "row " << 17 + i;
            EXPECT_EQ(rowBackgrounds(s, 17).substr(2, 10), std::string(10, '7'));
            EXPECT_EQ(rowForegrounds(s, 17).substr(14, 8), std::string(8, 'B'));
            EXPECT_EQ(rowText(s, 23), hint);
            EXPECT_EQ(rowText(s, 25).substr(68), "ENTER=Select");
        });
        up(5);  // back over the first form to the case name: the usual hint again
        backend.pushCheck([](const Screen& s) {
            EXPECT_EQ(rowText(s, 23), padded("  Type to change the case   Up/Down: choose a line   "
                                             "F2: list of cases"));
        });
        esc();
        EXPECT_EQ(run(sample).program, "");
    }
}

// Enter on a copy starts its form once the form can start and the copy is its data file again;
// when either says no, the menu shows why and starts nothing.
TEST_F(LauncherMenuTest, EnterOnACopyRestoresItAndStartsItsForm) {
    // clang-format off
    const struct {
        const char* refusedStart;  // what the start check says for FIRMLEDG
        std::string restoreSays;
        std::string_view program;
        size_t restores;
        std::string message;
    } cases[] = {
        {"", "", "FIRMLEDG", 1, ""},
        {"FIRMLEDG is missing.", "", "", 0, "FIRMLEDG is missing."},
        {"", "Not opened: this case is open in another program; close it there first", "", 1,
         "Not opened: this case is open in another program; close it there first"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        restored.clear();
        restoreSays = c.restoreSays;
        shelved = {copyOf("WAGEPLAN", 1, "2024-05-03 21:14"),
                   copyOf("FIRMLEDG", 2, "2024-05-06 11:12")};
        anyForm = [&](std::string_view program, const CaseSelection&) {
            return program == "FIRMLEDG" ? std::string(c.refusedStart) : std::string();
        };
        down(5);
        enter();
        if (c.program.empty()) {
            backend.pushCheck([&](const Screen& s) {
                EXPECT_EQ(rowText(s, 24), padded("  " + c.message));
                EXPECT_EQ(rowBackgrounds(s, 18).substr(2, 10), std::string(10, '7'));
            });
            esc();
        }
        const MenuOutcome outcome = run(sample);
        EXPECT_EQ(outcome.program, c.program);
        EXPECT_EQ(restored, std::vector<std::string>(c.restores, "C:\\CASES\\SAMPLE.X.unsaved.2"));
    }
}

// Delete on a copy asks on the message row; only Y discards it, and its line goes.
TEST_F(LauncherMenuTest, DeleteOnACopyDiscardsItAfterYes) {
    // clang-format off
    const struct {
        char answer;
        size_t discards;
        std::string message;  // after the answer
        std::string row18;
    } cases[] = {
        {'n', 0, "", padded("   Unsaved    FIRMLEDG AS TYPED, KEPT 2024-05-06 11:12")},
        {'y', 1, "The unsaved FIRMLEDG copy of 2024-05-06 11:12 is discarded.",
         padded("   Print      THE CASE'S FORMS AS A PDF FILE")},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        discarded.clear();
        shelved = {copyOf("WAGEPLAN", 1, "2024-05-03 21:14"),
                   copyOf("FIRMLEDG", 2, "2024-05-06 11:12")};
        down(5);
        backend.pushExtended(shell::scan::Delete);
        backend.pushCheck([](const Screen& s) {
            EXPECT_EQ(rowText(s, 24),
                      padded("  Discard the unsaved FIRMLEDG copy of 2024-05-06 11:12? Y/N"));
        });
        backend.pushKey(shell::ordinaryKey(static_cast<unsigned char>(c.answer)));
        backend.pushCheck([&](const Screen& s) {
            EXPECT_EQ(rowText(s, 24), padded(c.message.empty() ? "" : "  " + c.message));
            EXPECT_EQ(rowText(s, 18), c.row18);
            // The current line: the copy kept, or the one left above it.
            EXPECT_EQ(rowBackgrounds(s, c.discards == 0 ? 18 : 17).substr(2, 10),
                      std::string(10, '7'));
        });
        esc();
        EXPECT_EQ(run(sample).program, "");
        EXPECT_EQ(discarded, std::vector<std::string>(c.discards, "C:\\CASES\\SAMPLE.X.unsaved.2"));
    }
}

// Print asks which of the forms the case has go into the PDF: Left and Right (round at either
// end) choose, Enter prints, Esc prints nothing.
TEST_F(LauncherMenuTest, PrintAsksWhichOfTheCasesFormsToPrint) {
    caseForms = {"WAGEPLAN", "FIRMLEDG"};
    // clang-format off
    const struct {
        std::vector<unsigned char> moves;  // scan codes after the question
        bool escape;
        std::vector<std::string> printed;
        std::string message;
    } cases[] = {
        {{},                                          false, {""},         "  PDF written to /cases/SAMPLE.PDF"},
        {{shell::scan::Right},                        false, {"WAGEPLAN"}, "  PDF written to /cases/SAMPLE.PDF"},
        {{shell::scan::Right, shell::scan::Right},    false, {"FIRMLEDG"}, "  PDF written to /cases/SAMPLE.PDF"},
        {{shell::scan::Left},                         false, {"FIRMLEDG"}, "  PDF written to /cases/SAMPLE.PDF"},
        {{shell::scan::Right, shell::scan::Right, shell::scan::Right}, false, {""}, "  PDF written to /cases/SAMPLE.PDF"},
        {{shell::scan::Right},                        true,  {},           ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moves.size());
        printedForms.clear();
        down(4);  // Print
        enter();
        backend.pushCheck([](const Screen& s) {
            EXPECT_EQ(rowText(s, 24), padded("  Print which forms?   All   WAGEPLAN   FIRMLEDG"));
            EXPECT_EQ(rowBackgrounds(s, 24).substr(22, 5), std::string(5, '7'));
            EXPECT_EQ(rowBackgrounds(s, 24).substr(28, 10), std::string(10, '0'));
            EXPECT_EQ(rowText(s, 23), padded("  Left/Right: choose the forms   Enter: write their "
                                             "PDF   Esc: print nothing"));
        });
        for (const unsigned char move : c.moves) backend.pushExtended(move);
        if (c.escape) {
            esc();
        } else {
            enter();
        }
        backend.pushCheck([&](const Screen& s) {
            EXPECT_EQ(rowText(s, 24), padded(c.message));
            EXPECT_EQ(rowText(s, 23),
                      padded("  Up/Down: choose a line   Enter: choose the forms to "
                             "print   F2: list of cases"));
        });
        esc();
        EXPECT_EQ(run(sample).program, "");
        EXPECT_EQ(printedForms, c.printed);
    }
}

// F2 lists the cases of the directory the menu shows (a directory glued to the name read as the
// one meant); the case picked there becomes the menu's, on the form it was picked at, and Esc
// there changes nothing.
TEST_F(LauncherMenuTest, F2ListsTheCasesAndThePickedOneBecomesTheMenusCase) {
    // clang-format off
    const struct {
        CaseSelection selection;
        std::vector<unsigned char> keys;  // in the list: scan codes, or an ordinary key with 0x80
        CaseSelection listed;
        CaseSelection outcome;
        int currentRow;  // of the menu afterwards
    } cases[] = {
        {{"C", "CASES\\", "SAMPLE"}, {shell::key::Enter | 0x80},
         {"C", "CASES\\", "SAMPLE"}, {"C", "CASES\\", "ALVAREZ"}, 13},
        {{"C", "CASES", "SAMPLE"},   {shell::scan::Down, shell::scan::Right, shell::scan::Right, shell::key::Enter | 0x80},
         {"C", "CASES\\", "SAMPLE"}, {"C", "CASES\\", "GARCIA"},  14},
        {{"C", "CASES\\", "SAMPLE"}, {shell::key::Esc | 0x80},
         {"C", "CASES\\", "SAMPLE"}, {"C", "CASES\\", "SAMPLE"},  13},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome.caseName);
        listedFor.clear();
        backend.pushExtended(shell::scan::F2);
        backend.pushCheck([](const Screen& s) {
            EXPECT_EQ(rowText(s, 5).substr(0, 20), "  Cases in C:\\CASES\\");
        });
        for (const unsigned char key : c.keys) {
            if (key & 0x80) {
                backend.pushKey(shell::ordinaryKey(static_cast<unsigned char>(key & 0x7F)));
            } else {
                backend.pushExtended(key);
            }
        }
        backend.pushCheck([&](const Screen& s) {
            EXPECT_EQ(rowText(s, 7), padded("  Case name        " + c.outcome.caseName));
            EXPECT_EQ(rowBackgrounds(s, c.currentRow).substr(2, 10), std::string(10, '7'));
        });
        esc();
        EXPECT_EQ(run(c.selection).selection, c.outcome);
        EXPECT_EQ(listedFor, std::vector<CaseSelection>{c.listed});
    }
}

// Without a drive letter, or with a directory that cannot be listed, F2 stays on the menu and says
// why.
TEST_F(LauncherMenuTest, F2SaysWhyThereIsNoList) {
    // clang-format off
    const struct {
        CaseSelection selection;
        std::string problem;
        std::string message;
        int cursorRow;
    } cases[] = {
        {{"", "CASES\\", "SAMPLE"}, "", "Type the drive letter of the case first.", 5},
        {{"C", "NOSUCH\\", "SAMPLE"}, "The case directory C:\\NOSUCH\\ does not exist.",
         "The case directory C:\\NOSUCH\\ does not exist.", 7},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        listing.problem = c.problem;
        up();  // the case name
        backend.pushExtended(shell::scan::F2);
        backend.pushCheck([&](const Screen& s) {
            EXPECT_EQ(rowText(s, 3).substr(28, 23), "CASE AND FORM SELECTION");
            EXPECT_EQ(rowText(s, 9), padded("  Case path"));
            EXPECT_EQ(rowText(s, 24), padded("  " + c.message));
            EXPECT_EQ(s.cursorRow, c.cursorRow);
        });
        esc();
        EXPECT_EQ(run(c.selection).program, "");
    }
}

// A directory without its closing separator is glued to the name: the path line says so beside
// the path, or under it where the row has no room, in light red.
TEST_F(LauncherMenuTest, ADirectoryGluedToTheNameIsMarkedOnThePathLine) {
    const std::string note = "(the directory is glued to the name: end it with \\)";
    const std::string longDirectory(40, 'D');
    // clang-format off
    const struct {
        CaseSelection selection;
        std::string row10, row11;
    } cases[] = {
        {{"C", "CASES\\", "SMITH"}, "  C:\\CASES\\SMITH", ""},
        {{"C", "CASES/", "SMITH"},  "  C:\\CASES/SMITH", ""},
        {{"C", "", "SMITH"},        "  C:\\SMITH", ""},
        {{"C", "MIDWAYTD", "sweetrse"}, "  C:\\MIDWAYTDsweetrse  " + note, ""},
        {{"C", longDirectory, "SMITH"}, "  C:\\" + longDirectory + "SMITH", "  " + note},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row10);
        backend.pushCheck([&](const Screen& s) {
            EXPECT_EQ(rowText(s, 10), padded(c.row10));
            EXPECT_EQ(rowText(s, 11), padded(c.row11));
            const size_t at = (c.row11.empty() ? c.row10 : c.row11).find('(');
            if (at != std::string::npos) {
                EXPECT_EQ(rowForegrounds(s, c.row11.empty() ? 10 : 11).substr(at, note.size()),
                          std::string(note.size(), 'C'));
            }
        });
        esc();
        EXPECT_EQ(run(c.selection).program, "");
    }
}

}  // namespace
}  // namespace casedesk
