// One form's engine on the in-memory console: a data file made from the input, the input's keys,
// then Esc. Built once per form (FORM_HEADER, FORM_NAMESPACE).
//
// Input: byte 0 says what the data file is before the run (bits 0-1: none, only the content,
// one record, one record and a tail of 1 + (byte 0 >> 2) bytes), byte 1 the content's length,
// then the content (repeated to fill a record or more), then the keys (fuzz_kit.h).
//
// Properties: nothing is drawn over the status line; every field keeps its width after the load
// and after every edit; the file afterwards is the record the form held, followed by the bytes
// the file held after its first record; a field never entered (nor computed, nor tied to an
// entered one) is saved with the very bytes it was loaded with; after the keys, Esc ends the form
// (one leaves the help menu, the next the form).
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "form_engine.h"
#include "fuzz_kit.h"
#include "startup.h"
#include "test_package.h"
#include FORM_HEADER

namespace {

using shell::FieldKind;
using shell::FieldRow;
using shell::FormDefinition;
using shell::FormState;

// Editable fields that a form's hook changes when the other is edited: FIRMLEDG's two method
// boxes, one of which holds the mark.
struct TiedFields {
    std::string_view extension;
    std::string_view names[2];
};
constexpr TiedFields kTiedFields[] = {{".IN3", {"cashBasisBox", "accrualBox"}}};

const FormDefinition& form() { return FORM_NAMESPACE::kDefinition; }

// What the run has seen through the hooks.
struct Watch {
    std::vector<std::string> loaded;  // the texts once afterLoad is done
    std::vector<std::string> last;    // the texts after the last edit: what the save writes
    std::set<int16_t> entered;        // fields whose editor ran
};
Watch watch;

void requireWidths(const FormState& state, std::string_view when) {
    const std::vector<std::string>& texts = state.fieldTexts;
    fuzz::require(texts.size() == form().fields.size(), "the form keeps one text per field", when);
    for (size_t i = 0; i < texts.size(); ++i) {
        const FieldRow& row = form().fields[i];
        fuzz::require(
            texts[i].size() == static_cast<size_t>(row.place.width), "every field keeps its width",
            std::string(when) + ": field " + std::to_string(row.field) + " \"" + texts[i] + "\"");
    }
}

void watchedAfterLoad(FormState& state) {
    if (form().afterLoad) form().afterLoad(state);
    requireWidths(state, "after load");
    watch.loaded = state.fieldTexts;
}

void watchedAfterEdit(FormState& state, int16_t field, double oldValue,
                      std::string_view textBefore) {
    watch.entered.insert(field);
    if (form().afterEdit) form().afterEdit(state, field, oldValue, textBefore);
    requireWidths(state, "after an edit");
    watch.last = state.fieldTexts;
}

// The form as the engine runs it, with the two hooks that watch it.
FormDefinition watchedForm() {
    FormDefinition definition = form();
    definition.afterLoad = watchedAfterLoad;
    definition.afterEdit = watchedAfterEdit;
    return definition;
}

// The fields the save may change without their editor having run: computed amounts, which
// stand on a row but are never current, and the ones tied to an entered field.
std::set<int16_t> mayChange() {
    std::set<int16_t> fields = watch.entered;
    for (const FieldRow& row : form().fields)
        if (row.kind == FieldKind::NeverCurrent && row.place.row != 0) fields.insert(row.field);
    for (const TiedFields& tied : kTiedFields) {
        if (tied.extension != form().extension) continue;
        std::vector<int16_t> group;
        bool anyEntered = false;
        for (const FieldRow& row : form().fields) {
            for (std::string_view name : tied.names) {
                if (row.name != name) continue;
                group.push_back(row.field);
                anyEntered = anyEntered || watch.entered.contains(row.field);
            }
        }
        fuzz::require(group.size() == std::size(tied.names), "tied fields are the form's own");
        if (anyEntered) fields.insert(group.begin(), group.end());
    }
    return fields;
}

std::string dataFileBefore(fuzz::Input& input, bool& exists) {
    const uint8_t how = input.byte();
    const std::string content(input.take(input.byte()));
    const auto recordLength = static_cast<size_t>(form().recordLength);
    size_t length = content.size();
    switch (how & 3) {
        case 0:
            exists = false;
            return {};
        case 1:
            break;
        case 2:
            length = recordLength;
            break;
        default:
            length = recordLength + 1 + (how >> 2);
            break;
    }
    exists = true;
    std::string bytes(length, '\0');
    if (!content.empty())
        for (size_t i = 0; i < length; ++i) bytes[i] = content[i % content.size()];
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The package directory, the current directory and drive C for the whole run; the help files
    // are there for F1.
    static shell::testkit::TempPackage package(shell::testkit::TempPackage::DriveC::Here);
    for (const auto& entry : std::filesystem::directory_iterator(HELP_DIR))
        if (entry.path().extension() == ".OVL")
            std::filesystem::copy_file(entry.path(), package.path() / entry.path().filename());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    bool exists = false;
    const std::string before = dataFileBefore(input, exists);
    const std::string dataFile = "CASE" + std::string(form().extension);
    std::filesystem::remove(dataFile);
    if (exists) shell::testkit::writeFile(dataFile, before);

    watch = {};
    const FormDefinition definition = watchedForm();
    fuzz::FuzzBackend backend(input, 2);  // one Esc leaves the help menu, the next the form
    shell::Console console(backend);
    shell::drawStatusLine(console);
    backend.guard(console.screen(), 25, 1, 8);
    backend.guard(console.screen(), 25, 74, 80);
    try {
        shell::FormEngine(console, definition, "C:\\CASE");
    } catch (const std::exception& error) {
        fuzz::require(false, "the form runs to its end", error.what());
    }

    const std::string after = shell::testkit::readFile(dataFile);
    const auto recordLength = static_cast<size_t>(form().recordLength);
    std::string expected;
    for (const std::string& text : watch.last) expected += text;
    if (before.size() > recordLength) expected += before.substr(recordLength);
    fuzz::require(after == expected, "the file is the record followed by its old tail");

    const std::set<int16_t> changeable = mayChange();
    const std::vector<std::string> saved = shell::splitRecord(form(), after);
    for (size_t i = 0; i < saved.size(); ++i) {
        const int16_t field = form().fields[i].field;
        if (changeable.contains(field)) continue;
        fuzz::require(saved[i] == watch.loaded[i], "a field never entered is saved as loaded",
                      "field " + std::to_string(field) + ": \"" + watch.loaded[i] + "\" became \"" +
                          saved[i] + "\"");
    }
    return 0;
}
