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

// What a run that ended before its save did with what was typed: a stop signal, a terminal gone
// or a fatal error while the form was open ends it with the data file as it was, and the typed
// record beside it.
struct UnsavedTyping {
    std::string keptIn;   // the copy's host path; empty when nothing was changed or none was made
    std::string notKept;  // why no copy could be made ("PATH: reason"), else empty
};

// The form's FormController: runs the form on `casePath` + extension until Esc, then saves. When
// anything ends the edit loop before Esc (the exception then passes on), the record as typed so
// far, the field being edited included, is kept beside the data file as "NAME.unsaved" (see
// RecordFile::keepBeside) unless it is the record as opened, and `unsaved` says where.
void FormEngine(Console& console, const FormDefinition& definition, const std::string& casePath,
                UnsavedTyping& unsaved);
// The same, for a caller that does not report where the typing went.
void FormEngine(Console& console, const FormDefinition& definition, const std::string& casePath);

// The same form and edit loop on `record` (record 1 of a data file of `fileSize` bytes) instead of
// a file, until Esc: the record as a save would write it. Nothing is read or written; for what
// must know what a run would make of a record before it touches the file.
std::string editRecord(Console& console, const FormDefinition& definition, std::string_view record,
                       long long fileSize);

}  // namespace shell
