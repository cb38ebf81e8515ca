#include "json_export.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "case_files.h"
#include "cp437.h"
#include "field_pages.h"
#include "memory_backend.h"
#include "number_text.h"

namespace caseprint {
namespace {

using Json = nlohmann::ordered_json;

// The pages of each form's fields, found when the program was built, so that an export costs no
// more than its print; a form the table lacks has its own found here once.
const std::vector<std::vector<int>>& cachedPages(const shell::FormDefinition& definition) {
    static std::map<const shell::FormDefinition*, std::vector<std::vector<int>>> found;
    auto [place, added] = found.try_emplace(&definition);
    if (!added) return place->second;
    const std::optional<std::vector<std::vector<int>>> built = builtFieldPages(definition);
    place->second = built ? *built : pagesShowingFields(definition);
    return place->second;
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

// The document as the JSON library lays it out at an indent of two blanks, written straight
// from the fields: a case's hundreds of fields cost no tree of values.
class Writer {
public:
    explicit Writer(int depth) : out_(static_cast<size_t>(2 * depth), ' '), depth_(depth) {}

    void beginObject() { begin('{'); }
    void endObject() { end('}'); }
    void beginArray() { begin('['); }
    void endArray() { end(']'); }
    // The next member of an object.
    Writer& key(std::string_view name) {
        next();
        text(name);
        out_ += ": ";
        return *this;
    }
    // The next element of an array.
    Writer& element() {
        next();
        return *this;
    }

    void null() { out_ += "null"; }
    void boolean(bool value) { out_ += value ? "true" : "false"; }
    void number(long long value) { out_ += std::to_string(value); }
    void number(double value) { out_ += Json(value).dump(); }
    // UTF-8 text, escaped as the library escapes it.
    void text(std::string_view utf8) {
        out_ += '"';
        for (const char c : utf8) {
            switch (c) {
                case '"':
                    out_ += "\\\"";
                    break;
                case '\\':
                    out_ += "\\\\";
                    break;
                case '\b':
                    out_ += "\\b";
                    break;
                case '\f':
                    out_ += "\\f";
                    break;
                case '\n':
                    out_ += "\\n";
                    break;
                case '\r':
                    out_ += "\\r";
                    break;
                case '\t':
                    out_ += "\\t";
                    break;
                default:
                    if (static_cast<unsigned char>(c) < 0x20) {
                        constexpr const char* kHex = "0123456789abcdef";
                        out_ += "\\u00";
                        out_ += kHex[(c >> 4) & 0xF];
                        out_ += kHex[c & 0xF];
                    } else {
                        out_ += c;
                    }
            }
        }
        out_ += '"';
    }
    // Text that may not be UTF-8 (a host name): its odd bytes become U+FFFD.
    void anyText(const std::string& bytes) {
        out_ += Json(bytes).dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    std::string take() { return std::move(out_); }

private:
    void begin(char bracket) {
        out_ += bracket;
        empty_.push_back(true);
        ++depth_;
    }
    void end(char bracket) {
        --depth_;
        if (!empty_.back()) newline();
        empty_.pop_back();
        out_ += bracket;
    }
    void next() {
        if (!empty_.back()) out_ += ',';
        empty_.back() = false;
        newline();
    }
    void newline() {
        out_ += '\n';
        out_.append(static_cast<size_t>(2 * depth_), ' ');
    }

    std::string out_;
    int depth_;
    std::vector<bool> empty_;  // per open object or array: nothing in it yet
};

// The page number where one page shows the field, "every" where all of a form's several pages
// do, null where none does, and the list of them otherwise.
void writePage(Writer& writer, const shell::FormDefinition& definition,
               const std::vector<int>& pages) {
    if (pages.empty()) return writer.null();
    if (pages.size() == 1) return writer.number(static_cast<long long>(pages.front()));
    if (pages.size() == definition.pages.size()) return writer.text("every");
    writer.beginArray();
    for (const int page : pages) writer.element().number(static_cast<long long>(page));
    writer.endArray();
}

// The figure the form computes with; a whole number stays one in the document.
void writeFigure(Writer& writer, const std::string& text) {
    if (shell::isOverflowMark(text)) return writer.null();
    const double value = shell::numberValue(text);
    if (value == std::floor(value) && std::fabs(value) < 9.0e15)
        return writer.number(static_cast<long long>(value));
    writer.number(value);
}

// A text as the people who read the document want it: as it shows, without the blanks that pad
// it to its field (the zero bytes after a text typed into a new record show as blanks too), and
// null for a field never typed, which holds only zero bytes.
void writeTextValue(Writer& writer, const std::string& text) {
    if (!text.empty() && text.find_first_not_of('\0') == std::string::npos) return writer.null();
    // npos + 1 is 0: only blanks and zero bytes.
    writer.text(decodedText(text.substr(0, text.find_last_not_of(std::string_view(" \0", 2)) + 1)));
}

void writeFields(Writer& writer, const PrintedForm& form) {
    const shell::FormDefinition& definition = *form.data.form;
    const std::vector<std::vector<int>>& pages = cachedPages(definition);
    writer.beginArray();
    for (size_t i = 0; i < definition.fields.size(); ++i) {
        const shell::FieldRow& row = definition.fields[i];
        const std::string& text = form.fieldTexts[i];
        const std::string_view kind = kindOf(row);
        writer.element().beginObject();
        writer.key("field").number(static_cast<long long>(row.field));
        writer.key("name").text(row.name);
        writer.key("index").number(static_cast<long long>(row.index));
        writePage(writer.key("page"), definition, pages[i]);
        writer.key("row").number(static_cast<long long>(row.place.row));
        writer.key("column").number(static_cast<long long>(row.place.column));
        writer.key("width").number(static_cast<long long>(row.place.width));
        writer.key("offset").number(static_cast<long long>(row.offset));
        writer.key("kind").text(kind);
        writer.key("text").text(decodedText(text));
        if (kind == "amount" || kind == "computed") writeFigure(writer.key("value"), text);
        if (kind == "text") writeTextValue(writer.key("value"), text);
        writer.endObject();
    }
    writer.endArray();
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
                         const ExportStamp& stamp, bool inArray) {
    Writer writer(inArray ? 1 : 0);
    writer.beginObject();
    writer.key("exportedAt").anyText(stamp.exportedAt);
    writer.key("version").anyText(stamp.version);
    writer.key("case").text(decodedText(caseNameOf(casePath)));
    writer.key("casePath").text(decodedText(casePath));
    writer.key("forms").beginArray();
    for (const PrintedForm& form : forms) {
        const shell::FormDefinition& definition = *form.data.form;
        writer.element().beginObject();
        writer.key("program").text(definition.program);
        writer.key("title").text(definition.title);
        writer.key("dataFile").beginObject();
        writer.key("dos").text(decodedText(form.data.dosName));
        // A host name that is not UTF-8 is the only text not decoded here: its odd bytes become
        // U+FFFD rather than failing the export.
        writer.key("host").anyText(form.data.hostPath);
        writer.endObject();
        writer.key("recordLength").number(static_cast<long long>(definition.recordLength));
        writer.key("fileSize").number(form.data.fileSize);
        writer.key("wholeRecord").boolean(form.data.fileSize >= definition.recordLength);
        for (const BoxChoice* choice : boxChoicesOf(definition.program)) {
            const std::optional<std::string_view> chosen =
                chosenOption(*choice, definition, form.fieldTexts);
            if (chosen) {
                writer.key(choice->key).text(*chosen);
            } else {
                writer.key(choice->key).null();
            }
        }
        writeFields(writer.key("fields"), form);
        writer.endObject();
    }
    writer.endArray();
    writer.endObject();
    return inArray ? writer.take() : writer.take() + '\n';
}

}  // namespace caseprint
