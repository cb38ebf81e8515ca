// The corporation form's field table: where each field stands on screen, how wide it is, where it
// lies in the 165-byte record and how it is edited.
#pragma once

#include <cstdint>

#include "form_engine.h"

namespace firmledg {

constexpr int kRecordLength = 165;

constexpr int16_t kCashBasisBox = 3;
constexpr int16_t kAccrualBox = 4;
constexpr int16_t kCashFlowBeginDate = 5;
constexpr int16_t kCashFlowEndDate = 6;
constexpr int16_t kCashAtBeginning = 7;
constexpr int16_t kCashReceipts = 8;
constexpr int16_t kCashDisbursements = 9;
constexpr int16_t kCashAtEnding = 10;
constexpr int16_t kRevenueBeginDate = 11;
constexpr int16_t kRevenueEndDate = 12;
constexpr int16_t kRevenueAmount = 13;
constexpr int16_t kExpenseAmount = 14;
constexpr int16_t kNetGainOrLoss = 15;

constexpr auto kText = shell::FieldKind::Text;
constexpr auto kAmount = shell::FieldKind::Numeric;
// The header fields and the two computed amounts: the cursor never reaches them.
constexpr auto kFixed = shell::FieldKind::NeverCurrent;

// clang-format off
inline constexpr shell::FieldRow kFields[] = {
    // field, name, index, {row, column, width}, offset, kind
    { 1, "formTag",           0, { 0,  0,  6},   0, kFixed },
    { 2, "formVersion",       0, { 0,  0,  7},   6, kFixed },
    { 3, "cashBasisBox",      0, { 7, 46,  1},  13, kText  },
    { 4, "accrualBox",        0, { 7, 59,  1},  14, kText  },
    { 5, "cashFlowBeginDate", 0, {14, 20, 20},  15, kText  },
    { 6, "cashFlowEndDate",   0, {14, 54, 20},  35, kText  },
    { 7, "cashAtBeginning",   0, {16, 47, 10},  55, kAmount},
    { 8, "cashReceipts",      0, {18, 47, 10},  65, kAmount},
    { 9, "cashDisbursements", 0, {20, 47, 10},  75, kAmount},
    {10, "cashAtEnding",      0, {22, 47, 10},  85, kFixed },
    {11, "revenueBeginDate",  0, {12, 20, 20},  95, kText  },
    {12, "revenueEndDate",    0, {12, 54, 20}, 115, kText  },
    {13, "revenueAmount",     0, {14, 47, 10}, 135, kAmount},
    {14, "expenseAmount",     0, {16, 47, 10}, 145, kAmount},
    {15, "netGainOrLoss",     0, {18, 47, 10}, 155, kFixed },
};
// clang-format on

}  // namespace firmledg
