// The text format against golden files checked by hand against the forms' screens: the sample
// case, one form at a time, run as the program runs (the case from "SETUP.DAT"), printed on the
// day the tests fix.
#include <gtest/gtest.h>

#include <sstream>

#include "case_print.h"
#include "print_date.h"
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

// The first line of each page: its heading.
std::vector<std::string> headingsOf(const std::string& text) {
    std::vector<std::string> headings;
    for (size_t start = 0; start != std::string::npos;) {
        const size_t end = text.find('\n', start);
        headings.push_back(text.substr(start, end - start));
        const size_t feed = text.find('\f', end);
        start = feed == std::string::npos ? feed : feed + 1;
    }
    return headings;
}

TEST(TextExport, EachFormsPagesAreItsScreensAsTheGoldenFileHasThem) {
    TempPackage package(TempPackage::DriveC::Here);
    writeSampleCase(package.path());
    const ScopedVariable date(kSourceDateEpoch, kPrintMoment);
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
    const ScopedVariable date(kSourceDateEpoch, kPrintMoment);
    fs::remove(package.path() / "CASES" / "SAMPLE.EXA");
    EXPECT_EQ(run({}), run({"WAGEPLAN"}) + "\f" + run({"BIZLEDGR"}) + "\f" + run({"FIRMLEDG"}));
    EXPECT_EQ(run({"firmledg", "WageplaN"}), run({"FIRMLEDG"}) + "\f" + run({"WAGEPLAN"}));
}

// Every page is headed by the case, its form's title, the day and its place among that form's
// pages alone, however many forms the print holds, in one line as wide as the rows.
TEST(TextExport, EachPageIsHeadedByTheCaseItsFormTheDayAndItsPageOfThatForm) {
    TempPackage package(TempPackage::DriveC::Here);
    writeSampleCase(package.path());
    const ScopedVariable date(kSourceDateEpoch, kPrintMoment);
    struct Form {
        std::string_view title;
        int pages;
    };
    const Form wageplan{"INCOME AND EXPENSES", 4}, bizledgr{"INCOME/EXP. (BUSINESS)", 2},
        secfacts{"EXHIBIT 'A'", 4}, firmledg{"INCOME/EXP. (CORP. OR PARTNER.)", 2};
    // clang-format off
    const struct {
        std::vector<std::string_view> arguments;
        std::vector<Form> forms;  // in the order printed
    } cases[] = {
        {{"FIRMLEDG"},             {firmledg}},
        {{"secfacts"},             {secfacts}},
        {{"FIRMLEDG", "BIZLEDGR"}, {firmledg, bizledgr}},
        {{},                       {wageplan, bizledgr, secfacts, firmledg}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        std::vector<std::string> expected;
        for (const Form& form : c.forms)
            for (int page = 1; page <= form.pages; ++page) {
                const std::string left = "C:\\CASES\\SAMPLE  " + std::string(form.title);
                const std::string right = std::string(kPrintDay) + "  page " +
                                          std::to_string(page) + " of " +
                                          std::to_string(form.pages);
                expected.push_back(left + std::string(80 - left.size() - right.size(), ' ') +
                                   right);
            }
        EXPECT_EQ(headingsOf(run(c.arguments)), expected);
    }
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
