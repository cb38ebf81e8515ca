/*
 * Finds forms in the registry by program name and keeps lists of chosen forms. The lookup gives a
 * pointer or null; addNamedForm builds on it and returns an empty string on success or a message
 * listing the known names.
 */
#include <algorithm>

#include "form_registry.h"

namespace forms {
namespace {

// Program names are matched as DOS names are: ASCII letters without regard to case.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    // Just a to z are shifted, by 32: 'f' (102) becomes 'F' (70), whatever the locale.
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    // Must come before the loop, which indexes b by the length of a.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

}  // namespace

const shell::FormDefinition* find(std::string_view program) {
    for (const shell::FormDefinition* form : all())
        if (sameIgnoringCase(form->program, program)) return form;
    return nullptr;
}

std::string programNames(std::string_view separator) {
    std::string names;
    for (const shell::FormDefinition* form : all()) {
        if (!names.empty()) names += separator;
        names += form->program;
    }
    return names;
}

std::string addNamedForm(std::vector<std::string_view>& programs, std::string_view name) {
    const shell::FormDefinition* form = find(name);
    if (form == nullptr)
        return "no form is called \"" + std::string(name) + "\" (" + programNames() + ")";
    // The registry's spelling is compared and stored, so "firmledg" after "FIRMLEDG" adds nothing,
    // and the list never refers to the caller's name.
    if (std::find(programs.begin(), programs.end(), form->program) == programs.end())
        programs.push_back(form->program);
    return {};
}

}  // namespace forms
