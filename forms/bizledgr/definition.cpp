// The form's settings, tables and hook in the one definition the engine runs.
#include "bizledgr.h"
#include "fields.h"
#include "item_help.h"
#include "pages.h"
#include "totals.h"

namespace bizledgr {

constexpr shell::FormDefinition kDefinition{
    .title = "INCOME/EXP. (BUSINESS)",
    .titleColumn = 59,
    .frameBlanksPageArea = false,  // each page blanks rows 4 to 24 itself
    .fields = kFields,
    .extension = ".IN2",
    .recordLength = kRecordLength,
    .pages = kPages,
    // The totals line stands on row 25 with either page, drawn from the totals as stored.
    .everyPage = kTotalsLine,
    // Blanking row 24 too clears what the help menu left there.
    .pageAreaLastRow = 24,
    .onPageUp = shell::PageEntryField::First,
    .onPageDown = shell::PageEntryField::First,
    .startPage = 1,
    .startField = kPages[0].firstField,
    .reformatNumeric = true,
    .hideCursorBeforeSave = false,
    .roundOldValue = false,
    .dialect = shell::kStandardDialect,
    .help = &kItemHelp,
    .paintPage = nullptr,
    .afterLoad = nullptr,
    .afterOpen = nullptr,
    .afterEdit = afterEdit,
    .afterHelp = nullptr,  // the page painter draws the totals line again
};
static_assert(shell::isRunnable(kDefinition));

}  // namespace bizledgr
