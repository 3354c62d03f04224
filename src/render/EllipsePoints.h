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
// one the last plus `step`, added in extended precision and stored as a double. Drawings ask for
// the same few sequences again and again (every whole ellipse for the 5-degree steps from 0,
// every instance of a block for the arcs of its definition), so the last ones asked for are kept,
// by the exact bits of the three arguments: the values are those computed anew, bit for bit.
// The span stays valid until the next call on the same thread.
std::span<const TSinCos> AngleSeries(double start, double step, int32_t count);

// The points of an ellipse are (cx, cy) + R(t) (r cos a, r f sin a), computed in extended
// precision and stored as doubles.
class EllipseSampler {
public:
    EllipseSampler(double cx, double cy, double r, double f, double t)
        : Cx(cx), Cy(cy), R(r), F(f), T(t) {}

    // count points from `start` on, the angle accumulated by adding `step` count - 1 times.
    // The members of a block definition are drawn once per instance, each time sampled alike
    // and mapped otherwise: the last ellipses sampled are kept, by the exact bits of all their
    // values, and the points are those computed anew, bit for bit.
    void Append(std::vector<TDPoint>& out, double start, double step, int32_t count = 73) const;

private:
    double Cx, Cy, R, F, T;
};

} // namespace tarnuk
