#include "editor_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>
#include <vector>

#include "dos_path.h"
#include "fatal_error.h"

namespace shell {
namespace {

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int get() const { return fd_; }

private:
    int fd_;
};

template <typename Open>
int retrying(Open open) {
    int fd;
    do {
        fd = open();
    } while (fd < 0 && errno == EINTR);
    return fd;
}

struct flock editorLockRequest() {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kEditorLockByte;
    lock.l_len = 1;
    return lock;
}

// As the forms take it: a file system that has no such locks is edited unlocked.
bool noLocksHere(int error) { return error == EINVAL || error == ENOLCK || error == EOPNOTSUPP; }

bool deniedWriting(int error) { return error == EACCES || error == EROFS || error == EPERM; }

std::string reasonFor(int error) {
    if (error == EXDEV) return "a symbolic link on the way is absolute or leads out of the drive";
    return std::strerror(error);
}

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <typename Number>
bool parsed(std::string_view text, Number& value, int base = 10) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream in(line);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// Whether `line`, of /proc/locks or a "lock:" line of a process's fdinfo, is a granted write lock
// on the editor's byte of the file `file`: "1: OFDLCK ADVISORY WRITE -1 fe:00:1234 1073741824
// 1073741824"; its pid goes to `pid` (-1 where the kernel names none, as for every OFD lock).
bool isEditorLock(const std::string& line, const struct stat& file, long long& pid) {
    const std::vector<std::string> words = wordsOf(line);
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "->") return false;  // one waiting for the lock, not its holder
        const std::string& id = words[i];
        const size_t first = id.find(':');
        const size_t second = first == std::string::npos ? first : id.find(':', first + 1);
        if (second == std::string::npos || i < 2 || i + 1 >= words.size()) continue;
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        long long start = 0;
        return words[i - 2] == "WRITE" && parsed(words[i - 1], pid) &&
               parsed(std::string_view(id).substr(0, first), major, 16) &&
               parsed(std::string_view(id).substr(first + 1, second - first - 1), minor, 16) &&
               parsed(std::string_view(id).substr(second + 1), inode) &&
               parsed(words[i + 1], start) && start == kEditorLockByte &&
               major == ::major(file.st_dev) && minor == ::minor(file.st_dev) &&
               inode == static_cast<unsigned long long>(file.st_ino);
    }
    return false;
}

// The holder's pid as /proc/locks gives it: older kernels name the process that took an OFD lock.
int pidFromLockList(const struct stat& file) {
    std::istringstream locks(readWhole("/proc/locks"));
    for (std::string line; std::getline(locks, line);) {
        long long pid = 0;
        if (isEditorLock(line, file, pid) && pid > 0) return static_cast<int>(pid);
    }
    return 0;
}

// The process that has `file` open through the open file that holds the lock: its fdinfo lists
// the locks of that open file. Only processes whose files this one may look at are seen.
int pidFromOpenFiles(const struct stat& file) {
    DIR* processes = ::opendir("/proc");
    if (processes == nullptr) return 0;
    int found = 0;
    const int self = ::getpid();
    while (const dirent* process = ::readdir(processes)) {
        int pid = 0;
        if (!parsed(std::string_view(process->d_name), pid) || pid == self) continue;
        const std::string base = "/proc/" + std::to_string(pid);
        DIR* files = ::opendir((base + "/fd").c_str());
        if (files == nullptr) continue;
        while (const dirent* entry = ::readdir(files)) {
            struct stat opened {};
            if (entry->d_name[0] == '.' ||
                ::stat((base + "/fd/" + entry->d_name).c_str(), &opened) != 0 ||
                opened.st_dev != file.st_dev || opened.st_ino != file.st_ino)
                continue;
            std::istringstream info(readWhole(base + "/fdinfo/" + entry->d_name));
            for (std::string line; std::getline(info, line);) {
                long long ignored = 0;
                if (line.starts_with("lock:") && isEditorLock(line.substr(5), file, ignored)) {
                    found = pid;
                    break;
                }
            }
            if (found != 0) break;
        }
        ::closedir(files);
        if (found != 0) break;
    }
    ::closedir(processes);
    return found;
}

std::string userOf(int pid) {
    std::istringstream status(readWhole("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);) {
        if (!line.starts_with("Uid:")) continue;
        const std::vector<std::string> words = wordsOf(line.substr(4));
        uid_t uid = 0;
        if (words.empty() || !parsed(words[0], uid)) return {};
        struct passwd entry {};
        struct passwd* result = nullptr;
        std::vector<char> buffer(16384);
        if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &result) == 0 &&
            result != nullptr)
            return entry.pw_name;
        return words[0];
    }
    return {};
}

// When process `pid` started, from its start in clock ticks after the system's boot.
long long processStart(int pid) {
    const std::string stat = readWhole("/proc/" + std::to_string(pid) + "/stat");
    const size_t command = stat.rfind(')');  // the command's name may hold blanks and brackets
    if (command == std::string::npos) return 0;
    // The fields after the name start with the third; the start time is the 22nd.
    const std::vector<std::string> fields = wordsOf(stat.substr(command + 1));
    unsigned long long ticks = 0;
    if (fields.size() < 20 || !parsed(fields[19], ticks)) return 0;
    std::istringstream system(readWhole("/proc/stat"));
    long long boot = 0;
    for (std::string line; std::getline(system, line);)
        if (line.starts_with("btime ") && parsed(std::string_view(line).substr(6), boot)) break;
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    if (boot <= 0 || ticksPerSecond <= 0) return 0;
    return boot + static_cast<long long>(ticks / static_cast<unsigned long long>(ticksPerSecond));
}

