// Lock-out of a name after repeated failed logins: five failures lock it for fifteen minutes,
// whether or not the name is a user's, so the lock tells nothing about who exists.
#pragma once

#include <chrono>
#include <string>
#include <unordered_map>

namespace caseweb {

class LoginThrottle {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kMaxFailures = 5;
    static constexpr std::chrono::minutes kLockTime{15};

    bool locked(const std::string& name, Clock::time_point now) const;
    // Counts a failure; true when it locked the name.
    bool failure(const std::string& name, Clock::time_point now);
    void success(const std::string& name);
    size_t tracked() const { return names_.size(); }

private:
    struct Entry {
        int failures = 0;
        Clock::time_point lockedUntil{};
        Clock::time_point lastFailure{};
    };
    void prune(Clock::time_point now);
    std::unordered_map<std::string, Entry> names_;
};

}  // namespace caseweb
