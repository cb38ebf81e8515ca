// The cases of a case directory as the launcher lists them: every name that has a data file of a
// form, with the forms it has and when each was last changed; and a form removed from a case.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "case_selection.h"
#include "form_list.h"

namespace casedesk {

constexpr size_t kFormCount = forms::kFormPrograms.size();

struct CaseEntry {
    std::string name;  // as found in the directory
    // Per form, in the menu's order: when its data file was last changed, in local time
    // ("2024-05-03 21:14"); "" for a form the case has no file of.
    std::array<std::string, kFormCount> changed;
    bool operator==(const CaseEntry&) const = default;
};

struct CaseListing {
    std::string directory;         // the DOS directory listed, ending in a separator: "C:\CASES\"
    std::vector<CaseEntry> cases;  // by name, without regard to case
    std::string problem;           // why it could not be listed, for the message row; "" if it was
};

// The cases of the directory `selection` names, read as the directory the user meant where it is
// glued to the name (withClosedDirectory). Only names that fit the case name field and that can
// be typed there are cases; a case's files are matched without regard to case, as the forms
// match them.
CaseListing listCases(const CaseSelection& selection);

// The forms the case `selection` names has a data file of, in the menu's order (a file there that
// cannot be read counts: printing it says why); none for a case no form could open.
std::vector<std::string_view> formsOfCase(const CaseSelection& selection);

// Sets the data file of `program` of the case aside as "NAME.EXT.removed" (see editor_lock.h),
// refused while a form has it open; says what became of it, for the message row.
std::string removeForm(const CaseSelection& selection, std::string_view program);

}  // namespace casedesk
