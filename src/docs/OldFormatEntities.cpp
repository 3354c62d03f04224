/*
 * Builds the records that the old-format body appends and supplies the arc points its extents are
 * measured from. The Make functions pack the layer into one byte, cut colour and type to bytes,
 * pass coordinates through ToSingle and spread the bits of one flag argument over the record's
 * flag bytes. None reports failure: an unusable layer or text type is replaced by a fixed one. The
 * arc code reduces angles with WrapDegrees, then picks the points the sweep reaches.
 */
#include "docs/OldFormatEntities.h"

#include <array>
#include <cmath>

#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/SineCosine.h"
#include "docs/OldFormatRecords.h"

namespace tarnuk {

namespace {

using Ext = long double;

constexpr Ext kDegToRad = PiL / 180.0L;
constexpr double kFullCircleTolerance = 1e-14;

bool InLayerRange(int32_t v) {
    return v >= 0 && v <= 15;
}

// Keeps the value modulo 256 instead of clamping it: 257 gives 1 and -1 gives 255.
uint8_t LowByte(int32_t v) {
    return static_cast<uint8_t>(static_cast<uint32_t>(v) & 0xFFu);
}

// A size in tenths of a millimetre from millimetres.
uint16_t Tenths(double mm) {
    // In the default rounding mode halves go to the even neighbour: 0.25 mm is 2.5 tenths and
    // gives 2.
    const double v = std::nearbyint(mm * 10.0);
    if (!(v >= 0.0)) return 0; // negative or NaN
    // The cap keeps the cast below within 16 bits.
    if (v >= 65535.0) return 65535;
    return static_cast<uint16_t>(v);
}

} // namespace

// Group and layer are checked separately, so a bad one becomes 0 while the other is kept: 3 and 5
// give 53, 3 and 16 give 48.
uint8_t JwcLayerByte(int32_t lg, int32_t ly) {
    const int32_t g = InLayerRange(lg) ? lg : 0;
    const int32_t l = InLayerRange(ly) ? ly : 0;
    return static_cast<uint8_t>(g * 16 + l);
}

TEntJwcLine MakeJwcLine(int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t fl, double px1,
                        double py1, double px2, double py2) {
    TEntJwcLine e;
    e.lay = JwcLayerByte(lg, ly);
    e.col = LowByte(co);
    e.typ = LowByte(tp);
    CheckJwcColorLtype(e.col, e.typ);
    e.x1 = ToSingle(px1);
    e.y1 = ToSingle(py1);
    e.x2 = ToSingle(px2);
    e.y2 = ToSingle(py2);
    if (fl & 0x01) e.flg2 |= 0x20;
    if (fl & 0x02) e.flg3 |= 0x20;
    if (fl & 0x04) e.flg2 |= 0x40;
    if (fl & 0x08) e.flg2 |= 0x80;
    // This one bit sets two bits of flg3, 0x80 and 0x10.
    if (fl & 0x10) e.flg3 |= 0x90;
    if (fl & 0x20) e.flg3 |= 0x40;
    return e;
}

TEntJwcArc2 MakeJwcArc(int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t fl, double px,
                       double py, double pr, double ph, double psa, double pea, double pka) {
    TEntJwcArc2 e;
    e.lay = JwcLayerByte(lg, ly);
    e.col = LowByte(co);
    e.typ = LowByte(tp);
    CheckJwcColorLtype(e.col, e.typ);
    e.x = ToSingle(px);
    e.y = ToSingle(py);
    e.r = ToSingle(pr);
    e.h = ToSingle(ph);
    e.st = ToSingle(psa);
    e.et = ToSingle(pea);
    e.tt = ToSingle(pka);
    // Bits 0x04 and 0x08 of fl, which a line uses, have no effect on an arc.
    if (fl & 0x01) e.flg2 |= 0x20;
    if (fl & 0x02) e.flg2 |= 0x40;
    if (fl & 0x10) e.flg2 |= 0x80;
    return e;
}

TEntJwcMoji2 MakeJwcMoji(int32_t lg, int32_t ly, int32_t mn, int32_t fl, double px1, double py1,
                         double px2, double py2, const Text& ps) {
    TEntJwcMoji2 e;
    e.lay = JwcLayerByte(lg, ly);
    // A text type outside 1 to 10 becomes 10, so the number always names one of the filled
    // text-type rows.
    e.no = static_cast<uint8_t>(mn >= 1 && mn <= 10 ? mn : 10);
    e.p = 0;
    e.s = ps;
    e.x1 = ToSingle(px1);
    e.y1 = ToSingle(py1);
    e.x2 = ToSingle(px2);
    e.y2 = ToSingle(py2);
    if (fl & 0x002) {
        e.flg1 |= 0x10;
        e.flg2 |= 0x40;
    }
    if (fl & 0x004) e.flg1 |= 0x20;
    if (fl & 0x008) e.flg1 |= 0x40;
    if (fl & 0x010) e.flg1 |= 0x80;
    if (fl & 0x020) e.flg2 |= 0x01;
    if (fl & 0x040) e.flg2 |= 0x02;
    if (fl & 0x080) e.flg2 |= 0x04;
    if (fl & 0x100) e.flg2 |= 0x10;
    if (fl & 0x200) e.flg2 |= 0x80;
    return e;
}

TEntJwcTen MakeJwcTen(int32_t lg, int32_t ly, int32_t co, int32_t fl, double px, double py) {
    TEntJwcTen e;
    e.lay = JwcLayerByte(lg, ly);
    e.col = LowByte(co);
    CheckJwcColor(e.col);
    e.x = ToSingle(px);
    e.y = ToSingle(py);
    if (fl & 0x01) e.flg1 |= 0x20;
    if (fl & 0x02) e.flg1 |= 0x40;
    if (fl & 0x10) e.flg1 |= 0x80;
    return e;
}

// Brings a finite angle into 0 up to but not including 360: -90 gives 270.
double WrapDegrees(double a) {
    if (std::isnan(a)) return a;
    if (std::isinf(a)) return std::nan("");
    // fmod is exact. Every addition of 360 before the one that brings a negative angle into
    // range is exact as well, so only that last one rounds, as it does here; a -0 stays -0 as
    // the loops leave it. Magnitudes from 2^56 on, where the repeated additions would stall,
    // get the exact remainder too.
    double r = std::fmod(a, 360.0);
    if (a < 0) {
        r += 360.0;
        // The addition can land on 360 itself, for -360 or a tiny negative angle, and that must
        // become 0.
        if (r >= 360.0) r -= 360.0;
    }
    return r;
}

namespace {

// The extended cosine and sine of an angle in degrees, turned into radians as extended.
struct TDegreeTurn {
    Ext c;
    Ext s;
};

TDegreeTurn TurnOfDegrees(double degrees) {
    TDegreeTurn turn{};
    ExtSinCos(Ext(degrees) * kDegToRad, turn.s, turn.c);
    return turn;
}

// The turns of 0, 90, 180 and 270 degrees, which most arcs reach.
const std::array<TDegreeTurn, 4>& QuarterTurns() {
    // Computed on the first call and kept for later arcs.
    static const std::array<TDegreeTurn, 4> turns = {TurnOfDegrees(0.0), TurnOfDegrees(90.0),
                                                     TurnOfDegrees(180.0), TurnOfDegrees(270.0)};
    return turns;
}

} // namespace

// Gives the two ends plus each quarter point within the sweep, or just the four quarter points for
// a full circle.
TJwcArcPoints JwcArcExtentPoints(const TEntJwcArc2& a) {
    TJwcArcPoints out;
    // The tilt's extended cosine and sine, taken once for the up to six points.
    const TRotation tilt(static_cast<double>(Ext(a.tt) * kDegToRad));
    // The point is formed on the untilted ellipse, with h scaling the second axis, and turned
    // about the origin; the centre is added last.
    const auto add = [&](const TDegreeTurn& turn) {
        const double u = static_cast<double>(Ext(a.r) * turn.c);
        const double v = static_cast<double>(Ext(a.r) * a.h * turn.s);
        const auto k = static_cast<size_t>(out.n++);
        out.x[k] = static_cast<double>(Ext(a.x) + RotatedX(u, v, 0.0, 0.0, tilt));
        out.y[k] = static_cast<double>(Ext(a.y) + RotatedY(u, v, 0.0, 0.0, tilt));
    };
    const std::array<TDegreeTurn, 4>& quarters = QuarterTurns();
    const double s = WrapDegrees(a.st);
    // The sweep from start to end in the increasing direction: 300 to 60 gives 120.
    const double c = WrapDegrees(double(a.et) - s);
    // Equal angles, or angles a whole turn apart such as 0 and 360, leave a sweep of 0 and count
    // as a full circle.
    if (std::fabs(c) < kFullCircleTolerance || std::fabs(c - 360.0) < kFullCircleTolerance) {
        for (const TDegreeTurn& q : quarters)
            add(q);
        return out;
    }
    add(TurnOfDegrees(a.st));
    add(TurnOfDegrees(a.et));
    // For 300 to 60, 0 degrees lies 60 past the start, within the sweep of 120, and is added. A
    // start at 0 gives 360 here and is skipped, being present already as an end.
    if (360.0 - s <= c) add(quarters[0]);
    for (size_t k = 1; k < 4; ++k) {
        double d = 90.0 * static_cast<double>(k) - s;
        // A quarter angle behind the start is reached only after passing 360: 90 seen from 300 is
        // 150 ahead, beyond a sweep of 120.
        if (d < 0) d += 360.0;
        if (d <= c) add(quarters[k]);
    }
    return out;
}

std::vector<TEntJwcMojiType> JwcDefaultTextTypeRows() {
    std::vector<TEntJwcMojiType> rows(12);
    for (size_t n = 1; n <= 10; ++n) {
        // The source table counts from 0 and the rows from 1, so row 1 takes entry 0.
        const TJwcTextType& t = JwcTextTypes[n - 1];
        rows[n].penNo = static_cast<uint16_t>(static_cast<uint32_t>(t.pen) & 0xFFFFu);
        rows[n].width = Tenths(t.width);
        rows[n].height = Tenths(t.height);
        rows[n].dist = Tenths(t.spacing);
    }
    return rows;
}

} // namespace tarnuk
