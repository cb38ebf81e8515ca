/*
 * Joins three parts into one row, shortening only the middle one.
 */
#include "message_row.h"

#include <algorithm>
#include <string_view>

namespace casedesk {

std::string fittedMessage(const std::string& prefix, const std::string& name,
                          const std::string& suffix) {
    // The min keeps the unsigned subtraction from wrapping: a prefix and suffix that overfill the
    // row leave room 0.
    const size_t room = kMessageWidth - std::min(kMessageWidth, prefix.size() + suffix.size());
    if (name.size() <= room) return prefix + name + suffix;
    constexpr std::string_view kCut = "...";
    const size_t kept = room > kCut.size() ? room - kCut.size() : 0;
    return prefix + std::string(kCut) + name.substr(name.size() - kept) + suffix;
}

}  // namespace casedesk
