// What the engine tests share: one run of the test form, its records, and reading the screen back
// as pages and fields.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "engine_test_form.h"
#include "form_run.h"
#include "memory_backend.h"
#include "test_package.h"

namespace shell::engine_test {

using testkit::FormRun;
using testkit::readFile;
using testkit::writeFile;

// The test form's record with the given fields set and every other field zero bytes, as in a
// file that was never written.
inline std::string record(std::initializer_list<std::pair<int16_t, std::string_view>> fields) {
    testkit::FieldValues values;
    for (const auto& [field, text] : fields) values.emplace_back(field, std::string(text));
    return testkit::recordOf(kTestForm, values);
}

inline int shownPage(const Screen& screen) {
    const std::string label = testkit::pageLabel(screen);
    return label.starts_with("PAGE 0") ? label[6] - '0' : 0;
}

// The one field of the shown page drawn in the highlight colours (0 when none is, -1 when
// several are).
inline int highlightedField(const Screen& screen) {
    const int page = shownPage(screen);
    if (page < 1 || page > 3) return 0;
    int found = 0;
    for (int16_t field = kPages[page - 1].firstField; field <= kPages[page - 1].lastField;
         ++field) {
        const FieldSpec& place = kFields[field - kFields[0].field].place;
        bool lit = true;
        for (int column = place.column; column < place.column + place.width; ++column)
            lit = lit && screen.at(place.row, column).background == 7;
        if (lit) found = found == 0 ? field : -1;
    }
    return found;
}

inline std::string fieldOnScreen(const Screen& screen, int16_t field) {
    return testkit::shownField(kTestForm, screen, field);
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { hookLog.clear(); }
};

}  // namespace shell::engine_test
