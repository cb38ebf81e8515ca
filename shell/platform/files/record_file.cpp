#include "record_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <utility>

#include "fatal_error.h"
#include "file_size_signal.h"
#include "new_file.h"

namespace shell {

namespace {

constexpr const char* kNotRegular = "is not a regular file";

// The byte that the one editor of a data file locks: far past any record, so that a file system
// that enforces byte-range locks on reads and writes never blocks the record itself.
constexpr off_t kEditorLockOffset = 0x40000000;

// Not an errno: open found a symbolic link where the file should be, and nothing where it points.
constexpr int kLinkToNothing = -1;

// A name as found on the host: the directory that holds it, held open from the moment it was
// found, and the name's last component in it.
struct Found {
    const ResolvedPath& name;
    int directory;
    const std::string& leaf;
};

int openRetrying(const Found& found, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = openInDirectory(found.directory, found.leaf, found.name, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The file as it is, or a new one made with O_EXCL (and O_NOFOLLOW, which O_EXCL implies): a
// dangling link is never followed to create a file wherever it points. -1 with `error` set when
// neither can be had.
int openOrCreate(const Found& found, int flags, int& error) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = openRetrying(found, flags);
        if (fd >= 0) return fd;
        error = errno;
        if (error != ENOENT) return -1;
        fd = openRetrying(found, flags | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
        if (fd >= 0) return fd;
        error = errno;
        if (error != EEXIST) return -1;
        // Something is there after all: a file made in between, or a link to nothing.
    }
    error = kLinkToNothing;
    return -1;
}

std::string reasonFor(int error) {
    if (error == kLinkToNothing) return "is a symbolic link to a file that does not exist";
    if (error == EXDEV) return "a symbolic link on the way is absolute or leads out of the drive";
    // What open says for a socket, or a device with nothing behind it.
    if (error == ENXIO) return kNotRegular;
    return std::strerror(error);
}

// The directory that holds `name`, or throws FatalError as opening the file would.
int openDirectory(const ResolvedPath& name, std::string& leaf, const std::string& dosName) {
    int fd;
    do {
        fd = openDirectoryOf(name, leaf);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) throw FatalError("cannot open", dosName, name.path(), reasonFor(errno));
    return fd;
}

// The access errors after which a file that is only read may still be opened read-only: a
// package installed without write permission must still show its help.
bool deniedWriting(int error) { return error == EACCES || error == EROFS || error == EPERM; }

// Errors with which a file system says it has no such locks: the file is then edited unlocked.
bool noLocksHere(int error) { return error == EINVAL || error == ENOLCK || error == EOPNOTSUPP; }

// Takes the editor's lock on `fd`; false when another open file holds it. Throws on other errors.
bool lockForEditing(int fd, const std::string& dosName, const std::string& hostPath) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kEditorLockOffset;
    lock.l_len = 1;
    // An open-file-description lock belongs to this open file, not to the process: it goes with
    // the last descriptor (a killed holder releases it) and is never inherited across exec.
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
    const int error = errno;
    if (error == EAGAIN || error == EACCES) return false;
    if (noLocksHere(error)) return true;
    throw FatalError("cannot open", dosName, hostPath, std::strerror(error));
}

ssize_t pwriteRetrying(int fd, const char* bytes, size_t count, off_t offset) {
    ssize_t n;
    do {
        n = ::pwrite(fd, bytes, count, offset);
    } while (n < 0 && errno == EINTR);  // nothing was written: the same write again is safe
    return n;
}

// Refuses `fd` unless it is a regular file (a directory, a FIFO); then reads and
// writes on it block again, as the open for a FIFO's sake did not.
void keepOnlyRegular(int fd, const std::string& name, const std::string& path) {
    const auto refuse = [&](const std::string& reason) {
        throw FatalError("cannot open", name, path, reason);
    };
    struct stat status {};
    if (::fstat(fd, &status) != 0) refuse(std::strerror(errno));
    if (!S_ISREG(status.st_mode)) refuse(kNotRegular);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) refuse(std::strerror(errno));
}

// ASCII letters only, as DOS names are matched: the locale must not change what matches.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    const auto fold = [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return fold(x) == fold(y); });
}

