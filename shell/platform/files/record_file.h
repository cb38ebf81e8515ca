// Files of fixed-length records: opened for reading and writing at once, created empty when
// missing; bytes past the end read as code 0; writing a record never shortens the file.
#pragma once

#include <string>
#include <string_view>

namespace shell {

class RecordFile {
public:
    enum class Use {
        ReadWrite,  // the data file, "TRANSIT.DAT": must be writable
        ReadOnly,   // "SETUP.DAT", help files: only read; falls back to read-only access
    };

    // Opens `dosName` (resolved on the host, see dos_path.h) with the given record length.
    // Throws FatalError when it cannot be opened. `requireRegular`: refuse anything but a regular
    // file (a directory, a FIFO) before reading from it.
    static RecordFile open(std::string_view dosName, int recordLength, Use use = Use::ReadWrite,
                           bool requireRegular = true);

    RecordFile(RecordFile&& other) noexcept;
    RecordFile& operator=(RecordFile&& other) noexcept;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    ~RecordFile();  // closes quietly if still open

    // Record n (from 1): recordLength bytes, code 0 where the file ends. Throws on a read error.
    std::string read(int recordNumber);
    // Writes `bytes` (recordLength of them) as record n, in place. Throws on error.
    void write(int recordNumber, std::string_view bytes);
    // Flushes the written data to the device; throws on error.
    void sync();
    // Closes; throws on error.
    void close();

    long long size() const;  // bytes in the file now
    const std::string& dosName() const { return dosName_; }
    const std::string& hostPath() const { return hostPath_; }

private:
    RecordFile(int fd, bool writable, int recordLength, std::string dosName, std::string hostPath);
    [[noreturn]] void fail(const char* action, const char* reason) const;

    int fd_ = -1;            // -1 while open: a read-only file that does not exist, read as empty
    bool open_ = false;      // false once closed or moved from
    bool writable_ = false;  // false: opened read-only by the fallback of Use::ReadOnly
    int recordLength_ = 0;
    std::string dosName_;
    std::string hostPath_;
};

}  // namespace shell
