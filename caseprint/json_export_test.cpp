// The JSON format, parsed back: every field of each form with the record's exact bytes, amounts as
// numbers, and a file shorter than a record marked as such.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>

#include "case_print.h"
#include "cp437.h"
#include "field_pages.h"
#include "memory_backend.h"
#include "page_view.h"
#include "sample_case.h"

namespace caseprint::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;  // in the document's order
using shell::testkit::TempPackage;
using shell::testkit::writeFile;

// The form's data file in the sample case's directory.
fs::path dataFile(const TempPackage& package, const shell::FormDefinition& definition) {
    return package.path() / "CASES" / ("SAMPLE" + std::string(definition.extension));
}

Json exported(std::string_view program) {
    std::ostringstream out, err;
    const std::vector<std::string_view> arguments = {"--format", "json", program};
    EXPECT_EQ(runCasePrint(arguments, out, err), 0) << err.str();
    const Json document = Json::parse(out.str());
    // Laid out as the JSON library lays out a document: two blanks an indent, its escapes.
    EXPECT_EQ(out.str(), document.dump(2, ' ', false) + "\n");
    return document;
}

// The bytes a field's text stands for: each character back to its code page 437 byte, U+0000 to
// byte 0; '?' where a character is no glyph of the code page.
std::string bytesOf(const std::string& utf8) {
    std::string bytes;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<size_t>(length);
        if (code == 0) {
            bytes += '\0';
        } else {
            const auto byte = shell::cp437::byteForGlyph(code);
            bytes += byte ? static_cast<char>(*byte) : '?';
        }
    }
    return bytes;
}

// A record of every byte value in turn, zero and control bytes included, in every kind of field.
std::string everyByte(int length) {
    std::string record;
    for (int i = 0; i < length; ++i) record += static_cast<char>(i * 7 % 256);
    return record;
}

const Json& field(const Json& form, int number) {
    for (const Json& each : form["fields"])
        if (each["field"] == number) return each;
    ADD_FAILURE() << "no field " << number;
    static const Json none;
    return none;
}

