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

}  // namespace casedesk
