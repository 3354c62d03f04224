/*
 * Sorts points and segments against the view rectangle using the outcodes from the header.
 * ClipLine settles the two easy cases from the codes alone, then passes each end to ClipEnd, which
 * slides it along the original line onto the edges it lies beyond.
 */
#include "render/Clip.h"

#include <cmath>

namespace tarnuk {

namespace {

using Ext = long double;

constexpr Ext EdgeTolerance = ClipEdgeTolerance;

// Moves one end onto the edge lines it lies beyond, from the unclipped first end (x0, y0) and
// the unclipped differences (dx, dy).
void ClipEnd(double& x, double& y, double x0, double y0, double dx, double dy, double xmin,
             double ymin, double xmax, double ymax) {
    // A nearly vertical or horizontal segment skips the division by its tiny difference; that end
    // stays where it is.
    const bool useX = std::fabs(dx) > EdgeTolerance;
    const bool useY = std::fabs(dy) > EdgeTolerance;
    if ((OutCode(x, y, xmin, ymin, xmax, ymax) & OutLeft) != 0 && useX) {
        x = xmin;
        // From (-5, 0) to (5, 5) with xmin 0, y becomes 0 + 5 * 5 / 10 = 2.5.
        y = static_cast<double>(Ext(y0) + (Ext(xmin) - x0) * dy / dx);
    }
    if ((OutCode(x, y, xmin, ymin, xmax, ymax) & OutRight) != 0 && useX) {
        x = xmax;
        y = static_cast<double>(Ext(y0) + (Ext(xmax) - x0) * dy / dx);
    }
    if ((OutCode(x, y, xmin, ymin, xmax, ymax) & OutBelow) != 0 && useY) {
        y = ymin;
        x = static_cast<double>(Ext(x0) + (Ext(ymin) - y0) * dx / dy);
    }
    if ((OutCode(x, y, xmin, ymin, xmax, ymax) & OutAbove) != 0 && useY) {
        y = ymax;
        x = static_cast<double>(Ext(x0) + (Ext(ymax) - y0) * dx / dy);
    }
}

} // namespace

int32_t PointOutside(double x, double y, double xmin, double ymin, double xmax, double ymax) {
    return OutCode(x, y, xmin, ymin, xmax, ymax) != 0 ? 2 : 0;
}

int32_t ClipLine(double& x1, double& y1, double& x2, double& y2, double xmin, double ymin,
                 double xmax, double ymax) {
    const int32_t c1 = OutCode(x1, y1, xmin, ymin, xmax, ymax);
    const int32_t c2 = OutCode(x2, y2, xmin, ymin, xmax, ymax);
    if (c1 == 0 && c2 == 0) return 0;
    // A shared bit puts both ends beyond the same side, so nothing between them can be inside.
    if ((c1 & c2) != 0) return 2;
    // Saved because the first ClipEnd overwrites x1 and y1, which the second still needs.
    const double x0 = x1;
    const double y0 = y1;
    const double dx = static_cast<double>(Ext(x2) - x1);
    const double dy = static_cast<double>(Ext(y2) - y1);
    ClipEnd(x1, y1, x0, y0, dx, dy, xmin, ymin, xmax, ymax);
    ClipEnd(x2, y2, x0, y0, dx, dy, xmin, ymin, xmax, ymax);
    if (std::fabs(Ext(x2) - x1) < EdgeTolerance && std::fabs(Ext(y2) - y1) < EdgeTolerance)
        return 2;
    return 1;
}

} // namespace tarnuk
