// Times as the launcher shows them: in local time, to the minute.
#pragma once

#include <string>

namespace casedesk {

// "2024-05-03 21:14" for `seconds` since the epoch; "" where the system cannot say.
std::string localTime(long long seconds);

// "21:14" when `seconds` falls on the day of `now`, else as localTime.
std::string localTimeOfDay(long long seconds, long long now);

}  // namespace casedesk
