#include "dos_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "beneath.h"
#include "fatal_error.h"

namespace shell {

namespace {

constexpr std::string_view kDriveVariable = "CASEDESK_DRIVE_";

// Folding only ASCII letters: DOS names are compared without regard to case, and the locale must
// not change what matches.
char foldCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (foldCase(a[i]) != foldCase(b[i])) return false;
    }
    return true;
}

bool isControl(unsigned char c) { return c < 32 || c == 127; }

[[noreturn]] void refuse(std::string_view dosName, const char* reason) {
    throw FatalError("cannot open", std::string(dosName), "", reason);
}

// The directory of drive `drive` on the host, without a trailing slash; a letter's variable is
// named in upper case.
std::string driveRoot(char drive) {
    std::string variable(kDriveVariable);
    variable += foldCase(drive);
    const char* value = std::getenv(variable.c_str());
    if (value == nullptr || *value == '\0') return ".";
    std::string root = value;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

// The name of the entry of `directory` that `component` names: the exact name when it exists,
// else the first (in byte order) that differs only by case, else `component` as written. The
// directory is opened as the name itself will be, so a drive's is listed only beneath its root.
std::string matchEntry(const ResolvedPath& directory, const std::string& component) {
    const int fd = openResolved(directory, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return component;
    struct stat status {};
    if (::fstatat(fd, component.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        ::close(fd);
        return component;
    }
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return component;
    }
    std::string found;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view entryName = entry->d_name;
        if (!sameIgnoringCase(entryName, component)) continue;
        if (found.empty() || entryName < found) found = entryName;
    }
    ::closedir(dir);
    return found.empty() ? component : found;
}

}  // namespace

std::string ResolvedPath::path() const {
    if (relative.empty()) return root;
    return root == "/" ? root + relative : root + "/" + relative;
}

int openResolved(const ResolvedPath& name, int flags, mode_t mode) {
    if (!name.withinDrive) return ::open(name.path().c_str(), flags | O_CLOEXEC, mode);
    const int rootFd = ::open(name.root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0) return -1;
    const int fd = openBeneath(rootFd, name.relative, flags, mode);
    const int error = errno;
    ::close(rootFd);
    errno = error;
    return fd;
}

int openDirectoryOf(const ResolvedPath& name, std::string& leaf) {
    const size_t slash = name.relative.rfind('/');
    ResolvedPath directory = name;
    if (slash == std::string::npos) {
        leaf = name.relative;
        directory.relative.clear();
    } else {
        leaf = name.relative.substr(slash + 1);
        directory.relative.resize(slash);
    }
    if (leaf.empty()) leaf.push_back('.');  // the drive's directory itself
    return openResolved(directory, O_PATH | O_DIRECTORY);
}

int openInDirectory(int directoryFd, const std::string& leaf, const ResolvedPath& name, int flags,
                    mode_t mode) {
    if (!name.withinDrive) return ::openat(directoryFd, leaf.c_str(), flags | O_CLOEXEC, mode);
    const int fd = openBeneath(directoryFd, leaf, flags, mode);
    if (fd >= 0 || errno != EXDEV) return fd;
    // A link that climbs out of the directory may still stay inside the drive.
    return openResolved(name, flags, mode);
}

std::string resolveDosPath(std::string_view dosName) { return resolveDosName(dosName).path(); }

ResolvedPath resolveDosName(std::string_view dosName) {
    // A missing "SETUP.DAT" reads as zero bytes, so the case path then starts with one.
    if (!dosName.empty() && dosName.front() == '\0') {
        refuse(dosName, "no case is selected (SETUP.DAT names no case)");
    }
    for (unsigned char c : dosName) {
        if (isControl(c)) refuse(dosName, "the name holds a control character");
    }

    std::string_view rest = dosName;
    ResolvedPath name{".", "", false};
    if (rest.size() >= 2 && rest[1] == ':') {
        // As stored, whatever the byte: a drive "1" is CASEDESK_DRIVE_1's directory.
        name = {driveRoot(rest[0]), "", true};
        rest.remove_prefix(2);
    }

    // Components are taken apart lexically first, so ".." can never leave the drive root and a
    // leading "/" is only a separator, never the host's root.
    std::vector<std::string> components;
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = rest.size();
        const std::string_view component = rest.substr(start, end - start);
        if (component == "..") {
            if (!components.empty()) components.pop_back();
        } else if (!component.empty() && component != ".") {
            components.emplace_back(component);
        }
        start = end + 1;
    }

    for (const std::string& component : components) {
        const std::string entry = matchEntry(name, component);
        if (!name.relative.empty()) name.relative += '/';
        name.relative += entry;
    }
    return name;
}

}  // namespace shell
