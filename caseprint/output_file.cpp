#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <random>
#include <system_error>

#include "fatal_error.h"
#include "file_size_signal.h"
#include "new_file.h"

namespace caseprint {
namespace {

// Writes all of `bytes` to `fd`, then syncs it when `sync` is set, and closes it. Returns the
// first error (an errno value), 0 when all went well.
int writeAndClose(int fd, std::string_view bytes, bool sync) {
    int error = 0;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) {
            error = errno;
            break;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    if (error == 0 && sync && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

// Gives the temporary file the old file's owner, group and mode, or a new file's mode. Returns an
// errno value, 0 when done.
int takeOver(int fd, const struct stat* old) {
    if (old == nullptr) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return ::fchmod(fd, 0666 & ~mask) == 0 ? 0 : errno;
    }
    // Owner first, since a change of owner clears the set-user and set-group bits. Only root may
    // give a file away; anyone may still give it a group of their own.
    if (::fchown(fd, old->st_uid, old->st_gid) != 0) {
        if (errno != EPERM) return errno;
        if (::fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0 && errno != EPERM) return errno;
    }
    return ::fchmod(fd, old->st_mode & 07777) == 0 ? 0 : errno;
}

// Puts `bytes` under `path` by way of a temporary file beside it, on the disk before the rename:
// after a crash the name holds the old file or the new one, never an empty one. `old`: the file
// replaced, null for a new one. The temporary's name is short whatever the output's, so an output
// name as long as the system allows still has one. Returns an errno value, 0 when done.
int replace(const std::string& path, const struct stat* old, std::string_view bytes) {
    const size_t slash = path.rfind('/');
    const std::string directoryPath = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    const int directory = ::open(directoryPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) return errno;
    std::random_device seed;
    std::mt19937_64 random(seed());
    const auto nameFor = [&random](int) { return ".CP" + std::to_string(random() % 1000000); };
    std::string temporary;
    int error = shell::writeNewFile(directory, nameFor, bytes, temporary,
                                    [old](int fd) { return takeOver(fd, old); });
    if (error == 0 && ::renameat(directory, temporary.c_str(), directory, leaf.c_str()) != 0) {
        error = errno;
        ::unlinkat(directory, temporary.c_str(), 0);
    }
    ::close(directory);
    return error;
}

// Writes `bytes` into the file `path` names as it is, opened with `flags` and never created.
// Returns an errno value, 0 when done.
int writeInPlace(const std::string& path, int flags, std::string_view bytes, bool sync) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | flags);
    return fd < 0 ? errno : writeAndClose(fd, bytes, sync);
}

}  // namespace

bool standardOutputClosed() { return ::fcntl(STDOUT_FILENO, F_GETFD) == -1 && errno == EBADF; }

bool isStandardOutput(const std::string& hostPath) {
    struct stat output {};
    struct stat standard {};
    return ::stat(hostPath.c_str(), &output) == 0 && ::fstat(STDOUT_FILENO, &standard) == 0 &&
           output.st_dev == standard.st_dev && output.st_ino == standard.st_ino;
}

void writeStandardOutput(std::ostream& out, std::string_view bytes, bool closed) {
    const auto fail = [](const char* reason) {
        throw shell::FatalError("cannot write", "standard output", "", reason);
    };
    if (closed) fail(std::strerror(EBADF));
    const shell::FileSizeSignalIgnored ignored;
    errno = 0;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    // The stream keeps no reason, but the write that failed left it in errno.
    if (!out) fail(errno != 0 ? std::strerror(errno) : "write error");
}

void writeOutputFile(const std::string& hostPath, const std::string& shownName,
                     std::string_view bytes) {
    const std::string shownHost = shownName == hostPath ? "" : hostPath;
    const auto fail = [&](const std::string& reason) {
        throw shell::FatalError("cannot write", shownName, shownHost, reason);
    };
    const shell::FileSizeSignalIgnored ignored;
    struct stat status {};
    int error = 0;
    if (::lstat(hostPath.c_str(), &status) != 0) {
        if (errno != ENOENT) fail(std::strerror(errno));
        error = replace(hostPath, nullptr, bytes);
    } else {
        const bool link = S_ISLNK(status.st_mode);
        if (link && ::stat(hostPath.c_str(), &status) != 0)
            fail(errno == ENOENT ? "is a symbolic link to a file that does not exist"
                                 : std::strerror(errno));
        if (S_ISDIR(status.st_mode)) fail(std::strerror(EISDIR));
        if (S_ISSOCK(status.st_mode)) fail("is a socket");
        if (!S_ISREG(status.st_mode)) {
            // A device or a FIFO: renaming over it would put a plain file in its place.
            error = writeInPlace(hostPath, 0, bytes, false);
        } else if (status.st_nlink > 1) {
            // A new file would part the names; the document is whole, so only a failing write
            // can leave part of it.
            error = writeInPlace(hostPath, O_TRUNC, bytes, true);
        } else {
            // A link stays: the file it leads to is replaced, beside itself.
            std::string path = hostPath;
            if (link) {
                std::error_code resolveError;
                path = std::filesystem::canonical(hostPath, resolveError).string();
                if (resolveError) fail(resolveError.message());
            }
            error = replace(path, &status, bytes);
        }
    }
    if (error != 0) fail(std::strerror(error));
}

}  // namespace caseprint
