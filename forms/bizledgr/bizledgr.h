// BIZLEDGR, the schedule of current income and expenditures of a business, as the engine runs it.
#pragma once

#include "form_engine.h"

namespace bizledgr {

extern const shell::FormDefinition kDefinition;

}  // namespace bizledgr
