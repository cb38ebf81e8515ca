#include "beneath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>
#include <string_view>
#include <vector>

namespace shell {

namespace {

// As the kernel allows on one resolution.
constexpr int kMaxLinks = 40;

// The components of `path` in order, without empty ones and ".".
std::deque<std::string> componentsOf(std::string_view path) {
    std::deque<std::string> components;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view component = path.substr(start, end - start);
        if (!component.empty() && component != ".") components.emplace_back(component);
        start = end + 1;
    }
    return components;
}

int failWith(int error) {
    errno = error;
    return -1;
}

// The directories the walk holds below the root, closed when it ends however it ends.
class HeldDirectories {
public:
    explicit HeldDirectories(int rootFd) : rootFd_(rootFd) {}
    ~HeldDirectories() {
        const int error = errno;
        for (int fd : fds_) ::close(fd);
        errno = error;
    }
    HeldDirectories(const HeldDirectories&) = delete;
    HeldDirectories& operator=(const HeldDirectories&) = delete;

    int current() const { return fds_.empty() ? rootFd_ : fds_.back(); }
    void enter(int fd) { fds_.push_back(fd); }
    // False at the root: ".." there would leave it.
    bool leave() {
        if (fds_.empty()) return false;
        ::close(fds_.back());
        fds_.pop_back();
        return true;
    }

private:
    int rootFd_;
    std::vector<int> fds_;
};

}  // namespace

int openBeneathByWalk(int rootFd, const std::string& relative, int flags, mode_t mode) {
    if (!relative.empty() && relative.front() == '/') return failWith(EXDEV);
    std::deque<std::string> pending = componentsOf(relative);
    HeldDirectories held(rootFd);
    int links = 0;
    for (;;) {
        if (pending.empty()) return ::openat(held.current(), ".", flags | O_CLOEXEC, mode);
        const std::string name = std::move(pending.front());
        pending.pop_front();
        if (name == "..") {
            if (!held.leave()) return failWith(EXDEV);
            continue;
        }

        int error;
        if (pending.empty()) {
            const int fd =
                ::openat(held.current(), name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
            if (fd >= 0) {
                // O_PATH with O_NOFOLLOW opens a link itself rather than failing on it.
                struct stat status {};
                const bool link = (flags & O_PATH) && !(flags & O_NOFOLLOW) &&
                                  ::fstat(fd, &status) == 0 && S_ISLNK(status.st_mode);
                if (!link) return fd;
                ::close(fd);
                error = ELOOP;
            } else {
                error = errno;
                if (flags & O_NOFOLLOW) return -1;
            }
        } else {
            const int fd = ::openat(held.current(), name.c_str(),
                                    O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0) {
                held.enter(fd);
                continue;
            }
            error = errno;
        }
        // O_NOFOLLOW reports a link as ELOOP, or ENOTDIR where a directory was asked for.
        if (error != ELOOP && error != ENOTDIR) return failWith(error);
        char target[PATH_MAX];
        const ssize_t length = ::readlinkat(held.current(), name.c_str(), target, sizeof target);
        if (length < 0) return failWith(errno == EINVAL ? error : errno);  // EINVAL: not a link
        if (length == static_cast<ssize_t>(sizeof target)) return failWith(ENAMETOOLONG);
        if (++links > kMaxLinks) return failWith(ELOOP);
        const std::string_view link(target, static_cast<size_t>(length));
        if (link.empty()) return failWith(ENOENT);
        if (link.front() == '/') return failWith(EXDEV);
        std::deque<std::string> spliced = componentsOf(link);
        pending.insert(pending.begin(), spliced.begin(), spliced.end());
    }
}

int openBeneath(int rootFd, const std::string& relative, int flags, mode_t mode) {
    open_how how{};
    how.flags = static_cast<unsigned>(flags | O_CLOEXEC);
    how.mode = (flags & O_CREAT) ? mode : 0;  // any other mode is refused with EINVAL
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const char* name = relative.empty() ? "." : relative.c_str();
    for (int attempt = 0; attempt < 8; ++attempt) {
        const long fd = ::syscall(SYS_openat2, rootFd, name, &how, sizeof how);
        if (fd >= 0) return static_cast<int>(fd);
        // EAGAIN: a rename elsewhere raced the kernel's check of "..", and it may be tried again.
        if (errno == EAGAIN || errno == EINTR) continue;
        // ENOSYS: a kernel before 5.6; EPERM: a container's filter that refuses calls it does
        // not know. The walk gives the same answer where the call would have given EPERM itself.
        if (errno != ENOSYS && errno != EPERM) return -1;
        break;
    }
    return openBeneathByWalk(rootFd, relative, flags, mode);
}

}  // namespace shell
