/*
 * Opens a form in two steps: construction checks the definition and paints the frame, then open
 * builds the state from a record and paints the start page.
 */
#include "form_opening.h"

#include "form_record.h"
#include "page_painter.h"

namespace shell {

FormOpening::FormOpening(Console& console, const FormDefinition& definition)
    : console_(console), definition_(definition) {
    requireRunnable(definition_);
    paintFrame(console_, definition_);
}

FormState FormOpening::open(std::string_view record, long long fileSize) const {
    FormState form{console_, definition_, splitRecord(definition_, record)};
    if (fileSize < definition_.recordLength)
        for (const FieldText& given : definition_.newRecord) form.text(given.field) = given.text;
    // Runs before painting, so the screen shows whatever the hook changed.
    if (definition_.afterLoad) definition_.afterLoad(form);
    paintPageWithTotalsLine(form, definition_.startPage);
    return form;
}

}  // namespace shell