// The number keepBeside gave `name` beside `leaf` with `suffix` (1 for none), or 0 when it is no
// such name: a number is 2 to 99, written without leading zeros.
int keptNumber(std::string_view name, std::string_view leaf, std::string_view suffix) {
    const size_t stem = leaf.size() + suffix.size();
    if (name.size() < stem || !sameIgnoringCase(name.substr(0, leaf.size()), leaf) ||
        !sameIgnoringCase(name.substr(leaf.size(), suffix.size()), suffix))
        return 0;
    const std::string_view rest = name.substr(stem);
    if (rest.empty()) return 1;
    if (rest.size() < 2 || rest.size() > 3 || rest[0] != '.' || rest[1] == '0') return 0;
    int number = 0;
    for (const char c : rest.substr(1)) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');
    }
    return number >= 2 ? number : 0;
}

// A descriptor closed when it goes out of scope, unless it was handed on.
class OwnedFd {
public:
    explicit OwnedFd(int fd) : fd_(fd) {}
    ~OwnedFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

}  // namespace

RecordFile RecordFile::open(std::string_view dosName, int recordLength, Use use,
                            bool requireRegular) {
    std::string name(dosName);
    ResolvedPath resolved = resolveDosName(dosName);
    const std::string path = resolved.path();
    if (recordLength < 1) throw FatalError("cannot open", name, path, std::strerror(EINVAL));

    std::string leaf;
    OwnedFd directory(openDirectory(resolved, leaf, name));
    const Found found{resolved, directory.get(), leaf};
    // Without O_NONBLOCK a FIFO would hang the open until someone writes to it.
    const int nonBlocking = requireRegular ? O_NONBLOCK : 0;
    bool writable = true;
    int error = 0;
    int opened = openOrCreate(found, O_RDWR | nonBlocking, error);
    if (opened < 0 && use == Use::ReadOnly && deniedWriting(error)) {
        writable = false;
        opened = openRetrying(found, O_RDONLY | nonBlocking);
        if (opened < 0 && errno == ENOENT) {
            // The directory allows no new file: the file is read as the empty file it would be.
            return RecordFile(-1, false, recordLength, std::move(name), std::move(resolved),
                              directory.release(), std::move(leaf));
        }
        if (opened < 0) error = errno;
    }
    if (opened < 0) {
        throw FatalError("cannot open", name, path,
                         error == EISDIR && requireRegular ? kNotRegular : reasonFor(error));
    }
    OwnedFd fd(opened);

    if (requireRegular) keepOnlyRegular(fd.get(), name, path);
    if (use == Use::Edit && !lockForEditing(fd.get(), name, path)) {
        throw FatalError("cannot open", name, path,
                         "this case is open in another program; close it there first");
    }
    return RecordFile(fd.release(), writable, recordLength, std::move(name), std::move(resolved),
                      directory.release(), std::move(leaf));
}

