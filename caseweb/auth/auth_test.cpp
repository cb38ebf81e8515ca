/*
 * Checks the login throttle, the session table and the cookie, origin and form-field helpers
 * without a server and without waiting. Calls that depend on time are handed a moment counted from
 * one fixed base, so minutes of lock or idleness pass at once. Each throttle or table belongs to a
 * single test, and within that test the order of calls matters, since later checks rest on the
 * state that earlier ones left.
 */
#include <gtest/gtest.h>

#include <set>

#include "login_throttle.h"
#include "sessions.h"

namespace caseweb {
namespace {

using namespace std::chrono_literals;
// Well past the clock's epoch, so a default time point, such as the lockedUntil of a fresh Entry,
// lies long ago.
const auto t0 = std::chrono::steady_clock::time_point{} + 1000h;

TEST(LoginThrottle, FiveFailuresLockTheNameForFifteenMinutes) {
    LoginThrottle t;
    // Failures at 0, 1, 2 and 3 s bring the count to 4, one short of kMaxFailures.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(t.failure("anna", t0 + i * 1s));
        EXPECT_FALSE(t.locked("anna", t0 + i * 1s));
    }
    EXPECT_TRUE(t.failure("anna", t0 + 4s));  // the fifth
    EXPECT_TRUE(t.locked("anna", t0 + 5s));
    // The lock runs from the fifth failure, not the first: it ends at 15 min 4 s, and at exactly
    // that moment the name is free.
    EXPECT_TRUE(t.locked("anna", t0 + 4s + 15min - 1s));
    EXPECT_FALSE(t.locked("anna", t0 + 4s + 15min));
    EXPECT_FALSE(t.locked("bob", t0 + 5s)) << "another name is not locked";
    // After the lock, a fresh count: one failure does not lock again.
    EXPECT_FALSE(t.failure("anna", t0 + 20min));
    EXPECT_FALSE(t.locked("anna", t0 + 20min));
}

TEST(LoginThrottle, SuccessAndTimeForgetFailures) {
    LoginThrottle t;
    // Four failures are held here; had success not erased them, the next would be the fifth and
    // return true.
    for (int i = 0; i < 4; ++i) t.failure("anna", t0);
    t.success("anna");
    EXPECT_FALSE(t.failure("anna", t0 + 1s)) << "the count started again after a login";
    // Failures far apart never add up to a lock.
    LoginThrottle slow;
    // Each gap of 16 minutes exceeds kLockTime, so every failure starts a new entry and the count
    // stays at 1.
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(slow.failure("bob", t0 + i * 16min)) << i;
}

TEST(LoginThrottle, ManyNamesDoNotGrowWithoutEnd) {
    LoginThrottle t;
    // The 10001st name comes at 1000 s and finds 10000 held, so prune drops those that failed at
    // 100 s or before, the first 1001.
    for (int i = 0; i < 20000; ++i) t.failure("guess" + std::to_string(i), t0 + i * 100ms);
    EXPECT_LT(t.tracked(), 20000u);
    // A name locked recently is still locked after the table was pruned.
    for (int i = 0; i < 5; ++i) t.failure("anna", t0 + 2000s);
    // All at one instant, a second after the lock, so prune runs repeatedly while the locked entry
    // is still in force and must pass it over.
    for (int i = 0; i < 20000; ++i) t.failure("more" + std::to_string(i), t0 + 2001s);
    EXPECT_TRUE(t.locked("anna", t0 + 2002s));
}

TEST(Sessions, TokensAreLongRandomAndDistinct) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string token = newToken();
        // 32 random bytes at two digits each. The empty string that newToken returns on failure
        // stops the test here too.
        ASSERT_EQ(token.size(), 64u);
        EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_TRUE(seen.insert(token).second);
    }
}

