// CASEFILL against the forms themselves: CASEPRINT's export read back changes no byte of any data
// file, whatever it holds; and values filled in give the very bytes a user typing them gives.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "case_fill.h"
#include "case_print.h"
#include "form_run.h"
#include "key_script.h"
#include "sample_case.h"
#include "test_package.h"

namespace casefill::testing {
namespace {

namespace fs = std::filesystem;
using caseprint::testing::amount;
using caseprint::testing::kSampleCase;
using caseprint::testing::SampleForm;
using shell::testkit::FieldValues;
using shell::testkit::padded;
using shell::testkit::readFile;
using shell::testkit::recordOf;
using shell::testkit::TempPackage;
using shell::testkit::writeFile;

struct Outcome {
    int status;
    std::string out, err;
};

// Runs CASEFILL in this process with `input` as its standard input; `arguments` leaves out the
// program name, as `runCaseFill` expects.
Outcome fill(std::vector<std::string_view> arguments, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = runCaseFill(arguments, in, out, err);
    return {status, out.str(), err.str()};
}

// The package directory serves as drive C, so this is the host path of C:\CASES\SAMPLE with the
// form's extension.
fs::path dataFile(const TempPackage& package, const shell::FormDefinition& definition) {
    return package.path() / "CASES" / ("SAMPLE" + std::string(definition.extension));
}

// The form's sample values with every figure the form keeps itself made wrong.
FieldValues staleTotals(const SampleForm& form) {
    FieldValues values = form.values;
    for (const shell::FieldRow& row : form.definition.fields)
        if (row.kind == shell::FieldKind::NeverCurrent && row.place.row != 0)
            values.emplace_back(row.field, amount("7"));
    return values;
}

// The step of 7 shares no factor with 256, so 256 positions in a row hold each byte value once:
// position 36 gives 252 and position 37 wraps to 3. A record under 256 bytes would miss some
// values.
std::string everyByte(int length) {
    std::string record;
    for (int i = 0; i < length; ++i) record += static_cast<char>(i * 7 % 256);
    return record;
}

// Each form's file in turn: exported, and the export filled back in (for real and as a dry run).
TEST(CaseFill, AnExportReadBackChangesNoByte) {
    for (const SampleForm& form : kSampleCase) {
        const int length = form.definition.recordLength;
        // The files vary in length as well as content: empty, cut to 30 bytes, one whole record,
        // and a record with four bytes after it.
        const struct {
            const char* what;
            std::string file;
        } files[] = {
            {"the sample record", recordOf(form.definition, form.values)},
            {"stale totals", recordOf(form.definition, staleTotals(form))},
            {"a new file", ""},
            {"a short file", recordOf(form.definition, form.values).substr(0, 30)},
            {"every byte, and a tail", everyByte(length) + "TAIL"},
        };
        for (const auto& c : files) {
            SCOPED_TRACE(std::string(form.program) + ", " + c.what);
            TempPackage package(TempPackage::DriveC::Here);
            caseprint::testing::writeSampleCase(package.path());
            // Written after the sample case, so that it replaces whatever the sample put under
            // this name.
            writeFile(dataFile(package, form.definition), c.file);
            std::ostringstream exported, printErr;
            // One form is exported, so that the dry run's output can be compared as a single whole
            // line.
            const std::vector<std::string_view> print = {"--format", "json", form.program};
            ASSERT_EQ(caseprint::runCasePrint(print, exported, printErr), 0) << printErr.str();

            const Outcome dry = fill({"--dry-run"}, exported.str());
            EXPECT_EQ(dry.status, 0) << dry.err;
            EXPECT_EQ(dry.out, std::string(form.program) + " C:\\CASES\\SAMPLE" +
                                   std::string(form.definition.extension) + ": no change\n");
            const Outcome real = fill({}, exported.str());
            EXPECT_EQ(real.status, 0) << real.err;
            // For the empty and the 30-byte file this rests on `needsSave` answering no when
            // nothing is typed; its length test alone would have the form save both. A change made
            // by the dry run would show here too.
            EXPECT_EQ(readFile(dataFile(package, form.definition)), c.file);
        }
    }
}

// A user's keys on the form, and the same values filled in from JSON, on the same record. The
// keys are a user's own: a text typed over the old one where that is as long, Down rather than
// Enter, the wrap taken with Up.
TEST(CaseFill, FillingGivesTheBytesTypingGives) {
    // Picked by position, so `kSampleCase` must keep the order WAGEPLAN, BIZLEDGR, SECFACTS,
    // FIRMLEDG; otherwise the values would be laid out by another form's definition.
    const FieldValues wageplanSample = kSampleCase[0].values;
    const FieldValues bizledgrSample = kSampleCase[1].values;
    const FieldValues secfactsSample = kSampleCase[2].values;
    const FieldValues firmledgSample = kSampleCase[3].values;
    // Clears what is left of an old text when a shorter one is typed over it: CONSULTING covers
    // ten cells, and five deletes take the rest of the fifteen in CONSULTING FEES.
    const auto deletes = [](int count) {
        std::string keys;
        for (int i = 0; i < count; ++i) keys += "{Delete}";
        return keys;
    };
    // clang-format off
    const struct {
        const char* what;
        const shell::FormDefinition& definition;
        FieldValues stored;
        bool newFile;  // no data file yet: the form makes it
        std::string keys;
        // Must ask for the same change as `keys`, in one of the shapes the input allows: by name,
        // by number, as an export entry or as a box choice. The first case gives 850 under both a
        // name and the number 3, though the keys type it once.
        std::string json;
    } cases[] = {
        {"two amounts on the start page of a new case", wageplan::kDefinition, {}, true,
         "850\r95{Esc}",
         R"({"WAGEPLAN": {"rentOrMortgagePayment": 850, "3": 850, "electricity": "95"}})"},
        {"a text typed over one as long, and its amount", wageplan::kDefinition, wageplanSample,
         false, "{PageDown}{Down}{Down}{Down}{Home}VISION{Down}20{Esc}",
         R"({"WAGEPLAN": {"otherInsuranceText[1]": "VISION", "24": 20}})"},
        {"an income moving stale totals", wageplan::kDefinition,
         [&] { FieldValues v = wageplanSample; v.emplace_back(92, amount("9")); return v; }(),
         false, "{PageDown}{PageDown}500{Esc}", R"({"WAGEPLAN": {"supportReceived": 500}})"},
        {"an age, a text of two cells, on page 3", wageplan::kDefinition, wageplanSample, false,
         "{PageDown}{PageDown}{Down}{Down}{Down}{Down}{Down}{Down}{Home}{Delete}{Delete}7{Esc}",
         R"({"WAGEPLAN": {"supportedPersonAge[1]": 7}})"},
        {"a shorter text, then an amount a page on", bizledgr::kDefinition, bizledgrSample, false,
         "{Home}CONSULTING" + deletes(5) + "{PageDown}{Down}{Down}{Down}950{Esc}",
         R"({"forms": [{"program": "BIZLEDGR", "fields": [
              {"field": 1, "name": "incomeSource", "value": "CONSULTING", "text": "CONSULTING FEES"},
              {"field": 16, "value": 950}]}]})"},
        {"a text left blank becomes NONE", bizledgr::kDefinition, bizledgrSample, false,
         "{Home}" + deletes(40) + "{Esc}", R"({"BIZLEDGR": {"incomeSource": ""}})"},
        {"a holders' count of eleven digits", secfacts::kDefinition, secfactsSample, false,
         "{Down}{Down}{Down}{Down}12345678901{Esc}",
         R"({"SECFACTS": {"securedDebtHolders": 12345678901}})"},
        {"the last corporation, by the wrap", secfacts::kDefinition, {}, true,
         "{PageDown}{PageDown}{PageDown}{Up}{Up}{Up}ACME LTD" + deletes(32) + "{Esc}",
         R"({"secfacts": {"corporationName[5]": "ACME LTD"}})"},
        {"the other accounting method", firmledg::kDefinition, firmledgSample, false,
         "{Down}X{Esc}", R"({"FIRMLEDG": {"accountingMethod": "accrual"}})"},
        {"a choice where both boxes hold the mark", firmledg::kDefinition,
         {{3, "X"}, {4, "X"}}, false, "{Down}{Home}{Delete}{Esc}",
         R"({"FIRMLEDG": {"accountingMethod": "cash"}})"},
        {"the mark taken out of a new record's box", firmledg::kDefinition, {}, true,
         "{Home}{Delete}{PageDown}{Down}{Down}47000{Esc}",
         R"({"FIRMLEDG": {"cashBasisBox": " ", "revenueAmount": "00047000"}})"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string start = c.newFile ? "" : recordOf(c.definition, c.stored);
        // Declared outside the block, whose end closes the typed run before the second package is
        // set up.
        std::string typed;
        {
            shell::testkit::FormRun run(c.definition);
            // A new case writes nothing here, because the form has to make the file itself.
            if (!c.newFile) writeFile(run.dataFile(), start);
            run.keys(c.keys);
            run.run();
            typed = run.fileBytes();
        }
        // Without this check, a key script that did nothing would let the last comparison pass
        // with CASEFILL doing nothing either.
        EXPECT_NE(typed, start) << "the keys changed nothing";
        TempPackage package(TempPackage::DriveC::Here);
        // The case sits at the root of the drive to match the `--case` argument below, so none has
        // to be selected first.
        const fs::path file = package.path() / ("CASE" + std::string(c.definition.extension));
        if (!c.newFile) writeFile(file, start);
        writeFile(package.path() / "input.json", c.json);
        // The input comes from a named file here, while the export test uses standard input, so
        // both ways of reading are run.
        const Outcome filled = fill({"--case", "C:\\CASE", "--input", "input.json"});
        EXPECT_EQ(filled.status, 0) << filled.err;
        // Whole files are compared, so a wrong byte outside the fields named in the JSON fails
        // too, for instance in a total the form works out.
        EXPECT_EQ(readFile(file), typed);
    }
}

}  // namespace
}  // namespace casefill::testing
