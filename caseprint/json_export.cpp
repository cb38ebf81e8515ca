#include "json_export.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "case_files.h"
#include "cp437.h"
#include "memory_backend.h"
#include "number_text.h"
#include "page_view.h"

namespace caseprint {
namespace {

using Json = nlohmann::ordered_json;

// The pages whose screens show `field`, found by drawing them with the field alone filled with a
// glyph no page prints: a field of the totals line is found as well as one the page's
// items show. A field on no row is on no page.
std::vector<int> pagesShowing(const shell::FormDefinition& definition, const shell::FieldRow& row) {
    constexpr char kProbe = '\xFE';
    std::vector<int> pages;
    if (row.place.row == 0) return pages;
    std::string record(static_cast<size_t>(definition.recordLength), '\0');
    record.replace(static_cast<size_t>(row.offset), static_cast<size_t>(row.place.width),
                   static_cast<size_t>(row.place.width), kProbe);
    const shell::FormView view = shell::viewForm(definition, record, definition.recordLength);
    for (size_t page = 0; page < view.pages.size(); ++page) {
        const std::string shown = shell::rowText(view.pages[page], row.place.row)
                                      .substr(static_cast<size_t>(row.place.column - 1),
                                              static_cast<size_t>(row.place.width));
        if (shown.find_first_not_of(kProbe) == std::string::npos)
            pages.push_back(static_cast<int>(page) + 1);
    }
    return pages;
}

// The page number where one page shows the field, "every" where all of a form's several pages
// do, null where none does, and the list of them otherwise.
Json pageOf(const shell::FormDefinition& definition, const shell::FieldRow& row) {
    const std::vector<int> pages = pagesShowing(definition, row);
    if (pages.empty()) return nullptr;
    if (pages.size() == 1) return pages.front();
    if (pages.size() == definition.pages.size()) return "every";
    return pages;
}

const char* kindOf(const shell::FieldRow& row) {
    switch (row.kind) {
        case shell::FieldKind::Text:
            return "text";
        case shell::FieldKind::Numeric:
            return "amount";
        case shell::FieldKind::NeverCurrent:
            break;
    }
    // Totals and computed figures stand on the pages; the tag and version fields stand nowhere.
    return row.place.row == 0 ? "header" : "computed";
}

// The figure the form computes with; a whole number stays one in the document.
Json valueOf(const std::string& text) {
    if (shell::isOverflowMark(text)) return nullptr;
    const double value = shell::numberValue(text);
    if (value == std::floor(value) && std::fabs(value) < 9.0e15)
        return static_cast<long long>(value);
    return value;
}

// A text as the people who read the document want it: as it shows, without the blanks that pad
// it to its field (the zero bytes after a text typed into a new record show as blanks too), and
// null for a field never typed, which holds only zero bytes.
Json textValueOf(const std::string& text) {
    if (!text.empty() && text.find_first_not_of('\0') == std::string::npos) return nullptr;
    // npos + 1 is 0: only blanks and zero bytes.
    return decodedText(text.substr(0, text.find_last_not_of(std::string_view(" \0", 2)) + 1));
}

Json fieldsOf(const PrintedForm& form) {
    const shell::FormDefinition& definition = *form.data.form;
    Json fields = Json::array();
    for (size_t i = 0; i < definition.fields.size(); ++i) {
        const shell::FieldRow& row = definition.fields[i];
        const std::string& text = form.fieldTexts[i];
        const std::string kind = kindOf(row);
        Json field = {
            {"field", row.field},
            {"name", row.name},
            {"index", row.index},
            {"page", pageOf(definition, row)},
            {"row", row.place.row},
            {"column", row.place.column},
            {"width", row.place.width},
            {"offset", row.offset},
            {"kind", kind},
            {"text", decodedText(text)},
        };
        if (kind == "amount" || kind == "computed") field["value"] = valueOf(text);
        if (kind == "text") field["value"] = textValueOf(text);
        fields.push_back(std::move(field));
    }
    return fields;
}

}  // namespace

std::string decodedText(std::string_view bytes) {
    std::string text;
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        text += code == 0 ? std::string(1, '\0') : shell::cp437::utf8(shell::cp437::glyph(code));
    }
    return text;
}

ExportStamp exportStampNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[sizeof "2024-06-30T14:05:09Z" + 8];  // and room for a clock set past the year 9999
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return {text, CASEDESK_VERSION};
}

std::vector<const BoxChoice*> boxChoicesOf(std::string_view program) {
    std::vector<const BoxChoice*> choices;
    for (const BoxChoice& choice : kBoxChoices)
        if (choice.program == program) choices.push_back(&choice);
    return choices;
}

std::optional<std::string_view> chosenOption(const BoxChoice& choice,
                                             const shell::FormDefinition& definition,
                                             std::span<const std::string> fieldTexts) {
    std::optional<std::string_view> chosen;
    for (const BoxChoice::Option& option : choice.options) {
        for (size_t i = 0; i < definition.fields.size(); ++i) {
            if (definition.fields[i].name != option.field || fieldTexts[i] != "X") continue;
            if (chosen) return std::nullopt;  // both boxes marked: no choice
            chosen = option.value;
        }
    }
    return chosen;
}

std::string jsonDocument(std::string_view casePath, std::span<const PrintedForm> forms,
                         const ExportStamp& stamp) {
    Json document = {
        {"exportedAt", stamp.exportedAt},
        {"version", stamp.version},
        {"case", decodedText(caseNameOf(casePath))},
        {"casePath", decodedText(casePath)},
        {"forms", Json::array()},
    };
    for (const PrintedForm& form : forms) {
        const shell::FormDefinition& definition = *form.data.form;
        Json exported = {
            {"program", form.data.form->program},
            {"title", definition.title},
            {"dataFile", {{"dos", decodedText(form.data.dosName)}, {"host", form.data.hostPath}}},
            {"recordLength", definition.recordLength},
            {"fileSize", form.data.fileSize},
            {"wholeRecord", form.data.fileSize >= definition.recordLength},
        };
        for (const BoxChoice* choice : boxChoicesOf(definition.program)) {
            const std::optional<std::string_view> chosen =
                chosenOption(*choice, definition, form.fieldTexts);
            exported[std::string(choice->key)] = chosen ? Json(*chosen) : Json(nullptr);
        }
        exported["fields"] = fieldsOf(form);
        document["forms"].push_back(std::move(exported));
    }
    // A host name that is not UTF-8 is the only text not decoded here: its odd bytes become
    // U+FFFD rather than failing the export.
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
}

}  // namespace caseprint
