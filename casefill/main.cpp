// CASEFILL: fills in the forms of a case from JSON, each value typed into its field by the form.
#include <iostream>
#include <string_view>
#include <vector>

#include "case_fill.h"
#include "process.h"

int main(int argc, char** argv) {
    shell::openMissingStandardDescriptors();
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return casefill::runCaseFill(arguments, std::cin, std::cout, std::cerr);
}
