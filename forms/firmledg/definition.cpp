// The form's settings, tables and hook in the one definition the engine runs.
#include <iterator>

#include "computations.h"
#include "fields.h"
#include "firmledg.h"
#include "item_help.h"
#include "method_boxes.h"
#include "pages.h"

namespace firmledg {

constexpr shell::FormDefinition kDefinition{
    .program = "FIRMLEDG",
    .menuTitle = "INCOME AND EXPENDITURES OF A CORPORATION OR PARTNERSHIP",
    .title = "INCOME/EXP. (CORP. OR PARTNER.)",
    .titleColumn = 50,
    .frameBlanksPageArea = false,  // each page blanks its own area
    .fields = kFields,
    .extension = ".IN3",
    .recordLength = kRecordLength,
    .newRecord = kNewRecord,
    .pages = kPages,
    .everyPage = kEveryPage,
    .totalsLine = {},
    .pageAreaLastRow = 24,
    // Either way the other page is entered at its top.
    .onPageUp = shell::PageEntryField::First,
    .onPageDown = shell::PageEntryField::First,
    .startPage = 1,
    .startField = kCashBasisBox,
    .computations = kComputations,
    .reformatNumeric = true,
    .hideCursorBeforeSave = false,
    .roundOldValue = false,
    .dialect = shell::kStandardDialect,
    .help = &kItemHelp,
    .afterLoad = nullptr,
    // After the computations: the method boxes feed none of them.
    .afterEdit = keepOneMethodBoxMarked,
};
static_assert(shell::isRunnable(kDefinition));
// A default for every field (none has two), so that nothing of a file too short to hold a record
// is kept.
static_assert(std::size(kNewRecord) == std::size(kFields));

}  // namespace firmledg
