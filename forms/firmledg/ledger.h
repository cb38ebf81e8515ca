// The form's hooks: the record a new data file starts with, the two computed amounts and the pair
// of accounting-method boxes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "form_engine.h"

namespace firmledg {

// The 165 bytes of a new record: the form's tag and version, the cash basis chosen, "NONE" in
// every date and 0 in every amount.
std::string newLedgerRecord();

// A data file that held less than one whole record at load starts from newLedgerRecord; the file
// itself gets it only when the form is saved.
void afterLoad(shell::FormState& form);

// After every edit, whatever key ended it: the cash balance, the net result, then the method
// boxes.
void afterEdit(shell::FormState& form, int16_t field, double oldValue, std::string_view textBefore);

}  // namespace firmledg
