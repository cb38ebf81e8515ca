// The case the launcher selects, and the "SETUP.DAT" record through which the forms learn it.
#pragma once

#include <string>
#include <string_view>

#include "case_settings.h"

namespace casedesk {

constexpr int kDriveLetterWidth = shell::kDriveLetterField.width;
constexpr int kCaseDirectoryWidth = shell::kCaseDirectoryField.width;
constexpr int kCaseNameWidth = shell::kCaseNameField.width;

// The three values as the user sees and edits them: no padding.
struct CaseSelection {
    std::string driveLetter;
    std::string caseDirectory;  // as typed, e.g. "CASES\"
    std::string caseName;
    bool operator==(const CaseSelection&) const = default;
};

// Takes each field up to its first zero byte (a short or missing file reads as zeros) and drops
// its trailing blanks; leading blanks stay, as the forms keep them.
CaseSelection caseSelectionOf(std::string_view setupRecord);

// All 91 bytes: the three fields blank-padded, the fields the launcher does not use blank.
std::string setupRecordOf(const CaseSelection& selection);

// The case path the forms will build from the record written for `selection`.
std::string casePathOf(const CaseSelection& selection);

// Whether the case directory is written without a separator at its end, so that the forms glue
// it to the name ("DATA" and "SMITH" give "C:\DATASMITH").
bool directoryGluedToName(const CaseSelection& selection);

// `selection` with a backslash ending a directory that was glued to the name, where the field has
// room for it: the directory the user meant.
CaseSelection withClosedDirectory(CaseSelection selection);

}  // namespace casedesk
