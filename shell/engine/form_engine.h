// The machinery that runs every form: frame, load, the edit loop, help and save. A form includes
// this one header for the whole kit: its field table, pages, definition, state and painter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console.h"
#include "field_table.h"
#include "form_definition.h"
#include "form_page.h"
#include "form_state.h"
#include "page_painter.h"

namespace shell {

// Splits a record into field texts by the widths, and joins them back (left-justified in
// recordLength, blank-filled or cut).
std::vector<std::string> splitRecord(const FormDefinition& definition, std::string_view record);
std::string joinRecord(const FormDefinition& definition, const std::vector<std::string>& texts);

// The form's FormController: runs the form on `casePath` + extension until Esc, then saves.
void FormEngine(Console& console, const FormDefinition& definition, const std::string& casePath);

}  // namespace shell
