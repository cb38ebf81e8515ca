/*
 * Pins the conversions between field texts and numbers with tables of inputs and exact expected
 * strings, so that one blank or digit too many fails. Parsing with numberValue comes first, then
 * numberText, whose round trip is checked through that same parser. The fixed-width forms follow:
 * rightAligned, which cuts from the left, amountText at width 10, and computedAmountText, which
 * gives asterisks where a cut would lose digits. Apart from one constant the tests share nothing
 * and can run in any order.
 */
#include "number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace shell {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(NumberValue, ReadsLeadingNumberAndStopsAtFirstCharacterThatCannotContinueIt) {
    // clang-format off
    const struct {
        // A std::string rather than a char pointer, because some cases hold zero bytes: built from
        // a pointer alone, the text would end at the first of them and the case would test
        // something else.
        std::string text;
        double value;
    } cases[] = {
        {"", 0},
        {"          ", 0},
        {"         0", 0},
        {"      1234", 1234},
        {"       -56", -56},
        {"  -12.50xyz", -12.5},
        {"abc", 0},
        {"-", 0},
        {"- 5", 0},
        {"--5", 0},
        {"+5", 0},  // only a minus sign may lead
        {".5", 0.5},
        {"-.5", -0.5},
        {"5.", 5},
        {".", 0},
        {"1.2.3", 1.2},
        {"12e3", 12},  // no exponents
        {"1 2", 1},
        {"007", 7},
        {"\t5", 0},  // only blanks are skipped
        {"9999999999", 9999999999},
        {"99999999999", 99999999999},
        {"0.1", 0.1},
        {"inf", 0},
        {"0x1A", 0},
        {std::string(10, '\0'), 0},  // a field of a new data file
        {std::string("  \0 5", 5), 0},
        {std::string("42\0", 3), 42},
        {std::string(400, '9'), kInfinity},
        {"-" + std::string(400, '9'), -kInfinity},
        {"0." + std::string(400, '0') + "1", 0},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(numberValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberText, BlankOrMinusThenExactDigitsShortestFractionNeverAnExponent) {
    // clang-format off
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, " 0"},
        {-0.0, " 0"},
        {1234, " 1234"},
        {-56, "-56"},
        {12.5, " 12.5"},
        {-12.5, "-12.5"},
        {0.1, " 0.1"},
        {0.1 + 0.2, " 0.30000000000000004"},  // not rounded to look tidier than it is
        {1e-7, " 0.0000001"},
        {9999999999, " 9999999999"},
        {-9999999999, "-9999999999"},
        {1e15, " 1000000000000000"},
        {1e15 + 1, " 1000000000000001"},
        {9007199254740993.0, " 9007199254740992"},  // the double nearest to 2^53 + 1
        {1e23, " 99999999999999991611392"},         // the double's exact value
        {-1e20, "-100000000000000000000"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

// The extremes of double make the longest texts: 5e-324 needs more than 300 places after the point
// and 1.7976931348623157e308 has 309 digits before it, so a short fixed buffer in numberText would
// show here.
TEST(NumberText, ReadsBackToTheSameValue) {
    // clang-format off
    const double values[] = {
        0.1,     -0.3,        1.0 / 3, 123456.789, 1e-300, 5e-324, 1.7976931348623157e308,
        -2.5e17, 4294967295.0};
    for (double value : values) {
        const std::string text = numberText(value);
        EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
        EXPECT_EQ(numberValue(text), value) << text;
    }
    EXPECT_EQ(numberText(numberValue("-0")), " 0");
    // -0.0 == 0.0 holds, so EXPECT_EQ cannot tell the two zeros apart. The parser keeps the sign,
    // and numberText drops it.
    EXPECT_TRUE(std::signbit(numberValue("-0")));
}

// For 12345678901 the ten blanks, the sign blank and 11 digits make 22 characters, of which the
// last ten are 2345678901.
TEST(RightAligned, LastCharactersOfTenBlanksAndTheFigure) {
    const struct {
        double value;
        int width;
        std::string text;
    } cases[] = {
        {250, 10, "       250"},
        {0, 10, "         0"},
        {-230, 10, "      -230"},
        {1234567890, 10, "1234567890"},   // the leading blank goes first
        {12345678901, 10, "2345678901"},  // then the leftmost digits
        {-1234567890, 10, "1234567890"},  // the minus sign is a leftmost character too
        {99999999999, 10, "9999999999"},
        {7, 1, "7"},
        {78, 1, "8"},
        {7, 0, ""},
        {7, -3, ""},
        {7, 11, "          7"},
        {-7, 12, "          -7"},
        {7, 15, "              7"},  // wider than blanks and figure: still 15 characters
        {12345678901234, 15, " 12345678901234"},
        {12.5, 10, "      12.5"},
        {12.5, 3, "2.5"},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(rightAligned(c.value, c.width), c.text) << c.value << " to " << c.width;
    }
    // The figure 123 with its blanks makes 14 characters, so widths from 15 up need the extra
    // padding. -1e25 makes 37, a minus sign and 26 digits after the ten blanks, so it is cut at
    // most of these widths and padded from 38.
    for (int width = 0; width <= 40; ++width) {
        EXPECT_EQ(rightAligned(123, width).size(), static_cast<size_t>(width));
        EXPECT_EQ(rightAligned(-1e25, width).size(), static_cast<size_t>(width));
    }
}

TEST(AmountText, TenCharacters) {
    EXPECT_EQ(amountText(0), "         0");
    EXPECT_EQ(amountText(1500), "      1500");
    EXPECT_EQ(amountText(-230), "      -230");
    EXPECT_EQ(amountText(1234567890), "1234567890");
}

// The blank of a positive figure does not count against the width, but a minus sign does: ten
// digits fit in 10 when positive and overflow when negative.
TEST(ComputedAmountText, AsterisksRatherThanAFigureMissingItsLeadingDigits) {
    // clang-format off
    const struct {
        double value;
        int width;
        std::string text;
    } cases[] = {
        {12345678901, 10, "**********"},  // 11 digits
        {-1234567890, 10, "**********"},  // 10 digits and the minus sign
        {9999999999, 10, "9999999999"},   // only the blank goes
        {-999999999, 10, "-999999999"},
        {1500, 10, "      1500"},
        {-230, 10, "      -230"},
        {0, 10, "         0"},
        {123456, 5, "*****"},
        {12345, 5, "12345"},
        {12345678901, 11, "12345678901"},
        {12345678901, 12, " 12345678901"},
        {12.5, 10, "      12.5"},
        {kInfinity, 10, "**********"},
        {std::nan(""), 4, "****"},
        {5, 0, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(computedAmountText(c.value, c.width), c.text) << c.value << " to " << c.width;
    }
    EXPECT_EQ(computedAmountText(-5000), "     -5000");
}

}  // namespace
}  // namespace shell
