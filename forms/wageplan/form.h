// The Chapter 13 income and expenses form as the engine runs it: its settings and its hooks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console.h"
#include "form_engine.h"

namespace wageplan {

extern const shell::FormDefinition kDefinition;

// The form's controller: the engine run with kDefinition on casePath + ".I13".
void controller(shell::Console& console, const std::string& casePath);

// Paints one of the four pages into rows 3 to 23; rows 1, 2, 24 and 25 stay as they are.
void paintPage(shell::FormState& form, int16_t page);

// Row 24: the three labels and total income, total expenses and available disposable income.
void drawTotalsLine(shell::FormState& form);

// Moves the totals by the change of the amount just edited and shows those that moved.
void afterEdit(shell::FormState& form, int16_t field, double oldValue, std::string_view textBefore);

}  // namespace wageplan
