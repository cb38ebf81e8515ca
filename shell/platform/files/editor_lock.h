// The editor's lock of a data file as another program sees it: whether a form holds it and, where
// the system tells, which program and whose; and a data file set aside under that lock, so that no
// form has it open while its name goes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell {

// The byte of a data file that a form locks from load to save (RecordFile::open, Use::Edit).
inline constexpr long long kEditorLockByte = 0x40000000;

// A form runs in the process of the program that started it in its own place, whose start time is
// long past by then: that program notes here when it started the form.
inline constexpr const char* kFormStartedVariable = "CASEDESK_FORM_STARTED";

// Notes now in kFormStartedVariable, for the program about to be started in this one's place.
void noteFormStart();

// The program that holds an editor's lock, as far as the system tells: the kernel gives no owner
// for such a lock, so it is looked for among the processes whose open files this one may see.
struct LockHolder {
    int pid = 0;          // 0: not told
    std::string user;     // its user's name, or number where it has no name; "": not told
    long long since = 0;  // when it started the form, seconds since the epoch; 0: not told
};

// Whether a form holds the editor's lock of `dosName` (resolved beneath the drive as the forms
// resolve it): its holder when one does; nothing when none does, and for a file that is missing,
// cannot be read or is not a regular file, or on a file system without such locks. Throws
// FatalError for a name that names no file (resolveDosName).
std::optional<LockHolder> editorLockHolder(std::string_view dosName);

// What a data file set aside becomes beside the others: its name and `suffix`
// ("SMITH.I13.removed").
inline constexpr std::string_view kRemovedSuffix = ".removed";

struct SetAside {
    std::optional<LockHolder> heldBy;  // set: a form has the file open, and it stays as it was
    std::string dosName;               // else its new name: the data file's directory and leaf
    std::string hostPath;              // and where that is on this system
};

// Renames the data file `dosName`, in the directory it is found in, to its name with `suffix`, or
// with `suffix`, "." and the first number from 2 that no entry has, never over a file. The editor's
// lock is held meanwhile, so that no form opens the file as its name goes; while a form holds it,
// nothing changes. Throws FatalError ("cannot rename") for a file that is missing, not a regular
// file, or cannot be renamed.
SetAside setAsideDataFile(std::string_view dosName, std::string_view suffix = kRemovedSuffix);

}  // namespace shell
