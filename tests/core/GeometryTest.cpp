/*
 * Checks plane geometry on doubles: rotations, angles, distances, perpendicular feet, segment
 * crossings, arc ends and the growing of bounding boxes. Most tests walk a table of named cases,
 * put the name in the failure trace and compare either bit for bit or within a stated tolerance.
 * Limits held in extended precision are probed with pairs of doubles whose difference is exactly
 * the limit or one extended step more, which needs a long double wider than a double. Box tests
 * start every case from a fresh copy of a known box, so cases do not depend on their order.
 */
#include "core/Geometry.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace tarnuk {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::nan("");
constexpr double Pi = 3.14159265358979323846;

// Doubles compared by bit pattern (+0 and -0 differ); any NaN matches any NaN.
::testing::AssertionResult SameBits(double got, double want) {
    // The NaN test has to stand beside the bit test because NaNs come with different signs and
    // payloads, and a plain == would reject even equal ones.
    if (std::bit_cast<uint64_t>(got) == std::bit_cast<uint64_t>(want) ||
        (std::isnan(got) && std::isnan(want)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << got << " (bits " << std::hex << std::bit_cast<uint64_t>(got) << "), want "
           << std::dec << want;
}

// Two doubles whose difference, taken in extended precision, is exactly `gap`: an extended
// tolerance that no single double equals. hi is gap rounded to double, lo the small remainder.
struct Gap {
    double hi;
    double lo;
};
Gap ExactGap(long double gap) {
    const double hi = static_cast<double>(gap);
    // The subtraction runs in extended precision because gap is a long double, so it yields just
    // the rounding error of hi. That error has few significant bits and therefore fits a double
    // without loss.
    const double lo = static_cast<double>(hi - gap);
    // If this fails, the pair no longer sits exactly on the tolerance and the boundary checks
    // built on it mean nothing.
    EXPECT_EQ(static_cast<long double>(hi) - lo, gap) << "the remainder is not a double";
    return {hi, lo};
}
// Gives the smallest extended value greater than v, a far finer step than the next double would
// be.
long double Above(long double v) {
    return std::nextafter(v, std::numeric_limits<long double>::infinity());
}

TEST(GeometryTest, RotationsTurnCounterClockwiseAboutTheCentre) {
    // The point (2, 1) lies one unit east of the centre (1, 1), so a quarter turn takes it one
    // unit north, to (1, 2). The small tolerance is needed because Pi / 2 as a double has a cosine
    // near 6e-17 rather than 0.
    EXPECT_NEAR(RotatedX(2, 1, 1, 1, Pi / 2), 1.0, 1e-15);
    EXPECT_NEAR(RotatedY(2, 1, 1, 1, Pi / 2), 2.0, 1e-15);
    double rx = 0;
    double ry = 0;
    RotatePointDeg(rx, ry, 2, 1, 1, 1, 90);
    EXPECT_NEAR(rx, 1.0, 1e-15);
    EXPECT_NEAR(ry, 2.0, 1e-15);
    // A half turn the other way lands on (0, 1), which also shows that negative degrees are
    // accepted.
    RotatePointDeg(rx, ry, 2, 1, 1, 1, -180);
    EXPECT_NEAR(rx, 0.0, 1e-15);
    EXPECT_NEAR(ry, 1.0, 1e-15);
    // Both at once gives exactly what the single routines give.
    RotatePoint(rx, ry, 3.7, -1.25, 0.5, 2.25, 0.7);
    EXPECT_TRUE(SameBits(rx, RotatedX(3.7, -1.25, 0.5, 2.25, 0.7)));
    EXPECT_TRUE(SameBits(ry, RotatedY(3.7, -1.25, 0.5, 2.25, 0.7)));
}

TEST(GeometryTest, RotationsKeepDigitsThatDoubleArithmeticLoses) {
    // 1 - 1e17 needs 57 bits; in double it becomes -1e17 and the point would land on 0.
    EXPECT_TRUE(SameBits(RotatedX(1, 0, 1e17, 0, 0), 1.0));
    // The same loss is tried on the y axis with the centre at y = 1e17, since RotatedY must keep
    // the wide intermediate in its own sum.
    EXPECT_TRUE(SameBits(RotatedY(0, 1, 0, 1e17, 0), 1.0));
}

TEST(GeometryTest, VectorAngleTable) {
    // Angles are expected from 0 up to a full turn. Plain atan2 gives -pi / 2 for south and -pi
    // for west with a -0 component; a full turn added makes them 3 pi / 2 and pi. East with -0 is
    // already -0, which is not below zero, so it stays as it is. The zero rule needs both
    // components to be small: (1e-15, -1) still points south.
    const struct {
        std::string name;
        double dx;
        double dy;
        double want;
        double tolerance; // 0: the same bits
    } cases[] = {
        {"east", 1, 0, 0.0, 0},
        {"north", 0, 1, static_cast<double>(PiL / 2), 0},
        {"west", -1, 0, static_cast<double>(PiL), 0},
        {"south is 3 pi / 2, not -pi / 2", 0, -1, static_cast<double>(3 * PiL / 2), 0},
        {"west below the axis by -0 is pi", -1, -0.0, static_cast<double>(PiL), 0},
        {"east below the axis by -0 stays -0", 1, -0.0, -0.0, 0},
        {"both components below 1e-14", 1e-15, -1e-15, 0.0, 0},
        // The zero test uses the extended 1e-14, which lies above the double 1e-14.
        {"the double 1e-14 counts as zero", 1e-14, 1e-14, 0.0, 0},
        {"the next double above it is not zero", std::nextafter(1e-14, 1.0),
         std::nextafter(1e-14, 1.0), Pi / 4, 1e-15},
        {"one small component is not enough", 1e-15, -1, 3 * Pi / 2, 1e-14},
    };
    // These two checks prove that the neighbouring doubles in the table lie on either side of the
    // extended limit. Where long double is no wider than double the first one stops the test, as
    // those rows would then prove nothing.
    ASSERT_LT(static_cast<long double>(1e-14), 1e-14L);
    ASSERT_GT(static_cast<long double>(std::nextafter(1e-14, 1.0)), 1e-14L);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.tolerance == 0) {
            EXPECT_TRUE(SameBits(VectorAngle(c.dx, c.dy), c.want));
        } else {
            EXPECT_NEAR(VectorAngle(c.dx, c.dy), c.want, c.tolerance);
        }
    }
}

