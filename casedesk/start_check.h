// What the launcher checks before it starts a form, so that a missing program or case directory
// is shown on its menu instead of ending the form at once with an error.
#pragma once

#include <string>
#include <string_view>

#include "case_selection.h"

namespace casedesk {

// The reason `program` cannot be started for `selection`, or "" when it can: the program file
// must be in the package directory and the case directory must exist.
std::string whyNotStartable(std::string_view program, const CaseSelection& selection);

}  // namespace casedesk