TEST(JsonExport, EveryFieldHoldsItsBytesOfTheRecordInNumberOrder) {
    TempPackage package(TempPackage::DriveC::Here);
    writeSampleCase(package.path());
    for (const SampleForm& form : kSampleCase) {
        SCOPED_TRACE(form.program);
        const std::string record = everyByte(form.definition.recordLength);
        writeFile(dataFile(package, form.definition), record);
        const Json document = exported(form.program);
        EXPECT_EQ(document.begin().key(), "exportedAt");
        EXPECT_TRUE(std::regex_match(document["exportedAt"].get<std::string>(),
                                     std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")))
            << document["exportedAt"];
        EXPECT_TRUE(std::regex_match(document["version"].get<std::string>(),
                                     std::regex(R"(\d+\.\d+\.\d+)")))
            << document["version"];
        EXPECT_EQ(document["case"], "SAMPLE");
        EXPECT_EQ(document["casePath"], "C:\\CASES\\SAMPLE");
        ASSERT_EQ(document["forms"].size(), 1u);
        const Json& exportedForm = document["forms"][0];
        EXPECT_EQ(exportedForm["program"], form.program);
        EXPECT_EQ(exportedForm["title"], form.definition.title);
        EXPECT_EQ(exportedForm["dataFile"]["dos"],
                  "C:\\CASES\\SAMPLE" + std::string(form.definition.extension));
        EXPECT_EQ(exportedForm["dataFile"]["host"], dataFile(package, form.definition).string());
        EXPECT_EQ(exportedForm["recordLength"], form.definition.recordLength);
        EXPECT_EQ(exportedForm["wholeRecord"], true);

        const Json& fields = exportedForm["fields"];
        ASSERT_EQ(fields.size(), form.definition.fields.size());
        for (size_t i = 0; i < fields.size(); ++i) {
            const shell::FieldRow& row = form.definition.fields[i];
            SCOPED_TRACE("field " + std::to_string(row.field));
            EXPECT_EQ(fields[i]["field"], row.field);
            EXPECT_EQ(fields[i]["name"], row.name);
            EXPECT_EQ(fields[i]["index"], row.index);
            EXPECT_EQ(fields[i]["row"], row.place.row);
            EXPECT_EQ(fields[i]["column"], row.place.column);
            EXPECT_EQ(fields[i]["width"], row.place.width);
            EXPECT_EQ(fields[i]["offset"], row.offset);
            EXPECT_EQ(bytesOf(fields[i]["text"].get<std::string>()),
                      record.substr(static_cast<size_t>(row.offset),
                                    static_cast<size_t>(row.place.width)));
        }
    }
}

// Where each kind of field stands: a page of its own, every page (drawn by a hook or with every
// page), or none; amounts and computed figures with their value, the overflow mark as null; texts
// with theirs as they show, null for one never typed; headers with none.
TEST(JsonExport, FieldsSayTheirPageKindAndValue) {
    TempPackage package(TempPackage::DriveC::Here);
    writeSampleCase(package.path());
    const std::string bizledgr =
        shell::testkit::recordOf(bizledgr::kDefinition, {{1, padded("CONSULTING", 40)},
                                                         {2, amount("4500")},
                                                         {3, amount("-12.5")},
                                                         {33, "**********"},
                                                         {35, "   -0.25  "},
                                                         {23, "AB" + std::string(48, '\0')},
                                                         {25, padded("", 50)}});
    writeFile(dataFile(package, bizledgr::kDefinition), bizledgr);
    // clang-format off
    const struct {
        const char* program;
        int field;
        Json page;
        const char* kind;
        std::optional<Json> value;  // none for a header
    } cases[] = {
        {"WAGEPLAN",  3, 1,       "amount",   850},
        {"WAGEPLAN", 23, 2,       "text",     "DENTAL"},
        {"WAGEPLAN", 25, 2,       "text",     nullptr},  // never typed into: zero bytes
        {"WAGEPLAN", 90, 1,       "computed", 230},
        {"WAGEPLAN", 94, "every", "computed", 185},   // the totals line its hook draws
        {"BIZLEDGR",  1, 1,       "text",     "CONSULTING"},
        {"BIZLEDGR", 23, 2,       "text",     "AB"},     // typed into a new record: zero bytes after
        {"BIZLEDGR", 25, 2,       "text",     ""},
        {"BIZLEDGR",  2, 1,       "amount",   4500},
        {"BIZLEDGR",  3, 1,       "amount",   -12.5},
        {"BIZLEDGR",  4, 1,       "amount",   0},     // never typed into: zero bytes
        {"BIZLEDGR", 33, "every", "computed", nullptr},
        {"BIZLEDGR", 35, "every", "computed", -0.25},
        {"SECFACTS",  1, nullptr, "header",   std::nullopt},
        {"SECFACTS",  7, 1,       "amount",   3},
        {"SECFACTS", 49, 4,       "text",     nullptr},
        {"FIRMLEDG", 10, 1,       "computed", 16000},
        {"FIRMLEDG", 15, 2,       "computed", 3500},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " field " + std::to_string(c.field));
        const Json document = exported(c.program);
        const Json& shown = field(document["forms"][0], c.field);
        EXPECT_EQ(shown["page"], c.page);
        EXPECT_EQ(shown["kind"], c.kind);
        if (c.value)
            EXPECT_EQ(shown["value"], *c.value) << shown.dump();
        else
            EXPECT_FALSE(shown.contains("value")) << shown.dump();
    }
}

// FIRMLEDG's accounting method, from the box that alone holds the mark; the other forms make no
// such choice.
TEST(JsonExport, TheAccountingMethodIsTheBoxThatHoldsTheMark) {
    TempPackage package(TempPackage::DriveC::Here);
    writeSampleCase(package.path());
    // clang-format off
    const struct {
        std::string boxes;  // the cash basis box and the accrual box, or "" for an empty file
        Json method;
    } cases[] = {
        {"X ", "cash"},
        {" X", "accrual"},
        {"XX", nullptr},
        {"  ", nullptr},
        {"",   "cash"},  // a new record's defaults
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE("boxes \"" + c.boxes + "\"");
        const std::string record =
            c.boxes.empty()
                ? ""
                : shell::testkit::recordOf(firmledg::kDefinition,
                                           {{3, c.boxes.substr(0, 1)}, {4, c.boxes.substr(1)}});
        writeFile(dataFile(package, firmledg::kDefinition), record);
        EXPECT_EQ(exported("FIRMLEDG")["forms"][0]["accountingMethod"], c.method);
    }
    EXPECT_FALSE(exported("WAGEPLAN")["forms"][0].contains("accountingMethod"));
}

// A file shorter than a record is marked, and its fields are what the form shows: the bytes
// there and zero bytes after them, or a new record's defaults where the form starts one.
TEST(JsonExport, AShortFileIsMarkedAndShownAsTheFormShowsIt) {
    TempPackage package(TempPackage::DriveC::Here);
    writeSampleCase(package.path());
    // clang-format off
    const struct {
        const char* program;
        const shell::FormDefinition& definition;
        std::string file;
        bool whole;
        int field;
        std::string text;
    } cases[] = {
        {"WAGEPLAN", wageplan::kDefinition, "  850", false, 3, "  850" + std::string(5, '\0')},
        {"FIRMLEDG", firmledg::kDefinition, "X",     false, 1, "NDTX07"},
        {"FIRMLEDG", firmledg::kDefinition, "X",     false, 5, padded("NONE", 20)},
        // A whole record of zero bytes is a record: no defaults.
        {"FIRMLEDG", firmledg::kDefinition, std::string(165, '\0'), true, 1, std::string(6, '\0')},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " of " + std::to_string(c.file.size()) + " bytes");
        writeFile(dataFile(package, c.definition), c.file);
        const Json form = exported(c.program)["forms"][0];
        EXPECT_EQ(form["fileSize"], c.file.size());
        EXPECT_EQ(form["wholeRecord"], c.whole);
        EXPECT_EQ(bytesOf(field(form, c.field)["text"].get<std::string>()), c.text);
    }
}

