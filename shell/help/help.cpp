/*
 * Draws the help screens over rows 4 to 24 and runs the menu's key loop. HelpMenu clears those
 * rows, draws the two choices, the prompt and the general page, then answers Enter with
 * GeneralHelpPage or ItemHelpPage. These clear and redraw rows 4 to 19 only, so the menu below
 * them stays. Both read their records through a HelpFile, which turns failures into blank lines,
 * and close it before they return. The colours are state of the console: a routine sets them
 * before it writes, and the pages and the menu leave Normal behind.
 */
#include "help.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string>

#include "fatal_error.h"
#include "record_file.h"
#include "scan_codes.h"

namespace shell {
namespace {

// One record fills one screen row: record() lays these bytes over a line of kColumns blanks, so
// the two lengths must agree.
constexpr int kRecordLength = 80;
constexpr std::string_view kGeneralHelpFile = "HELPGENL.OVL";
// Ten records from row 10 end on row 19, which is kPageLastRow; an eleventh would fall outside the
// rows a page clears.
constexpr int16_t kGeneralRecords = 10;
constexpr int16_t kGeneralFirstRow = 10;

constexpr int16_t kPageFirstRow = 4;
constexpr int16_t kPageLastRow = 19;
constexpr int16_t kMenuLastRow = 24;
constexpr int16_t kHeadingRow = 5;

struct Choice {
    int16_t row;
    std::string_view text;
};
// The 32 characters run from column 25 to 56, with 24 columns free on either side.
constexpr int16_t kChoiceColumn = 25;
// clang-format off
constexpr Choice kChoices[] = {
    {21, "  DISPLAY GENERAL  INFORMATION  "},
    {22, " DISPLAY PAGE/ITEM  INFORMATION "},
};
// clang-format on
static_assert(kChoices[0].text.size() == 32 && kChoices[1].text.size() == 32);
constexpr int kChoiceCount = static_cast<int>(std::size(kChoices));

// Bytes 24 and 25 are the code page 437 up and down arrows.
constexpr int16_t kPromptRow = 24;
// 40 characters from column 21 leave 20 columns free on either side.
constexpr int16_t kPromptColumn = 21;
constexpr std::string_view kPrompt = "SELECT USING ( \x18 \x19 ) THEN PRESS  <ENTER>";
static_assert(kPrompt.size() == 40);

constexpr int16_t kGeneralTitleRow = 4;
constexpr int16_t kGeneralTitleColumn = 30;
constexpr std::string_view kGeneralTitle = " GENERAL  INFORMATION ";

// The key legend on rows 6 to 9; bytes 24 to 27 are the up, down, left and right arrows.
constexpr int16_t kLegendFirstRow = 6;
// Each hex escape ends at the '>' behind it. A letter from A to F or a digit there would be read
// as part of the escape.
constexpr std::array<std::string_view, 4> kLegend{
    "<\x18>.....MOVES CURSOR TO PREVIOUS FIELD <F1>........................GET HELP MENU",
    "<\x19>.........MOVES CURSOR TO NEXT FIELD <F2>.......CALCULATE CURRENT SECTION DATA",
    "<\x1b>......MOVES CURSOR 1 CHARACTER LEFT <F3>........TRANSFER DATA (SEE PAGE INFO)",
    "<\x1a>.....MOVES CURSOR 1 CHARACTER RIGHT <F4>.........TOGGLE EXEMPTION SET 1/SET 2",
};
static_assert(std::ranges::all_of(kLegend,
                                  [](std::string_view line) { return line.size() == 80; }));

const std::string kBlankLine(kColumns, ' ');

void writeAt(Console& console, int16_t row, int16_t column, std::string_view text) {
    console.moveTo(row, column);
    console.write(text);
}

// One help file, open for the time one page is drawn. Help is only an aid: a file that cannot
// be opened or read gives blank lines instead of ending the program and losing the form.
class HelpFile {
public:
    explicit HelpFile(std::string_view name) {
        try {
            file_.emplace(RecordFile::open(name, kRecordLength, RecordFile::Use::ReadOnly));
            // If this call is what fails, the file is already held; the reset in the handler lets
            // record() see no file at all.
            size_ = file_->size();
        } catch (const FatalError&) {
            file_.reset();
        }
    }

