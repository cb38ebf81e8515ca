// FIRMLEDG, the income and expenditures form of a corporation or partnership, as the engine runs
// it.
#pragma once

#include "form_engine.h"

namespace firmledg {

extern const shell::FormDefinition kDefinition;

}  // namespace firmledg
