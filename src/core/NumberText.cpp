/*
 * Converts truth values, 32-bit integers and doubles to and from text. The number readers walk an
 * index over the text and accept it only when the whole of it fits their grammar. The writers of
 * reals share SignificantDigits, which turns a positive value into a digit string and a decimal
 * exponent, and then round that string themselves, because the library sends ties to even while
 * these forms send halves away from zero. NaN and the infinities leave through SpecialText before
 * digits are made. Only the fixed and grouped forms ask the locale for separators.
 */
#include "core/NumberText.h"

#include "core/TextUtil.h"
#include "platform/LocaleFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace tarnuk {

namespace {

// Accepts ASCII digits only, so the casts to char in TextToReal lose nothing.
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

Text Widen(std::string_view ascii) {
    return Text(ascii.begin(), ascii.end());
}

// A positive finite value as 0.d1d2d3... x 10^exp10, its digit string correctly rounded to
// `count` significant digits (nearest, ties to even). A count above the longest exact expansion
// of a double (767 digits) gives the exact expansion followed by zeros.
struct Digits {
    std::string digits;
    int exp10 = 0;
};

// Prints in scientific notation and takes the result apart: 2.5 with a count of 3 is printed as
// "2.50e+00" and becomes the digits "250" with exp10 1. The buffer has room for the 800 digits
// RealToText may ask for, with the point and the exponent.
Digits SignificantDigits(double positive, int count) {
    std::array<char, 832> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), positive,
                                      std::chars_format::scientific, count - 1);
    const std::string_view text(buffer.data(), static_cast<size_t>(result.ptr - buffer.data()));
    const size_t e = text.find('e');
    Digits d;
    for (const char c : text.substr(0, e))
        if (c != '.') d.digits.push_back(c);
    int exponent = 0;
    const std::string_view exp = text.substr(e + 1);
    // from_chars takes a minus sign but no plus sign, which to_chars does write, so the plus is
    // stepped over.
    std::from_chars(exp.data() + (exp[0] == '+' ? 1 : 0), exp.data() + exp.size(), exponent);
    // The point moves from behind the first digit to before it, which raises the exponent by one.
    d.exp10 = exponent + 1;
    return d;
}

// Adds one to a decimal digit string; returns false when the carry runs out of the string
// (the string is then all zeros and stands for 10^length).
bool Increment(std::string& digits) {
    // "1299" becomes "1300"; "999" becomes "000" with false, and the caller puts the "1" in front.
    // An empty string also returns false, which FormatFixedText relies on when no digit is kept.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return true;
        }
        *it = '0';
    }
    return false;
}

// Null means an ordinary finite value; otherwise the pointer is to a static text that the caller
// copies.
const Text* SpecialText(double value) {
    static const Text nan = u"NAN", inf = u"INF", negInf = u"-INF";
    if (std::isnan(value)) return &nan;
    if (std::isinf(value)) return value > 0 ? &inf : &negInf;
    return nullptr;
}