// What the program that started the form noted in its environment, when it is this process's
// own: a value older than the process came with it from elsewhere.
long long formStarted(int pid, long long started) {
    const std::string environment = readWhole("/proc/" + std::to_string(pid) + "/environ");
    const std::string wanted = std::string(kFormStartedVariable) + "=";
    for (size_t at = 0; at < environment.size();) {
        size_t end = environment.find('\0', at);
        if (end == std::string::npos) end = environment.size();
        const std::string_view entry(environment.data() + at, end - at);
        long long noted = 0;
        if (entry.starts_with(wanted) && parsed(entry.substr(wanted.size()), noted) &&
            noted >= started)
            return noted;
        at = end + 1;
    }
    return started;
}

// The holder of the editor's lock of the open file `fd` (`file`), or nothing when it is free.
std::optional<LockHolder> holderOf(int fd, const struct stat& file) {
    struct flock lock = editorLockRequest();
    if (::fcntl(fd, F_OFD_GETLK, &lock) != 0 || lock.l_type == F_UNLCK) return std::nullopt;
    LockHolder holder;
    holder.pid = lock.l_pid > 0 ? lock.l_pid : pidFromLockList(file);
    if (holder.pid == 0) holder.pid = pidFromOpenFiles(file);
    if (holder.pid == 0) return holder;
    holder.user = userOf(holder.pid);
    const long long started = processStart(holder.pid);
    holder.since = started == 0 ? 0 : formStarted(holder.pid, started);
    return holder;
}

}  // namespace

void noteFormStart() {
    ::setenv(kFormStartedVariable, std::to_string(std::time(nullptr)).c_str(), 1);
}

std::optional<LockHolder> editorLockHolder(std::string_view dosName) {
    const ResolvedPath resolved = resolveDosName(dosName);
    const Descriptor fd(
        retrying([&] { return openResolved(resolved, O_RDONLY | O_NONBLOCK | O_NOCTTY); }));
    struct stat status {};
    if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return holderOf(fd.get(), status);
}

SetAside setAsideDataFile(std::string_view dosName, std::string_view suffix) {
    const std::string name(dosName);
    const ResolvedPath resolved = resolveDosName(dosName);
    const std::string path = resolved.path();
    const auto refuse = [&](const std::string& reason) {
        throw FatalError("cannot rename", name, path, reason);
    };
    std::string leaf;
    const Descriptor directory(retrying([&] { return openDirectoryOf(resolved, leaf); }));
    if (directory.get() < 0) refuse(reasonFor(errno));
    const auto openFile = [&](int flags) {
        return retrying([&] {
            return openInDirectory(directory.get(), leaf, resolved, flags | O_NONBLOCK | O_NOCTTY);
        });
    };
    // A file this user may not write is still set aside where the directory allows it, though
    // without a lock of its own: it is only checked for a form's.
    Descriptor file(openFile(O_RDWR));
    const bool lockable = file.get() >= 0;
    if (!lockable && deniedWriting(errno)) file.reset(openFile(O_RDONLY));
    if (file.get() < 0) refuse(errno == EISDIR ? "is not a regular file" : reasonFor(errno));
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) refuse(std::strerror(errno));
    if (!S_ISREG(status.st_mode)) refuse("is not a regular file");

    SetAside result;
    struct flock lock = editorLockRequest();
    if (lockable && ::fcntl(file.get(), F_OFD_SETLK, &lock) != 0) {
        const int error = errno;
        if (error == EAGAIN || error == EACCES) {
            result.heldBy = holderOf(file.get(), status).value_or(LockHolder{});
            return result;
        }
        if (!noLocksHere(error)) refuse(std::strerror(error));
    } else if (!lockable) {
        result.heldBy = holderOf(file.get(), status);
        if (result.heldBy) return result;
    }
    // The name must still lead to the file locked: one put there meanwhile is no form's file yet.
    struct stat there {};
    if (::fstatat(directory.get(), leaf.c_str(), &there, 0) != 0 || there.st_dev != status.st_dev ||
        there.st_ino != status.st_ino)
        refuse("the file was replaced meanwhile");

    for (int attempt = 1; attempt <= 99; ++attempt) {
        std::string aside = leaf + std::string(suffix);
        if (attempt > 1) {
            aside += '.';
            aside += std::to_string(attempt);
        }
        int renamed = ::renameat2(directory.get(), leaf.c_str(), directory.get(), aside.c_str(),
                                  RENAME_NOREPLACE);
        if (renamed != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system that cannot rename without replacing: a second name, which is never
            // made over a file, then the first one removed.
            renamed = ::linkat(directory.get(), leaf.c_str(), directory.get(), aside.c_str(), 0);
            if (renamed == 0 && ::unlinkat(directory.get(), leaf.c_str(), 0) != 0) {
                const int error = errno;
                ::unlinkat(directory.get(), aside.c_str(), 0);
                refuse(std::strerror(error));
            }
        }
        if (renamed != 0 && errno == EEXIST) continue;
        if (renamed != 0) refuse(std::strerror(errno));
        const std::string dosDirectory(dosName.substr(0, dosName.find_last_of("\\/:") + 1));
        result.dosName = dosDirectory + aside;
        result.hostPath = path.substr(0, path.size() - std::min(path.size(), leaf.size())) + aside;
        return result;
    }
    refuse("every name beside it is taken");
    return result;
}

}  // namespace shell
