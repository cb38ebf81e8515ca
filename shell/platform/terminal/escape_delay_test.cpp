// ESCDELAY as the user may have set it: only a plain number of milliseconds within bounds counts.
#include "escape_delay.h"

#include <gtest/gtest.h>

#include <optional>

namespace shell {
namespace {

TEST(EscapeDelayTest, OnlyWholeMillisecondsFromZeroToTenThousand) {
    struct Case {
        const char* value;
        std::optional<int> setting;
    } const cases[] = {
        // clang-format off
        {nullptr,   std::nullopt},
        {"",        std::nullopt},
        {"0",       0},
        {"25",      25},
        {"300",     300},
        {"010",     10},  // decimal, not octal as strtol's base 0 would read it
        {"10000",   10000},
        {"10001",   std::nullopt},
        {"99999",   std::nullopt},
        {"00000000000000000000010000", 10000},
        {"99999999999999999999",       std::nullopt},  // beyond any integer
        {"-1",      std::nullopt},
        {"+5",      std::nullopt},
        {"abc",     std::nullopt},
        {"12x",     std::nullopt},
        {" 12",     std::nullopt},
        {"12 ",     std::nullopt},
        {"0x10",    std::nullopt},
        {"1.5",     std::nullopt},
        // clang-format on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(escapeDelaySetting(c.value), c.setting)
            << "ESCDELAY=" << (c.value == nullptr ? "(unset)" : c.value) << ".";
    }
}

}  // namespace
}  // namespace shell
