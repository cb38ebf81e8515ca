// "SETUP.DAT" as the launcher keeps it: read once at its start, and made to name the case on the
// menu before a form starts, since the form opens whatever case the file names then.
#pragma once

#include <string>

#include "case_selection.h"

namespace casedesk {

// The case the file names now; an empty selection when there is no file. Throws FatalError.
CaseSelection readSetup();

// Writes the whole record for `selection`, on the disk before it returns. Throws FatalError.
void writeSetup(const CaseSelection& selection);

// Makes "SETUP.DAT" name `selection` as a form will read it: left untouched when it does already
// (another desk in the same package may have written it since this launcher started), written
// when it does not. Returns "" when it names the case, or why it could not be made to (for the
// menu's message line).
std::string recordCase(const CaseSelection& selection);

}  // namespace casedesk
