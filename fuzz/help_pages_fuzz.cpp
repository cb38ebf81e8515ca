// The help menu and its two pages on any help file, with a form's item help table.
//
// Input: byte 0 chooses the form, bytes 1 and 2 the page and field numbers, byte 3 how many keys
// follow (at most 15, fuzz_kit.h), then the keys; the rest is the help file, both the general one
// and the form's.
//
// Properties: help draws only on rows 4 to 24; a page shown holds each of its records exactly as
// the file has it (blanks where the file ends); every help file opened is closed again; Esc ends
// the menu.
#include <filesystem>
#include <map>
#include <string>

#include "form_registry.h"
#include "fuzz_kit.h"
#include "help.h"
#include "scan_codes.h"
#include "startup.h"
#include "test_package.h"

namespace {

constexpr size_t kRecordLength = 80;

std::string recordOf(std::string_view file, int16_t number) {
    std::string record(kRecordLength, ' ');
    const size_t start = static_cast<size_t>(number - 1) * kRecordLength;
    if (number >= 1 && start < file.size()) {
        const std::string_view held = file.substr(start, kRecordLength);
        record.replace(0, held.size(), held);
    }
    return record;
}

// The rows a page shows, each with the record it must show as the file has it.
using PageRows = std::map<int, std::string>;

PageRows generalPage(std::string_view file) {
    PageRows rows;
    for (int16_t number = 1; number <= 10; ++number) rows[9 + number] = recordOf(file, number);
    return rows;
}

PageRows itemPage(std::string_view file, const shell::ItemHelpTable& table, int16_t page,
                  int16_t field) {
    PageRows rows;
    if (table.headingShown) rows[5] = recordOf(file, 1);
    for (const shell::HelpLine& line : shell::helpLinesFor(table.pageEntries, page))
        rows[line.row] = recordOf(file, line.record);
    for (const shell::HelpLine& line : shell::helpLinesFor(table.fieldEntries, field))
        rows[line.row] = recordOf(file, line.record);
    return rows;
}

int openDescriptors() {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                          std::filesystem::directory_iterator()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static shell::testkit::TempPackage package;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input header(data, size);
    const auto registry = forms::all();
    const shell::ItemHelpTable& table = *registry[header.byte() % registry.size()]->help;
    const auto page = static_cast<int16_t>(static_cast<int8_t>(header.byte()));
    const auto field = static_cast<int16_t>(header.byte());
    fuzz::Input keys(header.take(header.byte() % 16));
    const std::string file(header.rest());
    shell::testkit::writeFile("HELPGENL.OVL", file);
    shell::testkit::writeFile(std::string(table.fileName), file);

    fuzz::FuzzBackend backend(keys, 1);
    shell::Console console(backend);
    shell::drawStatusLine(console);
    for (int row : {1, 2, 3, 25}) backend.guard(console.screen(), row, 1, shell::kColumns);

    // The menu as the user sees it: the general page first, Up and Down choose, Enter shows.
    PageRows shown = generalPage(file);
    int selection = 1;
    backend.beforeKey = [&](const shell::Screen& screen, const shell::KeyInput& key) {
        for (const auto& [row, record] : shown)
            fuzz::require(fuzz::rowBytes(screen, row) == record,
                          "a help page shows its records as the file has them",
                          "row " + std::to_string(row) + ": " + fuzz::rowBytes(screen, row));
        const unsigned char code = shell::keyCode(key);
        if (shell::isExtended(key) && (code == shell::scan::Up || code == shell::scan::Down)) {
            selection = 3 - selection;
        } else if (key.size() == 1 && code == shell::key::Enter) {
            shown = selection == 1 ? generalPage(file) : itemPage(file, table, page, field);
        }
    };

    const int descriptors = openDescriptors();
    shell::HelpMenu(console, table, page, field);
    fuzz::require(openDescriptors() == descriptors, "every help file opened is closed");
    return 0;
}
