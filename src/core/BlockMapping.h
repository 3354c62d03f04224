#pragma once

#include "core/DrawPath.h"
#include "core/JwwTypes.h"
#include "platform/Text.h"

#include <cstdint>

namespace tarnuk {

// Carrying the entities of a block definition into document coordinates through the affine
// transform of a block insertion. Every routine computes in extended precision (long double)
// and rounds once where it stores a double: a named intermediate point or value, a result, or an
// argument handed on to another routine.

// A block insertion's transform: a definition point (x, y) maps to
//   X = (b1 x + b2 y + bx) / sc,  Y = (b3 x + b4 y + by) / sc.
// sc is a further divisor, 1 for block explosion; it is never 0.
struct BlockTransform {
    double bx = 0, by = 0;
    double b1 = 1, b2 = 0, b3 = 0, b4 = 1;
    double sc = 1;

    bool operator==(const BlockTransform&) const = default;
};

// The transform of a block-insertion tree node: bx, by = x, y and b1..b4 = r1..r4.
BlockTransform BlockTransformOf(const TEntJwwBlockTree& node, double sc = 1);

// True when the matrix is the identity within 1e-14 in every element, so that the transform only
// moves (and divides by sc).
bool IsPureTranslation(const BlockTransform& m);

// The mapped point.
void MapPoint(double x, double y, const BlockTransform& m, double& X, double& Y);

// Both ends mapped as MapPoint.
void MapLine(double x1, double y1, double x2, double y2, const BlockTransform& m, double& X1,
             double& Y1, double& X2, double& Y2);

// An elliptic arc: centre, radius, flattening (the second radius is r * h), start angle, sweep
// and tilt, the angles in radians.
struct MappedArc {
    double cx = 0, cy = 0;
    double r = 0, h = 0;
    double s = 0, w = 0;
    double t = 0;

    bool operator==(const MappedArc&) const = default;
};

// The arc mapped by the transform WITHOUT its divisor sc. The new radius and tilt follow the
// longest mapped radius: read off directly when the matrix is a scale (|b1| = |b4|, possibly
// mirrored) without shear, otherwise found by a sixteen-pass search over the parameter angle.
// With fullEllipse 1 the start and sweep are returned as given; otherwise they are mapped, the
// start into 0..2 pi and the sweep into 0..2 pi, never negative, following a transform that
// reverses the orientation. A transform that collapses the arc onto a line (new flattening 0)
// leaves the mapped angles undefined (IEEE infinities or NaN, no trap).
MappedArc MapArc(int32_t fullEllipse, double cx, double cy, double r, double h, double s, double w,
                 double t, const BlockTransform& m);

// A point entity after mapping.
struct MappedPoint {
    double x = 0, y = 0;
    uint32_t code = 0;
    double rotation = 0;
    double scale = 0;

    bool operator==(const MappedPoint&) const = default;
};

// The position maps as MapPoint. A marker point (pen style 100) keeps its code and scale and
// turns its rotation by the direction of the mapped x axis, plus pi when b1 < 0, not brought
// back into 0..2 pi. Any other point gives code 0, rotation 0 and scale 1.
MappedPoint MapPointEntity(int32_t penStyle, uint32_t code, double x, double y, double rotation,
                           double scale, const BlockTransform& m);

// A text box after mapping: base-line start and end, the character width, height and spacing as
// mapped and the same rounded half up to four decimals (width and height at least 0.0001, the
// spacing not raised), and the text type.
struct MappedText {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double width = 0, height = 0, spacing = 0;
    double roundedWidth = 0, roundedHeight = 0, roundedSpacing = 0;
    uint32_t type = 0;

    bool operator==(const MappedText&) const = default;
};

// Start and end map as MapPoint. Under a pure translation the sizes are divided by sc and the
// type stays. Otherwise the width and spacing are the mapped lengths along the text's direction
// and the height the mapped distance across its base line, each measured between mapped points
// (which MapPoint has divided by sc, so the sizes are divided by sc once, as under a pure
// translation); a mirroring transform (b1 b4 < 0) exchanges start and end, and the type keeps
// only its thousands. The fast path keeps the last few sines and cosines of the text's directions
// (a definition's texts turn alike in every instance of it); the plain path computes them anew.
MappedText MapTextEntity(uint32_t type, double x1, double y1, double x2, double y2, double width,
                         double height, double spacing, const BlockTransform& m,
                         TDrawPath path = TDrawPath::Fast);

// As MapTextEntity; unless the transform is a pure translation, the start and end are then
// placed half the text's SjisTextWidth (rounded width and spacing) before and after the midpoint
// of the mapped start and end, along their direction, so that the text stays centred.
MappedText MapDimText(uint32_t type, const Text& text, double x1, double y1, double x2, double y2,
                      double width, double height, double spacing, const BlockTransform& m,
                      TDrawPath path = TDrawPath::Fast);

} // namespace tarnuk
