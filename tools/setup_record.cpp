// Writes a "SETUP.DAT" record for a case to standard output, the 91 bytes the programs read, for
// the scripts that lay out a package (the demo, the end-to-end tests) and so never spell out its
// layout themselves.
//
//     setup_record DRIVE DIRECTORY NAME [UNUSED]
//
// UNUSED: up to 22 bytes for the fields the forms never read (8 after the directory, then 2 and
// 12 after the name); blank by default.
#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>

#include "case_settings.h"

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::cerr << "usage: setup_record DRIVE DIRECTORY NAME [UNUSED]\n";
        return 2;
    }
    std::string record = shell::formatSetupRecord(argv[1], argv[2], argv[3]);
    if (argc == 5) {
        std::string unused(argv[4]);
        unused.resize(22, ' ');
        record.replace(61, 8, unused.substr(0, 8));
        record.replace(77, 14, unused.substr(8, 14));
    }
    std::cout << record;
    return std::cout.flush() ? 0 : 1;
}
