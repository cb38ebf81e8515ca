// The form's settings, tables and hooks in the one definition the engine runs.
#include "fields.h"
#include "item_help.h"
#include "pages.h"
#include "totals.h"
#include "wageplan.h"

namespace wageplan {

namespace {

// Every amount of this form is ten wide: the totals move by amounts in that form.
constexpr bool everyAmountIsTenWide() {
    for (const shell::FieldRow& row : kFields)
        if (row.kind != kText && row.place.width != 10) return false;
    return true;
}
static_assert(everyAmountIsTenWide());

}  // namespace

constexpr shell::FormDefinition kDefinition{
    .title = "INCOME AND EXPENSES",
    .titleColumn = 62,
    .frameBlanksPageArea = true,
    .fields = kFields,
    .extension = ".I13",
    .recordLength = kRecordLength,
    .pages = kPages,
    .everyPage = {},
    .pageAreaLastRow = 23,  // row 24 holds the totals line, which stays across pages
    // Page Up walks the form backwards, so it lands where the previous page ends.
    .onPageUp = shell::PageEntryField::Last,
    .onPageDown = shell::PageEntryField::First,
    .startPage = 1,
    .startField = kPages[0].firstField,
    .reformatNumeric = true,
    .hideCursorBeforeSave = true,
    .roundOldValue = true,
    .dialect = shell::kWageplanDialect,
    .help = &kItemHelp,
    .paintPage = nullptr,
    .afterLoad = nullptr,
    // The totals line is drawn once the first page stands, and again over what help left there.
    .afterOpen = drawTotalsLine,
    .afterEdit = afterEdit,
    .afterHelp = drawTotalsLine,
};
static_assert(shell::isRunnable(kDefinition));

}  // namespace wageplan
