// Writing a finished document, to standard output or to its file. A regular file is replaced
// through a temporary file beside it, renamed into place once every byte is in and on the disk,
// so that neither a failure nor a crash leaves half a document under the name; what is not a
// regular file of its own (a device, a FIFO, a file with other names) is written where it is.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace caseprint {

// Whether descriptor 1 is closed. Asked first thing in main, before
// shell::openMissingStandardDescriptors() puts /dev/null there and hides it.
bool standardOutputClosed();

// Whether `hostPath` names the file that standard output is (/dev/stdout, /dev/fd/1 and their
// kin, or the file it was redirected to): the document then goes there as it would without a
// name, at the descriptor's place and in its mode (appending after >>).
bool isStandardOutput(const std::string& hostPath);

// Writes `bytes` to `out`, the program's standard output, and flushes it; `closed`: standard
// output was closed when the program started. Throws FatalError ("cannot write standard output")
// with the system's reason.
void writeStandardOutput(std::ostream& out, std::string_view bytes, bool closed);

// Writes `bytes` to `hostPath`:
// - a name that does not exist yet: a new file (mode 0666 less the umask), made as below;
// - a regular file with one name, or a symbolic link to one (the link is kept and the file it
//   leads to written): replaced by a temporary file beside it with its mode, owner and group;
// - a regular file with more names: truncated and written in place, so every name sees it;
// - a device or a FIFO: opened as it is and written, never replaced.
// A directory, a socket or a dangling symbolic link is an error. `shownName` names the file in an
// error (the DOS name, or the path as the user gave it). Throws FatalError ("cannot write"), and
// then no temporary file is left.
void writeOutputFile(const std::string& hostPath, const std::string& shownName,
                     std::string_view bytes);

}  // namespace caseprint