TEST(GeometryTest, PointDistanceInExtendedRange) {
    // 9 + 16 = 25 has an exact root, so the result can be compared bit for bit.
    EXPECT_TRUE(SameBits(PointDistance(0, 0, 3, 4), 5.0));
    // The bit comparison asks for +0 here; -0 would fail.
    EXPECT_TRUE(SameBits(PointDistance(-1, 2, -1, 2), 0.0));
    // The squares exceed the double range but not the extended one.
    EXPECT_TRUE(SameBits(PointDistance(1e200, 0, -1e200, 0), 2e200));
}

TEST(GeometryTest, SamePointWithinTolerance) {
    EXPECT_TRUE(SamePoint(0, 0, 1e-12, 0));
    EXPECT_TRUE(SamePoint(5, 5, 5, 5 + 1e-13));
    EXPECT_FALSE(SamePoint(0, 0, 1.1e-12, 0));
    EXPECT_FALSE(SamePoint(0, 0, 0, -1.1e-12));
    // Exactly the tolerance apart is the same point ("at most"); one extended step more is not.
    const Gap at = ExactGap(1e-12L);
    // Swapping hi and lo between the two points below changes the sign of the difference, so the
    // limit is tested in both directions, once along x and once along y.
    const Gap beyond = ExactGap(Above(1e-12L));
    EXPECT_TRUE(SamePoint(at.hi, 0, at.lo, 0));
    EXPECT_TRUE(SamePoint(0, at.lo, 0, at.hi));
    EXPECT_FALSE(SamePoint(beyond.hi, 0, beyond.lo, 0));
    EXPECT_FALSE(SamePoint(0, beyond.lo, 0, beyond.hi));
}

