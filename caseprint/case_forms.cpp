/*
 * Keeps the one table that ties each form's program name to its definition; listing and lookup
 * both read it, so its order is the order callers see.
 */
#include "case_forms.h"

#include "bizledgr.h"
#include "firmledg.h"
#include "secfacts.h"
#include "wageplan.h"

namespace caseprint {
namespace {

// clang-format off
const CaseForm kForms[] = {
    {"WAGEPLAN", &wageplan::kDefinition},
    {"BIZLEDGR", &bizledgr::kDefinition},
    {"SECFACTS", &secfacts::kDefinition},
    {"FIRMLEDG", &firmledg::kDefinition},
};
// clang-format on

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    // Only a to z are folded, whatever the locale: 'w' (119) becomes 'W' (87), other bytes must
    // match exactly.
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

}  // namespace

std::span<const CaseForm> caseForms() { return kForms; }

const CaseForm* findForm(std::string_view name) {
    for (const CaseForm& form : kForms)
        if (sameIgnoringCase(form.program, name)) return &form;
    return nullptr;
}

}  // namespace caseprint