// Fixed notation of FormatFixed and FormatNumber.
Text FormatFixedText(int32_t decimals, double value, bool grouped) {
    if (const Text* special = SpecialText(value)) return *special;
    const int n = std::clamp(decimals, 0, 18);

    // The result is the integer `scaled` times 10^-n, from the 18-digit expansion rounded half
    // away from zero at the n-th decimal.
    std::string scaled;
    if (value != 0) {
        const Digits d = SignificantDigits(std::fabs(value), 18);
        // The number of expansion digits up to the n-th decimal. 0.125 with 2 decimals has exp10
        // 0, so 2 digits are kept: "12", then the next digit 5 raises it to "13". A negative count
        // means the value is below a tenth of the last step, and scaled stays empty.
        const int keep = d.exp10 + n;
        if (keep >= static_cast<int>(d.digits.size())) {
            scaled = d.digits + std::string(static_cast<size_t>(keep) - d.digits.size(), '0');
        } else if (keep >= 0) {
            scaled = d.digits.substr(0, static_cast<size_t>(keep));
            // With no digit kept, 0.5 at 0 decimals still rounds up: the empty string carries out
            // at once and becomes "1".
            if (d.digits[static_cast<size_t>(keep)] >= '5' && !Increment(scaled))
                scaled.insert(scaled.begin(), '1');
        }
    }
    scaled.erase(0, std::min(scaled.find_first_not_of('0'), scaled.size()));
    // An empty string stands for zero here, so -0.001 with 2 decimals gives "0.00" without a sign.
    // The test must come before the padding, which fills the string.
    const bool negative = value < 0 && !scaled.empty();
    // Leaves at least one integer digit and keeps intLength from wrapping: 0.05 with 2 decimals
    // goes from "5" to "005", printed as "0.05".
    if (scaled.size() < static_cast<size_t>(n) + 1)
        scaled.insert(0, static_cast<size_t>(n) + 1 - scaled.size(), '0');

    const LocaleNumberFormat format = GetLocaleNumberFormat();
    const size_t intLength = scaled.size() - static_cast<size_t>(n);
    Text text;
    if (negative) text.push_back(u'-');
    for (size_t i = 0; i < intLength; ++i) {
        // The digits still to come decide the place: 1234567 gets separators before indexes 1 and
        // 4. The test on i keeps one from leading a six-digit number.
        if (grouped && format.ThousandSeparator != u'\0' && i > 0 && (intLength - i) % 3 == 0)
            text.push_back(format.ThousandSeparator);
        text.push_back(static_cast<char16_t>(scaled[i]));
    }
    if (n > 0) {
        text.push_back(format.DecimalSeparator);
        text += Widen(std::string_view(scaled).substr(intLength));
    }
    return text;
}

} // namespace

bool TextToBool(const Text& text) {
    static constexpr std::array<std::u16string_view, 10> kTrue{
        u"T", u"TR", u"TRU", u"TRUE", u"1", u"１", u"○", u"ON", u"真", u"正"};
    const Text upper = UpperText(text);
    return std::find(kTrue.begin(), kTrue.end(), upper) != kTrue.end();
}

Text BoolToText(bool value) {
    return value ? u"1" : u"0";
}

bool TryTextToInt(const Text& text, int32_t& value) {
    value = 0;
    size_t i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i >= text.size()) return false;

    size_t prefix = 0;
    if (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')
        prefix = 1;
    else if (text[i] == u'0' && i + 1 < text.size() && (text[i + 1] == u'x' || text[i + 1] == u'X'))
        prefix = 2;

    if (prefix > 0) {
        i += prefix;
        const size_t count = text.size() - i;
        // Eight digits fill the 32 bits exactly, so the shifts below push no digit out.
        if (count < 1 || count > 8) return false;
        uint32_t pattern = 0;
        for (; i < text.size(); ++i) {
            const int v = HexDigitValue(text[i]);
            if (v < 0) return false;
            pattern = pattern << 4 | static_cast<uint32_t>(v);
        }
        if (negative) pattern = 0u - pattern; // wraps: "-$80000000" stays -2147483648
        // "$FFFFFFFF" gives -1, and so does "-$1".
        value = static_cast<int32_t>(pattern);
        return true;
    }

    // Decimal: the magnitude may reach 2^31 only with a minus sign.
    constexpr int64_t kLimit = int64_t{1} << 31;
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i])) return false;
        magnitude = magnitude * 10 + (text[i] - u'0');
        // Checking after each digit keeps the magnitude at 2^31 or less before the next
        // multiplication, so a text of any length cannot overflow the 64 bits.
        if (magnitude > kLimit) return false;
    }
    if (!negative && magnitude == kLimit) return false;
    value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}

int32_t TextToInt(const Text& text) {
    int32_t value = 0;
    return TryTextToInt(text, value) ? value : 0;
}

Text IntToText(int32_t value) {
    std::array<char, 16> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return Widen(std::string_view(buffer.data(), static_cast<size_t>(result.ptr - buffer.data())));
}

