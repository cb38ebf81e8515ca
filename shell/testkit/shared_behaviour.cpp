/*
 * Turns a form's definition and the settings its tests state into concrete expectations, then
 * drives the form and compares. The form checks mostly follow one path: pick a field from the
 * definition, store a record in a FormRun, queue keys and screen checks, run to Esc, then compare
 * the saved text or file. Queued checks execute inside run(), so what they fill in or compare
 * exists only once run() has been called. The item help check works without a form run: it writes
 * its own help file and draws the help pages straight onto a console.
 */
#include "shared_behaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "form_checks.h"
#include "form_run.h"
#include "memory_backend.h"
#include "number_text.h"
#include "screen_dump.h"
#include "test_package.h"

namespace shell::testkit {
namespace {

const FieldRow& rowOf(const FormDefinition& definition, int16_t field) {
    return fieldRow(definition.fields, field);
}

// The page whose fields the cursor visits `field` among.
const FormPage& pageShowing(const FormDefinition& definition, int16_t field) {
    for (const FormPage& page : definition.pages)
        if (field >= page.firstField && field <= page.lastField) return page;
    // A field outside the listed ranges fails the test but still yields a valid page, so the
    // caller can go on; this needs a form with at least one page.
    ADD_FAILURE() << "field " << field << " is on no page";
    return definition.pages.front();
}

// The first field of `kind` at least `width` wide, in field order; 0 when the form has none.
int16_t firstField(const FormDefinition& definition, FieldKind kind, int16_t width = 1) {
    for (const FieldRow& row : definition.fields)
        if (row.kind == kind && row.place.width >= width) return row.field;
    return 0;
}

// What an edit keeps on the screen: every row, its text and colours, and the cursor.
std::vector<std::string> screenRows(const Screen& screen) {
    // Two entries per row, text then colours, and the cursor as the last entry;
    // expectHelpRoundTrip relies on this order when it turns an index back into a row number.
    std::vector<std::string> rows;
    for (int row = 1; row <= kRows; ++row) {
        rows.push_back(rowText(screen, row));
        rows.push_back(rowColours(screen, row));
    }
    rows.push_back("cursor " + std::to_string(screen.cursorRow) + "," +
                   std::to_string(screen.cursorColumn));
    return rows;
}

}  // namespace

void expectOpening(const FormDefinition& definition, const FormSettings& settings) {
    const FieldRow& start = rowOf(definition, settings.startField);
    const auto width = static_cast<size_t>(start.place.width);
    const bool amount = start.kind == FieldKind::Numeric;
    // The stored text fills the field exactly: padded() also cuts, so a text field narrower than
    // five shows only the start of the word.
    const std::string stored = amount ? rightAligned(7, start.place.width) : padded("START", width);
    // The header stands for columns 41 to 80. The title column counts from 1, so a title at column
    // 45 starts at offset 4 here; the left half must still show what fillScreen put there.
    std::string header(40, ' ');
    header.replace(static_cast<size_t>(definition.titleColumn - 41), definition.title.size(),
                   definition.title);

    FormRun form(definition);
    form.store({{settings.startField, stored}});
    fillScreen(form.console());
    // Queued ahead of the Esc, so it sees the screen at the form's first request for a key, before
    // any input. The captured locals outlive it because run() is called in this function.
    form.check([&](const Screen& screen) {
        EXPECT_EQ(rowText(screen, 2), std::string(40, '#') + header);
        EXPECT_EQ(rowColours(screen, 2), std::string(40, 's') + std::string(40, 'g'));
        EXPECT_EQ(pageLabel(screen), pageShowing(definition, settings.startField).label);
        EXPECT_EQ(shownField(definition, screen, settings.startField), stored);
        EXPECT_TRUE(isCurrent(definition, screen, settings.startField));
        // The numeric editor's cursor stands on the field's last cell, the text editor's on its
        // first.
        EXPECT_EQ(screen.cursorRow, start.place.row);
        // For a field at column 30 and 10 wide, an amount puts the cursor at column 39 and a text
        // field at column 30.
        EXPECT_EQ(screen.cursorColumn,
                  amount ? start.place.column + start.place.width - 1 : start.place.column);
        EXPECT_TRUE(screen.cursorVisible);
    });
    form.keys("{Esc}");
    form.run();
}

void expectEditorDialect(const FormDefinition& definition, const FormSettings& settings) {
    // Seven cells hold the longest result, "A^BCDEF", so no typed letter is lost to the field's
    // width.
    const int16_t text = firstField(definition, FieldKind::Text, 7);
    const int16_t amount = firstField(definition, FieldKind::Numeric);
    ASSERT_NE(text, 0) << "the form has no text field for the typed letters";
    ASSERT_NE(amount, 0) << "the form has no amount";
    const auto textWidth = static_cast<size_t>(rowOf(definition, text).place.width);
    const int16_t amountWidth = rowOf(definition, amount).place.width;

    // The letters and the caret, with the keys that end an edit in the extra exit keys' dialect
    // between them: there each of them starts the field again, the letter after it overwriting
    // the first.
    std::string typed = settings.caretTyped ? "A^B" : "AB";
    // With the caret typed and the extra exit keys, "A^B" becomes "C^B", "D^B", "E^B" and at last
    // "F^B", so only the first letter differs. Without those keys the edit goes on through them
    // and the letters pile up to "A^BCDEF".
    if (settings.extraExitKeys)
        typed[0] = 'F';
    else
        typed += "CDEF";
    // clang-format off
    const struct {
        int16_t field;
        const char* keys;
        std::string saved;
    } cases[] = {
        {text,   "A^B{CtrlF7}C{AltF7}D{CtrlPageUp}E{CtrlPageDown}F\r", padded(typed, textWidth)},
        {amount, "1{CtrlF7}2{AltF7}3\r",
                 rightAligned(settings.extraExitKeys ? 3 : 123, amountWidth)},
        // Ctrl+Page Down and Up end an amount's edit in either dialect.
        {amount, "4{CtrlPageDown}5\r", rightAligned(5, amountWidth)},
        {amount, "6{CtrlPageUp}7\r", rightAligned(7, amountWidth)},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE("field " + std::to_string(c.field) + " keys " + c.keys);
        FormRun form(definition);
        // The text field starts as blanks because store() would otherwise leave it zero bytes,
        // while the expected text is padded with blanks.
        form.store({{text, blanks(textWidth)}});
        form.keys(keysTo(definition, c.field) + c.keys + "{Esc}");
        form.run();
        EXPECT_EQ(form.saved(c.field), c.saved);
    }
}

void expectNumericReformat(const FormDefinition& definition, const FormSettings& settings) {
    const int16_t amount = firstField(definition, FieldKind::Numeric);
    ASSERT_NE(amount, 0) << "the form has no amount";
    const int16_t width = rowOf(definition, amount).place.width;
    // Leading zeros make the two outcomes differ: a field 6 wide stores "000012", which must come
    // back as it is or as rightAligned(12, 6). The Enter below passes the field without a digit
    // typed.
    const std::string stored = std::string(static_cast<size_t>(width - 2), '0') + "12";
    FormRun form(definition);
    form.store({{amount, stored}});
    form.keys(keysTo(definition, amount) + "\r{Esc}");
    form.run();
    EXPECT_EQ(form.saved(amount), settings.amountsReformatted ? rightAligned(12, width) : stored);
}

void expectCursorBeforeSave(const FormDefinition& definition, const FormSettings& settings) {
    FormRun form(definition);
    form.check([](const Screen& screen) { EXPECT_TRUE(screen.cursorVisible); });
    form.keys("{Esc}");
    form.run();
    // After the run the backend still holds the screen it was last given, so its cursor flag shows
    // whether the cursor was hidden on the way out. The check above proves that it was visible
    // until the Esc.
    EXPECT_EQ(form.backend().presented().cursorVisible, !settings.cursorHiddenForSave);
}

void expectHelpRoundTrip(const FormDefinition& definition, const FormSettings& settings) {
    const char promptColour = settings.cyanHelpPrompt ? 'c' : 'w';
    // Each page gets two runs with the same edit: one ended by Tab, whose screen and file serve as
    // the reference, and one that goes through F1 and back. The Tab run must come first, since the
    // help run's check reads the rows it captured.
    for (const FormPage& page : definition.pages) {
        // The field the cursor is on there: the start field, or where Page Down enters the page.
        const int16_t field =
            &page == &pageShowing(definition, settings.startField)
                ? settings.startField
                : (settings.pageDownEnters == PageEntryField::First ? page.firstField
                                                                    : page.lastField);
        SCOPED_TRACE(std::string(page.label) + ", field " + std::to_string(field));
        // One typed character gives the edit something to lose, so a return from help that dropped
        // it would show in the rows and in the file.
        const std::string edit = keysTo(definition, field) +
                                 (rowOf(definition, field).kind == FieldKind::Numeric ? "7" : "Q");

        std::vector<std::string> leftByTab;
        FormRun tab(definition);
        tab.keys(edit + "{Tab}");
        tab.check([&](const Screen& screen) { leftByTab = screenRows(screen); });
        tab.keys("{Esc}");
        tab.run();

        FormRun help(definition);
        help.keys(edit + "{F1}");
        help.check([&](const Screen& screen) {
            EXPECT_EQ(rowText(screen, 24).substr(20, 14), "SELECT USING (");
            EXPECT_EQ(rowColours(screen, 24).substr(20, 40), std::string(40, promptColour));
        });
        // This Esc closes the help menu; the second one, after the next check, ends the form.
        help.keys("{Esc}");
        help.check([&](const Screen& screen) {
            EXPECT_TRUE(isCurrent(definition, screen, field));
            EXPECT_EQ(rowText(screen, 24).find("SELECT USING"), std::string::npos);
            const std::vector<std::string> rows = screenRows(screen);
            ASSERT_EQ(rows.size(), leftByTab.size());
            // Entries 0 and 1 are row 1, entries 2 and 3 row 2, and so on; a difference in the
            // cursor entry is reported as the row just past the last.
            for (size_t i = 0; i < rows.size(); ++i)
                EXPECT_EQ(rows[i], leftByTab[i]) << "row " << i / 2 + 1;
        });
        help.keys("{Esc}");
        help.run();
        EXPECT_EQ(help.fileBytes(), tab.fileBytes());
    }
}

void expectItemHelpNumbering(const FormDefinition& definition) {
    ASSERT_NE(definition.help, nullptr);
    const ItemHelpTable& table = *definition.help;
    constexpr int kFirstRow = 4, kLastRow = 24;  // the rows a help page draws

    // The highest record number named anywhere in the table, including entries that no page or
    // field reaches; the last check compares the records met against it.
    int16_t records = table.headingShown ? 1 : 0;
    for (const std::span<const HelpRange> ranges : {table.pageEntries, table.fieldEntries})
        for (const HelpRange& range : ranges)
            for (const HelpLine& line : range.lines) records = std::max(records, line.record);
    TempPackage package;
    std::string file;
    for (int record = 1; record <= records; ++record)
        file += padded("HELP RECORD " + std::to_string(record), 80);
    // The name is relative and TempPackage has made its directory the current one, so the file
    // lands there. Each record is 80 bytes and carries its own number, so a wrong record on a row
    // shows in the failure.
    writeFile(std::string(table.fileName), file);
    auto record = [&](int n) { return file.substr(static_cast<size_t>(n - 1) * 80, 80); };

    // The records in the order they are first met.
    std::vector<int> met;
    auto meet = [&](std::span<const HelpLine> lines) {
        for (const HelpLine& line : lines)
            if (std::find(met.begin(), met.end(), line.record) == met.end())
                met.push_back(line.record);
    };
    if (table.headingShown) met.push_back(1);
    // All pages are read before any field, as the numbering demands; merging this loop with the
    // next would meet page 2's records after page 1's fields.
    for (int16_t page = 1; page <= static_cast<int16_t>(definition.pages.size()); ++page)
        meet(helpLinesFor(table.pageEntries, page));

    for (int16_t page = 1; page <= static_cast<int16_t>(definition.pages.size()); ++page) {
        const FormPage& shown = definition.pages[static_cast<size_t>(page - 1)];
        for (int16_t field = shown.firstField; field <= shown.lastField; ++field) {
            SCOPED_TRACE("page " + std::to_string(page) + " field " + std::to_string(field));
            const std::span<const HelpLine> fieldLines = helpLinesFor(table.fieldEntries, field);
            EXPECT_FALSE(fieldLines.empty());
            meet(fieldLines);

            // Each row as the help page should leave it, and the colour of the rows with a record.
            std::map<int, std::string> expected;
            std::map<int, char> colour;
            for (int row = kFirstRow; row <= kLastRow; ++row) expected[row] = blanks(80);
            // The title goes onto a blank row made just above, so its row must lie within the rows
            // listed there. Later steps overwrite whole rows: the heading, then the page's lines,
            // then the field's.
            expected[table.titleRow].replace(static_cast<size_t>(table.titleColumn - 1),
                                             table.title.size(), table.title);
            if (table.headingShown) {
                expected[5] = record(1);
                colour[5] = 'r';
            }
            for (const std::span<const HelpLine> lines :
                 {helpLinesFor(table.pageEntries, page), fieldLines}) {
                for (const HelpLine& line : lines) {
                    expected[line.row] = record(line.record);
                    colour[line.row] = 'y';
                }
            }

            // A new console for each field keeps one help page's rows from showing up in the next
            // one's comparison.
            MemoryBackend backend;
            Console console(backend);
            ItemHelpPage(console, table, page, field);
            const Screen& screen = console.screen();
            for (const auto& [row, text] : expected)
                EXPECT_EQ(rowText(screen, row), text) << "row " << row;
            for (const auto& [row, code] : colour)
                EXPECT_EQ(rowColours(screen, row), std::string(80, code)) << "row " << row;
            // Only the title's own cells are checked for colour, as the rest of its row has no
            // record to set one.
            EXPECT_EQ(rowColours(screen, table.titleRow)
                          .substr(static_cast<size_t>(table.titleColumn - 1), table.title.size()),
                      std::string(table.title.size(), 'r'));
        }
    }
    // Records met as 1, 2, 4 differ from 1, 2, 3 and fail here. Records met as 1, 2, 3 pass, but
    // the count below still fails if the table names a record 4 that nothing shows.
    std::vector<int> inOrder(met.size());
    for (size_t i = 0; i < inOrder.size(); ++i) inOrder[i] = static_cast<int>(i) + 1;
    EXPECT_EQ(met, inOrder);
    EXPECT_EQ(static_cast<int>(met.size()), records);
}

}  // namespace shell::testkit
