// Checks every form's tests make the same way: its pages against golden screens, its record
// against the field table, and where the cursor lands after a script of keys, also the landings
// every form's pages and settings make.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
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

// What a page's golden screen holds: the page as the page painter draws it, or with the totals
// line too where the golden shows that line.
enum class Painted { Page, PageAndTotalsLine };

// Paints `page` of the form, its fields numbered, over a filled screen and compares the result
// with the golden file: every row it gives, text and colours; every other row must be untouched;
// the painter must leave 15 on 0 set.
void expectPageMatchesGolden(const FormDefinition& definition, int16_t page,
                             const std::filesystem::path& golden, Painted painted = Painted::Page);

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

// The keys that take the cursor from the start field to `field`: Page Down to its page, then
// Enter or Up from the field that page is entered on (as the definition says).
std::string keysTo(const FormDefinition& definition, int16_t field);

// After `keys` from the start of a run, `field` is current on the page labelled `page`.
struct Landing {
    std::string keys;
    int16_t field;
    std::string_view page;
};
void expectLandings(const FormDefinition& definition, std::span<const Landing> landings);

// How a form meets the user where forms differ, as its tests state it: the checks of the shared
// behaviour expect these rather than read them from the definition, so that a changed setting
// shows.
struct FormSettings {
    int16_t startField;
    PageEntryField pageUpEnters;    // the page Page Up reaches on its first or last field
    PageEntryField pageDownEnters;  // and the one Page Down reaches
    bool extraExitKeys;             // Ctrl+Page Up and Down, Ctrl+F7 and Alt+F7 end an edit
    bool caretTyped;                // the caret is a character of the text fields
    bool amountsReformatted;        // an amount passed without a digit is written right-aligned
    bool cursorHiddenForSave;
    bool cyanHelpPrompt;  // F1's prompt in light cyan rather than in the normal colours
};

// Where the page and field keys lead, from the pages and the settings: the start, Page Down and
// Page Up to every page and on from it (around the form at either end, whatever field is
// current), Enter, Down and Up through each page's fields and around it, and the codes the engine
// ignores, which keep the field.
std::vector<Landing> pageAndFieldLandings(const FormDefinition& definition,
                                          const FormSettings& settings);

}  // namespace shell::testkit
