/*
 * Converts between the fixed-layout setup record and the three values a user edits. Reading cuts
 * each field out and trims it; writing lays the values over an all-blank record. The case path is
 * parsed from a freshly written record, so cutting to width affects it too.
 */
#include "case_selection.h"

#include "startup.h"

namespace casedesk {
namespace {

struct FieldPlace {
    int offset;
    int width;
};

constexpr FieldPlace kDriveLetter{0, kDriveLetterWidth};
constexpr FieldPlace kCaseDirectory{1, kCaseDirectoryWidth};
// Offset 69 is 1 + 60 plus 8 bytes that the launcher leaves blank.
constexpr FieldPlace kCaseName{69, kCaseNameWidth};

std::string fieldValue(std::string_view record, FieldPlace place) {
    // substr throws when the offset lies past the end, so a short record gives an empty field
    // here.
    if (static_cast<int>(record.size()) <= place.offset) return {};
    std::string_view field = record.substr(place.offset, place.width);
    field = field.substr(0, field.find('\0'));
    const size_t end = field.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view{}
                                                     : field.substr(0, end + 1));
}

void putField(std::string& record, FieldPlace place, std::string_view value) {
    value = value.substr(0, place.width);
    // Replacing exactly as many bytes as are written keeps the record's length and later offsets.
    record.replace(place.offset, value.size(), value);
}

}  // namespace

CaseSelection caseSelectionOf(std::string_view setupRecord) {
    return CaseSelection{fieldValue(setupRecord, kDriveLetter),
                         fieldValue(setupRecord, kCaseDirectory),
                         fieldValue(setupRecord, kCaseName)};
}

std::string setupRecordOf(const CaseSelection& selection) {
    std::string record(kSetupRecordLength, ' ');
    putField(record, kDriveLetter, selection.driveLetter);
    putField(record, kCaseDirectory, selection.caseDirectory);
    putField(record, kCaseName, selection.caseName);
    return record;
}

std::string casePathOf(const CaseSelection& selection) {
    return shell::buildCasePath(shell::parseSetupRecord(setupRecordOf(selection)));
}

}  // namespace casedesk
