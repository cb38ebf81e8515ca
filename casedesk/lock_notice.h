// What the launcher says of a form whose data file another program has open.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "editor_lock.h"

namespace casedesk {

// "WAGEPLAN of C:\CASES\SMITH is open in another program (by anna since 14:30)" after `lead`,
// with who and since when as far as `holder` tells (since another day: its date too), fitted to
// the message row by cutting the case path's start.
std::string openElsewhere(std::string_view lead, std::string_view program,
                          const std::string& casePath, const shell::LockHolder& holder,
                          long long now = std::time(nullptr));

}  // namespace casedesk
