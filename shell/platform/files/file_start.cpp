#include "file_start.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "dos_path.h"
#include "fatal_error.h"

namespace shell {
namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::string reasonFor(int error) {
    if (error == EXDEV) return "the name leads out of the drive through a symbolic link";
    return std::strerror(error);
}

}  // namespace

std::optional<FileStart> readFileStart(std::string_view dosName, size_t length) {
    const std::string name(dosName);
    const HostName host = resolveDosName(dosName);
    FileStart start{host.path(), {}, 0};
    int fd;
    do {
        // O_NONBLOCK: a FIFO under the name must not hang the open.
        fd = openHostName(host, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno == ENOENT) return std::nullopt;
    if (fd < 0) throw FatalError("cannot open", name, start.hostPath, reasonFor(errno));
    const Descriptor file(fd);

    struct stat status {};
    if (::fstat(fd, &status) != 0)
        throw FatalError("cannot open", name, start.hostPath, reasonFor(errno));
    if (!S_ISREG(status.st_mode))
        throw FatalError("cannot open", name, start.hostPath, "is not a regular file");
    start.size = static_cast<long long>(status.st_size);

    start.bytes.resize(length);
    size_t done = 0;
    while (done < length) {
        const ssize_t n =
            ::pread(fd, start.bytes.data() + done, length - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw FatalError("cannot read", name, start.hostPath, reasonFor(errno));
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    start.bytes.resize(done);
    return start;
}

}  // namespace shell