std::optional<RecordFile> RecordFile::openExisting(std::string_view dosName, int recordLength) {
    std::string name(dosName);
    ResolvedPath resolved = resolveDosName(dosName);
    const std::string path = resolved.path();
    if (recordLength < 1) throw FatalError("cannot open", name, path, std::strerror(EINVAL));
    std::string leaf;
    int opened;
    do {
        opened = openDirectoryOf(resolved, leaf);
    } while (opened < 0 && errno == EINTR);
    // No directory: no file either, as for a file that is missing.
    if (opened < 0 && errno == ENOENT) return std::nullopt;
    if (opened < 0) throw FatalError("cannot open", name, path, reasonFor(errno));
    OwnedFd directory(opened);
    // O_NONBLOCK: a FIFO under the name must not hang the open.
    OwnedFd fd(
        openRetrying(Found{resolved, directory.get(), leaf}, O_RDONLY | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0 && errno == ENOENT) return std::nullopt;
    if (fd.get() < 0) {
        const int error = errno;
        throw FatalError("cannot open", name, path,
                         error == EISDIR ? kNotRegular : reasonFor(error));
    }
    keepOnlyRegular(fd.get(), name, path);
    return RecordFile(fd.release(), false, recordLength, std::move(name), std::move(resolved),
                      directory.release(), std::move(leaf));
}

RecordFile::RecordFile(int fd, bool writable, int recordLength, std::string dosName,
                       ResolvedPath resolved, int directoryFd, std::string leaf)
    : fd_(fd),
      open_(true),
      writable_(writable),
      recordLength_(recordLength),
      dosName_(std::move(dosName)),
      resolved_(std::move(resolved)),
      directoryFd_(directoryFd),
      leaf_(std::move(leaf)) {}

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      open_(std::exchange(other.open_, false)),
      writable_(other.writable_),
      recordLength_(other.recordLength_),
      dosName_(std::move(other.dosName_)),
      resolved_(std::move(other.resolved_)),
      directoryFd_(std::exchange(other.directoryFd_, -1)),
      leaf_(std::move(other.leaf_)) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
    if (this != &other) {
        closeDescriptors();
        fd_ = std::exchange(other.fd_, -1);
        open_ = std::exchange(other.open_, false);
        writable_ = other.writable_;
        recordLength_ = other.recordLength_;
        dosName_ = std::move(other.dosName_);
        resolved_ = std::move(other.resolved_);
        directoryFd_ = std::exchange(other.directoryFd_, -1);
        leaf_ = std::move(other.leaf_);
    }
    return *this;
}

RecordFile::~RecordFile() { closeDescriptors(); }

void RecordFile::closeDescriptors() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (directoryFd_ >= 0) ::close(std::exchange(directoryFd_, -1));
}

void RecordFile::fail(const char* action, const char* reason) const {
    throw FatalError(action, dosName_, hostPath(), reason);
}

off_t RecordFile::offsetOf(int recordNumber) const {
    return static_cast<off_t>(recordNumber - 1) * recordLength_;
}

std::string RecordFile::read(int recordNumber) {
    if (!open_) fail("cannot read", std::strerror(EBADF));
    if (recordNumber < 1) fail("cannot read", std::strerror(EINVAL));
    std::string record(static_cast<size_t>(recordLength_), '\0');
    if (fd_ < 0) return record;

    const off_t offset = offsetOf(recordNumber);
    size_t done = 0;
    while (done < record.size()) {
        const ssize_t n = ::pread(fd_, record.data() + done, record.size() - done,
                                  offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot read", std::strerror(errno));
        }
        if (n == 0) break;  // the end of the file: the rest of the record stays code 0
        done += static_cast<size_t>(n);
    }
    return record;
}

void RecordFile::write(int recordNumber, std::string_view bytes) {
    if (!open_) fail("cannot write", std::strerror(EBADF));
    if (!writable_) fail("cannot write", "the file could be opened for reading only");
    if (recordNumber < 1 || bytes.size() != static_cast<size_t>(recordLength_)) {
        fail("cannot write", std::strerror(EINVAL));
    }
    // In place, at the record's offset: the bytes before and after it stay as they are. A second
    // write to finish a short one would leave the record half new should it fail in turn.
    size_t written = 0;
    if (const int error = writeOnce(recordNumber, bytes, written); error != 0)
        fail("cannot write", std::strerror(error));
    if (written != bytes.size()) {
        fail("cannot write", ("only " + std::to_string(written) + " of " +
                              std::to_string(bytes.size()) + " bytes were written")
                                 .c_str());
    }
}

void RecordFile::sync() {
    if (!open_) fail("cannot write", std::strerror(EBADF));
    if (const int error = syncOnce(); error != 0) fail("cannot write", std::strerror(error));
}

void RecordFile::close() {
    if (const int error = closeOnce(); error != 0) fail("cannot close", std::strerror(error));
}

