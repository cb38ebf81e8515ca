// The page and item help from "HLPSEC36.OVL": the form's heading record, two lines for the page
// and the lines of the current field.
#pragma once

#include "help.h"

namespace firmledg {

// clang-format off
inline constexpr shell::HelpLine kCashFlowPageHelp[] = {{2, 7}, {3, 8}};
inline constexpr shell::HelpLine kRevenuePageHelp[] = {{4, 7}, {5, 8}};

inline constexpr shell::HelpRange kPageHelp[] = {
    // first, last, step: the pages first, first + step, ... last
    {1, 1, 1, kCashFlowPageHelp},
    {2, 2, 1,  kRevenuePageHelp},
};

inline constexpr shell::HelpLine kMethodBoxesHelp[] = {{6, 12}, {7, 13}};
// The beginning date's one line stands on the second row, under a blank one.
inline constexpr shell::HelpLine kCashFlowBeginDateHelp[] = {{8, 13}};
inline constexpr shell::HelpLine kCashFlowEndDateHelp[] = {{9, 12}};
inline constexpr shell::HelpLine kCashAtBeginningHelp[] = {{10, 12}};
inline constexpr shell::HelpLine kCashReceiptsHelp[] = {{11, 12}};
inline constexpr shell::HelpLine kCashDisbursementsHelp[] = {{12, 12}};
inline constexpr shell::HelpLine kRevenueBeginDateHelp[] = {{13, 12}};
inline constexpr shell::HelpLine kRevenueEndDateHelp[] = {{14, 12}};
inline constexpr shell::HelpLine kRevenueAmountHelp[] = {{15, 12}};
inline constexpr shell::HelpLine kExpenseAmountHelp[] = {{16, 12}};

inline constexpr shell::HelpRange kFieldHelp[] = {
    // first, last, step: the fields first, first + step, ... last
    { 3,  4, 1,       kMethodBoxesHelp},
    { 5,  5, 1, kCashFlowBeginDateHelp},
    { 6,  6, 1,   kCashFlowEndDateHelp},
    { 7,  7, 1,   kCashAtBeginningHelp},
    { 8,  8, 1,      kCashReceiptsHelp},
    { 9,  9, 1, kCashDisbursementsHelp},
    {11, 11, 1,  kRevenueBeginDateHelp},
    {12, 12, 1,    kRevenueEndDateHelp},
    {13, 13, 1,     kRevenueAmountHelp},
    {14, 14, 1,     kExpenseAmountHelp},
};
// clang-format on

inline constexpr shell::ItemHelpTable kItemHelp =
    shell::headedItemHelp("HLPSEC36.OVL", kPageHelp, kFieldHelp);

}  // namespace firmledg
