// The day a print bears: today in the local time zone, or the moment SOURCE_DATE_EPOCH names in
// UTC, which no time zone moves; a value that names no moment is refused, never guessed at.
#include "print_date.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>

#include "sample_case.h"

namespace caseprint::testing {
namespace {

// 2025-04-02T23:30:00Z, when it is 2025-04-03 fourteen hours east of Greenwich.
constexpr std::time_t kLateEvening = 1743636600;

TEST(PrintDate, TheDayIsLocalUnlessSourceDateEpochFixesItInUtc) {
    // Whatever zone the tests run in, one where the local day is not the UTC day.
    auto zone = std::make_unique<ScopedVariable>("TZ", "EAST-14");
    ::tzset();
    // clang-format off
    const struct {
        const char* sourceDateEpoch;
        std::time_t now;
        const char* day;
        const char* moment;  // the PDF's creation date
    } cases[] = {
        {nullptr,        kLateEvening, "2025-04-03", ""},
        {"",             kLateEvening, "2025-04-03", ""},
        {"1743636600",   0,            "2025-04-02", "2025-04-02T23:30:00Z"},
        {kPrintMoment,   kLateEvening, kPrintDay,    "2025-04-02T09:14:27Z"},
        {"0",            kLateEvening, "1970-01-01", "1970-01-01T00:00:00Z"},
        {"000086400",    kLateEvening, "1970-01-02", "1970-01-02T00:00:00Z"},
        {"253402300799", kLateEvening, "9999-12-31", "9999-12-31T23:59:59Z"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sourceDateEpoch == nullptr ? "(unset)" : c.sourceDateEpoch);
        const PrintDate date = printDateOf(c.sourceDateEpoch, c.now);
        EXPECT_EQ(date.day, c.day);
        EXPECT_EQ(date.moment, c.moment);
    }
    zone.reset();
    ::tzset();
}

TEST(PrintDate, ASourceDateEpochThatNamesNoMomentIsRefused) {
    for (const char* value : {"-1", "+5", " 1743585267", "1743585267 ", "1743585267.5", "1e9",
                              "now", "253402300800", "99999999999999999999999999"}) {
        SCOPED_TRACE(value);
        try {
            printDateOf(value, kLateEvening);
            ADD_FAILURE() << "accepted";
        } catch (const BadSourceDate& error) {
            EXPECT_EQ(error.what(), "SOURCE_DATE_EPOCH is \"" + std::string(value) +
                                        "\", not seconds since 1970-01-01 00:00:00 UTC in "
                                        "digits, up to the year 9999");
        }
    }
}

}  // namespace
}  // namespace caseprint::testing
