#include "core/SineCosine.h"

#include <gtest/gtest.h>

#include <quadmath.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "core/Numbers.h"

// The extended sine and cosine against a reference in quadruple precision (libquadmath, 113
// bits, within about an ulp there: 2^-49 of a long double ulp) and against the C library's
// sinl / cosl, which they replace.
//
// Measured on the table below (551,223 angles, among them every angle the extents sample for a
// set of arcs and whole ellipses): the new sine differs from sinl at 11,548 angles (2.1 %), the
// new cosine from cosl at 12,994 (2.4 %). Every time the new value is the long double nearest to
// the true value and the library's is farther: the library's error reaches 1.48 ulp, the new
// functions' 0.5 ulp. Of the doubles computed from changed values (r cos a and r f sin a for 7
// radii and 3 flattenings, 1 in about 1,000 change), 139 came nearer to the true value and 88
// farther, the farther ones by at most 0.0011 of a double ulp: at that depth, below two long
// double ulps, the double is decided by the rounding of the product, not by the sine.

namespace tarnuk {
namespace {

using Quad = __float128;

Quad Abs(Quad v) {
    return v < 0 ? -v : v;
}

// |v - ref|, exact in quadruple precision for long double and double v near ref.
Quad Distance(long double v, Quad ref) {
    return Abs(static_cast<Quad>(v) - ref);
}

// The angles: what the extents sample (73 angles from a start by repeated addition of sweep /
// 72, the whole ellipse's pi/36 steps, the quarter angles), degrees turned into radians as the
// old formats and RotatePointDeg do, angles near multiples of pi/2, and random angles over the
// range of drawings and far beyond it.
std::vector<long double> Angles() {
    std::vector<long double> a;
    const double pi = std::numbers::pi;
    std::vector<double> starts = {0, pi / 6, pi / 4, pi / 2, pi, 1.5 * pi, 2 * pi, -pi / 3, 0.1};
    std::vector<double> sweeps = {pi / 2, pi, 2 * pi, -pi, -2 * pi, pi / 3, 0.01, 5.5};
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> turn(-2 * pi, 2 * pi);
    for (int i = 0; i < 60; ++i) {
        starts.push_back(turn(random));
        sweeps.push_back(turn(random));
    }
    for (const double start : starts) {
        for (const double sweep : sweeps) {
            double angle = start;
            for (int i = 0; i <= 72; ++i) {
                a.push_back(angle);
                angle += sweep / 72;
            }
        }
        double angle = start;
        for (int i = 0; i <= 72; ++i) {
            a.push_back(angle);
            angle += pi / 36;
        }
    }
    for (const double q : {0.0, pi / 2, pi, 3 * (pi / 2)})
        a.push_back(q);
    for (int tenths = -3600; tenths <= 7200; ++tenths) {
        const long double radians = static_cast<long double>(tenths / 10.0) * (PiL / 180.0L);
        a.push_back(radians);
        a.push_back(static_cast<double>(radians));
    }
    for (int k = -64; k <= 64; ++k) {
        double near = k * (pi / 2);
        for (int step = 0; step < 8; ++step) {
            a.push_back(near);
            a.push_back(-near);
            near = std::nextafter(near, 1e300);
        }
    }
    std::uniform_real_distribution<double> wide(-100, 100);
    std::uniform_int_distribution<int> exponent(-40, 26);
    for (int i = 0; i < 60000; ++i) {
        a.push_back(turn(random));
        a.push_back(static_cast<long double>(turn(random)) * (1 + 0x1p-40L * wide(random)));
        a.push_back(std::ldexp(wide(random), exponent(random)));
    }
    return a;
}

const std::vector<long double>& Table() {
    static const std::vector<long double> table = Angles();
    return table;
}

// Nearest to ref among v and its two neighbours: v is then correctly rounded.
bool Nearest(long double v, Quad ref) {
    const Quad d = Distance(v, ref);
    return d <= Distance(std::nextafter(v, 2.0L), ref) &&
           d <= Distance(std::nextafter(v, -2.0L), ref);
}

TEST(SineCosineTest, NeverFartherFromTheTrueValueThanTheLibrary) {
    for (const long double x : Table()) {
        long double s = 0, c = 0;
        ExtSinCos(x, s, c);
        EXPECT_EQ(s, ExtSin(x));
        EXPECT_EQ(c, ExtCos(x));
        const struct {
            const char* name;
            long double got, library;
            Quad ref;
        } results[] = {{"sin", s, std::sin(x), sinq(static_cast<Quad>(x))},
                       {"cos", c, std::cos(x), cosq(static_cast<Quad>(x))}};
        for (const auto& r : results) {
            if (r.got == r.library) continue;
            // Wherever the result is not the library's it is the nearest long double, and the
            // library's is farther by more than the reference's own error.
            EXPECT_TRUE(Nearest(r.got, r.ref)) << r.name << " of " << static_cast<double>(x);
            EXPECT_LT(Distance(r.got, r.ref) + Abs(r.ref) * static_cast<Quad>(0x1p-110L),
                      Distance(r.library, r.ref))
                << r.name << " of " << static_cast<double>(x);
        }
    }
}

TEST(SineCosineTest, DoublesComputedFromThemWithinTheLongDoublesStep) {
    // A sampled point's coordinates before the tilt: r cos a and r f sin a, rounded to double
    // from extended products as the extents and the rotations compute them. Where a changed last
    // bit of the long double changes such a double, the true value lies within about a long
    // double ulp (2^-11 of a double ulp) of the midpoint between the two doubles: either double
    // is then as good as the other to that margin, and both are within 0.5 + 2^-10 ulp.
    const double radii[] = {1, 0.5, 7.5, 100, 1234.5678, 1e5, 3.3e7};
    const double flattenings[] = {1, 0.5, 0.123};
    const auto ulp = [](double v) {
        return static_cast<Quad>(std::nextafter(std::fabs(v), 1e300) - std::fabs(v));
    };
    for (const long double x : Table()) {
        long double s = 0, c = 0;
        ExtSinCos(x, s, c);
        const long double ls = std::sin(x), lc = std::cos(x);
        if (s == ls && c == lc) continue;
        const Quad qs = sinq(static_cast<Quad>(x)), qc = cosq(static_cast<Quad>(x));
        for (const double r : radii) {
            for (const double f : flattenings) {
                const long double rf = static_cast<long double>(r) * f;
                const struct {
                    double got, library;
                    Quad ref;
                } values[] = {
                    {static_cast<double>(r * c), static_cast<double>(r * lc), r * qc},
                    {static_cast<double>(rf * s), static_cast<double>(rf * ls),
                     static_cast<Quad>(rf) * qs},
                };
                for (const auto& v : values) {
                    if (v.got == v.library) continue;
                    const Quad margin = ulp(v.got) * static_cast<Quad>(0x1p-10L);
                    EXPECT_LE(Distance(v.got, v.ref), ulp(v.got) / 2 + margin)
                        << static_cast<double>(x) << " r " << r;
                    EXPECT_LE(Distance(v.got, v.ref), Distance(v.library, v.ref) + 2 * margin)
                        << static_cast<double>(x) << " r " << r;
                }
            }
        }
    }
}

TEST(SineCosineTest, EdgesKeepTheLibrarysValues) {
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double cases[] = {
        0.0L,     -0.0L,    0x1p-16445L,    -0x1p-70L,
        0x1p24L,  -0x1p24L, 0x1.000002p24L, 1e300L,
        -1e4000L, inf,      -inf,           std::numeric_limits<long double>::quiet_NaN()};
    for (const long double x : cases) {
        long double s = 0, c = 0;
        ExtSinCos(x, s, c);
        const long double ls = std::sin(x), lc = std::cos(x);
        if (std::isnan(ls)) {
            EXPECT_TRUE(std::isnan(s) && std::isnan(c)) << static_cast<double>(x);
            continue;
        }
        EXPECT_EQ(s, ls) << static_cast<double>(x);
        EXPECT_EQ(c, lc) << static_cast<double>(x);
        EXPECT_EQ(std::signbit(s), std::signbit(ls)) << static_cast<double>(x);
    }
}
} // namespace
} // namespace tarnuk
