// Preloaded into a program by the fault tests to make a write go only part of the way, as a disk
// that fills up in the middle of it does: the first pwrite of more than FAULT_SHORT_WRITE bytes
// writes that many and says so. With FAULT_THEN set to EIO (or ENOSPC), every pwrite after that
// one fails with it, as on a device that has gone bad.
#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

using Pwrite = ssize_t (*)(int, const void*, size_t, off_t);

bool cutDone = false;

ssize_t faultyPwrite(const char* name, int fd, const void* bytes, size_t count, off_t offset) {
    static const auto real = reinterpret_cast<Pwrite>(::dlsym(RTLD_NEXT, name));
    const char* limit = std::getenv("FAULT_SHORT_WRITE");
    const char* then = std::getenv("FAULT_THEN");
    if (cutDone && then != nullptr) {
        errno = std::strcmp(then, "ENOSPC") == 0 ? ENOSPC : EIO;
        return -1;
    }
    if (!cutDone && limit != nullptr) {
        const auto cut = static_cast<size_t>(std::strtoul(limit, nullptr, 10));
        if (count > cut) {
            cutDone = true;
            return real(fd, bytes, cut, offset);
        }
    }
    return real(fd, bytes, count, offset);
}

}  // namespace

extern "C" ssize_t pwrite(int fd, const void* bytes, size_t count, off_t offset) {
    return faultyPwrite("pwrite", fd, bytes, count, offset);
}

extern "C" ssize_t pwrite64(int fd, const void* bytes, size_t count, off_t offset) {
    return faultyPwrite("pwrite64", fd, bytes, count, offset);
}
