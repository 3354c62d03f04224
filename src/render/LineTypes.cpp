// Line types: dashed and random lines whose pattern runs on from one segment to the next, and
// arcs drawn as chains of patterned chords.

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <new>
#include <vector>

#include "core/BlockMapping.h"
#include "core/Geometry.h"
#include "core/GraAtt.h"
#include "core/Numbers.h"
#include "core/SineCosine.h"
#include "render/Clip.h"
#include "render/EllipsePoints.h"
#include "render/Graph1.h"

namespace tarnuk {

namespace {

using Ext = long double;

// Within this a line starts where the last one ended, a line is used up, and an amplitude
// counts as zero.
constexpr Ext Tolerance = 1e-14L;

// Chords of a styled arc at most; fewer when they would be under 2 pixels.
constexpr int32_t MaxChords = 72;

struct TPattern {
    int32_t n = 0; // 0: solid
    std::array<double, TGraAtt::kDashSegments> seg{};
    double period = 0;
    double amplitude = 0;

    bool Finite() const {
        if (!std::isfinite(period) || !std::isfinite(amplitude)) return false;
        return std::all_of(seg.begin(), seg.begin() + n, [](double v) { return std::isfinite(v); });
    }
    bool Random() const { return std::fabs(Ext(amplitude)) >= Tolerance; }
    // The period is at most 2 pixels: the pattern cannot be seen.
    bool PeriodTooShort() const { return Ext(period) * ViewZoom <= 2; }
    // A zig-zag under 2 pixels high, or gaps all under 2 pixels (none for dashes only).
    bool MarksTooSmall() const {
        Ext m = 0;
        if (Random()) {
            m = std::fabs(Ext(amplitude));
        } else {
            for (int32_t i = 0; i < n; ++i)
                if (seg[i] < 0) m = std::max(m, std::fabs(Ext(seg[i])));
        }
        return m * ViewZoom < 2;
    }
};

TPattern PatternOf(int32_t lineType) {
    TPattern p;
    p.n = GAtt->Dashes(lineType, p.seg);
    p.period = GAtt->DashPeriod(lineType);
    p.amplitude = GAtt->DashAmplitude(lineType);
    return p;
}

// Pieces a walk of length l can take: the rest of the segment it starts in and of that
// period, then n per period. Infinite when the period is 0.
Ext PieceBound(const TPattern& p, Ext l) {
    const Ext period = std::fabs(Ext(p.period));
    if (!(period > 0)) return INFINITY;
    return Ext(p.n) * (std::floor(l / period) + 3);
}

// One pixel at a world point when it is inside the view; 2, or 3 when it cannot be drawn.
int32_t PixelIfInside(TGraph1& g, double x, double y) {
    if (PointOutside(x, y, ViewLeft, ViewBottom, ViewRight, ViewTop) != 0) return 2;
    double sx = 0, sy = 0;
    g.WorldToScreen(sx, sy, x, y);
    if (g.Canvas == nullptr || !std::isfinite(sx) || !std::isfinite(sy)) return 3;
    try {
        g.PutPixel(sx, sy);
    } catch (const TCanvasError&) {
        return 3;
    } catch (const std::bad_alloc&) {
        return 3;
    }
    return 2;
}

// The chord count of an arc whose length is estimated at `px` pixels.
int32_t ChordCount(Ext px) {
    if (!(px / MaxChords < 2)) return MaxChords;
    return std::max(RoundPixel(Narrow(px / 2)), 2);
}

} // namespace

void TGraph1::ResetDashPhase() {
    DashLastLayer = -1;
    DashLastType = -1;
    DashLastX = 0;
    DashLastY = 0;
    DashSegment = 0;
    DashPhase = 0;
}

int32_t TGraph1::DrawStyledLine(int32_t layer, int32_t lineType, double x1, double y1, double x2,
                                double y2) {
    if (!AllFinite({x1, y1, x2, y2}) || GAtt == nullptr) return 3;
    const TPattern p = PatternOf(lineType);
    if (p.n == 0) return DrawLine(x1, y1, x2, y2);
    if (!p.Finite()) return 3;
    if (p.PeriodTooShort() || p.MarksTooSmall()) return DrawLine(x1, y1, x2, y2);

    // Clipped first, so the walk never runs farther than the view.
    if (ClipLine(x1, y1, x2, y2, ViewLeft, ViewBottom, ViewRight, ViewTop) == 2) return 1;
    if (!AllFinite({x1, y1, x2, y2})) return 3;
    double sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    WorldToScreen(sx1, sy1, x1, y1);
    WorldToScreen(sx2, sy2, x2, y2);
    if (Canvas == nullptr || !AllFinite({sx1, sy1, sx2, sy2})) return 3;
    if (std::fabs(Ext(sx2) - sx1) + std::fabs(Ext(sy2) - sy1) <= 2) {
        try {
            PutPixel(sx1, sy1);
        } catch (const TCanvasError&) {
            return 3;
        } catch (const std::bad_alloc&) {
            return 3;
        }
        return 2;
    }

    int32_t i = 0;
    double g = 0;
    if (layer == DashLastLayer && lineType == DashLastType &&
        std::fabs(Ext(x1) - DashLastX) <= Tolerance &&
        std::fabs(Ext(y1) - DashLastY) <= Tolerance) {
        i = DashSegment;
        g = DashPhase;
    }
    if (i < 0 || i >= p.n || !std::isfinite(g)) {
        i = 0;
        g = 0;
    }

    double rest = PointDistance(x1, y1, x2, y2);
    const Ext bound = PieceBound(p, rest);
    if (!(bound <= Ext(MaxDashPieces))) return 3;
    const int64_t limit = static_cast<int64_t>(bound);

    const double a = VectorAngle(Narrow(Ext(x2) - x1), Narrow(Ext(y2) - y1));
    Ext sinA = 0, cosA = 0;
    ExtSinCos(a, sinA, cosA);
    const bool random = p.Random();
    const Ext amp = p.amplitude;
    double px = x1, py = y1; // the current point on the line
    double mx = x1, my = y1; // the last vertex of a random line
    for (int64_t step = 0;; ++step) {
        // The bound holds every walk; past it the pattern changed under the walk.
        if (step >= limit) return 3;
        const double len = p.seg[static_cast<size_t>(i)];
        // A phase beyond its segment counts as the segment used up.
        double d = std::max(Narrow(std::fabs(Ext(len)) - g), 0.0);
        d = std::min(d, rest);
        const double qx = Narrow(px + d * cosA);
        const double qy = Narrow(py + d * sinA);
        const bool ends = Ext(rest) - d <= Tolerance;
        int32_t r = 0;
        if (random) {
            // Dash ends to the left of the direction, gap ends to the right; the end stays on
            // the line.
            double vx = qx, vy = qy;
            if (!ends && len != 0) {
                const Ext side = len > 0 ? amp : -amp;
                vx = Narrow(qx - side * sinA);
                vy = Narrow(qy + side * cosA);
            }
            r = DrawLine(mx, my, vx, vy);
            mx = vx;
            my = vy;
        } else if (len >= 0) {
            r = DrawLine(px, py, qx, qy);
        }
        if (r == 3) return 3;
        px = qx;
        py = qy;
        rest = Narrow(Ext(rest) - d);
        if (rest <= Tolerance) {
            g = Narrow(Ext(g) + d);
            break;
        }
        g = 0;
        if (++i >= p.n) i = 0;
    }

    DashLastLayer = layer;
    DashLastType = lineType;
    DashLastX = x2;
    DashLastY = y2;
    DashSegment = i;
    DashPhase = g;
    return 0;
}

namespace {

// Draws the chords between consecutive points with DrawStyledLine: 1 when every chord is
// outside, 3 at the first that cannot be drawn, else 0.
int32_t DrawChords(TGraph1& g, int32_t layer, int32_t lineType, const std::vector<TDPoint>& pts) {
    bool allOutside = true;
    for (size_t k = 1; k < pts.size(); ++k) {
        const int32_t r =
            g.DrawStyledLine(layer, lineType, pts[k - 1].X, pts[k - 1].Y, pts[k].X, pts[k].Y);
        if (r == 3) return 3;
        if (r != 1) allOutside = false;
    }
    return allOutside ? 1 : 0;
}

// The N + 1 points of an arc at s, s + w / N, ... (accumulated), mapped when m is given.
std::vector<TDPoint> ChordPoints(double cx, double cy, double r, double f, double t, double s,
                                 double w, int32_t n, const BlockTransform* m, TDrawPath path) {
    std::vector<TDPoint> pts;
    pts.reserve(static_cast<size_t>(n) + 1);
    EllipseSampler(cx, cy, r, f, t, path).Append(pts, s, Narrow(Ext(w) / n), n + 1);
    if (m != nullptr)
        for (TDPoint& q : pts)
            MapPoint(q.X, q.Y, *m, q.X, q.Y);
    return pts;
}

} // namespace

int32_t TGraph1::DrawStyledArc(int32_t layer, int32_t lineType, double cx, double cy, double r,
                               double f, double t, double s, double w) {
    if (!AllFinite({cx, cy, r, f, t, s, w}) || GAtt == nullptr) return 3;
    const TPattern p = PatternOf(lineType);
    if (p.n == 0) return DrawEllipseArc(cx, cy, r, f, t, s, w);
    if (!p.Finite()) return 3;
    if (p.PeriodTooShort()) return DrawEllipseArc(cx, cy, r, f, t, s, w);

    // The length estimate: |r w|, along the longer axis when f > 1.
    Ext l = std::fabs(Ext(r) * w);
    if (f > 1) l *= f;
    const Ext px = l * ViewZoom;
    if (px <= 2) return PixelIfInside(*this, cx, cy);
    try {
        return DrawChords(*this, layer, lineType,
                          ChordPoints(cx, cy, r, f, t, s, w, ChordCount(px), nullptr, Path));
    } catch (const std::bad_alloc&) {
        return 3;
    }
}

int32_t TGraph1::DrawStyledArcMapped(int32_t layer, int32_t lineType, double cx, double cy,
                                     double r, double f, double t, double s, double w, double bx,
                                     double by, double b1, double b2, double b3, double b4,
                                     double sc) {
    if (!AllFinite({cx, cy, r, f, t, s, w, bx, by, b1, b2, b3, b4, sc}) || GAtt == nullptr)
        return 3;
    const TPattern p = PatternOf(lineType);
    if (p.n == 0) return DrawEllipseArcMapped(cx, cy, r, f, t, s, w, bx, by, b1, b2, b3, b4, sc);
    if (!p.Finite()) return 3;
    if (p.PeriodTooShort())
        return DrawEllipseArcMapped(cx, cy, r, f, t, s, w, bx, by, b1, b2, b3, b4, sc);

    // The size estimate: the mapped distance from the centre to (cx + r f, cy + r f).
    const BlockTransform m{bx, by, b1, b2, b3, b4, sc};
    const double rf = Narrow(Ext(r) * f);
    double mcx = 0, mcy = 0, mex = 0, mey = 0;
    MapPoint(cx, cy, m, mcx, mcy);
    MapPoint(Narrow(Ext(cx) + rf), Narrow(Ext(cy) + rf), m, mex, mey);
    if (!AllFinite({mcx, mcy, mex, mey})) return 3;
    const Ext px = Ext(PointDistance(mcx, mcy, mex, mey)) * ViewZoom;
    if (px <= 1) return PixelIfInside(*this, mcx, mcy);
    try {
        return DrawChords(*this, layer, lineType,
                          ChordPoints(cx, cy, r, f, t, s, w, ChordCount(px), &m, Path));
    } catch (const std::bad_alloc&) {
        return 3;
    }
}

} // namespace tarnuk
