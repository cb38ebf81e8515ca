// The Chapter 13 form's fields: where each one stands on screen, how wide it is, where it lies in
// the record, how it is edited, and which help lines explain it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "form_engine.h"
#include "help.h"

namespace wageplan {

constexpr int16_t kFirstField = 3;
constexpr int16_t kLastField = 94;
constexpr std::size_t kFieldCount = kLastField - kFirstField + 1;
constexpr int kRecordLength = 1560;

// The five totals the form keeps for itself; the cursor never reaches them.
constexpr int16_t kUtilitiesTotal = 90;
constexpr int16_t kInsuranceTotal = 91;
constexpr int16_t kTtlIncome = 92;
constexpr int16_t kTtlExpenses = 93;
constexpr int16_t kAvlDisposable = 94;

constexpr auto kAmount = shell::FieldKind::Numeric;
constexpr auto kText = shell::FieldKind::Text;
constexpr auto kTotal = shell::FieldKind::Fixed;

// One line of the field table: the field's number, its place on screen, its byte offset in the
// record (kept to check the widths against) and how it is edited.
struct FieldRow {
    int16_t field;
    shell::FieldSpec place;
    int16_t offset;
    shell::FieldKind kind;
};

// clang-format off
inline constexpr FieldRow kChapter13Fields[] = {
    // field, {row, column, width}, offset, kind
    { 3, { 6, 44, 10},    0, kAmount},  // rentOrMortgagePayment
    { 4, { 7, 27, 10},   10, kAmount},  // electricity
    { 5, { 8, 27, 10},   20, kAmount},  // water
    { 6, { 9, 27, 10},   30, kAmount},  // heat
    { 7, {10, 27, 10},   40, kAmount},  // telephone
    { 8, {11, 27, 10},   50, kAmount},  // otherUtility
    { 9, {12, 44, 10},   60, kAmount},  // homeMaintenance
    {10, {13, 44, 10},   70, kAmount},  // food
    {11, {14, 44, 10},   80, kAmount},  // clothing
    {12, {15, 44, 10},   90, kAmount},  // laundryCleaning
    {13, {16, 44, 10},  100, kAmount},  // newspapersBooks
    {14, {17, 44, 10},  110, kAmount},  // medicalExpenses
    {15, {18, 44, 10},  120, kAmount},  // transportation
    {16, {19, 44, 10},  130, kAmount},  // recreation
    {17, {20, 44, 10},  140, kAmount},  // taxesNotWithheld
    {18, {21, 44, 10},  150, kAmount},  // supportPaid
    {19, {22, 44, 10},  160, kAmount},  // absentDependentsPayments
    {20, { 6, 38, 10},  170, kAmount},  // autoInsurance
    {21, { 7, 38, 10},  180, kAmount},  // lifeInsurance
    {22, { 8, 38, 10},  190, kAmount},  // homeInsurance
    {23, { 9, 14, 20},  200, kText  },  // otherInsuranceText 1
    {24, { 9, 38, 10},  220, kAmount},  // otherInsuranceAmount 1
    {25, {10, 14, 20},  230, kText  },  // otherInsuranceText 2
    {26, {10, 38, 10},  250, kAmount},  // otherInsuranceAmount 2
    {27, {11, 14, 20},  260, kText  },  // otherInsuranceText 3
    {28, {11, 38, 10},  280, kAmount},  // otherInsuranceAmount 3
    {29, {18,  4, 50},  290, kText  },  // monthlyExpenseText 1
    {30, {18, 71, 10},  340, kAmount},  // monthlyExpenseAmount 1
    {31, {19,  4, 50},  350, kText  },  // monthlyExpenseText 2
    {32, {19, 71, 10},  400, kAmount},  // monthlyExpenseAmount 2
    {33, {20,  4, 50},  410, kText  },  // monthlyExpenseText 3
    {34, {20, 71, 10},  460, kAmount},  // monthlyExpenseAmount 3
    {35, {21,  4, 50},  470, kText  },  // monthlyExpenseText 4
    {36, {21, 71, 10},  520, kAmount},  // monthlyExpenseAmount 4
    {37, {22,  4, 50},  530, kText  },  // monthlyExpenseText 5
    {38, {22, 71, 10},  580, kAmount},  // monthlyExpenseAmount 5
    {39, {23,  4, 50},  590, kText  },  // monthlyExpenseText 6
    {40, {23, 71, 10},  640, kAmount},  // monthlyExpenseAmount 6
    {41, { 6, 44, 10},  650, kAmount},  // supportReceived
    {42, { 7, 44, 10},  660, kAmount},  // pensionIncome
    {43, { 8, 44, 10},  670, kAmount},  // otherMonthlyIncome
    {44, {10,  1, 50},  680, kText  },  // otherIncomeDescription
    {45, {15,  5, 30},  730, kText  },  // supportedPersonName 1
    {46, {15, 39, 20},  760, kText  },  // supportedPersonRelationship 1
    {47, {15, 63,  2},  780, kText  },  // supportedPersonAge 1
    {48, {16,  5, 30},  782, kText  },  // supportedPersonName 2
    {49, {16, 39, 20},  812, kText  },  // supportedPersonRelationship 2
    {50, {16, 63,  2},  832, kText  },  // supportedPersonAge 2
    {51, {17,  5, 30},  834, kText  },  // supportedPersonName 3
    {52, {17, 39, 20},  864, kText  },  // supportedPersonRelationship 3
    {53, {17, 63,  2},  884, kText  },  // supportedPersonAge 3
    {54, {18,  5, 30},  886, kText  },  // supportedPersonName 4
    {55, {18, 39, 20},  916, kText  },  // supportedPersonRelationship 4
    {56, {18, 63,  2},  936, kText  },  // supportedPersonAge 4
    {57, {19,  5, 30},  938, kText  },  // supportedPersonName 5
    {58, {19, 39, 20},  968, kText  },  // supportedPersonRelationship 5
    {59, {19, 63,  2},  988, kText  },  // supportedPersonAge 5
    {60, { 9,  5, 30},  990, kText  },  // absentDependentName 1
    {61, { 9, 39, 20}, 1020, kText  },  // absentDependentRelationship 1
    {62, { 9, 63,  2}, 1040, kText  },  // absentDependentAge 1
    {63, {10,  5, 30}, 1042, kText  },  // absentDependentName 2
    {64, {10, 39, 20}, 1072, kText  },  // absentDependentRelationship 2
    {65, {10, 63,  2}, 1092, kText  },  // absentDependentAge 2
    {66, {11,  5, 30}, 1094, kText  },  // absentDependentName 3
    {67, {11, 39, 20}, 1124, kText  },  // absentDependentRelationship 3
    {68, {11, 63,  2}, 1144, kText  },  // absentDependentAge 3
    {69, {12,  5, 30}, 1146, kText  },  // absentDependentName 4
    {70, {12, 39, 20}, 1176, kText  },  // absentDependentRelationship 4
    {71, {12, 63,  2}, 1196, kText  },  // absentDependentAge 4
    {72, {13,  5, 30}, 1198, kText  },  // absentDependentName 5
    {73, {13, 39, 20}, 1228, kText  },  // absentDependentRelationship 5
    {74, {13, 63,  2}, 1248, kText  },  // absentDependentAge 5
    {75, {18,  5, 30}, 1250, kText  },  // homeDependentName 1
    {76, {18, 39, 20}, 1280, kText  },  // homeDependentRelationship 1
    {77, {18, 63,  2}, 1300, kText  },  // homeDependentAge 1
    {78, {19,  5, 30}, 1302, kText  },  // homeDependentName 2
    {79, {19, 39, 20}, 1332, kText  },  // homeDependentRelationship 2
    {80, {19, 63,  2}, 1352, kText  },  // homeDependentAge 2
    {81, {20,  5, 30}, 1354, kText  },  // homeDependentName 3
    {82, {20, 39, 20}, 1384, kText  },  // homeDependentRelationship 3
    {83, {20, 63,  2}, 1404, kText  },  // homeDependentAge 3
    {84, {21,  5, 30}, 1406, kText  },  // homeDependentName 4
    {85, {21, 39, 20}, 1436, kText  },  // homeDependentRelationship 4
    {86, {21, 63,  2}, 1456, kText  },  // homeDependentAge 4
    {87, {22,  5, 30}, 1458, kText  },  // homeDependentName 5
    {88, {22, 39, 20}, 1488, kText  },  // homeDependentRelationship 5
    {89, {22, 63,  2}, 1508, kText  },  // homeDependentAge 5
    {90, {11, 44, 10}, 1510, kTotal },  // utilitiesTotal
    {91, {13, 38, 10}, 1520, kTotal },  // insuranceTotal
    {92, {24, 13, 10}, 1530, kTotal },  // ttlIncome
    {93, {24, 42, 10}, 1540, kTotal },  // ttlExpenses
    {94, {24, 70, 10}, 1550, kTotal },  // avlDisposable
};
// clang-format on

static_assert(std::size(kChapter13Fields) == kFieldCount);

namespace detail {
template <typename T, typename Project>
constexpr std::array<T, kFieldCount> project(Project project) {
    std::array<T, kFieldCount> result{};
    for (std::size_t i = 0; i < kFieldCount; ++i) result[i] = project(kChapter13Fields[i]);
    return result;
}
}  // namespace detail

// The two parallel tables the engine reads, index 0 being field 3.
inline constexpr auto kFieldTable =
    detail::project<shell::FieldSpec>([](const FieldRow& r) { return r.place; });
inline constexpr auto kFieldKinds =
    detail::project<shell::FieldKind>([](const FieldRow& r) { return r.kind; });

constexpr const shell::FieldSpec& fieldSpec(int16_t field) {
    return kFieldTable[field - kFirstField];
}
constexpr shell::FieldKind fieldKind(int16_t field) {
    return kFieldKinds[field - kFirstField];
}

// The pages and the fields the cursor visits on each, in field-number order.
// clang-format off
inline constexpr shell::PageRange kPageRanges[] = {{3, 19}, {20, 40}, {41, 59}, {60, 89}};
// clang-format on

// The page and item help: the field number alone picks the lines of "HLPSEC35.OVL".
extern const shell::ItemHelpTable kItemHelp;

}  // namespace wageplan
