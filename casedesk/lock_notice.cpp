/*
 * Builds the notice in two steps: the suffix gathers whatever the lock holder tells, then the room
 * left in the row decides whether the case path appears at all.
 */
#include "lock_notice.h"

#include <algorithm>

#include "local_time.h"
#include "message_row.h"

namespace casedesk {

std::string openElsewhere(std::string_view lead, std::string_view program,
                          const std::string& casePath, const shell::LockHolder& holder,
                          long long now) {
    std::string who;
    if (!holder.user.empty()) who = "by " + holder.user;
    if (holder.since > 0) {
        if (!who.empty()) who += ' ';
        who += "since " + localTimeOfDay(holder.since, now);
    }
    std::string suffix = " is open in another program";
    if (!who.empty()) suffix += " (" + who + ")";
    const std::string prefix = std::string(lead) + std::string(program);
    // Cut to its last few characters the path says little; the screen shows the case anyway.
    constexpr size_t kLeastPathShown = 12;
    // The 4 is for " of ". With "WAGEPLAN" and a 60-character suffix, 72 + 12 exceeds 78, so the
    // path is dropped; a path under 12 characters needs only its own length.
    const size_t around = prefix.size() + 4 + suffix.size();
    if (around + std::min(casePath.size(), kLeastPathShown) <= kMessageWidth)
        return fittedMessage(prefix + " of ", casePath, suffix);
    return fittedMessage(prefix, "", suffix);
}

}  // namespace casedesk
