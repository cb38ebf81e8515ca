// The case and its data files as CASEPRINT reads them: the case path the forms would use, and
// record 1 of each form's data file, opened for reading only. Nothing here creates or changes a
// file, "SETUP.DAT" and the data files included.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "form_registry.h"

namespace caseprint {

// The case path as start-up builds it from "SETUP.DAT" in the current directory. Throws
// FatalError when "SETUP.DAT" cannot be read or selects no case.
std::string selectedCasePath();

// The case's name: its path after the last separator ("SMITH" of "C:\CASES\SMITH").
std::string caseNameOf(std::string_view casePath);

struct LoadedForm {
    const shell::FormDefinition* form;
    std::string dosName;   // casePath + the form's extension
    std::string hostPath;  // where that is on this system
    std::string record;    // record 1: recordLength bytes, code 0 where the file ends
    long long fileSize;    // bytes in the file
};

// Record 1 of each form named by `programs` (as the forms' definitions spell them), in that order;
// with none named, of every form whose data file exists, in the forms' order. Throws FatalError for
// a named form whose file cannot be read, and for a case that has none of the files when none is
// named.
std::vector<LoadedForm> loadForms(const std::string& casePath,
                                  std::span<const std::string_view> programs);

}  // namespace caseprint