// The pages of one field found by drawing the form with that field alone filled with a glyph no
// page prints, the slow way the rounds of fields drawn together must agree with.
std::vector<int> pagesOfFieldAlone(const shell::FormDefinition& definition, size_t i) {
    const shell::FieldRow& row = definition.fields[i];
    std::vector<int> pages;
    if (row.place.row == 0) return pages;
    std::string record(static_cast<size_t>(definition.recordLength), '\0');
    record.replace(static_cast<size_t>(row.offset), static_cast<size_t>(row.place.width),
                   static_cast<size_t>(row.place.width), '\xFE');
    const shell::FormView view = shell::viewForm(definition, record, definition.recordLength);
    for (size_t page = 0; page < view.pages.size(); ++page) {
        const std::string shown = shell::rowText(view.pages[page], row.place.row)
                                      .substr(static_cast<size_t>(row.place.column - 1),
                                              static_cast<size_t>(row.place.width));
        if (shown == std::string(shown.size(), '\xFE')) pages.push_back(static_cast<int>(page) + 1);
    }
    return pages;
}

// Each field's pages as the build found them are those found by drawing the form with the field
// alone marked: neither a table left from other forms nor fields drawn together change a page.
TEST(JsonExport, EveryFieldsPagesAreThoseItsOwnDrawingShows) {
    for (const SampleForm& form : kSampleCase) {
        SCOPED_TRACE(form.program);
        const std::vector<std::vector<int>> together = pagesShowingFields(form.definition);
        ASSERT_EQ(together.size(), form.definition.fields.size());
        EXPECT_EQ(builtFieldPages(form.definition), together);
        for (size_t i = 0; i < together.size(); ++i)
            EXPECT_EQ(together[i], pagesOfFieldAlone(form.definition, i))
                << "field " << form.definition.fields[i].field;
    }
}

}  // namespace
}  // namespace caseprint::testing
