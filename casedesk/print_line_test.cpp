#include "print_line.h"

#include <gtest/gtest.h>

#include "test_package.h"

namespace casedesk {
namespace {

namespace fs = std::filesystem;
using shell::testkit::TempPackage;
using shell::testkit::writeFile;

// Pages of a PDF as cairo writes them: one page object each.
int pagesOf(const std::string& pdf) {
    int pages = 0;
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos;
         at = pdf.find("/Type /Page", at + 1))
        if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
    return pages;
}

// The line the menu shows: where the PDF went, its end kept when the path is too long for the
// row, or why there is none; a PDF only where the case has a form. One form's PDF has its pages
// alone and a name of its own, beside the case's.
TEST(PrintLine, SaysWhereThePdfWentOrWhyThereIsNone) {
    TempPackage package(TempPackage::DriveC::Here);
    fs::create_symlink(CASEPRINT_PROGRAM, package.path() / "CASEPRINT");
    const std::string longDirectory(50, 'D');
    for (const std::string& directory : {std::string("CASES"), longDirectory}) {
        fs::create_directory(package.path() / directory);
        writeFile(package.path() / directory / "SAMPLE.IN3", "X");  // a new FIRMLEDG record
    }
    writeFile(package.path() / "CASES" / "SAMPLE.IN2", "");  // and a new BIZLEDGR one
    const fs::path pdf = package.path() / "CASES" / "SAMPLE.PDF";
    const fs::path onePdf = package.path() / "CASES" / "SAMPLE.FIRMLEDG.PDF";
    const std::string longPdf = (package.path() / longDirectory / "SAMPLE.PDF").string();
    // clang-format off
    const struct {
        CaseSelection selection;
        std::string_view program;
        std::string message;
        fs::path pdf;  // empty: none is written
        int pages;
    } cases[] = {
        {{"C", "CASES\\", "SAMPLE"}, "", "PDF written to " + pdf.string(), pdf, 4},
        {{"C", "CASES\\", "SAMPLE"}, "FIRMLEDG", "PDF written to " + onePdf.string(), onePdf, 2},
        {{"C", longDirectory + "\\", "SAMPLE"}, "", "PDF written to ..." + longPdf.substr(longPdf.size() - 60),
         longPdf, 2},
        {{"C", "CASES\\", "NOBODY"}, "",
         "Not printed: C:\\CASES\\NOBODY: the case has no data file of any form", {}, 0},
        {{"C", longDirectory + "\\", "NOBODY"}, "",
         // 78 cells: 13 + "..." + 16 + 7 + 39
         "Not printed: ..." + std::string(16, 'D') + "\\NOBODY: the case has no data file of any form", {}, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection.caseDirectory + c.selection.caseName + " " +
                     std::string(c.program));
        const std::string message = printCase(c.selection, c.program);
        EXPECT_EQ(message, c.message);
        EXPECT_LE(message.size(), 78u);
        if (!c.pdf.empty()) {
            const std::string written = shell::testkit::readFile(c.pdf);
            EXPECT_TRUE(written.starts_with("%PDF-"));
            EXPECT_EQ(pagesOf(written), c.pages);
        }
    }
    EXPECT_EQ(pagesOf(shell::testkit::readFile(pdf)), 4);  // the case's PDF stays whole
    EXPECT_FALSE(fs::exists(package.path() / "CASES" / "NOBODY.PDF"));
}

}  // namespace
}  // namespace casedesk