TEST(Sessions, IdleExpiryRemovalAndForgedTokens) {
    SessionTable table(30min);
    const std::string anna = table.create("anna", t0);
    const std::string bob = table.create("bob", t0);
    EXPECT_EQ(table.use(anna, t0 + 29min).value_or(""), "anna");
    EXPECT_EQ(table.use(anna, t0 + 58min).value_or(""), "anna") << "use restarts the idle time";
    EXPECT_FALSE(table.use(bob, t0 + 30min)) << "30 idle minutes end it";
    // The time is earlier than in the check before and within the idle limit, so a refusal shows
    // that the failed use erased the entry.
    EXPECT_FALSE(table.use(bob, t0 + 1min)) << "and it stays ended";
    // The last use was at 58 min, so 87 min makes 29 idle minutes and 88 min exactly 30, which is
    // too many. live erases nothing, so the entry is still there for remove below.
    EXPECT_TRUE(table.live(anna, t0 + 87min));
    EXPECT_FALSE(table.live(anna, t0 + 88min));

    std::string forged = anna;
    forged[10] = forged[10] == 'a' ? 'b' : 'a';
    // The first has the right form and fails only at the lookup; the others fail on length, on
    // upper case or on a letter that is no hex digit.
    for (const std::string& bad : {forged, std::string(""), anna.substr(1), anna + "0",
                                   std::string(64, 'A'), std::string(64, 'g')}) {
        EXPECT_FALSE(table.use(bad, t0 + 59min)) << bad;
    }
    table.remove(anna);
    EXPECT_FALSE(table.use(anna, t0 + 59min));
    const std::string c1 = table.create("carol", t0), c2 = table.create("carol", t0);
    table.removeUser("carol");
    EXPECT_FALSE(table.live(c1, t0));
    EXPECT_FALSE(table.live(c2, t0));
}

TEST(Cookies, SetAndReadBack) {
    const std::string token(64, 'a');
    EXPECT_EQ(sessionCookie(token, false),
              "caseweb_session=" + token + "; Path=/; HttpOnly; SameSite=Strict");
    EXPECT_EQ(sessionCookie(token, true),
              "caseweb_session=" + token + "; Path=/; HttpOnly; SameSite=Strict; Secure");
    EXPECT_NE(clearedCookie(true).find("Max-Age=0"), std::string::npos);
    struct Case {
        const char* header;
        const char* value;
    };
    // The name must match whole, so a longer name that contains it gives "", as does the bare name
    // without '='.
    const Case cases[] = {
        {"caseweb_session=abc", "abc"},
        {"a=1; caseweb_session=abc; b=2", "abc"},
        {"a=1;caseweb_session=abc", "abc"},
        {"xcaseweb_session=abc", ""},
        {"caseweb_sessionx=abc", ""},
        {"", ""},
        {"caseweb_session", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(cookieValue(c.header, kCookieName), c.value) << c.header;
}

TEST(Origin, OnlyThePagesOwnOrigin) {
    struct Case {
        const char* origin;
        const char* host;
        bool tls;
        bool same;
    };
    // clang-format off
    const Case cases[] = {
        {"http://127.0.0.1:8025",      "127.0.0.1:8025",  false, true},
        {"http://LOCALHOST:8025",      "localhost:8025",  false, true},
        {"https://office.example",     "office.example",  true,  true},
        {"https://office.example:443", "office.example",  true,  true},
        {"http://[::1]:8025",          "[::1]:8025",      false, true},
        {"http://evil.example",        "127.0.0.1:8025",  false, false},
        {"http://127.0.0.1:8026",      "127.0.0.1:8025",  false, false},
        {"https://127.0.0.1:8025",     "127.0.0.1:8025",  false, false},  // another scheme
        {"http://office.example",      "office.example",  true,  false},
        {"http://127.0.0.1:8025/x",    "127.0.0.1:8025",  false, false},
        {"null",                       "127.0.0.1:8025",  false, false},
        {"",                           "127.0.0.1:8025",  false, false},
        {"http://127.0.0.1:8025",      "",                false, false},
        {"http://127.0.0.1.evil:8025", "127.0.0.1:8025",  false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(sameOrigin(c.origin, c.host, c.tls), c.same) << c.origin << " on " << c.host;
    }
}

TEST(FormFields, DecodedAsABrowserSendsThem) {
    // The encoded '&' and '=' in the password must come out as text: the body is cut at the raw
    // signs before anything is decoded.
    const std::string body = "user=anna+b&password=p%26ss%3Dw+rd%25&empty=";
    EXPECT_EQ(formField(body, "user").value_or("?"), "anna b");
    EXPECT_EQ(formField(body, "password").value_or("?"), "p&ss=w rd%");
    // A field sent empty is present with the value "", unlike an absent one, which gives nothing.
    EXPECT_EQ(formField(body, "empty").value_or("?"), "");
    EXPECT_FALSE(formField(body, "other"));
    // A cut-off or non-hex escape refuses the whole value instead of giving part of it.
    EXPECT_FALSE(formField("user=%4", "user"));
    EXPECT_FALSE(formField("user=%zz", "user"));
}

}  // namespace
}  // namespace caseweb
