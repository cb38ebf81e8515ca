/*
 * Builds what a form should show from its definition and settings, and compares that with what the
 * painter and the engine really put on the screen. Painting checks start from a screen filled with
 * a marker pattern, so both the painted rows and the untouched ones can be judged. Key checks
 * first compute a list of landings, each a key sequence with the field and page label it should
 * reach, and then replay every landing on a form run of its own. The page arithmetic behind those
 * landings also gives the shortest Page Down route that tests use to reach a field.
 */
#include "form_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "screen_dump.h"

namespace shell::testkit {
namespace {

// The pages as the engine walks them: around the form at either end, each page entered on its
// first or last field as the settings say.
struct PageWalk {
    const FormDefinition& definition;
    int16_t startField;
    PageEntryField upEnters;
    PageEntryField downEnters;

    int16_t count() const { return static_cast<int16_t>(definition.pages.size()); }
    // Page numbers start at 1. A 0, as pageOf gives for a field on no page, would index outside
    // the pages.
    const FormPage& page(int16_t number) const {
        return definition.pages[static_cast<size_t>(number - 1)];
    }
    // Gives 0 when no page's range holds the field, as with a total or header field. Callers here
    // pass the result straight on, so they need a field that some page shows.
    int16_t pageOf(int16_t field) const {
        for (int16_t number = 1; number <= count(); ++number)
            if (field >= page(number).firstField && field <= page(number).lastField) return number;
        return 0;
    }
    int16_t startPage() const { return pageOf(startField); }
    int16_t next(int16_t number) const { return number % count() + 1; }
    // Adding the count before taking 2 away keeps the dividend from going negative: with 3 pages,
    // page 1 gives (1 + 3 - 2) % 3 + 1 = 3.
    int16_t previous(int16_t number) const { return (number + count() - 2) % count() + 1; }
    int16_t entered(int16_t number, PageEntryField entry) const {
        return entry == PageEntryField::First ? page(number).firstField : page(number).lastField;
    }
    // Page Downs from the start page to `number`: 1 to count, all the way round for the start
    // page itself.
    int pageDownsTo(int16_t number) const {
        // Twice the count keeps the dividend positive for any pair of pages. With 3 pages and
        // start page 1, page 2 gives 6 % 3 + 1 = 1 press and page 1 itself 5 % 3 + 1 = 3.
        return (number - startPage() - 1 + 2 * count()) % count() + 1;
    }
    int pageUpsTo(int16_t number) const {
        return (startPage() - number - 1 + 2 * count()) % count() + 1;
    }
};

// A count of zero or less gives an empty string.
std::string times(int n, std::string_view key) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += key;
    return keys;
}

// The codes the engine takes from an editor and does nothing with, in either dialect.
constexpr std::string_view kIgnoredCodes =
    "{F2}{F3}{F4}{F5}{F6}{F7}{F8}{F9}{F10}{Tab}{CtrlP}{CtrlD}{CtrlPageUp}{CtrlPageDown}{CtrlF7}"
    "{AltF7}";

}  // namespace

// The pattern and its colours mark cells that painting has not reached. Colours 5 and 1 also stay
// current afterwards, so a painter has to set its own.
void fillScreen(Console& console) {
    console.setColors(5, 1);
    for (int16_t row = 1; row <= kRows; ++row) {
        console.moveTo(row, 1);
        console.write(std::string(kColumns, '#'));
    }
}

FieldValues numberedFields(const FormDefinition& definition) {
    FieldValues values;
    for (const FieldRow& row : definition.fields) {
        const auto width = static_cast<size_t>(row.place.width);
        // Adding 100 keeps the leading zero: field 3 becomes "103" and then "03", padded to
        // "03______" at width 8. A field one column wide gets only the last digit, so fields 8 and
        // 18 would look alike there.
        std::string text = std::to_string(100 + row.field).substr(width < 2 ? 2 : 1);
        text.resize(width, '_');
        values.emplace_back(row.field, text);
    }
    return values;
}

