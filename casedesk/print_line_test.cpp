#include "print_line.h"

#include <gtest/gtest.h>

#include "test_package.h"

namespace casedesk {
namespace {

namespace fs = std::filesystem;
using shell::testkit::TempPackage;
using shell::testkit::writeFile;

// The line the menu shows: where the PDF went, its end kept when the path is too long for the
// row, or why there is none; a PDF only where the case has a form.
TEST(PrintLine, SaysWhereThePdfWentOrWhyThereIsNone) {
    TempPackage package(TempPackage::DriveC::Here);
    fs::create_symlink(CASEPRINT_PROGRAM, package.path() / "CASEPRINT");
    const std::string longDirectory(50, 'D');
    for (const std::string& directory : {std::string("CASES"), longDirectory}) {
        fs::create_directory(package.path() / directory);
        writeFile(package.path() / directory / "SAMPLE.IN3", "X");  // a new FIRMLEDG record
    }
    const std::string longPdf = (package.path() / longDirectory / "SAMPLE.PDF").string();
    // clang-format off
    const struct {
        CaseSelection selection;
        std::string message;
        fs::path pdf;  // empty: none is written
    } cases[] = {
        {{"C", "CASES\\", "SAMPLE"}, "Printed to " + (package.path() / "CASES" / "SAMPLE.PDF").string(),
         package.path() / "CASES" / "SAMPLE.PDF"},
        {{"C", longDirectory + "\\", "SAMPLE"}, "Printed to ..." + longPdf.substr(longPdf.size() - 64),
         longPdf},
        {{"C", "CASES\\", "NOBODY"},
         "Not printed: C:\\CASES\\NOBODY: the case has no data file of any form", {}},
        {{"C", longDirectory + "\\", "NOBODY"},
         // 78 cells: 13 + "..." + 16 + 7 + 39
         "Not printed: ..." + std::string(16, 'D') + "\\NOBODY: the case has no data file of any form", {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection.caseDirectory + c.selection.caseName);
        const std::string message = printCase(c.selection);
        EXPECT_EQ(message, c.message);
        EXPECT_LE(message.size(), 78u);
        if (!c.pdf.empty()) {
            EXPECT_TRUE(shell::testkit::readFile(c.pdf).starts_with("%PDF-"));
        }
    }
    EXPECT_FALSE(fs::exists(package.path() / "CASES" / "NOBODY.PDF"));
}

}  // namespace
}  // namespace casedesk
