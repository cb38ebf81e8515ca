/*
 * Turns the command line into an Options value and holds the help text. parseOptions reads the
 * arguments from left to right: form names go to the form registry, and options with a value share
 * one path for both spellings, "--name value" and "--name=value". Values from a fixed set are
 * looked up in a Choices table. Bad input leaves as a UsageError that carries the message.
 */
#include "options.h"

#include <algorithm>
#include <array>

#include "form_registry.h"

namespace caseprint {

// The form names come from the registry, so the help follows it; a single name has no separator to
// replace.
std::string usage() {
    std::string names = forms::programNames();
    // "A, B, C or D"
    if (const size_t last = names.rfind(", "); last != std::string::npos)
        names.replace(last, 2, " or ");
    return "usage: CASEPRINT [--case NAME]... [--cases DIR]... [--format text|json|pdf] [--output "
           "FILE]\n"
           "                 [--paper letter|a4] [FORM...]\n"
           "Prints the forms of a case as the screens show them (text, 80 columns, a form feed "
           "between\n"
           "pages), exports their fields (json), or lays the pages out on paper (pdf).\n"
           "  --case NAME      the case as a DOS name (C:\\CASES\\SMITH); default: the one "
           "SETUP.DAT\n"
           "                   selects; again for more cases\n"
           "  --cases DIR      every case of a case directory (C:\\CASES\\), by name\n"
           "  --format FORMAT  text (the default), json or pdf\n"
           "  --output FILE    the file to write (\"-\": standard output); default: standard "
           "output,\n"
           "                   for pdf the case's own NAME.PDF beside its data files\n"
           "  --paper PAPER    letter (the default) or a4, for pdf\n"
           "  FORM             " +
           names +
           ", in any case; default: every\n"
           "                   form whose data file the case has\n"
           "  --help           this text\n"
           "  --version        the program's name and version\n"
           "Several cases make one document, the cases one after another (json: an array of "
           "them),\n"
           "and one PDF each beside its data files; a case that fails is reported, the others "
           "printed.\n"
           "The pages bear today's date; SOURCE_DATE_EPOCH (seconds since 1970, UTC) fixes it.\n";
}

namespace {

// One table serves both the lookup and the error text, so a spelling added here is accepted and
// listed at once.
template <typename Value, size_t N>
struct Choices {
    std::string_view option;
    std::array<std::pair<std::string_view, Value>, N> names;

    // Matches the exact spelling, case included. For --paper, "legal" throws: --paper takes
    // letter, a4, not "legal".
    Value of(std::string_view name) const {
        for (const auto& [spelling, value] : names)
            if (spelling == name) return value;
        std::string known;
        for (const auto& [spelling, value] : names)
            known += (known.empty() ? "" : ", ") + std::string(spelling);
        throw UsageError(std::string(option) + " takes " + known + ", not \"" + std::string(name) +
                         "\"");
    }
};

constexpr Choices<Format, 3> kFormats{
    "--format", {{{"text", Format::Text}, {"json", Format::Json}, {"pdf", Format::Pdf}}}};
constexpr Choices<Paper, 2> kPapers{"--paper", {{{"letter", Paper::Letter}, {"a4", Paper::A4}}}};

}  // namespace

// Repeated --case and --cases add up in the order given, while a later --format, --output or
// --paper replaces the earlier one. --help does not end the loop, so a bad argument after it still
// throws.
Options parseOptions(std::span<const std::string_view> arguments) {
    Options options;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // After "--" even a name with a leading dash is a form. The "-" of "--output -" does not
        // come here, as the option has already consumed it.
        if (optionsEnded || !argument.starts_with("-") || argument == "-") {
            if (std::string why = forms::addNamedForm(options.forms, argument); !why.empty())
                throw UsageError(why);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            continue;
        }
        if (argument == "--version") {
            options.version = true;
            continue;
        }
        // Only the first '=' splits: "--output=a=b" names the file "a=b". Without one, substr up
        // to npos keeps the whole argument.
        const size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        std::string_view value;
        // Checked before a value is taken, so the last else below can only mean --paper.
        if (name != "--case" && name != "--cases" && name != "--format" && name != "--output" &&
            name != "--paper")
            throw UsageError("unknown option \"" + std::string(argument) + "\"");
        if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // Stepping i keeps the loop from reading the value again as a form name.
            value = arguments[++i];
        } else {
            throw UsageError(std::string(name) + " needs a value");
        }
        if (name == "--case") {
            if (value.empty()) throw UsageError("no case name given to --case");
            options.cases.push_back({false, std::string(value)});
        } else if (name == "--cases") {
            // An empty name must stop here: size() - 1 below would wrap to npos and equal the
            // failed search, so no backslash would be added.
            if (value.empty()) throw UsageError("no case directory given to --cases");
            std::string directory(value);
            // "C:\CASES" is the directory too: its cases are "C:\CASES\NAME".
            if (directory.find_last_of("\\/:") != directory.size() - 1) directory += '\\';
            options.cases.push_back({true, std::move(directory)});
        } else if (name == "--format") {
            options.format = kFormats.of(value);
        } else if (name == "--output") {
            if (value.empty()) throw UsageError("--output needs a file name");
            options.output = std::string(value);
        } else {
            options.paper = kPapers.of(value);
        }
    }
    // Waits for the end of the loop because the three options may come in any order.
    if (options.format == Format::Pdf && options.output && options.batch())
        throw UsageError("--output names one file, and several cases make one PDF each");
    return options;
}

// A directory counts as several cases even if it holds one, since the arguments alone do not tell.
bool Options::batch() const {
    return cases.size() > 1 ||
           std::any_of(cases.begin(), cases.end(),
                       [](const CaseSource& source) { return source.directory; });
}

}  // namespace caseprint
