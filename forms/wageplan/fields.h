// The Chapter 13 form's field table: where each field stands on screen, how wide it is, where it
// lies in the record and how it is edited.
#pragma once

#include <cstdint>

#include "form_engine.h"

namespace wageplan {

// Numbering starts at 3, not 0, and fieldRow subtracts this to get an index: field 3 is row 0 and
// field 94 is row 91. A caller must pass a number from 3 to 94, as fieldRow does not check it.
constexpr int16_t kFirstField = 3;
// This bound is inclusive, so loops over the fields run with <= and visit 94 - 3 + 1 = 92 rows. It
// counts the totals too; the last field the pages let the user edit is 89.
constexpr int16_t kLastField = 94;
// The length in bytes of one record, equal to the end of the last field: field 94 starts at 1550
// and is 10 wide. Changing a width shifts the offsets of the fields after it and this sum, and
// records already stored would then split in the wrong places.
constexpr int kRecordLength = 1560;

// The five totals the form keeps for itself; the cursor never reaches them.
constexpr int16_t kUtilitiesTotal = 90;
// Adds the insurance amounts 20, 21, 22, 24, 26 and 28; the fields between them, 23, 25 and 27,
// are descriptions. It is shown on page 2 and is not itself added to total expenses, which take
// the six amounts directly.
constexpr int16_t kInsuranceTotal = 91;
// The sum of fields 41, 42 and 43, the form's only income amounts. It stands on row 24 and so
// remains in view whichever page is open.
constexpr int16_t kTtlIncome = 92;
// Covers 29 amounts: fields 3 to 22 and the even fields 24 to 40. The utilities and insurance
// amounts are among them, so adding either subtotal here would count those amounts twice.
constexpr int16_t kTtlExpenses = 93;
// Income less expenses, so it goes below zero when expenses are larger: income of 500 and expenses
// of 1234 give -734. The minus sign takes one of its ten cells, which leaves nine digits for a
// negative value.
constexpr int16_t kAvlDisposable = 94;

// The one kind that afterEdit acts on. A new field of this kind must also be listed among the
// expense or income amounts in totals.cpp, or the assertion there fails and the build stops.
constexpr auto kAmount = shell::FieldKind::Numeric;
// Text widths are free, from 2 for an age to 50 for a description, and the ten-wide rule skips
// this kind. Editing such a field moves no total, even when the user types digits into it.
constexpr auto kText = shell::FieldKind::Text;
// Totals have a place on screen and in the record like other fields, but lie outside the page
// ranges, which end at 89. They change through storeComputed when an amount is edited, and they
// must keep the width of ten that amounts have.
constexpr auto kTotal = shell::FieldKind::NeverCurrent;

// clang-format off
inline constexpr shell::FieldRow kFields[] = {
    // field, name, index, {row, column, width}, offset, kind
    { 3, "rentOrMortgagePayment",        0, { 6, 44, 10},    0, kAmount},
    { 4, "electricity",                  0, { 7, 27, 10},   10, kAmount},
    { 5, "water",                        0, { 8, 27, 10},   20, kAmount},
    { 6, "heat",                         0, { 9, 27, 10},   30, kAmount},
    { 7, "telephone",                    0, {10, 27, 10},   40, kAmount},
    { 8, "otherUtility",                 0, {11, 27, 10},   50, kAmount},
    { 9, "homeMaintenance",              0, {12, 44, 10},   60, kAmount},
    {10, "food",                         0, {13, 44, 10},   70, kAmount},
    {11, "clothing",                     0, {14, 44, 10},   80, kAmount},
    {12, "laundryCleaning",              0, {15, 44, 10},   90, kAmount},
    {13, "newspapersBooks",              0, {16, 44, 10},  100, kAmount},
    {14, "medicalExpenses",              0, {17, 44, 10},  110, kAmount},
    {15, "transportation",               0, {18, 44, 10},  120, kAmount},
    {16, "recreation",                   0, {19, 44, 10},  130, kAmount},
    {17, "taxesNotWithheld",             0, {20, 44, 10},  140, kAmount},
    {18, "supportPaid",                  0, {21, 44, 10},  150, kAmount},
    {19, "absentDependentsPayments",     0, {22, 44, 10},  160, kAmount},
    {20, "autoInsurance",                0, { 6, 38, 10},  170, kAmount},
    {21, "lifeInsurance",                0, { 7, 38, 10},  180, kAmount},
    {22, "homeInsurance",                0, { 8, 38, 10},  190, kAmount},
    {23, "otherInsuranceText",           1, { 9, 14, 20},  200, kText  },
    {24, "otherInsuranceAmount",         1, { 9, 38, 10},  220, kAmount},
    {25, "otherInsuranceText",           2, {10, 14, 20},  230, kText  },
    {26, "otherInsuranceAmount",         2, {10, 38, 10},  250, kAmount},
    {27, "otherInsuranceText",           3, {11, 14, 20},  260, kText  },
    {28, "otherInsuranceAmount",         3, {11, 38, 10},  280, kAmount},
    {29, "monthlyExpenseText",           1, {18,  4, 50},  290, kText  },
    {30, "monthlyExpenseAmount",         1, {18, 71, 10},  340, kAmount},
    {31, "monthlyExpenseText",           2, {19,  4, 50},  350, kText  },
    {32, "monthlyExpenseAmount",         2, {19, 71, 10},  400, kAmount},
    {33, "monthlyExpenseText",           3, {20,  4, 50},  410, kText  },
    {34, "monthlyExpenseAmount",         3, {20, 71, 10},  460, kAmount},
    {35, "monthlyExpenseText",           4, {21,  4, 50},  470, kText  },
    {36, "monthlyExpenseAmount",         4, {21, 71, 10},  520, kAmount},
    {37, "monthlyExpenseText",           5, {22,  4, 50},  530, kText  },
    {38, "monthlyExpenseAmount",         5, {22, 71, 10},  580, kAmount},
    {39, "monthlyExpenseText",           6, {23,  4, 50},  590, kText  },
    {40, "monthlyExpenseAmount",         6, {23, 71, 10},  640, kAmount},
    {41, "supportReceived",              0, { 6, 44, 10},  650, kAmount},
    {42, "pensionIncome",                0, { 7, 44, 10},  660, kAmount},
    {43, "otherMonthlyIncome",           0, { 8, 44, 10},  670, kAmount},
    {44, "otherIncomeDescription",       0, {10,  1, 50},  680, kText  },
    {45, "supportedPersonName",          1, {15,  5, 30},  730, kText  },
    {46, "supportedPersonRelationship",  1, {15, 39, 20},  760, kText  },
    {47, "supportedPersonAge",           1, {15, 63,  2},  780, kText  },
    {48, "supportedPersonName",          2, {16,  5, 30},  782, kText  },
    {49, "supportedPersonRelationship",  2, {16, 39, 20},  812, kText  },
    {50, "supportedPersonAge",           2, {16, 63,  2},  832, kText  },
    {51, "supportedPersonName",          3, {17,  5, 30},  834, kText  },
    {52, "supportedPersonRelationship",  3, {17, 39, 20},  864, kText  },
    {53, "supportedPersonAge",           3, {17, 63,  2},  884, kText  },
    {54, "supportedPersonName",          4, {18,  5, 30},  886, kText  },
    {55, "supportedPersonRelationship",  4, {18, 39, 20},  916, kText  },
    {56, "supportedPersonAge",           4, {18, 63,  2},  936, kText  },
    {57, "supportedPersonName",          5, {19,  5, 30},  938, kText  },
    {58, "supportedPersonRelationship",  5, {19, 39, 20},  968, kText  },
    {59, "supportedPersonAge",           5, {19, 63,  2},  988, kText  },
    {60, "absentDependentName",          1, { 9,  5, 30},  990, kText  },
    {61, "absentDependentRelationship",  1, { 9, 39, 20}, 1020, kText  },
    {62, "absentDependentAge",           1, { 9, 63,  2}, 1040, kText  },
    {63, "absentDependentName",          2, {10,  5, 30}, 1042, kText  },
    {64, "absentDependentRelationship",  2, {10, 39, 20}, 1072, kText  },
    {65, "absentDependentAge",           2, {10, 63,  2}, 1092, kText  },
    {66, "absentDependentName",          3, {11,  5, 30}, 1094, kText  },
    {67, "absentDependentRelationship",  3, {11, 39, 20}, 1124, kText  },
    {68, "absentDependentAge",           3, {11, 63,  2}, 1144, kText  },
    {69, "absentDependentName",          4, {12,  5, 30}, 1146, kText  },
    {70, "absentDependentRelationship",  4, {12, 39, 20}, 1176, kText  },
    {71, "absentDependentAge",           4, {12, 63,  2}, 1196, kText  },
    {72, "absentDependentName",          5, {13,  5, 30}, 1198, kText  },
    {73, "absentDependentRelationship",  5, {13, 39, 20}, 1228, kText  },
    {74, "absentDependentAge",           5, {13, 63,  2}, 1248, kText  },
    {75, "homeDependentName",            1, {18,  5, 30}, 1250, kText  },
    {76, "homeDependentRelationship",    1, {18, 39, 20}, 1280, kText  },
    {77, "homeDependentAge",             1, {18, 63,  2}, 1300, kText  },
    {78, "homeDependentName",            2, {19,  5, 30}, 1302, kText  },
    {79, "homeDependentRelationship",    2, {19, 39, 20}, 1332, kText  },
    {80, "homeDependentAge",             2, {19, 63,  2}, 1352, kText  },
    {81, "homeDependentName",            3, {20,  5, 30}, 1354, kText  },
    {82, "homeDependentRelationship",    3, {20, 39, 20}, 1384, kText  },
    {83, "homeDependentAge",             3, {20, 63,  2}, 1404, kText  },
    {84, "homeDependentName",            4, {21,  5, 30}, 1406, kText  },
    {85, "homeDependentRelationship",    4, {21, 39, 20}, 1436, kText  },
    {86, "homeDependentAge",             4, {21, 63,  2}, 1456, kText  },
    {87, "homeDependentName",            5, {22,  5, 30}, 1458, kText  },
    {88, "homeDependentRelationship",    5, {22, 39, 20}, 1488, kText  },
    {89, "homeDependentAge",             5, {22, 63,  2}, 1508, kText  },
    {90, "utilitiesTotal",               0, {11, 44, 10}, 1510, kTotal },
    {91, "insuranceTotal",               0, {13, 38, 10}, 1520, kTotal },
    {92, "ttlIncome",                    0, {24, 13, 10}, 1530, kTotal },
    {93, "ttlExpenses",                  0, {24, 42, 10}, 1540, kTotal },
    {94, "avlDisposable",                0, {24, 70, 10}, 1550, kTotal },
};
// clang-format on

constexpr const shell::FieldRow& fieldRow(int16_t field) { return kFields[field - kFirstField]; }

}  // namespace wageplan
