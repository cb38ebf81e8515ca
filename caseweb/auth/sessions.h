// Logged-in sessions: a random 256-bit token in a cookie, held here by its SHA-256 only, and
// forgotten after a number of idle minutes. Also the cookie's own text and the origin check that
// keeps other sites' pages off the terminal's WebSocket.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace caseweb {

constexpr const char* kCookieName = "caseweb_session";

// 64 hex digits from the system's random generator, or "" when it fails.
std::string newToken();

class SessionTable {
public:
    using Clock = std::chrono::steady_clock;
    explicit SessionTable(std::chrono::minutes idle) : idle_(idle) {}

    // A new session of user; its token, or "" when no random token could be had.
    std::string create(const std::string& user, Clock::time_point now);
    // The user of a live session, its idle time started again; nothing for an unknown or expired
    // token (which is then forgotten).
    std::optional<std::string> use(std::string_view token, Clock::time_point now);
    // Whether the token is a live session, leaving its idle time as it is.
    bool live(std::string_view token, Clock::time_point now) const;
    void remove(std::string_view token);
    void removeUser(const std::string& user);
    void expire(Clock::time_point now);
    size_t size() const { return sessions_.size(); }

private:
    struct Session {
        std::string user;
        Clock::time_point lastUsed;
    };
    std::chrono::minutes idle_;
    std::unordered_map<std::string, Session> sessions_;  // by the token's SHA-256
};

// The Set-Cookie value that gives the browser the token (Secure when the page came over TLS).
std::string sessionCookie(const std::string& token, bool secure);
// The Set-Cookie value that makes the browser forget it.
std::string clearedCookie(bool secure);
// The value of cookie `name` in a Cookie header, or "" when it has none.
std::string cookieValue(std::string_view header, std::string_view name);

// Whether an Origin header names the page's own origin: the scheme it was served over and the
// Host the browser asked for (scheme and host without regard to case, the port as given, a
// default port left out or not).
bool sameOrigin(std::string_view origin, std::string_view host, bool tls);

// Decodes application/x-www-form-urlencoded field `name` from body; nothing when it is absent or
// not well formed.
std::optional<std::string> formField(std::string_view body, std::string_view name);

}  // namespace caseweb
