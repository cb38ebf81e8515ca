// The menu's message row: one line of what the launcher has to say, from column 3 to 80.
#pragma once

#include <cstddef>
#include <string>

namespace casedesk {

constexpr size_t kMessageWidth = 78;

// `prefix`, `name` and `suffix` as one message; a name too long for the row between the other two
// keeps its end, which names the case's directory and file ("Printed to .../CASES/SMITH.PDF").
std::string fittedMessage(const std::string& prefix, const std::string& name,
                          const std::string& suffix = "");

}  // namespace casedesk
