#include "number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace shell {
namespace {

constexpr std::string_view kTenBlanks = "          ";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double numberValue(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && text[start] == ' ') ++start;

    // Find the end of the number ourselves: from_chars would also take "inf", "nan" and hex forms.
    size_t end = start;
    if (end < text.size() && text[end] == '-') ++end;
    bool digits = false;
    bool nonZeroWholePart = false;
    while (end < text.size() && isDigit(text[end])) {
        digits = true;
        nonZeroWholePart = nonZeroWholePart || text[end] != '0';
        ++end;
    }
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && isDigit(text[end])) {
            digits = true;
            ++end;
        }
    }
    if (!digits) return 0;

    const std::string_view number = text.substr(start, end - start);
    const bool negative = number.front() == '-';
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        // Too many digits for a double: as strtod, the largest magnitude or zero.
        value = nonZeroWholePart ? std::numeric_limits<double>::infinity() : 0.0;
        if (negative) value = -value;
    }
    return value;
}

std::string numberText(double value) {
    if (std::isnan(value)) return " nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : " inf";
    if (value == 0) return " 0";  // negative zero too: a figure never reads "-0"

    // The shortest fixed form that reads back to the same value: whole numbers come out as their
    // exact digits however large, other values without rounding and never with an exponent.
    std::array<char, 400> digits;  // the longest fixed forms (DBL_MAX, the least subnormal) fit
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                      std::chars_format::fixed);
    std::string text(digits.data(), result.ptr);
    if (value > 0) text.insert(text.begin(), ' ');
    return text;
}

std::string rightAligned(double value, int width) {
    if (width <= 0) return {};
    const size_t n = static_cast<size_t>(width);
    std::string text = std::string(kTenBlanks) + numberText(value);
    if (text.size() >= n) return text.substr(text.size() - n);
    // Wider than the ten blanks and the figure together: pad so the result is still n wide.
    return std::string(n - text.size(), ' ') + text;
}

std::string amountText(double value) { return rightAligned(value, 10); }

std::string computedAmountText(double value, int width) {
    if (width <= 0) return {};
    const std::string text = numberText(value);
    std::string_view figure = text;
    if (figure.front() == ' ') figure.remove_prefix(1);  // a positive figure may lose its blank
    if (!std::isfinite(value) || figure.size() > static_cast<size_t>(width))
        return std::string(static_cast<size_t>(width), '*');
    return rightAligned(value, width);
}

bool isOverflowMark(std::string_view text) {
    return !text.empty() && text.find_first_not_of('*') == std::string_view::npos;
}

}  // namespace shell
