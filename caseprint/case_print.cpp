#include "case_print.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "case_files.h"
#include "dos_path.h"
#include "fatal_error.h"
#include "file_size_signal.h"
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

// Writes the one line the exception being handled says; returns the status it ends a run with.
int reportFailure(std::ostream& err) {
    try {
        throw;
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

// Each case directory of a run, resolved once and read at most once however many of its cases
// are printed.
class Directories {
public:
    CaseDirectory& named(const std::string& dosDirectory) {
        std::unique_ptr<CaseDirectory>& directory = known_[dosDirectory];
        if (!directory) directory = std::make_unique<CaseDirectory>(dosDirectory);
        return *directory;
    }
    CaseDirectory& of(const std::string& casePath) {
        refuseUnnamable(casePath);
        return named(caseDirectoryOf(casePath));
    }

private:
    std::map<std::string, std::unique_ptr<CaseDirectory>> known_;
};

// "CASEPRINT: 12 of 1000 cases" on a terminal's standard error, rewritten in place, so that a
// long batch shows it is moving; taken away before any other line and at the end.
class Progress {
public:
    Progress(std::ostream& err, bool shown, size_t total)
        : err_(err), shown_(shown), total_(total) {}
    ~Progress() { clear(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void at(size_t number) {
        if (!shown_) return;
        const std::string line = std::string(kProgramName) + ": " + std::to_string(number) +
                                 " of " + std::to_string(total_) + " cases";
        err_ << '\r' + line << std::flush;
        width_ = line.size();
    }
    void clear() {
        if (width_ == 0) return;
        err_ << '\r' + std::string(width_, ' ') + '\r' << std::flush;
        width_ = 0;
    }

private:
    std::ostream& err_;
    bool shown_;
    size_t total_;
    size_t width_ = 0;
};

class CasePrint {
public:
    CasePrint(const Options& options, std::ostream& out, std::ostream& err, bool outClosed,
              bool errTerminal)
        : options_(options),
          out_(out),
          err_(err),
          outClosed_(outClosed),
          errTerminal_(errTerminal) {}

    int run() {
        // The day and the stamp before anything: a SOURCE_DATE_EPOCH that names no moment stops
        // a print before a case is read.
        if (options_.format == Format::Json) {
            stamp_ = exportStampNow();
        } else {
            date_ = printDateNow();
        }
        const std::vector<std::string> cases = casePaths();
        // A batch's document for standard output goes out a case at a time, each case whole; a
        // file is written whole, at the end, by one rename.
        const bool streamed = options_.batch() && options_.format != Format::Pdf &&
                              (!options_.output || options_.output == "-");
        Progress progress(err_, errTerminal_ && options_.batch(), cases.size());
        // A batch's PDFs are laid out on several threads, the slow part of a PDF, each written
        // and told in the order of the cases; one run-wide guard, as a thread's own would give
        // the signal back while another still writes.
        const shell::FileSizeSignalIgnored ignored;
        const size_t inFlight =
            options_.batch() ? std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4) : 1;
        if (options_.format == Format::Pdf && options_.batch() && !cases.empty()) {
            try {
                loadPdfFont();
            } catch (...) {
                fail(reportFailure(err_));
                return status_;
            }
        }
        std::vector<KeptCase> kept;
        for (size_t i = 0; i < cases.size(); ++i) {
            progress.at(i + 1);
            std::string part;
            try {
                CaseDirectory& directory = directories_.of(cases[i]);
                kept.push_back({cases[i], directory});
                part = printCase(cases[i], directory);
            } catch (...) {
                progress.clear();
                fail(reportFailure(err_));
                continue;
            }
            if (options_.format == Format::Pdf) {
                while (pdfs_.size() >= inFlight) finishPdf(progress);
                continue;
            }
            // Between cases: a form feed between pages, a comma between an array's elements.
            const char* separator = options_.format == Format::Text ? "\f" : ",\n";
            part.insert(0, printed_ == 0
                               ? options_.format == Format::Json && options_.batch() ? "[\n" : ""
                               : separator);
            ++printed_;
            if (streamed) {
                writeStandardOutput(out_, part, outClosed_);
            } else {
                document_ += part;
            }
        }
        while (!pdfs_.empty()) finishPdf(progress);
        progress.clear();
        if (options_.format == Format::Pdf || (!options_.batch() && status_ != 0)) return status_;
        std::string end;
        if (options_.format == Format::Json && options_.batch())
            end = printed_ == 0 ? "[]\n" : "\n]\n";
        if (streamed) {
            writeStandardOutput(out_, end, outClosed_);
            return status_;
        }
        try {
            deliver(document_ + end, kept);
        } catch (...) {
            fail(reportFailure(err_));
        }
        return status_;
    }

private:
    void fail(int status) { status_ = std::max(status_, status); }

    // The cases asked for, a case directory's in the order of its names; a directory that cannot
    // be listed is reported and the others go on.
    std::vector<std::string> casePaths() {
        if (options_.cases.empty()) return {selectedCasePath()};
        std::vector<std::string> paths;
        for (const CaseSource& source : options_.cases) {
            if (!source.directory) {
                paths.push_back(source.dosName);
                continue;
            }
            try {
                for (const std::string& name : directories_.named(source.dosName).caseNames())
                    paths.push_back(source.dosName + name);
            } catch (...) {
                fail(reportFailure(err_));
            }
        }
        return paths;
    }

    // The case's part of the document, made whole before any of it is written, so that a case
    // that fails leaves no part; a PDF is written here.
    std::string printCase(const std::string& casePath, CaseDirectory& directory) {
        const std::vector<LoadedForm> loaded = loadForms(casePath, options_.forms, directory);
        std::vector<PrintedForm> printed;
        for (const LoadedForm& form : loaded)
            printed.push_back(options_.format == Format::Json ? printFields(form)
                                                              : printForm(form));
        switch (options_.format) {
            case Format::Text:
                return textDocument({casePath, *date_}, printed);
            case Format::Json:
                return jsonDocument(casePath, printed, stamp_, options_.batch());
            case Format::Pdf:
                break;
        }
        // Where it goes, and whether it may go there, before it is laid out.
        const KeptCase kept[] = {{casePath, directory}};
        const Target target = targetOf(kept, casePath);
        const PrintHeading heading{casePath, *date_};
        const Paper paper = options_.paper;
        std::ostream* out = target.standardOutput ? &out_ : nullptr;
        const bool outClosed = outClosed_;
        pdfs_.push_back(
            std::async(options_.batch() ? std::launch::async : std::launch::deferred,
                       [heading, printed = std::move(printed), paper, target, out, outClosed] {
                           const std::string document = pdfDocument(heading, printed, paper);
                           if (out != nullptr) {
                               writeStandardOutput(*out, document, outClosed);
                               return std::string();
                           }
                           writeOutputFile(target.hostPath, target.shownName, document);
                           return target.hostPath;
                       }));
        return {};
    }

    // Waits for the oldest PDF, then says where it went: scripts need not work out where a
    // default name lands; a closed standard output asks for no such line, and the PDF is there
    // all the same.
    void finishPdf(Progress& progress) {
        std::future<std::string> pdf = std::move(pdfs_.front());
        pdfs_.pop_front();
        try {
            const std::string written = pdf.get();
            if (!written.empty() && !outClosed_) {
                const std::string path = fs::absolute(written).lexically_normal().string();
                writeStandardOutput(
                    out_, "PDF written to " + shell::escapeControlBytes(path, true) + "\n",
                    outClosed_);
            }
        } catch (...) {
            progress.clear();
            fail(reportFailure(err_));
        }
    }

    // Where a document goes: standard output, or a file that is none the run must keep.
    struct Target {
        bool standardOutput = false;
        std::string shownName, hostPath;
    };

    // Where the options send a finished document, or for a PDF without --output beside the
    // data files of `pdfCase`. Throws RefusedOutput for a file of the package or of `cases`.
    Target targetOf(std::span<const KeptCase> cases, const std::optional<std::string>& pdfCase) {
        if (options_.output == "-" || (!options_.output && !pdfCase)) return {true, {}, {}};
        // The path as given, or the PDF's DOS name beside the data files just read, which were
        // opened beneath the drive's directory.
        Target target;
        if (options_.output) {
            target.shownName = target.hostPath = *options_.output;
        } else {
            target.shownName = pdfNameOf(*pdfCase);
            CaseDirectory& directory = directories_.of(*pdfCase);
            const std::string leaf = caseNameOf(target.shownName);
            target.hostPath = directory.hostPathOf(directory.entryFor(leaf).value_or(leaf));
        }
        if (!keptFiles_) keptFiles_.emplace();
        keptFiles_->refuse(target.hostPath, target.shownName, cases);
        target.standardOutput = options_.output && !outClosed_ && isStandardOutput(target.hostPath);
        return target;
    }

    // Writes a finished text or JSON document where the options say.
    void deliver(const std::string& document, std::span<const KeptCase> cases) {
        const Target target = targetOf(cases, std::nullopt);
        if (target.standardOutput) {
            writeStandardOutput(out_, document, outClosed_);
        } else {
            writeOutputFile(target.hostPath, target.shownName, document);
        }
    }

    const Options& options_;
    std::ostream& out_;
    std::ostream& err_;
    const bool outClosed_;
    const bool errTerminal_;
    std::optional<PrintDate> date_;
    ExportStamp stamp_;
    Directories directories_;
    std::optional<KeptFiles> keptFiles_;
    std::string document_;  // text and JSON for a file: the cases printed so far
    std::deque<std::future<std::string>> pdfs_;  // PDFs being laid out and written, in order
    size_t printed_ = 0;
    int status_ = 0;
};

}  // namespace

std::string pdfNameOf(const std::string& casePath) { return casePath + ".PDF"; }

int runCasePrint(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
                 bool outClosed, bool errTerminal) {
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
            return CasePrint(options, out, err, outClosed, errTerminal).run();
        }
        return 0;
    } catch (...) {
        return reportFailure(err);
    }
}

}  // namespace caseprint
