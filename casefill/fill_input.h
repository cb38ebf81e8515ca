// The input of CASEFILL read as data: the forms it names and, for each, the values it gives and
// the fields they are for, as written. Either shape: the document CASEPRINT's JSON export writes
// (forms with their "program" and "fields", each field with "field", "name", "index", "text" and
// "value"), or a short one, {"WAGEPLAN": {"food": 400, "otherInsuranceText[2]": "DENTAL",
// "47": "14"}}. Nothing here checks a value against its form.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace casefill {

using Json = nlohmann::ordered_json;

// How the input names a field: by its number, or by its name and, where several fields share
// the name, its index among them.
struct FieldKey {
    std::optional<int> number;  // "12", or an export's "field"
    std::string name;           // "otherInsuranceText" of "otherInsuranceText[2]", or "name"
    std::optional<int> index;   // 2 of "otherInsuranceText[2]", or an export's "index"
};

struct GivenField {
    std::string label;  // as the input names it, for messages: "otherInsuranceText[2]", "field 12"
    FieldKey key;
    // What the field is to hold: its friendly value (a number for an amount, a text without the
    // blanks that pad it) and the exact text; the short shape gives a value only.
    std::optional<Json> value;
    std::optional<Json> text;
};

struct GivenForm {
    std::string program;  // as the input spells it
    std::vector<GivenField> fields;
};

struct FillInput {
    std::vector<GivenForm> forms;
    // Why the input, or a part of it, cannot be read: one line each ("WAGEPLAN: ..."), a JSON
    // syntax error with its line and column.
    std::vector<std::string> problems;
};

// Reads `text`. An export's keys other than the forms' programs, fields and the choices their
// boxes make (kBoxChoices) describe the export and are not read.
FillInput readFillInput(std::string_view text);

// "otherInsuranceText[2]" for the second field of that name; the name alone for index 0.
std::string indexedName(std::string_view name, int index);

// `value` shown in a message: JSON, long texts cut short, arrays and objects only named.
std::string shownValue(const Json& value);

}  // namespace casefill
