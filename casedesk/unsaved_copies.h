// What the forms kept of a case when they ended before their save (a hang-up, a kill, a terminal
// gone): the "NAME.unsaved" copies beside the case's data files, and the launcher's two ways with
// one, opening it in its form or discarding it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "case_selection.h"

namespace casedesk {

struct UnsavedCopy {
    std::string_view program;  // the form it was typed in
    std::string dataFile;      // that form's data file of the case, as a DOS name
    std::string dosName;       // the copy beside it, as found there
    std::string modified;      // when it was kept, in local time: "2024-05-03 21:14"
};

// The copies beside the data files of the case `selection` names, form by form in the menu's
// order and each form's in the order they were kept; none without a drive letter and a case name,
// or for a case that cannot be looked at.
std::vector<UnsavedCopy> findUnsavedCopies(const CaseSelection& selection);

// Makes `copy` the form's data file by the forms' own save, holding the editor's lock meanwhile
// (refused while a form has the case open), then removes the copy. "" when it is done, else why
// not, for the menu's message row: the copy then stays.
std::string restoreUnsavedCopy(const UnsavedCopy& copy);

// Removes `copy`; "" when it is gone, else why not.
std::string discardUnsavedCopy(const UnsavedCopy& copy);

}  // namespace casedesk