void expectPageMatchesGolden(const FormDefinition& definition, int16_t page,
                             const std::filesystem::path& golden, Painted painted) {
    SCOPED_TRACE("page " + std::to_string(page) + " against " + golden.filename().string());
    const GoldenScreen expected = readGolden(golden);
    // A golden without text rows would leave the painted page uncompared.
    EXPECT_FALSE(expected.text.empty());
    for (const auto& [row, text] : expected.text)
        EXPECT_EQ(expected.colours.count(row), 1u) << "row " << row << " has no colour line";

    MemoryBackend backend;
    Console console(backend);
    fillScreen(console);
    FormState form{console, definition,
                   splitRecord(definition, recordOf(definition, numberedFields(definition)))};
    if (painted == Painted::PageAndTotalsLine)
        paintPageWithTotalsLine(form, page);
    else
        paintFormPage(form, page);

    const Screen& screen = console.screen();
    expectScreen(screen, expected);
    for (int row = 1; row <= kRows; ++row) {
        // Rows the golden doesn't list must still hold the marker pattern, which catches painting
        // outside the page.
        if (expected.text.count(row) != 0) continue;
        EXPECT_EQ(rowText(screen, row), std::string(kColumns, '#')) << "row " << row;
        EXPECT_EQ(rowColours(screen, row), std::string(kColumns, 's')) << "row " << row;
    }
    // Painting must leave 15 on 0 current, whatever colours stood before; fillScreen left 5 on 1.
    EXPECT_EQ(console.foreground(), 15);
    EXPECT_EQ(console.background(), 0);
}

std::vector<std::string> expectSplitAndJoin(const FormDefinition& definition,
                                            const std::string& record,
                                            std::span<const FieldBytes> places) {
    const std::vector<std::string> texts = splitRecord(definition, record);
    EXPECT_EQ(texts.size(), definition.fields.size());
    for (const FieldBytes& place : places) {
        SCOPED_TRACE("field " + std::to_string(place.field));
        // Texts are indexed from the form's first field number, which need not be 0. A number
        // below it turns into a huge index and is reported as no such field.
        const auto index = static_cast<size_t>(place.field - definition.firstField());
        if (index >= texts.size()) {
            ADD_FAILURE() << "the form has no such field";
            continue;
        }
        // Both ends of a place are inclusive and count from 0: bytes 8 to 17 are 10 characters. A
        // first byte beyond the record's end would make substr throw.
        EXPECT_EQ(texts[index], record.substr(place.first, place.last - place.first + 1));
    }
    // Joining has to give back the whole record, including bytes that no listed place covers.
    EXPECT_EQ(joinRecord(definition, texts), record);
    return texts;
}

void expectLandings(const FormDefinition& definition, std::span<const Landing> landings) {
    for (const Landing& landing : landings) {
        SCOPED_TRACE("keys " + landing.keys);
        // A fresh run for each landing keeps one key sequence from affecting the next. The check
        // sits between the keys and Esc, so it sees the screen before the form is left.
        FormRun form(definition);
        form.keys(landing.keys);
        form.check([&](const Screen& screen) {
            EXPECT_TRUE(isCurrent(definition, screen, landing.field))
                << "field " << landing.field << " is not current";
            EXPECT_EQ(pageLabel(screen), landing.page);
        });
        form.keys("{Esc}");
        form.run();
    }
}

