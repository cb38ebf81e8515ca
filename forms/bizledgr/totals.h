// The form's one hook: its three totals, recomputed from their amounts and shown on row 25.
#pragma once

#include <cstdint>
#include <string_view>

#include "form_engine.h"

namespace bizledgr {

// After an amount's edit that changed its value: total income, total expenses and net income
// summed afresh from the amounts and the totals line drawn again.
void afterEdit(shell::FormState& form, int16_t field, double oldValue, std::string_view textBefore);

}  // namespace bizledgr
