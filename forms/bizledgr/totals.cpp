// The three totals are summed from their amounts at every change, never moved by the difference,
// so a stored total that disagrees with its amounts, or an overflow mark, lasts only until the
// next change.
#include "totals.h"

#include <iterator>

#include "fields.h"
#include "pages.h"

namespace bizledgr {
namespace {

// In the order they are added: the named lines, then the five other expenses.
constexpr int16_t kExpenseAmounts[] = {3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                       16, 17, 18, 19, 20, 21, 22, 24, 26, 28, 30, 32};

// Every amount of the form is the income or an expense, and nothing else is an amount.
constexpr bool amountsAreIncomeOrExpenses() {
    std::size_t amounts = 0;
    for (const shell::FieldRow& row : kFields) amounts += row.kind == kMoney;
    if (fieldRow(kIncomeAmount).kind != kMoney) return false;
    for (int16_t field : kExpenseAmounts)
        if (fieldRow(field).kind != kMoney) return false;
    return amounts == 1 + std::size(kExpenseAmounts);
}
static_assert(amountsAreIncomeOrExpenses());

}  // namespace

void afterEdit(shell::FormState& form, int16_t field, double oldValue, std::string_view) {
    if (form.kind(field) != kMoney || form.value(field) == oldValue) return;
    const double income = form.value(kIncomeAmount);
    const double expenses = form.sum(kExpenseAmounts);
    // A figure too wide for its ten cells is stored as the overflow mark: cutting it to ten
    // would drop the sign of a net loss of a billion or more and keep it as a gain.
    form.storeComputed(kTotalIncome, income);
    form.storeComputed(kTotalExpenses, expenses);
    form.storeComputed(kNetIncome, income - expenses);
    shell::paintItems(form, kTotalsLine);
    form.console.setColors(shell::colors::Normal);
}

}  // namespace bizledgr
