#include "core/Numbers.h"

#include <algorithm>
#include <cmath>

namespace tarnuk {

bool IsFiniteValue(double x) {
    return std::isfinite(x);
}

// Both roundings truncate in floating point rather than through a 64-bit integer: |x| / 1e-12
// passes 2^63 already at about 9.2e6, and from 2^64 on every extended value is a whole number,
// so std::trunc is exact wherever an integer conversion would have been and defined beyond it.

double RoundE12(double x) {
    if (!std::isfinite(x)) return x;
    const long double units = std::trunc(std::fabs(static_cast<long double>(x)) / 1e-12L + 0.5L);
    if (units == 0.0L) return 0.0;
    return static_cast<double>((x < 0 ? -units : units) * 1e-12L);
}

double RoundDigits(int32_t digits, int32_t mode, double x) {
    if (!std::isfinite(x)) return x;
    long double factor = 1.0L;
    if (digits >= 1 && digits <= 9) {
        for (int32_t i = 0; i < digits; ++i)
            factor *= 10.0L; // exact: 10^9 needs 30 bits
    }
    long double v = std::fabs(static_cast<long double>(x)) * factor;
    if (mode == 0) {
        // truncation: v as it is
    } else if (mode == 1) {
        v += 0.9999999999L; // up, but a value less than 1e-10 past a step stays on it
    } else {
        v += 0.5L;
    }
    const long double units = std::trunc(v);
    if (units == 0.0L) return 0.0;
    return static_cast<double>((x < 0 ? -units : units) / factor);
}

void ExchangeDoubles(double& a, double& b) {
    const double t = a;
    a = b;
    b = t;
}

} // namespace tarnuk
