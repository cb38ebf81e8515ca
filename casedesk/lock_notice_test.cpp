#include "lock_notice.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <optional>
#include <string>

namespace casedesk {
namespace {

// Local time is UTC for the test's length, so that the hours below are the ones shown.
class InUtc {
public:
    InUtc() {
        if (const char* zone = std::getenv("TZ")) saved_ = zone;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    ~InUtc() {
        if (saved_)
            ::setenv("TZ", saved_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    InUtc(const InUtc&) = delete;
    InUtc& operator=(const InUtc&) = delete;

private:
    std::optional<std::string> saved_;
};

// Who holds the case and since when, as far as the system told; a day other than today has its
// date; a long case path is cut at its start to keep the row, or left out where little of it
// would be left.
TEST(LockNotice, SaysWhoHasTheCaseOpenWhereTheSystemTold) {
    const InUtc utc;
    const long long now = 1714770000;        // 2024-05-03 21:00 UTC
    const long long earlier = 1714743000;    // 2024-05-03 13:30
    const long long dayBefore = 1714653000;  // 2024-05-02 12:30
    const std::string casePath = "C:\\CASES\\SMITH";
    const std::string longPath = "C:\\" + std::string(50, 'D') + "\\SMITH";
    // clang-format off
    const struct {
        std::string lead;
        std::string path;
        const char* user;  // of the holder, as the system told
        long long since;
        std::string expected;
    } cases[] = {
        {"", casePath, "anna", earlier,   "WAGEPLAN of C:\\CASES\\SMITH is open in another program (by anna since 13:30)"},
        {"", casePath, "anna", dayBefore, "WAGEPLAN is open in another program (by anna since 2024-05-02 12:30)"},
        {"", casePath, "1001", 0,         "WAGEPLAN of C:\\CASES\\SMITH is open in another program (by 1001)"},
        {"", casePath, "", earlier,       "WAGEPLAN of C:\\CASES\\SMITH is open in another program (since 13:30)"},
        {"", casePath, "", 0,                      "WAGEPLAN of C:\\CASES\\SMITH is open in another program"},
        {"Not removed: ", casePath, "", 0, "Not removed: WAGEPLAN of C:\\CASES\\SMITH is open in another program"},
        {"", longPath, "anna", earlier,
         "WAGEPLAN of ..." + std::string(8, 'D') + "\\SMITH is open in another program (by anna since 13:30)"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const shell::LockHolder holder{4242, c.user, c.since};
        const std::string said = openElsewhere(c.lead, "WAGEPLAN", c.path, holder, now);
        EXPECT_EQ(said, c.expected);
        EXPECT_LE(said.size(), 78u);
    }
}

}  // namespace
}  // namespace casedesk
