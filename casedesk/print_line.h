// What the launcher's Print line does: the PDF of the case's forms, or of one of them, beside its
// data files, and the one line the menu shows about it.
#pragma once

#include <string>
#include <string_view>

#include "case_selection.h"

namespace casedesk {

// Writes the PDF of every form the case has as "<case name>.PDF" in the case's directory, or of
// `program` alone as "<case name>.<program>.PDF" there (the case's whole PDF stays), by running
// CASEPRINT --format pdf from the package directory, and says where on this system it went ("PDF
// written to /path/SMITH.PDF") or why it could not ("Not printed: C:\CASES\SMITH.PDF: Permission
// denied"), a name too long for the menu's row cut at its start. Never throws for a case that
// cannot be printed.
std::string printCase(const CaseSelection& selection, std::string_view program = {});

}  // namespace casedesk
