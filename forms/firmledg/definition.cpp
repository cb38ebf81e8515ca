// The form's settings, tables and hooks in the one definition the engine runs.
#include "fields.h"
#include "firmledg.h"
#include "item_help.h"
#include "ledger.h"
#include "pages.h"

namespace firmledg {

constexpr shell::FormDefinition kDefinition{
    .title = "INCOME/EXP. (CORP. OR PARTNER.)",
    .titleColumn = 50,
    .frameBlanksPageArea = false,  // each page blanks its own area
    .fields = kFields,
    .extension = ".IN3",
    .recordLength = kRecordLength,
    .pages = kPages,
    .everyPage = kEveryPage,
    .pageAreaLastRow = 24,
    // Either way the other page is entered at its top.
    .onPageUp = shell::PageEntryField::First,
    .onPageDown = shell::PageEntryField::First,
    .startPage = 1,
    .startField = kCashBasisBox,
    .reformatNumeric = true,
    .hideCursorBeforeSave = false,
    .roundOldValue = false,
    .dialect = shell::kStandardDialect,
    .help = &kItemHelp,
    .paintPage = nullptr,
    .afterLoad = afterLoad,
    .afterOpen = nullptr,
    .afterEdit = afterEdit,
    .afterHelp = nullptr,
};
static_assert(shell::isRunnable(kDefinition));

}  // namespace firmledg
