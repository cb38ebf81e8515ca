/*
 * Turns the command line into an Options value in one pass from left to right, and words the usage
 * text. The first argument that cannot be used ends the pass with a UsageError, so a caller gets
 * either complete options or a message. Asking for help or the version only sets a flag: the
 * arguments after it are still checked.
 */
#include "options.h"

#include "form_registry.h"

namespace casefill {

std::string usage() {
    return "usage: CASEFILL [--case NAME] [--input FILE] [--dry-run] [FORM...]\n"
           "Fills in the forms of a case from JSON, each value typed into its field by the form "
           "itself:\n"
           "CASEPRINT's JSON export, or {\"WAGEPLAN\": {\"food\": 400, \"otherIncomeDescription\": "
           "\"...\"}}.\n"
           "  --case NAME   the case as a DOS name (C:\\CASES\\SMITH); default: the one SETUP.DAT "
           "selects\n"
           "  --input FILE  the JSON to read (\"-\", the default: standard input)\n"
           "  --dry-run     list each field that would change, and change nothing\n"
           "  FORM          " +
           forms::programNames() +
           ", in any case: only these of the forms\n"
           "                the input names; default: every one it names\n"
           "  --help        this text\n"
           "  --version     the program's name and version\n"
           "Exit status: 0 done, 1 a file that cannot be opened, read or written, 2 a wrong "
           "command line\n"
           "or input that is refused (nothing is changed then).\n";
}

Options parseOptions(std::span<const std::string_view> arguments) {
    Options options;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Form names may stand between options. After "--" even an argument that begins with a
        // dash is taken as a form name.
        if (optionsEnded || !argument.starts_with("-") || argument == "-") {
            if (std::string why = forms::addNamedForm(options.forms, argument); !why.empty())
                throw UsageError(why);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--dry-run") {
            options.dryRun = true;
        } else {
            const size_t equals = argument.find('=');
            // Without an equals sign substr gets npos and the name is the whole argument.
            // "--dry-run=1" ends up here too and is refused, since only the two options that take
            // a value are known at this point.
            const std::string_view name = argument.substr(0, equals);
            if (name != "--case" && name != "--input")
                throw UsageError("unknown option \"" + std::string(argument) + "\"");
            std::string_view value;
            if (equals != std::string_view::npos) {
                value = argument.substr(equals + 1);
            } else if (i + 1 < arguments.size()) {
                // The next argument is taken whatever it looks like, which lets "--input -" work;
                // the increment keeps the loop from reading it again as a form.
                value = arguments[++i];
            } else {
                throw UsageError(std::string(name) + " needs a value");
            }
            // Catches both "--case=" and an empty argument after "--case". When an option is
            // repeated, the last value stands.
            if (value.empty())
                throw UsageError(name == "--case" ? "no case name given to --case"
                                                  : "--input needs a file name");
            if (name == "--case")
                options.casePath = std::string(value);
            else
                options.input = std::string(value);
        }
    }
    return options;
}

}  // namespace casefill
