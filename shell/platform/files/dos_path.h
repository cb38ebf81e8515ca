// DOS file names ("C:\CASES\SMITH.I13", "SETUP.DAT") mapped onto the host file system.
//
// Drive L is the directory named by CASEDESK_DRIVE_<L> (a letter in upper case; any other byte,
// a digit say, as it is) when that is set, else the current directory. Each component is matched
// case-insensitively against the entries that exist, so files written by DOS-era tools in upper or
// lower case are found: the component as written when it exists, else in upper case, else in
// lower case, each looked up by itself; only when none of those exists is the directory read, for
// the first entry in byte order that differs by case alone ("Smith.i13"). A name that matches
// nothing is used as written. So a case directory of thousands of files is read only for a name
// that is new or spelt there in mixed case.
// Nothing here creates a directory, and no component can climb above the drive root or reach an
// absolute host path. A name with a drive is also opened only beneath the drive's directory, so no
// symbolic link can lead it out (beneath.h).
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace shell {

// Where a DOS name lies on the host.
struct ResolvedPath {
    std::string root;          // the drive's directory, "." for a name without a drive
    std::string relative;      // below `root`, each component as it exists; "" is `root` itself
    bool withinDrive = false;  // a name with a drive: opened only beneath `root`
    std::string path() const;  // the two as one path, as messages show it
};

// Throws FatalError ("cannot open") for a name that names no file: a control character in it (a
// leading zero byte: no case is selected).
ResolvedPath resolveDosName(std::string_view dosName);
std::string resolveDosPath(std::string_view dosName);  // resolveDosName(dosName).path()

// The entry of the directory `directoryFd` (O_PATH will do) whose name is `component` but for
// case, the first such in byte order; "" where there is none or the directory cannot be
// read. The directory is read once, its names compared as they come.
std::string findEntryIgnoringCase(int directoryFd, std::string_view component);

// resolveDosName with `findEntry` in findEntryIgnoringCase's place, for tests that watch when a
// directory is read.
using EntryFinder = std::string (*)(int directoryFd, std::string_view component);
ResolvedPath resolveDosName(std::string_view dosName, EntryFinder findEntry);

// openat(2) of `name` with O_CLOEXEC: beneath its root when it is within a drive, else as its
// path says (a package file may be a link wherever the package's owner put it). Returns the
// descriptor, or -1 with errno set (EXDEV: a link leads out of the drive).
int openResolved(const ResolvedPath& name, int flags, mode_t mode = 0);

// The directory that holds `name`'s last component, opened with O_PATH the way the whole name
// would be (beneath the drive); the component goes to `leaf`. A file found in it again through
// this descriptor is the one found there at first even once the directory, or the drive's, has
// been moved or renamed. Returns the descriptor, or -1 with errno set.
int openDirectoryOf(const ResolvedPath& name, std::string& leaf);

// Whether the directory that holds `name`'s last component opens as openDirectoryOf opens it: 0,
// or the errno why not (EXDEV: a symbolic link on the way is absolute or leads out of the drive).
int directoryOpenError(const ResolvedPath& name);

// `leaf` of the directory `directoryFd` (from openDirectoryOf(name)) opened as openResolved would
// open `name`: a symbolic link there that leads out of the directory is followed only while it
// stays beneath the drive.
int openInDirectory(int directoryFd, const std::string& leaf, const ResolvedPath& name, int flags,
                    mode_t mode = 0);

}  // namespace shell
