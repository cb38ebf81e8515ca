// A form's pages as data: labels and fields at their places, drawn by one loop.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "shell/form_engine.h"

namespace shell {

// One item of a page: a text at (row, column) in (foreground, background), or, when `field` is
// not 0, that field's stored text at its FieldSpec position in (foreground, background).
struct PageItem {
    int16_t row;
    int16_t column;
    uint8_t foreground;
    uint8_t background;
    std::string_view text;
    int16_t field = 0;
};

void paintItems(FormState& form, std::span<const PageItem> items);

}  // namespace shell
