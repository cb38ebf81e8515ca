// The two pages of the form as tables of labels and fields, drawn by the engine's page painter.
// The wording, spelling included, is the printed form's.
#pragma once

#include <string_view>

#include "fields.h"
#include "form_engine.h"

namespace firmledg {

using shell::heading;
using shell::label;
using shell::PageItem;
using shell::value;

// Two blanks at each end; it stands under the header on both pages.
inline constexpr std::string_view kFormTitle =
    "  SCHEDULE OF CURRENT INCOME AND EXPENDITURES OF A CORPORATION OR PARTNERSHIP  ";
static_assert(kFormTitle.size() == 79);

// clang-format off
inline constexpr PageItem kCashFlowPage[] = {
    label(6, 24, "(Type an X in the appropiate box.)", shell::colors::HelpText),
    label(7, 1, "1. Debtor's accounting records are kept on a "), value(kCashBasisBox),
        label(7, 47, " cash basis "), value(kAccrualBox), label(7, 60, " accural method."),
    label(10, 1, "2. The following is a summary of the debtor's cash flow for a period ending no"),
    label(11, 1, "   more than thirty days prior to the commencement of this case.   The summary"),
    label(12, 1, "   period shall not be less than ninety days or more than 120 days in duration."),
    label(14,  4, "Beginning Date.>"), value(kCashFlowBeginDate),
        label(14, 40, " Ending Date.>"), value(kCashFlowEndDate),
    label(16,  8, "A. Cash balance at beginning date....$>"), value(kCashAtBeginning),
    label(18,  8, "B. Cash receipts during period.......$>"), value(kCashReceipts),
    label(20,  8, "C. Cash disbursements during period..$>"), value(kCashDisbursements),
    label(22,  8, "D. Cash balance at ending date.......$>"), value(kCashAtEnding),
};

inline constexpr PageItem kRevenuePage[] = {
    label(7, 1, "3. The following is a summary of the debtor's revenue and expenses on an"),
    label(8, 1, "   accural basis for a period ending no more than thirty days prior to the"),
    label(9, 1, "   commencement of this case.  The summary period shall not be less than"),
    label(10, 1, "   ninety days or more than 120 days in duration."),
    label(12,  4, "Beginning Date.>"), value(kRevenueBeginDate),
        label(12, 40, " Ending Date.>"), value(kRevenueEndDate),
    label(14,  8, "A. Revenue during period.............$>"), value(kRevenueAmount),
    label(16,  8, "B. Expenses during period............$>"), value(kExpenseAmount),
    label(18,  8, "C. Net gain or (loss) during period..$>"), value(kNetGainOrLoss),
};

inline constexpr PageItem kEveryPage[] = {
    heading(5, 1, kFormTitle),
};

// The computed amounts 10 and 15 are shown but lie outside the fields the cursor visits.
inline constexpr shell::FormPage kPages[] = {
    {"PAGE 01 OF 02",  3,  9, kCashFlowPage},
    {"PAGE 02 OF 02", 11, 14,  kRevenuePage},
};
// clang-format on

}  // namespace firmledg
