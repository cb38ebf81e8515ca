/*
 * Compares forms with what their tests expect, in painted pages, record layout and cursor
 * movement. The page check paints straight into a console of its own, with no key script and no
 * data file, while the landing check plays a whole run through FormRun. Mismatches are non-fatal
 * test failures, so one call can report several.
 */
#include "form_checks.h"

#include <gtest/gtest.h>

#include <string>

#include "screen_dump.h"

namespace shell::testkit {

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
        // Adding 100 keeps the leading zero: field 4 gives 104, of which a wide field takes "04"
        // and a field of width 1 only "4". This holds for field numbers below 100.
        std::string text = std::to_string(100 + row.field).substr(width < 2 ? 2 : 1);
        text.resize(width, '_');
        values.emplace_back(row.field, text);
    }
    return values;
}

void expectPageMatchesGolden(const FormDefinition& definition, int16_t page,
                             const std::filesystem::path& golden) {
    SCOPED_TRACE("page " + std::to_string(page) + " against " + golden.filename().string());
    const GoldenScreen expected = readGolden(golden);
    EXPECT_FALSE(expected.text.empty());
    // expectScreen compares just the lines it is given, so a text row without a colour line would
    // leave its colours unchecked.
    for (const auto& [row, text] : expected.text)
        EXPECT_EQ(expected.colours.count(row), 1u) << "row " << row << " has no colour line";

    MemoryBackend backend;
    Console console(backend);
    fillScreen(console);
    FormState form{console, definition,
                   splitRecord(definition, recordOf(definition, numberedFields(definition)))};
    paintFormPage(form, page);

    const Screen& screen = console.screen();
    expectScreen(screen, expected);
    for (int row = 1; row <= kRows; ++row) {
        // Only a text line exempts a row from the untouched check; a row with a colour line alone
        // must still hold the fill.
        if (expected.text.count(row) != 0) continue;
        EXPECT_EQ(rowText(screen, row), std::string(kColumns, '#')) << "row " << row;
        EXPECT_EQ(rowColours(screen, row), std::string(kColumns, 's')) << "row " << row;
    }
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
        // A number below the first field becomes a huge index in the unsigned cast, so one
        // comparison catches both ends of the table.
        const auto index = static_cast<size_t>(place.field - definition.firstField());
        if (index >= texts.size()) {
            ADD_FAILURE() << "the form has no such field";
            continue;
        }
        EXPECT_EQ(texts[index], record.substr(place.first, place.last - place.first + 1));
    }
    EXPECT_EQ(joinRecord(definition, texts), record);
    return texts;
}

void expectLandings(const FormDefinition& definition, std::span<const Landing> landings) {
    for (const Landing& landing : landings) {
        SCOPED_TRACE(std::string("keys ") + landing.keys);
        FormRun form(definition);
        form.keys(landing.keys);
        // Queued between the keys and the Esc, and carried out inside run() below, while `landing`
        // and the trace are still in scope.
        form.check([&](const Screen& screen) {
            EXPECT_TRUE(isCurrent(definition, screen, landing.field))
                << "field " << landing.field << " is not current";
            EXPECT_EQ(pageLabel(screen), landing.page);
        });
        form.keys("{Esc}");
        form.run();
    }
}

}  // namespace shell::testkit
