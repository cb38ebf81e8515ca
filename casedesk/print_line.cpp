#include "print_line.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dos_path.h"
#include "fatal_error.h"
#include "message_row.h"
#include "process.h"

namespace casedesk {
namespace {

constexpr const char* kPrinter = "CASEPRINT";

}  // namespace

std::string printCase(const CaseSelection& selection, std::string_view program) {
    const std::string casePath = casePathOf(selection);
    std::string errors;
    int status = 0;
    try {
        // Where CASEPRINT puts a case's PDF when it is given no output of its own; one form's
        // goes beside it under a name of its own.
        std::string pdf = casePath;
        if (!program.empty()) pdf.append(".").append(program);
        const std::filesystem::path written = shell::resolveDosPath(pdf.append(".PDF"));
        std::vector<std::string> arguments{"--case", casePath, "--format", "pdf"};
        if (!program.empty())
            arguments.insert(arguments.end(), {"--output", written.string(), std::string(program)});
        // A program of its own, so the launcher that every form hands back to loads no PDF
        // library to start.
        status = shell::runToEnd(kPrinter, arguments, errors);
        if (status == 0) {
            return fittedMessage("PDF written to ",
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
