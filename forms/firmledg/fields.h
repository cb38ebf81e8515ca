// The corporation form's field table: where each field stands on screen, how wide it is, where it
// lies in the 165-byte record and how it is edited.
#pragma once

#include <cstdint>
#include <string_view>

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

// The kit's kinds by their own names; the header fields and the two computed amounts are
// NeverCurrent: the cursor never reaches them.
using enum shell::FieldKind;

// clang-format off
inline constexpr shell::FieldRow kFields[] = {
    // field, name, index, {row, column, width}, offset, kind
    { 1, "formTag",           0, { 0,  0,  6},   0, NeverCurrent},
    { 2, "formVersion",       0, { 0,  0,  7},   6, NeverCurrent},
    { 3, "cashBasisBox",      0, { 7, 46,  1},  13, Text        },
    { 4, "accrualBox",        0, { 7, 59,  1},  14, Text        },
    { 5, "cashFlowBeginDate", 0, {14, 20, 20},  15, Text        },
    { 6, "cashFlowEndDate",   0, {14, 54, 20},  35, Text        },
    { 7, "cashAtBeginning",   0, {16, 47, 10},  55, Numeric     },
    { 8, "cashReceipts",      0, {18, 47, 10},  65, Numeric     },
    { 9, "cashDisbursements", 0, {20, 47, 10},  75, Numeric     },
    {10, "cashAtEnding",      0, {22, 47, 10},  85, NeverCurrent},
    {11, "revenueBeginDate",  0, {12, 20, 20},  95, Text        },
    {12, "revenueEndDate",    0, {12, 54, 20}, 115, Text        },
    {13, "revenueAmount",     0, {14, 47, 10}, 135, Numeric     },
    {14, "expenseAmount",     0, {16, 47, 10}, 145, Numeric     },
    {15, "netGainOrLoss",     0, {18, 47, 10}, 155, NeverCurrent},
};
// clang-format on

// A new record: the form's tag and version, the cash basis chosen, "NONE" in every date and 0 in
// every amount, as amountText writes it.
inline constexpr std::string_view kNoDate = "NONE                ";
inline constexpr std::string_view kZero = "         0";
// clang-format off
inline constexpr shell::FieldText kNewRecord[] = {
    { 1,                 "NDTX07"},   // formTag
    { 2,                 "VER 1.0"},  // formVersion
    {kCashBasisBox,      "X"},
    {kAccrualBox,        " "},
    {kCashFlowBeginDate, kNoDate},
    {kCashFlowEndDate,   kNoDate},
    {kCashAtBeginning,   kZero},
    {kCashReceipts,      kZero},
    {kCashDisbursements, kZero},
    {kCashAtEnding,      kZero},
    {kRevenueBeginDate,  kNoDate},
    {kRevenueEndDate,    kNoDate},
    {kRevenueAmount,     kZero},
    {kExpenseAmount,     kZero},
    {kNetGainOrLoss,     kZero},
};
// clang-format on

}  // namespace firmledg
