// The files an output must never land on: those CASEPRINT reads and those of the package and of
// the case. A document written over one of them would destroy what the package runs on.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "case_files.h"

namespace caseprint {

// An output CASEPRINT will not write; the message says which file it is.
struct RefusedOutput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A case whose files an output must not be: its path and its directory.
struct KeptCase {
    const std::string& casePath;
    CaseDirectory& directory;
};

// The package's files, found once for every output a run writes.
class KeptFiles {
public:
    KeptFiles();

    // Throws RefusedOutput when `hostPath` is, by device and inode (links followed), a data file
    // of one of `cases` (any form's, printed or not), a file of the package in the current
    // directory, or CASEPRINT's own program; a name that does not exist yet, when it is one of
    // their names (in the same directory, in any case). `shownName` names the output in the
    // message.
    void refuse(const std::string& hostPath, const std::string& shownName,
                std::span<const KeptCase> cases) const;

private:
    struct PackageFile {
        std::string dosName;  // "" for the program itself
        std::string hostPath;
    };
    std::vector<PackageFile> files_;
};

}  // namespace caseprint
