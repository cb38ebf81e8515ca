#include "login_throttle.h"

namespace caseweb {

namespace {
// Past this many names held, the ones whose failures are old are forgotten, so that guessing at
// many names cannot grow the table without end.
constexpr size_t kPruneAt = 10000;
}  // namespace

bool LoginThrottle::locked(const std::string& name, Clock::time_point now) const {
    auto it = names_.find(name);
    return it != names_.end() && it->second.failures >= kMaxFailures &&
           now < it->second.lockedUntil;
}

bool LoginThrottle::failure(const std::string& name, Clock::time_point now) {
    if (names_.size() >= kPruneAt) prune(now);
    Entry& e = names_[name];
    // A lock that has run out starts the count again; failures spread thinner than the lock's
    // length do too.
    if ((e.failures >= kMaxFailures && now >= e.lockedUntil) ||
        (e.failures > 0 && now - e.lastFailure >= kLockTime)) {
        e = Entry{};
    }
    e.lastFailure = now;
    if (++e.failures == kMaxFailures) {
        e.lockedUntil = now + kLockTime;
        return true;
    }
    return false;
}

void LoginThrottle::success(const std::string& name) { names_.erase(name); }

void LoginThrottle::prune(Clock::time_point now) {
    for (auto it = names_.begin(); it != names_.end();) {
        const bool stillLocked =
            it->second.failures >= kMaxFailures && now < it->second.lockedUntil;
        if (!stillLocked && now - it->second.lastFailure >= kLockTime) {
            it = names_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace caseweb
