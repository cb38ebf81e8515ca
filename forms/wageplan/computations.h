// The five running totals: each edit of an amount moves the totals it feeds by its change, so a
// stored total that disagrees with its amounts keeps the disagreement; only an overflow mark,
// which has lost the value to move, is summed afresh.
#pragma once

#include <cstdint>

#include "fields.h"
#include "form_engine.h"

namespace wageplan {

inline constexpr int16_t kExpenseAmounts[] = {3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                              13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                              24, 26, 28, 30, 32, 34, 36, 38, 40};
inline constexpr int16_t kIncomeAmounts[] = {41, 42, 43};
inline constexpr int16_t kUtilityAmounts[] = {4, 5, 6, 7, 8};
inline constexpr int16_t kInsuranceAmounts[] = {20, 21, 22, 24, 26, 28};

using enum shell::ComputationPolicy;
using enum shell::ComputedWhen;
// The two subtotals shown on their pages are written even when their amount is unchanged, which
// turns the empty text of a new record into a stored 0; the totals line's three move only by a
// change.
// clang-format off
inline constexpr shell::Computation kComputations[] = {
    {kUtilitiesTotal, kUtilityAmounts,   {},              MovedByTheChange, ItsInputIsEdited},
    {kInsuranceTotal, kInsuranceAmounts, {},              MovedByTheChange, ItsInputIsEdited},
    {kTtlIncome,      kIncomeAmounts,    {},              MovedByTheChange, ItsInputChanges},
    {kTtlExpenses,    kExpenseAmounts,   {},              MovedByTheChange, ItsInputChanges},
    {kAvlDisposable,  kIncomeAmounts,    kExpenseAmounts, MovedByTheChange, ItsInputChanges},
};
// clang-format on

// Every amount field is either an expense or an income, and nothing else is an amount.
static_assert(shell::netsEveryAmountOnce(kFields, kComputations, kAvlDisposable));

}  // namespace wageplan
