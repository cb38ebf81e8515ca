// The page and item help from "HELPSEC9.OVL": the form's heading (record 1) at row 5, the page's
// lines from row 7, and one line for the field on row 12 (row 13 for fields 4 and 14).
#pragma once

#include "help.h"

namespace secfacts {

// clang-format off
inline constexpr shell::HelpLine kFinancialDataHelp[] = {{2, 7}};
inline constexpr shell::HelpLine kBusinessHelp[] = {{3, 7}, {4, 8}};
inline constexpr shell::HelpLine kOwnersHelp[] = {{5, 7}, {6, 8}};
inline constexpr shell::HelpLine kCorporationsHelp[] = {{7, 7}, {8, 8}, {9, 9}};

inline constexpr shell::HelpRange kPageHelp[] = {
    // first, last, step: the pages first, first + step, ... last
    {1, 1, 1, kFinancialDataHelp},
    {2, 2, 1, kBusinessHelp},
    {3, 3, 1, kOwnersHelp},
    {4, 4, 1, kCorporationsHelp},
};

inline constexpr shell::HelpLine kSecFileNumber[] = {{10, 12}};
inline constexpr shell::HelpLine kConditionDate[] = {{11, 13}};
inline constexpr shell::HelpLine kTotalAssets[] = {{12, 12}};
inline constexpr shell::HelpLine kSecuredDebtAmount[] = {{13, 12}};
inline constexpr shell::HelpLine kSecuredDebtHolders[] = {{14, 12}};
inline constexpr shell::HelpLine kHeldDebtAmount[] = {{15, 12}};
inline constexpr shell::HelpLine kHeldDebtHolders[] = {{16, 12}};
inline constexpr shell::HelpLine kHeldSecuredAmount[] = {{17, 12}};
inline constexpr shell::HelpLine kHeldSecuredHolders[] = {{18, 12}};
inline constexpr shell::HelpLine kHeldUnsecuredAmount[] = {{19, 12}};
inline constexpr shell::HelpLine kHeldUnsecuredHolders[] = {{20, 12}};
inline constexpr shell::HelpLine kOtherLiabilitiesAmount[] = {{21, 13}};
inline constexpr shell::HelpLine kOtherLiabilitiesHolders[] = {{22, 12}};
inline constexpr shell::HelpLine kCommonShares[] = {{23, 12}};
inline constexpr shell::HelpLine kCommonShareHolders[] = {{24, 12}};
inline constexpr shell::HelpLine kCommentLine[] = {{25, 12}};
inline constexpr shell::HelpLine kBusinessLine[] = {{26, 12}};
inline constexpr shell::HelpLine kNameLine[] = {{27, 12}};
inline constexpr shell::HelpLine kAddressLine[] = {{28, 12}};

inline constexpr shell::HelpRange kFieldHelp[] = {
    // first, last, step: the fields first, first + step, ... last
    { 3,  3, 1, kSecFileNumber},
    { 4,  4, 1, kConditionDate},
    { 5,  5, 1, kTotalAssets},
    { 6,  6, 1, kSecuredDebtAmount},
    { 7,  7, 1, kSecuredDebtHolders},
    { 8,  8, 1, kHeldDebtAmount},
    { 9,  9, 1, kHeldDebtHolders},
    {10, 10, 1, kHeldSecuredAmount},
    {11, 11, 1, kHeldSecuredHolders},
    {12, 12, 1, kHeldUnsecuredAmount},
    {13, 13, 1, kHeldUnsecuredHolders},
    {14, 14, 1, kOtherLiabilitiesAmount},
    {15, 15, 1, kOtherLiabilitiesHolders},
    {16, 16, 1, kCommonShares},
    {17, 17, 1, kCommonShareHolders},
    {18, 20, 1, kCommentLine},
    {21, 22, 1, kBusinessLine},
    // The owners (23 to 34) and the corporations (35 to 49) are groups of three fields, a name
    // and two address lines, and the corporations follow the owners in step.
    {23, 47, 3, kNameLine},
    {24, 48, 3, kAddressLine},
    {25, 49, 3, kAddressLine},
};
// clang-format on

inline constexpr shell::ItemHelpTable kItemHelp =
    shell::headedItemHelp("HELPSEC9.OVL", kPageHelp, kFieldHelp);

}  // namespace secfacts
