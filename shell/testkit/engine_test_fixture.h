// What the engine tests share: a temporary case directory, the scripted console, records of the
// test form, and reading the screen back as pages and fields.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine_test_form.h"
#include "memory_backend.h"
#include "test_package.h"

namespace shell::engine_test {

constexpr unsigned char kEnter = 13, kEsc = 27, kTab = 9;
constexpr unsigned char kF1 = 59, kF2 = 60, kUp = 72, kPageUp = 73, kDown = 80, kPageDown = 81;

using testkit::readFile;
using testkit::writeFile;

// The test form's record with the given fields set and every other field zero bytes, as in a
// file that was never written.
inline std::string record(std::initializer_list<std::pair<int16_t, std::string_view>> fields) {
    std::vector<std::string> texts = splitRecord(kTestForm, "");
    for (const auto& [field, text] : fields) texts[field - kTestForm.firstFieldNumber] = text;
    return joinRecord(kTestForm, texts);
}

inline int shownPage(const Screen& screen) {
    const std::string label = rowText(screen, 3).substr(67, 13);
    return label.starts_with("PAGE 0") ? label[6] - '0' : 0;
}

// The one field of the shown page drawn in the highlight colours (0 when none is, -1 when
// several are).
inline int highlightedField(const Screen& screen) {
    const int page = shownPage(screen);
    if (page < 1 || page > 3) return 0;
    int found = 0;
    for (int field = kPages[page - 1].firstField; field <= kPages[page - 1].lastField; ++field) {
        const FieldSpec& place = kFields[field - kTestForm.firstFieldNumber];
        bool lit = true;
        for (int column = place.column; column < place.column + place.width; ++column)
            lit = lit && screen.at(place.row, column).background == 7;
        if (lit) found = found == 0 ? field : -1;
    }
    return found;
}

inline std::string fieldOnScreen(const Screen& screen, int16_t field) {
    const FieldSpec& place = kFields[field - kTestForm.firstFieldNumber];
    return rowText(screen, place.row).substr(place.column - 1, place.width);
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { hookLog.clear(); }

    std::filesystem::path dataFile() const { return dir_ / "CASE.TST"; }
    void run(const FormDefinition& definition = kTestForm) {
        FormEngine(console, definition, kCasePath);
    }
    void keys(std::initializer_list<KeyInput> list) {
        for (const KeyInput& key : list) backend.pushKey(key);
    }

    // Help files are opened in the current directory, the data file on drive C: both here.
    testkit::TempPackage package_{testkit::TempPackage::DriveC::Here};
    const std::filesystem::path& dir_ = package_.path();
    MemoryBackend backend;
    Console console{backend};
};

inline KeyInput key(unsigned char code) { return ordinaryKey(code); }
inline KeyInput scan(unsigned char code) { return extendedKey(code); }

}  // namespace shell::engine_test
