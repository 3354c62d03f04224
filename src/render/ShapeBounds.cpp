#include "render/ShapeBounds.h"

#include <algorithm>
#include <cmath>

#include "core/Numbers.h"
#include "render/Clip.h"
#include "render/Graph1.h"

namespace tarnuk::shape_bounds {

namespace {

// The 2 by 2 matrix's largest singular value, or more; NaN when it cannot be bounded here: f^2
// below must neither underflow nor overflow.
double NormBound(double b1, double b2, double b3, double b4) {
    const double f = b1 * b1 + b2 * b2 + b3 * b3 + b4 * b4;
    if (!(f >= 1e-150 && f <= 1e150)) return NAN;
    const double d = b1 * b4 - b2 * b3;
    // sigma^2 = (f + sqrt(f^2 - 4 d^2)) / 2; the rounding of f^2 - 4 d^2 is at most a few 2^-52
    // f^2, and the term added covers it many times over.
    const double inner = std::sqrt(std::max(0.0, f * f - 4 * d * d) + f * f * 0x1p-40);
    return std::sqrt((f + inner) / 2) * (1 + 0x1p-40);
}

} // namespace

TShapeBox BoxOfPoints(std::span<const TDPoint> points) {
    TShapeBox q;
    q.minX = q.maxX = points[0].X;
    q.minY = q.maxY = points[0].Y;
    double px = q.minX, py = q.minY, edges = 0;
    // x - x is 0 for a finite x and NaN otherwise: the sum stays 0 while all are finite.
    double zero = (px - px) + (py - py);
    for (size_t i = 1; i < points.size(); ++i) {
        const double x = points[i].X, y = points[i].Y;
        zero += (x - x) + (y - y);
        q.minX = std::min(q.minX, x);
        q.maxX = std::max(q.maxX, x);
        q.minY = std::min(q.minY, y);
        q.maxY = std::max(q.maxY, y);
        const double dx = std::fabs(x - px), dy = std::fabs(y - py);
        // hypot(a, b) <= max + (sqrt 2 - 1) min, the chord of a convex function.
        edges += std::max(dx, dy) + 0.4143 * std::min(dx, dy);
        px = x;
        py = y;
    }
    q.finite = zero == 0;
    q.edges = edges;
    return q;
}

// Every sample is the centre plus a turned vector within rho0 2^-49 of the exact ellipse point at
// its angle, rho0 = |r| max(1, |f|), then rounded to doubles (ep); the angles increase (or
// decrease) monotonically over at most `span`, and the exact arc's speed is at most rho0, so its
// chords total at most span rho0. A map moves points by at most its norm over |sc| times their
// distance, and its rounding adds e_map per point. The margins are those bounds several times
// over.
TShapeBox BoxOfArc(double cx, double cy, double r, double f, double start, double step,
                   int32_t count, const BlockTransform* m) {
    TShapeBox q;
    q.finite = false;
    if (count < 2 || !(std::fabs(start) + std::fabs(step) * count <= 1e6)) return q;
    const double n = count;
    const double rho0 = std::fabs(r) * std::max(1.0, std::fabs(f));
    const double rho = rho0 * (1 + 0x1p-46);
    const double ed = rho0 * 0x1p-46;
    const double ep = (std::fabs(cx) + std::fabs(cy) + 2 * rho) * 0x1p-50;
    const double span =
        (n - 1) * (std::fabs(step) + (std::fabs(start) + n * std::fabs(step)) * 0x1p-50);
    double length = span * rho0 + 2 * n * (ed + ep);
    double reach = rho + ep; // from the centre, in each coordinate
    double pcx = cx, pcy = cy;
    if (m != nullptr) {
        const double norm = NormBound(m->b1, m->b2, m->b3, m->b4);
        const double s = std::fabs(m->sc);
        if (!std::isfinite(norm) || !(s >= 1e-280) || !std::isfinite(s)) return q;
        const double xs = std::fabs(cx) + 2 * reach, ys = std::fabs(cy) + 2 * reach;
        const double emap =
            ((std::fabs(m->b1) + std::fabs(m->b3)) * xs +
             (std::fabs(m->b2) + std::fabs(m->b4)) * ys + std::fabs(m->bx) + std::fabs(m->by)) /
            s * 0x1p-49;
        MapPoint(cx, cy, *m, pcx, pcy);
        length = norm / s * length + 2 * n * emap;
        reach = norm / s * reach + 2 * emap;
    }
    length *= 1 + 0x1p-40;
    // Widened so that the subtractions below cannot round inwards.
    reach = reach * (1 + 0x1p-40) + (std::fabs(pcx) + std::fabs(pcy)) * 0x1p-50;
    if (!std::isfinite(length) || !std::isfinite(reach) || !std::isfinite(pcx) ||
        !std::isfinite(pcy))
        return q;
    q.minX = pcx - reach;
    q.maxX = pcx + reach;
    q.minY = pcy - reach;
    q.maxY = pcy + reach;
    q.edges = length;
    q.finite = std::isfinite(q.minX) && std::isfinite(q.maxX) && std::isfinite(q.minY) &&
               std::isfinite(q.maxY);
    return q;
}

// Inside: OutCode is monotonic in each coordinate, so the box's corners decide for every point.
// Length: a screen coordinate is the exact value scaled and shifted, off by at most 1.2 * 2^-53
// of the magnitudes it is made from (M below), so each screen difference is the world difference
// times the zoom within 2.5 * 2^-53 M; PointDistance and the running sum add at most 2^-52 and
// 2^-53 per edge relatively; the sum of `edges` in double is within n 2^-53 of its exact value.
// The margins below are those bounds several times over.
TLook LookInside(const TGraph1& g, const TShapeBox& q, size_t n) {
    if (OutCode(q.minX, q.minY, ViewLeft, ViewBottom, ViewRight, ViewTop) != 0 ||
        OutCode(q.maxX, q.maxY, ViewLeft, ViewBottom, ViewRight, ViewTop) != 0)
        return TLook::Unknown;
    const double z = ViewZoom;
    if (!(z > 0) || !std::isfinite(z) || n > (size_t{1} << 24)) return TLook::Inside;
    // Screen positions are monotonic in the world's: the corners' fit floats, so do all.
    double sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    float f = 0;
    g.WorldToScreen(sx1, sy1, q.minX, q.minY);
    g.WorldToScreen(sx2, sy2, q.maxX, q.maxY);
    if (!ToFloat(sx1, f) || !ToFloat(sy1, f) || !ToFloat(sx2, f) || !ToFloat(sy2, f))
        return TLook::Inside;
    const double m = std::fabs(ViewBaseY) + std::fabs(sx1) + std::fabs(sx2) + std::fabs(sy1) +
                     std::fabs(sy2) +
                     z * (std::fabs(q.minX - ViewLeft) + std::fabs(q.maxX - ViewLeft) +
                          std::fabs(q.minY - ViewBottom) + std::fabs(q.maxY - ViewBottom));
    const double perEdge = 8 * m * 0x1p-50;
    const double relative = static_cast<double>(n + 16) * 0x1p-48;
    const double bound = (z * q.edges + static_cast<double>(n) * perEdge) * (1 + relative);
    return std::isfinite(bound) && bound < 2 - 1e-9 ? TLook::InsideSmall : TLook::Inside;
}

} // namespace tarnuk::shape_bounds
