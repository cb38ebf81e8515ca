// The machinery that runs every form: frame, load, the edit loop, help and save. A form includes
// this one header for the whole kit: its field table, pages, computations, definition, state,
// record and painter.
#pragma once

#include <string>

#include "computations.h"
#include "console.h"
#include "field_table.h"
#include "form_definition.h"
#include "form_page.h"
#include "form_record.h"
#include "form_state.h"
#include "page_painter.h"

namespace shell {

// The form's FormController: runs the form on `casePath` + extension until Esc, then saves.
void FormEngine(Console& console, const FormDefinition& definition, const std::string& casePath);

}  // namespace shell
