#pragma once

// The sample points of ellipses and elliptic arcs shared by the shapes and the line types.

#include <cstdint>
#include <span>
#include <vector>

#include "core/Geometry.h"
#include "core/SharedState.h"

namespace tarnuk {

struct TSinCos {
    long double Sin = 0;
    long double Cos = 1;
};

// The extended sines and cosines (ExtSinCos) of `count` angles, the first `start` and each next
// one the last plus `step`, added in extended precision and stored as a double. Those of the
// whole ellipse (73 angles in 5-degree steps from +0) are made once. The span stays valid until
// the next call on the same thread.
std::span<const TSinCos> AngleSeries(double start, double step, int32_t count);

// The points of an ellipse are (cx, cy) + R(t) (r cos a, r f sin a), computed in extended
// precision and stored as doubles: the turned vector R(t) (r cos a, r f sin a) is a double of its
// own (RotatedX, RotatedY about the origin), added to the centre in extended precision.
//
// The turned vectors depend on the radius, flattening, tilt and angles alone, not on the centre,
// and drawings ask for the same few again and again: every point of a pen colour is a disk of one
// radius, every instance of a block samples the arcs of its definition alike and maps them
// otherwise. The last ones asked for are kept, by the exact bits of those values; the points are
// those computed anew, bit for bit.
class EllipseSampler {
public:
    EllipseSampler(double cx, double cy, double r, double f, double t)
        : Cx(cx), Cy(cy), R(r), F(f), T(t) {}

    // count points from `start` on, the angle accumulated by adding `step` count - 1 times.
    void Append(std::vector<TDPoint>& out, double start, double step, int32_t count = 73) const;
    // The point Append gives at position k (0-based), bit for bit, computed alone.
    TDPoint PointAt(double start, double step, int32_t k) const;

private:
    double Cx, Cy, R, F, T;
};

} // namespace tarnuk
