// The four forms a case can have, in the order the launcher lists them.
#pragma once

#include <span>
#include <string_view>

#include "form_definition.h"

namespace caseprint {

struct CaseForm {
    std::string_view program;
    const shell::FormDefinition* definition;
};

std::span<const CaseForm> caseForms();

// The form whose program is `name`, in any case; null when there is none.
const CaseForm* findForm(std::string_view name);

}  // namespace caseprint
