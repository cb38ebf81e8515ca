// CASEPRINT: prints, exports or lays out as PDF the forms of a case, as their screens show them.
#include <unistd.h>

#include <iostream>
#include <string_view>
#include <vector>

#include "case_print.h"
#include "output_file.h"
#include "process.h"

int main(int argc, char** argv) {
    // Before /dev/null takes the place of a closed standard output, where a document would vanish.
    const bool outClosed = caseprint::standardOutputClosed();
    shell::openMissingStandardDescriptors();
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return caseprint::runCasePrint(arguments, std::cout, std::cerr, outClosed,
                                   ::isatty(STDERR_FILENO) == 1);
}
