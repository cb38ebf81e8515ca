// The form's one hook: the pair of accounting-method boxes, one of which holds the mark.
#pragma once

#include <cstdint>
#include <string_view>

#include "form_engine.h"

namespace firmledg {

// After every edit, whatever key ended it: exactly one box holds "X" after a change to either.
void keepOneMethodBoxMarked(shell::FormState& form, int16_t field, double oldValue,
                            std::string_view textBefore);

}  // namespace firmledg
