// The business form's field table: where each field stands on screen, how wide it is, where it
// lies in the record and how it is edited.
#pragma once

#include <cstdint>

#include "form_engine.h"

namespace bizledgr {

constexpr int kRecordLength = 580;

// The monthly income, and the three totals the form keeps on the status line; the cursor never
// reaches the totals.
constexpr int16_t kIncomeAmount = 2;
constexpr int16_t kTotalIncome = 33;
constexpr int16_t kTotalExpenses = 34;
constexpr int16_t kNetIncome = 35;

// The kit's kinds by their own names: Text, Numeric (the money), NeverCurrent (the totals).
using enum shell::FieldKind;

// clang-format off
inline constexpr shell::FieldRow kFields[] = {
    // field, name, index, {row, column, width}, offset, kind
    { 1, "incomeSource",            0, { 9, 10, 40},   0, Text        },
    { 2, "incomeAmount",            0, { 9, 71, 10},  40, Numeric     },
    { 3, "advertising",             0, {14, 71, 10},  50, Numeric     },
    { 4, "bankServiceCharges",      0, {15, 71, 10},  60, Numeric     },
    { 5, "carAndTruckExpenses",     0, {16, 71, 10},  70, Numeric     },
    { 6, "commissions",             0, {17, 71, 10},  80, Numeric     },
    { 7, "depreciation",            0, {18, 71, 10},  90, Numeric     },
    { 8, "duesAndPublications",     0, {19, 71, 10}, 100, Numeric     },
    { 9, "employeeBenefitPrograms", 0, {20, 71, 10}, 110, Numeric     },
    {10, "freight",                 0, {21, 71, 10}, 120, Numeric     },
    {11, "insurance",               0, {22, 71, 10}, 130, Numeric     },
    {12, "interest",                0, {23, 71, 10}, 140, Numeric     },
    {13, "laundryAndCleaning",      0, { 9, 71, 10}, 150, Numeric     },
    {14, "officeExpenses",          0, {10, 71, 10}, 160, Numeric     },
    {15, "pensionAndProfitSharing", 0, {11, 71, 10}, 170, Numeric     },
    {16, "rent",                    0, {12, 71, 10}, 180, Numeric     },
    {17, "repairs",                 0, {13, 71, 10}, 190, Numeric     },
    {18, "suppliesAndMaterials",    0, {14, 71, 10}, 200, Numeric     },
    {19, "taxes",                   0, {15, 71, 10}, 210, Numeric     },
    {20, "travelAndEntertainment",  0, {16, 71, 10}, 220, Numeric     },
    {21, "utilitiesAndTelephone",   0, {17, 71, 10}, 230, Numeric     },
    {22, "wagesAndSalaries",        0, {18, 71, 10}, 240, Numeric     },
    {23, "otherExpenseText",        1, {19, 10, 50}, 250, Text        },
    {24, "otherExpenseAmount",      1, {19, 71, 10}, 300, Numeric     },
    {25, "otherExpenseText",        2, {20, 10, 50}, 310, Text        },
    {26, "otherExpenseAmount",      2, {20, 71, 10}, 360, Numeric     },
    {27, "otherExpenseText",        3, {21, 10, 50}, 370, Text        },
    {28, "otherExpenseAmount",      3, {21, 71, 10}, 420, Numeric     },
    {29, "otherExpenseText",        4, {22, 10, 50}, 430, Text        },
    {30, "otherExpenseAmount",      4, {22, 71, 10}, 480, Numeric     },
    {31, "otherExpenseText",        5, {23, 10, 50}, 490, Text        },
    {32, "otherExpenseAmount",      5, {23, 71, 10}, 540, Numeric     },
    {33, "totalIncome",             0, {25, 20, 10}, 550, NeverCurrent},
    {34, "totalExpenses",           0, {25, 42, 10}, 560, NeverCurrent},
    {35, "netIncome",               0, {25, 59, 10}, 570, NeverCurrent},
};
// clang-format on

}  // namespace bizledgr
