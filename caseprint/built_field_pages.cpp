/*
 * Answers which pages each field of a form is on from a table compiled into the program, and gives
 * nothing unless both program name and field count match.
 */
#include "field_pages.h"

namespace caseprint {
namespace {

// Made by field_pages_table when the program is built.
#include "field_pages_table.inc"

}  // namespace

std::optional<std::vector<std::vector<int>>> builtFieldPages(
    const shell::FormDefinition& definition) {
    for (const BuiltFieldPages& form : kBuiltFieldPages) {
        if (form.program != definition.program || form.masks.size() != definition.fields.size())
            continue;
        std::vector<std::vector<int>> pages(form.masks.size());
        // Bit 0 is page 1: a mask of 5 gives pages 1 and 3.
        for (size_t i = 0; i < form.masks.size(); ++i)
            for (int page = 1; page <= 32; ++page)
                if ((form.masks[i] >> (page - 1)) & 1u) pages[i].push_back(page);
        return pages;
    }
    return std::nullopt;
}

}  // namespace caseprint