    // Record n as one screen line. The bytes the file holds are kept as they are; those past
    // its end become blanks, so no zero bytes reach the screen.
    std::string record(int16_t number) {
        std::string line = kBlankLine;
        if (!file_ || number < 1) return line;
        const long long start = static_cast<long long>(number - 1) * kRecordLength;
        // With 252 bytes in the file, record 4 starts at 240 and 12 bytes are held, so 68 columns
        // stay blank. Record 5 starts at 320, and the negative difference is clamped to 0.
        const long long held =
            std::clamp(size_ - start, 0LL, static_cast<long long>(kRecordLength));
        if (held == 0) return line;
        try {
            line.replace(0, held, file_->read(number), 0, held);
        } catch (const FatalError&) {
            // A read error leaves this line blank, like a record the file lacks.
        }
        return line;
    }

    // Can be called again without effect; after it, record() gives blank lines.
    void close() {
        if (!file_) return;
        try {
            file_->close();
        } catch (const FatalError&) {
            // Nothing was written, so a failing close loses nothing.
        }
        file_.reset();
    }

private:
    // Empty when opening failed or after close().
    std::optional<RecordFile> file_;
    long long size_ = 0;
};

void writeRecord(Console& console, HelpFile& file, HelpLine line) {
    writeAt(console, line.row, 1, file.record(line.record));
}

// The selection counts from 1. The pair stays in force afterwards, so the caller sets the colours
// for whatever it writes next.
void writeChoice(Console& console, int selection, ColorPair pair) {
    const Choice& choice = kChoices[selection - 1];
    console.setColors(pair);
    writeAt(console, choice.row, kChoiceColumn, choice.text);
}

}  // namespace

void HelpMenu(Console& console, const ItemHelpTable& table, int16_t page, int16_t field) {
    console.hideCursor();
    blankRows(console, kPageFirstRow, kMenuLastRow);

    int selection = 1;
    writeChoice(console, 1, colors::Highlight);
    writeChoice(console, 2, colors::Normal);
    console.setColors(table.cyanPrompt ? colors::Label : colors::Normal);
    writeAt(console, kPromptRow, kPromptColumn, kPrompt);
    console.setColors(colors::Normal);

    GeneralHelpPage(console);

    for (;;) {
        const KeyInput key = console.waitKey();
        const unsigned char code = keyCode(key);
        // The kind of key is tested before its code, since the two kinds share values: the letter
        // H has the code of Up.
        if (isExtended(key)) {
            if (code != scan::Down && code != scan::Up) continue;
            writeChoice(console, selection, colors::Normal);
            // Down from 2 gives 2 % 2 + 1 = 1, and Up from 1 gives (1 + 2 - 2) % 2 + 1 = 2, so
            // both directions wrap.
            selection = code == scan::Down ? selection % kChoiceCount + 1
                                           : (selection + kChoiceCount - 2) % kChoiceCount + 1;
            writeChoice(console, selection, colors::Highlight);
            console.setColors(colors::Normal);
        } else if (key.size() == 1 && code == key::Enter) {
            if (selection == 1)
                GeneralHelpPage(console);
            else
                ItemHelpPage(console, table, page, field);
        } else if (key.size() == 1 && code == key::Esc) {
            break;
        }
    }

    // Block whatever shape the cursor had before the menu opened.
    console.showCursor(CursorShape::Block);
}

void GeneralHelpPage(Console& console) {
    blankRows(console, kPageFirstRow, kPageLastRow);

    console.setColors(colors::Highlight);
    writeAt(console, kGeneralTitleRow, kGeneralTitleColumn, kGeneralTitle);

    console.setColors(colors::HelpText);
    for (size_t i = 0; i < kLegend.size(); ++i)
        writeAt(console, static_cast<int16_t>(kLegendFirstRow + i), 1, kLegend[i]);

    HelpFile file(kGeneralHelpFile);
    for (int16_t n = 1; n <= kGeneralRecords; ++n)
        writeRecord(console, file, {n, static_cast<int16_t>(kGeneralFirstRow + n - 1)});
    file.close();

    console.setColors(colors::Normal);
}

void ItemHelpPage(Console& console, const ItemHelpTable& table, int16_t page, int16_t field) {
    blankRows(console, kPageFirstRow, kPageLastRow);

    console.setColors(colors::HelpHeading);
    writeAt(console, table.titleRow, table.titleColumn, table.title);

    console.setColors(colors::HelpText);
    HelpFile file(table.fileName);
    if (table.headingShown) {
        console.setColors(colors::HelpHeading);
        writeRecord(console, file, {1, kHeadingRow});
        console.setColors(colors::HelpText);
    }
    // The field's lines are written last, so they win where a table gives the page and the field
    // the same row.
    for (HelpLine line : helpLinesFor(table.pageEntries, page)) writeRecord(console, file, line);
    for (HelpLine line : helpLinesFor(table.fieldEntries, field)) writeRecord(console, file, line);
    file.close();

    console.setColors(colors::Normal);
}

}  // namespace shell
