// The new record, the two computed amounts and the rule that keeps one method box marked.
#include "ledger.h"

#include <span>

#include "fields.h"
#include "number_text.h"

namespace firmledg {
namespace {

// A computed amount is the sum of the fields it adds less the sum of those it takes away.
struct ComputedAmount {
    int16_t field;
    std::span<const int16_t> added;
    std::span<const int16_t> taken;
};
constexpr int16_t kCashIn[] = {kCashAtBeginning, kCashReceipts};
constexpr int16_t kCashOut[] = {kCashDisbursements};
constexpr int16_t kRevenue[] = {kRevenueAmount};
constexpr int16_t kExpenses[] = {kExpenseAmount};
// In the order they are kept after an edit.
// clang-format off
constexpr ComputedAmount kComputedAmounts[] = {
    {kCashAtEnding,  kCashIn,  kCashOut},
    {kNetGainOrLoss, kRevenue, kExpenses},
};
// clang-format on

// Recomputes the amount that the edited field feeds, only when the field's value has changed:
// a stored figure that disagrees with its inputs stays until one of them changes. A figure too
// long for its field is stored as the overflow mark, and leaves it once it fits again.
void recomputeAmounts(shell::FormState& form, int16_t field, double oldValue) {
    for (const ComputedAmount& amount : kComputedAmounts) {
        if (!shell::isOneOf(amount.added, field) && !shell::isOneOf(amount.taken, field)) continue;
        if (form.value(field) == oldValue) continue;
        form.storeComputed(amount.field, form.sum(amount.added) - form.sum(amount.taken));
        form.console.setColors(shell::colors::Normal);
        form.showField(amount.field);
    }
}

// Exactly one box holds "X" after a change: a mark typed into a box takes it from the other one,
// a blank typed over the mark moves it to the other one. Typing what the box already held is no
// change, so an inconsistent pair from the file stays as it was.
void methodBoxRule(shell::FormState& form, int16_t field, std::string_view textBefore) {
    if (field != kCashBasisBox && field != kAccrualBox) return;
    if (form.text(field) == textBefore) return;
    const int16_t other = field == kCashBasisBox ? kAccrualBox : kCashBasisBox;
    const bool marked = form.text(field) != " ";
    // Boxes are one cell wide.
    form.text(other).assign(1, marked ? ' ' : 'X');
    form.text(field).assign(1, marked ? 'X' : ' ');
    form.console.setColors(shell::colors::Normal);
    form.showField(other);
    form.showField(field);
}

}  // namespace

std::string newLedgerRecord() {
    const std::string noDate = "NONE" + std::string(16, ' ');
    const std::string zero = shell::amountText(0);
    // clang-format off
    const std::string texts[] = {
        "NDTX07", "VER 1.0",     // formTag, formVersion
        "X", " ",                // the cash basis chosen
        noDate, noDate,          // the cash-flow period
        zero, zero, zero, zero,  // cash at beginning, receipts, disbursements, cash at ending
        noDate, noDate,          // the revenue period
        zero, zero, zero,        // revenue, expenses, net gain or loss
    };
    // clang-format on
    std::string record;
    for (const std::string& text : texts) record += text;
    return record;
}

void afterLoad(shell::FormState& form) {
    // The file's size decides, not its bytes: a whole record of zero bytes is a record.
    if (form.fileSize < form.definition.recordLength)
        form.fieldTexts = shell::splitRecord(form.definition, newLedgerRecord());
}

void afterEdit(shell::FormState& form, int16_t field, double oldValue,
               std::string_view textBefore) {
    recomputeAmounts(form, field, oldValue);
    methodBoxRule(form, field, textBefore);
}

}  // namespace firmledg
