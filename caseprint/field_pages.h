// Which pages show each field of a form, for the export: found by drawing the form's pages, and
// for the forms of the package found once when the program is built.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "form_definition.h"

namespace caseprint {

// Per field of the form (in its table's order), the pages whose screens show it, from 1: the form
// is drawn with fields filled with a glyph no page prints, every field that shares no cell with
// another in one drawing, and a field is on the pages where all of its cells show the glyph.
std::vector<std::vector<int>> pagesShowingFields(const shell::FormDefinition& definition);

// A form's pagesShowingFields as the build found them: per field a mask, page n in bit n - 1.
struct BuiltFieldPages {
    std::string_view program;
    std::span<const uint32_t> masks;
};

// The build's pages of the form's fields; none for a form the build did not see.
std::optional<std::vector<std::vector<int>>> builtFieldPages(
    const shell::FormDefinition& definition);

}  // namespace caseprint
