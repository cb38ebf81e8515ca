// A form's pages as data: each page is its label, the fields the cursor visits and a list of
// items (texts and fields at their places) that one painter loop draws.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "colors.h"

namespace shell {

// A text at (row, column), or, when `field` is not 0, that field's stored text at its place in
// the field table; in `colors` either way.
struct PageItem {
    int16_t row;
    int16_t column;
    ColorPair colors;
    std::string_view text;
    int16_t field = 0;
};

// The usual roles of page texts; a form passes other colours where its pages use them.
constexpr PageItem label(int16_t row, int16_t column, std::string_view text,
                         ColorPair colors = colors::Label) {
    return {row, column, colors, text};
}
constexpr PageItem heading(int16_t row, int16_t column, std::string_view text) {
    return {row, column, colors::Highlight, text};
}
// A field's value, drawn as stored (all of its width) where the field table puts it.
constexpr PageItem value(int16_t field, ColorPair colors = colors::Normal) {
    return {0, 0, colors, {}, field};
}

struct FormPage {
    std::string_view label;  // row 3, column 68: "PAGE 02 OF 04"
    int16_t firstField;      // the cursor visits firstField to lastField, in field order
    int16_t lastField;
    std::span<const PageItem> items;
};

}  // namespace shell
