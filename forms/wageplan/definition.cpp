// The form's settings and tables in the one definition the engine runs; its totals are data, so
// it has no hooks.
#include "computations.h"
#include "fields.h"
#include "item_help.h"
#include "pages.h"
#include "wageplan.h"

namespace wageplan {

namespace {

// Every amount of this form is ten wide: the totals move by amounts in that form.
constexpr bool everyAmountIsTenWide() {
    for (const shell::FieldRow& row : kFields)
        if (row.kind != Text && row.place.width != 10) return false;
    return true;
}
static_assert(everyAmountIsTenWide());

}  // namespace

constexpr shell::FormDefinition kDefinition{
    .program = "WAGEPLAN",
    .menuTitle = "CHAPTER 13 INCOME AND EXPENSES",
    .title = "INCOME AND EXPENSES",
    .titleColumn = 62,
    .frameBlanksPageArea = true,
    .fields = kFields,
    .extension = ".I13",
    .recordLength = kRecordLength,
    .newRecord = {},
    .pages = kPages,
    .everyPage = {},
    .totalsLine = kTotalsLine,
    .pageAreaLastRow = 23,  // row 24 holds the totals line, which stays across pages
    // Page Up walks the form backwards, so it lands where the previous page ends.
    .onPageUp = shell::PageEntryField::Last,
    .onPageDown = shell::PageEntryField::First,
    .startPage = 1,
    .startField = kPages[0].firstField,
    .computations = kComputations,
    .reformatNumeric = true,
    .hideCursorBeforeSave = true,
    .roundOldValue = true,
    .dialect = shell::kExtraExitKeysDialect,
    .help = &kItemHelp,
};
static_assert(shell::isRunnable(kDefinition));

}  // namespace wageplan
