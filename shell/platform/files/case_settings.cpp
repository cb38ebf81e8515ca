/*
 * Cuts the fixed-width setup record into its fields, joins them into a case path, and lays out new
 * records from the same offsets, so reading and writing agree.
 */
#include "case_settings.h"

namespace shell {
namespace {

std::string fieldOf(std::string_view record, SetupField field) {
    std::string bytes(record.substr(0, kSetupRecordLength));
    // A 75-byte record gains 16 zero bytes here; without them, substr could throw for an offset
    // past the end.
    bytes.resize(kSetupRecordLength, '\0');
    return bytes.substr(static_cast<size_t>(field.offset), static_cast<size_t>(field.width));
}

void put(std::string& record, SetupField field, std::string_view value) {
    // Cut first, so a long value cannot run into the bytes after its field.
    value = value.substr(0, static_cast<size_t>(field.width));
    record.replace(static_cast<size_t>(field.offset), value.size(), value);
}

}  // namespace

SetupRecord parseSetupRecord(std::string_view record) {
    return SetupRecord{fieldOf(record, kDriveLetterField)[0], fieldOf(record, kCaseDirectoryField),
                       fieldOf(record, kCaseNameField)};
}

// The result points into `text` and must not outlive its characters.
std::string_view withoutTrailingBlanks(std::string_view text) {
    const size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string buildCasePath(const SetupRecord& setup) {
    std::string casePath(1, setup.driveLetter);
    casePath += ":\\";
    casePath += withoutTrailingBlanks(setup.caseDirectory);
    casePath += withoutTrailingBlanks(setup.caseName);
    return casePath;
}

std::string formatSetupRecord(std::string_view driveLetter, std::string_view caseDirectory,
                              std::string_view caseName) {
    // These blanks are the padding, since put overwrites only as many bytes as the value has.
    std::string record(kSetupRecordLength, ' ');
    put(record, kDriveLetterField, driveLetter);
    put(record, kCaseDirectoryField, caseDirectory);
    put(record, kCaseNameField, caseName);
    return record;
}

}  // namespace shell
