/*
 * Takes a run from input text to saved data files in stages: the input is checked, the new records
 * are worked out in memory, then a report is printed or the forms save. `fill` drives the stages
 * and `FormFill` carries one form's state between them. Problems from parsing and from planning
 * share one list, and nothing goes further while it holds any. The reported record and the save
 * come from separate runs of the form, so both must queue the same keys.
 */
#include "case_fill.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <istream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "case_files.h"
#include "case_records.h"
#include "fatal_error.h"
#include "fill_input.h"
#include "fill_report.h"
#include "form_engine.h"
#include "form_record.h"
#include "form_registry.h"
#include "memory_backend.h"
#include "options.h"
#include "process.h"
#include "record_file.h"
#include "robot_keys.h"
#include "typed_fields.h"

namespace casefill {
namespace {

constexpr const char* kProgramName = "CASEFILL";

// The input file cannot be read: the message names it and the reason.
struct UnreadableInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string readInput(const std::string& name, std::istream& in) {
    if (name == "-") {
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad()) throw UnreadableInput("cannot read standard input");
        return text;
    }
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr) throw UnreadableInput("cannot read " + name + ": " + std::strerror(errno));
    std::string text;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    // The error number is copied before `fclose`, which may overwrite it. A zero count from
    // `fread` means either the end or a failure, and `ferror` tells them apart.
    const int error = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (error != 0) throw UnreadableInput("cannot read " + name + ": " + std::strerror(error));
    return text;
}

// One form to fill: its record as found, what to type, and the record typing it gives.
struct FormFill {
    const shell::FormDefinition* definition;
    CaseRecord loaded;
    std::vector<TypedField> typed;
    std::string record;              // as the save would write it
    std::vector<std::string> texts;  // the same split into the fields
};

// The form run on `record` on a console nobody sees, with the robot's keys.
std::string filledRecord(const shell::FormDefinition& definition, const CaseRecord& loaded,
                         const std::vector<TypedField>& typed) {
    shell::MemoryBackend backend;
    for (const shell::KeyInput& key : robotKeys(definition, typed)) backend.pushKey(key);
    shell::Console console(backend);
    // `loaded.record` is padded to the full length, so the size found on disk goes along to tell
    // how much the file really held.
    return shell::editRecord(console, definition, loaded.record, loaded.fileSize);
}

// Types the same keys as `filledRecord`, but gives the form the case path instead of a record, so
// that it works on the data file itself.
void fillForm(const shell::FormDefinition& definition, const std::vector<TypedField>& typed,
              const std::string& casePath) {
    shell::MemoryBackend backend;
    for (const shell::KeyInput& key : robotKeys(definition, typed)) backend.pushKey(key);
    shell::Console console(backend);
    shell::FormEngine(console, definition, casePath);
}

// Nothing to type, or a whole record that typing leaves as it is: the file is not touched.
bool needsSave(const FormFill& fill) {
    // The length test catches what the comparison cannot: a 30-byte file is padded with zeros when
    // loaded, so its record may equal the typed one while the file is still short. A missing file
    // has size 0 and is saved for the same reason.
    return !fill.typed.empty() && (fill.loaded.fileSize < fill.definition->recordLength ||
                                   fill.record != fill.loaded.record);
}

