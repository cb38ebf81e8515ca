#include "launcher_menu.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "case_list_screen.h"
#include "line_editor.h"
#include "message_row.h"
#include "scan_codes.h"
#include "screen_parts.h"
#include "startup.h"

namespace casedesk {
namespace {

namespace colors = shell::colors;

constexpr int16_t kValueColumn = 20;
constexpr int16_t kFormTitleColumn = 15;

// The selectable lines, top to bottom: three case fields, the four forms, a line for each copy of
// typing shown, Print, Quit.
constexpr int kFieldLines = 3;
constexpr int kFirstForm = kFieldLines;
constexpr int kFormCount = static_cast<int>(kFormPrograms.size());
constexpr int kFirstCopy = kFirstForm + kFormCount;

struct FieldLine {
    int16_t row;
    std::string_view label;
    size_t width;
    CharacterSet characters;
};
// clang-format off
constexpr std::array<FieldLine, kFieldLines> kFieldLayout{{
    {5, "Drive letter",   kDriveLetterWidth,   CharacterSet::DriveLetter},
    {6, "Case directory", kCaseDirectoryWidth, CharacterSet::Directory},
    {7, "Case name",      kCaseNameWidth,      CharacterSet::FileName},
}};
// clang-format on
constexpr int16_t kPathLabelRow = 9;
constexpr int16_t kPathRow = 10;
constexpr int16_t kFormsLabelRow = 12;
constexpr int16_t kFirstFormRow = 13;
constexpr int16_t kFirstCopyRow = kFirstFormRow + kFormCount;
// The copies' lines push Print and Quit down, as far as the row above the hint.
constexpr int kCopyLinesRoom = kHintRow - 1 - (kFirstCopyRow + 1);
static_assert(kCopyLinesRoom >= 1,
              "the forms, a copy of typing, Print and Quit fit above the hint");

// What each kind of line does, on the hint row.
constexpr std::string_view kFieldHintText =
    "Type to change the case   Up/Down: choose a line   F2: list of cases";
constexpr std::string_view kFormHintText =
    "Up/Down: choose a line   Enter: start the form   F2: list of cases";
constexpr std::string_view kCopyHintText =
    "Up/Down: choose a line   Enter: open the copy in its form   Delete: discard it";
constexpr std::string_view kPrintHintText =
    "Up/Down: choose a line   Enter: choose the forms to print   F2: list of cases";
constexpr std::string_view kQuitHintText =
    "Up/Down: choose a line   Enter: leave CASEDESK   F2: list of cases";
constexpr std::string_view kChoosePrintHintText =
    "Left/Right: choose the forms   Enter: write their PDF   Esc: print nothing";
constexpr std::string_view kCopyItem = "Unsaved";
constexpr std::string_view kPrintText = "THE CASE'S FORMS AS A PDF FILE";
constexpr std::string_view kPrintQuestion = "Print which forms?";
constexpr std::string_view kAllForms = "All";
constexpr std::string_view kGluedNote = "(the directory is glued to the name: end it with \\)";
// A package's first start, or a desk's: nothing says yet which case is meant.
constexpr std::string_view kNoCaseText =
    "Type the drive, the directory (ending in \\) and the name, or F2 for the cases.";

// "WAGEPLAN copy of 2024-05-03 21:14", as the menu names a copy to the user.
std::string copyName(const UnsavedCopy& copy) {
    return std::string(copy.program) + " copy of " + copy.modified;
}

class LauncherMenu {
public:
    LauncherMenu(shell::Console& console, const CaseSelection& selection,
                 const UnsavedCopyShelf& shelf, const CaseDirectory& cases)
        : console_(console),
          shelf_(shelf),
          cases_(cases),
          fields_{fieldFor(0, selection.driveLetter), fieldFor(1, selection.caseDirectory),
                  fieldFor(2, selection.caseName)} {
        // Without a case (a new package) the user starts by typing one.
        if (fields_[2].text.empty()) current_ = 2;
        if (fields_[0].text.empty()) current_ = 0;
        if (selection == CaseSelection{}) message_ = kNoCaseText;
    }

