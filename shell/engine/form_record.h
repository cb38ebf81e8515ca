// A form's record and the field texts it holds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "form_definition.h"

namespace shell {

// Splits a record into field texts by the widths, and joins them back (left-justified in
// recordLength, blank-filled or cut).
std::vector<std::string> splitRecord(const FormDefinition& definition, std::string_view record);
std::string joinRecord(const FormDefinition& definition, const std::vector<std::string>& texts);

}  // namespace shell
