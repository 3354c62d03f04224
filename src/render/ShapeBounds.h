#pragma once

// The bounds and proofs of the fast shapes (Shapes.cpp): what the points of a world polyline, or
// the values of an ellipse arc before any sample is made, show about where the shape lies and how
// long it is on screen. A shape proven to lie inside the view and to total at most 2 pixels is
// drawn as the pixel at its last point without measuring its edges; one proven inside is measured
// without clipping. The plain shapes measure every edge, and the tests and the drawing fuzz
// target compare the two.

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/BlockMapping.h"
#include "core/SharedState.h"

namespace tarnuk {

class TGraph1;

namespace shape_bounds {

// A box holding a shape's points and a bound on the screen length of its edges in world units.
struct TShapeBox {
    bool finite = true; // false: a point is not finite, or no bound is shown
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    double edges = 0;
};

// The box of the points and the sum of max(|dx|, |dy|) + 0.4143 min(|dx|, |dy|) over their edges,
// in one pass in double arithmetic; finite false when a point is not finite. At least one point.
TShapeBox BoxOfPoints(std::span<const TDPoint> points);

// The box and length bound of the `count` samples of an ellipse arc (EllipseSampler::Append from
// `start` by `step`), mapped by m when given, from the arc's values without computing the samples.
// finite false where no bound is shown.
TShapeBox BoxOfArc(double cx, double cy, double r, double f, double start, double step,
                   int32_t count, const BlockTransform* m);

// What is known of a shape's points before they are measured.
enum class TLook {
    Unknown,    // nothing
    Inside,     // every point is finite and lies inside the view
    InsideSmall // and the edges that measuring would total come to at most 2 pixels
};

// What the box of n points shows against the view and zoom of the renderer.
TLook LookInside(const TGraph1& g, const TShapeBox& box, size_t n);

} // namespace shape_bounds
} // namespace tarnuk
