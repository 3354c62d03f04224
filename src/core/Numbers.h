#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace tarnuk {

// The drawing routines decide their results in the x87 80-bit format and store doubles; the
// decisions differ from double arithmetic in whole decimal steps (0.015 to two digits, half up,
// is 0.01 here and 0.02 in double), so long double must be that format.
static_assert(LDBL_MANT_DIG == 64, "long double must be the x87 80-bit extended format");

// Pi in extended precision (the value the x87 FLDPI instruction loads).
inline constexpr long double PiL = 3.14159265358979323846264338327950288L;

// Rounds an extended value to the double that is stored (IEEE: beyond the double range it is an
// infinity).
inline double Narrow(long double v) {
    return static_cast<double>(v);
}

// True when x is neither NaN nor infinite.
bool IsFiniteValue(double x);

// True when every value is finite.
inline bool AllFinite(std::initializer_list<double> values) {
    for (const double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// v as a float (as screen point lists hold them); false when it does not fit one.
inline bool ToFloat(double v, float& out) {
    if (!(std::fabs(v) <= FLT_MAX)) return false;
    out = static_cast<float>(v);
    return std::isfinite(out);
}

// The multiple of 1e-12 nearest to x, halves away from zero: sign(x) * trunc(|x| / 1e-12 + 0.5) *
// 1e-12 in extended precision. A zero result is +0, also for a negative x (the rounded count is
// an integer and carries no sign). NaN and infinities are returned unchanged.
double RoundE12(double x);

// x rounded on its absolute value to `digits` decimals (1..9; any other value rounds to whole
// numbers), the sign kept: mode 0 truncates, mode 1 rounds up, any other mode rounds half up.
// Decided in extended precision; a zero result is +0; NaN and infinities are returned unchanged.
double RoundDigits(int32_t digits, int32_t mode, double x);

// Swaps the two values.
void ExchangeDoubles(double& a, double& b);

} // namespace tarnuk
