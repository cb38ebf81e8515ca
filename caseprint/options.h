// CASEPRINT's command line: which case, which forms, in which format, to where.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace caseprint {

enum class Format { Text, Json, Pdf };
enum class Paper { Letter, A4 };

// Where the cases printed come from: one case, or every case of a case directory.
struct CaseSource {
    bool directory;       // --cases
    std::string dosName;  // the case, or the directory ending in a separator ("C:\CASES\")
    bool operator==(const CaseSource&) const = default;
};

struct Options {
    bool help = false;
    bool version = false;  // --version: the program's name and version, nothing else
    // --case and --cases in the order given, DOS names; none: the case "SETUP.DAT" selects.
    std::vector<CaseSource> cases;
    Format format = Format::Text;
    std::optional<std::string> output;  // --output, a host path ("-": standard output)
    Paper paper = Paper::Letter;
    std::vector<std::string_view> forms;  // the programs named, as the forms table spells them

    // Several cases asked for (--case more than once, or --cases): text and JSON make one
    // document of them, a JSON array, and each PDF goes beside its case's files. One case or none
    // makes the document of one case.
    bool batch() const;
};

// A command line CASEPRINT cannot run: the message says what is wrong with it.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The usage text --help prints, one line per option.
std::string usage();

// Reads the arguments after the program name. Options and form names may come in any order;
// "--opt value" and "--opt=value" both work and "--" ends the options. A form named twice is
// printed once. Throws UsageError, also for --output with the PDFs of several cases.
Options parseOptions(std::span<const std::string_view> arguments);

}  // namespace caseprint
