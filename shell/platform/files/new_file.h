// A file made new beside others: created exclusively in a directory already held (never over a
// file that is there, never through a link), written whole and on the disk before it counts. What
// a save could not write (".unsaved") and a document's temporary file before its rename.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace shell {

// Creates a new file in `directoryFd` under the first of `nameFor(1)`, `nameFor(2)`, ... (at most
// 99 tries) that no entry has, mode 0600; runs `prepare` on it (to give it a mode or an owner;
// returns an errno value or 0), writes `bytes`, syncs and closes it. Returns 0 with the name in
// `created`, or the errno of what failed, and then no file is left (unless every name was taken:
// EEXIST). A write past the file size limit fails with EFBIG.
int writeNewFile(int directoryFd, const std::function<std::string(int attempt)>& nameFor,
                 std::string_view bytes, std::string& created,
                 const std::function<int(int fd)>& prepare = {});

}  // namespace shell