    MenuOutcome run(const StartCheck& canStart, const CasePrinter& print) {
        for (;;) {
            if (!listed_ || *listed_ != selection()) findCopies();
            paint();
            const shell::KeyInput key = console_.waitKey();
            message_.clear();
            if (key == shell::ordinaryKey(shell::key::Esc)) return {selection(), {}};
            if (current_ < kFieldLines && editLine(fields_[current_], key)) continue;
            if (key == shell::extendedKey(shell::scan::Up)) {
                current_ = (current_ + lineCount() - 1) % lineCount();
            } else if (key == shell::extendedKey(shell::scan::Down) ||
                       key == shell::ordinaryKey(shell::key::Tab)) {
                current_ = (current_ + 1) % lineCount();
            } else if (key == shell::extendedKey(shell::scan::F2)) {
                openCaseList();
            } else if (key == shell::extendedKey(shell::scan::Delete) && isCopyLine(current_)) {
                discardCopy(copies_[static_cast<size_t>(current_ - kFirstCopy)]);
            } else if (key == shell::ordinaryKey(shell::key::Enter)) {
                if (current_ < kFieldLines) {
                    ++current_;
                } else if (current_ == quitLine()) {
                    return {selection(), {}};
                } else if (current_ == printLine()) {
                    if (hasCase()) choosePrint(print);
                } else if (isCopyLine(current_)) {
                    const UnsavedCopy copy = copies_[static_cast<size_t>(current_ - kFirstCopy)];
                    if (hasCase() && readyToStart(canStart, copy.program) && restored(copy))
                        return {selection(), copy.program};
                } else if (hasCase() &&
                           readyToStart(canStart, kFormPrograms[current_ - kFirstForm].program) &&
                           newCaseConfirmed()) {
                    return {selection(), kFormPrograms[current_ - kFirstForm].program};
                }
            }
        }
    }

private:
    // The cursor starts after the text, where typing goes on.
    static LineField fieldFor(int line, const std::string& text) {
        return LineField{text, text.size(), kFieldLayout[line].width,
                         kFieldLayout[line].characters};
    }

    CaseSelection selection() const {
        return CaseSelection{fields_[0].text, fields_[1].text, fields_[2].text};
    }

    // Only as many copies have lines as fit: the others get theirs once these are dealt with.
    int shownCopies() const { return std::min(static_cast<int>(copies_.size()), kCopyLinesRoom); }
    int printLine() const { return kFirstCopy + shownCopies(); }
    int quitLine() const { return printLine() + 1; }
    int lineCount() const { return quitLine() + 1; }
    bool isCopyLine(int line) const { return line >= kFirstCopy && line < printLine(); }
    int16_t rowOf(int line) const {
        return static_cast<int16_t>(kFirstFormRow + line - kFirstForm);
    }

    // The copies of the case shown, looked for again whenever the case changes and after one was
    // dealt with; the current line stays where it was, or on the last copy left.
    void findCopies() {
        const bool onPrintOrQuit = current_ >= printLine();
        const int belowPrint = current_ - printLine();
        copies_ = shelf_.find ? shelf_.find(selection()) : std::vector<UnsavedCopy>{};
        listed_ = selection();
        if (onPrintOrQuit)
            current_ = printLine() + belowPrint;
        else if (current_ >= kFirstCopy && !isCopyLine(current_))
            current_ = shownCopies() > 0 ? printLine() - 1 : kFirstCopy - 1;
    }

    // A form needs a case to open, and a print a case to print; without one a form would end at
    // once with an error.
    bool hasCase() {
        // An empty directory is let through, since it stands for the root: D and MYCASE give
        // D:\MYCASE.
        if (fields_[0].text.empty()) {
            message_ = "Type the drive letter of the case first.";
            current_ = 0;
        } else if (fields_[2].text.empty()) {
            message_ = "Type the name of the case first.";
            current_ = 2;
        }
        // True only if neither branch set a message, which relies on run() having cleared the old
        // one.
        return message_.empty();
    }

    // Which forms go into the PDF: all of them, or one of those the case has. A case without any
    // is printed at once, for the printer to say so.
    void choosePrint(const CasePrinter& print) {
        std::vector<std::string_view> forms;
        if (cases_.formsOf) forms = cases_.formsOf(selection());
        std::string_view program;
        if (!forms.empty()) {
            printChoices_.assign(1, kAllForms);
            printChoices_.insert(printChoices_.end(), forms.begin(), forms.end());
            printChoice_ = 0;
            const bool chosen = choosePrintForms();
            const size_t choice = printChoice_;
            printChoices_.clear();
            if (!chosen) return;
            if (choice > 0) program = forms[choice - 1];
        }
        printCase(print, program);
    }

    // The choice on the message row, Left and Right moving it; false for Esc.
    bool choosePrintForms() {
        for (;;) {
            paint();
            const shell::KeyInput key = console_.waitKey();
            const size_t count = printChoices_.size();
            if (key == shell::ordinaryKey(shell::key::Esc)) return false;
            if (key == shell::ordinaryKey(shell::key::Enter)) return true;
            if (key == shell::extendedKey(shell::scan::Left) ||
                key == shell::extendedKey(shell::scan::Up))
                printChoice_ = (printChoice_ + count - 1) % count;
            else if (key == shell::extendedKey(shell::scan::Right) ||
                     key == shell::extendedKey(shell::scan::Down) ||
                     key == shell::ordinaryKey(shell::key::Tab))
                printChoice_ = (printChoice_ + 1) % count;
        }
    }

