// The form's settings and tables in the one definition the engine runs; its totals are data, so
// it has no hooks.
#include "bizledgr.h"
#include "computations.h"
#include "fields.h"
#include "item_help.h"
#include "pages.h"

namespace bizledgr {

constexpr shell::FormDefinition kDefinition{
    .program = "BIZLEDGR",
    .menuTitle = "INCOME AND EXPENDITURES FOR A BUSINESS",
    .title = "INCOME/EXP. (BUSINESS)",
    .titleColumn = 59,
    .frameBlanksPageArea = false,  // each page blanks rows 4 to 24 itself
    .fields = kFields,
    .extension = ".IN2",
    .recordLength = kRecordLength,
    .newRecord = {},
    .pages = kPages,
    .everyPage = {},
    // On row 25 with either page, drawn from the totals as stored.
    .totalsLine = kTotalsLine,
    // Blanking row 24 too clears what the help menu left there.
    .pageAreaLastRow = 24,
    .onPageUp = shell::PageEntryField::First,
    .onPageDown = shell::PageEntryField::First,
    .startPage = 1,
    .startField = kPages[0].firstField,
    .computations = kComputations,
    .reformatNumeric = true,
    .hideCursorBeforeSave = false,
    .roundOldValue = false,
    .dialect = shell::kStandardDialect,
    .help = &kItemHelp,
};
static_assert(shell::isRunnable(kDefinition));

}  // namespace bizledgr
