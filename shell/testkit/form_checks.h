// Checks every form's tests make the same way: its pages against golden screens, and where the
// cursor lands after a script of keys.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "form_engine.h"
#include "form_run.h"

namespace shell::testkit {

// Something in every cell, in colours no form uses ('#' in 5 on 1), so that a cell a painter
// leaves untouched shows as 's' in a golden screen.
void fillScreen(Console& console);

// Every field showing its number (two digits, the last one in a field of width 1) followed by '_'
// up to its width, so that a golden screen shows each field's place.
FieldValues numberedFields(const FormDefinition& definition);

// Paints `page` of the form, its fields numbered, over a filled screen and compares the result
// with the golden file: every row it gives, text and colours; every other row must be untouched;
// the painter must leave 15 on 0 set.
void expectPageMatchesGolden(const FormDefinition& definition, int16_t page,
                             const std::filesystem::path& golden);

// Where a field lies in the record: bytes `first` to `last`, both counted from 0.
struct FieldBytes {
    int16_t field;
    size_t first;
    size_t last;
};
// `record` split by the form's field table: as many texts as fields, each listed field holding
// exactly its bytes of the record, and the texts joined again giving back `record`. Returns the
// texts for further checks.
std::vector<std::string> expectSplitAndJoin(const FormDefinition& definition,
                                            const std::string& record,
                                            std::span<const FieldBytes> places);

// After `keys` from the start of a run, `field` is current on the page labelled `page`.
struct Landing {
    const char* keys;
    int16_t field;
    const char* page;
};
void expectLandings(const FormDefinition& definition, std::span<const Landing> landings);

}  // namespace shell::testkit
