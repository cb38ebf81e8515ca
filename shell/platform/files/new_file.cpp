/*
 * Claims a name with an exclusive open, then fills the file through the descriptor that open
 * returned. The first errno met after that is the one returned, and it also causes the name to be
 * unlinked again.
 */
#include "new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "file_size_signal.h"

namespace shell {
namespace {

constexpr int kMostNames = 99;

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        // A write that takes nothing yet reports no error could repeat forever, so it ends as EIO.
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

}  // namespace

int writeNewFile(int directoryFd, const std::function<std::string(int attempt)>& nameFor,
                 std::string_view bytes, std::string& created,
                 const std::function<int(int fd)>& prepare) {
    for (int attempt = 1; attempt <= kMostNames; ++attempt) {
        const std::string name = nameFor(attempt);
        int fd;
        do {
            fd = ::openat(directoryFd, name.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        } while (fd < 0 && errno == EINTR);
        // Even a dangling link counts as taken here, and the next number is tried.
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return errno;

        const FileSizeSignalIgnored ignored;
        int error = prepare ? prepare(fd) : 0;
        if (error == 0) error = writeAll(fd, bytes);
        // On the disk before anyone relies on it: a crash must not leave it empty.
        if (error == 0 && ::fsync(fd) != 0) error = errno;
        // Closed after a failure too, but the earlier error is kept; on EINTR the descriptor is
        // gone and the data already synced.
        if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
        if (error != 0) {
            ::unlinkat(directoryFd, name.c_str(), 0);
            return error;
        }
        created = name;
        return 0;
    }
    return EEXIST;
}

}  // namespace shell
