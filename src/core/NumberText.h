#pragma once

#include "platform/Text.h"

#include <cstdint>

namespace tarnuk {

// Number text: reading never fails (an empty or invalid text gives 0), and every form is fixed
// here, independent of the C library and the process locale.

// True when the upper-cased text is one of "T", "TR", "TRU", "TRUE", "1", "１", "○", "ON", "真",
// "正" (blanks are not trimmed).
bool TextToBool(const Text& text);

// "1" or "0".
Text BoolToText(bool value);

// Leading blanks (U+0020), an optional sign, then either decimal digits whose value fits the
// signed 32-bit range, or "$", "x", "X", "0x" or "0X" and one to eight hexadecimal digits taken
// as a 32-bit pattern read as signed (negated after "-"). Nothing may follow; otherwise 0.
int32_t TextToInt(const Text& text);

// TextToInt that tells an invalid text (false, value 0) from a valid one.
bool TryTextToInt(const Text& text, int32_t& value);

// Decimal, "-" for negative values, no leading zeros or blanks.
Text IntToText(int32_t value);

// Leading blanks, an optional sign, digits with an optional "." and further digits (at least
// one digit in all), an optional exponent "E"/"e" with an optional sign and at least one digit.
// Nothing may follow; otherwise 0. The value is the nearest double; a value beyond the double
// range gives 0, one below its smallest magnitude a zero of its sign.
double TextToReal(const Text& text);

// General format, 15 significant digits rounded half away from zero, "." as the decimal point:
// fixed notation for decimal exponents -3..15 (0.0001, 123456789012345), otherwise scientific
// (1E-5, 1E15, 1.5E-7). Zero gives "0"; NaN and the infinities give "NAN", "INF", "-INF".
Text RealToText(double value);

// Fixed notation with exactly `decimals` digits after the locale's decimal separator (no
// separator for 0). Rounding is half away from zero, decided on the value's decimal expansion
// to 18 significant digits: 2.5 gives "3" with 0 decimals, 0.125 gives "0.13" with 2. A value
// that rounds to zero has no sign. Decimals outside 0..18 are taken as the nearer bound.
Text FormatFixed(int32_t decimals, double value);

// As FormatFixed, with the integer part grouped by threes with the locale's thousands separator.
Text FormatNumber(int32_t decimals, double value);

} // namespace tarnuk
