// What CASEFILL says it did, or in a dry run would do: a line per form and, in a dry run, a line
// per field that changes, with its number, name, and what it shows before and after.
#pragma once

#include <string>
#include <vector>

#include "case_records.h"
#include "form_definition.h"

namespace casefill {

// "WAGEPLAN C:\CASES\SMITH.I13: 2 fields would change", then "  field 10 food: 400 -> 450" for
// each; "...: no change" when none would. `after`: the texts typing leaves in the fields.
std::vector<std::string> dryRunReport(const shell::FormDefinition& definition,
                                      const CaseRecord& loaded,
                                      const std::vector<std::string>& after);

// "WAGEPLAN C:\CASES\SMITH.I13: saved, 2 fields changed", or "...: no change, not saved".
std::string savedReport(const shell::FormDefinition& definition, const CaseRecord& loaded,
                        const std::vector<std::string>& after, bool saved);

}  // namespace casefill