RecordFile::SaveResult RecordFile::save(int recordNumber, std::string_view bytes,
                                        std::string_view before, long long sizeBefore) {
    using Holds = SaveResult::Holds;
    SaveResult result;
    if (result.place = place(); result.place != Place::Same) {
        result.holds = Holds::NotTheFile;
        return result;
    }
    if (result.error = reserve(recordNumber); result.error != 0) {
        result.holds = Holds::OldRecord;
        result.step = "reserve";
        return result;
    }
    result.error = writeOnce(recordNumber, bytes, result.written);
    if (result.written != bytes.size()) {
        result.step = "write";
        result.holds = Holds::OldRecord;
        if (result.written > 0) {
            result.undoError = putBack(recordNumber, before, sizeBefore, result.written);
            if (result.undoError != 0) result.holds = Holds::Mixture;
        }
        return result;
    }
    // From here on the file holds the new record, whatever fsync and close say.
    result.step = "fsync";
    result.error = syncOnce();
    if (result.error == 0) {
        result.step = "close";
        result.error = closeOnce();
    }
    if (result.error != 0) result.holds = Holds::Unconfirmed;
    return result;
}

int RecordFile::reserve(int recordNumber) {
    if (!open_ || fd_ < 0 || !writable_ || recordNumber < 1) return EBADF;
    const off_t offset = offsetOf(recordNumber);
    // fallocate does not look at the file size limit when it keeps the size, so that is checked
    // here, before anything is written.
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(offset + recordLength_) > limit.rlim_cur) {
        return EFBIG;
    }
    // The size stays as it is, so that a save that ends here (a kill, a failure) leaves a short
    // file short; glibc's posix_fallocate, where the file system cannot, would write zeros.
    const FileSizeSignalIgnored ignored;
    int result;
    do {
        result = ::fallocate(fd_, FALLOC_FL_KEEP_SIZE, offset, recordLength_);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return 0;
    return errno == EOPNOTSUPP || errno == ENOSYS ? 0 : errno;
}

int RecordFile::writeOnce(int recordNumber, std::string_view bytes, size_t& written) {
    written = 0;
    if (!open_ || fd_ < 0 || !writable_ || recordNumber < 1) return EBADF;
    const FileSizeSignalIgnored ignored;
    const ssize_t n = pwriteRetrying(fd_, bytes.data(), bytes.size(), offsetOf(recordNumber));
    if (n < 0) return errno;
    written = static_cast<size_t>(n);
    return 0;
}

int RecordFile::putBack(int recordNumber, std::string_view before, long long sizeBefore,
                        size_t written) {
    if (!open_ || fd_ < 0 || !writable_ || recordNumber < 1) return EBADF;
    const off_t offset = offsetOf(recordNumber);
    // Of the bytes the write reached, those the file held go back; those it added are cut off.
    const auto held = static_cast<size_t>(
        std::clamp<long long>(sizeBefore - offset, 0, static_cast<long long>(written)));
    const FileSizeSignalIgnored ignored;
    if (held > 0) {
        const ssize_t n = pwriteRetrying(fd_, before.data(), std::min(held, before.size()), offset);
        if (n < 0) return errno;
        if (static_cast<size_t>(n) != std::min(held, before.size())) return EIO;
    }
    struct stat status {};
    if (::fstat(fd_, &status) != 0) return errno;
    if (status.st_size > sizeBefore && ::ftruncate(fd_, static_cast<off_t>(sizeBefore)) != 0)
        return errno;
    return 0;
}

int RecordFile::syncOnce() {
    // A failed fsync is not retried: the kernel may already have dropped the unwritten pages,
    // and a second call would report success for data that never reached the device.
    if (fd_ >= 0 && ::fsync(fd_) != 0) return errno;
    return 0;
}

int RecordFile::closeOnce() {
    if (!open_) return 0;
    open_ = false;
    if (directoryFd_ >= 0) ::close(std::exchange(directoryFd_, -1));
    if (fd_ < 0) return 0;
    // The descriptor is gone whatever close reports, so it is never closed twice; an interrupted
    // close has still closed it, and the data was synced before.
    if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) return errno;
    return 0;
}

