#include "start_check.h"

#include <filesystem>
#include <system_error>

#include "dos_path.h"
#include "fatal_error.h"

namespace casedesk {
namespace {

namespace fs = std::filesystem;

// The DOS directory that holds the case's files: the case path up to its last separator (a
// slash separates as a backslash does when the name is resolved).
std::string caseDirectoryOf(const std::string& casePath) {
    return casePath.substr(0, casePath.find_last_of("\\/") + 1);
}

bool isProgramFile(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    constexpr fs::perms kAnyExecute =
        fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    return fs::is_regular_file(status) && (status.permissions() & kAnyExecute) != fs::perms::none;
}

}  // namespace

std::string whyNotStartable(std::string_view program, const CaseSelection& selection) {
    try {
        if (!isProgramFile(shell::resolveDosPath(program)))
            return std::string(program) + " is not a program in the package directory.";
        const std::string directory = caseDirectoryOf(casePathOf(selection));
        // A file inside the directory resolves the directory case-insensitively, as the forms do.
        const fs::path hostFile = shell::resolveDosPath(directory + "X");
        std::error_code error;
        if (!fs::is_directory(hostFile.parent_path(), error))
            return "The case directory " + directory + " does not exist.";
    } catch (const shell::FatalError&) {
        return "The case cannot be opened: check the drive letter and the directory.";
    }
    return {};
}

}  // namespace casedesk
