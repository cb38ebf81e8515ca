// Any "SETUP.DAT": the case path start-up builds from it, and the DOS name resolver on that path
// with a form's extension, in a package whose drives hold a few entries in mixed case.
//
// Properties: the case path has no trailing blank; a name is refused exactly when it holds a
// control character (its drive is used whatever the byte); an accepted name stays beneath its
// drive's directory (no empty, "." or ".." component, no control character); a component that names
// an existing entry but for case is that entry; and resolving the result again gives the result.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "case_settings.h"
#include "dos_path.h"
#include "fatal_error.h"
#include "fuzz_kit.h"
#include "record_file.h"
#include "test_package.h"

namespace {

namespace fs = std::filesystem;

char folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameButCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (folded(a[i]) != folded(b[i])) return false;
    return true;
}

bool isControl(unsigned char c) { return c < 32 || c == 127; }

// Drive C is drive/, D is drive/CASES; every other letter is the package directory.
std::string driveRoot(char letter) {
    const char* value = std::getenv((std::string("CASEDESK_DRIVE_") + folded(letter)).c_str());
    return value != nullptr ? value : ".";
}

// The components of `path` after `root`, which it must start with.
std::vector<std::string> componentsBelow(const std::string& path, const std::string& root) {
    fuzz::require(
        path.starts_with(root) && (path.size() == root.size() || path[root.size()] == '/'),
        "a name stays beneath its drive", path);
    std::vector<std::string> components;
    for (size_t start = root.size() + 1; start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

void checkResolved(const std::string& dosName) {
    bool control = false;
    for (unsigned char c : dosName) control = control || isControl(c);
    const char drive = dosName[0];
    const bool refusable = control;

    std::string path;
    try {
        path = shell::resolveDosPath(dosName);
    } catch (const shell::FatalError& error) {
        fuzz::require(refusable, "only a name with a control character is refused",
                      dosName + ": " + error.reason());
        return;
    }
    fuzz::require(!refusable, "a name with a control character is refused", dosName);

    const std::string root = driveRoot(drive);
    std::string below = root;
    for (const std::string& component : componentsBelow(path, root)) {
        fuzz::require(!component.empty() && component != "." && component != "..",
                      "a name stays beneath its drive", path);
        for (unsigned char c : component)
            fuzz::require(!isControl(c), "no control character reaches the host", path);
        std::error_code error;
        if (!fs::exists(fs::symlink_status(below + "/" + component, error)) &&
            fs::is_directory(below, error)) {
            for (const auto& entry : fs::directory_iterator(below, error))
                fuzz::require(!sameButCase(entry.path().filename().string(), component),
                              "a component that names an entry but for case is that entry",
                              path + " beside " + entry.path().string());
        }
        below += "/" + component;
    }

    const std::string again = std::string(1, dosName[0]) + ":" + path.substr(root.size());
    fuzz::require(shell::resolveDosPath(again) == path, "resolving a result gives it again",
                  again + " is not " + path);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static shell::testkit::TempPackage package;
    for (const char* directory : {"drive/CASES", "drive/cases/old", "drive/Data"})
        fs::create_directories(package.path() / directory);
    for (const char* file : {"drive/CASES/SMITH.I13", "drive/CASES/jones.i13", "drive/Data.I13"})
        shell::testkit::writeFile(package.path() / file, "");
    ::setenv("CASEDESK_DRIVE_C", (package.path() / "drive").c_str(), 1);
    ::setenv("CASEDESK_DRIVE_D", (package.path() / "drive/CASES").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    shell::testkit::writeFile(shell::kSetupFile, {reinterpret_cast<const char*>(data), size});
    shell::RecordFile setup = shell::RecordFile::open(shell::kSetupFile, shell::kSetupRecordLength,
                                                      shell::RecordFile::Use::ReadOnly);
    const std::string casePath = shell::buildCasePath(shell::parseSetupRecord(setup.read(1)));
    setup.close();

    fuzz::require(casePath.size() >= 3 && casePath.substr(1, 2) == ":\\",
                  "the case path starts with its drive", casePath);
    fuzz::require(casePath.back() != ' ', "the case path has no trailing blank", casePath);
    for (const char* extension : {".I13", ".in2", ""}) checkResolved(casePath + extension);
    return 0;
}
