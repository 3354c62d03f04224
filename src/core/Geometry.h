#pragma once

#include <cstdint>

#include "core/Numbers.h"

namespace tarnuk {

// Plane geometry on document coordinates (doubles). Every routine computes in extended
// precision (long double) and rounds once where it stores a double: a result, an output, or an
// argument handed on to another of these routines. Tolerance constants are extended too.
//
// Tolerances: two coordinates are the same point within 1e-12 (at most); a vector component
// below 1e-14 counts as zero; two lines are parallel when their slopes differ by at most 1e-10,
// and a segment is vertical when its ends' x coordinates differ by at most 1e-10.

// x and y of (x, y) turned about (cx, cy) by `angle` radians counter-clockwise:
// cx + (x - cx) cos a - (y - cy) sin a and cy + (x - cx) sin a + (y - cy) cos a.
double RotatedX(double x, double y, double cx, double cy, double angle);
double RotatedY(double x, double y, double cx, double cy, double angle);

// The extended cosine and sine of one angle, for turning many points by it: the overloads below
// give exactly what RotatedX and RotatedY give for that angle, without computing them again.
struct TRotation {
    long double c = 1;
    long double s = 0;
    explicit TRotation(double angle);
};
double RotatedX(double x, double y, double cx, double cy, const TRotation& r);
double RotatedY(double x, double y, double cx, double cy, const TRotation& r);

// Both coordinates at once, as RotatedX and RotatedY.
void RotatePoint(double& rx, double& ry, double x, double y, double cx, double cy, double angle);

// As RotatePoint with the angle in degrees: the radians are degrees * (pi / 180), stored as the
// double that RotatePoint takes.
void RotatePointDeg(double& rx, double& ry, double x, double y, double cx, double cy,
                    double degrees);

// The direction of (dx, dy) in radians, 0 <= angle < 2 pi (atan2, with 2 pi added to a negative
// value; a -0 from atan2 is not negative and stays); 0 when |dx| and |dy| are both below 1e-14.
double VectorAngle(double dx, double dy);

// The distance between the two points.
double PointDistance(double x1, double y1, double x2, double y2);

// True when |x2 - x1| <= 1e-12 and |y2 - y1| <= 1e-12.
bool SamePoint(double x1, double y1, double x2, double y2);

// The distance of P from the infinite line through A and B: P turned about A by minus the
// line's direction, then its distance from A's y. When A and B coincide the direction is 0 and
// the result is |py - ay|.
double PointLineDistance(double ax, double ay, double bx, double by, double px, double py);

// True when the foot of the perpendicular from P lies on the segment AB, within 1e-12 beyond
// either end. `offset` receives P's signed distance from the line, positive on the left of the
// direction A to B.
bool FootOnSegment(double ax, double ay, double bx, double by, double px, double py,
                   double& offset);

// The crossing of the lines through segment 1 ((x1, y1)-(x2, y2)) and segment 2
// ((x3, y3)-(x4, y4)): 0 when they are parallel (both vertical, or slopes within 1e-10; X and Y
// are then left as they are), 1 when the crossing lies within both segments (ends included),
// 2 when it lies elsewhere. X, Y receive the crossing for 1 and 2.
int32_t SegmentIntersection(double x1, double y1, double x2, double y2, double x3, double y3,
                            double x4, double y4, double& X, double& Y);

// The start point, end point and tangent crossing of the elliptic arc with centre (cx, cy),
// radius r, flattening h (the y radius is r * h), start angle s, sweep w and tilt t (radians).
// When the end tangents are parallel the crossing is the centre.
void ArcEndsAndTangentCross(double cx, double cy, double r, double h, double s, double w, double t,
                            double& startX, double& startY, double& endX, double& endY,
                            double& crossX, double& crossY);

// The extents box (minX, minY, maxX, maxY) that a document accumulates. A point with x or y
// beyond +-5e11 or NaN is ignored; after every change a minimum below -1e8 (or NaN) becomes
// -1e8 and a maximum above 1e8 becomes 1e8. The scale divides the point; it is never 0.

// Coordinates beyond this are taken for garbage and left out of the extents.
inline constexpr double ExtentsGuard = 5e11;

// Starts the box at (x / scale, y / scale).
void ExtentsStart(double& minX, double& minY, double& maxX, double& maxY, double x, double y,
                  double scale);

// Grows the box to take in (x / scale, y / scale).
void ExtentsGrow(double& minX, double& minY, double& maxX, double& maxY, double x, double y,
                 double scale);

// The end of a measurement: a box that is a single point is widened by 10 on every side; one
// flat in one direction only is not.
void ExtentsFinish(double& minX, double& minY, double& maxX, double& maxY);

// Grows the box to take in the point mapped by a block transform:
// ((b1 x + b2 y + bx) / sc, (b3 x + b4 y + by) / sc). The guard applies to the unmapped x, y.
void ExtentsGrowMapped(double& minX, double& minY, double& maxX, double& maxY, double x, double y,
                       double bx, double by, double b1, double b2, double b3, double b4, double sc);

// Grows the box to take in a box gathered apart by the operations above from minima NaN and
// maxima -infinity (a box that took no point keeps a NaN minimum and changes nothing). Taking in
// the boxes of consecutive runs of points, in order, gives what growing by every point in that
// order gives: of equal values (0 and -0 too) the first stays, and the clamp applies as after
// each point.
void ExtentsTakeBox(double& minX, double& minY, double& maxX, double& maxY, double boxMinX,
                    double boxMinY, double boxMaxX, double boxMaxY);

} // namespace tarnuk
