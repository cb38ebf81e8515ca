// For tests: a temporary package directory, and reading and writing whole files.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "case_settings.h"

namespace shell::testkit {

// A new empty directory under /tmp, made the current directory for the object's life (help files
// and the shared files are looked up there), with drive C mapped to it or left to default to it.
// Everything is put back and the directory removed at the end.
class TempPackage {
public:
    enum class DriveC { Unset, Here };

    explicit TempPackage(DriveC driveC = DriveC::Unset) {
        std::string pattern = (std::filesystem::temp_directory_path() / "package.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
        if (const char* value = std::getenv("CASEDESK_DRIVE_C")) savedDriveC_ = value;
        if (driveC == DriveC::Here)
            ::setenv("CASEDESK_DRIVE_C", path_.c_str(), 1);
        else
            ::unsetenv("CASEDESK_DRIVE_C");
    }
    ~TempPackage() {
        if (savedDriveC_)
            ::setenv("CASEDESK_DRIVE_C", savedDriveC_->c_str(), 1);
        else
            ::unsetenv("CASEDESK_DRIVE_C");
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempPackage(const TempPackage&) = delete;
    TempPackage& operator=(const TempPackage&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
    std::optional<std::string> savedDriveC_;
};

// A "SETUP.DAT" record for a case, the bytes the forms never read (fields 3, 5 and 6: 8, 2 and 12
// bytes) as given, blank by default.
inline std::string setupRecordFor(std::string_view drive, std::string_view directory,
                                  std::string_view name, std::string_view field3 = "",
                                  std::string_view field5 = "", std::string_view field6 = "") {
    std::string record = formatSetupRecord(drive, directory, name);
    record.replace(61, std::min<size_t>(field3.size(), 8), field3.substr(0, 8));
    record.replace(77, std::min<size_t>(field5.size(), 2), field5.substr(0, 2));
    record.replace(79, std::min<size_t>(field6.size(), 12), field6.substr(0, 12));
    return record;
}

inline void writeFile(const std::filesystem::path& name, std::string_view bytes) {
    std::ofstream(name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string readFile(const std::filesystem::path& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace shell::testkit
