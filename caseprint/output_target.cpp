#include "output_target.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string_view>

#include "dos_path.h"
#include "fatal_error.h"
#include "form_registry.h"

namespace caseprint {
namespace {

namespace fs = std::filesystem;

// The package's own files, DOS names in the package directory; each form adds its program and
// its help file, and each case its data files.
constexpr std::string_view kPackageFiles[] = {
    "SETUP.DAT", "TRANSIT.DAT", "HELPGENL.OVL", "CASEDESK.EXE", "CASEPRINT", "CASEFILL",
};

// The program running, wherever it was started from.
constexpr const char* kItself = "/proc/self/exe";

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

char foldCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether `a` and `b` are one name to the programs, which match names without regard to case: the
// same directory and the same last component but for ASCII case.
bool sameName(const fs::path& a, const fs::path& b) {
    const std::string nameA = a.filename().string(), nameB = b.filename().string();
    if (nameA.size() != nameB.size()) return false;
    for (size_t i = 0; i < nameA.size(); ++i)
        if (foldCase(nameA[i]) != foldCase(nameB[i])) return false;
    struct stat directoryA {};
    struct stat directoryB {};
    return ::stat((a.parent_path().empty() ? "." : a.parent_path()).c_str(), &directoryA) == 0 &&
           ::stat((b.parent_path().empty() ? "." : b.parent_path()).c_str(), &directoryB) == 0 &&
           sameFile(directoryA, directoryB);
}

}  // namespace

KeptFiles::KeptFiles() {
    const auto add = [this](std::string_view dosName) {
        try {
            files_.push_back({std::string(dosName), shell::resolveDosPath(dosName)});
        } catch (const shell::FatalError&) {
            // A name that names no file cannot be the output.
        }
    };
    for (const std::string_view name : kPackageFiles) add(name);
    files_.push_back({"", kItself});
    for (const shell::FormDefinition* form : forms::all()) {
        add(form->program);
        if (form->help != nullptr) add(form->help->fileName);
    }
}

void KeptFiles::refuse(const std::string& hostPath, const std::string& shownName,
                       std::span<const KeptCase> cases) const {
    struct stat output {};
    // A name not there yet is taken by name: made, it would be read as the file it is named for.
    const bool exists = ::stat(hostPath.c_str(), &output) == 0;
    if (!exists && errno != ENOENT) return;
    const auto isOutput = [&](const std::string& path, bool byName) {
        struct stat file {};
        return exists ? ::stat(path.c_str(), &file) == 0 && sameFile(file, output)
                      : byName && sameName(hostPath, path);
    };
    const auto refused = [&shownName](const std::string& what) {
        return RefusedOutput("will not write " + shownName + ": it is " + what +
                             "; choose another output");
    };
    for (const PackageFile& file : files_) {
        if (!isOutput(file.hostPath, !file.dosName.empty())) continue;
        throw refused(file.dosName.empty() ? "the program CASEPRINT itself"
                                           : "the package's file " + file.dosName);
    }
    for (const KeptCase& kept : cases) {
        const std::string name = caseNameOf(kept.casePath);
        for (const shell::FormDefinition* form : forms::all()) {
            const std::string leaf = name + std::string(form->extension);
            const std::string path =
                kept.directory.hostPathOf(kept.directory.entryFor(leaf).value_or(leaf));
            if (isOutput(path, true))
                throw refused("the case's data file " + kept.casePath +
                              std::string(form->extension));
        }
    }
}

}  // namespace caseprint
