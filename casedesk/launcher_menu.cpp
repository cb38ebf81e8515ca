#include "launcher_menu.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "line_editor.h"
#include "scan_codes.h"

namespace casedesk {
namespace {

namespace colors = shell::colors;

constexpr int16_t kLabelColumn = 3;
constexpr int16_t kValueColumn = 20;
constexpr int16_t kFormTitleColumn = 15;
constexpr int16_t kItemWidth = 10;  // " WAGEPLAN "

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
constexpr int16_t kHintRow = 23;
// The copies' lines push Print and Quit down, as far as the row above the hint.
constexpr int kCopyLinesRoom = kHintRow - 1 - (kFirstCopyRow + 1);
static_assert(kCopyLinesRoom >= 1,
              "the forms, a copy of typing, Print and Quit fit above the hint");
constexpr int16_t kMessageRow = 24;
constexpr int16_t kStatusRow = 25;

constexpr std::string_view kTitleText = "CASEDESK";
constexpr std::string_view kSubtitleText = "CASE AND FORM SELECTION";
constexpr std::string_view kHintText =
    "Up/Down: choose a line   Enter: start the form   Type to change the case";
constexpr std::string_view kCopyHintText =
    "Up/Down: choose a line   Enter: open the copy in its form   Delete: discard it";
constexpr std::string_view kCopyItem = "Unsaved";
constexpr std::string_view kPrintText = "ALL FORMS OF THE CASE AS ONE PDF FILE";
constexpr std::string_view kQuitStatus = "ESC=Quit";
constexpr std::string_view kSelectStatus = "ENTER=Select";

// "WAGEPLAN copy of 2024-05-03 21:14", as the menu names a copy to the user.
std::string copyName(const UnsavedCopy& copy) {
    return std::string(copy.program) + " copy of " + copy.modified;
}

class LauncherMenu {
public:
    LauncherMenu(shell::Console& console, const CaseSelection& selection,
                 const UnsavedCopyShelf& shelf)
        : console_(console),
          shelf_(shelf),
          fields_{fieldFor(0, selection.driveLetter), fieldFor(1, selection.caseDirectory),
                  fieldFor(2, selection.caseName)} {
        // Without a case (a new package) the user starts by typing one.
        if (fields_[2].text.empty()) current_ = 2;
        if (fields_[0].text.empty()) current_ = 0;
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
            } else if (key == shell::extendedKey(shell::scan::Delete) && isCopyLine(current_)) {
                discardCopy(copies_[static_cast<size_t>(current_ - kFirstCopy)]);
            } else if (key == shell::ordinaryKey(shell::key::Enter)) {
                if (current_ < kFieldLines) {
                    ++current_;
                } else if (current_ == quitLine()) {
                    return {selection(), {}};
                } else if (current_ == printLine()) {
                    if (hasCase()) printCase(print);
                } else if (isCopyLine(current_)) {
                    const UnsavedCopy copy = copies_[static_cast<size_t>(current_ - kFirstCopy)];
                    if (hasCase() && readyToStart(canStart, copy.program) && restored(copy))
                        return {selection(), copy.program};
                } else if (hasCase() &&
                           readyToStart(canStart, kFormPrograms[current_ - kFirstForm].program)) {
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
        if (fields_[0].text.empty()) {
            message_ = "Type the drive letter of the case first.";
            current_ = 0;
        } else if (fields_[2].text.empty()) {
            message_ = "Type the name of the case first.";
            current_ = 2;
        }
        return message_.empty();
    }

    // Laying out a PDF takes a moment: the menu says so until the printer has said what it did.
    void printCase(const CasePrinter& print) {
        message_ = "Printing the forms of the case...";
        paint();
        console_.flush();
        message_ = print(selection());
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
        message_ = "Discard the unsaved " + copyName(copy) + "? Y/N";
        paint();
        const shell::KeyInput answer = console_.waitKey();
        message_.clear();
        if (answer != shell::ordinaryKey('Y') && answer != shell::ordinaryKey('y')) return;
        message_ = shelf_.discard(copy);
        if (message_.empty()) message_ = "The unsaved " + copyName(copy) + " is discarded.";
        listed_.reset();
    }

    void put(shell::ColorPair colours, int16_t row, int16_t column, std::string_view text) {
        console_.setColors(colours);
        console_.moveTo(row, column);
        console_.write(text);
    }

    void putCentred(shell::ColorPair colours, int16_t row, std::string_view text) {
        put(colours, row, static_cast<int16_t>((shell::kColumns - text.size()) / 2 + 1), text);
    }

    void paint() {
        console_.setColors(colors::Normal);
        console_.clearScreen();
        putCentred(colors::Title, 2, kTitleText);
        putCentred(colors::Title, 3, kSubtitleText);
        for (int i = 0; i < kFieldLines; ++i) {
            const FieldLine& line = kFieldLayout[i];
            put(colors::Label, line.row, kLabelColumn, line.label);
            std::string shown = fields_[i].text;
            shown.resize(line.width, ' ');
            put(i == current_ ? colors::Highlight : colors::Normal, line.row, kValueColumn, shown);
        }
        put(colors::Label, kPathLabelRow, kLabelColumn, "Case path");
        put(colors::Normal, kPathRow, kLabelColumn, casePathOf(selection()));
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
        put(colors::Label, kHintRow, kLabelColumn,
            isCopyLine(current_) ? kCopyHintText : kHintText);
        put(colors::HelpText, kMessageRow, kLabelColumn, message_);
        put(colors::Highlight, kStatusRow, 1, kQuitStatus);
        put(colors::Highlight, kStatusRow,
            static_cast<int16_t>(shell::kColumns - kSelectStatus.size() + 1), kSelectStatus);
        placeCursor();
    }

    void putItem(int line, std::string_view name) {
        std::string shown(kItemWidth, ' ');
        shown.replace(1, name.size(), name);
        put(line == current_ ? colors::Highlight : colors::Normal, rowOf(line), kLabelColumn,
            shown);
    }

    void placeCursor() {
        if (current_ >= kFieldLines) {
            console_.hideCursor();
            return;
        }
        const LineField& field = fields_[current_];
        const size_t offset = std::min(field.cursor, field.width - 1);
        console_.moveTo(kFieldLayout[current_].row, static_cast<int16_t>(kValueColumn + offset));
        console_.showCursor(shell::CursorShape::Underline);
    }

    shell::Console& console_;
    const UnsavedCopyShelf& shelf_;
    std::array<LineField, kFieldLines> fields_;
    int current_ = kFirstForm;
    std::string message_;
    std::vector<UnsavedCopy> copies_;
    std::optional<CaseSelection> listed_;  // the case copies_ were looked for in
};

}  // namespace

MenuOutcome runLauncherMenu(shell::Console& console, CaseSelection selection,
                            const StartCheck& canStart, const CasePrinter& print,
                            const UnsavedCopyShelf& shelf) {
    return LauncherMenu(console, selection, shelf).run(canStart, print);
}

}  // namespace casedesk
