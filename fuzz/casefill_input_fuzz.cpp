// CASEFILL with any bytes as its input, on the sample case with its four forms filled in (the
// records of CASEPRINT's tests), first as a dry run and then for real.
//
// Properties: the case's files can be read and written, so the status is 0 or 2, the same for
// both runs; the dry run changes no file; a refused input (2) changes no file either; and once
// the input is taken, exactly the forms the dry run says would change have changed, each still a
// whole record.
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "case_fill.h"
#include "fuzz_kit.h"
#include "sample_case.h"
#include "test_package.h"

namespace {

namespace fs = std::filesystem;
using caseprint::testing::kSampleCase;
using caseprint::testing::SampleForm;

fs::path dataFile(const SampleForm& form) {
    return fs::path("CASES") / ("SAMPLE" + std::string(form.definition.extension));
}

std::vector<std::string> caseFiles() {
    std::vector<std::string> files;
    for (const SampleForm& form : kSampleCase)
        files.push_back(shell::testkit::readFile(dataFile(form)));
    return files;
}

int run(std::vector<std::string_view> arguments, std::string_view input, std::string& out) {
    std::istringstream in{std::string(input)};
    std::ostringstream printed, errors;
    const int status = casefill::runCaseFill(arguments, in, printed, errors);
    out = printed.str();
    return status;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static shell::testkit::TempPackage package(shell::testkit::TempPackage::DriveC::Here);
    // The sample case afresh: the last input may have filled it in.
    caseprint::testing::writeSampleCase(package.path());
    const std::vector<std::string> before = caseFiles();
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    std::string dryRun, filled;
    const int dryStatus = run({"--dry-run"}, input, dryRun);
    fuzz::require(dryStatus == 0 || dryStatus == 2, "a dry run ends with status 0 or 2",
                  std::to_string(dryStatus));
    fuzz::require(caseFiles() == before, "a dry run changes no file");

    const int status = run({}, input, filled);
    fuzz::require(status == dryStatus, "the dry run and the run end alike",
                  std::to_string(dryStatus) + " then " + std::to_string(status));
    const std::vector<std::string> after = caseFiles();
    if (status == 2) fuzz::require(after == before, "a refused input changes no file");

    for (size_t i = 0; i < kSampleCase.size(); ++i) {
        const SampleForm& form = kSampleCase[i];
        const std::string heading = std::string(form.program) + " C:\\CASES\\SAMPLE" +
                                    std::string(form.definition.extension) + ": ";
        const bool wouldChange = dryRun.find(heading) != std::string::npos &&
                                 dryRun.find(heading + "no change") == std::string::npos;
        fuzz::require((after[i] != before[i]) == wouldChange,
                      "a form changes exactly when the dry run says it would", form.program);
        fuzz::require(after[i].size() == before[i].size(), "a filled form is one whole record",
                      form.program);
    }
    return 0;
}
