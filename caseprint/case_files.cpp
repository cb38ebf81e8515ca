/*
 * Finds a case's data files on the host and reads record 1 of each. A case path is split into
 * directory and name; CaseDirectory holds the directory open and turns a name plus a form's
 * extension into the entry really there, and loadForms opens that entry and pads its record.
 * Lookups share what earlier ones read: the scans kept per name, or the full listing once
 * caseNames has run. Failures are thrown as FatalError carrying both the DOS name and the host
 * path.
 */
#include "case_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "case_settings.h"
#include "fatal_error.h"
#include "file_start.h"

namespace caseprint {
namespace {

// Only ASCII letters fold, as the forms fold names: the locale must not change what matches.
std::string upperCase(std::string_view name) {
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

std::string lowerCase(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Takes an unsigned char because a plain char may be signed, and bytes above 127 would then be
// negative and count as below 32.
bool isControl(unsigned char c) { return c < 32 || c == 127; }

// Record 1 of the form's file, code 0 where the file ends, as the forms read it; nothing when the
// case has no such file.
std::optional<LoadedForm> load(const shell::FormDefinition& form, const std::string& casePath,
                               CaseDirectory& directory) {
    const std::string dosName = casePath + std::string(form.extension);
    const std::optional<std::string> entry =
        directory.entryFor(caseNameOf(casePath) + std::string(form.extension));
    if (!entry) return std::nullopt;
    const auto length = static_cast<size_t>(form.recordLength);
    std::optional<shell::FileStart> start;
    try {
        // Opened by the spelling entryFor found, while dosName keeps the user's spelling for
        // messages and for the result.
        start = shell::readFileStart(directory.openingNameOf(*entry), length);
    } catch (const shell::FatalError& error) {
        // Named as the user gave the case, like every message about it.
        throw shell::FatalError(error.action(), dosName, error.hostPath(), error.reason());
    }
    if (!start) return std::nullopt;
    // A file shorter than one record is filled up with zero bytes: 100 bytes of a 512-byte record
    // gain 412. The size returned stays that of the file itself.
    start->bytes.resize(length, '\0');
    return LoadedForm{&form, dosName, start->hostPath, std::move(start->bytes), start->size};
}

}  // namespace

std::string selectedCasePath() {
    const std::optional<shell::FileStart> setup =
        shell::readFileStart(shell::kSetupFile, shell::kSetupRecordLength);
    if (!setup)
        throw shell::FatalError("cannot open", shell::kSetupFile,
                                shell::resolveDosPath(shell::kSetupFile),
                                "no case is selected (there is no SETUP.DAT)");
    const std::string casePath = shell::buildCasePath(shell::parseSetupRecord(setup->bytes));
    // No drive letter: a record of blanks, or one too short to hold one.
    if (casePath.front() == '\0' || casePath.front() == ' ')
        throw shell::FatalError("cannot open", shell::kSetupFile, setup->hostPath,
                                "no case is selected (SETUP.DAT names no case)");
    return casePath;
}

void refuseUnnamable(const std::string& casePath) {
    for (const char c : casePath)
        if (isControl(static_cast<unsigned char>(c)))
            throw shell::FatalError("cannot open", casePath, "",
                                    "the name holds a control character");
}

// Cuts at the length of caseDirectoryOf's result, so directory and name put together give the path
// back: "C:SMITH" splits into "C:" and "SMITH".
std::string caseNameOf(std::string_view casePath) {
    return std::string(casePath.substr(caseDirectoryOf(casePath).size()));
}

std::string caseDirectoryOf(std::string_view casePath) {
    const size_t separator = casePath.find_last_of("\\/:");
    return std::string(separator == std::string_view::npos ? std::string_view()
                                                           : casePath.substr(0, separator + 1));
}

// The resolver is given the member, not the parameter, which has been moved from by then; this
// relies on dosName_ being declared before resolved_. O_PATH needs no right to read the directory,
// so files can be found by name where listing is forbidden. A failed open does not throw: errno is
// kept for exists, entryFor and readEntries.
CaseDirectory::CaseDirectory(std::string dosDirectory)
    : dosName_(std::move(dosDirectory)), resolved_(shell::resolveDosName(dosName_)) {
    fd_ = shell::openResolved(resolved_, O_PATH | O_DIRECTORY);
    if (fd_ < 0) error_ = errno;
}

CaseDirectory::~CaseDirectory() {
    if (fd_ >= 0) ::close(fd_);
}

bool CaseDirectory::readEntries(const std::string& prefix, Entries& entries) {
    if (fd_ < 0) {
        errno = error_;
        return false;
    }
    // An O_PATH descriptor cannot be listed, so the same directory is opened again for reading
    // through it. Once fdopendir succeeds, the stream owns the new descriptor and closedir closes
    // it.
    const int listed = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (dir == nullptr) {
        // Kept across close, which may change errno, since callers report it.
        const int error = errno;
        if (listed >= 0) ::close(listed);
        errno = error;
        return false;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == ".." || name.size() < prefix.size()) continue;
        std::string upper = upperCase(name);
        if (upper.starts_with(prefix)) entries.emplace_back(std::move(upper), name);
    }
    ::closedir(dir);
    // The binary search in entryFor needs this order, and it puts the spellings of one name side
    // by side in byte order.
    std::sort(entries.begin(), entries.end());
    return true;
}

std::optional<std::string> CaseDirectory::entryFor(const std::string& leaf) {
    // A directory that is there but cannot be opened (a link leading out of the drive, no right
    // to search it): the name as written, whose opening says why.
    if (fd_ < 0) return error_ == ENOENT || error_ == ENOTDIR ? std::nullopt : std::optional(leaf);
    const std::string upper = upperCase(leaf);
    const Entries* entries = listed_ ? &*listed_ : nullptr;
    if (entries == nullptr) {
        for (const std::string& spelling : {leaf, upper, lowerCase(leaf)}) {
            // Links are not followed: a link counts as an entry even if it leads nowhere, and
            // opening it settles the rest.
            struct stat status {};
            if (::fstatat(fd_, spelling.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
                return spelling;
        }
        // One pass for all the names of a case: those that start with its name.
        const std::string prefix = upper.substr(0, upper.find('.'));
        // "SMITH.I13" is kept under "SMITH", so the case's other extensions reuse the pass. Names
        // such as "SMITHSON.I13" are gathered too, but the search below matches the whole name.
        auto [place, added] = scanned_.try_emplace(prefix);
        if (added && !readEntries(prefix, place->second)) return std::nullopt;
        entries = &place->second;
    }
    // The empty second half sorts before every real spelling, so the search lands on the first
    // entry with this upper-case name.
    const auto first =
        std::lower_bound(entries->begin(), entries->end(), std::make_pair(upper, std::string()));
    auto last = first;
    while (last != entries->end() && last->first == upper) ++last;
    if (first == last) return std::nullopt;
    // Repeats the order of preference for names taken from the full listing, where the direct
    // tries above were skipped. With "SMITH.I13" and "Smith.i13" there, "smith.i13" gives
    // "SMITH.I13".
    for (const std::string& spelling : {leaf, upper, lowerCase(leaf)})
        for (auto it = first; it != last; ++it)
            if (it->second == spelling) return spelling;
    return first->second;  // sorted: the first spelling in byte order
}

// An empty relative path is the base directory itself, so no slash is put before the entry.
std::string CaseDirectory::hostPathOf(const std::string& entry) const {
    shell::ResolvedPath path = resolved_;
    path.relative += (path.relative.empty() ? "" : "/") + entry;
    return path.path();
}

std::string CaseDirectory::openingNameOf(const std::string& entry) const {
    // The drive as given, then the components as they are on the host; without a drive, ".\"
    // first so that a component holding a colon is never read as a drive.
    std::string name = resolved_.withinDrive ? dosName_.substr(0, 2) + "\\" : ".\\";
    for (const char c : resolved_.relative) name += c == '/' ? '\\' : c;
    if (!resolved_.relative.empty()) name += '\\';
    return name + entry;
}

// The listing is kept, so later entryFor calls search it instead of asking the file system. Entry
// types are not checked: a directory called "DAVIS.IN2" makes a case DAVIS, whose loading then
// fails.
std::vector<std::string> CaseDirectory::caseNames() {
    if (!listed_) {
        Entries entries;
        if (!readEntries("", entries))
            throw shell::FatalError("cannot open", dosName_, resolved_.path(),
                                    std::strerror(errno));
        listed_ = std::move(entries);
    }
    Entries cases;
    for (const auto& [upper, name] : *listed_) {
        for (const shell::FormDefinition* form : forms::all()) {
            const std::string extension = upperCase(form->extension);
            // A name that is nothing but an extension, such as ".I13", has no case name in it and
            // is passed over.
            if (upper.size() <= extension.size() || !upper.ends_with(extension)) continue;
            // Folding changes no lengths, so one cut fits both spellings.
            const size_t stem = upper.size() - extension.size();
            cases.emplace_back(upper.substr(0, stem), name.substr(0, stem));
        }
    }
    std::sort(cases.begin(), cases.end());
    std::vector<std::string> names;
    // "baker.exa" and "BAKER.IN3" both fold to BAKER; "BAKER" sorts first and is the one kept.
    for (size_t i = 0; i < cases.size(); ++i)
        if (i == 0 || cases[i].first != cases[i - 1].first) names.push_back(cases[i].second);
    return names;
}

// Each program must be one that forms::find knows, as its result is dereferenced at once. A
// program given twice is loaded twice.
std::vector<LoadedForm> loadForms(const std::string& casePath,
                                  std::span<const std::string_view> programs,
                                  CaseDirectory& directory) {
    std::vector<LoadedForm> loaded;
    for (const std::string_view program : programs) {
        const shell::FormDefinition& form = *forms::find(program);
        std::optional<LoadedForm> one = load(form, casePath, directory);
        if (!one) {
            // A named form is required, so its absence ends the whole call, and forms loaded
            // before it are dropped.
            const std::string extension(form.extension);
            throw shell::FatalError("cannot open", casePath + extension,
                                    directory.hostPathOf(caseNameOf(casePath) + extension),
                                    std::strerror(ENOENT));
        }
        loaded.push_back(std::move(*one));
    }
    if (!programs.empty()) return loaded;

    // Here a missing file just leaves its form out, but one that is there and cannot be read still
    // throws out of load.
    for (const shell::FormDefinition* form : forms::all())
        if (std::optional<LoadedForm> one = load(*form, casePath, directory))
            loaded.push_back(std::move(*one));
    if (loaded.empty())
        throw shell::FatalError("cannot open", casePath, directory.hostPathOf(caseNameOf(casePath)),
                                directory.exists() ? "the case has no data file of any form"
                                                   : "the case directory does not exist");
    return loaded;
}

}  // namespace caseprint
