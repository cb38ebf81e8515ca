// The Chapter 13 form's field table: where each field stands on screen, how wide it is, where it
// lies in the record and how it is edited.
#pragma once

#include <cstdint>

#include "form_engine.h"

namespace wageplan {

// Equals the end of the last row in the table below: field 94 starts at offset 1550 and is 10
// wide. The rows are packed without gaps, each offset being the previous offset plus the previous
// width, as with field 47 at 780, which is 2 wide, so field 48 starts at 782. Widening or
// inserting a field therefore shifts each offset after it as well as this length, and records
// stored under the former layout would then be read at the wrong places.
constexpr int kRecordLength = 1560;

// The five totals the form keeps for itself; the cursor never reaches them.
constexpr int16_t kUtilitiesTotal = 90;
// Sums fields 20, 21, 22, 24, 26 and 28; the odd numbers 23, 25 and 27 between them are the
// descriptions typed beside the other policies and hold no amount. Those six amounts are expenses
// too, so one edit moves three totals: raising the auto insurance from 100 to 150 adds 50 here,
// adds 50 to field 93 and takes 50 from field 94. An insurance amount added to the form has to
// join both the insurance list and the expense list.
constexpr int16_t kInsuranceTotal = 91;
// Sums fields 41, 42 and 43, which are entered on page 3, while the total itself stands on row 24
// and so stays in view on the other pages. A changed income amount moves this total and field 94
// in the same direction: a pension going from 800 to 900 turns 1500 here into 1600 and raises
// field 94 by 100. No subtotal covers the income amounts, so an income edit that leaves its value
// as it was writes no total.
constexpr int16_t kTtlIncome = 92;
// Sums the 29 single expense amounts, fields 3 to 22 and the even numbers from 24 to 40, and not
// the subtotals in fields 90 and 91, whose amounts are already among them. With rent 500,
// electricity 60 and water 30, field 90 holds 90 and this total 590; adding the subtotal in would
// count the utilities twice and give 680. The compile-time checks beside the lists stop the build
// when an amount field is missing from both the expense and the income list.
constexpr int16_t kTtlExpenses = 93;
// Holds income less expenses, so an income change moves it the same way and an expense change
// moves it the opposite way. If it stands at 500 and food goes from 300 to 350, it becomes 500 +
// 300 - 350 = 450. It is moved on its own account, not derived from fields 92 and 93; after an
// overflow mark it is summed again from the amounts. It can fall below zero, and moveTotal rounds
// with floor, so -20.5 is passed on as -21, not -20.
constexpr int16_t kAvlDisposable = 94;

// The kit's kinds by their own names: Text, Numeric (the amounts), NeverCurrent (the totals).
using enum shell::FieldKind;

// clang-format off
inline constexpr shell::FieldRow kFields[] = {
    // field, name, index, {row, column, width}, offset, kind
    { 3, "rentOrMortgagePayment",        0, { 6, 44, 10},    0, Numeric     },
    { 4, "electricity",                  0, { 7, 27, 10},   10, Numeric     },
    { 5, "water",                        0, { 8, 27, 10},   20, Numeric     },
    { 6, "heat",                         0, { 9, 27, 10},   30, Numeric     },
    { 7, "telephone",                    0, {10, 27, 10},   40, Numeric     },
    { 8, "otherUtility",                 0, {11, 27, 10},   50, Numeric     },
    { 9, "homeMaintenance",              0, {12, 44, 10},   60, Numeric     },
    {10, "food",                         0, {13, 44, 10},   70, Numeric     },
    {11, "clothing",                     0, {14, 44, 10},   80, Numeric     },
    {12, "laundryCleaning",              0, {15, 44, 10},   90, Numeric     },
    {13, "newspapersBooks",              0, {16, 44, 10},  100, Numeric     },
    {14, "medicalExpenses",              0, {17, 44, 10},  110, Numeric     },
    {15, "transportation",               0, {18, 44, 10},  120, Numeric     },
    {16, "recreation",                   0, {19, 44, 10},  130, Numeric     },
    {17, "taxesNotWithheld",             0, {20, 44, 10},  140, Numeric     },
    {18, "supportPaid",                  0, {21, 44, 10},  150, Numeric     },
    {19, "absentDependentsPayments",     0, {22, 44, 10},  160, Numeric     },
    {20, "autoInsurance",                0, { 6, 38, 10},  170, Numeric     },
    {21, "lifeInsurance",                0, { 7, 38, 10},  180, Numeric     },
    {22, "homeInsurance",                0, { 8, 38, 10},  190, Numeric     },
    {23, "otherInsuranceText",           1, { 9, 14, 20},  200, Text        },
    {24, "otherInsuranceAmount",         1, { 9, 38, 10},  220, Numeric     },
    {25, "otherInsuranceText",           2, {10, 14, 20},  230, Text        },
    {26, "otherInsuranceAmount",         2, {10, 38, 10},  250, Numeric     },
    {27, "otherInsuranceText",           3, {11, 14, 20},  260, Text        },
    {28, "otherInsuranceAmount",         3, {11, 38, 10},  280, Numeric     },
    {29, "monthlyExpenseText",           1, {18,  4, 50},  290, Text        },
    {30, "monthlyExpenseAmount",         1, {18, 71, 10},  340, Numeric     },
    {31, "monthlyExpenseText",           2, {19,  4, 50},  350, Text        },
    {32, "monthlyExpenseAmount",         2, {19, 71, 10},  400, Numeric     },
    {33, "monthlyExpenseText",           3, {20,  4, 50},  410, Text        },
    {34, "monthlyExpenseAmount",         3, {20, 71, 10},  460, Numeric     },
    {35, "monthlyExpenseText",           4, {21,  4, 50},  470, Text        },
    {36, "monthlyExpenseAmount",         4, {21, 71, 10},  520, Numeric     },
    {37, "monthlyExpenseText",           5, {22,  4, 50},  530, Text        },
    {38, "monthlyExpenseAmount",         5, {22, 71, 10},  580, Numeric     },
    {39, "monthlyExpenseText",           6, {23,  4, 50},  590, Text        },
    {40, "monthlyExpenseAmount",         6, {23, 71, 10},  640, Numeric     },
    {41, "supportReceived",              0, { 6, 44, 10},  650, Numeric     },
    {42, "pensionIncome",                0, { 7, 44, 10},  660, Numeric     },
    {43, "otherMonthlyIncome",           0, { 8, 44, 10},  670, Numeric     },
    {44, "otherIncomeDescription",       0, {10,  1, 50},  680, Text        },
    {45, "supportedPersonName",          1, {15,  5, 30},  730, Text        },
    {46, "supportedPersonRelationship",  1, {15, 39, 20},  760, Text        },
    {47, "supportedPersonAge",           1, {15, 63,  2},  780, Text        },
    {48, "supportedPersonName",          2, {16,  5, 30},  782, Text        },
    {49, "supportedPersonRelationship",  2, {16, 39, 20},  812, Text        },
    {50, "supportedPersonAge",           2, {16, 63,  2},  832, Text        },
    {51, "supportedPersonName",          3, {17,  5, 30},  834, Text        },
    {52, "supportedPersonRelationship",  3, {17, 39, 20},  864, Text        },
    {53, "supportedPersonAge",           3, {17, 63,  2},  884, Text        },
    {54, "supportedPersonName",          4, {18,  5, 30},  886, Text        },
    {55, "supportedPersonRelationship",  4, {18, 39, 20},  916, Text        },
    {56, "supportedPersonAge",           4, {18, 63,  2},  936, Text        },
    {57, "supportedPersonName",          5, {19,  5, 30},  938, Text        },
    {58, "supportedPersonRelationship",  5, {19, 39, 20},  968, Text        },
    {59, "supportedPersonAge",           5, {19, 63,  2},  988, Text        },
    {60, "absentDependentName",          1, { 9,  5, 30},  990, Text        },
    {61, "absentDependentRelationship",  1, { 9, 39, 20}, 1020, Text        },
    {62, "absentDependentAge",           1, { 9, 63,  2}, 1040, Text        },
    {63, "absentDependentName",          2, {10,  5, 30}, 1042, Text        },
    {64, "absentDependentRelationship",  2, {10, 39, 20}, 1072, Text        },
    {65, "absentDependentAge",           2, {10, 63,  2}, 1092, Text        },
    {66, "absentDependentName",          3, {11,  5, 30}, 1094, Text        },
    {67, "absentDependentRelationship",  3, {11, 39, 20}, 1124, Text        },
    {68, "absentDependentAge",           3, {11, 63,  2}, 1144, Text        },
    {69, "absentDependentName",          4, {12,  5, 30}, 1146, Text        },
    {70, "absentDependentRelationship",  4, {12, 39, 20}, 1176, Text        },
    {71, "absentDependentAge",           4, {12, 63,  2}, 1196, Text        },
    {72, "absentDependentName",          5, {13,  5, 30}, 1198, Text        },
    {73, "absentDependentRelationship",  5, {13, 39, 20}, 1228, Text        },
    {74, "absentDependentAge",           5, {13, 63,  2}, 1248, Text        },
    {75, "homeDependentName",            1, {18,  5, 30}, 1250, Text        },
    {76, "homeDependentRelationship",    1, {18, 39, 20}, 1280, Text        },
    {77, "homeDependentAge",             1, {18, 63,  2}, 1300, Text        },
    {78, "homeDependentName",            2, {19,  5, 30}, 1302, Text        },
    {79, "homeDependentRelationship",    2, {19, 39, 20}, 1332, Text        },
    {80, "homeDependentAge",             2, {19, 63,  2}, 1352, Text        },
    {81, "homeDependentName",            3, {20,  5, 30}, 1354, Text        },
    {82, "homeDependentRelationship",    3, {20, 39, 20}, 1384, Text        },
    {83, "homeDependentAge",             3, {20, 63,  2}, 1404, Text        },
    {84, "homeDependentName",            4, {21,  5, 30}, 1406, Text        },
    {85, "homeDependentRelationship",    4, {21, 39, 20}, 1436, Text        },
    {86, "homeDependentAge",             4, {21, 63,  2}, 1456, Text        },
    {87, "homeDependentName",            5, {22,  5, 30}, 1458, Text        },
    {88, "homeDependentRelationship",    5, {22, 39, 20}, 1488, Text        },
    {89, "homeDependentAge",             5, {22, 63,  2}, 1508, Text        },
    {90, "utilitiesTotal",               0, {11, 44, 10}, 1510, NeverCurrent},
    {91, "insuranceTotal",               0, {13, 38, 10}, 1520, NeverCurrent},
    {92, "ttlIncome",                    0, {24, 13, 10}, 1530, NeverCurrent},
    {93, "ttlExpenses",                  0, {24, 42, 10}, 1540, NeverCurrent},
    {94, "avlDisposable",                0, {24, 70, 10}, 1550, NeverCurrent},
};
// clang-format on

}  // namespace wageplan
