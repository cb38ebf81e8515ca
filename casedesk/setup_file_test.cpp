#include "setup_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "test_package.h"

namespace casedesk {
namespace {

using shell::testkit::readFile;
using shell::testkit::writeFile;

// A record as another desk's launcher (or an older package) left it, unused fields not blank.
std::string recordOf(const CaseSelection& selection) {
    std::string record = setupRecordOf(selection);
    record.replace(61, 8, "UNUSED61");
    record.replace(77, 14, "UNUSED77TOTHEN");
    return record;
}

// Before a form starts, "SETUP.DAT" must name the case the menu shows: written when it names
// another (or none, or is cut short inside a name), never touched when a form would read the
// same case from it.
TEST(RecordCase, WritesSetupOnlyWhenAFormWouldOpenAnotherCase) {
    const CaseSelection garcia{"C", "CASES\\", "GARCIA"};
    const CaseSelection midway{"C", "CASES\\", "MIDWAYTD"};
    const std::string written = setupRecordOf(garcia);
    // clang-format off
    struct Case {
        const char* what;
        std::optional<std::string> before;  // nothing: no file
        std::string after;
    } cases[] = {
        {"the same case",               recordOf(garcia),               recordOf(garcia)},
        {"the same, short after name",  recordOf(garcia).substr(0, 77), recordOf(garcia).substr(0, 77)},
        {"another desk's case",         recordOf(midway),               written},
        {"the name cut short",          recordOf(garcia).substr(0, 73), written},
        {"the same path, other fields", recordOf({"C", "CASES\\GA", "RCIA"}), written},
        {"an empty file",               std::string(),                  written},
        {"no file",                     std::nullopt,                   written},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shell::testkit::TempPackage package;
        if (c.before) writeFile("SETUP.DAT", *c.before);
        EXPECT_EQ(recordCase(garcia), "");
        EXPECT_EQ(readFile("SETUP.DAT"), c.after);
    }
}

TEST(RecordCase, SaysWhySetupCannotNameTheCase) {
    shell::testkit::TempPackage package;
    std::filesystem::create_directory("SETUP.DAT");
    EXPECT_EQ(recordCase({"C", "CASES\\", "GARCIA"}),
              "SETUP.DAT cannot be read: is not a regular file");
}

}  // namespace
}  // namespace casedesk
