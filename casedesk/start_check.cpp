#include "start_check.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include "dos_path.h"
#include "editor_lock.h"
#include "fatal_error.h"
#include "form_list.h"
#include "lock_notice.h"
#include "message_row.h"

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

// A path as a shell takes it: quoted where it holds anything but the plainest characters.
std::string forShell(const std::string& path) {
    constexpr std::string_view kPlain =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._+-";
    if (path.find_first_not_of(kPlain) == std::string::npos) return path;
    std::string quoted = "'";
    for (const char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

std::string whyNoCaseDirectory(const std::string& directory) {
    // A file inside the directory resolves the directory case-insensitively, as the forms do.
    const fs::path host = fs::path(shell::resolveDosPath(directory + "X")).parent_path();
    std::error_code error;
    if (fs::is_directory(host, error)) return {};
    const std::string missing = "The case directory " + directory + " does not exist.";
    const std::string make = forShell(fs::absolute(host, error).lexically_normal().string());
    const std::string withHow = missing + " Make it: mkdir -p " + make;
    if (withHow.size() <= kMessageWidth) return withHow;
    if (missing.size() + 20 <= kMessageWidth) return fittedMessage(missing + " mkdir -p ", make);
    return fittedMessage("The case directory ", directory, " does not exist.");
}

std::string whyNotStartable(std::string_view program, const CaseSelection& selection) {
    try {
        if (!isProgramFile(shell::resolveDosPath(program)))
            return std::string(program) + " is not a program in the package directory.";
        const std::string casePath = casePathOf(selection);
        if (std::string why = whyNoCaseDirectory(caseDirectoryOf(casePath)); !why.empty())
            return why;
        for (const forms::FormProgram& form : forms::kFormPrograms) {
            if (form.program != program) continue;
            // The forms open the case's directory only beneath the drive: a link out of it would
            // end the form at once.
            const std::string dataFile = casePath + std::string(form.extension);
            if (shell::directoryOpenError(shell::resolveDosName(dataFile)) == EXDEV)
                return fittedMessage("The case directory ", caseDirectoryOf(casePath),
                                     " leads out of the drive (a symbolic link).");
            // Started anyway, the form would end at once with the lock's message.
            const std::optional<shell::LockHolder> holder =
                shell::editorLockHolder(casePath + std::string(form.extension));
            if (holder) return openElsewhere("", program, casePath, *holder);
        }
    } catch (const shell::FatalError&) {
        return "The case cannot be opened: check the drive letter and the directory.";
    }
    return {};
}

}  // namespace casedesk
