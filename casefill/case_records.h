// A form's record in the case as CASEFILL looks at it before it changes anything: read through a
// read-only open beneath the drive, as CASEPRINT reads it, and never created.
#pragma once

#include <string>
#include <vector>

#include "form_definition.h"

namespace casefill {

struct CaseRecord {
    std::string dosName;   // casePath + the form's extension
    std::string hostPath;  // where that is on this system
    bool exists = false;   // false: the form starts a new file in the case directory
    std::string record;    // record 1: recordLength bytes, code 0 where the file ends
    long long fileSize = 0;
    std::vector<std::string> fieldTexts;  // as the form holds them once opened
};

// Record 1 of the form's data file in the case `casePath`. A missing file is a new record where
// the form could make one; throws FatalError as the form's open would for a case directory that
// is not there, and for a file that cannot be read or is no regular file.
CaseRecord readCaseRecord(const shell::FormDefinition& definition, const std::string& casePath);

}  // namespace casefill
