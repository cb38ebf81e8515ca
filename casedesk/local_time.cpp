#include "local_time.h"

#include <ctime>

namespace casedesk {
namespace {

bool localParts(long long seconds, std::tm& local) {
    const auto time = static_cast<std::time_t>(seconds);
    return ::localtime_r(&time, &local) != nullptr;
}

std::string formatted(const std::tm& local, const char* format) {
    char text[32] = "";
    std::strftime(text, sizeof text, format, &local);
    return text;
}

}  // namespace

std::string localTime(long long seconds) {
    std::tm local{};
    return localParts(seconds, local) ? formatted(local, "%Y-%m-%d %H:%M") : std::string();
}

std::string localTimeOfDay(long long seconds, long long now) {
    std::tm local{};
    std::tm today{};
    if (!localParts(seconds, local) || !localParts(now, today)) return {};
    const bool sameDay = local.tm_year == today.tm_year && local.tm_yday == today.tm_yday;
    return formatted(local, sameDay ? "%H:%M" : "%Y-%m-%d %H:%M");
}

}  // namespace casedesk
