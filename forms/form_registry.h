// Every form of the package, in the order the launcher lists them (forms/CMakeLists.txt's list).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "form_definition.h"

namespace forms {

std::span<const shell::FormDefinition* const> all();

// The form whose program is `program`, in any case; null when there is none.
const shell::FormDefinition* find(std::string_view program);

// The forms' programs, "WAGEPLAN, BIZLEDGR, ...", for a message.
std::string programNames(std::string_view separator = ", ");

// A form named on a command line: its program added to `programs` (once, as its definition spells
// it), and "", or what to say when no form is called `name`.
std::string addNamedForm(std::vector<std::string_view>& programs, std::string_view name);

}  // namespace forms
