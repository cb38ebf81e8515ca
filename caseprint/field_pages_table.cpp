// Writes the pages of every form's fields (pagesShowingFields) as a table for the program, so
// that an export never draws a form to find them: field_pages_table OUTPUT.
#include <fstream>
#include <iostream>
#include <string>

#include "field_pages.h"
#include "form_registry.h"

// Walks the registered forms once and builds two texts side by side: a constexpr mask array per
// form, and the rows that tie each program name to its array. The output file is opened only after
// the last form has succeeded, so a form with too many pages leaves an earlier table untouched.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: field_pages_table OUTPUT\n";
        return 2;
    }
    std::string table;
    std::string forms;
    for (const shell::FormDefinition* form : forms::all()) {
        const std::string name = "kPagesOf" + std::string(form->program);
        table += "constexpr uint32_t " + name + "[] = {";
        for (const std::vector<int>& pages : caseprint::pagesShowingFields(*form)) {
            uint32_t mask = 0;
            for (const int page : pages) {
                if (page < 1 || page > 32) {
                    std::cerr << "field_pages_table: " << form->program << " has over 32 pages\n";
                    return 1;
                }
                // Pages 1 and 3 give 1 | 4 = 5; a field on no page keeps 0.
                mask |= uint32_t{1} << (page - 1);
            }
            table += std::to_string(mask) + "u, ";
        }
        table += "};\n";
        forms += "    {\"" + std::string(form->program) + "\", " + name + "},\n";
    }
    std::ofstream out(argv[1]);
    out << table << "constexpr caseprint::BuiltFieldPages kBuiltFieldPages[] = {\n"
        << forms << "};\n";
    // Closing flushes what is still buffered, so the check below sees a late write error as well
    // as a failed open.
    out.close();
    if (!out) {
        std::cerr << "field_pages_table: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
