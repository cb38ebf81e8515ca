#include "print_line.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "dos_path.h"
#include "fatal_error.h"
#include "message_row.h"
#include "process.h"

namespace casedesk {
namespace {

constexpr const char* kPrinter = "CASEPRINT";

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
            return fittedMessage("Printed to ",
                                 std::filesystem::absolute(written).lexically_normal().string());
        }
    } catch (const shell::FatalError& error) {
        return fittedMessage("Not printed: ", error.dosName(), ": " + error.reason());
    }
    const std::string said = errors.substr(0, errors.find('\n'));
    if (const std::optional<shell::FatalError> error = shell::fatalErrorOfLine(kPrinter, said))
        return fittedMessage("Not printed: ", error->dosName(), ": " + error->reason());
    return fittedMessage("Not printed: ", said.empty()
                                              ? std::string(kPrinter) + " ended with status " +
                                                    std::to_string(status)
                                              : said);
}

}  // namespace casedesk
