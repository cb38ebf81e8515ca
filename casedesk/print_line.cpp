#include "print_line.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "dos_path.h"
#include "fatal_error.h"
#include "process.h"

namespace casedesk {
namespace {

// The menu's message row, from column 3 to 80.
constexpr size_t kMessageWidth = 78;
constexpr const char* kPrinter = "CASEPRINT";

// A name too long for the row between `prefix` and `suffix` keeps its end, which names the case's
// directory and file.
std::string fitted(const std::string& prefix, const std::string& name,
                   const std::string& suffix = "") {
    const size_t room = kMessageWidth - std::min(kMessageWidth, prefix.size() + suffix.size());
    if (name.size() <= room) return prefix + name + suffix;
    constexpr std::string_view kCut = "...";
    const size_t kept = room > kCut.size() ? room - kCut.size() : 0;
    return prefix + std::string(kCut) + name.substr(name.size() - kept) + suffix;
}

}  // namespace

std::string printCase(const CaseSelection& selection) {
    const std::string casePath = casePathOf(selection);
    std::string errors;
    int status = 0;
    try {
        // A program of its own, so the launcher that every form hands back to loads no PDF
        // library to start.
        status = shell::runToEnd(kPrinter, {"--case", casePath, "--format", "pdf"}, errors);
        if (status == 0) {
            // Where CASEPRINT puts a case's PDF when it is given no output of its own.
            const std::filesystem::path written = shell::resolveDosPath(casePath + ".PDF");
            return fitted("Printed to ",
                          std::filesystem::absolute(written).lexically_normal().string());
        }
    } catch (const shell::FatalError& error) {
        return fitted("Not printed: ", error.dosName(), ": " + error.reason());
    }
    const std::string said = errors.substr(0, errors.find('\n'));
    if (const std::optional<shell::FatalError> error = shell::fatalErrorOfLine(kPrinter, said))
        return fitted("Not printed: ", error->dosName(), ": " + error->reason());
    return fitted("Not printed: ", said.empty() ? std::string(kPrinter) + " ended with status " +
                                                      std::to_string(status)
                                                : said);
}

}  // namespace casedesk
