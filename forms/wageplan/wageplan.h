// WAGEPLAN, the Chapter 13 income and expenses form, as the engine runs it.
#pragma once

#include "form_engine.h"

namespace wageplan {

extern const shell::FormDefinition kDefinition;

}  // namespace wageplan
