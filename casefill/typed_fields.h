// The values given for one form checked against the form as it opens on its record and against
// what its editors take: which fields are to be typed, and what. A value that is what the field
// holds already is no change and is never typed, so an export read back changes nothing, the
// fields the form keeps itself (totals, computed figures, headers) included.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fill_input.h"
#include "form_definition.h"

namespace casefill {

// What one field gets typed: a text's code page 437 bytes up to its last one that is not a blank,
// or an amount's digits.
struct TypedField {
    int16_t field;
    std::string characters;
};

struct TypedFields {
    std::vector<TypedField> fields;     // in field order, one per field
    std::vector<std::string> problems;  // one line each: "WAGEPLAN food: 12.5: why"
};

// `fieldTexts`: the form's texts once it has opened on its record (a new record's defaults
// included). A value is refused where typing cannot give it: an unknown field, one the form keeps
// itself, a text wider than its field or with a character the text editor does not take, an
// amount that is not a whole number of at most the field's digits; and where the input gives one
// field two different values (its "value" and "text", say). Only the values that differ from
// what the field holds are checked against the editors.
TypedFields typedFields(const shell::FormDefinition& definition,
                        std::span<const std::string> fieldTexts, std::span<const GivenField> given);

// A field's bytes as the field shows them: without the blanks at their end, zero bytes (never
// typed) among them, and nothing at all for a field of only zero bytes.
std::optional<std::string> shownText(const std::string& bytes);

// A field as messages and the dry run name it: "food", "otherInsuranceText[2]".
std::string fieldName(const shell::FieldRow& row);

}  // namespace casefill
