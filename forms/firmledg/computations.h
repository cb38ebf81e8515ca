// The two computed amounts: the cash balance at the ending date and the net gain or loss, each
// summed afresh when one of its own inputs changes.
#pragma once

#include <cstdint>

#include "fields.h"
#include "form_engine.h"

namespace firmledg {

inline constexpr int16_t kCashIn[] = {kCashAtBeginning, kCashReceipts};
inline constexpr int16_t kCashOut[] = {kCashDisbursements};
inline constexpr int16_t kRevenue[] = {kRevenueAmount};
inline constexpr int16_t kExpenses[] = {kExpenseAmount};

// A stored figure that disagrees with its inputs stays until one of them changes; a figure too
// long for its field is stored as the overflow mark, and leaves it once it fits again.
// clang-format off
inline constexpr shell::Computation kComputations[] = {
    {kCashAtEnding,  kCashIn,  kCashOut},
    {kNetGainOrLoss, kRevenue, kExpenses},
};
// clang-format on

}  // namespace firmledg
