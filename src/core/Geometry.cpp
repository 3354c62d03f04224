/*
 * Turns points, crosses lines and gathers the bounding box of a drawing, as free functions that
 * keep no state between calls. The line routines share one method: they take a direction from
 * VectorAngle and turn the point by its negative about A, so that the line lies level and
 * distances and positions are read off as y and x. SegmentIntersection finishes with that test on
 * both segments, and the arc routine passes its end tangents to SegmentIntersection. The box
 * routines work on four doubles owned by the caller, which go through a start or a seed, then
 * growth, then the finish.
 */
#include "core/Geometry.h"

#include <cmath>

#include "core/SineCosine.h"

namespace tarnuk {

namespace {

using Ext = long double;

constexpr Ext DegToRad = PiL / 180.0L;

constexpr Ext SamePointTolerance = 1e-12L;
constexpr Ext ZeroComponent = 1e-14L;
constexpr Ext SlopeTolerance = 1e-10L;
constexpr Ext FootTolerance = 1e-12L;

// Far below ExtentsGuard, which is tested before the scale divides: x = 3e9 passes the guard and
// is stored as 3e7 at scale 100, but is cut to 1e8 at scale 1.
constexpr double ExtentsClamp = 1e8;

// Also guards the slope divisions in SegmentIntersection: a segment that fails this test has ends
// more than 1e-10 apart in x, so the divisor is not 0.
bool Vertical(double xa, double xb) {
    return std::fabs(Ext(xa) - xb) <= SlopeTolerance;
}

bool WithinGuard(double v) {
    return v >= -ExtentsGuard && v <= ExtentsGuard;
} // NaN fails

void ClampBox(double& minX, double& minY, double& maxX, double& maxY) {
    if (!(minX >= -ExtentsClamp)) minX = -ExtentsClamp; // NaN too
    if (!(minY >= -ExtentsClamp)) minY = -ExtentsClamp;
    if (maxX > ExtentsClamp) maxX = ExtentsClamp;
    if (maxY > ExtentsClamp) maxY = ExtentsClamp;
}

void TakeIn(double& minX, double& minY, double& maxX, double& maxY, double X, double Y) {
    // A NaN minimum takes the point; a NaN point replaces the minima (the clamp then sets -1e8)
    // and leaves the maxima.
    if (!(X >= minX)) minX = X;
    // The maxima are tested on their own, not as an else branch: the first point put into a box of
    // NaN minima and -infinity maxima has to set both sides.
    if (!(Y >= minY)) minY = Y;
    if (X > maxX) maxX = X;
    if (Y > maxY) maxY = Y;
    ClampBox(minX, minY, maxX, maxY);
}

} // namespace

TRotation::TRotation(double angle) {
    // The sine comes out first, although the struct declares c before s.
    ExtSinCos(angle, s, c);
}

double RotatedX(double x, double y, double cx, double cy, const TRotation& r) {
    return Narrow(Ext(cx) + (Ext(x) - cx) * r.c - (Ext(y) - cy) * r.s);
}

double RotatedY(double x, double y, double cx, double cy, const TRotation& r) {
    return Narrow(Ext(cy) + (Ext(x) - cx) * r.s + (Ext(y) - cy) * r.c);
}

double RotatedX(double x, double y, double cx, double cy, double angle) {
    return RotatedX(x, y, cx, cy, TRotation(angle));
}

double RotatedY(double x, double y, double cx, double cy, double angle) {
    return RotatedY(x, y, cx, cy, TRotation(angle));
}

void RotatePoint(double& rx, double& ry, double x, double y, double cx, double cy, double angle) {
    const double outX = RotatedX(x, y, cx, cy, angle);
    const double outY = RotatedY(x, y, cx, cy, angle);
    rx = outX;
    ry = outY;
}

void RotatePointDeg(double& rx, double& ry, double x, double y, double cx, double cy,
                    double degrees) {
    // The radians are rounded to a double here, so 90 degrees is not exactly a quarter turn.
    RotatePoint(rx, ry, x, y, cx, cy, Narrow(Ext(degrees) * DegToRad));
}

double VectorAngle(double dx, double dy) {
    // Both components must be tiny; (0, 1) goes on to atan2 and gives pi / 2.
    if (std::fabs(Ext(dx)) < ZeroComponent && std::fabs(Ext(dy)) < ZeroComponent) return 0.0;
    Ext a = std::atan2(Ext(dy), Ext(dx));
    // For (0, -1) atan2 gives -pi / 2, which becomes 3 pi / 2.
    if (a < 0) a += 2.0L * PiL;
    return Narrow(a);
}

double PointDistance(double x1, double y1, double x2, double y2) {
    const Ext dx = Ext(x1) - x2;
    const Ext dy = Ext(y1) - y2;
    return Narrow(std::sqrt(dx * dx + dy * dy));
}

bool SamePoint(double x1, double y1, double x2, double y2) {
    return std::fabs(Ext(x2) - x1) <= SamePointTolerance &&
           std::fabs(Ext(y2) - y1) <= SamePointTolerance;
}

double PointLineDistance(double ax, double ay, double bx, double by, double px, double py) {
    const double a = VectorAngle(Narrow(Ext(bx) - ax), Narrow(Ext(by) - ay));
    // With A (0, 0), B (0, 5) and P (3, 2) the direction is pi / 2; turned back by it, P's y is
    // about -3, so the distance is 3.
    return Narrow(std::fabs(Ext(RotatedY(px, py, ax, ay, -a)) - ay));
}

bool FootOnSegment(double ax, double ay, double bx, double by, double px, double py,
                   double& offset) {
    const double a = VectorAngle(Narrow(Ext(bx) - ax), Narrow(Ext(by) - ay));
    // Positions along the line, measured from A and offset by ax.
    const double uP = RotatedX(px, py, ax, ay, -a);
    const double uB = RotatedX(bx, by, ax, ay, -a);
    // Set before the range test, so the caller gets the offset also when the result is false.
    offset = Narrow(Ext(RotatedY(px, py, ax, ay, -a)) - ay);
    // The turn puts B at or to the right of A, so one ordered range is enough. When A and B
    // coincide, the direction is 0 and only a P with x within 1e-12 of ax passes.
    return Ext(ax) - FootTolerance <= uP && uP <= Ext(uB) + FootTolerance;
}

int32_t SegmentIntersection(double x1, double y1, double x2, double y2, double x3, double y3,
                            double x4, double y4, double& X, double& Y) {
    // A segment whose ends coincide counts as vertical too.
    const bool vertical1 = Vertical(x1, x2);
    const bool vertical2 = Vertical(x3, x4);
    if (vertical1 && vertical2) return 0;
    double crossX = 0.0;
    double crossY = 0.0;
    if (vertical1) {
        const Ext m2 = (Ext(y4) - y3) / (Ext(x4) - x3);
        crossX = x1;
        crossY = Narrow((Ext(x1) - x3) * m2 + y3);
    } else if (vertical2) {
        const Ext m1 = (Ext(y2) - y1) / (Ext(x2) - x1);
        crossX = x3;
        crossY = Narrow((Ext(x3) - x1) * m1 + y1);
    } else {
        const Ext m1 = (Ext(y2) - y1) / (Ext(x2) - x1);
        const Ext m2 = (Ext(y4) - y3) / (Ext(x4) - x3);
        const Ext c1 = y1 - m1 * x1;
        const Ext c2 = y3 - m2 * x3;
        // Leaves before X and Y are written. Two segments on one and the same line end here as
        // well.
        if (std::fabs(m1 - m2) <= SlopeTolerance) return 0;
        // For (0, 0)-(4, 4) and (0, 4)-(4, 0) the slopes are 1 and -1 and the intercepts 0 and 4,
        // so X = 4 / 2 = 2 and Y = 2, within both segments.
        crossX = Narrow((c2 - c1) / (m1 - m2));
        crossY = Narrow(m1 * crossX + c1); // from the stored X
    }
    X = crossX;
    Y = crossY;
    double offset = 0.0;
    // The crossing is already on both lines, so only its position along each segment counts and
    // the offset is dropped.
    return FootOnSegment(x1, y1, x2, y2, crossX, crossY, offset) &&
                   FootOnSegment(x3, y3, x4, y4, crossX, crossY, offset)
               ? 1
               : 2;
}

void ArcEndsAndTangentCross(double cx, double cy, double r, double h, double s, double w, double t,
                            double& startX, double& startY, double& endX, double& endY,
                            double& crossX, double& crossY) {
    // In the arc's own frame: centre at the origin, no tilt.
    const Ext radius = r;
    // The flattening scales y only, so s and w are parameter angles of the ellipse, not directions
    // seen from the centre once h differs from 1.
    const Ext radiusY = radius * h;
    const Ext start = s;
    const Ext end = start + w;
    const Ext quarter = PiL / 2.0L;
    Ext cs, ss, ce, se;
    ExtSinCos(start, ss, cs);
    ExtSinCos(end, se, ce);
    const double sx = Narrow(radius * cs);
    const double sy = Narrow(radiusY * ss);
    const double ex = Narrow(radius * ce);
    const double ey = Narrow(radiusY * se);
    // A second point on each end's tangent, a quarter turn on from the start, back from the end.
    Ext c1, s1, c2, s2;
    // The derivative of (r cos a, r h sin a) is the same expression a quarter turn on, so adding
    // that vector to an end stays on its tangent. With r = 2, h = 1, s = 0 and w = pi / 2, the
    // ends (2, 0) and (0, 2) both lead to (2, 2), which is the crossing.
    ExtSinCos(start + quarter, s1, c1);
    ExtSinCos(end - quarter, s2, c2);
    const double t1x = Narrow(sx + radius * c1);
    const double t1y = Narrow(sy + radiusY * s1);
    const double t2x = Narrow(ex + radius * c2);
    const double t2y = Narrow(ey + radiusY * s2);
    double kx = 0.0;
    double ky = 0.0;
    // Results 1 and 2 are both accepted, because the tangents are meant as endless lines and the
    // second points only give their directions. A half circle has parallel tangents and gives 0.
    if (SegmentIntersection(sx, sy, t1x, t1y, ex, ey, t2x, t2y, kx, ky) == 0) {
        kx = 0.0; // parallel tangents: the crossing becomes the centre
        ky = 0.0;
    }
    // Tilt about the origin, then move to the centre.
    Ext ct, st;
    ExtSinCos(t, st, ct);
    const auto placeX = [&](double px, double py) { return Narrow(px * ct - py * st + cx); };
    const auto placeY = [&](double px, double py) { return Narrow(px * st + py * ct + cy); };
    startX = placeX(sx, sy);
    startY = placeY(sx, sy);
    endX = placeX(ex, ey);
    endY = placeY(ex, ey);
    crossX = placeX(kx, ky);
    crossY = placeY(kx, ky);
}

void ExtentsStart(double& minX, double& minY, double& maxX, double& maxY, double x, double y,
                  double scale) {
    // A rejected point leaves the box as the caller had it, so the box is then not started.
    if (!WithinGuard(x) || !WithinGuard(y)) return;
    const double X = Narrow(Ext(x) / scale);
    const double Y = Narrow(Ext(y) / scale);
    minX = X;
    maxX = X;
    minY = Y;
    maxY = Y;
    ClampBox(minX, minY, maxX, maxY);
}

void ExtentsGrow(double& minX, double& minY, double& maxX, double& maxY, double x, double y,
                 double scale) {
    if (!WithinGuard(x) || !WithinGuard(y)) return;
    TakeIn(minX, minY, maxX, maxY, Narrow(Ext(x) / scale), Narrow(Ext(y) / scale));
}

void ExtentsFinish(double& minX, double& minY, double& maxX, double& maxY) {
    // The point box (3, 4, 3, 4) becomes (-7, -6, 13, 14). A second call changes nothing, as the
    // box is then 20 wide. No clamp follows, so a maximum of 1e8 can end at 1e8 + 10.
    if (!SamePoint(minX, minY, maxX, maxY)) return;
    minX -= 10;
    minY -= 10;
    maxX += 10;
    maxY += 10;
}

void ExtentsGrowMapped(double& minX, double& minY, double& maxX, double& maxY, double x, double y,
                       double bx, double by, double b1, double b2, double b3, double b4,
                       double sc) {
    if (!WithinGuard(x) || !WithinGuard(y)) return;
    const double X = Narrow((Ext(b1) * x + Ext(b2) * y + bx) / sc);
    const double Y = Narrow((Ext(b3) * x + Ext(b4) * y + by) / sc);
    TakeIn(minX, minY, maxX, maxY, X, Y);
}

void ExtentsTakeBox(double& minX, double& minY, double& maxX, double& maxY, double boxMinX,
                    double boxMinY, double boxMaxX, double boxMaxY) {
    // One minimum is enough to test: TakeIn sets both axes together and its clamp turns a NaN
    // minimum into -1e8, so NaN remains only in a box that took no point.
    if (std::isnan(boxMinX)) return;
    // The comparisons must match those in TakeIn, or equal values and NaN would come out
    // differently from growing point by point.
    if (!(boxMinX >= minX)) minX = boxMinX;
    if (!(boxMinY >= minY)) minY = boxMinY;
    if (boxMaxX > maxX) maxX = boxMaxX;
    if (boxMaxY > maxY) maxY = boxMaxY;
    ClampBox(minX, minY, maxX, maxY);
}

} // namespace tarnuk
