#pragma once

// The sample points of ellipses and elliptic arcs shared by the shapes and the line types.

#include <cstdint>
#include <vector>

#include "core/DrawPath.h"
#include "core/Geometry.h"
#include "core/SharedState.h"

namespace tarnuk {

// The points of an ellipse are (cx, cy) + R(t) (r cos a, r f sin a), computed in extended
// precision and stored as doubles: the turned vector R(t) (r cos a, r f sin a) is a double of its
// own (RotatedX, RotatedY about the origin), added to the centre in extended precision. The
// angles are accumulated from the start by adding the step in extended precision, each stored as
// a double, and their sines and cosines are the extended ones (ExtSinCos).
//
// The plain path computes every angle, sine, cosine and vector anew. The fast path keeps them:
// the turned vectors depend on the radius, flattening, tilt and angles alone, not on the centre,
// and drawings ask for the same few again and again (every point of a pen colour is a disk of one
// radius, every instance of a block samples the arcs of its definition alike and maps them
// otherwise). The last ones asked for are kept per thread, by the exact bits of those values, and
// so are the last few angle series and the whole ellipse's 73 sines and cosines; the points are
// those computed anew, bit for bit.
class EllipseSampler {
public:
    EllipseSampler(double cx, double cy, double r, double f, double t, TDrawPath path)
        : Cx(cx), Cy(cy), R(r), F(f), T(t), Path(path) {}

    // count points from `start` on, the angle accumulated by adding `step` count - 1 times.
    void Append(std::vector<TDPoint>& out, double start, double step, int32_t count = 73) const;
    // The point Append gives at position k (0-based), bit for bit, computed alone; the fast path
    // keeps the last ones asked for, as Append keeps its own.
    TDPoint PointAt(double start, double step, int32_t k) const;

private:
    double Cx, Cy, R, F, T;
    TDrawPath Path;
};

} // namespace tarnuk
