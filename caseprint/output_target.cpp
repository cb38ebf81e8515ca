#include "output_target.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <vector>

#include "dos_path.h"
#include "fatal_error.h"
#include "form_registry.h"

namespace caseprint {
namespace {

namespace fs = std::filesystem;

enum class Owner { Case, Package, Itself };

struct KeptFile {
    Owner owner;
    std::string_view name;  // Case: the extension after the case path; Package: a DOS name in the
                            // package directory; Itself: a host path
};

// The package's own files; each form adds its data file, its program and its help file.
constexpr KeptFile kPackageFiles[] = {
    {Owner::Package, "SETUP.DAT"},
    {Owner::Package, "TRANSIT.DAT"},
    {Owner::Package, "HELPGENL.OVL"},
    {Owner::Package, "CASEDESK.EXE"},
    {Owner::Package, "CASEPRINT"},
    {Owner::Package, "CASEFILL"},
    // The program running, wherever it was started from.
    {Owner::Itself, "/proc/self/exe"},
};

std::vector<KeptFile> keptFiles() {
    std::vector<KeptFile> kept(std::begin(kPackageFiles), std::end(kPackageFiles));
    for (const shell::FormDefinition* form : forms::all()) {
        kept.push_back({Owner::Case, form->extension});
        kept.push_back({Owner::Package, form->program});
        if (form->help != nullptr) kept.push_back({Owner::Package, form->help->fileName});
    }
    return kept;
}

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

void refuseKeptFile(const std::string& hostPath, const std::string& shownName,
                    const std::string& casePath) {
    struct stat output {};
    // A name not there yet is taken by name: made, it would be read as the file it is named for.
    const bool exists = ::stat(hostPath.c_str(), &output) == 0;
    if (!exists && errno != ENOENT) return;
    for (const KeptFile& kept : keptFiles()) {
        std::string dosName(kept.name), path(kept.name);
        try {
            if (kept.owner == Owner::Case) dosName = casePath + dosName;
            if (kept.owner != Owner::Itself) path = shell::resolveDosPath(dosName);
        } catch (const shell::FatalError&) {
            continue;  // a name that names no file cannot be the output
        }
        struct stat file {};
        const bool same = exists ? ::stat(path.c_str(), &file) == 0 && sameFile(file, output)
                                 : kept.owner != Owner::Itself && sameName(hostPath, path);
        if (!same) continue;
        const std::string what = kept.owner == Owner::Case      ? "the case's data file " + dosName
                                 : kept.owner == Owner::Package ? "the package's file " + dosName
                                                                : "the program CASEPRINT itself";
        throw RefusedOutput("will not write " + shownName + ": it is " + what +
                            "; choose another output");
    }
}

}  // namespace caseprint
