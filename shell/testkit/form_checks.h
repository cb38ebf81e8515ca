// Checks every form's tests make the same way: its pages against golden screens, and where the
// cursor lands after a script of keys.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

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

// After `keys` from the start of a run, `field` is current on the page labelled `page`.
struct Landing {
    const char* keys;
    int16_t field;
    const char* page;
};
void expectLandings(const FormDefinition& definition, std::span<const Landing> landings);

}  // namespace shell::testkit
