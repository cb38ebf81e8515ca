// The form's settings and tables in the one definition the engine runs; the form computes
// nothing, so it has no hooks.
#include "fields.h"
#include "item_help.h"
#include "pages.h"
#include "secfacts.h"

namespace secfacts {

constexpr shell::FormDefinition kDefinition{
    .program = "SECFACTS",
    .menuTitle = "EXHIBIT 'A'",
    .title = "EXHIBIT 'A'",
    .titleColumn = 70,
    .frameBlanksPageArea = false,  // each page blanks rows 4 to 24 itself
    .fields = kFields,
    .extension = ".EXA",
    .recordLength = kRecordLength,
    .newRecord = {},  // a new file keeps zero bytes in the tag and version
    .pages = kPages,
    .everyPage = {},
    .totalsLine = {},
    .pageAreaLastRow = 24,  // the third comment line stands on row 24
    .onPageUp = shell::PageEntryField::First,
    .onPageDown = shell::PageEntryField::First,
    .startPage = 1,
    .startField = kPages[0].firstField,
    .computations = {},
    // Counts and amounts keep the bytes they were stored with until the user types a digit.
    .reformatNumeric = false,
    .hideCursorBeforeSave = false,
    .roundOldValue = false,
    .dialect = shell::kStandardDialect,
    .help = &kItemHelp,
};
static_assert(shell::isRunnable(kDefinition));

}  // namespace secfacts
