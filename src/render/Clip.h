#pragma once

// Points against an axis-parallel rectangle (xmin, ymin, xmax, ymax) and a segment clipped to it.
// A point on an edge, or within 1e-12 inside it, counts as outside.

#include <cstdint>

namespace tarnuk {

// Bits of an outcode.
inline constexpr int32_t OutLeft = 1;
inline constexpr int32_t OutRight = 2;
inline constexpr int32_t OutBelow = 4;
inline constexpr int32_t OutAbove = 8;

// A record for hosts of the library; nothing here reads or writes it.
struct TZukeiLineArc {
    bool typ = false;
    double p1 = 0, p2 = 0, p3 = 0, p4 = 0, p5 = 0;
};

// Within this of an edge, inside the rectangle, a point counts as outside.
inline constexpr long double ClipEdgeTolerance = 1e-12L;

// 0 inside; else the bits of the sides the point lies beyond (or on). A NaN coordinate sets no
// bit: callers reject non-finite values before asking.
inline int32_t OutCode(double x, double y, double xmin, double ymin, double xmax, double ymax) {
    using Ext = long double;
    int32_t code = 0;
    if (Ext(x) - xmin < ClipEdgeTolerance) code |= OutLeft;
    if (Ext(x) - xmax > -ClipEdgeTolerance) code |= OutRight;
    if (Ext(y) - ymin < ClipEdgeTolerance) code |= OutBelow;
    if (Ext(y) - ymax > -ClipEdgeTolerance) code |= OutAbove;
    return code;
}

// 2 when OutCode is not 0, else 0.
int32_t PointOutside(double x, double y, double xmin, double ymin, double xmax, double ymax);

// Clips the segment in place: 0 both ends inside (nothing changed), 1 clipped (a moved end lies
// on an edge line), 2 rejected (nothing changed) or collapsed to a point (left clipped).
// Every intersection is computed from the unclipped first end and the unclipped differences, and
// each end is moved at most once per side, in the order left, right, below, above, each test on
// the end's code as recomputed after the previous move. The result is not tested again: a
// segment passing outside a corner can come back as 1 with both ends outside the rectangle.
int32_t ClipLine(double& x1, double& y1, double& x2, double& y2, double xmin, double ymin,
                 double xmax, double ymax);

} // namespace tarnuk
