// DOS file names ("C:\CASES\SMITH.I13", "SETUP.DAT") mapped onto the host file system.
//
// Drive L is the directory named by CASEDESK_DRIVE_<L> when that is set, else the current
// directory. Each component is matched case-insensitively against the entries that exist (an
// exact match wins), so files written by DOS-era tools in upper or lower case are found; a name
// that matches nothing is used as written. Nothing here creates a directory, and no component can
// climb above the drive root or reach an absolute host path.
#pragma once

#include <string>
#include <string_view>

namespace shell {

// The host path for `dosName`. Throws FatalError ("cannot open") for a name that names no file:
// a control character in it (a leading zero byte: no case is selected) or a drive that is not a
// letter.
std::string resolveDosPath(std::string_view dosName);

}  // namespace shell
