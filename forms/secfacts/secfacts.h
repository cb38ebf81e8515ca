// SECFACTS, Exhibit "A" of a corporate debtor, as the engine runs it.
#pragma once

#include "form_engine.h"

namespace secfacts {

extern const shell::FormDefinition kDefinition;

}  // namespace secfacts
