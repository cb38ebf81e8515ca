#include "output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "fatal_error.h"

namespace caseprint {
namespace {

namespace fs = std::filesystem;

// A name beside the target that no one else uses: created exclusively, so an existing file or a
// link planted under the name is never written through.
std::FILE* createBeside(const std::string& hostPath, std::string& temporary) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = hostPath + ".tmp" + std::to_string(random() % 1000000);
        if (std::FILE* file = std::fopen(temporary.c_str(), "wbx")) return file;
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}

}  // namespace

void writeOutputFile(const std::string& hostPath, const std::string& shownName,
                     std::string_view bytes) {
    const std::string shownHost = shownName == hostPath ? "" : hostPath;
    std::string temporary;
    std::FILE* file = createBeside(hostPath, temporary);
    if (file == nullptr)
        throw shell::FatalError("cannot write", shownName, shownHost, std::strerror(errno));
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // On the disk before the rename: after a crash the name holds the old file or the new one,
    // never an empty one.
    written = std::fflush(file) == 0 && ::fsync(fileno(file)) == 0 && written;
    int error = written ? 0 : errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    std::error_code renameError;
    if (written) {
        fs::rename(temporary, hostPath, renameError);
        if (!renameError) return;
    }
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw shell::FatalError("cannot write", shownName, shownHost,
                            renameError ? renameError.message() : std::strerror(error));
}

}  // namespace caseprint