    // Laying out a PDF takes a moment: the menu says so until the printer has said what it did.
    void printCase(const CasePrinter& print, std::string_view program) {
        message_ = program.empty() ? std::string("Printing the forms of the case...")
                                   : "Printing " + std::string(program) + " of the case...";
        paint();
        console_.flush();
        message_ = print(selection(), program);
    }

    // The list of the directory's cases; the case picked there becomes the menu's, in the
    // directory as listed (a glued one ended with its backslash), on the form it was picked at.
    void openCaseList() {
        if (!cases_.list) return;
        if (fields_[0].text.empty()) {
            message_ = "Type the drive letter of the case first.";
            current_ = 0;
            return;
        }
        const CaseSelection directory = withClosedDirectory(selection());
        CaseListing listing = cases_.list(directory);
        if (!listing.problem.empty()) {
            message_ = listing.problem;
            return;
        }
        const CaseListActions actions{
            [&] { return cases_.list(directory); },
            [&](const std::string& name, std::string_view program) {
                return cases_.removeForm({directory.driveLetter, directory.caseDirectory, name},
                                         program);
            }};
        const std::optional<CasePick> pick = runCaseList(console_, std::move(listing), actions);
        listed_.reset();  // a form removed there may have had copies beside it
        if (!pick) return;
        fields_[1] = fieldFor(1, directory.caseDirectory);
        fields_[2] = fieldFor(2, pick->caseName);
        confirmedNew_ = selection();
        current_ = kFirstForm;
        for (int i = 0; i < kFormCount; ++i)
            if (kFormPrograms[static_cast<size_t>(i)].program == pick->program)
                current_ = kFirstForm + i;
    }

    // A name typed wrong would otherwise start an empty case of its own: a case without a data
    // file of any form is started only after a Y (a new case made in the list was asked there).
    // Asked once the form could start, so that no Y is asked for a case that cannot be made.
    bool newCaseConfirmed() {
        if (!cases_.formsOf || confirmedNew_ == selection() || !cases_.formsOf(selection()).empty())
            return true;
        std::string question = "Start a new case " + casePathOf(selection()) + "? Y/N";
        if (question.size() > kMessageWidth) question = "Start a new case, the path above? Y/N";
        if (!answeredYes(question)) return false;
        confirmedNew_ = selection();
        return true;
    }

    // `question` on the message row until the next key; only a Y is yes.
    bool answeredYes(std::string question) {
        message_ = std::move(question);
        paint();
        const shell::KeyInput answer = console_.waitKey();
        message_.clear();
        return answer == shell::ordinaryKey('Y') || answer == shell::ordinaryKey('y');
    }

    bool readyToStart(const StartCheck& canStart, std::string_view program) {
        message_ = canStart(program, selection());
        return message_.empty();
    }

    // The copy becomes the form's data file, so that the form starts on what was typed.
    bool restored(const UnsavedCopy& copy) {
        message_ = shelf_.restore(copy);
        if (message_.empty()) return true;
        listed_.reset();  // whatever became of it, the list shows it
        return false;
    }

    // Only after a Y on the message row: a copy discarded is typing lost for good.
    void discardCopy(const UnsavedCopy& copy) {
        if (!answeredYes("Discard the unsaved " + copyName(copy) + "? Y/N")) return;
        message_ = shelf_.discard(copy);
        if (message_.empty()) message_ = "The unsaved " + copyName(copy) + " is discarded.";
        listed_.reset();
    }

    void put(shell::ColorPair colours, int16_t row, int16_t column, std::string_view text) {
        casedesk::put(console_, colours, row, column, text);
    }

    std::string_view hint() const {
        if (!printChoices_.empty()) return kChoosePrintHintText;
        if (current_ < kFieldLines) return kFieldHintText;
        if (isCopyLine(current_)) return kCopyHintText;
        if (current_ == printLine()) return kPrintHintText;
        if (current_ == quitLine()) return kQuitHintText;
        return kFormHintText;
    }

    // The path the forms will open; a directory glued to the name is said to be so beside it, or
    // under it where the row has no room.
    void paintCasePath() {
        const std::string path = casePathOf(selection());
        put(colors::Normal, kPathRow, kLabelColumn, path);
        if (!directoryGluedToName(selection())) return;
        const size_t column = kLabelColumn + path.size() + 2;
        if (column - 1 + kGluedNote.size() <= static_cast<size_t>(shell::kColumns))
            put(colors::HelpHeading, kPathRow, static_cast<int16_t>(column), kGluedNote);
        else
            put(colors::HelpHeading, kPathRow + 1, kLabelColumn, kGluedNote);
    }

