// The page and item help: the field number alone picks the lines of "HLPSEC35.OVL", the first on
// row 16 and any others on the rows below it. Most fields have a line of their own first, then
// the lines they share with their neighbours (the basic expenses' line, the utilities', the
// insurance's); the records are numbered in the order the fields first show them.
#pragma once

#include "help.h"

namespace wageplan {

// clang-format off
// Page 1: each basic expense's own line, then the line they all share (record 2); the utilities
// (fields 4 to 8) have their total's line between the two.
inline constexpr shell::HelpLine kRent[] = {{1, 16}, {2, 17}};
inline constexpr shell::HelpLine kElectricity[] = {{3, 16}, {4, 17}, {2, 18}};
inline constexpr shell::HelpLine kWater[] = {{5, 16}, {4, 17}, {2, 18}};
inline constexpr shell::HelpLine kHeat[] = {{6, 16}, {4, 17}, {2, 18}};
inline constexpr shell::HelpLine kTelephone[] = {{7, 16}, {4, 17}, {2, 18}};
inline constexpr shell::HelpLine kOtherUtility[] = {{8, 16}, {4, 17}, {2, 18}};
inline constexpr shell::HelpLine kHomeMaintenance[] = {{9, 16}, {2, 17}};
inline constexpr shell::HelpLine kFood[] = {{10, 16}, {2, 17}};
inline constexpr shell::HelpLine kClothing[] = {{11, 16}, {2, 17}};
inline constexpr shell::HelpLine kLaundryCleaning[] = {{12, 16}, {2, 17}};
inline constexpr shell::HelpLine kNewspapersBooks[] = {{13, 16}, {2, 17}};
inline constexpr shell::HelpLine kMedicalExpenses[] = {{14, 16}, {2, 17}};
inline constexpr shell::HelpLine kTransportation[] = {{15, 16}, {16, 17}, {2, 18}};
inline constexpr shell::HelpLine kRecreation[] = {{17, 16}, {2, 17}};
inline constexpr shell::HelpLine kTaxesNotWithheld[] = {{18, 16}, {2, 17}};
inline constexpr shell::HelpLine kSupportPaid[] = {{19, 16}, {2, 17}};
inline constexpr shell::HelpLine kAbsentDependentsPayments[] = {{20, 16}, {2, 17}};
// Page 2: each policy's own line, then the insurance's (record 22).
inline constexpr shell::HelpLine kAutoInsurance[] = {{21, 16}, {22, 17}};
inline constexpr shell::HelpLine kLifeInsurance[] = {{23, 16}, {22, 17}};
inline constexpr shell::HelpLine kHomeInsurance[] = {{24, 16}, {22, 17}};
inline constexpr shell::HelpLine kOtherInsuranceText[] = {{25, 16}, {26, 17}};
inline constexpr shell::HelpLine kOtherInsuranceAmount[] = {{27, 16}, {22, 17}};
inline constexpr shell::HelpLine kExpenseDescription[] = {{28, 16}, {29, 17}, {30, 18}};
inline constexpr shell::HelpLine kExpenseAmount[] = {{31, 16}};
// Page 3.
inline constexpr shell::HelpLine kSupportReceived[] = {{32, 16}, {33, 17}};
inline constexpr shell::HelpLine kPension[] = {{34, 16}, {35, 17}};
inline constexpr shell::HelpLine kOtherIncome[] = {{36, 16}, {37, 17}, {38, 18}};
inline constexpr shell::HelpLine kOtherIncomeDescription[] = {{39, 16}, {40, 17}};
inline constexpr shell::HelpLine kSupportedName[] = {{41, 16}};
inline constexpr shell::HelpLine kSupportedRelationship[] = {{42, 16}};
// Every list's age (pages 3 and 4).
inline constexpr shell::HelpLine kAge[] = {{43, 16}};
// Page 4: the two lists share the relationship's line (record 46).
inline constexpr shell::HelpLine kAbsentDependentName[] = {{44, 16}, {45, 17}};
inline constexpr shell::HelpLine kDependentRelationship[] = {{46, 16}};
inline constexpr shell::HelpLine kHomeDependentName[] = {{47, 16}, {48, 17}};

inline constexpr shell::HelpRange kFieldHelp[] = {
    // first, last, step: the fields first, first + step, ... last
    { 3,  3, 1, kRent},
    { 4,  4, 1, kElectricity},
    { 5,  5, 1, kWater},
    { 6,  6, 1, kHeat},
    { 7,  7, 1, kTelephone},
    { 8,  8, 1, kOtherUtility},
    { 9,  9, 1, kHomeMaintenance},
    {10, 10, 1, kFood},
    {11, 11, 1, kClothing},
    {12, 12, 1, kLaundryCleaning},
    {13, 13, 1, kNewspapersBooks},
    {14, 14, 1, kMedicalExpenses},
    {15, 15, 1, kTransportation},
    {16, 16, 1, kRecreation},
    {17, 17, 1, kTaxesNotWithheld},
    {18, 18, 1, kSupportPaid},
    {19, 19, 1, kAbsentDependentsPayments},
    {20, 20, 1, kAutoInsurance},
    {21, 21, 1, kLifeInsurance},
    {22, 22, 1, kHomeInsurance},
    {23, 27, 2, kOtherInsuranceText},
    {24, 28, 2, kOtherInsuranceAmount},
    {29, 39, 2, kExpenseDescription},
    {30, 40, 2, kExpenseAmount},
    {41, 41, 1, kSupportReceived},
    {42, 42, 1, kPension},
    {43, 43, 1, kOtherIncome},
    {44, 44, 1, kOtherIncomeDescription},
    {45, 57, 3, kSupportedName},
    {46, 58, 3, kSupportedRelationship},
    {47, 89, 3, kAge},
    {60, 72, 3, kAbsentDependentName},
    {61, 88, 3, kDependentRelationship},
    {75, 87, 3, kHomeDependentName},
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
