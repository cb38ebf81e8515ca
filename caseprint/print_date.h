// The day a print bears: today on this system's clock, or the moment SOURCE_DATE_EPOCH names, so
// that a case printed again gives the same pages to the byte.
#pragma once

#include <ctime>
#include <stdexcept>
#include <string>

namespace caseprint {

// The environment variable that fixes the moment of a print, as tools that make reproducible
// output read it: seconds since 1970-01-01 00:00:00 UTC, in decimal digits.
inline constexpr const char* kSourceDateEpoch = "SOURCE_DATE_EPOCH";

struct PrintDate {
    std::string day;     // ISO 8601: "2025-04-02"
    std::string moment;  // ISO 8601 in UTC ("2025-04-02T09:14:27Z") when fixed, else ""
};

// A SOURCE_DATE_EPOCH that names no moment; the message says what it holds.
struct BadSourceDate : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// With `sourceDateEpoch` (the variable's value; null or "" when it is not set), that moment and
// its day in UTC, which no time zone changes; else the day `now` is in local time. Throws
// BadSourceDate for a value that is not decimal digits or lies past the year 9999.
PrintDate printDateOf(const char* sourceDateEpoch, std::time_t now);

// The date of a print made now, as the environment fixes it or not.
PrintDate printDateNow();

}  // namespace caseprint