TEST(GeometryTest, PointLineDistanceTable) {
    // The distance is unsigned and is taken to the endless line, not to the segment: (10, 3) is 2
    // away from y = 1 although B is at x = 4. When A and B coincide there is no direction, and
    // only the y difference counts: |-2 - 1| = 3, where the distance to the point itself would be
    // 5.
    const struct {
        std::string name;
        double ax, ay, bx, by, px, py;
        double want;
        bool exact;
    } cases[] = {
        {"above a horizontal line", 0, 1, 4, 1, 2, 4, 3.0, true},
        {"below it", 0, 1, 4, 1, 2, -2, 3.0, true},
        {"beyond the segment's end", 0, 1, 4, 1, 10, 3, 2.0, true},
        {"the line reversed", 4, 1, 0, 1, 2, 4, 3.0, false},
        {"a diagonal line", 0, 0, 2, 2, 2, 0, std::sqrt(2.0), false},
        {"A and B coincide: |py - ay|", 1, 1, 1, 1, 5, -2, 3.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double got = PointLineDistance(c.ax, c.ay, c.bx, c.by, c.px, c.py);
        if (c.exact) {
            EXPECT_TRUE(SameBits(got, c.want));
        } else {
            EXPECT_NEAR(got, c.want, 1e-15);
        }
    }
}

TEST(GeometryTest, FootOnSegmentTable) {
    // The result says whether the perpendicular foot falls between A and B, ends included. The
    // offset is signed by the direction from A to B, positive on the left, so swapping the ends
    // turns 1 into -1.
    const struct {
        std::string name;
        double ax, ay, bx, by, px, py;
        bool on;
        double offset;
    } cases[] = {
        {"left of the direction", 0, 0, 4, 0, 2, 1, true, 1.0},
        {"right of it", 0, 0, 4, 0, 2, -1, true, -1.0},
        {"foot at A", 0, 0, 4, 0, 0, 3, true, 3.0},
        {"foot at B", 0, 0, 4, 0, 4, 0, true, 0.0},
        {"before A", 0, 0, 4, 0, -1, 0, false, 0.0},
        {"beyond B", 0, 0, 4, 0, 5, 2, false, 2.0},
        {"segment reversed", 4, 0, 0, 0, 2, 1, true, -1.0},
        {"vertical segment", 1, -1, 1, 1, 0, 0, true, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A value no case expects, so an offset that is never written fails.
        double offset = 99;
        EXPECT_EQ(FootOnSegment(c.ax, c.ay, c.bx, c.by, c.px, c.py, offset), c.on);
        // Checked for the refused cases too: the foot of (5, 2) lies beyond B, yet the offset must
        // still be 2.
        EXPECT_NEAR(offset, c.offset, 1e-15);
    }
}

TEST(GeometryTest, FootOnSegmentAllowsExactlyTheToleranceBeyondEitherEnd) {
    double offset = 0;
    // Before A: ax - 1e-12 <= uP. A lies at `hi`, P exactly 1e-12 (extended) before it.
    const Gap at = ExactGap(1e-12L);
    // Both ends are inclusive, so each is tested with a pair: exactly the tolerance passes and one
    // extended step more does not.
    const Gap beyond = ExactGap(Above(1e-12L));
    EXPECT_TRUE(FootOnSegment(at.hi, 0, at.hi + 1, 0, at.lo, 0, offset));
    EXPECT_FALSE(FootOnSegment(beyond.hi, 0, beyond.hi + 1, 0, beyond.lo, 0, offset));
    // Past B: uP <= uB + 1e-12. B lies at `lo`, P exactly 1e-12 past it.
    EXPECT_TRUE(FootOnSegment(0, 0, at.lo, 0, at.hi, 0, offset));
    EXPECT_FALSE(FootOnSegment(0, 0, beyond.lo, 0, beyond.hi, 0, offset));
}

TEST(GeometryTest, SegmentIntersectionTable) {
    // Parallel lines must leave X and Y alone, and this value makes any write visible.
    constexpr double Untouched = 777;
    // The result is 0 for parallel lines, 1 for a crossing within both segments, ends included,
    // and 2 for a crossing outside at least one of them. In the row with slopes 2e-10 apart, y = 0
    // meets y = 1 + 2e-10 x at x = -1 / 2e-10 = -5e9. A double holds 1 + 2e-10 with only about six
    // digits of the slope, hence the wide tolerance of 1e3 on X.
    const struct {
        std::string name;
        double x1, y1, x2, y2, x3, y3, x4, y4;
        int32_t result;
        double X, Y;
        double toleranceX; // 0: the same bits
    } cases[] = {
        {"crossing within both", 0, 0, 2, 2, 0, 2, 2, 0, 1, 1, 1, 0},
        {"lines cross beyond segment 1", 0, 0, 0.5, 0.5, 0, 2, 2, 0, 2, 1, 1, 0},
        {"lines cross beyond segment 2", 0, 2, 2, 0, 0, 0, 0.5, 0.5, 2, 1, 1, 0},
        {"crossing at the end of segment 1", 0, 0, 1, 1, 0, 2, 2, 0, 1, 1, 1, 0},
        {"crossing at the start of segment 1", 1, 1, 3, 3, 0, 2, 2, 0, 1, 1, 1, 0},
        {"parallel horizontals", 0, 0, 1, 0, 0, 1, 1, 1, 0, Untouched, Untouched, 0},
        {"same line", 0, 0, 1, 1, 2, 2, 3, 3, 0, Untouched, Untouched, 0},
        {"slopes within 1e-10", 0, 0, 1, 0, 0, 1, 1, 1 + 5e-11, 0, Untouched, Untouched, 0},
        {"slopes 2e-10 apart", 0, 0, 1, 0, 0, 1, 1, 1 + 2e-10, 2, -5e9, 0, 1e3},
        {"both vertical", 1, 0, 1, 1, 2, 0, 2, 1, 0, Untouched, Untouched, 0},
        {"vertical segment 1 across a horizontal", 1, -1, 1, 1, 0, 0, 2, 0, 1, 1, 0, 0},
        {"horizontal across vertical segment 2", 0, 0, 2, 0, 1, -1, 1, 1, 1, 1, 0, 0},
        {"vertical segment 1 short of the line", 1, 2, 1, 3, 0, 0, 2, 0, 2, 1, 0, 0},
        {"within 1e-10 of vertical", 1, 0, 1 + 5e-11, 1, 0, 0, 2, 0, 1, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double X = Untouched;
        double Y = Untouched;
        EXPECT_EQ(SegmentIntersection(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, X, Y),
                  c.result);
        if (c.toleranceX == 0) {
            EXPECT_TRUE(SameBits(X, c.X));
        } else {
            EXPECT_NEAR(X, c.X, c.toleranceX);
        }
        // Y is compared exactly even in the row where X has a tolerance.
        EXPECT_TRUE(SameBits(Y, c.Y));
    }
}

TEST(GeometryTest, SegmentIsVerticalWhenItsEndsAreAtMostTheToleranceApart) {
    // Segment 1 from (hi, 0) to (lo, 1); segment 2 the horizontal y = 0.5.
    const Gap at = ExactGap(1e-10L);
    double X = 0;
    double Y = 0;
    // The ends differ in x by exactly the tolerance, which still counts as vertical.
    EXPECT_EQ(SegmentIntersection(at.hi, 0, at.lo, 1, -1, 0.5, 1, 0.5, X, Y), 1);
    EXPECT_TRUE(SameBits(X, at.hi)) << "a vertical segment 1 gives X = x1";
    EXPECT_TRUE(SameBits(Y, 0.5));
    // One extended step further apart the segment is sloped and the crossing lies halfway.
    const Gap beyond = ExactGap(Above(1e-10L));
    EXPECT_EQ(SegmentIntersection(beyond.hi, 0, beyond.lo, 1, -1, 0.5, 1, 0.5, X, Y), 1);
    // lo is far smaller than 1e-20, so halfway between the ends is hi / 2, about 5e-11. Were the
    // segment still taken as vertical, X would be hi, about 1e-10.
    EXPECT_NEAR(X, beyond.hi / 2, 1e-20);
    // With segment 2 vertical too, both are vertical: parallel.
    X = Y = 777;
    // Segment 1 is vertical only by tolerance and segment 2 exactly, and the pair must still count
    // as parallel and leave both outputs at 777.
    EXPECT_EQ(SegmentIntersection(at.hi, 0, at.lo, 1, 3, 0, 3, 1, X, Y), 0);
    EXPECT_TRUE(SameBits(X, 777));
    EXPECT_TRUE(SameBits(Y, 777));
}

TEST(GeometryTest, ArcEndsAndTangentCross) {
    // The second angle is a sweep, not an end angle: from 90 degrees a sweep of 90 ends at 180,
    // the point (-1, 0). For the plain quarter circle the tangents x = 1 and y = 1 meet at (1, 1).
    // Tilted by 90 degrees about (10, 20), that corner turns to (-1, 1) and lands on (9, 21). A
    // half circle has parallel tangents that never meet, so the centre is given instead.
    const struct {
        std::string name;
        double cx, cy, r, h, s, w, t;
        double sx, sy, ex, ey, kx, ky;
    } cases[] = {
        {"quarter circle", 0, 0, 1, 1, 0, Pi / 2, 0, 1, 0, 0, 1, 1, 1},
        {"quarter circle moved and tilted", 10, 20, 1, 1, 0, Pi / 2, Pi / 2, 10, 21, 9, 20, 9, 21},
        {"quarter of a flattened ellipse", 0, 0, 2, 0.5, 0, Pi / 2, 0, 2, 0, 0, 1, 2, 1},
        {"quarter circle from 90 degrees", 0, 0, 1, 1, Pi / 2, Pi / 2, 0, 0, 1, -1, 0, -1, 1},
        {"half circle: the crossing is the centre", 3, 4, 1, 1, 0, Pi, 0, 4, 4, 2, 4, 3, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double out[6];
        ArcEndsAndTangentCross(c.cx, c.cy, c.r, c.h, c.s, c.w, c.t, out[0], out[1], out[2], out[3],
                               out[4], out[5]);
        // The order must match the outputs passed above: start point, end point, crossing.
        const double want[6] = {c.sx, c.sy, c.ex, c.ey, c.kx, c.ky};
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(out[i], want[i], 1e-14) << "result " << i;
    }
    // Parallel tangents give the centre exactly, whatever the tilt.
    double sx, sy, ex, ey, kx, ky;
    // Pi as a double falls short of pi by about 1.2e-16, so the tangents are not perfectly
    // parallel. The routine must still choose the centre and not a crossing far away.
    ArcEndsAndTangentCross(3, 4, 2, 0.5, 0.25, Pi, 0.3, sx, sy, ex, ey, kx, ky);
    EXPECT_TRUE(SameBits(kx, 3));
    EXPECT_TRUE(SameBits(ky, 4));
}

// The field order matters, since the tables fill boxes by position with the minima first.
struct Box {
    double minX, minY, maxX, maxY;
};

::testing::AssertionResult SameBox(const Box& got, const Box& want) {
    // Going through SameBits lets a NaN in the expected box match and keeps -0 apart from 0.
    for (const auto& [g, w] : {std::pair{got.minX, want.minX}, std::pair{got.minY, want.minY},
                               std::pair{got.maxX, want.maxX}, std::pair{got.maxY, want.maxY}}) {
        if (!SameBits(g, w))
            return ::testing::AssertionFailure()
                   << "got (" << got.minX << ", " << got.minY << ", " << got.maxX << ", "
                   << got.maxY << "), want (" << want.minX << ", " << want.minY << ", " << want.maxX
                   << ", " << want.maxY << ")";
    }
    return ::testing::AssertionSuccess();
}

TEST(GeometryTest, ExtentsStartTable) {
    // Four different values, so that a changed or swapped field cannot go unnoticed.
    const Box before{7, 8, 9, 10};
    // The first double above 5e11; with the row for 5e11 itself it shows that the limit is
    // inclusive.
    const double aboveGuard = std::nextafter(5e11, Inf);
    // Clamping is one-sided: a minimum is raised to -1e8 and a maximum lowered to 1e8, so starting
    // at x = 5e11 leaves a minimum above its maximum. A NaN scale gets past the guard although a
    // NaN coordinate does not, so the guard looks at the point before the division. The NaN
    // quotient then turns the minima into -1e8 and stays in the maxima.
    const struct {
        std::string name;
        double x, y, scale;
        Box want;
    } cases[] = {
        {"divided by the scale", 10, -20, 4, {2.5, -5, 2.5, -5}},
        {"x beyond 5e11 changes nothing", 6e11, 0, 1, before},
        {"y below -5e11 changes nothing", 0, -6e11, 1, before},
        {"just above 5e11 changes nothing", aboveGuard, 0, 1, before},
        {"NaN x changes nothing", NaN, 0, 1, before},
        {"infinite y changes nothing", 0, Inf, 1, before},
        {"5e11 itself is taken, the maximum clamped", 5e11, 1, 1, {5e11, 1, 1e8, 1}},
        {"-5e11 is taken, the minimum clamped", -5e11, 1, 1, {-1e8, 1, -5e11, 1}},
        {"2e8 clamps only the maximum", 2e8, 3, 1, {2e8, 3, 1e8, 3}},
        {"a NaN minimum becomes -1e8", 1, 2, NaN, {-1e8, -1e8, NaN, NaN}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Box b = before;
        ExtentsStart(b.minX, b.minY, b.maxX, b.maxY, c.x, c.y, c.scale);
        EXPECT_TRUE(SameBox(b, c.want));
    }
}

TEST(GeometryTest, ExtentsGrowTable) {
    // Each row moves only the sides its point passes: (4, -2) at scale 2 is (2, -1), which raises
    // the x maximum and lowers the y minimum. With a NaN scale the maxima keep their old values,
    // unlike when a box is started.
    const Box before{0, 0, 1, 1};
    const struct {
        std::string name;
        double x, y, scale;
        Box want;
    } cases[] = {
        {"a point inside changes nothing", 0.5, 0.5, 1, before},
        {"raises the maxima", 2, 3, 1, {0, 0, 2, 3}},
        {"divided by the scale", 4, -2, 2, {0, -1, 2, 1}},
        {"-3e8 sets the minimum to -1e8", -3e8, 0.5, 1, {-1e8, 0, 1, 1}},
        {"3e8 sets the maxima to 1e8", 3e8, 3e8, 1, {0, 0, 1e8, 1e8}},
        {"beyond the guard changes nothing", 6e11, 0, 1, before},
        {"NaN y changes nothing", 0, NaN, 1, before},
        {"a NaN point takes the minima, which become -1e8", 1, 1, NaN, {-1e8, -1e8, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Box b = before;
        ExtentsGrow(b.minX, b.minY, b.maxX, b.maxY, c.x, c.y, c.scale);
        EXPECT_TRUE(SameBox(b, c.want));
    }
}

TEST(GeometryTest, ExtentsGrowMappedTable) {
    // The first row maps (1, 2) to (10 - 2, 20 + 1) and halves it to (4, 10.5), which lowers the x
    // minimum and raises the y maximum. In the second row the mapped point would be (0, 0) and
    // pull both minima down to 0, so an unchanged box proves that the guard acted on the point as
    // passed in.
    const Box before{5, 5, 6, 6};
    const struct {
        std::string name;
        double x, y, bx, by, b1, b2, b3, b4, sc;
        Box want;
    } cases[] = {
        {"quarter turn, moved and divided", 1, 2, 10, 20, 0, -1, 1, 0, 2, {4, 5, 6, 10.5}},
        {"the guard tests the unmapped point", 6e11, 0, 0, 0, 0, 0, 0, 1, 1, before},
        {"a mapped point beyond the guard is taken and clamped",
         4e11,
         5,
         0,
         0,
         10,
         0,
         0,
         1,
         1,
         {5, 5, 1e8, 6}},
        // 1 + 1e17 is exact in extended precision; in double the 1 is lost and X would be 0.
        {"mapped in extended precision", 1, 1e11, -1e17, 0, 1, 1e6, 0, 0, 1, {1, 0, 6, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Box b = before;
        ExtentsGrowMapped(b.minX, b.minY, b.maxX, b.maxY, c.x, c.y, c.bx, c.by, c.b1, c.b2, c.b3,
                          c.b4, c.sc);
        EXPECT_TRUE(SameBox(b, c.want));
    }
}

} // namespace
} // namespace tarnuk
