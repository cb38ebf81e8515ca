// Reading the start of a file by its DOS name without ever writing it (RecordFile::openExisting):
// opened read-only, never created when missing, beneath its drive's directory like every name the
// forms open. For what only looks at a case (printing, export).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell {

struct FileStart {
    std::string hostPath;
    std::string bytes;   // the first `length` bytes, fewer where the file is shorter
    long long size = 0;  // of the whole file
};

// The file's first `length` bytes; nothing when there is no file of that name. Throws FatalError
// for a name the resolver refuses, a file that is not a regular one, or one that cannot be read.
std::optional<FileStart> readFileStart(std::string_view dosName, size_t length);

}  // namespace shell
