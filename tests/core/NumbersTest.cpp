#include "core/Numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tarnuk {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::nan("");

// Doubles compared by bit pattern, so that +0 and -0 differ.
::testing::AssertionResult SameBits(double got, double want) {
    if (std::bit_cast<uint64_t>(got) == std::bit_cast<uint64_t>(want))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << got << " (bits " << std::hex << std::bit_cast<uint64_t>(got) << "), want "
           << std::dec << want << " (bits " << std::hex << std::bit_cast<uint64_t>(want) << ")";
}

TEST(NumbersTest, IsFiniteValueRejectsOnlyNaNAndInfinities) {
    const struct {
        double x;
        bool finite;
    } cases[] = {
        {0.0, true},          {-0.0, true}, {DBL_MAX, true}, {-DBL_MAX, true},
        {DBL_TRUE_MIN, true}, {Inf, false}, {-Inf, false},   {NaN, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsFiniteValue(c.x), c.finite) << c.x;
}

TEST(NumbersTest, RoundDigitsTable) {
    const struct {
        int32_t digits;
        int32_t mode;
        double x;
        double want;
    } cases[] = {
        // Truncation, rounding up and half up, all on the absolute value with the sign kept.
        {2, 0, -1.239, -1.23},
        {2, 1, 1.231, 1.24},
        {2, 2, 1.235, 1.24},
        {0, 2, -2.5, -3.0},
        {2, 1, 1.23, 1.23},         // on a step: rounding up stays
        {2, 1, 1.2300000001, 1.24}, // 1e-8 past a step
        {2, 7, 1.005, 1.0},         // any other mode is half up; 1.005 lies below the half
        {1, -1, 0.25, 0.3},
        {9, 2, 0.1234567895, 0.123456789},
        // Digits outside 1..9 round to whole numbers.
        {10, 2, -2.5, -3.0},
        {-1, 2, 2.5, 3.0},
        {10, 0, 7.9, 7.0},
        // Decided in extended precision: in double, 0.015 * 100 + 0.5 reaches 2 and
        // 0.009 * 1000 reaches 9.
        {2, 2, 0.015, 0.01},
        {3, 0, 0.009, 0.008},
        // A zero result is +0 whatever the sign of x.
        {2, 0, -0.001, 0.0},
        {2, 2, -0.0, 0.0},
        {0, 0, -0.9, 0.0},
        {2, 1, 0.0, 0.0},
        // Beyond the range of a 64-bit integer the value is already whole.
        {0, 0, -1e19, -1e19},
        {2, 2, 1e300, 1e300},
        {0, 1, -DBL_MAX, -DBL_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "RoundDigits(" << c.digits << ", " << c.mode << ", " << c.x << ")");
        EXPECT_TRUE(SameBits(RoundDigits(c.digits, c.mode, c.x), c.want));
    }
}

TEST(NumbersTest, RoundingPassesNaNAndInfinitiesThrough) {
    const double negNaN = -std::nan("1");
    for (const double x : {NaN, negNaN, Inf, -Inf}) {
        for (const int32_t mode : {0, 1, 2})
            EXPECT_TRUE(SameBits(RoundDigits(2, mode, x), x));
        EXPECT_TRUE(SameBits(RoundE12(x), x));
    }
}

TEST(NumbersTest, RoundE12Table) {
    const struct {
        double x;
        double want;
    } cases[] = {
        {1e-12, 1e-12},
        {-2.6e-12, -3e-12},
        {123.456789012345678, 123.456789012346},
        // Decided in extended precision: 2.5e-12 / 1e-12 lies below 2.5 there, while double
        // arithmetic rounds it to 2.5 and then up.
        {2.5e-12, 2e-12},
        {7.5e-12, 7e-12},
        // A zero result is +0, also for a negative zero or a small negative value.
        {0.0, 0.0},
        {-0.0, 0.0},
        {-4e-13, 0.0},
        {1e-300, 0.0},
        // From about 9.2e6 on, |x| / 1e-12 no longer fits a 64-bit integer.
        {1e7, 1e7},
        {-1e300, -1e300},
        {DBL_MAX, DBL_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "RoundE12(" << c.x << ")");
        EXPECT_TRUE(SameBits(RoundE12(c.x), c.want));
    }
}

TEST(NumbersTest, RoundE12RemovesDigitsBelowTheStep) {
    const double got = RoundE12(0.1 + 1e-13);
    EXPECT_GE(got, std::nextafter(0.1, 0.0));
    EXPECT_LE(got, std::nextafter(0.1, 1.0));
}

TEST(NumbersTest, ExchangeDoublesSwapsBitPatterns) {
    double a = -0.0;
    double b = 1.5;
    ExchangeDoubles(a, b);
    EXPECT_TRUE(SameBits(a, 1.5));
    EXPECT_TRUE(SameBits(b, -0.0));
}

} // namespace
} // namespace tarnuk