// The forms the input names (those of `options.forms` only, when any), each checked against its
// record; `problems` gets every value refused.
std::vector<FormFill> planFills(const FillInput& input, const Options& options,
                                const std::string& casePath, std::vector<std::string>& problems) {
    std::vector<FormFill> fills;
    std::vector<const shell::FormDefinition*> seen;
    for (const GivenForm& given : input.forms) {
        const shell::FormDefinition* definition = forms::find(given.program);
        if (definition == nullptr) {
            problems.push_back(given.program + ": no such form (" + forms::programNames() + ")");
            continue;
        }
        // Definitions are compared, not the names as written, so "SECFACTS" and "secfacts" in one
        // input count as the same form.
        if (std::find(seen.begin(), seen.end(), definition) != seen.end()) {
            problems.push_back(given.program + ": the input gives this form twice");
            continue;
        }
        // Noted before the `options.forms` filter, so a form given twice is refused even when it
        // was not asked for.
        seen.push_back(definition);
        if (!options.forms.empty() && std::find(options.forms.begin(), options.forms.end(),
                                                definition->program) == options.forms.end())
            continue;
        // The record comes first because the values are checked against the texts the opened form
        // holds. Refusals are collected, so one run reports those of several forms, but an
        // unreadable file throws and ends the planning at once.
        FormFill fill{definition, readCaseRecord(*definition, casePath), {}, {}, {}};
        TypedFields typed = typedFields(*definition, fill.loaded.fieldTexts, given.fields);
        problems.insert(problems.end(), typed.problems.begin(), typed.problems.end());
        fill.typed = std::move(typed.fields);
        fills.push_back(std::move(fill));
    }
    return fills;
}

int fill(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
    const FillInput input = readFillInput(readInput(options.input, in));
    std::vector<std::string> problems = input.problems;
    std::vector<FormFill> fills;
    std::string casePath;
    // An input that names no form needs no case, so none is looked up: `{}` ends with status 0 and
    // no output.
    if (!input.forms.empty()) {
        casePath = options.casePath ? *options.casePath : caseprint::selectedCasePath();
        fills = planFills(input, options, casePath, problems);
    }
    if (!problems.empty()) {
        for (const std::string& problem : problems)
            err << kProgramName << ": " << shell::escapeControlBytes(problem, true) << "\n";
        err << kProgramName << ": nothing was changed\n";
        return 2;
    }

    // Done for the whole list before the first save, so a form that fails here leaves the files
    // unchanged.
    for (FormFill& each : fills) {
        if (each.typed.empty()) {
            each.texts = each.loaded.fieldTexts;
        } else {
            each.record = filledRecord(*each.definition, each.loaded, each.typed);
            each.texts = shell::splitRecord(*each.definition, each.record);
        }
    }
    if (options.dryRun) {
        for (const FormFill& each : fills)
            for (const std::string& line : dryRunReport(*each.definition, each.loaded, each.texts))
                out << shell::escapeControlBytes(line, true) << "\n";
        return 0;
    }
    // Every lock is tried before the first form is saved, so that a case open in a form is
    // found before anything changes.
    for (const FormFill& each : fills)
        if (needsSave(each) && each.loaded.exists)
            shell::RecordFile::open(each.loaded.dosName, each.definition->recordLength,
                                    shell::RecordFile::Use::Edit)
                .close();
    for (const FormFill& each : fills) {
        const bool save = needsSave(each);
        if (save) fillForm(*each.definition, each.typed, casePath);
        // Flushed after each form, so if a later one throws, the output already names those that
        // were saved.
        out << shell::escapeControlBytes(
                   savedReport(*each.definition, each.loaded, each.texts, save), true)
            << "\n"
            << std::flush;
    }
    return 0;
}

}  // namespace

// Options are parsed in a `try` of their own because a usage error ends with status 2 and a hint,
// a failure of the run with 1. Help and version are answered before any input is read.
int runCaseFill(std::span<const std::string_view> arguments, std::istream& in, std::ostream& out,
                std::ostream& err) {
    Options options;
    try {
        options = parseOptions(arguments);
    } catch (const UsageError& error) {
        err << kProgramName << ": " << shell::escapeControlBytes(error.what(), true) << "\n"
            << "Try 'CASEFILL --help'.\n";
        return 2;
    }
    try {
        if (options.help) {
            out << usage();
            return 0;
        }
        if (options.version) {
            out << kProgramName << " " << CASEDESK_VERSION << "\n";
            return 0;
        }
        return fill(options, in, out, err);
    } catch (const shell::FatalError& error) {
        err << shell::fatalErrorLine(kProgramName, error);
    } catch (const std::exception& error) {
        err << kProgramName << ": " << shell::escapeControlBytes(error.what(), true) << "\n";
    }
    return 1;
}

}  // namespace casefill
