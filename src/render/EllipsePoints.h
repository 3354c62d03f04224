#pragma once

// The sample points of ellipses and elliptic arcs shared by the shapes and the line types.

#include <cstdint>
#include <vector>

#include "core/Geometry.h"
#include "core/SharedState.h"
#include "core/SineCosine.h"

namespace tarnuk {

// The points of an ellipse are (cx, cy) + R(t) (r cos a, r f sin a), computed in extended
// precision and stored as doubles.
class EllipseSampler {
public:
    EllipseSampler(double cx, double cy, double r, double f, double t)
        : Cx(cx), Cy(cy), R(r), F(f), Tilt(t) {}

    TDPoint At(double a) const {
        long double s = 0, c = 0;
        ExtSinCos(a, s, c);
        const double u = static_cast<double>(static_cast<long double>(R) * c);
        const double v = static_cast<double>(static_cast<long double>(R) * F * s);
        return {static_cast<double>(static_cast<long double>(Cx) + RotatedX(u, v, 0, 0, Tilt)),
                static_cast<double>(static_cast<long double>(Cy) + RotatedY(u, v, 0, 0, Tilt))};
    }

    // count points from `start` on, the angle accumulated by adding `step` count - 1 times.
    void Append(std::vector<TDPoint>& out, double start, double step, int32_t count = 73) const {
        double a = start;
        for (int32_t i = 0; i < count; ++i) {
            out.push_back(At(a));
            a = static_cast<double>(static_cast<long double>(a) + step);
        }
    }

private:
    double Cx, Cy, R, F;
    TRotation Tilt;
};

} // namespace tarnuk
