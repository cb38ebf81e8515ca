// Numbers as the forms hold them: texts, converted to numbers only to compute.
#pragma once

#include <string>
#include <string_view>

namespace shell {

// The value of a field's text: leading blanks skipped, an optional minus sign, digits with an
// optional decimal point and fraction; 0 when there is no number there.
double numberValue(std::string_view text);

// A blank (zero or positive) or a minus sign, then the digits, without leading zeros. A value that
// is not a whole number gets the shortest decimal form that reads back to the same value; there is
// never an exponent. Infinities and NaN, which no field can produce, read " inf", "-inf", " nan".
std::string numberText(double value);

// The last `width` characters of ten blanks followed by numberText(value): leftmost characters are
// dropped when it does not fit (the numeric editor relies on this). Always `width` characters: a
// width beyond the blanks and the figure together is padded with more blanks.
std::string rightAligned(double value, int width);

// rightAligned to 10: the form in which amounts are stored and shown.
std::string amountText(double value);

// A computed amount (a total, a derived figure) in a field of `width`: rightAligned when its
// numberText fits (the blank before a positive figure may go), else `width` asterisks, since
// dropping digits would show a wrong figure.
std::string computedAmountText(double value, int width = 10);

// True for the asterisks computedAmountText gives an amount that does not fit: the text has lost
// the figure, so a total kept by difference must be recomputed from its sources.
bool isOverflowMark(std::string_view text);

}  // namespace shell
