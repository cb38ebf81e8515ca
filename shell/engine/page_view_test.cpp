#include "page_view.h"

#include <gtest/gtest.h>

#include "engine_test_fixture.h"

namespace shell::engine_test {
namespace {

using testkit::isCurrent;

// The current field is the only place where the engine's screen may differ from the view: the
// engine highlights it.
void expectSameBesideTheCurrentField(const Screen& view, const Screen& engine, int16_t field) {
    const FieldSpec& place = kFields[field - kFields[0].field].place;
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const bool inField =
                row == place.row && column >= place.column && column < place.column + place.width;
            const Cell& seen = view.at(row, column);
            const Cell& shown = engine.at(row, column);
            if (inField) {
                EXPECT_EQ(seen.byte, shown.byte) << "row " << row << " column " << column;
            } else {
                EXPECT_EQ(seen, shown) << "row " << row << " column " << column;
            }
        }
    }
}

// Each page of the view is the screen the engine shows on arriving there by Page Down from the
// start. Only where the way there changes nothing: passing the start field's editor stores its
// amount re-formatted and moves the total, which a whole record with a true total does not
// notice, and a short file does, so there only the start page is compared.
TEST_F(EngineTest, EachPageOfTheViewIsTheScreenOnArrivingThere) {
    const std::string whole = record({{3, "SMITH   "},
                                      {4, "       250"},
                                      {7, "       -12"},
                                      {9, "       100"},
                                      {10, "       338"},
                                      {11, "TAG1"}});
    // The view decides by the file's size, as the engine does, whether a new record's defaults
    // replace what the file held.
    static constexpr FieldText kDefaults[] = {{3, "NEW     "}, {kHeaderField, "TAG0"}};
    FormDefinition withDefaults = kTestForm;
    withDefaults.newRecord = kDefaults;
    std::vector<std::string> defaulted = splitRecord(kTestForm, whole.substr(0, 12));
    defaulted[0] = "NEW     ";
    defaulted[kHeaderField - 3] = "TAG0";
    // clang-format off
    const struct {
        const FormDefinition& definition;
        std::string file;
        int16_t pagesCompared;
        std::vector<std::string> texts;
        const char* what;
    } cases[] = {
        {kTestForm,    whole,                3, splitRecord(kTestForm, whole), "a whole record"},
        {kTestForm,    whole + "more bytes", 3, splitRecord(kTestForm, whole),
         "a file longer than one record"},
        {kTestForm,    whole.substr(0, 12),  1, splitRecord(kTestForm, whole.substr(0, 12)),
         "a short file"},
        {withDefaults, whole,                3, splitRecord(kTestForm, whole),
         "a whole record of a form with defaults"},
        {withDefaults, whole.substr(0, 12),  1, defaulted, "a short file of a form with defaults"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string recordBytes = c.file.substr(0, kRecordLength);
        hookLog.clear();
        const FormView view =
            viewForm(c.definition, recordBytes, static_cast<long long>(c.file.size()));
        ASSERT_EQ(view.pages.size(), std::size(kPages));
        EXPECT_EQ(view.fieldTexts, c.texts);
        // The form is opened once for each page, afterLoad and all.
        EXPECT_EQ(hookLog.size(), std::size(kPages));
        for (const std::string& line : hookLog) EXPECT_TRUE(line.starts_with("afterLoad ")) << line;

        for (int16_t page = 1; page <= c.pagesCompared; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            FormRun run(c.definition);
            testkit::writeFile(run.dataFile(), c.file);
            // Start-up clears the screen in 15 on 0 before the form opens.
            run.console().setColors(colors::Normal);
            run.console().clearScreen();
            for (int16_t down = 1; down < page; ++down) run.keys("{PageDown}");
            const int16_t current = page == 1 ? kTestForm.startField : kPages[page - 1].firstField;
            run.check([&](const Screen& screen) {
                EXPECT_TRUE(isCurrent(c.definition, screen, current));
                expectSameBesideTheCurrentField(view.pages[page - 1], screen, current);
            });
            run.keys("{Esc}");
            run.run();
        }
    }
}

}  // namespace
}  // namespace shell::engine_test
