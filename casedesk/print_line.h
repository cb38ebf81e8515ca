// What the launcher's Print line does: the PDF of every form the case has, beside its data files,
// and the one line the menu shows about it.
#pragma once

#include <string>

#include "case_selection.h"

namespace casedesk {

// Writes "<case name>.PDF" in the case's directory by running CASEPRINT --format pdf from the
// package directory, and says where
// on this system it went ("Printed to /path/SMITH.PDF") or why it could not ("Not printed:
// C:\CASES\SMITH.PDF: Permission denied"), a name too long for the menu's row cut at its start.
// Never throws for a case that cannot be printed.
std::string printCase(const CaseSelection& selection);

}  // namespace casedesk
