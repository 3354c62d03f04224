#include "core/SineCosine.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace tarnuk {

static_assert(LDBL_MANT_DIG == 64, "long double must be the x87 80-bit extended format");

namespace {

using Ext = long double;

// sin(j/64) and cos(j/64) as head + tail: the head has at most 31 significant bits, so that
// its product with a 33-bit number is exact; head + tail holds the value to about 2^-95.
struct TTableEntry {
    Ext sinHead, sinTail, cosHead, cosTail;
};

// pi/2 = HalfPi1 + HalfPi2 + HalfPi3 to about 2^-145: the first two parts have 40 significant
// bits, so that k * part is exact for |k| < 2^24. The constants and the table below are printed
// by scripts/sincos-constants.py (exact integer arithmetic at 320 bits).
constexpr Ext HalfPi1 = 0xC90FDAA221000000p-63L;
constexpr Ext HalfPi2 = 0xD18469898D000000p-104L;
constexpr Ext HalfPi3 = -0xEBA3F91F1976B7EEp-146L;
constexpr Ext TwoOverPi = 0xA2F9836E4E44152Ap-64L;

constexpr TTableEntry Table[] = {
    {0.0L, 0.0L, 0x8000000000000000p-63L, 0.0L},
    {0xFFFD555800000000p-70L, -0x888958955B1CD4F8p-102L, 0xFFF8000A00000000p-64L,
     0xAAA4FA514514074Cp-96L},
    {0xFFF5557800000000p-69L, -0x88BC8B9A80DF6449p-101L, 0xFFE000AA00000000p-64L,
     0xA93E9589576DA4EDp-96L},
    {0xBFEE008200000000p-68L, -0xD04575666F7D1BA6p-101L, 0xFFB8036000000000p-64L,
     -0x81984C59DAB03247p-99L},
    {0xFFD5577800000000p-68L, -0x95892A5A2DA64D09p-100L, 0xFF800AAA00000000p-64L,
     0x9F4D34CA0E1EE651p-97L},
    {0x9FD6589600000000p-67L, 0x8BAAD4DBCDD5ACD7p-99L, 0xFF381A0A00000000p-64L,
     -0xB08488E5FA19BE4Bp-96L},
    {0xBFB8081A00000000p-67L, -0xD578DF281E973FFDp-99L, 0xFEE035FC00000000p-64L,
     -0xCA3259CDFA95940Ep-100L},
    {0xDF8DBC2C00000000p-67L, -0xBE37142DCF7C42B6p-99L, 0xFE78640000000000p-64L,
     0xE99B11EA3D786D18p-97L},
    {0xFF55777400000000p-67L, 0xDDC6B940D350CE44p-101L, 0xFE00AA9400000000p-64L,
     -0xA90B24970CAF6B10p-99L},
    {0x8F869EBE00000000p-66L, -0x818A8ADDF2A132EDp-98L, 0xFD79113200000000p-64L,
     -0xED0B42A559C26745p-99L},
    {0x9F59896200000000p-66L, 0xEB365A8FACCD6CD9p-98L, 0xFCE1A05400000000p-64L,
     -0xCEF5E3A494F9C48Cp-99L},
    {0xAF227E7E00000000p-66L, -0xF6C86ADE8860C7F1p-98L, 0xFC3A617000000000p-64L,
     0xF767AC735D63D99Bp-96L},
    {0xBEE0817E00000000p-66L, -0xA1A95D4A95E3B86Dp-100L, 0xFB835EFC00000000p-64L,
     0xF670DD2CE6FE7924p-96L},
    {0xCE92968600000000p-66L, 0xEC31233887B01622p-99L, 0xFABCA46800000000p-64L,
     -0x9868E1C5F2C1FC4Ep-101L},
    {0xDE37C27600000000p-66L, 0xE30CCB3834AD4F62p-98L, 0xF9E63E1E00000000p-64L,
     -0xC2E92121A3AD28A3p-97L},
    {0xEDCF0AFE00000000p-66L, -0xA5A304CB8835B31Cp-99L, 0xF900398400000000p-64L,
     0xCC93E6E50105B066p-98L},
    {0xFD5776A800000000p-66L, -0xCEA894576214238Dp-99L, 0xF80AA4FC00000000p-64L,
     -0x8457A2C3E1661A35p-99L},
    {0x8668067800000000p-65L, -0xC9BCA67EC28324F9p-98L, 0xF7058FDE00000000p-64L,
     0xF11BF900B71FD10Fp-101L},
    {0x8E1BEB2600000000p-65L, 0xD70ECA303B7F06E8p-99L, 0xF5F10A7C00000000p-64L,
     -0x9105840BE7C4AE95p-97L},
    {0x95C6EE2200000000p-65L, -0xA5B06EAAC7660D28p-101L, 0xF4CD261E00000000p-64L,
     -0xC193EA44C96378A8p-96L},
    {0x9D6894BC00000000p-65L, -0xB1613FFBF0AABEDEp-97L, 0xF399F50000000000p-64L,
     0xC9E9FD37AE995726p-96L},
    {0xA50064D800000000p-65L, 0xF3D20608EE9AEC24p-98L, 0xF2578A5A00000000p-64L,
     -0xADDB22D19405D14Dp-96L},
    {0xAC8DE4FE00000000p-65L, -0xE85346838B453C02p-97L, 0xF105FA4E00000000p-64L,
     -0x9949F85982BB1FBEp-96L},
    {0xB4109C5200000000p-65L, -0xE5012EC449012225p-99L, 0xEFA559F600000000p-64L,
     -0x9E289E2D8A7E6737p-99L},
    {0xBB8812AC00000000p-65L, -0x9BDEC2DD5AE62977p-98L, 0xEE35BF5C00000000p-64L,
     0xCAC89052CD91DDB7p-96L},
    {0xC2F3D09400000000p-65L, 0x9A5258A40E9B5FADp-100L, 0xECB7417C00000000p-64L,
     -0xE5623802790A8B7Fp-97L},
    {0xCA535F5000000000p-65L, -0xAB93B5A7384F9A10p-98L, 0xEB29F83A00000000p-64L,
     -0xDFE02EC46C8697D8p-100L},
    {0xD1A648E600000000p-65L, 0xA1993CB9DE3895E6p-99L, 0xE98DFC6C00000000p-64L,
     0xD7C063CC1BA61139p-97L},
    {0xD8EC182A00000000p-65L, -0xDE9E96B890B2E67Dp-98L, 0xE7E367D200000000p-64L,
     0x956CFB16B6AA11E5p-96L},
    {0xE02458BE00000000p-65L, -0xEBF5CDCC0331502Cp-98L, 0xE62A551600000000p-64L,
     -0xD68D1EB11E9D457Cp-97L},
    {0xE74E971E00000000p-65L, 0xA528F6D0375ED252p-97L, 0xE462DFC600000000p-64L,
     0xE1A843567A342B20p-97L},
    {0xEE6A60AA00000000p-65L, -0xD6365BCACE47A381p-98L, 0xE28D245C00000000p-64L,
     0xB175DEE444BC4655p-97L},
    {0xF57743A200000000p-65L, 0xB05EFE8764BC3650p-98L, 0xE0A9403200000000p-64L,
     0xDBEA7CEDBDDD9DA3p-96L},
    {0xFC74CF3C00000000p-65L, -0xAA1B4731357A8698p-97L, 0xDEB7518800000000p-64L,
     0xA53D498DDE644608p-99L},
    {0x81B149CE00000000p-64L, 0xD32A96939943E342p-98L, 0xDCB7777A00000000p-64L,
     0xC420705168F31E3Fp-96L},
    {0x852010F400000000p-64L, 0xF0800521378BD8DDp-96L, 0xDAA9D20800000000p-64L,
     0xC104E0C7FBCA3814p-97L},
    {0x8886862600000000p-64L, -0x963C489B9D99DFDAp-97L, 0xD88E820C00000000p-64L,
     -0xEAD9CEE22A9E1044p-96L},
    {0x8BE472FA00000000p-64L, -0x88927F650D477E8Fp-96L, 0xD665A93800000000p-64L,
     -0x9621A9C1255C8A52p-97L},
    {0x8F39A19200000000p-64L, -0x9A8B3DBAB80B617Cp-97L, 0xD42F6A1C00000000p-64L,
     -0xC1FD2E641F9C7A14p-97L},
    {0x9285DC9C00000000p-64L, -0xEE8898570BF6EA11p-98L, 0xD1EBE81A00000000p-64L,
     0x95EE752E48A26BCDp-96L},
    {0x95C8EF5400000000p-64L, 0x8421D817238937A5p-97L, 0xCF9B476C00000000p-64L,
     0x897C25C5BFE750DDp-96L},
    {0x9902A58A00000000p-64L, 0x8BC4F7DAD0825685p-97L, 0xCD3DAD1C00000000p-64L,
     -0xACD75D1BA6066C0Bp-96L},
    {0x9C32CBA200000000p-64L, 0xB14156EF05256C50p-96L, 0xCAD33F0000000000p-64L,
     0xCB1FCBD04097781Ep-97L},
    {0x9F592E9C00000000p-64L, -0x9956306F95C3855Cp-96L, 0xC85C23C200000000p-64L,
     0xDDAF6DE029DEA8D9p-97L},
    {0xA2759C0E00000000p-64L, 0xF386AB04A4F8656Bp-97L, 0xC5D882D200000000p-64L,
     0xEE48030C7C07D28Fp-96L},
    {0xA587E23600000000p-64L, -0xAA44F7F792FD463Ap-96L, 0xC348846C00000000p-64L,
     -0x85939D98E003A803p-97L},
    {0xA88FCFEC00000000p-64L, -0x995C8AE07430E244p-98L, 0xC0AC518C00000000p-64L,
     0x8B6AE710BA37A3EFp-96L},
    {0xAB8D34B400000000p-64L, -0x9532678DEF12CBC1p-96L, 0xBE0413F800000000p-64L,
     0x9E54EE38C2928D51p-97L},
    {0xAE7FE0B600000000p-64L, -0xE1E5349A6478A544p-102L, 0xBB4FF63200000000p-64L,
     0xA908F73EC151839Dp-96L},
    {0xB167A4CA00000000p-64L, -0xF29C3BDBB30AB6C5p-96L, 0xB890237E00000000p-64L,
     -0xC44C3D7B49EB5FACp-96L},
    {0xB444527000000000p-64L, 0x9A59752905913765p-96L, 0xB5C4C7D400000000p-64L,
     0xF7DAE915AC786CCFp-96L},
    {0xB715BBE200000000p-64L, 0xBDE0DE31ACF500A5p-101L, 0xB2EE0FF000000000p-64L,
     -0xA39A3065F06D1CCEp-96L},
};

// Adding and subtracting this rounds an extended value below 2^62 to an integer.
constexpr Ext RoundToInteger = 0x1.8p63L;
// Adding and subtracting this keeps the multiple of 2^-40 nearest to a value below 2^-7.
constexpr Ext RoundTo2m40 = 0x1.8p23L;

constexpr Ext ReductionLimit = 0x1p24L;
// Bounds of the error of the reduced argument (absolute; it is below 2^-121) and of the
// evaluation relative to its head: the evaluation's error stays below 2^-75.3 of the result
// (the largest parts, each under 2^-77: the rounding of d in the square, the square's own
// rounding, and the sum of the small terms; measured at most 2^-76.5), and the bound keeps a
// factor of 4 beyond that. A result within the bound of a rounding boundary goes to the library
// (about 1 in 250).
constexpr Ext ReductionError = 0x1p-116L;
constexpr Ext EvaluationError = 0x1p-73L;

// The low bits of an integer-valued extended value below 2^53 in magnitude (through double,
// which holds it exactly).
unsigned LowBits(Ext integer, unsigned mask) {
    return static_cast<unsigned>(static_cast<int64_t>(static_cast<double>(integer))) & mask;
}

// a + b = s + e exactly.
void TwoSum(Ext a, Ext b, Ext& s, Ext& e) {
    s = a + b;
    const Ext bb = s - a;
    e = (a - (s - bb)) + (b - bb);
}

// a + b = s + e exactly, when a is 0 or |a| >= |b|.
void FastTwoSum(Ext a, Ext b, Ext& s, Ext& e) {
    s = a + b;
    e = b - (s - a);
}

// The long double nearest to h + lo, when every value within `bound` of h + lo rounds to it.
bool Decided(Ext h, Ext lo, Ext bound, Ext& out) {
    const Ext y = h + lo;
    if (h + (lo + bound) != y || h + (lo - bound) != y) return false;
    out = y;
    return true;
}

// sin and cos of r = rh + rl with 0 <= rh <= pi/4 + 2^-30 and |rl| <= ulp(rh) / 2 (plus the
// reduction's error). False when a rounding is not decided.
bool ReducedSinCos(Ext rh, Ext rl, Ext& sine, Ext& cosine) {
    const Ext c = (rh * 64 + RoundToInteger) - RoundToInteger;
    const size_t j = LowBits(c, 63);
    const Ext dh = rh - c * (1.0L / 64); // exact, |dh| <= 1/128
    const Ext d = dh + rl;
    const Ext z = d * d;
    // sin d - d and cos d - 1 for |d| <= 1/128 by their series; the first omitted terms are
    // below 2^-95 of sin d and 2^-91 of cos d.
    const Ext sinm =
        d * z * (-1.0L / 6 + z * (1.0L / 120 + z * (-1.0L / 5040 + z * (1.0L / 362880))));
    const Ext cosm = z * (-0.5L + z * (1.0L / 24 + z * (-1.0L / 720 + z * (1.0L / 40320))));
    if (j == 0) {
        // sin r = rh + (rl + (sin rh - rh)), cos r = 1 + ((cos rh - 1) - rh rl); here d is rh.
        return Decided(rh, rl + sinm, EvaluationError * rh + ReductionError, sine) &&
               Decided(1.0L, cosm - rh * rl, EvaluationError, cosine);
    }
    const TTableEntry& t = Table[j];
    // d = d1 + d2 + rl with d1 a multiple of 2^-40 (at most 33 bits): head * d1 is exact.
    const Ext d1 = (dh + RoundTo2m40) - RoundTo2m40;
    const Ext d2 = dh - d1;
    const Ext sinFull = t.sinHead + t.sinTail;
    const Ext cosFull = t.cosHead + t.cosTail;
    // sin(c + d) = S + C d + S (cos d - 1) + C (sin d - d)
    Ext sh, se;
    FastTwoSum(t.sinHead, t.cosHead * d1, sh, se);
    const Ext sl = se + t.sinTail + t.cosHead * d2 + t.cosTail * dh + cosFull * rl +
                   (sinFull * cosm + cosFull * sinm);
    // cos(c + d) = C - S d + C (cos d - 1) - S (sin d - d)
    Ext ch, ce;
    FastTwoSum(t.cosHead, -(t.sinHead * d1), ch, ce);
    const Ext cl = ce + t.cosTail - t.sinHead * d2 - t.sinTail * dh - sinFull * rl +
                   (cosFull * cosm - sinFull * sinm);
    return Decided(sh, sl, EvaluationError * sh + ReductionError, sine) &&
           Decided(ch, cl, EvaluationError * ch + ReductionError, cosine);
}

// x = k pi/2 + rh + rl, |rh + rl| <= pi/4 + 2^-30, for |x| <= 2^24. Returns k mod 4.
unsigned Reduce(Ext x, Ext& rh, Ext& rl) {
    const Ext k = (x * TwoOverPi + RoundToInteger) - RoundToInteger;
    const unsigned quadrant = LowBits(k, 3);
    // k * HalfPi1 and k * HalfPi2 are exact; x - k * HalfPi1 is exact as the two are within a
    // factor of 2 of each other (or k is 0).
    const Ext t1 = x - k * HalfPi1;
    Ext s, e;
    TwoSum(t1, -(k * HalfPi2), s, e);
    TwoSum(s, e - k * HalfPi3, rh, rl);
    return quadrant;
}

bool FastSinCos(Ext x, Ext& sine, Ext& cosine) {
    if (!(std::fabs(x) <= ReductionLimit)) return false; // NaN too
    Ext rh, rl;
    const unsigned quadrant = Reduce(x, rh, rl);
    const bool negative = rh < 0; // a zero goes to the library, whatever its sign
    if (negative) {
        rh = -rh;
        rl = -rl;
    }
    Ext s, c;
    if (!ReducedSinCos(rh, rl, s, c)) return false;
    if (negative) s = -s;
    switch (quadrant) {
    case 0:
        sine = s;
        cosine = c;
        break;
    case 1:
        sine = c;
        cosine = -s;
        break;
    case 2:
        sine = -s;
        cosine = -c;
        break;
    default:
        sine = -c;
        cosine = s;
        break;
    }
    return true;
}

} // namespace

void ExtSinCos(long double x, long double& sine, long double& cosine) {
    if (FastSinCos(x, sine, cosine)) return;
    sine = std::sin(x);
    cosine = std::cos(x);
}

long double ExtSin(long double x) {
    Ext s, c;
    ExtSinCos(x, s, c);
    return s;
}

long double ExtCos(long double x) {
    Ext s, c;
    ExtSinCos(x, s, c);
    return c;
}

} // namespace tarnuk
