// Files of fixed-length records: opened for reading and writing at once, created empty when
// missing; bytes past the end read as code 0; writing a record never shortens the file.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos_path.h"

namespace shell {

class RecordFile {
public:
    enum class Use {
        Edit,       // a form's data file: writable, and one editor at a time (see open)
        ReadWrite,  // "TRANSIT.DAT": must be writable
        ReadOnly,   // "SETUP.DAT", help files: only read; falls back to read-only access
    };

    // Opens `dosName` (resolved on the host, see dos_path.h) with the given record length. A
    // missing file is created with O_EXCL, so a dangling link is never followed to make one.
    // Use::Edit also takes a write lock on one byte far past any record, held by this open file
    // until it is closed: a second editor of the same file is refused ("this case is open in
    // another program"). Throws FatalError when it cannot be opened. `requireRegular`: refuse
    // anything but a regular file (a directory, a FIFO) before reading from it.
    static RecordFile open(std::string_view dosName, int recordLength, Use use = Use::ReadWrite,
                           bool requireRegular = true);
    // For what only looks at a file: opened for reading only and never created, so a missing
    // file stays missing (nothing is returned for it). Anything but a regular file is refused.
    static std::optional<RecordFile> openExisting(std::string_view dosName, int recordLength);

    RecordFile(RecordFile&& other) noexcept;
    RecordFile& operator=(RecordFile&& other) noexcept;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    ~RecordFile();  // closes quietly if still open

    // Record n (from 1): recordLength bytes, code 0 where the file ends. Throws on a read error.
    std::string read(int recordNumber);
    // Writes `bytes` (recordLength of them) as record n, in place, with one write: a short one is
    // an error too, never completed by a second. Throws on error.
    void write(int recordNumber, std::string_view bytes);
    // Flushes the written data to the device; throws on error.
    void sync();
    // Closes; throws on error.
    void close();

    // How a save ended, told by what the file holds afterwards.
    enum class Place { Same, Replaced, Removed };
    struct SaveResult {
        enum class Holds {
            NewRecord,    // saved and confirmed
            Unconfirmed,  // the new record, but `step` ("fsync", "close") failed with `error`
            OldRecord,    // as it was: `step` ("reserve", "write") failed with `error`, or the
                          // write was short (`error` 0, `written` bytes) and was undone
            Mixture,      // the write reached `written` bytes (`error`, 0 when short) and they
                          // could not be put back (`undoError`)
            NotTheFile,   // the file at the name is not the one loaded (`place`): not written
        };
        Holds holds = Holds::NewRecord;
        const char* step = "";
        int error = 0;
        size_t written = 0;
        int undoError = 0;
        Place place = Place::Same;
    };

    // Saves `bytes` as record n so that the file ends with the record it held (`before`, read
    // from a file of `sizeBefore` bytes) or with the new one, never a mixture while the device
    // works: nothing is written when the file at the name is no longer this one; the record's
    // bytes are reserved (a full disk, a quota or the file size limit fail here, before any byte
    // changes), written in place with one write (never finished by a second), put back when that
    // went only part of the way, then synced, and the file closed.
    SaveResult save(int recordNumber, std::string_view bytes, std::string_view before,
                    long long sizeBefore);

    // The steps of the save, each returning 0 or the errno of what failed; a write that could
    // make the file too large fails with EFBIG rather than raising SIGXFSZ.
    //
    // Allocates record n's bytes without changing the file's size, so that a full disk or quota
    // fails here, before any byte changes. 0 also where the file system cannot allocate ahead.
    int reserve(int recordNumber);
    // One write of record n; `written` is how many of its bytes went in.
    int writeOnce(int recordNumber, std::string_view bytes, size_t& written);
    // Undoes a write of record n that went only `written` bytes in: the file's bytes as they were
    // (`before`, the record as read, in a file of `sizeBefore` bytes) and its size too.
    int putBack(int recordNumber, std::string_view before, long long sizeBefore, size_t written);
    int syncOnce();   // fsync; never retried after a failure
    int closeOnce();  // close; EINTR is no failure, the descriptor is gone either way

    // Whether the file is still the one at its name, as open found it, in the directory it was
    // found in (a case directory or drive moved meanwhile does not matter).
    Place place() const;
    // Creates a new file of `bytes` beside this one in the directory it was found in, named like
    // it with `suffix` (and a number when that name is taken), never over an existing file or
    // through a link; its host path as it is now, or throws FatalError.
    std::string keepBeside(std::string_view suffix, std::string_view bytes) const;

    // Removes the file's name from the directory it was found in, as long as the name still leads
    // to this file (nothing is removed otherwise); throws FatalError ("cannot remove").
    void removeName() const;

    long long size() const;  // bytes in the file now
    const std::string& dosName() const { return dosName_; }
    std::string hostPath() const { return resolved_.path(); }

private:
    RecordFile(int fd, bool writable, int recordLength, std::string dosName, ResolvedPath resolved,
               int directoryFd, std::string leaf);
    [[noreturn]] void fail(const char* action, const char* reason) const;
    off_t offsetOf(int recordNumber) const;
    void closeDescriptors();
    // The path of the directory the file was found in, where it is now.
    std::string directoryNow() const;

    int fd_ = -1;            // -1 while open: a read-only file that does not exist, read as empty
    bool open_ = false;      // false once closed or moved from
    bool writable_ = false;  // false: opened read-only by the fallback of Use::ReadOnly
    int recordLength_ = 0;
    std::string dosName_;
    ResolvedPath resolved_;
    // The directory the file was found in and its name there: the file is looked for again, and
    // what a save could not write kept, there, even once that directory or the drive's has moved.
    int directoryFd_ = -1;
    std::string leaf_;
};

// What a form keeps beside its data file when it could not save there: the typed record, under the
// data file's name and this suffix.
constexpr std::string_view kUnsavedSuffix = ".unsaved";

// A file that keepBeside made beside a data file.
struct KeptBeside {
    std::string dosName;   // the data file's DOS directory with the file's name as found there
    std::string hostPath;  // where it is now
    long long modified;    // its modification time, seconds since the epoch
};

// The regular files that keepBeside(suffix, ...) made beside `dosName`: its name then `suffix`,
// and after the first "." and a number ("CASE.I13.unsaved", "CASE.I13.unsaved.2", ...), matched
// without regard to case in the directory the name resolves to, beneath the drive; in the order
// keepBeside numbers them. None when that directory cannot be read; throws FatalError for a name
// that names no file (resolveDosName).
std::vector<KeptBeside> findKeptBeside(std::string_view dosName, std::string_view suffix);

}  // namespace shell
