// CASEFILL's command line: which case, where the data comes from, whether to change anything, and
// which forms.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace casefill {

struct Options {
    bool help = false;
    bool version = false;                 // --version: the program's name and version
    std::optional<std::string> casePath;  // --case, a DOS name; else the case "SETUP.DAT" selects
    std::string input = "-";              // --input, a host path ("-": standard input)
    bool dryRun = false;                  // --dry-run: say what would change, change nothing
    std::vector<std::string_view>
        forms;  // the programs named, as the forms' definitions spell them
};

// A command line CASEFILL cannot run: the message says what is wrong with it.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The usage text --help prints.
std::string usage();

// Reads the arguments after the program name. Options and form names may come in any order;
// "--opt value" and "--opt=value" both work and "--" ends the options. Throws UsageError.
Options parseOptions(std::span<const std::string_view> arguments);

}  // namespace casefill
