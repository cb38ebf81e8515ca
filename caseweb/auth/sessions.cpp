/*
 * Issues and checks session tokens, writes and reads the cookie that carries them, compares
 * origins and decodes form fields. create hands the token out and files the session under the
 * token's digest; use, live and remove check the token's form, hash it again and look that up. The
 * table reads no clock, so the caller's times decide what has expired. It has no lock of its own,
 * so callers on several threads must take turns.
 */
#include "sessions.h"

#include <openssl/sha.h>
#include <sys/random.h>

#include <algorithm>
#include <cerrno>

namespace caseweb {

namespace {

std::string hex(const unsigned char* bytes, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * n);
    for (size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// Hashes the token's 64 characters as text, not the 32 bytes they spell, so a token is found only
// in the exact spelling newToken gave it.
std::string digest(std::string_view token) {
    unsigned char d[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), d);
    return hex(d, sizeof d);
}

// Accepts just the form hex gives to 32 bytes, so other input is turned away before it is hashed.
bool wellFormedToken(std::string_view token) {
    return token.size() == 64 && std::all_of(token.begin(), token.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char above 127 may be.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// host[:port] split, the port "" when none is given; IPv6 hosts keep their brackets.
void splitHostPort(std::string_view hp, std::string& host, std::string& port) {
    size_t colon = std::string_view::npos;
    // Colons inside the brackets belong to the address: "[::1]:8025" splits at index 5, just after
    // the ']', and "[::1]" alone has no port.
    if (!hp.empty() && hp[0] == '[') {
        const size_t close = hp.find(']');
        if (close != std::string_view::npos && close + 1 < hp.size() && hp[close + 1] == ':') {
            colon = close + 1;
        }
    } else {
        colon = hp.rfind(':');
    }
    if (colon == std::string_view::npos) {
        host = lower(hp);
        port.clear();
    } else {
        host = lower(hp.substr(0, colon));
        port = std::string(hp.substr(colon + 1));
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> urlDecode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%') {
            // Both digits must lie inside the text: for "%4", i is 0 and the size 2, so it is
            // refused before s[2] is read.
            if (i + 2 >= s.size()) return std::nullopt;
            const int a = hexDigit(s[i + 1]), b = hexDigit(s[i + 2]);
            if (a < 0 || b < 0) return std::nullopt;
            // "%26" gives 2 * 16 + 6 = 38, the '&'.
            out += static_cast<char>(a * 16 + b);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

std::string newToken() {
    unsigned char bytes[32];
    size_t got = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes
    // on from what it has until all 32 are filled.
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return "";
        }
        got += static_cast<size_t>(n);
    }
    return hex(bytes, sizeof bytes);
}

std::string SessionTable::create(const std::string& user, Clock::time_point now) {
    std::string token = newToken();
    // Without this, a failed generator would file a session under the digest of "".
    if (token.empty()) return "";
    sessions_[digest(token)] = Session{user, now};
    return token;
}

std::optional<std::string> SessionTable::use(std::string_view token, Clock::time_point now) {
    if (!wellFormedToken(token)) return std::nullopt;
    auto it = sessions_.find(digest(token));
    if (it == sessions_.end()) return std::nullopt;
    // Idle time equal to the limit already counts as expired. Erasing the entry keeps a later call
    // with an earlier time from reviving it.
    if (now - it->second.lastUsed >= idle_) {
        sessions_.erase(it);
        return std::nullopt;
    }
    it->second.lastUsed = now;
    return it->second.user;
}

bool SessionTable::live(std::string_view token, Clock::time_point now) const {
    if (!wellFormedToken(token)) return false;
    auto it = sessions_.find(digest(token));
    return it != sessions_.end() && now - it->second.lastUsed < idle_;
}

void SessionTable::remove(std::string_view token) {
    if (wellFormedToken(token)) sessions_.erase(digest(token));
}

void SessionTable::removeUser(const std::string& user) {
    // The user is not the key, so this walks the whole table and ends all of that user's sessions.
    std::erase_if(sessions_, [&](const auto& entry) { return entry.second.user == user; });
}

// Clears sessions whose token is never presented again; use erases only the one it is asked about.
void SessionTable::expire(Clock::time_point now) {
    std::erase_if(sessions_,
                  [&](const auto& entry) { return now - entry.second.lastUsed >= idle_; });
}

std::string sessionCookie(const std::string& token, bool secure) {
    return std::string(kCookieName) + "=" + token + "; Path=/; HttpOnly; SameSite=Strict" +
           (secure ? "; Secure" : "");
}

std::string clearedCookie(bool secure) {
    // A browser replaces a cookie only under the same name and path, so both must stay as in
    // sessionCookie.
    return std::string(kCookieName) + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Strict" +
           (secure ? "; Secure" : "");
}

std::string cookieValue(std::string_view header, std::string_view name) {
    size_t pos = 0;
    // With <=, an empty last part is still looked at; after it pos is size + 1 and the loop ends.
    while (pos <= header.size()) {
        size_t end = header.find(';', pos);
        if (end == std::string_view::npos) end = header.size();
        std::string_view part = header.substr(pos, end - pos);
        while (!part.empty() && (part.front() == ' ' || part.front() == '\t'))
            part.remove_prefix(1);
        while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.remove_suffix(1);
        const size_t eq = part.find('=');
        if (eq != std::string_view::npos && part.substr(0, eq) == name) {
            return std::string(part.substr(eq + 1));
        }
        pos = end + 1;
    }
    return "";
}

bool sameOrigin(std::string_view origin, std::string_view host, bool tls) {
    const std::string_view scheme = tls ? "https://" : "http://";
    // An origin that is no longer than the scheme has no host, and "null" falls out here as well.
    if (origin.size() <= scheme.size() || lower(origin.substr(0, scheme.size())) != scheme) {
        return false;
    }
    const std::string_view rest = origin.substr(scheme.size());
    if (rest.find('/') != std::string_view::npos || host.empty()) return false;
    std::string oh, op, hh, hp;
    splitHostPort(rest, oh, op);
    splitHostPort(host, hh, hp);
    const std::string defaultPort = tls ? "443" : "80";
    if (op.empty()) op = defaultPort;
    if (hp.empty()) hp = defaultPort;
    return !oh.empty() && oh == hh && op == hp;
}

std::optional<std::string> formField(std::string_view body, std::string_view name) {
    size_t pos = 0;
    while (pos <= body.size()) {
        size_t end = body.find('&', pos);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view part = body.substr(pos, end - pos);
        const size_t eq = part.find('=');
        if (eq != std::string_view::npos) {
            auto key = urlDecode(part.substr(0, eq));
            // The first field of that name decides, even if its value is malformed; a field whose
            // name cannot be decoded is passed over.
            if (key && *key == name) return urlDecode(part.substr(eq + 1));
        }
        pos = end + 1;
    }
    return std::nullopt;
}

}  // namespace caseweb
