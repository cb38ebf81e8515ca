#include "print_line.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "case_print.h"
#include "fatal_error.h"

namespace casedesk {
namespace {

// The menu's message row, from column 3 to 80.
constexpr size_t kMessageWidth = 78;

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
    try {
        const std::filesystem::path written = caseprint::printCaseToPdf(casePathOf(selection));
        return fitted("Printed to ",
                      std::filesystem::absolute(written).lexically_normal().string());
    } catch (const shell::FatalError& error) {
        return fitted("Not printed: ", error.dosName(), ": " + error.reason());
    } catch (const std::exception& error) {
        return std::string("Not printed: ") + error.what();
    }
}

}  // namespace casedesk
