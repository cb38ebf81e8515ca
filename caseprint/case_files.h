// The case and its data files as CASEPRINT reads them: the case path the forms would use, and
// record 1 of each form's data file, opened for reading only. Nothing here creates or changes a
// file, "SETUP.DAT" and the data files included.
#pragma once

#include <cerrno>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dos_path.h"
#include "form_registry.h"

namespace caseprint {

// The case path as start-up builds it from "SETUP.DAT" in the current directory. Throws
// FatalError when "SETUP.DAT" cannot be read or selects no case.
std::string selectedCasePath();

// The case's name: its path after the last separator ("SMITH" of "C:\CASES\SMITH").
std::string caseNameOf(std::string_view casePath);

// Throws FatalError for a case path that names no file (a control character in it), before any
// of its files is looked for.
void refuseUnnamable(const std::string& casePath);

// The case's directory as a DOS name: its path up to and with the last separator ("C:\CASES\" of
// "C:\CASES\SMITH", "C:" of "C:SMITH", "" of "SMITH").
std::string caseDirectoryOf(std::string_view casePath);

// A case directory as CASEPRINT looks for files in it: resolved once, then each name matched as
// the forms match names, without regard to case. A name is looked for as written, in upper case
// and in lower case first; the directory's entries are read only when none of those exists, in
// one pass for all the names of that case (or once to list its cases), so that a case among
// thousands is found as fast as a case alone. A name that is no file (the case's own) is never
// looked for at all.
class CaseDirectory {
public:
    // `dosDirectory` as caseDirectoryOf gives it. Throws FatalError for a name the resolver
    // refuses (a control character).
    explicit CaseDirectory(std::string dosDirectory);
    ~CaseDirectory();
    CaseDirectory(const CaseDirectory&) = delete;
    CaseDirectory& operator=(const CaseDirectory&) = delete;

    const std::string& dosName() const { return dosName_; }
    // Whether the directory is there.
    bool exists() const { return fd_ >= 0 || (error_ != ENOENT && error_ != ENOTDIR); }

    // The entry `leaf` names: as written, in upper case or in lower case, else the first in byte
    // order that differs from it only by case; nothing when there is none. In a directory that is
    // there but cannot be opened, `leaf` as written, which the file's own opening reports on.
    std::optional<std::string> entryFor(const std::string& leaf);
    // Where the entry `entry` is on the host (entryFor's, or a name as written for a file not
    // there yet).
    std::string hostPathOf(const std::string& entry) const;
    // A DOS name of the entry that the resolver finds component by component as written, so that
    // opening it reads no directory; the file is opened through it beneath the drive as always.
    std::string openingNameOf(const std::string& entry) const;

    // The cases in the directory: every name with a data file of a form, matched without regard
    // to case, sorted as the launcher lists them (by the name in upper case), each spelt as its
    // first spelling in byte order. Throws FatalError when the directory cannot be read.
    std::vector<std::string> caseNames();

private:
    // (name in upper case, name), sorted.
    using Entries = std::vector<std::pair<std::string, std::string>>;

    // Reads, in one pass, the entries whose name in upper case starts with `prefix`; false when
    // the directory cannot be read (errno set).
    bool readEntries(const std::string& prefix, Entries& entries);

    std::string dosName_;
    shell::ResolvedPath resolved_;
    int fd_ = -1;                    // O_PATH, opened as the resolver would open a name in it
    int error_ = 0;                  // why it could not be opened
    std::optional<Entries> listed_;  // all of them, once the cases were listed
    std::map<std::string, Entries> scanned_;  // by a case's name in upper case: its names
};

struct LoadedForm {
    const shell::FormDefinition* form;
    std::string dosName;   // casePath + the form's extension
    std::string hostPath;  // where that is on this system
    std::string record;    // record 1: recordLength bytes, code 0 where the file ends
    long long fileSize;    // bytes in the file
};

// Record 1 of each form named by `programs` (as the forms' definitions spell them), in that order;
// with none named, of every form whose data file exists, in the forms' order. `directory`: the
// case's directory (caseDirectoryOf(casePath)). Throws FatalError for a named form whose file
// cannot be read, and for a case that has none of the files when none is named.
std::vector<LoadedForm> loadForms(const std::string& casePath,
                                  std::span<const std::string_view> programs,
                                  CaseDirectory& directory);

}  // namespace caseprint
