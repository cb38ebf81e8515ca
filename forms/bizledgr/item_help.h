// The page and item help from "HELPSEC4.OVL": the form's heading (record 1) at row 5, the page's
// two lines on rows 7 and 8, and the field's lines on rows 12 and 13.
#pragma once

#include "help.h"

namespace bizledgr {

// clang-format off
inline constexpr shell::HelpLine kIncomePageHelp[] = {{2, 7}, {3, 8}};
inline constexpr shell::HelpLine kExpensesPageHelp[] = {{4, 7}, {5, 8}};

inline constexpr shell::HelpRange kPageHelp[] = {
    // first, last, step: the pages first, first + step, ... last
    {1, 1, 1, kIncomePageHelp},
    {2, 2, 1, kExpensesPageHelp},
};

inline constexpr shell::HelpLine kIncomeSourceHelp[] = {{6, 12}};
// The amount's one line stands on row 13, under a blank row 12.
inline constexpr shell::HelpLine kIncomeAmountHelp[] = {{7, 13}};
inline constexpr shell::HelpLine kNamedExpenseHelp[] = {{8, 12}};
inline constexpr shell::HelpLine kOtherExpenseTextHelp[] = {{9, 12}, {10, 13}};
inline constexpr shell::HelpLine kOtherExpenseAmountHelp[] = {{11, 12}, {12, 13}};

inline constexpr shell::HelpRange kFieldHelp[] = {
    // first, last, step: the fields first, first + step, ... last
    { 1,  1, 1, kIncomeSourceHelp},
    { 2,  2, 1, kIncomeAmountHelp},
    { 3, 22, 1, kNamedExpenseHelp},
    {23, 31, 2, kOtherExpenseTextHelp},
    {24, 32, 2, kOtherExpenseAmountHelp},
};
// clang-format on

inline constexpr shell::ItemHelpTable kItemHelp =
    shell::headedItemHelp("HELPSEC4.OVL", kPageHelp, kFieldHelp);

}  // namespace bizledgr
