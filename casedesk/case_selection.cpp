#include "case_selection.h"

#include "case_settings.h"

namespace casedesk {
namespace {

// A field as the menu shows and edits it: up to a zero byte (a short or missing file reads as
// zeros, which no one can see or type) and without its trailing blanks.
std::string shown(std::string_view stored) {
    return std::string(shell::withoutTrailingBlanks(stored.substr(0, stored.find('\0'))));
}

}  // namespace

CaseSelection caseSelectionOf(std::string_view setupRecord) {
    const shell::SetupRecord stored = shell::parseSetupRecord(setupRecord);
    return CaseSelection{shown(std::string_view(&stored.driveLetter, 1)),
                         shown(stored.caseDirectory), shown(stored.caseName)};
}

std::string setupRecordOf(const CaseSelection& selection) {
    return shell::formatSetupRecord(selection.driveLetter, selection.caseDirectory,
                                    selection.caseName);
}

std::string casePathOf(const CaseSelection& selection) {
    return shell::buildCasePath(shell::parseSetupRecord(setupRecordOf(selection)));
}

bool directoryGluedToName(const CaseSelection& selection) {
    const std::string_view directory = shell::withoutTrailingBlanks(selection.caseDirectory);
    return !directory.empty() && directory.back() != '\\' && directory.back() != '/';
}

CaseSelection withClosedDirectory(CaseSelection selection) {
    if (directoryGluedToName(selection) &&
        selection.caseDirectory.size() < static_cast<size_t>(kCaseDirectoryWidth))
        selection.caseDirectory += '\\';
    return selection;
}

}  // namespace casedesk
