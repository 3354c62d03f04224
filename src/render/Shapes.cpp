// World polylines and polygons, and the shapes built on them: rectangles, ellipses, elliptic arcs,
// disks and the solid arcs of the drawing formats.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <new>
#include <vector>

#include "core/BlockMapping.h"
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/SineCosine.h"
#include "render/Clip.h"
#include "render/EllipsePoints.h"
#include "render/Graph1.h"

namespace tarnuk {

namespace {

using Ext = long double;

constexpr int32_t Samples = 73;
// A value "equals" a number of the solid-arc table within this.
constexpr Ext CodeTolerance = 1e-14L;

bool Equals(double v, Ext number) {
    return std::fabs(Ext(v) - number) <= CodeTolerance;
}

// 5 degrees in radians, the step of the full ellipse.
double FullStep() {
    return Narrow(5.0L * PiL / 180.0L);
}

double ArcStep(double w) {
    return Narrow(Ext(w) / 72.0L);
}

struct Segment {
    int32_t code = 0; // of ClipLine
    double sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
};

// What one shape's measuring keeps of its points, reused from shape to shape: the outcode of
// every point, the screen position of those inside the view and whether it fits the floats of
// the screen list, and the edges.
struct TScratch {
    bool allInside = false;
    std::vector<int32_t> codes;
    std::vector<TDPoint> screen;
    std::vector<TSPoint> floats; // every point's, when all lie inside
    std::vector<uint8_t> fits;
    std::vector<Segment> segments;
};

TScratch& Scratch() {
    thread_local TScratch scratch;
    return scratch;
}

// The first pass over the edges of WorldPoly's first n points: every edge clipped to the view,
// the screen length of the clipped edges summed.
struct Measure {
    bool usable = true; // false: a clipped end or screen position not finite
    bool allRejected = true;
    double total = 0;
    bool lastInside = false; // the last point, after the clipping of the last edge
    double lastSx = 0, lastSy = 0;
    // The edges; none when every point lies inside the view: then every edge is its points'
    // screen positions unclipped (code 0), as floats in Scratch().floats.
    const std::vector<Segment>* segments = nullptr;
};

// MeasureEdges when every point lies inside the view.
Measure MeasureInside(const TGraph1& g, size_t n) {
    TScratch& s = Scratch();
    Measure m;
    s.floats.resize(n);
    double px = 0, py = 0; // the last screen position
    for (size_t i = 0; i < n; ++i) {
        double sx = 0, sy = 0;
        g.WorldToScreen(sx, sy, WorldPoly[i].X, WorldPoly[i].Y);
        TSPoint& f = s.floats[i];
        if (!ToFloat(sx, f.X) || !ToFloat(sy, f.Y)) {
            m.usable = false;
            return m;
        }
        // As in MeasureEdges, the lengths are added until they pass 2 pixels.
        if (i > 0 && !(m.total > 2)) m.total = Narrow(Ext(m.total) + PointDistance(px, py, sx, sy));
        px = sx;
        py = sy;
    }
    m.allRejected = false;
    m.lastInside = true;
    m.lastSx = px;
    m.lastSy = py;
    return m;
}

// Takes the outcodes of AllBeyondOneSide, which has seen the same n points.
Measure MeasureEdges(const TGraph1& g, size_t n) {
    TScratch& s = Scratch();
    if (s.allInside) return MeasureInside(g, n);
    Measure m;
    s.segments.clear();
    s.segments.reserve(n);
    m.segments = &s.segments;
    // A point inside the view is an end of its edges unclipped: its screen position once.
    s.screen.resize(n);
    s.fits.resize(n);
    for (size_t i = 0; i < n; ++i) {
        if (s.codes[i] != 0) continue;
        TDPoint& p = s.screen[i];
        g.WorldToScreen(p.X, p.Y, WorldPoly[i].X, WorldPoly[i].Y);
        float f = 0;
        s.fits[i] = ToFloat(p.X, f) && ToFloat(p.Y, f);
    }
    for (size_t i = 1; i < n; ++i) {
        Segment seg;
        if (s.codes[i - 1] == 0 && s.codes[i] == 0) {
            // Both ends inside: ClipLine would change nothing and give 0.
            if (!s.fits[i - 1] || !s.fits[i]) {
                m.usable = false;
                return m;
            }
            seg.sx1 = s.screen[i - 1].X;
            seg.sy1 = s.screen[i - 1].Y;
            seg.sx2 = s.screen[i].X;
            seg.sy2 = s.screen[i].Y;
            if (i + 1 == n) {
                m.lastInside = true;
                m.lastSx = seg.sx2;
                m.lastSy = seg.sy2;
            }
        } else {
            double x1 = WorldPoly[i - 1].X, y1 = WorldPoly[i - 1].Y;
            double x2 = WorldPoly[i].X, y2 = WorldPoly[i].Y;
            seg.code = ClipLine(x1, y1, x2, y2, ViewLeft, ViewBottom, ViewRight, ViewTop);
            if (i + 1 == n && std::isfinite(x2) && std::isfinite(y2) &&
                OutCode(x2, y2, ViewLeft, ViewBottom, ViewRight, ViewTop) == 0) {
                m.lastInside = true;
                g.WorldToScreen(m.lastSx, m.lastSy, x2, y2);
            }
            if (seg.code != 2) {
                float f = 0;
                g.WorldToScreen(seg.sx1, seg.sy1, x1, y1);
                g.WorldToScreen(seg.sx2, seg.sy2, x2, y2);
                if (!ToFloat(seg.sx1, f) || !ToFloat(seg.sy1, f) || !ToFloat(seg.sx2, f) ||
                    !ToFloat(seg.sy2, f)) {
                    m.usable = false;
                    return m;
                }
            }
        }
        if (seg.code != 2) {
            m.allRejected = false;
            // Only whether the total passes 2 pixels is asked, and a length added never lowers
            // it: past 2 the rest need not be measured. (Ends that fit floats keep every length
            // and any sum of them finite.)
            if (!(m.total > 2))
                m.total = Narrow(Ext(m.total) + PointDistance(seg.sx1, seg.sy1, seg.sx2, seg.sy2));
        }
        s.segments.push_back(seg);
    }
    if (!std::isfinite(m.total)) m.usable = false;
    return m;
}

// The pixel of a shape at most 2 pixels long: at the last point when it is inside the view.
int32_t SmallShape(TGraph1& g, const Measure& m) {
    if (m.lastInside) g.PutPixel(m.lastSx, m.lastSy);
    return 2;
}

size_t WorldPointCount() {
    return std::min(static_cast<size_t>(std::max(WorldPolyCount, 0)), WorldPoly.size());
}

bool WorldPointsFinite(size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(WorldPoly[i].X) || !std::isfinite(WorldPoly[i].Y)) return false;
    return true;
}

// What one pass over the first n points of WorldPoly shows in double arithmetic: whether they are
// finite, their box, and a bound on the screen length of their edges.
struct TQuickLook {
    bool finite = true;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    double edges = 0; // the sum of max(|dx|, |dy|) + 0.4143 min(|dx|, |dy|) over the edges
};

TQuickLook QuickLook(size_t n) {
    TQuickLook q;
    q.minX = q.maxX = WorldPoly[0].X;
    q.minY = q.maxY = WorldPoly[0].Y;
    double px = q.minX, py = q.minY, edges = 0;
    // x - x is 0 for a finite x and NaN otherwise: the sum stays 0 while all are finite.
    double zero = (px - px) + (py - py);
    for (size_t i = 1; i < n; ++i) {
        const double x = WorldPoly[i].X, y = WorldPoly[i].Y;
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

// What is known of a shape's points before they are measured.
enum class TLook { Unknown, Inside, InsideSmall };

// Whether the n points (finite, looked at by QuickLook) all lie inside the view, and whether the
// screen length that MeasureEdges would total is then at most 2 pixels: the shape is then the
// pixel at its last point, without measuring it.
//
// Inside: OutCode is monotonic in each coordinate, so the box's corners decide for every point.
// Length: a screen coordinate is the exact value scaled and shifted, off by at most 1.2 * 2^-53
// of the magnitudes it is made from (M below), so each screen difference is the world difference
// times the zoom within 2.5 * 2^-53 M; PointDistance and the running sum add at most 2^-52 and
// 2^-53 per edge relatively; the sum of `edges` in double is within n 2^-53 of its exact value.
// The margins below are those bounds several times over.
TLook LookInside(const TGraph1& g, const TQuickLook& q, size_t n) {
    if (!TGraph1::ProveSmallShapes) return TLook::Unknown;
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

// A shape LookInside found small, `last` its last point: what MeasureEdges and SmallShape would
// give.
int32_t ProvenSmallShape(TGraph1& g, TDPoint last) {
    if (g.Canvas == nullptr) return 3;
    double sx = 0, sy = 0;
    g.WorldToScreen(sx, sy, last.X, last.Y);
    g.PutPixel(sx, sy);
    return 2;
}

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

// QuickLook for the `count` samples of an ellipse arc (EllipseSampler::Append from `start` by
// `step`), mapped by m when given, bounded from the arc's values without computing the samples:
// a box holding every sample and a bound on the length of the polyline through them. Nothing
// (finite false) where no bound is shown here.
//
// Every sample is the centre plus a turned vector within rho0 2^-49 of the exact ellipse point at
// its angle, rho0 = |r| max(1, |f|), then rounded to doubles (ep); the angles increase (or
// decrease) monotonically over at most `span`, and the exact arc's speed is at most rho0, so its
// chords total at most span rho0. A map moves points by at most its norm over |sc| times their
// distance, and its rounding adds e_map per point. The margins are those bounds several times
// over.
TQuickLook ArcLook(double cx, double cy, double r, double f, double start, double step,
                   int32_t count, const BlockTransform* m) {
    TQuickLook q;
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

// Keeps the outcodes for MeasureEdges.
bool AllBeyondOneSide(size_t n) {
    TScratch& s = Scratch();
    s.codes.resize(n);
    int32_t all = 15, any = 0;
    for (size_t i = 0; i < n; ++i) {
        const int32_t c =
            OutCode(WorldPoly[i].X, WorldPoly[i].Y, ViewLeft, ViewBottom, ViewRight, ViewTop);
        s.codes[i] = c;
        all &= c;
        any |= c;
    }
    s.allInside = any == 0;
    return all != 0;
}

// AllBeyondOneSide, or what it gives for points found inside the view: no point beyond a side,
// no outcode needed (MeasureEdges measures points all inside without them).
bool BeyondOneSide(TLook look, size_t n) {
    if (look == TLook::Unknown) return AllBeyondOneSide(n);
    Scratch().allInside = true;
    return false;
}

void ClearScreenPoly() {
    ScreenPoly.clear();
    ScreenPolyCount = 0;
}

// False, appending nothing, when the position does not fit the list's floats.
bool AppendScreen(double sx, double sy) {
    TSPoint p;
    if (!ToFloat(sx, p.X) || !ToFloat(sy, p.Y)) return false;
    ScreenPoly.push_back(p);
    ScreenPolyCount = static_cast<int32_t>(ScreenPoly.size());
    return true;
}

// ScreenPoly := the n screen positions MeasureInside kept, as AppendScreen would append them.
void UseScreenFloats(size_t n) {
    const std::vector<TSPoint>& f = Scratch().floats;
    ScreenPoly.assign(f.begin(), f.begin() + static_cast<ptrdiff_t>(n));
    ScreenPolyCount = static_cast<int32_t>(ScreenPoly.size());
}

void ClearWorldPoly() {
    WorldPoly.clear();
    WorldPolyCount = 0;
}

// Puts the points into WorldPoly, draws them with `draw` and empties the list.
template <class Draw>
int32_t DrawPoints(std::vector<TDPoint>&& points, Draw draw) {
    WorldPoly = std::move(points);
    WorldPolyCount = static_cast<int32_t>(WorldPoly.size());
    const int32_t result = draw();
    ClearWorldPoly();
    return result;
}

// Builds a shape's points; an allocation failure gives no points.
template <class Build>
std::vector<TDPoint> Points(Build build) {
    std::vector<TDPoint> points;
    try {
        points.reserve(2 * Samples + 1);
        build(points);
    } catch (const std::bad_alloc&) {
        points.clear();
    }
    return points;
}

void MapAll(std::vector<TDPoint>& points, const BlockTransform& m) {
    for (TDPoint& p : points)
        MapPoint(p.X, p.Y, m, p.X, p.Y);
}

// The points of a solid arc; false for a code outside the table. The ring of the mapped form
// leaves its closing point to the fill.
bool SolidArcPoints(int32_t code, double cx, double cy, double r, double f, double t, double s,
                    double w, double v, bool ringClosed, std::vector<TDPoint>& out, bool& fill) {
    const EllipseSampler outer(cx, cy, r, f, t);
    fill = true;
    switch (code) {
    case 101:
        if (Equals(v, 100)) {
            outer.Append(out, 0, FullStep());
        } else if (Equals(v, 0)) {
            outer.Append(out, s, ArcStep(w));
            out.push_back({cx, cy});
        } else if (Equals(v, 5)) {
            outer.Append(out, s, ArcStep(w));
        } else {
            outer.Append(out, s, ArcStep(w));
            double sx = 0, sy = 0, ex = 0, ey = 0, kx = 0, ky = 0;
            ArcEndsAndTangentCross(cx, cy, r, f, s, w, t, sx, sy, ex, ey, kx, ky);
            out.push_back({kx, ky});
        }
        return true;
    case 111:
        fill = false;
        if (Equals(v, 100))
            outer.Append(out, 0, FullStep());
        else
            outer.Append(out, s, ArcStep(w));
        return true;
    case 105:
    case 106: {
        outer.Append(out, s, ArcStep(w));
        const double back = Narrow(-Ext(ArcStep(w)));
        const double end = Narrow(Ext(s) + w);
        if (code == 106 && std::fabs(Ext(v)) <= CodeTolerance) {
            // The flattening below would divide by a zero inner radius: the inner ellipse is
            // the centre.
            out.insert(out.end(), Samples, TDPoint{cx, cy});
        } else {
            // 106 keeps the band r - v wide along both axes: the inner second semi-axis is
            // f r - (r - v).
            const double innerF = code == 105 ? f : Narrow((Ext(f) * r - r) / v + 1);
            EllipseSampler(cx, cy, v, innerF, t).Append(out, end, back);
        }
        if (ringClosed) {
            const TDPoint first = out.front();
            out.push_back(first);
        }
        return true;
    }
    default:
        return false;
    }
}

// An ellipse arc that ArcLook and LookInside prove small is drawn as drawing its samples would
// (the pixel at its last sample, WorldPoly emptied) and gives InsideSmall, its result in
// `result`. Otherwise nothing is done, and the arc is known to lie inside the view (Inside) or not
// known to (Unknown).
TLook DrawArcIfSmall(TGraph1& g, double cx, double cy, double r, double f, double t, double start,
                     double step, const BlockTransform* m, int32_t& result) {
    constexpr int32_t count = Samples;
    const TQuickLook q = ArcLook(cx, cy, r, f, start, step, count, m);
    if (!q.finite) return TLook::Unknown;
    const TLook look = LookInside(g, q, count);
    if (look != TLook::InsideSmall) return look;
    ClearWorldPoly();
    TDPoint last = EllipseSampler(cx, cy, r, f, t).PointAt(start, step, count - 1);
    if (m != nullptr) MapPoint(last.X, last.Y, *m, last.X, last.Y);
    try {
        result = ProvenSmallShape(g, last);
    } catch (const TCanvasError&) {
        ClearScreenPoly();
        result = 3;
    } catch (const std::bad_alloc&) {
        ClearScreenPoly();
        result = 3;
    }
    return look;
}

// DrawWorldPolyline; `known` Inside when every point is already known to be finite and inside the
// view.
int32_t DrawPolyline(TGraph1& g, TLook known) {
    const size_t n = WorldPointCount();
    if (n < 2) return 3;
    TLook inside = known;
    if (known == TLook::Unknown) {
        const TQuickLook look = QuickLook(n);
        if (!look.finite) return 3;
        inside = LookInside(g, look, n);
    }
    try {
        if (inside == TLook::InsideSmall) return ProvenSmallShape(g, WorldPoly[n - 1]);
        if (BeyondOneSide(inside, n)) return 1;
        const Measure m = MeasureEdges(g, n);
        if (!m.usable) return 3;
        if (m.allRejected) return 1;
        if (g.Canvas == nullptr) return 3;
        if (!(m.total > 2)) return SmallShape(g, m);
        // Every clipped segment closes the screen polyline it ends, so pieces that leave the
        // view and come back are drawn apart.
        ClearScreenPoly();
        if (m.segments == nullptr) {
            UseScreenFloats(n);
            g.ScreenPolyline();
            ClearScreenPoly();
            return 0;
        }
        for (const Segment& seg : *m.segments) {
            if (seg.code == 2) {
                if (ScreenPolyCount >= 2) g.ScreenPolyline();
                ClearScreenPoly();
                continue;
            }
            if (ScreenPoly.empty()) AppendScreen(seg.sx1, seg.sy1);
            AppendScreen(seg.sx2, seg.sy2);
            if (seg.code == 1 && ScreenPolyCount >= 2) {
                g.ScreenPolyline();
                ClearScreenPoly();
            }
        }
        if (ScreenPolyCount >= 2) g.ScreenPolyline();
        ClearScreenPoly();
        return 0;
    } catch (const TCanvasError&) {
    } catch (const std::bad_alloc&) {
    }
    ClearScreenPoly();
    return 3;
}

} // namespace

int32_t TGraph1::DrawWorldPolyline() {
    return DrawPolyline(*this, TLook::Unknown);
}

int32_t TGraph1::FillWorldPolygon() {
    size_t n = WorldPointCount();
    if (n < 3) return 3;
    if (!WorldPointsFinite(n)) return 3;
    try {
        const TDPoint first = WorldPoly[0];
        const TDPoint last = WorldPoly[n - 1];
        if (!SamePoint(first.X, first.Y, last.X, last.Y)) {
            // The caller's list is closed in place, past its count.
            if (WorldPoly.size() > n)
                WorldPoly[n] = first;
            else
                WorldPoly.push_back(first);
            ++n;
            WorldPolyCount = static_cast<int32_t>(n);
        }
        const TLook inside = LookInside(*this, QuickLook(n), n);
        if (inside == TLook::InsideSmall) return ProvenSmallShape(*this, WorldPoly[n - 1]);
        if (BeyondOneSide(inside, n)) return 1;
        // Unlike the polyline, edges that are all rejected give no 1: they total 0 pixels.
        const Measure m = MeasureEdges(*this, n);
        if (!m.usable) return 3;
        if (Canvas == nullptr) return 3;
        if (!(m.total > 2)) return SmallShape(*this, m);
        ClearScreenPoly();
        if (Scratch().allInside) {
            UseScreenFloats(n);
        } else {
            for (size_t i = 0; i < n; ++i) {
                double sx = 0, sy = 0;
                WorldToScreen(sx, sy, WorldPoly[i].X, WorldPoly[i].Y);
                if (!AppendScreen(sx, sy)) {
                    ClearScreenPoly();
                    return 3;
                }
            }
        }
        const bool filled = ScreenFillPolygon();
        ClearScreenPoly();
        return filled ? 0 : 3;
    } catch (const TCanvasError&) {
    } catch (const std::bad_alloc&) {
    }
    ClearScreenPoly();
    return 3;
}

int32_t TGraph1::DrawRect(double x1, double y1, double x2, double y2, double angle) {
    if (!AllFinite({x1, y1, x2, y2, angle})) return 3;
    std::vector<TDPoint> points = Points([&](std::vector<TDPoint>& p) {
        p.push_back({x1, y1});
        for (const TDPoint& corner : {TDPoint{x2, y1}, TDPoint{x2, y2}, TDPoint{x1, y2}}) {
            TDPoint q;
            RotatePoint(q.X, q.Y, corner.X, corner.Y, x1, y1, angle);
            p.push_back(q);
        }
        p.push_back({x1, y1});
    });
    return DrawPoints(std::move(points), [this] { return DrawWorldPolyline(); });
}

int32_t TGraph1::DrawEllipse(double cx, double cy, double r, double f, double t) {
    if (!AllFinite({cx, cy, r, f, t})) return 3;
    int32_t small = 0;
    const TLook look = DrawArcIfSmall(*this, cx, cy, r, f, t, 0, FullStep(), nullptr, small);
    if (look == TLook::InsideSmall) return small;
    std::vector<TDPoint> points = Points(
        [&](std::vector<TDPoint>& p) { EllipseSampler(cx, cy, r, f, t).Append(p, 0, FullStep()); });
    return DrawPoints(std::move(points), [this, look] { return DrawPolyline(*this, look); });
}

int32_t TGraph1::DrawEllipseArc(double cx, double cy, double r, double f, double t, double s,
                                double w) {
    if (!AllFinite({cx, cy, r, f, t, s, w})) return 3;
    int32_t small = 0;
    const TLook look = DrawArcIfSmall(*this, cx, cy, r, f, t, s, ArcStep(w), nullptr, small);
    if (look == TLook::InsideSmall) return small;
    std::vector<TDPoint> points = Points(
        [&](std::vector<TDPoint>& p) { EllipseSampler(cx, cy, r, f, t).Append(p, s, ArcStep(w)); });
    return DrawPoints(std::move(points), [this, look] { return DrawPolyline(*this, look); });
}

int32_t TGraph1::DrawEllipseMapped(double cx, double cy, double r, double f, double t, double bx,
                                   double by, double b1, double b2, double b3, double b4,
                                   double sc) {
    if (!AllFinite({cx, cy, r, f, t, bx, by, b1, b2, b3, b4, sc})) return 3;
    const BlockTransform m{bx, by, b1, b2, b3, b4, sc};
    int32_t small = 0;
    const TLook look = DrawArcIfSmall(*this, cx, cy, r, f, t, 0, FullStep(), &m, small);
    if (look == TLook::InsideSmall) return small;
    std::vector<TDPoint> points = Points([&](std::vector<TDPoint>& p) {
        EllipseSampler(cx, cy, r, f, t).Append(p, 0, FullStep());
        MapAll(p, m);
    });
    return DrawPoints(std::move(points), [this, look] { return DrawPolyline(*this, look); });
}

int32_t TGraph1::DrawEllipseArcMapped(double cx, double cy, double r, double f, double t, double s,
                                      double w, double bx, double by, double b1, double b2,
                                      double b3, double b4, double sc) {
    if (!AllFinite({cx, cy, r, f, t, s, w, bx, by, b1, b2, b3, b4, sc})) return 3;
    const BlockTransform m{bx, by, b1, b2, b3, b4, sc};
    int32_t small = 0;
    const TLook look = DrawArcIfSmall(*this, cx, cy, r, f, t, s, ArcStep(w), &m, small);
    if (look == TLook::InsideSmall) return small;
    std::vector<TDPoint> points = Points([&](std::vector<TDPoint>& p) {
        EllipseSampler(cx, cy, r, f, t).Append(p, s, ArcStep(w));
        MapAll(p, m);
    });
    return DrawPoints(std::move(points), [this, look] { return DrawPolyline(*this, look); });
}

int32_t TGraph1::FillDisk(double cx, double cy, double r) {
    if (!AllFinite({cx, cy, r})) return 3;
    if (Ext(r) * ViewZoom > 2) {
        std::vector<TDPoint> points = Points([&](std::vector<TDPoint>& p) {
            EllipseSampler(cx, cy, r, 1, 0).Append(p, 0, FullStep());
        });
        return DrawPoints(std::move(points), [this] { return FillWorldPolygon(); });
    }
    if (PointOutside(cx, cy, ViewLeft, ViewBottom, ViewRight, ViewTop) == 0) {
        double sx = 0, sy = 0;
        WorldToScreen(sx, sy, cx, cy);
        if (Canvas == nullptr || !std::isfinite(sx) || !std::isfinite(sy)) return 3;
        try {
            PutPixel(sx, sy);
        } catch (const TCanvasError&) {
            return 3;
        } catch (const std::bad_alloc&) {
            return 3;
        }
    }
    return 2;
}

int32_t TGraph1::DrawSolidArc(int32_t code, double cx, double cy, double r, double f, double t,
                              double s, double w, double v) {
    if (!AllFinite({cx, cy, r, f, t, s, w, v})) return 3;
    bool fill = true;
    bool known = true;
    std::vector<TDPoint> points = Points([&](std::vector<TDPoint>& p) {
        known = SolidArcPoints(code, cx, cy, r, f, t, s, w, v, true, p, fill);
    });
    if (!known) return 3;
    if (fill) return DrawPoints(std::move(points), [this] { return FillWorldPolygon(); });
    return DrawPoints(std::move(points), [this] { return DrawWorldPolyline(); });
}

int32_t TGraph1::DrawSolidArcMapped(int32_t code, double cx, double cy, double r, double f,
                                    double t, double s, double w, double v, double bx, double by,
                                    double b1, double b2, double b3, double b4, double sc) {
    if (!AllFinite({cx, cy, r, f, t, s, w, v, bx, by, b1, b2, b3, b4, sc})) return 3;
    const BlockTransform m{bx, by, b1, b2, b3, b4, sc};
    bool fill = true;
    bool known = true;
    std::vector<TDPoint> points = Points([&](std::vector<TDPoint>& p) {
        known = SolidArcPoints(code, cx, cy, r, f, t, s, w, v, false, p, fill);
        MapAll(p, m);
    });
    if (!known) return 3;
    if (fill) return DrawPoints(std::move(points), [this] { return FillWorldPolygon(); });
    return DrawPoints(std::move(points), [this] { return DrawWorldPolyline(); });
}

} // namespace tarnuk
