/*
 * Reads the start of a file as record 1 of a record file whose record length is `length`.
 */
#include "file_start.h"

#include <algorithm>

#include "record_file.h"

namespace shell {

std::optional<FileStart> readFileStart(std::string_view dosName, size_t length) {
    std::optional<RecordFile> file = RecordFile::openExisting(dosName, static_cast<int>(length));
    if (!file) return std::nullopt;
    FileStart start{file->hostPath(), file->read(1), file->size()};
    // read pads with code 0: a 3-byte file asked for 5 gives 5 bytes, cut here to 3.
    start.bytes.resize(std::min(length, static_cast<size_t>(std::max(start.size, 0LL))));
    file->close();
    return start;
}

}  // namespace shell