RecordFile::Place RecordFile::place() const {
    struct stat mine {};
    if (fd_ < 0 || ::fstat(fd_, &mine) != 0) return Place::Removed;
    // Found the way open found it, in the directory it was found in (wherever that is now),
    // through a link that stays inside the drive too.
    const int fd = openRetrying(Found{resolved_, directoryFd_, leaf_}, O_PATH);
    if (fd < 0) return Place::Removed;
    struct stat there {};
    const bool same =
        ::fstat(fd, &there) == 0 && there.st_dev == mine.st_dev && there.st_ino == mine.st_ino;
    ::close(fd);
    if (!same) return Place::Replaced;
    return mine.st_nlink == 0 ? Place::Removed : Place::Same;
}

std::string RecordFile::keepBeside(std::string_view suffix, std::string_view bytes) const {
    // In the directory the data file was in, even where that has moved since; only its owner may
    // read it: it holds what the data file would have.
    const auto nameFor = [&](int attempt) {
        std::string side = leaf_;
        side += suffix;
        if (attempt > 1) {
            side += '.';
            side += std::to_string(attempt);
        }
        return side;
    };
    std::string side;
    const int error = writeNewFile(directoryFd_, nameFor, bytes, side);
    const std::string directoryPath = directoryNow();
    if (error == EEXIST)
        throw FatalError("cannot write", dosName_, hostPath(), "every name beside it is taken");
    if (error != 0)
        throw FatalError("cannot write", dosName_, directoryPath + "/" + nameFor(1),
                         reasonFor(error));
    return directoryPath + "/" + side;
}

void RecordFile::removeName() const {
    if (place() != Place::Same) return;
    if (::unlinkat(directoryFd_, leaf_.c_str(), 0) != 0 && errno != ENOENT)
        fail("cannot remove", std::strerror(errno));
}

std::vector<KeptBeside> findKeptBeside(std::string_view dosName, std::string_view suffix) {
    std::vector<KeptBeside> found;
    const ResolvedPath resolved = resolveDosName(dosName);
    std::string leaf;
    const OwnedFd held(openDirectoryOf(resolved, leaf));
    if (held.get() < 0) return found;
    // The directory as it was found, opened again for reading: O_PATH cannot list it.
    OwnedFd listed(::openat(held.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* directory = listed.get() < 0 ? nullptr : ::fdopendir(listed.get());
    if (directory == nullptr) return found;
    listed.release();  // closedir closes it
    const std::string path = resolved.path();
    const std::string directoryPath =
        path.substr(0, path.size() - std::min(path.size(), leaf.size()));
    const std::string dosDirectory(dosName.substr(0, dosName.find_last_of("\\/:") + 1));
    std::vector<std::pair<int, KeptBeside>> numbered;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        const int number = keptNumber(name, leaf, suffix);
        struct stat status {};
        if (number == 0 ||
            ::fstatat(::dirfd(directory), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode))
            continue;
        numbered.push_back(
            {number,
             {dosDirectory + name, directoryPath + name, static_cast<long long>(status.st_mtime)}});
    }
    ::closedir(directory);
    std::sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.dosName < b.second.dosName;
    });
    for (auto& [number, kept] : numbered) found.push_back(std::move(kept));
    return found;
}

std::string RecordFile::directoryNow() const {
    const std::string path = resolved_.path();
    const size_t slash = path.rfind('/');
    const std::string found = slash == std::string::npos ? "." : path.substr(0, slash);
    struct stat held {};
    struct stat there {};
    if (::fstat(directoryFd_, &held) == 0 && ::stat(found.c_str(), &there) == 0 &&
        held.st_dev == there.st_dev && held.st_ino == there.st_ino)
        return found;
    // Moved since: where the system has it now.
    char now[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(directoryFd_);
    const ssize_t length = ::readlink(link.c_str(), now, sizeof now - 1);
    return length > 0 ? std::string(now, static_cast<size_t>(length)) : found;
}

long long RecordFile::size() const {
    if (fd_ < 0) return 0;
    struct stat status {};
    if (::fstat(fd_, &status) != 0) fail("cannot read", std::strerror(errno));
    return static_cast<long long>(status.st_size);
}

}  // namespace shell
