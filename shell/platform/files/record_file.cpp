#include "record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "dos_path.h"
#include "fatal_error.h"

namespace shell {

namespace {

constexpr const char* kNotRegular = "is not a regular file";

int openRetrying(const std::string& path, int flags) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The access errors after which a file that is only read may still be opened read-only: a
// package installed without write permission must still show its help.
bool deniedWriting(int error) { return error == EACCES || error == EROFS || error == EPERM; }

}  // namespace

RecordFile RecordFile::open(std::string_view dosName, int recordLength, Use use,
                            bool requireRegular) {
    std::string name(dosName);
    std::string path = resolveDosPath(dosName);
    if (recordLength < 1) throw FatalError("cannot open", name, path, std::strerror(EINVAL));

    // Without O_NONBLOCK a FIFO would hang the open until someone writes to it.
    const int nonBlocking = requireRegular ? O_NONBLOCK : 0;
    bool writable = true;
    int fd = openRetrying(path, O_RDWR | O_CREAT | O_CLOEXEC | nonBlocking);
    int error = errno;
    if (fd < 0 && use == Use::ReadOnly && deniedWriting(error)) {
        writable = false;
        fd = openRetrying(path, O_RDONLY | O_CLOEXEC | nonBlocking);
        if (fd < 0 && errno == ENOENT) {
            // The directory allows no new file: the file is read as the empty file it would be.
            return RecordFile(-1, false, recordLength, std::move(name), std::move(path));
        }
        if (fd < 0) error = errno;
    }
    if (fd < 0) {
        throw FatalError("cannot open", name, path,
                         error == EISDIR && requireRegular ? kNotRegular : std::strerror(error));
    }

    if (requireRegular) {
        struct stat status {};
        if (::fstat(fd, &status) != 0) {
            error = errno;
            ::close(fd);
            throw FatalError("cannot open", name, path, std::strerror(error));
        }
        if (!S_ISREG(status.st_mode)) {
            ::close(fd);
            throw FatalError("cannot open", name, path, kNotRegular);
        }
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
            error = errno;
            ::close(fd);
            throw FatalError("cannot open", name, path, std::strerror(error));
        }
    }
    return RecordFile(fd, writable, recordLength, std::move(name), std::move(path));
}

RecordFile::RecordFile(int fd, bool writable, int recordLength, std::string dosName,
                       std::string hostPath)
    : fd_(fd),
      open_(true),
      writable_(writable),
      recordLength_(recordLength),
      dosName_(std::move(dosName)),
      hostPath_(std::move(hostPath)) {}

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      open_(std::exchange(other.open_, false)),
      writable_(other.writable_),
      recordLength_(other.recordLength_),
      dosName_(std::move(other.dosName_)),
      hostPath_(std::move(other.hostPath_)) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        open_ = std::exchange(other.open_, false);
        writable_ = other.writable_;
        recordLength_ = other.recordLength_;
        dosName_ = std::move(other.dosName_);
        hostPath_ = std::move(other.hostPath_);
    }
    return *this;
}

RecordFile::~RecordFile() {
    if (fd_ >= 0) ::close(fd_);
}

void RecordFile::fail(const char* action, const char* reason) const {
    throw FatalError(action, dosName_, hostPath_, reason);
}

std::string RecordFile::read(int recordNumber) {
    if (!open_) fail("cannot read", std::strerror(EBADF));
    if (recordNumber < 1) fail("cannot read", std::strerror(EINVAL));
    std::string record(static_cast<size_t>(recordLength_), '\0');
    if (fd_ < 0) return record;

    const off_t offset = static_cast<off_t>(recordNumber - 1) * recordLength_;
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

    // In place, at the record's offset: the bytes before and after it stay as they are.
    const off_t offset = static_cast<off_t>(recordNumber - 1) * recordLength_;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                   offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot write", std::strerror(errno));
        }
        if (n == 0) fail("cannot write", std::strerror(EIO));  // no progress: do not spin
        done += static_cast<size_t>(n);
    }
}

void RecordFile::sync() {
    if (!open_) fail("cannot write", std::strerror(EBADF));
    // A failed fsync is not retried: the kernel may already have dropped the unwritten pages,
    // and a second call would report success for data that never reached the device.
    if (fd_ >= 0 && ::fsync(fd_) != 0) fail("cannot write", std::strerror(errno));
}

void RecordFile::close() {
    if (!open_) return;
    open_ = false;
    if (fd_ < 0) return;
    // The descriptor is gone whatever close reports, so it is never closed twice.
    const int result = ::close(std::exchange(fd_, -1));
    if (result != 0) fail("cannot close", std::strerror(errno));
}

long long RecordFile::size() const {
    if (fd_ < 0) return 0;
    struct stat status {};
    if (::fstat(fd_, &status) != 0) fail("cannot read", std::strerror(errno));
    return static_cast<long long>(status.st_size);
}

}  // namespace shell
