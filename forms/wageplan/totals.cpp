// The five running totals: each edit of an amount moves the totals it feeds by its change.
#include "totals.h"

#include <cmath>
#include <span>

#include "fields.h"
#include "number_text.h"

namespace wageplan {
namespace {

constexpr int16_t kExpenseAmounts[] = {3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                                       18, 19, 20, 21, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40};
constexpr int16_t kIncomeAmounts[] = {41, 42, 43};
constexpr int16_t kUtilityAmounts[] = {4, 5, 6, 7, 8};
constexpr int16_t kInsuranceAmounts[] = {20, 21, 22, 24, 26, 28};

// Every amount field is either an expense or an income, and nothing else is an amount.
constexpr bool amountsAreExpensesOrIncome() {
    std::size_t amounts = 0;
    for (int16_t field = kFirstField; field <= kLastField; ++field)
        if (fieldRow(field).kind == kAmount) ++amounts;
    for (int16_t field : kExpenseAmounts)
        if (fieldRow(field).kind != kAmount) return false;
    for (int16_t field : kIncomeAmounts)
        if (fieldRow(field).kind != kAmount) return false;
    return amounts == std::size(kExpenseAmounts) + std::size(kIncomeAmounts);
}
static_assert(amountsAreExpensesOrIncome());

// The two subtotals shown on their pages.
struct Subtotal {
    int16_t total;
    std::span<const int16_t> amounts;
};
// clang-format off
constexpr Subtotal kSubtotals[] = {
    {kUtilitiesTotal,   kUtilityAmounts},
    {kInsuranceTotal, kInsuranceAmounts}
};
// clang-format on

// What a total holds by its definition, from the amounts as they stand now.
double recomputed(const shell::FormState& form, int16_t total) {
    switch (total) {
        case kUtilitiesTotal:
            return form.sum(kUtilityAmounts);
        case kInsuranceTotal:
            return form.sum(kInsuranceAmounts);
        case kTtlIncome:
            return form.sum(kIncomeAmounts);
        case kTtlExpenses:
            return form.sum(kExpenseAmounts);
        default:  // kAvlDisposable
            return form.sum(kIncomeAmounts) - form.sum(kExpenseAmounts);
    }
}

// Moves a total by an amount's change: with it (`rises`) or against it. A total is moved, never
// recomputed, so a stored total that disagrees with its amounts keeps the disagreement; only an
// overflow mark, which has lost the value to move, is recomputed.
void moveTotal(shell::FormState& form, int16_t total, double oldValue, double newValue,
               bool rises) {
    double moved;
    if (shell::isOverflowMark(form.text(total))) {
        moved = recomputed(form, total);
    } else {
        const double value = form.value(total);
        moved = rises ? value - oldValue + newValue : value + oldValue - newValue;
    }
    form.storeComputed(total, std::floor(moved));
}

// clang-format off
constexpr shell::PageItem kTotalsLine[] = {
    shell::heading(24,  1, " TTL INCOME "),
    shell::heading(24, 28, " TTL EXPENSES "),
    shell::heading(24, 54, " AVL DISPOSABLE "),
    shell::value(kTtlIncome, shell::colors::Highlight),
    shell::value(kTtlExpenses, shell::colors::Highlight),
    shell::value(kAvlDisposable, shell::colors::Highlight),
};
// clang-format on

}  // namespace

void drawTotalsLine(shell::FormState& form) {
    shell::Console& console = form.console;
    console.setColors(15, 0);
    shell::blankRows(console, 24, 24);
    shell::paintItems(form, kTotalsLine);
    console.setColors(15, 0);
}

void afterEdit(shell::FormState& form, int16_t field, double oldValue, std::string_view) {
    if (form.kind(field) != kAmount) return;
    const double newValue = form.value(field);
    shell::Console& console = form.console;

    if (oldValue != newValue) {
        const bool income = shell::isOneOf(kIncomeAmounts, field);
        moveTotal(form, income ? kTtlIncome : kTtlExpenses, oldValue, newValue, true);
        moveTotal(form, kAvlDisposable, oldValue, newValue, income);
        console.setColors(0, 15);
        for (int16_t total : {kTtlIncome, kTtlExpenses, kAvlDisposable}) form.showField(total);
        console.setColors(15, 0);
    }
    // A subtotal is rewritten even when its amount is unchanged, which turns the empty text of a
    // new record into a stored 0.
    for (const Subtotal& subtotal : kSubtotals) {
        if (!shell::isOneOf(subtotal.amounts, field)) continue;
        moveTotal(form, subtotal.total, oldValue, newValue, true);
        console.setColors(15, 0);
        form.showField(subtotal.total);
    }
}

}  // namespace wageplan
