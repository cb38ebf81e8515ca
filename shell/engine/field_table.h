// A form's field table: one row per numbered field, with its place on screen, its place in the
// record and how it is edited.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace shell {

// A field's first cell on screen (1-based) and its width in cells; row 0 for a field no page
// shows.
struct FieldSpec {
    int16_t row;
    int16_t column;
    int16_t width;
};

enum class FieldKind : uint8_t {
    Text,          // TextFieldEditor, charSet 0
    Numeric,       // NumericFieldEditor
    NeverCurrent,  // never edited: totals, computed amounts, header fields
};

struct FieldRow {
    int16_t field;
    std::string_view name;  // the name the form's field table gives it
    int16_t index;          // 1, 2, ... where several fields share the name; 0 where one has it
    FieldSpec place;
    int16_t offset;  // of its first byte in the record
    FieldKind kind;
};

// One field's text, all of its width: a new record's default, say.
struct FieldText {
    int16_t field;
    std::string_view text;
};

// The row of `field` in a table whose numbers run one by one from its first row (the definition
// check makes sure they do), or null when the table has no such field.
constexpr const FieldRow* findRow(std::span<const FieldRow> fields, int field) {
    if (fields.empty()) return nullptr;
    const int index = field - fields.front().field;
    if (index < 0 || index >= static_cast<int>(fields.size())) return nullptr;
    return &fields[static_cast<size_t>(index)];
}

// The row of a field the table has.
constexpr const FieldRow& fieldRow(std::span<const FieldRow> fields, int field) {
    return *findRow(fields, field);
}

}  // namespace shell
