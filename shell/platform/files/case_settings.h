// "SETUP.DAT", the package's record of the current case: its layout, the one way it is read, the
// record written for a case, and the case path the forms build from it.
#pragma once

#include <string>
#include <string_view>

namespace shell {

inline constexpr const char* kSetupFile = "SETUP.DAT";
inline constexpr int kSetupRecordLength = 91;

// Where a field lies in the record.
struct SetupField {
    int offset;
    int width;
};
// Bytes 61 to 68 and 77 to 90 belong to the package's main program; the forms never look at them.
inline constexpr SetupField kDriveLetterField{0, 1};
inline constexpr SetupField kCaseDirectoryField{1, 60};
inline constexpr SetupField kCaseNameField{69, 8};

// The three fields as stored, each its width: a record shorter than 91 bytes (a short or missing
// file) reads as zero bytes where it ends, and those stay in the fields.
struct SetupRecord {
    char driveLetter = 0;
    std::string caseDirectory;
    std::string caseName;
};

SetupRecord parseSetupRecord(std::string_view record);

// `text` without its trailing blanks; leading blanks and zero bytes stay.
std::string_view withoutTrailingBlanks(std::string_view text);

// The drive, ":\", the directory and the name, the last two without their trailing blanks and
// nothing put between them: a directory stored without its closing backslash is glued to the
// name, as the package has always done.
std::string buildCasePath(const SetupRecord& setup);

// The whole record for a case: each value blank-padded to its field (cut to it where longer), the
// bytes the forms do not use blank.
std::string formatSetupRecord(std::string_view driveLetter, std::string_view caseDirectory,
                              std::string_view caseName);

}  // namespace shell
