// The launcher's menu: the current case, the forms, the copies of typing they kept, Print and
// Quit; F2 opens the list of the cases of the case directory.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "case_list.h"
#include "case_selection.h"
#include "console.h"
#include "form_list.h"
#include "unsaved_copies.h"

namespace casedesk {

// The forms, as their definitions name them (written by the build from the list of forms).
using forms::kFormPrograms;

struct MenuOutcome {
    CaseSelection selection;   // as the user left it
    std::string_view program;  // the form to start; empty when the user quit
};

// Readies the start of `program` on `selection` and returns "", or says why it cannot start now
// (shown on the menu, which then stays).
using StartCheck =
    std::function<std::string(std::string_view program, const CaseSelection& selection)>;

// Prints the forms of the case `selection` names, or only `program` where one is given, and says,
// in one line for the menu, where the result went or why there is none.
using CasePrinter =
    std::function<std::string(const CaseSelection& selection, std::string_view program)>;

// The copies of typing that the forms kept beside the case's data files, and what the menu does
// with one (see unsaved_copies.h). Without `find`, none are shown.
struct UnsavedCopyShelf {
    std::function<std::vector<UnsavedCopy>(const CaseSelection& selection)> find;
    std::function<std::string(const UnsavedCopy& copy)> restore;  // "" once it is the data file
    std::function<std::string(const UnsavedCopy& copy)> discard;  // "" once it is gone
};

// The cases of a case directory and the forms of a case (see case_list.h). Without `list`, F2
// shows no list; without `formsOf`, Print prints every form without asking.
struct CaseDirectory {
    std::function<CaseListing(const CaseSelection& selection)> list;
    std::function<std::vector<std::string_view>(const CaseSelection& selection)> formsOf;
    std::function<std::string(const CaseSelection& selection, std::string_view program)> removeForm;
};

// Runs the menu until the user starts a form (Enter on it) or quits (Esc, or Enter on Quit). A
// form is started only with a drive letter and a case name, when `canStart` agrees, and for a
// case without a data file of any form (by `cases.formsOf`) only after the user confirms with Y.
// Enter on Print, with a drive letter and a case name, asks which of the forms the case has to
// print (all, or one), runs `print` and shows what it says. Under the forms, a line for each copy
// of the case on `shelf` (as many as fit above the hint): Enter starts its form once `canStart`
// agrees and the copy is restored; Delete discards it after the user confirms with Y. F2 shows
// the cases of `cases` in the directory the menu shows; the one picked there becomes the menu's
// case.
MenuOutcome runLauncherMenu(shell::Console& console, CaseSelection selection,
                            const StartCheck& canStart, const CasePrinter& print,
                            const UnsavedCopyShelf& shelf = {}, const CaseDirectory& cases = {});

}  // namespace casedesk
