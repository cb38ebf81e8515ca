// A form's pages as the user sees each on arriving there, drawn by the engine's own opening
// sequence on the in-memory console: for printing and exporting, where there is no terminal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console.h"
#include "form_definition.h"
#include "form_state.h"

namespace shell {

struct FormView {
    std::vector<std::string> fieldTexts;  // as the form holds them once loaded (after afterLoad)
    std::vector<Screen> pages;            // pages[0] is page 1
};

// The form opened on `record` (record 1 of a data file of `fileSize` bytes), nothing saved: each
// page as the screen stands on arriving there, from start-up's cleared screen through the opening
// (FormOpening: the frame, the load, the start page and the totals line), then that page painted.
// The current field is not highlighted and start-up's status line texts are not drawn, so the
// screen holds only what the form itself shows.
FormView viewForm(const FormDefinition& definition, std::string_view record, long long fileSize);

}  // namespace shell
