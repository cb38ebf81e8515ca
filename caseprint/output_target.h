// The files an output must never land on: those CASEPRINT reads and those of the package and of
// the case. A document written over one of them would destroy what the package runs on.
#pragma once

#include <stdexcept>
#include <string>

namespace caseprint {

// An output CASEPRINT will not write; the message says which file it is.
struct RefusedOutput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws RefusedOutput when `hostPath` is, by device and inode (links followed), a data file of
// the case at `casePath` (any form's, printed or not), a file of the package in the current
// directory, or CASEPRINT's own program; a name that does not exist yet, when it is one of their
// names (in the same directory, in any case). `shownName` names the output in the message.
void refuseKeptFile(const std::string& hostPath, const std::string& shownName,
                    const std::string& casePath);

}  // namespace caseprint