// Checks the grammar first and hands from_chars a rebuilt ASCII number, since from_chars alone
// would take "inf" and "nan" and refuse a leading plus. " +.5E+3" is rebuilt as "0.5e3" and gives
// 500. The sign is kept apart and applied last, so "-0" gives a negative zero.
double TextToReal(const Text& text) {
    size_t i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    std::string intDigits, fracDigits, expDigits;
    bool expNegative = false;
    while (i < text.size() && IsDigit(text[i]))
        intDigits.push_back(static_cast<char>(text[i++]));
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            fracDigits.push_back(static_cast<char>(text[i++]));
    }
    if (intDigits.empty() && fracDigits.empty()) return 0;
    if (i < text.size() && (text[i] == u'E' || text[i] == u'e')) {
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
            expNegative = text[i] == u'-';
            ++i;
        }
        while (i < text.size() && IsDigit(text[i]))
            expDigits.push_back(static_cast<char>(text[i++]));
        if (expDigits.empty()) return 0;
    }
    if (i != text.size()) return 0;

    std::string number = intDigits.empty() ? "0" : intDigits;
    if (!fracDigits.empty()) number += "." + fracDigits;
    if (!expDigits.empty()) number += (expNegative ? "e-" : "e") + expDigits;

    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the double range (0), or below its smallest magnitude (a signed zero): the
        // decimal exponent of the leading digit tells which; a rough figure is enough.
        const std::string all = intDigits + fracDigits;
        // A number out of range has a nonzero digit, so this finds an index.
        const size_t first = all.find_first_not_of('0');
        // The exponent is capped while it is read, so a long run of exponent digits cannot
        // overflow.
        int64_t exponent = 0;
        for (const char c : expDigits)
            exponent = std::min<int64_t>(exponent * 10 + (c - '0'), 1'000'000'000);
        if (expNegative) exponent = -exponent;
        // "1e400" gives 400, too large; "0.001e-400" gives 1 - 1 - 3 - 400 = -403, too small.
        const int64_t lead =
            static_cast<int64_t>(intDigits.size()) - 1 - static_cast<int64_t>(first) + exponent;
        if (lead > 0) return 0;
        return negative ? -0.0 : 0.0;
    }
    if (result.ec != std::errc() || result.ptr != number.data() + number.size()) return 0;
    return negative ? -value : value;
}

Text RealToText(double value) {
    if (const Text* special = SpecialText(value)) return *special;
    // Negative zero ends here too and loses its sign; SignificantDigits needs a value above zero.
    if (value == 0) return u"0";

    // Round to 15 digits half away from zero on the exact value. 25 correctly rounded digits
    // decide it unless digits 16..25 read 5000000000, which may be an exact half or a value
    // just below one; only then is the exact expansion needed.
    constexpr size_t kPrecision = 15;
    const double magnitude = std::fabs(value);
    Digits d = SignificantDigits(magnitude, 25);
    // In the exact expansion a value just below the half reads 4999... from the sixteenth digit
    // on, so that digit alone then decides the rounding.
    if (d.digits.compare(kPrecision, 10, "5000000000") == 0) d = SignificantDigits(magnitude, 800);
    const bool up = d.digits[kPrecision] >= '5';
    std::string digits = d.digits.substr(0, kPrecision);
    int e = d.exp10;
    // 999999999999999.9 carries out of all 15 digits: the string becomes a 1 with zeros, e goes
    // from 15 to 16, and the result is "1E15". The notation must therefore be chosen after the
    // rounding.
    if (up && !Increment(digits)) {
        digits.insert(digits.begin(), '1');
        ++e;
    }
    // The first digit is not 0, so at least one digit remains.
    digits.erase(digits.find_last_not_of('0') + 1);

    std::string out = value < 0 ? "-" : "";
    const size_t count = digits.size();
    // e is one above the scientific exponent: 0.0001 has e = -3 and stays fixed, 0.00001 has -4
    // and does not.
    if (e >= -3 && e <= 15) {
        if (e <= 0) {
            out += "0." + std::string(static_cast<size_t>(-e), '0') + digits;
        } else if (count <= static_cast<size_t>(e)) {
            // 1200 has the digits "12" and e = 4, so two zeros are put back.
            out += digits + std::string(static_cast<size_t>(e) - count, '0');
        } else {
            out += digits.substr(0, static_cast<size_t>(e)) + "." +
                   digits.substr(static_cast<size_t>(e));
        }
    } else {
        out += digits.substr(0, 1);
        if (count > 1) out += "." + digits.substr(1);
        out += "E" + std::to_string(e - 1);
    }
    return Widen(out);
}

Text FormatFixed(int32_t decimals, double value) {
    return FormatFixedText(decimals, value, false);
}

Text FormatNumber(int32_t decimals, double value) {
    return FormatFixedText(decimals, value, true);
}

} // namespace tarnuk
