// How the cursor's shape is set on a terminal: by its description, or by DECSCUSR on terminals
// known to take it whose descriptions do not say so.
#pragma once

#include <string_view>

namespace shell {

// The Ss string (its parameter: 0 the user's shape, 2 a steady block, 4 a steady underline):
// `described` where the description has one, else DECSCUSR where terminal type `termType` is one
// known to take it, else nullptr.
const char* cursorStyleString(std::string_view termType, const char* described);

}  // namespace shell
