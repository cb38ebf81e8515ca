#include "dos_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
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

char toLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string inUpperCase(std::string_view name) {
    std::string upper(name);
    for (char& c : upper) c = foldCase(c);
    return upper;
}

std::string inLowerCase(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = toLower(c);
    return lower;
}

// Whether `directoryFd` holds an entry named `name`; a link counts as itself, wherever it leads.
bool hasEntry(int directoryFd, const std::string& name) {
    struct stat status {};
    return ::fstatat(directoryFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

// The name of the entry of `directory` that `component` names: the exact name when it exists,
// then the name in upper case (the first in byte order of all its spellings), then in lower case;
// else what `findEntry` finds, else `component` as written. The directory is opened as the name
// itself will be, so a drive's is looked into only beneath its root; O_PATH, so that a directory
// that may be searched but not read still finds the three.
std::string matchEntry(const ResolvedPath& directory, const std::string& component,
                       EntryFinder findEntry) {
    const int fd = openResolved(directory, O_PATH | O_DIRECTORY);
    if (fd < 0) return component;
    std::string found;
    const std::string upper = inUpperCase(component);
    const std::string lower = inLowerCase(component);
    if (hasEntry(fd, component)) {
        found = component;
    } else if (upper != component && hasEntry(fd, upper)) {
        found = upper;
    } else if (lower != component && hasEntry(fd, lower)) {
        found = lower;
    } else {
        found = findEntry(fd, component);
    }
    ::close(fd);
    return found.empty() ? component : found;
}

// Large enough that a case directory of tens of thousands of files takes few calls.
constexpr size_t kDirentBuffer = 64 * 1024;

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

int directoryOpenError(const ResolvedPath& name) {
    std::string leaf;
    const int fd = openDirectoryOf(name, leaf);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

int openInDirectory(int directoryFd, const std::string& leaf, const ResolvedPath& name, int flags,
                    mode_t mode) {
    if (!name.withinDrive) return ::openat(directoryFd, leaf.c_str(), flags | O_CLOEXEC, mode);
    const int fd = openBeneath(directoryFd, leaf, flags, mode);
    if (fd >= 0 || errno != EXDEV) return fd;
    // A link that climbs out of the directory may still stay inside the drive.
    return openResolved(name, flags, mode);
}

std::string findEntryIgnoringCase(int directoryFd, std::string_view component) {
    const int fd = ::openat(directoryFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return "";
    std::unique_ptr<char[]> buffer(new char[kDirentBuffer]);
    std::string found;
    for (;;) {
        const ssize_t length = ::getdents64(fd, buffer.get(), kDirentBuffer);
        if (length <= 0) break;  // the end, or a directory that cannot be read on
        for (ssize_t at = 0; at < length;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer.get() + at);
            at += entry->d_reclen;
            const std::string_view name = entry->d_name;
            if (!sameIgnoringCase(name, component)) continue;
            if (found.empty() || name < found) found = name;
        }
    }
    ::close(fd);
    return found;
}

std::string resolveDosPath(std::string_view dosName) { return resolveDosName(dosName).path(); }

ResolvedPath resolveDosName(std::string_view dosName) {
    return resolveDosName(dosName, findEntryIgnoringCase);
}

ResolvedPath resolveDosName(std::string_view dosName, EntryFinder findEntry) {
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
        const std::string entry = matchEntry(name, component, findEntry);
        if (!name.relative.empty()) name.relative += '/';
        name.relative += entry;
    }
    return name;
}

}  // namespace shell
