// How long a lone Esc waits for the rest of a key's sequence, as the user's ESCDELAY sets it.
#pragma once

#include <optional>

namespace shell {

// What a lone Esc waits when ESCDELAY does not say otherwise: long enough to keep a key's
// sequence together, short enough not to be felt.
constexpr int kDefaultEscapeDelayMs = 25;

// ESCDELAY's milliseconds, when `value` is a whole number from 0 to 10000 in decimal digits alone
// (no sign, no blanks); nullopt for anything else, nullptr included, which then counts as unset.
// The terminal library would wait a whole second for a value it cannot read and honour any size.
std::optional<int> escapeDelaySetting(const char* value);

}  // namespace shell
