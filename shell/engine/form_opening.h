// The one opening sequence of a form, run by the engine around reading its data file and by the
// page view on a record it is given: the same frame, load and start page either way.
#pragma once

#include <string_view>

#include "console.h"
#include "form_definition.h"
#include "form_state.h"

namespace shell {

class FormOpening {
public:
    // Checks the definition (requireRunnable) and paints the frame: before the data file is read,
    // so that a file that is refused leaves the form's own frame on the screen.
    FormOpening(Console& console, const FormDefinition& definition);

    // The form on `record` (record 1 of a data file of `fileSize` bytes): split into the fields, a
    // new record's defaults where the file held less than one whole record, afterLoad, then the
    // start page and the totals line painted. The start field is not yet highlighted.
    FormState open(std::string_view record, long long fileSize) const;

private:
    Console& console_;
    const FormDefinition& definition_;
};

}  // namespace shell
