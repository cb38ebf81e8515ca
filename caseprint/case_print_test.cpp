// The program's command line and its failures: each wrong start ends with its one message and
// status and leaves no file behind; a run never writes to the case's files.
#include "case_print.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

#include "print_date.h"
#include "sample_case.h"

namespace caseprint::testing {
namespace {

namespace fs = std::filesystem;
using shell::testkit::readFile;
using shell::testkit::TempPackage;
using shell::testkit::writeFile;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome run(const std::vector<std::string_view>& arguments) {
    std::ostringstream out, err;
    const int status = runCasePrint(arguments, out, err);
    return {status, out.str(), err.str()};
}

// Every file under `dir` with its bytes.
std::map<std::string, std::string> filesUnder(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        files[entry.path().lexically_relative(dir).string()] =
            entry.is_regular_file() ? readFile(entry.path()) : "(directory)";
    return files;
}

TEST(CasePrint, AFailedStartSaysWhyOnceAndLeavesNothingBehind) {
    TempPackage package(TempPackage::DriveC::Here);
    const std::string dir = package.path().string();
    const std::string missingDir = dir + "/nowhere/case.txt";
    const std::string outDir = dir + "/out";
    const std::string newDataFile = dir + "/CASES/sample.in3";
    // clang-format off
    const struct {
        const char* what;
        std::function<void()> prepare;  // after the sample case is written
        std::vector<std::string_view> arguments;
        int status;
        std::string message;  // all of standard error
    } cases[] = {
        {"no SETUP.DAT", [&] { fs::remove(dir + "/SETUP.DAT"); }, {},
         1, "CASEPRINT: cannot open SETUP.DAT (./SETUP.DAT): no case is selected (there is no SETUP.DAT)\n"},
        {"a SETUP.DAT that names no case", [&] { writeFile(dir + "/SETUP.DAT", std::string(91, ' ')); }, {},
         1, "CASEPRINT: cannot open SETUP.DAT (./SETUP.DAT): no case is selected (SETUP.DAT names no case)\n"},
        {"a named form without its file", [&] { fs::remove(dir + "/CASES/SAMPLE.EXA"); }, {"WAGEPLAN", "SECFACTS"},
         1, "CASEPRINT: cannot open C:\\CASES\\SAMPLE.EXA (" + dir + "/CASES/SAMPLE.EXA): No such file or directory\n"},
        {"a data file that is a directory", [&] { fs::remove(dir + "/CASES/SAMPLE.IN2"); fs::create_directory(dir + "/CASES/SAMPLE.IN2"); }, {},
         1, "CASEPRINT: cannot open C:\\CASES\\SAMPLE.IN2 (" + dir + "/CASES/SAMPLE.IN2): is not a regular file\n"},
        {"a case directory linked out of the drive", [&] { fs::create_directory_symlink(dir + "/CASES", dir + "-outside"); fs::create_directory_symlink(dir + "-outside", dir + "/LINKED"); },
         {"--format", "pdf", "--case", "C:\\LINKED\\SAMPLE"},
         1, "CASEPRINT: cannot open C:\\LINKED\\SAMPLE.I13 (" + dir + "/LINKED/SAMPLE.I13): a symbolic link on the way is absolute or leads out of the drive\n"},
        {"a case without any form", [] {}, {"--case", "C:\\CASES\\NOBODY"},
         1, "CASEPRINT: cannot open C:\\CASES\\NOBODY (" + dir + "/CASES/NOBODY): the case has no data file of any form\n"},
        {"a case directory that does not exist", [] {}, {"--case=C:\\NOWHERE\\SAMPLE"},
         1, "CASEPRINT: cannot open C:\\NOWHERE\\SAMPLE (" + dir + "/NOWHERE/SAMPLE): the case directory does not exist\n"},
        {"an output in a missing directory", [] {}, {"--output", missingDir},
         1, "CASEPRINT: cannot write " + missingDir + ": No such file or directory\n"},
        {"an output that is a directory", [&] { fs::create_directory(outDir); }, {"--format", "pdf", "--output", outDir},
         1, "CASEPRINT: cannot write " + outDir + ": Is a directory\n"},
        {"an output that is a data file the print leaves out", [] {}, {"FIRMLEDG", "--output", "CASES/SAMPLE.EXA"},
         2, "CASEPRINT: will not write CASES/SAMPLE.EXA: it is the case's data file C:\\CASES\\SAMPLE.EXA; choose another output\n"},
        {"an output that is another name of SETUP.DAT", [&] { fs::create_hard_link(dir + "/SETUP.DAT", dir + "/CASES/COPY"); }, {"--output", "CASES/../CASES/COPY"},
         2, "CASEPRINT: will not write CASES/../CASES/COPY: it is the package's file SETUP.DAT; choose another output\n"},
        {"an output named as a data file the case does not have yet", [&] { fs::remove(dir + "/CASES/SAMPLE.IN3"); }, {"--output", newDataFile},
         2, "CASEPRINT: will not write " + newDataFile + ": it is the case's data file C:\\CASES\\SAMPLE.IN3; choose another output\n"},
        {"an empty case name", [] {}, {"--case", ""},
         2, "CASEPRINT: no case name given to --case\nTry 'CASEPRINT --help'.\n"},
        {"an empty case directory", [] {}, {"--case", "C:\\CASES\\SAMPLE", "--cases="},
         2, "CASEPRINT: no case directory given to --cases\nTry 'CASEPRINT --help'.\n"},
        {"an unknown option", [] {}, {"--colour"},
         2, "CASEPRINT: unknown option \"--colour\"\nTry 'CASEPRINT --help'.\n"},
        {"an unknown form", [] {}, {"WAGEPLAN", "PAYROLL"},
         2, "CASEPRINT: no form is called \"PAYROLL\" (WAGEPLAN, BIZLEDGR, SECFACTS, FIRMLEDG)\nTry 'CASEPRINT --help'.\n"},
        {"an unknown format", [] {}, {"--format", "xml"},
         2, "CASEPRINT: --format takes text, json, pdf, not \"xml\"\nTry 'CASEPRINT --help'.\n"},
        {"an unknown paper", [] {}, {"--paper=legal"},
         2, "CASEPRINT: --paper takes letter, a4, not \"legal\"\nTry 'CASEPRINT --help'.\n"},
        {"an option without its value", [] {}, {"--format", "pdf", "--case"},
         2, "CASEPRINT: --case needs a value\nTry 'CASEPRINT --help'.\n"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir + "/CASES");
        fs::remove_all(outDir);
        fs::remove(dir + "/LINKED");
        fs::remove(dir + "-outside");
        writeSampleCase(package.path());
        c.prepare();
        const auto before = filesUnder(package.path());
        const Outcome result = run(c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, c.message);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(filesUnder(package.path()), before);
    }
}

// A document goes where it is asked to, whole, replacing what was there; a PDF without an
// output goes beside the case's data files as the case's name with ".PDF".
TEST(CasePrint, ADocumentGoesWhereItIsAskedTo) {
    TempPackage package(TempPackage::DriveC::Here);
    writeSampleCase(package.path());
    // The runs compared bear one day even across midnight.
    const ScopedVariable date(kSourceDateEpoch, kPrintMoment);
    const std::string text = run({}).out;
    ASSERT_FALSE(text.empty());
    const fs::path output = package.path() / "case.txt";
    writeFile(output, std::string(100000, 'x'));
    EXPECT_EQ(run({"--output", output.string()}).status, 0);
    EXPECT_EQ(readFile(output), text);
    EXPECT_EQ(run({"--output", "-", "--format", "text"}).out, text);

    EXPECT_EQ(run({"--format", "pdf"}).status, 0);
    EXPECT_TRUE(readFile(package.path() / "CASES" / "SAMPLE.PDF").starts_with("%PDF-"));
    // The launcher's print, the case named in other letters: the same file, replaced.
    fs::remove(package.path() / "CASES" / "SAMPLE.IN2");
    EXPECT_EQ(run({"--case", "C:\\cases\\sample", "--format", "pdf"}).status, 0);
    EXPECT_TRUE(readFile(package.path() / "CASES" / "SAMPLE.PDF").starts_with("%PDF-"));
    EXPECT_EQ(std::distance(fs::directory_iterator(package.path() / "CASES"), {}), 4);

    const Outcome help = run({"FIRMLEDG", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("usage: CASEPRINT [--case NAME]")) << help.out;
    EXPECT_NE(help.out.find("\n  --cases DIR "), std::string::npos) << help.out;
}

// A PDF written to a file says where, as an absolute path, in one line on standard output, and
// nothing else does: not a PDF on standard output, not the other formats, not a run whose standard
// output was closed.
TEST(CasePrint, APdfWrittenToAFileSaysWhereItWent) {
    TempPackage package(TempPackage::DriveC::Here);
    writeSampleCase(package.path());
    fs::create_directory(package.path() / "out");
    const std::string dir = fs::canonical(package.path()).string();
    const std::string absolute = dir + "/out/abs.pdf";
    // clang-format off
    const struct {
        std::vector<std::string_view> arguments;
        bool outClosed;
        std::string file;  // written, under the package; "" for standard output
        std::string out;   // all of standard output, or the start of a PDF sent there
    } cases[] = {
        {{"--format", "pdf"},                                        false, "CASES/SAMPLE.PDF", "PDF written to " + dir + "/CASES/SAMPLE.PDF\n"},
        {{"--format=pdf", "--paper", "a4", "--output", "case.pdf"},  false, "case.pdf",         "PDF written to " + dir + "/case.pdf\n"},
        {{"--format", "pdf", "--output", "out/./../out/case.pdf"},   false, "out/case.pdf",     "PDF written to " + dir + "/out/case.pdf\n"},
        {{"--format", "pdf", "--output", absolute},                  false, "out/abs.pdf",      "PDF written to " + dir + "/out/abs.pdf\n"},
        {{"--format", "pdf", "--output", "-"},                       false, "",                 "%PDF-"},
        {{"--format", "pdf"},                                        true,  "CASES/SAMPLE.PDF", ""},
        {{"--output", "case.txt"},                                   false, "case.txt",         ""},
        {{"--format", "json", "--output", "case.json"},              false, "case.json",        ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments) + (c.outClosed ? " closed" : ""));
        for (const char* name : {"CASES/SAMPLE.PDF", "case.pdf", "out/case.pdf", "out/abs.pdf",
                                 "case.txt", "case.json"})
            fs::remove(package.path() / name);
        std::ostringstream out, err;
        EXPECT_EQ(runCasePrint(c.arguments, out, err, c.outClosed), 0) << err.str();
        EXPECT_EQ(err.str(), "");
        if (c.file.empty()) {
            EXPECT_TRUE(out.str().starts_with(c.out));
            EXPECT_EQ(out.str().find("PDF written to"), std::string::npos);
        } else {
            EXPECT_EQ(out.str(), c.out);
            EXPECT_TRUE(fs::is_regular_file(package.path() / c.file));
        }
    }
}

// A SOURCE_DATE_EPOCH that names no moment stops a print that would bear a date before anything
// is written: the pages would otherwise carry a day nobody asked for.
TEST(CasePrint, ASourceDateEpochThatNamesNoMomentStopsThePrint) {
    TempPackage package(TempPackage::DriveC::Here);
    writeSampleCase(package.path());
    const ScopedVariable date(kSourceDateEpoch, "2025-04-02");
    const auto before = filesUnder(package.path());
    for (const std::vector<std::string_view>& arguments :
         {std::vector<std::string_view>{}, {"--format", "pdf"}, {"--output", "case.txt"}}) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const Outcome result = run(arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err,
                  "CASEPRINT: SOURCE_DATE_EPOCH is \"2025-04-02\", not seconds since 1970-01-01 "
                  "00:00:00 UTC in digits, up to the year 9999\n");
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(filesUnder(package.path()), before);
    }
}

// The program under strace, printing every form to its default PDF: SETUP.DAT and the data files
// are only ever opened for reading, nothing but the output's temporary file is made, and only it
// is renamed, onto the output, once it is on the disk.
TEST(CasePrint, ARunOpensTheCasesFilesForReadingOnly) {
    TempPackage package(TempPackage::DriveC::Here);
    writeSampleCase(package.path());
    const std::string dir = package.path().string();
    const std::string shell = "cd '" + dir + "' && ";
    if (std::system((shell + "strace -o /dev/null true 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "strace is missing or may not trace here";
    const auto before = filesUnder(package.path());
    // Fontconfig may write its cache, and a sanitizer its reports: both outside the package.
    const std::string cache = dir + "-cache";
    const std::string command =
        shell + "XDG_CACHE_HOME='" + cache + "' strace -f -qq -o '" + dir +
        "-trace' -y -e trace=%file,fsync " CASEPRINT_PROGRAM " --format pdf >'" + dir + "-out'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string trace = readFile(dir + "-trace");
    fs::remove(dir + "-trace");
    EXPECT_EQ(readFile(dir + "-out"),
              "PDF written to " + fs::canonical(dir).string() + "/CASES/SAMPLE.PDF\n");
    fs::remove(dir + "-out");
    fs::remove_all(cache);

    // Named by its path, or by its name in the case directory's descriptor.
    const auto temporaryIn = [&dir](const std::string& line) {
        return line.find(dir + "/CASES/.CP") != std::string::npos ||
               line.find(dir + "/CASES>, \".CP") != std::string::npos;
    };
    int temporaryFiles = 0;
    bool synced = false;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("fsync(") != std::string::npos) {
            synced = synced || temporaryIn(line);
            continue;
        }
        if (line.find("rename") != std::string::npos) {
            EXPECT_TRUE(synced) << line;
        }
        const bool writes =
            line.find("O_WRONLY") != std::string::npos ||
            line.find("O_RDWR") != std::string::npos || line.find("O_CREAT") != std::string::npos ||
            line.find("O_TRUNC") != std::string::npos || line.find("rename") != std::string::npos ||
            line.find("unlink") != std::string::npos || line.find("mkdir") != std::string::npos;
        if (!writes) continue;
        // The first name a call is given: a name relative to a directory descriptor is one of
        // the drive's, opened beneath it; an absolute one outside the package is none of the
        // case's files.
        const size_t open = line.find('"');
        const std::string name = line.substr(open + 1, line.find('"', open + 1) - open - 1);
        if (name.starts_with("/") && !name.starts_with(dir + "/")) continue;
        const bool temporary = temporaryIn(line);
        EXPECT_TRUE(temporary) << line;
        temporaryFiles += temporary && line.find("O_EXCL") != std::string::npos;
    }
    EXPECT_EQ(temporaryFiles, 1) << trace;
    auto after = filesUnder(package.path());
    EXPECT_EQ(after.erase("CASES/SAMPLE.PDF"), 1u);
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace caseprint::testing
