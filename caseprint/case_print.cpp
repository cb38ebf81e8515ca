#include "case_print.h"

#include <exception>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "case_files.h"
#include "dos_path.h"
#include "fatal_error.h"
#include "json_export.h"
#include "options.h"
#include "output_file.h"
#include "output_target.h"
#include "pdf_export.h"
#include "print_date.h"
#include "printed_pages.h"
#include "process.h"
#include "text_export.h"

namespace caseprint {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProgramName = "CASEPRINT";

std::string documentOf(const Options& options, const std::string& casePath) {
    std::vector<PrintedForm> printed;
    for (const LoadedForm& loaded : loadForms(casePath, options.forms))
        printed.push_back(printForm(loaded));
    switch (options.format) {
        case Format::Text:
            return textDocument({casePath, printDateNow()}, printed);
        case Format::Json:
            return jsonDocument(casePath, printed, exportStampNow());
        case Format::Pdf:
            break;
    }
    return pdfDocument({casePath, printDateNow()}, printed, options.paper);
}

// Everything is made before anything is written, so a failure leaves no part of a document.
// Returns the host path of the file written, or "" when the document went to `out`.
std::string print(const Options& options, std::ostream& out, bool outClosed) {
    const std::string casePath = options.casePath ? *options.casePath : selectedCasePath();
    const std::string document = documentOf(options, casePath);
    if (options.output == "-" || (!options.output && options.format != Format::Pdf)) {
        writeStandardOutput(out, document, outClosed);
        return {};
    }
    // The path as given, or the PDF's DOS name beside the data files just read, which were opened
    // beneath the drive's directory.
    const std::string shownName = options.output ? *options.output : pdfNameOf(casePath);
    const std::string hostPath =
        options.output ? *options.output : shell::resolveDosPath(shownName);
    refuseKeptFile(hostPath, shownName, casePath);
    if (options.output && !outClosed && isStandardOutput(hostPath)) {
        writeStandardOutput(out, document, outClosed);
        return {};
    }
    writeOutputFile(hostPath, shownName, document);
    return hostPath;
}

}  // namespace

std::string pdfNameOf(const std::string& casePath) { return casePath + ".PDF"; }

int runCasePrint(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
                 bool outClosed) {
    Options options;
    try {
        options = parseOptions(arguments);
    } catch (const UsageError& error) {
        err << kProgramName << ": " << shell::escapeControlBytes(error.what(), true) << "\n"
            << "Try 'CASEPRINT --help'.\n";
        return 2;
    }
    try {
        if (options.help) {
            writeStandardOutput(out, usage(), outClosed);
        } else if (options.version) {
            writeStandardOutput(out, std::string(kProgramName) + " " + CASEDESK_VERSION + "\n",
                                outClosed);
        } else {
            const std::string written = print(options, out, outClosed);
            // Scripts need not work out where a default name lands; a closed standard output asks
            // for no such line, and the PDF is there all the same.
            if (options.format == Format::Pdf && !written.empty() && !outClosed) {
                const std::string path = fs::absolute(written).lexically_normal().string();
                writeStandardOutput(
                    out, "PDF written to " + shell::escapeControlBytes(path, true) + "\n",
                    outClosed);
            }
        }
        return 0;
    } catch (const BadSourceDate& error) {
        err << kProgramName << ": " << shell::escapeControlBytes(error.what(), true) << "\n";
        return 2;
    } catch (const RefusedOutput& error) {
        err << kProgramName << ": " << shell::escapeControlBytes(error.what(), true) << "\n";
        return 2;
    } catch (const shell::FatalError& error) {
        err << shell::fatalErrorLine(kProgramName, error);
    } catch (const std::exception& error) {
        err << kProgramName << ": " << shell::escapeControlBytes(error.what(), true) << "\n";
    }
    return 1;
}

}  // namespace caseprint
