// The PDF format read back with poppler's pdftotext: each page's text where the layout puts the
// grid gives the text export's rows, page for page, and the footer says what the text's heading
// line does: the case, the form, the day and the page of that form.
#include "pdf_export.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "case_print.h"
#include "case_settings.h"
#include "print_date.h"
#include "sample_case.h"

namespace caseprint::testing {
namespace {

namespace fs = std::filesystem;
using shell::testkit::TempPackage;

// What a shell command prints, or nothing when it fails.
std::optional<std::string> outputOf(const std::string& command) {
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string output;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    if (::pclose(pipe) != 0) return std::nullopt;
    return output;
}

// The value pdfinfo gives for `key` ("Pages", "Page size"), its blanks around it dropped.
std::string infoValue(const std::string& info, const std::string& key) {
    const size_t start = info.find("\n" + key + ":");
    if (start == std::string::npos) return {};
    const size_t value = info.find_first_not_of(' ', start + key.size() + 2);
    return info.substr(value, info.find('\n', value) - value);
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines that hold something, as a reader of the PDF sees them: pdftotext gives a row's columns
// exactly at a fixed pitch, but not the blank rows between them, and it reads the no-break space
// (the glyph of byte 255, a blank on the screen) as a blank.
std::vector<std::string> nonBlank(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        std::string read;
        for (size_t i = 0; i < line.size(); ++i) {
            const bool noBreakSpace = line.compare(i, 2, "\xC2\xA0") == 0;
            read += noBreakSpace ? ' ' : line[i];
            i += noBreakSpace;
        }
        read.erase(read.find_last_not_of(" \f") + 1);
        if (!read.empty()) kept.push_back(read);
    }
    return kept;
}

std::string run(const std::vector<std::string_view>& arguments) {
    std::ostringstream out, err;
    EXPECT_EQ(runCasePrint(arguments, out, err), 0) << err.str();
    return out.str();
}

// `text` with each run of blanks, line ends and form feeds as one blank, none at either end: how
// words laid out apart on paper read back.
std::string words(const std::string& text) {
    std::string kept;
    for (const char ch : text) {
        const bool blank = ch == ' ' || ch == '\n' || ch == '\f';
        if (blank && (kept.empty() || kept.back() == ' ')) continue;
        kept += blank ? ' ' : ch;
    }
    if (!kept.empty() && kept.back() == ' ') kept.pop_back();
    return kept;
}

bool havePoppler() { return outputOf("pdftotext -v 2>&1") && outputOf("pdfinfo -v 2>&1"); }

// The footer of page `number`, as pdftotext reads the strip around its baseline.
std::string footerOf(const fs::path& pdf, size_t number, Paper paper) {
    const PdfGeometry sheet = pdfGeometry(paper, 24);
    return outputOf("pdftotext -q -layout -x 0 -W " +
                    std::to_string(static_cast<int>(sheet.width)) + " -y " +
                    std::to_string(static_cast<int>(sheet.footerBaseline - 16)) + " -H 24 -f " +
                    std::to_string(number) + " -l " + std::to_string(number) + " '" + pdf.string() +
                    "' -")
        .value_or("");
}

TEST(PdfExport, EachPageReadsBackAsTheTextExportsPage) {
    if (!havePoppler()) GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) is not installed";
    TempPackage package(TempPackage::DriveC::Here);
    writeSampleCase(package.path());
    const ScopedVariable date(kSourceDateEpoch, kPrintMoment);
    // Every byte value in the text fields of one form, so that every glyph must come back.
    std::string everyByte;
    for (int i = 0; i < secfacts::kDefinition.recordLength; ++i)
        everyByte += static_cast<char>(i * 7 % 256);
    shell::testkit::writeFile(package.path() / "CASES" / "SAMPLE.EXA", everyByte);
    // clang-format off
    const struct {
        const char* paper;
        Paper size;
        const char* pageSize;  // as pdfinfo says it
    } cases[] = {
        {"letter", Paper::Letter, "612 x 792 pts (letter)"},
        {"a4",     Paper::A4,     "595.276 x 841.89 pts (A4)"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paper);
        const std::string text = run({});
        std::vector<std::string> textPages;
        std::string page;
        for (const char ch : text) {
            if (ch == '\f') {
                textPages.push_back(page);
                page.clear();
            } else {
                page += ch;
            }
        }
        textPages.push_back(page);

        const fs::path pdf = package.path() / (std::string("case-") + c.paper + ".pdf");
        run({"--format", "pdf", "--paper", c.paper, "--output", pdf.string()});
        const std::string info =
            "\n" + outputOf("pdfinfo -isodates '" + pdf.string() + "'").value_or("");
        EXPECT_EQ(infoValue(info, "Pages"), std::to_string(textPages.size())) << info;
        EXPECT_EQ(infoValue(info, "Page size"), c.pageSize) << info;
        // The fixed moment, not the moment of the run.
        EXPECT_EQ(infoValue(info, "CreationDate"), "2025-04-02T09:14:27Z") << info;

        for (size_t number = 1; number <= textPages.size(); ++number) {
            SCOPED_TRACE("page " + std::to_string(number));
            std::vector<std::string> rows = linesOf(textPages[number - 1]);
            ASSERT_FALSE(rows.empty());
            const std::string heading = rows.front();
            rows.erase(rows.begin());
            const PdfGeometry sheet = pdfGeometry(c.size, static_cast<int>(rows.size()));
            const std::string pages =
                " -f " + std::to_string(number) + " -l " + std::to_string(number);
            const std::string grid =
                "pdftotext -q -layout -fixed " + std::to_string(sheet.pitch) + " -x " +
                std::to_string(static_cast<int>(sheet.left)) + " -y " +
                std::to_string(static_cast<int>(sheet.top)) + " -W " +
                std::to_string(static_cast<int>(sheet.pitch * 80 + 1)) + " -H " +
                std::to_string(static_cast<int>(sheet.rowHeight * rows.size())) + pages + " '" +
                pdf.string() + "' -";
            EXPECT_EQ(nonBlank(linesOf(outputOf(grid).value_or(""))), nonBlank(rows));

            const std::string footer = footerOf(pdf, number, c.size);
            EXPECT_EQ(words(footer), words(heading)) << footer;
            EXPECT_NE(heading.find(kPrintDay), std::string::npos) << heading;
        }
    }
}

// The case is named on every page as the forms were given it, by SETUP.DAT or by --case: its
// letters as they were typed, lower or upper, and all of a long name, which then makes the text's
// heading wider than the rows and the PDF's footer smaller.
TEST(PdfExport, TheCaseIsNamedAsItsDosNameStands) {
    TempPackage package(TempPackage::DriveC::Here);
    const ScopedVariable date(kSourceDateEpoch, kPrintMoment);
    const std::string longDirectory =
        "FIRSTDIR\\SECONDDI\\THIRDDIR\\FOURTHDI\\FIFTHDIR\\SIXTHDIR\\";
    // clang-format off
    const struct {
        const char* what;
        std::string drive, directory, name;  // of SETUP.DAT
        std::vector<std::string_view> arguments;
        std::string hostDirectory;  // where the case's files are, under the package
        std::string heading;        // the text's first line
    } cases[] = {
        {"in capitals", "C", "CASES\\", "SAMPLE", {}, "CASES",
         "C:\\CASES\\SAMPLE  INCOME/EXP. (CORP. OR PARTNER.)         2025-04-02  page 1 of 2"},
        {"in small letters", "c", "cases\\", "sample", {}, "CASES",
         "c:\\cases\\sample  INCOME/EXP. (CORP. OR PARTNER.)         2025-04-02  page 1 of 2"},
        {"in both", "C", "Cases\\", "SaMPle", {}, "CASES",
         "C:\\Cases\\SaMPle  INCOME/EXP. (CORP. OR PARTNER.)         2025-04-02  page 1 of 2"},
        {"by --case", "C", "CASES\\", "OTHER", {"--case", "C:\\cases\\SAMPLE"}, "CASES",
         "C:\\cases\\SAMPLE  INCOME/EXP. (CORP. OR PARTNER.)         2025-04-02  page 1 of 2"},
        {"long", "C", longDirectory, "SAMPLE", {}, "FIRSTDIR/SECONDDI/THIRDDIR/FOURTHDI/FIFTHDIR/SIXTHDIR",
         "C:\\" + longDirectory + "SAMPLE  INCOME/EXP. (CORP. OR PARTNER.)  2025-04-02  page 1 of 2"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(package.path() / "CASES");
        fs::remove_all(package.path() / "FIRSTDIR");
        shell::testkit::writeFile(package.path() / shell::kSetupFile,
                                  shell::formatSetupRecord(c.drive, c.directory, c.name));
        fs::create_directories(package.path() / c.hostDirectory);
        shell::testkit::writeFile(package.path() / c.hostDirectory / "SAMPLE.IN3", "X");
        std::vector<std::string_view> arguments = c.arguments;
        arguments.push_back("FIRMLEDG");
        const std::string text = run(arguments);
        EXPECT_EQ(text.substr(0, text.find('\n')), c.heading);

        if (!havePoppler()) continue;
        const std::string pdf = (package.path() / "case.pdf").string();
        arguments.insert(arguments.end(), {"--format", "pdf", "--output", pdf});
        run(arguments);
        const std::string footer = footerOf(pdf, 1, Paper::Letter);
        EXPECT_EQ(words(footer), words(c.heading)) << footer;
    }
}

}  // namespace
}  // namespace caseprint::testing
