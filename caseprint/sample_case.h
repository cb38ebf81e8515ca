// For CASEPRINT's tests: a case with every form filled in as a user would leave it, in a
// temporary package whose drive C is the package directory.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bizledgr.h"
#include "firmledg.h"
#include "form_run.h"
#include "secfacts.h"
#include "test_package.h"
#include "wageplan.h"

namespace caseprint::testing {

using shell::testkit::FieldValues;
using shell::testkit::padded;

// An amount as the forms store it once typed: right-aligned in ten cells.
inline std::string amount(std::string_view figure) {
    // Pads on the left: amount("850") is seven blanks and the three digits. The figure must have
    // at most ten characters, since the subtraction is unsigned and a longer one would wrap to a
    // huge width.
    return padded("", 10 - figure.size()) + std::string(figure);
}

// One form's part of the sample case. The definition is held by reference and the program name as
// a view, so what they refer to must outlive the entry.
struct SampleForm {
    std::string_view program;
    const shell::FormDefinition& definition;
    // Pairs of a field's number and its text with the padding already in it: amounts have their
    // blanks in front, longer texts go through padded with a width. Numbers may be skipped, as 17
    // to 19 are for WAGEPLAN.
    FieldValues values;  // every field not given holds zero bytes: never typed into
};

// clang-format off
inline const std::vector<SampleForm> kSampleCase = {
    {"WAGEPLAN", wageplan::kDefinition, {
        {3, amount("850")}, {4, amount("95")}, {5, amount("30")}, {6, amount("60")},
        {7, amount("45")}, {8, amount("0")}, {9, amount("40")}, {10, amount("400")},
        {11, amount("60")}, {12, amount("20")}, {13, amount("10")}, {14, amount("50")},
        {15, amount("120")}, {16, amount("25")},
        {20, amount("80")}, {21, amount("30")}, {22, amount("25")},
        {23, padded("DENTAL", 20)}, {24, amount("15")},
        {29, padded("CAR PAYMENT", 50)}, {30, amount("210")},
        {41, amount("400")}, {42, amount("1600")}, {43, amount("350")},
        {44, padded("PART-TIME WORK AT THE PUBLIC LIBRARY", 50)},
        {45, padded("ANDR\x90 DOE", 30)}, {46, padded("SON", 20)}, {47, "14"},
        {60, padded("MARY DOE", 30)}, {61, padded("MOTHER", 20)}, {62, "71"},
        {75, padded("JANE DOE", 30)}, {76, padded("DAUGHTER", 20)}, {77, "09"},
        {90, amount("230")}, {91, amount("150")}, {92, amount("2350")}, {93, amount("2165")},
        {94, amount("185")},
    }},
    {"BIZLEDGR", bizledgr::kDefinition, {
        {1, padded("CONSULTING FEES", 40)}, {2, amount("4500")},
        {3, amount("120")}, {4, amount("15")}, {5, amount("300")}, {6, amount("0")},
        {7, amount("250")}, {8, amount("40")}, {11, amount("180")}, {12, amount("35")},
        {14, amount("90")}, {16, amount("900")}, {17, amount("60")}, {18, amount("150")},
        {19, amount("300")}, {20, amount("110")}, {21, amount("140")}, {22, amount("1200")},
        {23, padded("SOFTWARE LICENCES", 50)}, {24, amount("75")},
        {25, padded("POSTAGE", 50)}, {26, amount("20")},
        {33, amount("4500")}, {34, amount("3985")}, {35, amount("515")},
    }},
    {"SECFACTS", secfacts::kDefinition, {
        {3, padded("0-12345", 20)}, {4, padded("JUNE 30, 2024", 20)},
        {5, amount("1250000")}, {6, amount("400000")}, {7, padded("", 10) + "3"},
        {14, amount("85000")}, {15, padded("", 9) + "42"},
        {16, amount("10000")}, {17, padded("", 9) + "12"},
        {18, padded("FIGURES FROM THE BALANCE SHEET OF JUNE 30, 2024.", 50)},
        {21, padded("RETAIL SALE OF HARDWARE AND GARDEN SUPPLIES", 50)},
        {22, padded("FROM TWO STORES IN THE COUNTY.", 50)},
        {23, padded("ROBERT MILLER", 40)}, {24, padded("12 OAK STREET", 35)},
        {25, padded("SPRINGFIELD", 35)},
        {35, padded("MILLER GARDEN SUPPLY INC.", 40)}, {36, padded("40 MAIN STREET", 35)},
        {37, padded("SPRINGFIELD", 35)},
        {38, padded("MILLER HARDWARE \x84 CO.", 40)}, {39, padded("7 RIVER ROAD", 35)},
        {40, padded("SHELBYVILLE", 35)},
    }},
    {"FIRMLEDG", firmledg::kDefinition, {
        {1, "NDTX07"}, {2, "VER 1.0"}, {3, "X"}, {4, " "},
        {5, padded("JANUARY 1, 2024", 20)}, {6, padded("MARCH 31, 2024", 20)},
        {7, amount("12000")}, {8, amount("45000")}, {9, amount("41000")}, {10, amount("16000")},
        {11, padded("JANUARY 1, 2024", 20)}, {12, padded("MARCH 31, 2024", 20)},
        {13, amount("47000")}, {14, amount("43500")}, {15, amount("3500")},
    }},
};
// clang-format on

// The moment the tests print at, as SOURCE_DATE_EPOCH gives it, and its day in UTC.
inline constexpr const char* kPrintMoment = "1743585267";  // 2025-04-02T09:14:27Z
inline constexpr const char* kPrintDay = "2025-04-02";

// An environment variable set to `value` (unset for null) while this lives, and as it was after.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        set(name, value);
    }
    ~ScopedVariable() { set(name_, old_ ? old_->c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    static void set(const char* name, const char* value) {
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }

    const char* name_;
    std::optional<std::string> old_;
};

// "SETUP.DAT" selecting C:\CASES\SAMPLE, and the case's data files in CASES/ there.
inline void writeSampleCase(const std::filesystem::path& package) {
    shell::testkit::writeFile(package / shell::kSetupFile,
                              shell::formatSetupRecord("C", "CASES\\", "SAMPLE"));
    std::filesystem::create_directory(package / "CASES");
    for (const SampleForm& form : kSampleCase)
        shell::testkit::writeFile(
            package / "CASES" / ("SAMPLE" + std::string(form.definition.extension)),
            shell::testkit::recordOf(form.definition, form.values));
}

}  // namespace caseprint::testing