// The route relies on the definition's own start field and entry settings. In a form with pages
// 3-5, 6-8 and 9 that starts on field 4 and enters pages on their first field, field 8 takes one
// Page Down to field 6 and two Enters, and field 3 takes one Up.
std::string keysTo(const FormDefinition& definition, int16_t field) {
    const PageWalk walk{definition, definition.startField, definition.onPageUp,
                        definition.onPageDown};
    const int16_t page = walk.pageOf(field);
    // pageDownsTo would go all the way round for the start page, so that case is set to no
    // presses.
    const int downs = page == walk.startPage() ? 0 : walk.pageDownsTo(page);
    const int16_t from = downs == 0 ? walk.startField : walk.entered(page, walk.downEnters);
    return times(downs, "{PageDown}") +
           (field >= from ? times(field - from, "\r") : times(from - field, "{Up}"));
}

std::vector<Landing> pageAndFieldLandings(const FormDefinition& definition,
                                          const FormSettings& settings) {
    // The walk takes its start and entry fields from the settings, not from the definition, so a
    // definition that disagrees with them fails the landings.
    const PageWalk walk{definition, settings.startField, settings.pageUpEnters,
                        settings.pageDownEnters};
    std::vector<Landing> landings;
    auto add = [&](std::string keys, int16_t field, int16_t page) {
        landings.push_back({std::move(keys), field, walk.page(page).label});
    };
    // Enter, Down and Up from `from` on `page`, reached by `keys`: through the fields in order
    // and around the page at either end.
    auto walkFields = [&](const std::string& keys, int16_t page, int16_t from) {
        const FormPage& shown = walk.page(page);
        const int fields = shown.lastField - shown.firstField + 1;
        // On fields 3 to 5 from field 4, one Enter reaches 5, two wrap to 3 and three come back to
        // 4; Up mirrors this.
        add(keys + times(shown.lastField - from, "\r"), shown.lastField, page);
        add(keys + times(from - shown.firstField, "{Up}"), shown.firstField, page);
        add(keys + times(shown.lastField - from + 1, "\r"), shown.firstField, page);
        add(keys + times(shown.lastField - from + 1, "{Down}"), shown.firstField, page);
        add(keys + times(from - shown.firstField + 1, "{Up}"), shown.lastField, page);
        add(keys + times(fields, "\r"), from, page);
        add(keys + times(fields, "{Up}"), from, page);
        add(keys + std::string(kIgnoredCodes), from, page);
        // The extra Down shows that the ignored codes left the editor still taking keys, and that
        // they did not move the current field.
        add(keys + std::string(kIgnoredCodes) + "{Down}",
            from == shown.lastField ? shown.firstField : static_cast<int16_t>(from + 1), page);
    };

    const int16_t start = walk.startPage();
    add("", walk.startField, start);
    walkFields("", start, walk.startField);
    // Enter comes first so that, on a page with several fields, the page key is pressed away from
    // the start field.
    add("\r{PageDown}", walk.entered(walk.next(start), walk.downEnters), walk.next(start));
    add("\r{PageUp}", walk.entered(walk.previous(start), walk.upEnters), walk.previous(start));
    for (int16_t page = 1; page <= walk.count(); ++page) {
        const std::string down = times(walk.pageDownsTo(page), "{PageDown}");
        const std::string up = times(walk.pageUpsTo(page), "{PageUp}");
        const int16_t enteredDown = walk.entered(page, walk.downEnters);
        const int16_t enteredUp = walk.entered(page, walk.upEnters);
        add(down, enteredDown, page);
        add(up, enteredUp, page);
        // The page keys land as the settings say whichever field is current.
        for (const std::string& there : {down, down + "\r"}) {
            add(there + "{PageDown}", walk.entered(walk.next(page), walk.downEnters),
                walk.next(page));
            add(there + "{PageUp}", walk.entered(walk.previous(page), walk.upEnters),
                walk.previous(page));
        }
        add(up + "{PageDown}", walk.entered(walk.next(page), walk.downEnters), walk.next(page));
        walkFields(down, page, enteredDown);
        // When both directions enter on the same field, as on a page with a single field, a second
        // walk would only repeat the same landings.
        if (enteredUp != enteredDown) walkFields(up, page, enteredUp);
    }
    return landings;
}

}  // namespace shell::testkit
