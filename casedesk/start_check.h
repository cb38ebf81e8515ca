// What the launcher checks before it starts a form, so that a missing program or case directory,
// or a case another program has open, is shown on its menu instead of ending the form at once
// with an error.
#pragma once

#include <string>
#include <string_view>

#include "case_selection.h"

namespace casedesk {

// The reason `program` cannot be started for `selection`, or "" when it can: the program file
// must be in the package directory, the case directory must exist, and no other program may hold
// the form's data file of the case open.
std::string whyNotStartable(std::string_view program, const CaseSelection& selection);

// "" when the DOS directory `directory` ("C:\CASES\") exists, else that it does not and how to
// make it. Throws FatalError for a name that names no file.
std::string whyNoCaseDirectory(const std::string& directory);

}  // namespace casedesk
