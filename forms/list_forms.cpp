// Writes the header the launcher lists the forms from: each form's program, menu title, data-file
// extension and record length, taken from its definition, so that the launcher knows the forms
// (and finds what they kept beside their data files) without linking them; and the same
// list as lines of tab-separated fields (program, title, data-file extension, record length) for
// the test scripts.
//
//     list_forms OUTPUT.h OUTPUT.tsv
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "form_registry.h"

namespace {

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: list_forms OUTPUT.h OUTPUT.tsv\n";
        return 2;
    }
    std::ofstream out(argv[1]);
    out << "// Written by list_forms from the forms' definitions.\n"
           "#pragma once\n\n#include <array>\n#include <string_view>\n\nnamespace forms {\n\n"
           "struct FormProgram {\n"
           "    std::string_view program;  // the program file, in the package directory\n"
           "    std::string_view menuTitle;\n"
           "    std::string_view extension;  // of its data file, appended to the case path\n"
           "    int recordLength;\n};\n\n"
           "inline constexpr std::array<FormProgram, "
        << forms::all().size() << "> kFormPrograms{{\n";
    for (const shell::FormDefinition* form : forms::all())
        out << "    {" << quoted(form->program) << ", " << quoted(form->menuTitle) << ", "
            << quoted(form->extension) << ", " << form->recordLength << "},\n";
    out << "}};\n\n}  // namespace forms\n";
    out.close();
    std::ofstream table(argv[2]);
    for (const shell::FormDefinition* form : forms::all())
        table << form->program << '\t' << form->title << '\t' << form->extension << '\t'
              << form->recordLength << '\n';
    table.close();
    return out && table ? 0 : 1;
}
