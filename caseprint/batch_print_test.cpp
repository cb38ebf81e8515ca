// Several cases in one run: given one by one or as every case of a case directory, in one text or
// JSON document or one PDF each; a case that fails is reported and left out, the others printed;
// and the case directory is read only where a name is in none of the spellings tried first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "case_print.h"
#include "print_date.h"
#include "sample_case.h"

namespace caseprint::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using shell::testkit::readFile;
using shell::testkit::TempPackage;
using shell::testkit::writeFile;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome run(const std::vector<std::string_view>& arguments, bool errTerminal = false) {
    std::ostringstream out, err;
    const int status = runCasePrint(arguments, out, err, false, errTerminal);
    return {status, out.str(), err.str()};
}

// The document of one case alone, as a single --case prints it.
std::string alone(std::string_view casePath, std::string_view format) {
    const Outcome one = run({"--case", casePath, "--format", format});
    EXPECT_EQ(one.status, 0) << one.err;
    return one.out;
}

// A JSON document without the moment it was written, which two runs need not share.
Json withoutStamp(Json document) {
    document.erase("exportedAt");
    return document;
}

// Besides the sample case: ADAMS with one form; BAKER with two, in two spellings; DAVIS, whose
// one data file is a directory; and files that are no case's.
void writeCaseDirectory(const fs::path& package) {
    writeSampleCase(package);
    const fs::path cases = package / "CASES";
    fs::copy_file(cases / "SAMPLE.I13", cases / "ADAMS.I13");
    fs::copy_file(cases / "SAMPLE.EXA", cases / "baker.exa");
    fs::copy_file(cases / "SAMPLE.IN3", cases / "BAKER.IN3");
    fs::create_directory(cases / "DAVIS.IN2");
    writeFile(cases / "notes.txt", "not a case");
    writeFile(cases / ".I13", "no name");
    writeFile(cases / "SAMPLE.PDF", "%PDF-");
}

