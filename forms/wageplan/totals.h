// The form's hooks: its five running totals and the totals line on row 24.
#pragma once

#include <cstdint>
#include <string_view>

#include "form_engine.h"

namespace wageplan {

// Row 24: the three labels and total income, total expenses and available disposable income.
void drawTotalsLine(shell::FormState& form);

// Moves the totals by the change of the amount just edited and shows those that moved.
void afterEdit(shell::FormState& form, int16_t field, double oldValue, std::string_view textBefore);

}  // namespace wageplan