    // The window names the case on the menu, as a form's names the case it opened; with no case
    // named yet, only the program.
    void showTitle() {
        std::string title = selection().caseName.empty()
                                ? std::string(kLauncherName)
                                : shell::windowTitle(kLauncherName, casePathOf(selection()));
        if (title == title_) return;
        console_.setTitle(title);
        title_ = std::move(title);
    }

    void paintPrintChoices() {
        put(colors::HelpText, kMessageRow, kLabelColumn, kPrintQuestion);
        auto column = static_cast<int16_t>(kLabelColumn + kPrintQuestion.size() + 2);
        for (size_t i = 0; i < printChoices_.size(); ++i) {
            std::string shown(printChoices_[i].size() + 2, ' ');
            shown.replace(1, printChoices_[i].size(), printChoices_[i]);
            put(i == printChoice_ ? colors::Highlight : colors::Normal, kMessageRow, column, shown);
            column = static_cast<int16_t>(column + shown.size() + 1);
        }
    }

    void paint() {
        paintFrame(console_);
        for (int i = 0; i < kFieldLines; ++i) {
            const FieldLine& line = kFieldLayout[i];
            put(colors::Label, line.row, kLabelColumn, line.label);
            std::string shown = fields_[i].text;
            shown.resize(line.width, ' ');
            put(i == current_ ? colors::Highlight : colors::Normal, line.row, kValueColumn, shown);
        }
        put(colors::Label, kPathLabelRow, kLabelColumn, "Case path");
        paintCasePath();
        showTitle();
        put(colors::Label, kFormsLabelRow, kLabelColumn, "Forms");
        for (int i = 0; i < kFormCount; ++i) {
            putItem(kFirstForm + i, kFormPrograms[static_cast<size_t>(i)].program);
            put(colors::Label, rowOf(kFirstForm + i), kFormTitleColumn,
                kFormPrograms[static_cast<size_t>(i)].menuTitle);
        }
        for (int i = 0; i < shownCopies(); ++i) {
            const UnsavedCopy& copy = copies_[static_cast<size_t>(i)];
            std::string text = std::string(copy.program) + " AS TYPED, KEPT " + copy.modified;
            const size_t more = copies_.size() - static_cast<size_t>(shownCopies());
            if (i + 1 == shownCopies() && more > 0) text += " (" + std::to_string(more) + " MORE)";
            putItem(kFirstCopy + i, kCopyItem);
            put(colors::Label, rowOf(kFirstCopy + i), kFormTitleColumn, text);
        }
        putItem(printLine(), "Print");
        put(colors::Label, rowOf(printLine()), kFormTitleColumn, kPrintText);
        putItem(quitLine(), "Quit");
        putFoot(console_, hint(), printChoices_.empty() ? std::string_view(message_) : "");
        if (!printChoices_.empty()) paintPrintChoices();
        placeCursor();
    }

    void putItem(int line, std::string_view name) {
        casedesk::putItem(console_, rowOf(line), name, line == current_);
    }

    void placeCursor() {
        if (current_ >= kFieldLines) {
            console_.hideCursor();
            return;
        }
        const LineField& field = fields_[current_];
        // In a full field the cursor can stand one past the last character. It is then shown on
        // the last cell: for a case name of 8 letters, offset 7, column 27.
        const size_t offset = std::min(field.cursor, field.width - 1);
        console_.moveTo(kFieldLayout[current_].row, static_cast<int16_t>(kValueColumn + offset));
        console_.showCursor(shell::CursorShape::Underline);
    }

    shell::Console& console_;
    const UnsavedCopyShelf& shelf_;
    const CaseDirectory& cases_;
    std::array<LineField, kFieldLines> fields_;
    int current_ = kFirstForm;
    std::string message_;
    std::vector<UnsavedCopy> copies_;
    std::optional<CaseSelection> listed_;         // the case copies_ were looked for in
    std::vector<std::string_view> printChoices_;  // while Print asks which forms: "All", then each
    size_t printChoice_ = 0;
    std::string title_;                          // the window's, as last set
    std::optional<CaseSelection> confirmedNew_;  // the new case the user said Y to
};

}  // namespace

MenuOutcome runLauncherMenu(shell::Console& console, CaseSelection selection,
                            const StartCheck& canStart, const CasePrinter& print,
                            const UnsavedCopyShelf& shelf, const CaseDirectory& cases) {
    return LauncherMenu(console, selection, shelf, cases).run(canStart, print);
}

}  // namespace casedesk
