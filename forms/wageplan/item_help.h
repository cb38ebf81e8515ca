// The page and item help: the field number alone picks the lines of "HLPSEC35.OVL", the first on
// row 16 and any others on the rows below it.
#pragma once

#include "help.h"

namespace wageplan {

// clang-format off
inline constexpr shell::HelpLine kBasicExpenses[] = {{1, 16}, {2, 17}, {3, 18}};
inline constexpr shell::HelpLine kInsurance[] = {{4, 16}};
inline constexpr shell::HelpLine kExpenseDescription[] = {{5, 16}, {6, 17}};
inline constexpr shell::HelpLine kExpenseAmount[] = {{7, 16}};
inline constexpr shell::HelpLine kSupportReceived[] = {{8, 16}, {9, 17}};
inline constexpr shell::HelpLine kPension[] = {{10, 16}, {11, 17}};
inline constexpr shell::HelpLine kOtherIncome[] = {{12, 16}};
inline constexpr shell::HelpLine kOtherIncomeDescription[] = {{13, 16}};
inline constexpr shell::HelpLine kSupportedName[] = {{14, 16}};
inline constexpr shell::HelpLine kSupportedRelationship[] = {{15, 16}};
inline constexpr shell::HelpLine kSupportedAge[] = {{16, 16}};
inline constexpr shell::HelpLine kDependentName[] = {{17, 16}};
inline constexpr shell::HelpLine kDependentRelationship[] = {{18, 16}};
inline constexpr shell::HelpLine kDependentAge[] = {{19, 16}};

inline constexpr shell::HelpRange kFieldHelp[] = {
    // first, last, step: the fields first, first + step, ... last
    { 3, 19, 1, kBasicExpenses},
    {20, 28, 1, kInsurance},
    {29, 39, 2, kExpenseDescription},
    {30, 40, 2, kExpenseAmount},
    {41, 41, 1, kSupportReceived},
    {42, 42, 1, kPension},
    {43, 43, 1, kOtherIncome},
    {44, 44, 1, kOtherIncomeDescription},
    {45, 57, 3, kSupportedName},
    {46, 58, 3, kSupportedRelationship},
    {47, 59, 3, kSupportedAge},
    {60, 87, 3, kDependentName},
    {61, 88, 3, kDependentRelationship},
    {62, 89, 3, kDependentAge},
};
// clang-format on

inline constexpr shell::ItemHelpTable kItemHelp{
    .fileName = "HLPSEC35.OVL",
    .title = "CHAPTER 13 INCOME AND EXPENSES",
    .titleRow = 5,
    .titleColumn = 26,
    .headingShown = false,
    .pageEntries = {},
    .fieldEntries = kFieldHelp,
    .cyanPrompt = false,
};

}  // namespace wageplan
