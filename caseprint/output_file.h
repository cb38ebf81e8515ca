// Writing a finished document to its file: a temporary file beside the target, renamed into
// place once every byte is in and on the disk, so that neither a failure nor a crash leaves half a
// document under the name.
#pragma once

#include <string>
#include <string_view>

namespace caseprint {

// Writes `bytes` to `hostPath`, replacing what is there. `shownName` names the file in an error
// (the DOS name, or the path as the user gave it). Throws FatalError ("cannot write"), and then
// nothing new is left beside the target.
void writeOutputFile(const std::string& hostPath, const std::string& shownName,
                     std::string_view bytes);

}  // namespace caseprint
