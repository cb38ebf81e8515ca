/*
 * Settles which day a print bears, and its exact moment when one is fixed. printDateNow hands the
 * environment's value and the clock to printDateOf, which reads the clock's time only when that
 * value is null or empty; otherwise digits and range are checked before the UTC conversion.
 */
#include "print_date.h"

#include <cstdlib>
#include <string_view>

namespace caseprint {
namespace {

// 9999-12-31T23:59:59Z: the last moment whose year has the four digits ISO 8601 dates keep to.
constexpr long long kLastMoment = 253402300799;

std::string formatted(const std::tm& time, const char* format) {
    char text[32];
    return std::string(text, std::strftime(text, sizeof text, format, &time));
}

}  // namespace

PrintDate printDateOf(const char* sourceDateEpoch, std::time_t now) {
    const std::string_view value = sourceDateEpoch == nullptr ? "" : sourceDateEpoch;
    if (value.empty()) {
        std::tm local{};
        localtime_r(&now, &local);
        return {formatted(local, "%Y-%m-%d"), {}};
    }
    long long seconds = 0;
    for (const char digit : value) {
        // Testing the bound before multiplying keeps seconds * 10 + 9 within a long long, however
        // many digits follow. The last digit can still pass it, as in 253402300800, so the sum is
        // tested again after the loop.
        if (digit < '0' || digit > '9' || seconds > kLastMoment) {
            seconds = -1;
            break;
        }
        seconds = seconds * 10 + (digit - '0');
    }
    if (seconds < 0 || seconds > kLastMoment)
        throw BadSourceDate(
            std::string(kSourceDateEpoch) + " is \"" + std::string(value) +
            "\", not seconds since 1970-01-01 00:00:00 UTC in digits, up to the year 9999");
    const auto moment = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&moment, &utc);
    return {formatted(utc, "%Y-%m-%d"), formatted(utc, "%Y-%m-%dT%H:%M:%SZ")};
}

PrintDate printDateNow() { return printDateOf(std::getenv(kSourceDateEpoch), std::time(nullptr)); }

}  // namespace caseprint
