#include "fields.h"
#include "form.h"

namespace wageplan {

constexpr shell::FormDefinition kDefinition{
    .title = "INCOME AND EXPENSES",
    .titleColumn = 62,
    .firstPageLabel = "PAGE 01 OF 04",
    .frameBlanksPageArea = true,
    .firstFieldNumber = kFirstField,
    .fields = kFieldTable,
    .kinds = kFieldKinds,
    .extension = ".I13",
    .recordLength = kRecordLength,
    .pages = kPageRanges,
    // Page Up walks the form backwards, so it lands where the previous page ends.
    .onPageUp = shell::PageEntryField::Last,
    .onPageDown = shell::PageEntryField::First,
    .startPage = 1,
    .startField = kPageRanges[0].firstField,
    .reformatNumeric = true,
    .hideCursorBeforeSave = true,
    .roundOldValue = true,
    .dialect = shell::kWageplanDialect,
    .help = &kItemHelp,
    .paintPage = paintPage,
    .afterLoad = nullptr,
    // The totals line is drawn once the first page stands, and again over what help left there.
    .afterOpen = drawTotalsLine,
    .afterEdit = afterEdit,
    .afterHelp = drawTotalsLine,
};
static_assert(shell::isRunnable(kDefinition));

void controller(shell::Console& console, const std::string& casePath) {
    shell::FormEngine(console, kDefinition, casePath);
}

}  // namespace wageplan
