// The three totals, summed afresh from the amounts whenever an amount changes, never moved by the
// difference: a stored total that disagrees with its amounts, or an overflow mark, lasts only
// until the next change. A figure too wide for its ten cells is stored as the overflow mark, since
// cutting it to ten would drop the sign of a net loss of a billion or more and keep it as a gain.
#pragma once

#include <cstdint>

#include "fields.h"
#include "form_engine.h"

namespace bizledgr {

inline constexpr int16_t kIncome[] = {kIncomeAmount};
// In the order they are added: the named lines, then the five other expenses.
inline constexpr int16_t kExpenseAmounts[] = {3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                              16, 17, 18, 19, 20, 21, 22, 24, 26, 28, 30, 32};

using enum shell::ComputationPolicy;
using enum shell::ComputedWhen;
// clang-format off
inline constexpr shell::Computation kComputations[] = {
    {kTotalIncome,   kIncome,         {},              RecomputedFromInputs, AnyInputChanges},
    {kTotalExpenses, kExpenseAmounts, {},              RecomputedFromInputs, AnyInputChanges},
    {kNetIncome,     kIncome,         kExpenseAmounts, RecomputedFromInputs, AnyInputChanges},
};
// clang-format on

// Every amount of the form is the income or an expense.
static_assert(shell::netsEveryAmountOnce(kFields, kComputations, kNetIncome));

}  // namespace bizledgr
