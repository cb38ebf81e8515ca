// A form's field table: one row per numbered field, with its place on screen, its place in the
// record and how it is edited.
#pragma once

#include <cstdint>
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

}  // namespace shell
