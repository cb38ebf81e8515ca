#include "launcher_menu.h"

#include <algorithm>
#include <cstdint>

#include "line_editor.h"
#include "scan_codes.h"

namespace casedesk {
namespace {

namespace colors = shell::colors;

constexpr int16_t kLabelColumn = 3;
constexpr int16_t kValueColumn = 20;
constexpr int16_t kFormTitleColumn = 15;
constexpr int16_t kItemWidth = 10;  // " WAGEPLAN "

// The selectable lines, top to bottom: three case fields, the four forms, Print, Quit.
constexpr int kFieldLines = 3;
constexpr int kFirstForm = kFieldLines;
constexpr int kPrintLine = kFirstForm + static_cast<int>(kFormPrograms.size());
constexpr int kQuitLine = kPrintLine + 1;
constexpr int kLineCount = kQuitLine + 1;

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
constexpr auto kPrintRow = static_cast<int16_t>(kFirstFormRow + kFormPrograms.size());
constexpr auto kQuitRow = static_cast<int16_t>(kPrintRow + 1);
constexpr int16_t kHintRow = 23;
static_assert(kQuitRow < kHintRow, "the forms, Print and Quit fit above the hint");
constexpr int16_t kMessageRow = 24;
constexpr int16_t kStatusRow = 25;

constexpr std::string_view kTitleText = "CASEDESK";
constexpr std::string_view kSubtitleText = "CASE AND FORM SELECTION";
constexpr std::string_view kHintText =
    "Up/Down: choose a line   Enter: start the form   Type to change the case";
constexpr std::string_view kPrintText = "ALL FORMS OF THE CASE AS ONE PDF FILE";
constexpr std::string_view kQuitStatus = "ESC=Quit";
constexpr std::string_view kSelectStatus = "ENTER=Select";

class LauncherMenu {
public:
    LauncherMenu(shell::Console& console, const CaseSelection& selection)
        : console_(console),
          fields_{fieldFor(0, selection.driveLetter), fieldFor(1, selection.caseDirectory),
                  fieldFor(2, selection.caseName)} {
        // Without a case (a new package) the user starts by typing one.
        if (fields_[2].text.empty()) current_ = 2;
        if (fields_[0].text.empty()) current_ = 0;
    }

    MenuOutcome run(const StartCheck& canStart, const CasePrinter& print) {
        for (;;) {
            paint();
            const shell::KeyInput key = console_.waitKey();
            message_.clear();
            if (key == shell::ordinaryKey(shell::key::Esc)) return {selection(), {}};
            if (current_ < kFieldLines && editLine(fields_[current_], key)) continue;
            if (key == shell::extendedKey(shell::scan::Up)) {
                current_ = (current_ + kLineCount - 1) % kLineCount;
            } else if (key == shell::extendedKey(shell::scan::Down) ||
                       key == shell::ordinaryKey(shell::key::Tab)) {
                current_ = (current_ + 1) % kLineCount;
            } else if (key == shell::ordinaryKey(shell::key::Enter)) {
                if (current_ < kFieldLines) {
                    ++current_;
                } else if (current_ == kQuitLine) {
                    return {selection(), {}};
                } else if (current_ == kPrintLine) {
                    if (hasCase()) printCase(print);
                } else if (hasCase() && readyToStart(canStart)) {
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

    bool readyToStart(const StartCheck& canStart) {
        message_ = canStart(kFormPrograms[current_ - kFirstForm].program, selection());
        return message_.empty();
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
        for (size_t i = 0; i < kFormPrograms.size(); ++i) {
            const auto row = static_cast<int16_t>(kFirstFormRow + i);
            putItem(kFirstForm + static_cast<int>(i), row, kFormPrograms[i].program);
            put(colors::Label, row, kFormTitleColumn, kFormPrograms[i].menuTitle);
        }
        putItem(kPrintLine, kPrintRow, "Print");
        put(colors::Label, kPrintRow, kFormTitleColumn, kPrintText);
        putItem(kQuitLine, kQuitRow, "Quit");
        put(colors::Label, kHintRow, kLabelColumn, kHintText);
        put(colors::HelpText, kMessageRow, kLabelColumn, message_);
        put(colors::Highlight, kStatusRow, 1, kQuitStatus);
        put(colors::Highlight, kStatusRow,
            static_cast<int16_t>(shell::kColumns - kSelectStatus.size() + 1), kSelectStatus);
        placeCursor();
    }

    void putItem(int line, int16_t row, std::string_view name) {
        std::string shown(kItemWidth, ' ');
        shown.replace(1, name.size(), name);
        put(line == current_ ? colors::Highlight : colors::Normal, row, kLabelColumn, shown);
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
    std::array<LineField, kFieldLines> fields_;
    int current_ = kFirstForm;
    std::string message_;
};

}  // namespace

MenuOutcome runLauncherMenu(shell::Console& console, CaseSelection selection,
                            const StartCheck& canStart, const CasePrinter& print) {
    return LauncherMenu(console, selection).run(canStart, print);
}

}  // namespace casedesk
