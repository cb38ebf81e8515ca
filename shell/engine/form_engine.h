// The machinery that runs every form: frame, load, the edit loop, help and save. A form includes
// this one header for the whole kit: its field table, pages, computations, definition, state,
// record and painter.
#pragma once

#include <string>
#include <string_view>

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

// The same form and edit loop on `record` (record 1 of a data file of `fileSize` bytes) instead of
// a file, until Esc: the record as a save would write it. Nothing is read or written; for what
// must know what a run would make of a record before it touches the file.
std::string editRecord(Console& console, const FormDefinition& definition, std::string_view record,
                       long long fileSize);

}  // namespace shell
