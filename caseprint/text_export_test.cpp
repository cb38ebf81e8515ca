// The text format against golden files checked by hand against the forms' screens: the sample
// case, one form at a time, run as the program runs (the case from "SETUP.DAT").
#include <gtest/gtest.h>

#include <sstream>

#include "case_print.h"
#include "sample_case.h"

namespace caseprint::testing {
namespace {

namespace fs = std::filesystem;
using shell::testkit::readFile;
using shell::testkit::TempPackage;

std::string run(std::vector<std::string_view> arguments, int expectedStatus = 0) {
    std::ostringstream out, err;
    EXPECT_EQ(runCasePrint(arguments, out, err), expectedStatus) << err.str();
    return out.str();
}

TEST(TextExport, EachFormsPagesAreItsScreensAsTheGoldenFileHasThem) {
    TempPackage package(TempPackage::DriveC::Here);
    writeSampleCase(package.path());
    for (const SampleForm& form : kSampleCase) {
        SCOPED_TRACE(form.program);
        const std::string golden =
            readFile(fs::path(TESTDATA_DIR) / (std::string(form.program) + ".txt"));
        ASSERT_FALSE(golden.empty());
        EXPECT_EQ(run({form.program}), golden);
    }
}

// Without a form named, every form the case has, in the launcher's order; the forms named, in the
// order named, in any case. A form feed stands between any two pages.
TEST(TextExport, FormsFollowEachOtherPageAfterPage) {
    TempPackage package(TempPackage::DriveC::Here);
    writeSampleCase(package.path());
    fs::remove(package.path() / "CASES" / "SAMPLE.EXA");
    EXPECT_EQ(run({}), run({"WAGEPLAN"}) + "\f" + run({"BIZLEDGR"}) + "\f" + run({"FIRMLEDG"}));
    EXPECT_EQ(run({"firmledg", "WageplaN"}), run({"FIRMLEDG"}) + "\f" + run({"WAGEPLAN"}));
}

// Whatever bytes a record holds, what reaches a printer or a terminal is their glyphs: no control
// byte but the line ends and the form feeds, and the code page's letters as UTF-8.
TEST(TextExport, ControlBytesPrintAsTheirGlyphsNeverRaw) {
    TempPackage package(TempPackage::DriveC::Here);
    writeSampleCase(package.path());
    std::string record(static_cast<size_t>(secfacts::kDefinition.recordLength), '\0');
    for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<char>(i * 7 % 256);
    shell::testkit::writeFile(package.path() / "CASES" / "SAMPLE.EXA", record);
    const std::string text = run({"SECFACTS"});
    for (const char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        EXPECT_TRUE((code >= 32 && code != 127) || byte == '\n' || byte == '\f')
            << "raw byte " << int{code};
    }
    // Field 3 starts at offset 13, column 57 of row 6: bytes 91, 98, 105 ... as glyphs.
    EXPECT_NE(text.find("SEC file number is [bipw~\u00E0\u00EE\u00F4\u00DC"), std::string::npos);
}

}  // namespace
}  // namespace caseprint::testing
