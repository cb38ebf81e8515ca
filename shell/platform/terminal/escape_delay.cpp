#include "escape_delay.h"

namespace shell {
namespace {

// Longer, and a lone Esc would seem not to work at all.
constexpr int kLongestEscapeDelayMs = 10000;

}  // namespace

std::optional<int> escapeDelaySetting(const char* value) {
    if (value == nullptr || *value == '\0') return std::nullopt;
    int milliseconds = 0;
    for (const char* digit = value; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9') return std::nullopt;
        milliseconds = milliseconds * 10 + (*digit - '0');
        // Stopped here, before a long run of digits could overflow.
        if (milliseconds > kLongestEscapeDelayMs) return std::nullopt;
    }
    return milliseconds;
}

}  // namespace shell
