#include "case_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "case_settings.h"
#include "dos_path.h"
#include "fatal_error.h"
#include "file_start.h"

namespace caseprint {
namespace {

namespace fs = std::filesystem;

// Record 1 of the form's file, code 0 where the file ends, as the forms read it; nothing when the
// case has no such file.
std::optional<LoadedForm> load(const shell::FormDefinition& form, const std::string& casePath) {
    const std::string dosName = casePath + std::string(form.extension);
    const auto length = static_cast<size_t>(form.recordLength);
    std::optional<shell::FileStart> start = shell::readFileStart(dosName, length);
    if (!start) return std::nullopt;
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

std::string caseNameOf(std::string_view casePath) {
    const size_t separator = casePath.find_last_of("\\/:");
    return std::string(separator == std::string_view::npos ? casePath
                                                           : casePath.substr(separator + 1));
}

std::vector<LoadedForm> loadForms(const std::string& casePath,
                                  std::span<const std::string_view> programs) {
    // Refuses what names no file (a control character, no drive letter) before any form's file
    // is looked for.
    const std::string caseHost = shell::resolveDosPath(casePath);
    std::vector<LoadedForm> loaded;
    for (const std::string_view program : programs) {
        const shell::FormDefinition& form = *forms::find(program);
        std::optional<LoadedForm> one = load(form, casePath);
        if (!one) {
            const std::string dosName = casePath + std::string(form.extension);
            throw shell::FatalError("cannot open", dosName, shell::resolveDosPath(dosName),
                                    std::strerror(ENOENT));
        }
        loaded.push_back(std::move(*one));
    }
    if (!programs.empty()) return loaded;

    for (const shell::FormDefinition* form : forms::all())
        if (std::optional<LoadedForm> one = load(*form, casePath))
            loaded.push_back(std::move(*one));
    if (loaded.empty()) {
        std::error_code error;
        const bool directory = fs::is_directory(fs::path(caseHost).parent_path(), error);
        throw shell::FatalError("cannot open", casePath, caseHost,
                                directory ? "the case has no data file of any form"
                                          : "the case directory does not exist");
    }
    return loaded;
}

}  // namespace caseprint
