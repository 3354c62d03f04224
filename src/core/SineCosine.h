#pragma once

namespace tarnuk {

// The extended-precision (x87) sine and cosine of one angle in radians, without the C library's
// generic argument reduction: for |x| <= 2^24 the angle is reduced by pi/2 in three parts
// (Cody-Waite) and evaluated from a table and short series in about 100 bits. Each result is
// returned only when that evaluation decides its rounding to long double (the value is then the
// long double nearest to the true one); otherwise, and for larger or non-finite angles, the
// result is the C library's sinl / cosl of the same argument. So a result is never farther from
// the true value than the library's.
void ExtSinCos(long double x, long double& sine, long double& cosine);
long double ExtSin(long double x);
long double ExtCos(long double x);

} // namespace tarnuk