TEST(BatchPrint, CasesGivenOneByOneMakeOneDocument) {
    TempPackage package(TempPackage::DriveC::Here);
    writeCaseDirectory(package.path());
    const ScopedVariable date(kSourceDateEpoch, kPrintMoment);
    const std::string_view adams = "C:\\CASES\\ADAMS", sample = "C:\\CASES\\SAMPLE";

    const Outcome text = run({"--case", adams, "--case", sample, "FIRMLEDG", "WAGEPLAN"});
    EXPECT_EQ(text.status, 1);  // ADAMS has no FIRMLEDG
    EXPECT_EQ(text.out, run({"--case", sample, "FIRMLEDG", "WAGEPLAN"}).out);
    EXPECT_EQ(text.err, "CASEPRINT: cannot open C:\\CASES\\ADAMS.IN3 (" + package.path().string() +
                            "/CASES/ADAMS.IN3): No such file or directory\n");

    EXPECT_EQ(run({"--case", sample, "--case", adams}).out,
              alone(sample, "text") + "\f" + alone(adams, "text"));

    const Outcome json = run({"--format", "json", "--case", adams, "--case", sample});
    ASSERT_EQ(json.status, 0) << json.err;
    const Json array = Json::parse(json.out);
    ASSERT_TRUE(array.is_array());
    ASSERT_EQ(array.size(), 2u);
    EXPECT_EQ(withoutStamp(array[0]), withoutStamp(Json::parse(alone(adams, "json"))));
    EXPECT_EQ(withoutStamp(array[1]), withoutStamp(Json::parse(alone(sample, "json"))));
    // Laid out as the single document is: two blanks an indent, a newline at the end.
    EXPECT_EQ(json.out, array.dump(2, ' ', false) + "\n");

    // A case given twice is printed twice; none printed is an empty array.
    EXPECT_EQ(Json::parse(run({"--format=json", "--case", adams, "--case", adams}).out).size(), 2u);
    const Outcome none = run({"--format=json", "--case", "C:\\CASES\\NOBODY", "--case", "C:\\X"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "[]\n");
}

TEST(BatchPrint, EveryCaseOfADirectoryInTheLaunchersOrder) {
    TempPackage package(TempPackage::DriveC::Here);
    writeCaseDirectory(package.path());
    const ScopedVariable date(kSourceDateEpoch, kPrintMoment);
    // DAVIS named as the directory was.
    const auto davis = [&package](const std::string& directory) {
        return "CASEPRINT: cannot open " + directory + "DAVIS.IN2 (" + package.path().string() +
               "/CASES/DAVIS.IN2): is not a regular file\n";
    };
    const std::vector<std::string> printed = {"C:\\CASES\\ADAMS", "C:\\CASES\\BAKER",
                                              "C:\\CASES\\SAMPLE"};
    // The directory named with its separator or without, and in other letters.
    for (const std::string_view directory : {"C:\\CASES\\", "C:\\CASES", "c:\\cases\\"}) {
        SCOPED_TRACE(directory);
        const std::string prefix = std::string(directory.substr(0, 8)) + "\\";
        const Outcome text = run({"--cases", directory});
        EXPECT_EQ(text.status, 1);
        EXPECT_EQ(text.err, davis(prefix));
        std::string expected;
        for (const std::string& casePath : printed) {
            if (!expected.empty()) expected += '\f';
            expected += alone(prefix + casePath.substr(9), "text");
        }
        EXPECT_EQ(text.out, expected);
    }

    const Outcome json = run({"--cases", "C:\\CASES\\", "--format", "json"});
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(json.err, davis("C:\\CASES\\"));
    std::vector<std::string> casePaths;
    for (const Json& document : Json::parse(json.out))
        casePaths.push_back(document["casePath"].get<std::string>());
    EXPECT_EQ(casePaths, printed);

    // Cases given one by one and a directory's, in the order given.
    const Outcome mixed =
        run({"--case", "C:\\CASES\\SAMPLE", "--cases", "C:\\CASES\\", "WAGEPLAN"});
    EXPECT_EQ(mixed.status, 1);  // BAKER has no WAGEPLAN, and DAVIS fails
    EXPECT_EQ(std::count(mixed.out.begin(), mixed.out.end(), '\f') + 1, 3 * 4);

    const Outcome missing = run({"--cases", "C:\\NOWHERE\\", "--case", "C:\\CASES\\ADAMS"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "CASEPRINT: cannot open C:\\NOWHERE\\ (" + package.path().string() +
                               "/NOWHERE): No such file or directory\n");
    EXPECT_EQ(missing.out, alone("C:\\CASES\\ADAMS", "text"));
}

TEST(BatchPrint, EachCasesPdfGoesBesideItsDataFiles) {
    TempPackage package(TempPackage::DriveC::Here);
    writeCaseDirectory(package.path());
    fs::remove_all(package.path() / "CASES" / "DAVIS.IN2");
    const std::string cases = fs::canonical(package.path()).string() + "/CASES/";
    const Outcome pdf = run({"--cases", "C:\\CASES\\", "--format", "pdf"});
    EXPECT_EQ(pdf.status, 0) << pdf.err;
    // The PDF already there in its own letters is replaced, not joined by another.
    EXPECT_EQ(pdf.out, "PDF written to " + cases + "ADAMS.PDF\nPDF written to " + cases +
                           "BAKER.PDF\nPDF written to " + cases + "SAMPLE.PDF\n");
    for (const char* name : {"ADAMS.PDF", "BAKER.PDF", "SAMPLE.PDF"})
        EXPECT_TRUE(readFile(cases + name).starts_with("%PDF-1.")) << name;

    // One file cannot hold the PDFs of several cases.
    for (const std::vector<std::string_view>& arguments :
         {std::vector<std::string_view>{"--cases", "C:\\CASES\\", "--format=pdf", "--output=-"},
          {"--format", "pdf", "--case", "C:\\CASES\\ADAMS", "--case", "C:\\CASES\\BAKER",
           "--output", "both.pdf"}}) {
        const Outcome refused = run(arguments);
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.err,
                  "CASEPRINT: --output names one file, and several cases make one PDF each\n"
                  "Try 'CASEPRINT --help'.\n");
        EXPECT_EQ(refused.out, "");
    }
    EXPECT_FALSE(fs::exists(package.path() / "both.pdf"));
}

// A batch's --output is refused when it is a file of any case of the batch, before anything is
// written.
TEST(BatchPrint, AnOutputThatIsAFileOfAnyCaseIsRefused) {
    TempPackage package(TempPackage::DriveC::Here);
    writeCaseDirectory(package.path());
    const std::string before = readFile(package.path() / "CASES" / "baker.exa");
    const Outcome refused = run({"--cases", "C:\\CASES\\", "--output", "CASES/BAKER.EXA"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err.substr(refused.err.find('\n') + 1),
              "CASEPRINT: will not write CASES/BAKER.EXA: it is the case's data file "
              "C:\\CASES\\BAKER.EXA; choose another output\n");
    EXPECT_EQ(readFile(package.path() / "CASES" / "baker.exa"), before);
}

// On a terminal a batch says how far it has come, on one line rewritten in place and taken away
// before a case's failure is told and at the end; elsewhere, and for one case, nothing.
TEST(BatchPrint, ATerminalSeesHowFarTheBatchHasCome) {
    TempPackage package(TempPackage::DriveC::Here);
    writeCaseDirectory(package.path());
    const std::string line1 = "CASEPRINT: 1 of 4 cases", clear1(line1.size(), ' ');
    const std::string failure = "CASEPRINT: cannot open C:\\CASES\\DAVIS.IN2 (" +
                                package.path().string() +
                                "/CASES/DAVIS.IN2): is not a regular file\n";
    // clang-format off
    const struct {
        std::vector<std::string_view> arguments;
        bool terminal;
        std::string err;
    } cases[] = {
        {{"--cases", "C:\\CASES\\"}, true,
         "\rCASEPRINT: 1 of 4 cases\rCASEPRINT: 2 of 4 cases\rCASEPRINT: 3 of 4 cases\r" +
         clear1 + "\r" + failure + "\rCASEPRINT: 4 of 4 cases\r" + clear1 + "\r"},
        {{"--cases", "C:\\CASES\\"}, false, failure},
        {{"--case", "C:\\CASES\\ADAMS"}, true, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments) + (c.terminal ? " terminal" : ""));
        EXPECT_EQ(run(c.arguments, c.terminal).err, c.err);
    }
}

// The program under strace: the passes it makes over the case directory's entries. Names found as
// written, in upper case or in lower case need none, the case's own name, which is no file, is
// never looked for, and a batch lists its directory once however many cases it holds.
TEST(BatchPrint, TheCaseDirectoryIsReadOnlyWhereNoSpellingIsThere) {
    TempPackage package(TempPackage::DriveC::Here);
    const std::string dir = package.path().string();
    const std::string shell = "cd '" + dir + "' && ";
    if (std::system((shell + "strace -o /dev/null true 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "strace is missing or may not trace here";
    const fs::path cases = package.path() / "CASES";
    const auto lowerCase = [&cases] {
        for (const char* extension : {".I13", ".IN2", ".EXA", ".IN3"}) {
            std::string lower = std::string("sample") + extension;
            for (char& c : lower) c = static_cast<char>(std::tolower(c));
            fs::rename(cases / (std::string("SAMPLE") + extension), cases / lower);
        }
    };
    // clang-format off
    const struct {
        const char* what;
        std::function<void()> prepare;  // after the sample case is written
        std::string arguments;
        int passes;
    } runs[] = {
        {"the case SETUP.DAT selects", [] {}, "", 0},
        {"text", [] {}, "--case 'C:\\CASES\\SAMPLE'", 0},
        {"json", [] {}, "--case 'C:\\CASES\\SAMPLE' --format json", 0},
        {"the case named in other letters", [] {}, "--case 'c:\\cases\\sample'", 0},
        {"its files in lower case", lowerCase, "--case 'C:\\CASES\\SAMPLE'", 0},
        {"a PDF there already", [&] { writeFile(cases / "SAMPLE.PDF", ""); }, "--format pdf", 0},
        {"a new PDF", [] {}, "--format pdf", 1},
        {"a form the case lacks", [&] { fs::remove(cases / "SAMPLE.EXA"); }, "", 1},
        {"every case of the directory",
         [&] { for (const char* name : {"A.I13", "B.IN2", "C.EXA", "D.IN3"}) writeFile(cases / name, ""); },
         "--cases 'C:\\CASES\\' --format json", 1},
    };
    // clang-format on
    for (const auto& r : runs) {
        SCOPED_TRACE(r.what);
        fs::remove_all(cases);
        writeSampleCase(package.path());
        r.prepare();
        const std::string command = shell + "strace -f -qq -o '" + dir +
                                    "-trace' -y -e trace=getdents64 " CASEPRINT_PROGRAM " " +
                                    r.arguments + " >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        // A pass ends with the call that finds no more entries.
        int passes = 0;
        std::istringstream lines(readFile(dir + "-trace"));
        for (std::string line; std::getline(lines, line);)
            passes += line.find(dir + "/CASES>") != std::string::npos && line.ends_with("= 0");
        fs::remove(dir + "-trace");
        EXPECT_EQ(passes, r.passes);
    }
}

}  // namespace
}  // namespace caseprint::testing
