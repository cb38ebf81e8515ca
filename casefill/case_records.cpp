#include "case_records.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "dos_path.h"
#include "fatal_error.h"
#include "file_start.h"
#include "form_opening.h"
#include "memory_backend.h"

namespace casefill {
namespace {

// The form's open creates a missing file only in a directory that is there; it fails with this
// where the case directory (or the way to it) is not.
void requireDirectoryOf(const std::string& dosName) {
    const shell::ResolvedPath resolved = shell::resolveDosName(dosName);
    std::string leaf;
    int directory;
    do {
        directory = shell::openDirectoryOf(resolved, leaf);
    } while (directory < 0 && errno == EINTR);
    if (directory >= 0) {
        ::close(directory);
        return;
    }
    const int error = errno;
    throw shell::FatalError("cannot open", dosName, resolved.path(),
                            error == EXDEV
                                ? "a symbolic link on the way is absolute or leads out of the drive"
                                : std::strerror(error));
}

}  // namespace

CaseRecord readCaseRecord(const shell::FormDefinition& definition, const std::string& casePath) {
    CaseRecord loaded;
    loaded.dosName = casePath + std::string(definition.extension);
    const auto length = static_cast<size_t>(definition.recordLength);
    std::optional<shell::FileStart> start = shell::readFileStart(loaded.dosName, length);
    if (start) {
        loaded.exists = true;
        loaded.hostPath = start->hostPath;
        loaded.record = std::move(start->bytes);
        loaded.fileSize = start->size;
    } else {
        requireDirectoryOf(loaded.dosName);
        loaded.hostPath = shell::resolveDosPath(loaded.dosName);
    }
    loaded.record.resize(length, '\0');

    // The form's own opening on a console nobody sees: the texts after a new record's defaults
    // and the form's load hook, as the user would find them.
    shell::MemoryBackend backend;
    shell::Console console(backend);
    const shell::FormOpening opening(console, definition);
    loaded.fieldTexts = opening.open(loaded.record, loaded.fileSize).fieldTexts;
    return loaded;
}

}  // namespace casefill
