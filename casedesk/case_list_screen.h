// The launcher's list of the cases of a case directory: a case found by typing the start of its
// name and picked with Enter (a name that no case has only after a Y), and a form removed from a
// case with Delete after a Y.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "case_list.h"
#include "console.h"

namespace casedesk {

struct CaseListActions {
    std::function<CaseListing()> list;  // the directory's cases, looked at again after a removal
    // Removes `program`'s data file from the case named `caseName` of the directory listed, or
    // refuses; says which, for the message row.
    std::function<std::string(const std::string& caseName, std::string_view program)> removeForm;
};

struct CasePick {
    std::string caseName;
    std::string_view program;  // the form whose column the case was picked in; "" for its name's
};

// Shows `listing` until the user picks a case or goes back with Esc (nothing picked).
std::optional<CasePick> runCaseList(shell::Console& console, CaseListing listing,
                                    const CaseListActions& actions);

}  // namespace casedesk
