/*
 * Checks the conversions between texts and booleans, 32-bit integers and doubles with tables of
 * input and expected result. Rejected text is expected to read as false or zero, so a separate
 * test covers the call that reports validity. Reading and the general real format use fixed rules,
 * whereas FormatFixed and FormatNumber take their separators from a shared locale format. Tests of
 * those two therefore run in a fixture that puts the format back.
 */
#include "core/NumberText.h"

#include "platform/LocaleFormat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tarnuk {
namespace {

// The text is upper-cased and then compared as a whole, without trimming: tr counts as true, but
// TRUEE and a 1 with a blank on either side do not. The full-width digit １ is accepted while
// full-width letters are not.
TEST(NumberTextBool, AcceptsTheTrueWordsAfterUpperCasing) {
    const struct {
        Text text;
        bool value;
    } cases[] = {
        {u"true", true}, {u"True", true}, {u"T", true},      {u"tr", true},        {u"trU", true},
        {u"On", true},   {u"on", true},   {u"1", true},      {u"１", true},        {u"○", true},
        {u"真", true},   {u"正", true},   {u" 1", false},    {u"1 ", false},       {u"yes", false},
        {u"", false},    {u"0", false},   {u"TRUEE", false}, {u"ｔｒｕｅ", false}, {u"●", false},
        {u"O", false},   {u"偽", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToBool(c.text), c.value);
    EXPECT_EQ(BoolToText(true), u"1");
    EXPECT_EQ(BoolToText(false), u"0");
    EXPECT_TRUE(TextToBool(BoolToText(true)));
    EXPECT_FALSE(TextToBool(BoolToText(false)));
}

// Leading blanks are skipped, then comes an optional sign, then decimal digits or hexadecimal
// digits after $, x or 0x. Anything else, even a trailing blank or a leading tab, spoils the whole
// text and gives 0, not the number read so far.
TEST(NumberTextInt, ReadsExactlyTheIntegerGrammar) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // Decimal numbers are checked against the 32-bit range, so 2147483648 gives 0. Hexadecimal
    // digits are taken as a bit pattern and negated afterwards: $FFFFFFFF is -1, -$FFFFFFFF is 1,
    // and -$80000000 wraps round to the minimum again. Leading zeros are free in decimal but count
    // towards the eight digits allowed in hexadecimal.
    const struct {
        Text text;
        int32_t value;
    } cases[] = {
        {u"12", 12},
        {u"   12", 12},
        {u"12 ", 0},
        {u"+5", 5},
        {u" -7", -7},
        {u"- 7", 0},
        {u"007", 7},
        {u"00000000000000000042", 42},
        {u"2147483647", 2147483647},
        {u"2147483648", 0},
        {u"-2147483648", kMin},
        {u"-2147483649", 0},
        {u"99999999999999999999", 0},
        {u"-0", 0},
        {u"-$10", -16},
        {u"0x1f", 31},
        {u"0X1F", 31},
        {u"$1f", 31},
        {u"x10", 16},
        {u"X10", 16},
        {u"+x10", 16},
        {u"$FFFFFFFF", -1},
        {u"$ffffffff", -1},
        {u"-$FFFFFFFF", 1},
        {u"$80000000", kMin},
        {u"-$80000000", kMin},
        {u"$0000000A", 10},
        {u"$00000000A", 0}, // nine digits
        {u"$", 0},
        {u"0x", 0},
        {u"0x-1", 0},
        {u"$1G", 0},
        {u"", 0},
        {u"  ", 0},
        {u"-", 0},
        {u"+", 0},
        {u"1 2", 0},
        {u"\t5", 0},
        {u"５", 0},
        {u"1e3", 0},
        {u"12a", 0},
        {u"1.0", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToInt(c.text), c.value);
}

// TextToInt returns 0 both for a written zero and for bad text; TryTextToInt separates the two
// through its return value.
TEST(NumberTextInt, TellsAnInvalidTextFromZero) {
    const struct {
        Text text;
        bool valid;
        int32_t value;
    } cases[] = {
        {u"0", true, 0},
        {u"-0", true, 0},
        {u"$0", true, 0},
        {u" 0x00", true, 0},
        {u"-2147483648", true, std::numeric_limits<int32_t>::min()},
        {u"", false, 0},
        {u"-", false, 0},
        {u"12a", false, 0},
        {u"2147483648", false, 0},
        {u"$00000000A", false, 0},
    };
    for (const auto& c : cases) {
        // No row expects 99, so a rejected text must actively store 0 and not leave the caller's
        // variable as it was.
        int32_t value = 99;
        EXPECT_EQ(TryTextToInt(c.text, value), c.valid)
            << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(value, c.value);
    }
}

TEST(NumberTextInt, WritesPlainDecimal) {
    const struct {
        int32_t value;
        Text text;
    } cases[] = {
        {0, u"0"},
        {7, u"7"},
        {-16, u"-16"},
        {2147483647, u"2147483647"},
        {std::numeric_limits<int32_t>::min(), u"-2147483648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IntToText(c.value), c.text);
        // Reading the text back includes the minimum, whose magnitude does not fit a positive
        // int32_t and would break code that negates first.
        EXPECT_EQ(TextToInt(c.text), c.value);
    }
}

// Bit-exact comparison, so that signed zeros count.
void ExpectSameDouble(double got, double want, const Text& text) {
    EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want))
        << "got " << got << " want " << want << " for text of " << text.size() << " units";
}

// At least one digit is needed beside the point, and an exponent needs digits of its own, so 5.
// and .5 are read while a lone point and 1e are not.
TEST(NumberTextReal, ReadsExactlyTheRealGrammar) {
    // The zeros differ by cause. A magnitude that is too large gives +0 even for -1e400, whereas
    // one that is too small keeps its sign, so -1e-400 gives -0. The bitwise comparison below
    // tells them apart.
    const struct {
        Text text;
        double value;
    } cases[] = {
        {u"1.5e3", 1500},
        {u".5", 0.5},
        {u"-.5", -0.5},
        {u"5.", 5},
        {u"5.e1", 50},
        {u"+2.25", 2.25},
        {u"  3", 3},
        {u"1E-2", 0.01},
        {u"1e+2", 100},
        {u"0.1", 0.1},
        {u"-0", -0.0},
        {u"0.1000000000000000055511151231257827021181583404541015625", 0.1},
        {u"1.7976931348623157e308", DBL_MAX},
        {u"4.9e-324", std::numeric_limits<double>::denorm_min()},
        {u"123456789012345678901234567890", 1.2345678901234568e29},
        {u"1e400", 0}, // beyond the double range
        {u"-1e400", 0},
        {u"1e-400", 0.0}, // below the smallest magnitude: a zero of its sign
        {u"-1e-400", -0.0},
        {u"0e99999999999999999999", 0.0},
        {u"1,5", 0},
        {u"1e", 0},
        {u"1e+", 0},
        {u"e5", 0},
        {u".e5", 0},
        {u".", 0},
        {u"-.", 0},
        {u"1.2.3", 0},
        {u"3 ", 0},
        {u"\t3", 0},
        {u"inf", 0},
        {u"nan", 0},
        {u"0x1p3", 0},
        {u"１", 0},
        {u"1 e5", 0},
        {u"", 0},
        {u"+", 0},
        {u"--1", 0},
    };
    for (const auto& c : cases)
        ExpectSameDouble(TextToReal(c.text), c.value, c.text);
}

// Fifteen significant digits are kept and trailing zeros dropped. Exponent form starts at 1e15 and
// again below 0.0001, and the exponent has neither a plus sign nor padding. Negative zero loses
// its sign.
TEST(NumberTextReal, WritesTheFifteenDigitGeneralFormat) {
    const struct {
        double value;
        Text text;
    } cases[] = {
        {0.0, u"0"},
        {-0.0, u"0"},
        {0.0001, u"0.0001"},
        {0.00001, u"1E-5"},
        {0.001, u"0.001"},
        {123456789012345.0, u"123456789012345"},
        {999999999999999.0, u"999999999999999"},
        {1e15, u"1E15"},
        {1e20, u"1E20"},
        {2.5, u"2.5"},
        {3.0, u"3"},
        {50.0, u"50"},
        {-2.5, u"-2.5"},
        {1.5e-7, u"1.5E-7"},
        {-1.5e-7, u"-1.5E-7"},
        {1.25e100, u"1.25E100"},
        {0.1, u"0.1"},
        {1.0 / 3, u"0.333333333333333"},
        {2.0 / 3, u"0.666666666666667"},
        {123.456, u"123.456"},
        {static_cast<double>(0.1f), u"0.100000001490116"},
        {1234567.0, u"1234567"},
        {999999999999999.875, u"1E15"},               // rounding carries into a new digit
        {1000000000000025.0, u"1.00000000000003E15"}, // exact half: away from zero
        {-1000000000000025.0, u"-1.00000000000003E15"},
        {123456789012344.5, u"123456789012345"}, // exact half in the fraction
        {DBL_MAX, u"1.79769313486232E308"},
        {std::numeric_limits<double>::denorm_min(), u"4.94065645841247E-324"},
        {std::numeric_limits<double>::quiet_NaN(), u"NAN"},
        {std::numeric_limits<double>::infinity(), u"INF"},
        {-std::numeric_limits<double>::infinity(), u"-INF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RealToText(c.value), c.text) << c.value;

    // Its exact digits 16 on read 4999999999 9508..., which rounded to 25 digits look like an
    // exact half; the value is below one and rounds down.
    const double belowHalf = std::ldexp(4503836542401977.0, -54);
    // Rounding an already rounded expansion a second time would give a last digit of 2, so the
    // fifteen digits must be decided from the exact value.
    EXPECT_EQ(RealToText(belowHalf), u"0.250013151426141");
}

TEST(NumberTextReal, GeneralTextReadsBackWithinFifteenDigits) {
    const double values[] = {0.1, -2.5, 1e-5, 123456.789, 6.02214076e23, 1.0 / 7, -1e-300};
    for (const double v : values) {
        const double back = TextToReal(RealToText(v));
        // Fifteen digits do not identify every double, so exact equality cannot be asked for.
        // Rounding there changes a value by at most 5e-15 of itself, which fits within the 1e-14
        // allowed.
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-14) << v;
    }
}

// Restores the locale number format after a test changes it.
class NumberTextLocale : public ::testing::Test {
protected:
    void TearDown() override { SetLocaleNumberFormat(saved_); }
    // Initialised when the fixture object is built, before the test body runs, so it holds the
    // format from before any change.
    LocaleNumberFormat saved_ = GetLocaleNumberFormat();
};

// The value is first cut to 18 significant digits and those are then rounded half away from zero.
// That is why 0.05 rises to 0.1 while 1.005, stored slightly below the half, stays at 1.00. Digits
// past the eighteenth become zeros, as in the row for 1180591620717411303424. The table expects a
// point as separator and relies on the format in force at the start.
TEST_F(NumberTextLocale, FormatFixedRoundsHalfAwayOnTheEighteenDigitExpansion) {
    const struct {
        // Out-of-range counts are clamped: -1 acts like 0, and 25 gives 18 decimals.
        int32_t decimals;
        double value;
        Text text;
    } cases[] = {
        {2, 3.14159, u"3.14"},
        {0, 2.5, u"3"},
        {0, -2.5, u"-3"},
        {0, 3.5, u"4"},
        {2, 0.125, u"0.13"},
        {2, 0.375, u"0.38"},
        {1, 0.25, u"0.3"},
        {2, 1234.125, u"1234.13"},
        {1, 0.05, u"0.1"},   // 0.0500000000000000003
        {2, 1.005, u"1.00"}, // 1.00499999999999989
        {2, 0.285, u"0.28"}, // 0.284999999999999976
        {2, 9.995, u"9.99"},
        {0, 999.5, u"1000"},
        {0, 0.4, u"0"},
        {0, 0.5, u"1"},
        {3, 0.0, u"0.000"},
        {3, -0.0, u"0.000"},
        {2, -0.001, u"0.00"}, // rounds to zero: no sign
        {2, -0.005, u"-0.01"},
        {2, -1234.5, u"-1234.50"},
        {9, 1e-10, u"0.000000000"},
        {9, 5e-10, u"0.000000001"},
        {9, 4.9e-10, u"0.000000000"},
        {9, 0.123456789, u"0.123456789"},
        {0, 1e20, u"100000000000000000000"},
        {0, 1e18 + 128, u"1000000000000000130"}, // 19 digits: only 18 are kept
        {2, 1180591620717411303424.0, u"1180591620717411300000.00"},
        {-1, 2.5, u"3"},
        {25, 0.5, u"0.500000000000000000"},
        {2, std::numeric_limits<double>::quiet_NaN(), u"NAN"},
        {2, -std::numeric_limits<double>::infinity(), u"-INF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFixed(c.decimals, c.value), c.text) << c.decimals << " " << c.value;
}

// Grouping follows rounding, so 999999.5 first becomes 1000000 and then gets two separators. The
// sign is not counted as a digit: -1234567 has no separator right after the minus.
TEST_F(NumberTextLocale, FormatNumberGroupsTheIntegerPartByThrees) {
    const struct {
        int32_t decimals;
        double value;
        Text text;
    } cases[] = {
        {2, 1234.5, u"1,234.50"},
        {0, 999, u"999"},
        {0, 1000, u"1,000"},
        {0, 999999.5, u"1,000,000"},
        {0, -1234567, u"-1,234,567"},
        {3, 12, u"12.000"},
        {2, 0.5, u"0.50"},
        {1, 123456.05, u"123,456.1"}, // 123456.050000000003
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.decimals, c.value), c.text) << c.decimals << " " << c.value;
}

TEST_F(NumberTextLocale, FixedTextsFollowTheLocaleSeparatorsAndGeneralTextDoesNot) {
    // The decimal separator comes first and the grouping separator second. Under this format the
    // output of FormatFixed cannot be read back with TextToReal, which accepts a point and turns
    // 2,5 into 0.
    SetLocaleNumberFormat({u',', u'.'});
    EXPECT_EQ(FormatFixed(2, 3.14159), u"3,14");
    EXPECT_EQ(FormatNumber(2, 1234567.5), u"1.234.567,50");
    EXPECT_EQ(RealToText(2.5), u"2.5");
    EXPECT_DOUBLE_EQ(TextToReal(u"2.5"), 2.5);
    EXPECT_EQ(TextToReal(u"2,5"), 0.0);

    // A null character as grouping separator switches grouping off instead of being written into
    // the text.
    SetLocaleNumberFormat({u'.', u'\0'});
    EXPECT_EQ(FormatNumber(2, 1234.5), u"1234.50");
}

} // namespace
} // namespace tarnuk
