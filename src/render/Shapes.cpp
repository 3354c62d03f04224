// World polylines and polygons, and the shapes built on them: rectangles, ellipses, elliptic arcs,
// disks and the solid arcs of the drawing formats.
//
// Two ways, chosen by the renderer's path. The plain one clips and measures every edge of every
// shape and draws what that gives. The fast one gives the same: it looks at a shape's box first
// (ShapeBounds.h) and draws a shape proven inside the view and small as its pixel unmeasured,
// takes outcodes and screen positions once per point, does not clip edges inside the view and
// adds lengths only until they pass the 2 pixels that are asked about.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <new>
#include <span>
#include <vector>

#include "core/BlockMapping.h"
#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/SineCosine.h"
#include "render/Clip.h"
#include "render/EllipsePoints.h"
#include "render/Graph1.h"
#include "render/ShapeBounds.h"

namespace tarnuk {

namespace {

using Ext = long double;
using shape_bounds::TLook;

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

size_t WorldPointCount() {
    return std::min(static_cast<size_t>(std::max(WorldPolyCount, 0)), WorldPoly.size());
}

bool WorldPointsFinite(size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(WorldPoly[i].X) || !std::isfinite(WorldPoly[i].Y)) return false;
    return true;
}

void ClearScreenPoly() {
    ScreenPoly.clear();
    ScreenPolyCount = 0;
}

void ClearWorldPoly() {
    WorldPoly.clear();
    WorldPolyCount = 0;
}

// False, appending nothing, when the position does not fit the list's floats.
bool AppendScreen(double sx, double sy) {
    TSPoint p;
    if (!ToFloat(sx, p.X) || !ToFloat(sy, p.Y)) return false;
    ScreenPoly.push_back(p);
    ScreenPolyCount = static_cast<int32_t>(ScreenPoly.size());
    return true;
}

bool FitFloats(double a, double b, double c, double d) {
    float f = 0;
    return ToFloat(a, f) && ToFloat(b, f) && ToFloat(c, f) && ToFloat(d, f);
}

// What the first pass over a shape's edges gives: whether they are usable (clipped ends and
// screen positions finite), whether every edge was rejected, the screen length of the clipped
// edges (the fast path stops adding past 2 pixels), and the last point after the clipping of the
// last edge when it lies inside the view.
struct TEdgeTotal {
    bool usable = true;
    bool allRejected = true;
    double total = 0;
    bool lastInside = false;
    double lastSx = 0, lastSy = 0;
};

// The pixel of a shape at most 2 pixels long: at the last point when it is inside the view.
int32_t SmallShape(TGraph1& g, const TEdgeTotal& m) {
    if (m.lastInside) g.PutPixel(m.lastSx, m.lastSy);
    return 2;
}

// ScreenPoly := the screen positions of WorldPoly's first n points, unclipped; false (the list
// emptied) when one does not fit the list's floats.
bool ScreenOfAllPoints(const TGraph1& g, size_t n) {
    ClearScreenPoly();
    for (size_t i = 0; i < n; ++i) {
        double sx = 0, sy = 0;
        g.WorldToScreen(sx, sy, WorldPoly[i].X, WorldPoly[i].Y);
        if (!AppendScreen(sx, sy)) {
            ClearScreenPoly();
            return false;
        }
    }
    return true;
}

// Fills ScreenPoly: 0, or 3 when it could not. ScreenPoly is emptied.
int32_t FillScreenPoly(TGraph1& g) {
    const bool filled = g.ScreenFillPolygon();
    ClearScreenPoly();
    return filled ? 0 : 3;
}

// --- The plain path ---

// AND of the outcodes of WorldPoly's first n points, from 15: not 0 when all lie beyond one side.
bool PlainBeyondOneSide(size_t n) {
    int32_t all = 15;
    for (size_t i = 0; i < n; ++i)
        all &= OutCode(WorldPoly[i].X, WorldPoly[i].Y, ViewLeft, ViewBottom, ViewRight, ViewTop);
    return all != 0;
}

// The first pass: every edge of WorldPoly's first n points clipped to the view, the screen
// length of every clipped edge that is not rejected added to the total.
TEdgeTotal PlainMeasure(const TGraph1& g, size_t n) {
    TEdgeTotal m;
    for (size_t i = 1; i < n; ++i) {
        double x1 = WorldPoly[i - 1].X, y1 = WorldPoly[i - 1].Y;
        double x2 = WorldPoly[i].X, y2 = WorldPoly[i].Y;
        const int32_t code = ClipLine(x1, y1, x2, y2, ViewLeft, ViewBottom, ViewRight, ViewTop);
        if (i + 1 == n && std::isfinite(x2) && std::isfinite(y2) &&
            OutCode(x2, y2, ViewLeft, ViewBottom, ViewRight, ViewTop) == 0) {
            m.lastInside = true;
            g.WorldToScreen(m.lastSx, m.lastSy, x2, y2);
        }
        if (code == 2) continue;
        double sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
        g.WorldToScreen(sx1, sy1, x1, y1);
        g.WorldToScreen(sx2, sy2, x2, y2);
        if (!FitFloats(sx1, sy1, sx2, sy2)) {
            m.usable = false;
            return m;
        }
        m.allRejected = false;
        m.total = Narrow(Ext(m.total) + PointDistance(sx1, sy1, sx2, sy2));
    }
    if (!std::isfinite(m.total)) m.usable = false;
    return m;
}

int32_t PlainPolyline(TGraph1& g) {
    const size_t n = WorldPointCount();
    if (n < 2 || !WorldPointsFinite(n)) return 3;
    try {
        if (PlainBeyondOneSide(n)) return 1;
        const TEdgeTotal m = PlainMeasure(g, n);
        if (!m.usable) return 3;
        if (m.allRejected) return 1;
        if (g.Canvas == nullptr) return 3;
        if (!(m.total > 2)) return SmallShape(g, m);
        // The second pass: every clipped segment closes the screen polyline it ends, so pieces
        // that leave the view and come back are drawn apart.
        ClearScreenPoly();
        for (size_t i = 1; i < n; ++i) {
            double x1 = WorldPoly[i - 1].X, y1 = WorldPoly[i - 1].Y;
            double x2 = WorldPoly[i].X, y2 = WorldPoly[i].Y;
            const int32_t code = ClipLine(x1, y1, x2, y2, ViewLeft, ViewBottom, ViewRight, ViewTop);
            if (code == 2) {
                if (ScreenPolyCount >= 2) g.ScreenPolyline();
                ClearScreenPoly();
                continue;
            }
            double sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
            g.WorldToScreen(sx1, sy1, x1, y1);
            g.WorldToScreen(sx2, sy2, x2, y2);
            if (ScreenPoly.empty()) AppendScreen(sx1, sy1);
            AppendScreen(sx2, sy2);
            if (code == 1 && ScreenPolyCount >= 2) {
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

// WorldPoly's first n points, closed, finite and at least 3.
int32_t PlainPolygon(TGraph1& g, size_t n) {
    if (PlainBeyondOneSide(n)) return 1;
    // Unlike the polyline, edges that are all rejected give no 1: they total 0 pixels.
    const TEdgeTotal m = PlainMeasure(g, n);
    if (!m.usable) return 3;
    if (g.Canvas == nullptr) return 3;
    if (!(m.total > 2)) return SmallShape(g, m);
    if (!ScreenOfAllPoints(g, n)) return 3;
    return FillScreenPoly(g);
}

// --- end of the plain path ---

// --- The fast path ---

// An edge as the fast measuring keeps it: ClipLine's code and the clipped ends on the screen.
struct TEdge {
    int32_t code = 0;
    double sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
};

// The room the fast measuring fills for one shape and reads back for the same shape; kept from
// one shape to the next on the thread for its capacity only (every value read was written for the
// shape at hand). Handed from function to function explicitly.
struct TEdgeRoom {
    std::vector<int32_t> codes;  // every point's outcode
    std::vector<TDPoint> screen; // the screen position of every point inside the view
    std::vector<uint8_t> fits;   // whether that position fits the screen list's floats
    std::vector<TSPoint> floats; // every point's screen position, when all lie inside
    std::vector<TEdge> edges;    // every edge, when not all lie inside
};

TEdgeRoom& EdgeRoom() {
    thread_local TEdgeRoom room;
    return room;
}

// What the outcodes of a shape's points show.
struct TOutcodes {
    bool beyondOneSide = false; // every point beyond one side: the shape is outside
    bool allInside = false;     // every point inside the view
};

// The outcode of each of WorldPoly's first n points into room.codes.
TOutcodes TakeOutcodes(size_t n, TEdgeRoom& room) {
    room.codes.resize(n);
    int32_t all = 15, any = 0;
    for (size_t i = 0; i < n; ++i) {
        const int32_t c =
            OutCode(WorldPoly[i].X, WorldPoly[i].Y, ViewLeft, ViewBottom, ViewRight, ViewTop);
        room.codes[i] = c;
        all &= c;
        any |= c;
    }
    return {all != 0, any == 0};
}

// TakeOutcodes, or what it gives for points known to lie inside the view (no outcode is needed:
// points all inside are measured without them).
TOutcodes OutcodesOf(TLook look, size_t n, TEdgeRoom& room) {
    if (look == TLook::Unknown) return TakeOutcodes(n, room);
    return {false, true};
}

// The fast first pass when every point lies inside the view: no clipping, each point's screen
// position once, kept as floats in room.floats for the drawing.
TEdgeTotal MeasureInside(const TGraph1& g, size_t n, TEdgeRoom& room) {
    TEdgeTotal m;
    room.floats.resize(n);
    double px = 0, py = 0; // the last screen position
    for (size_t i = 0; i < n; ++i) {
        double sx = 0, sy = 0;
        g.WorldToScreen(sx, sy, WorldPoly[i].X, WorldPoly[i].Y);
        TSPoint& f = room.floats[i];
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

// The fast first pass over WorldPoly's first n points, whose outcodes are in room.codes unless
// all lie inside: the edges into room.edges (room.floats when all lie inside).
TEdgeTotal MeasureEdges(const TGraph1& g, size_t n, const TOutcodes& codes, TEdgeRoom& room) {
    if (codes.allInside) return MeasureInside(g, n, room);
    TEdgeTotal m;
    room.edges.clear();
    room.edges.reserve(n);
    // A point inside the view is an end of its edges unclipped: its screen position once.
    room.screen.resize(n);
    room.fits.resize(n);
    for (size_t i = 0; i < n; ++i) {
        if (room.codes[i] != 0) continue;
        TDPoint& p = room.screen[i];
        g.WorldToScreen(p.X, p.Y, WorldPoly[i].X, WorldPoly[i].Y);
        float f = 0;
        room.fits[i] = ToFloat(p.X, f) && ToFloat(p.Y, f);
    }
    for (size_t i = 1; i < n; ++i) {
        TEdge edge;
        if (room.codes[i - 1] == 0 && room.codes[i] == 0) {
            // Both ends inside: ClipLine would change nothing and give 0.
            if (!room.fits[i - 1] || !room.fits[i]) {
                m.usable = false;
                return m;
            }
            edge.sx1 = room.screen[i - 1].X;
            edge.sy1 = room.screen[i - 1].Y;
            edge.sx2 = room.screen[i].X;
            edge.sy2 = room.screen[i].Y;
            if (i + 1 == n) {
                m.lastInside = true;
                m.lastSx = edge.sx2;
                m.lastSy = edge.sy2;
            }
        } else {
            double x1 = WorldPoly[i - 1].X, y1 = WorldPoly[i - 1].Y;
            double x2 = WorldPoly[i].X, y2 = WorldPoly[i].Y;
            edge.code = ClipLine(x1, y1, x2, y2, ViewLeft, ViewBottom, ViewRight, ViewTop);
            if (i + 1 == n && std::isfinite(x2) && std::isfinite(y2) &&
                OutCode(x2, y2, ViewLeft, ViewBottom, ViewRight, ViewTop) == 0) {
                m.lastInside = true;
                g.WorldToScreen(m.lastSx, m.lastSy, x2, y2);
            }
            if (edge.code != 2) {
                g.WorldToScreen(edge.sx1, edge.sy1, x1, y1);
                g.WorldToScreen(edge.sx2, edge.sy2, x2, y2);
                if (!FitFloats(edge.sx1, edge.sy1, edge.sx2, edge.sy2)) {
                    m.usable = false;
                    return m;
                }
            }
        }
        if (edge.code != 2) {
            m.allRejected = false;
            // Only whether the total passes 2 pixels is asked, and a length added never lowers
            // it: past 2 the rest need not be measured. (Ends that fit floats keep every length
            // and any sum of them finite.)
            if (!(m.total > 2))
                m.total =
                    Narrow(Ext(m.total) + PointDistance(edge.sx1, edge.sy1, edge.sx2, edge.sy2));
        }
        room.edges.push_back(edge);
    }
    if (!std::isfinite(m.total)) m.usable = false;
    return m;
}

// ScreenPoly := the n screen positions MeasureInside kept, as AppendScreen would append them.
void UseScreenFloats(size_t n, const TEdgeRoom& room) {
    ScreenPoly.assign(room.floats.begin(), room.floats.begin() + static_cast<ptrdiff_t>(n));
    ScreenPolyCount = static_cast<int32_t>(ScreenPoly.size());
}

// A shape proven inside the view and small, `last` its last point: what measuring it and
// SmallShape would give.
int32_t ProvenSmallShape(TGraph1& g, TDPoint last) {
    if (g.Canvas == nullptr) return 3;
    double sx = 0, sy = 0;
    g.WorldToScreen(sx, sy, last.X, last.Y);
    g.PutPixel(sx, sy);
    return 2;
}

// The look of WorldPoly's first n points; finite false when one is not finite.
struct TPointsLook {
    bool finite = true;
    TLook look = TLook::Unknown;
};

TPointsLook LookAtPoints(const TGraph1& g, size_t n) {
    const shape_bounds::TShapeBox box =
        shape_bounds::BoxOfPoints(std::span<const TDPoint>(WorldPoly.data(), n));
    if (!box.finite) return {false, TLook::Unknown};
    return {true, shape_bounds::LookInside(g, box, n)};
}

// DrawWorldPolyline; `known` Inside when every point is already known to be finite and inside the
// view.
int32_t FastPolyline(TGraph1& g, TLook known) {
    const size_t n = WorldPointCount();
    if (n < 2) return 3;
    TLook inside = known;
    if (known == TLook::Unknown) {
        const TPointsLook look = LookAtPoints(g, n);
        if (!look.finite) return 3;
        inside = look.look;
    }
    try {
        if (inside == TLook::InsideSmall) return ProvenSmallShape(g, WorldPoly[n - 1]);
        TEdgeRoom& room = EdgeRoom();
        const TOutcodes codes = OutcodesOf(inside, n, room);
        if (codes.beyondOneSide) return 1;
        const TEdgeTotal m = MeasureEdges(g, n, codes, room);
        if (!m.usable) return 3;
        if (m.allRejected) return 1;
        if (g.Canvas == nullptr) return 3;
        if (!(m.total > 2)) return SmallShape(g, m);
        // Every clipped segment closes the screen polyline it ends, so pieces that leave the
        // view and come back are drawn apart.
        ClearScreenPoly();
        if (codes.allInside) {
            UseScreenFloats(n, room);
            g.ScreenPolyline();
            ClearScreenPoly();
            return 0;
        }
        for (const TEdge& edge : room.edges) {
            if (edge.code == 2) {
                if (ScreenPolyCount >= 2) g.ScreenPolyline();
                ClearScreenPoly();
                continue;
            }
            if (ScreenPoly.empty()) AppendScreen(edge.sx1, edge.sy1);
            AppendScreen(edge.sx2, edge.sy2);
            if (edge.code == 1 && ScreenPolyCount >= 2) {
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

// WorldPoly's first n points, closed, finite and at least 3.
int32_t FastPolygon(TGraph1& g, size_t n) {
    const TLook inside = LookAtPoints(g, n).look;
    if (inside == TLook::InsideSmall) return ProvenSmallShape(g, WorldPoly[n - 1]);
    TEdgeRoom& room = EdgeRoom();
    const TOutcodes codes = OutcodesOf(inside, n, room);
    if (codes.beyondOneSide) return 1;
    // Unlike the polyline, edges that are all rejected give no 1: they total 0 pixels.
    const TEdgeTotal m = MeasureEdges(g, n, codes, room);
    if (!m.usable) return 3;
    if (g.Canvas == nullptr) return 3;
    if (!(m.total > 2)) return SmallShape(g, m);
    if (codes.allInside) {
        ClearScreenPoly();
        UseScreenFloats(n, room);
    } else if (!ScreenOfAllPoints(g, n)) {
        return 3;
    }
    return FillScreenPoly(g);
}

// An ellipse arc that BoxOfArc and LookInside prove small is drawn as drawing its samples would
// (the pixel at its last sample, WorldPoly emptied): look InsideSmall and the result. Otherwise
// nothing is done, and the arc is known to lie inside the view (Inside) or not known to
// (Unknown).
struct TArcLook {
    TLook look = TLook::Unknown;
    int32_t result = 0;
};

TArcLook DrawArcIfSmall(TGraph1& g, double cx, double cy, double r, double f, double t,
                        double start, double step, const BlockTransform* m) {
    constexpr int32_t count = Samples;
    const shape_bounds::TShapeBox q = shape_bounds::BoxOfArc(cx, cy, r, f, start, step, count, m);
    if (!q.finite) return {};
    const TLook look = shape_bounds::LookInside(g, q, count);
    if (look != TLook::InsideSmall) return {look, 0};
    ClearWorldPoly();
    TDPoint last = EllipseSampler(cx, cy, r, f, t, g.Path).PointAt(start, step, count - 1);
    if (m != nullptr) MapPoint(last.X, last.Y, *m, last.X, last.Y);
    try {
        return {look, ProvenSmallShape(g, last)};
    } catch (const TCanvasError&) {
    } catch (const std::bad_alloc&) {
    }
    ClearScreenPoly();
    return {look, 3};
}

// --- end of the fast path ---

// DrawWorldPolyline by the renderer's path; `known` (fast path only) as for FastPolyline.
int32_t Polyline(TGraph1& g, TLook known = TLook::Unknown) {
    return g.Path == TDrawPath::Plain ? PlainPolyline(g) : FastPolyline(g, known);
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

// The 73 samples of an ellipse arc from `start` by `step`, mapped when m is given, drawn as a
// polyline. The fast path first tries to prove the arc small from its values.
int32_t DrawArcSamples(TGraph1& g, double cx, double cy, double r, double f, double t, double start,
                       double step, const BlockTransform* m) {
    TLook known = TLook::Unknown;
    if (g.Path == TDrawPath::Fast) {
        const TArcLook look = DrawArcIfSmall(g, cx, cy, r, f, t, start, step, m);
        if (look.look == TLook::InsideSmall) return look.result;
        known = look.look;
    }
    std::vector<TDPoint> points = Points([&](std::vector<TDPoint>& p) {
        EllipseSampler(cx, cy, r, f, t, g.Path).Append(p, start, step);
        if (m != nullptr) MapAll(p, *m);
    });
    return DrawPoints(std::move(points), [&g, known] { return Polyline(g, known); });
}

// The points of a solid arc; false for a code outside the table. The ring of the mapped form
// leaves its closing point to the fill.
bool SolidArcPoints(int32_t code, double cx, double cy, double r, double f, double t, double s,
                    double w, double v, bool ringClosed, TDrawPath path, std::vector<TDPoint>& out,
                    bool& fill) {
    const EllipseSampler outer(cx, cy, r, f, t, path);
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
            EllipseSampler(cx, cy, v, innerF, t, path).Append(out, end, back);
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

} // namespace

int32_t TGraph1::DrawWorldPolyline() {
    return Polyline(*this);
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
        return Path == TDrawPath::Plain ? PlainPolygon(*this, n) : FastPolygon(*this, n);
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
    return DrawArcSamples(*this, cx, cy, r, f, t, 0, FullStep(), nullptr);
}

int32_t TGraph1::DrawEllipseArc(double cx, double cy, double r, double f, double t, double s,
                                double w) {
    if (!AllFinite({cx, cy, r, f, t, s, w})) return 3;
    return DrawArcSamples(*this, cx, cy, r, f, t, s, ArcStep(w), nullptr);
}

int32_t TGraph1::DrawEllipseMapped(double cx, double cy, double r, double f, double t, double bx,
                                   double by, double b1, double b2, double b3, double b4,
                                   double sc) {
    if (!AllFinite({cx, cy, r, f, t, bx, by, b1, b2, b3, b4, sc})) return 3;
    const BlockTransform m{bx, by, b1, b2, b3, b4, sc};
    return DrawArcSamples(*this, cx, cy, r, f, t, 0, FullStep(), &m);
}

int32_t TGraph1::DrawEllipseArcMapped(double cx, double cy, double r, double f, double t, double s,
                                      double w, double bx, double by, double b1, double b2,
                                      double b3, double b4, double sc) {
    if (!AllFinite({cx, cy, r, f, t, s, w, bx, by, b1, b2, b3, b4, sc})) return 3;
    const BlockTransform m{bx, by, b1, b2, b3, b4, sc};
    return DrawArcSamples(*this, cx, cy, r, f, t, s, ArcStep(w), &m);
}

int32_t TGraph1::FillDisk(double cx, double cy, double r) {
    if (!AllFinite({cx, cy, r})) return 3;
    if (Ext(r) * ViewZoom > 2) {
        std::vector<TDPoint> points = Points([&](std::vector<TDPoint>& p) {
            EllipseSampler(cx, cy, r, 1, 0, Path).Append(p, 0, FullStep());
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
        known = SolidArcPoints(code, cx, cy, r, f, t, s, w, v, true, Path, p, fill);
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
        known = SolidArcPoints(code, cx, cy, r, f, t, s, w, v, false, Path, p, fill);
        MapAll(p, m);
    });
    if (!known) return 3;
    if (fill) return DrawPoints(std::move(points), [this] { return FillWorldPolygon(); });
    return DrawPoints(std::move(points), [this] { return DrawWorldPolyline(); });
}

} // namespace tarnuk
