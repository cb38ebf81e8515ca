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

constexpr auto kMoney = shell::FieldKind::Numeric;
constexpr auto kText = shell::FieldKind::Text;
constexpr auto kTotal = shell::FieldKind::NeverCurrent;

// clang-format off
inline constexpr shell::FieldRow kFields[] = {
    // field, name, index, {row, column, width}, offset, kind
    { 1, "incomeSource",            0, { 9, 10, 40},   0, kText },
    { 2, "incomeAmount",            0, { 9, 71, 10},  40, kMoney},
    { 3, "advertising",             0, {14, 71, 10},  50, kMoney},
    { 4, "bankServiceCharges",      0, {15, 71, 10},  60, kMoney},
    { 5, "carAndTruckExpenses",     0, {16, 71, 10},  70, kMoney},
    { 6, "commissions",             0, {17, 71, 10},  80, kMoney},
    { 7, "depreciation",            0, {18, 71, 10},  90, kMoney},
    { 8, "duesAndPublications",     0, {19, 71, 10}, 100, kMoney},
    { 9, "employeeBenefitPrograms", 0, {20, 71, 10}, 110, kMoney},
    {10, "freight",                 0, {21, 71, 10}, 120, kMoney},
    {11, "insurance",               0, {22, 71, 10}, 130, kMoney},
    {12, "interest",                0, {23, 71, 10}, 140, kMoney},
    {13, "laundryAndCleaning",      0, { 9, 71, 10}, 150, kMoney},
    {14, "officeExpenses",          0, {10, 71, 10}, 160, kMoney},
    {15, "pensionAndProfitSharing", 0, {11, 71, 10}, 170, kMoney},
    {16, "rent",                    0, {12, 71, 10}, 180, kMoney},
    {17, "repairs",                 0, {13, 71, 10}, 190, kMoney},
    {18, "suppliesAndMaterials",    0, {14, 71, 10}, 200, kMoney},
    {19, "taxes",                   0, {15, 71, 10}, 210, kMoney},
    {20, "travelAndEntertainment",  0, {16, 71, 10}, 220, kMoney},
    {21, "utilitiesAndTelephone",   0, {17, 71, 10}, 230, kMoney},
    {22, "wagesAndSalaries",        0, {18, 71, 10}, 240, kMoney},
    {23, "otherExpenseText",        1, {19, 10, 50}, 250, kText },
    {24, "otherExpenseAmount",      1, {19, 71, 10}, 300, kMoney},
    {25, "otherExpenseText",        2, {20, 10, 50}, 310, kText },
    {26, "otherExpenseAmount",      2, {20, 71, 10}, 360, kMoney},
    {27, "otherExpenseText",        3, {21, 10, 50}, 370, kText },
    {28, "otherExpenseAmount",      3, {21, 71, 10}, 420, kMoney},
    {29, "otherExpenseText",        4, {22, 10, 50}, 430, kText },
    {30, "otherExpenseAmount",      4, {22, 71, 10}, 480, kMoney},
    {31, "otherExpenseText",        5, {23, 10, 50}, 490, kText },
    {32, "otherExpenseAmount",      5, {23, 71, 10}, 540, kMoney},
    {33, "totalIncome",             0, {25, 20, 10}, 550, kTotal},
    {34, "totalExpenses",           0, {25, 42, 10}, 560, kTotal},
    {35, "netIncome",               0, {25, 59, 10}, 570, kTotal},
};
// clang-format on

constexpr const shell::FieldRow& fieldRow(int16_t field) { return kFields[field - 1]; }

}  // namespace bizledgr
