/*
 * Draws shapes with a renderer onto a recording canvas and checks the result code, the logged
 * canvas calls and the state of the shared work lists afterwards. Expected values come from table
 * rows, or from sample points worked out separately and converted with ToScreen. The later tests,
 * on SmallShapeTest, draw the same shape with a fast and a plain renderer and demand identical
 * outcomes, mostly around the 2 pixel length that decides between a shape and a single pixel.
 * World list, screen list and view are shared by both renderers, so lists and logs have to be
 * reset before each draw that is compared.
 */
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/BlockMapping.h"
#include "core/Geometry.h"
#include "render/ShapeFixture.h"

namespace tarnuk {
namespace {

// One polyline run: the points go into WorldPoly, count may then override WorldPolyCount, and
// result and log are what must come out.
struct TPolyCase {
    const char* name;
    std::vector<TDPoint> points;
    int32_t count; // WorldPolyCount; -1: the number of points
    // 0: something was drawn; 1: nothing lies in the view; 2: at most 2 pixels long on screen; 3:
    // could not be drawn, as with one point, a number that is not finite or a failing canvas. A 2
    // does not promise a pixel: with the last point clipped onto the edge the log stays empty.
    int32_t result;
    const char* log;
};

TEST_F(ShapeTest, DrawWorldPolyline) {
    // The view is 100 high and screen y runs downwards, so world (10, 10) is logged as 10 90. In
    // the last case both points are finite, but 1.7e308 - (-1.7e308) is beyond the largest double,
    // so the overflow appears only while clipping.
    const TPolyCase cases[] = {
        {"one point", {{10, 10}}, -1, 3, ""},
        {"a count of 2 over one point", {{10, 10}}, 2, 3, ""},
        {"inside",
         {{10, 10}, {50, 10}, {50, 50}},
         -1,
         0,
         "moveto 10 90\nlineto 50 90\nlineto 50 50\n"},
        {"a count beyond the points draws the points there are",
         {{10, 10}, {50, 10}, {50, 50}},
         7,
         0,
         "moveto 10 90\nlineto 50 90\nlineto 50 50\n"},
        {"a count below the points draws that many",
         {{10, 10}, {50, 10}, {50, 50}},
         2,
         0,
         "moveto 10 90\nlineto 50 90\n"},
        {"all left of the view", {{-10, 10}, {-5, 50}, {-20, 90}}, -1, 1, ""},
        {"every segment rejected, not all beyond one side",
         {{-10, 50}, {-10, 150}, {50, 150}},
         -1,
         1,
         ""},
        // Every clipped segment closes the piece it ends; the pieces meet the edge end to end.
        {"leaves the view and comes back",
         {{10, 50}, {150, 50}, {150, 60}, {10, 60}, {10, 80}},
         -1,
         0,
         "moveto 10 50\nlineto 100 50\nmoveto 100 40\nlineto 10 40\nmoveto 10 40\nlineto 10 20\n"},
        {"enters the view",
         {{-20, 50}, {20, 50}, {20, 60}},
         -1,
         0,
         "moveto 0 50\nlineto 20 50\nmoveto 20 50\nlineto 20 40\n"},
        {"1 pixel: a pixel at the last point",
         {{10, 10}, {11, 10}},
         -1,
         2,
         "moveto 11 90\nlineto 12 90\n"},
        // |dx| + |dy| is 2.8 but the length is 1.98: the gate takes the Euclidean length.
        {"1.98 pixels along a diagonal",
         {{10, 10}, {11.4, 11.4}},
         -1,
         2,
         "moveto 11 89\nlineto 12 89\n"},
        {"three 1-pixel segments total 3",
         {{10, 10}, {11, 10}, {11, 11}, {12, 11}},
         -1,
         0,
         "moveto 10 90\nlineto 11 90\nlineto 11 89\nlineto 12 89\n"},
        {"short, the clipped last point on the edge: nothing", {{0.5, 50}, {-0.5, 50}}, -1, 2, ""},
        {"a point that is not a number", {{10, 10}, {NaN, 10}, {50, 50}}, -1, 3, ""},
        {"an infinite point", {{10, 10}, {50, -Inf}}, -1, 3, ""},
        {"clipped to infinity", {{-1.7e308, -5}, {1.7e308, 5}}, -1, 3, ""},
    };
    // The polyline appends nothing to the world list, unlike the fill further down, so the list is
    // compared with the input whatever the result was.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas.Clear();
        SetWorldPoly(c.points);
        // Set after SetWorldPoly, so that the count can disagree with the length of the list. A
        // count of 7 over three points must not read past the end.
        if (c.count >= 0) WorldPolyCount = c.count;
        EXPECT_EQ(G.DrawWorldPolyline(), c.result);
        EXPECT_EQ(Canvas.Log(), c.log);
        // The screen list has to be empty after each outcome, the early returns with 1 and 3
        // included, or its points would leak into the next shape.
        EXPECT_EQ(ScreenPolyCount, 0);
        EXPECT_TRUE(ScreenPoly.empty());
        // The polyline leaves the caller's list as it was.
        ASSERT_EQ(WorldPoly.size(), c.points.size());
        // Compared byte by byte, because a NaN is unequal to itself and the case holding one would
        // fail with ==. The size assertion before it keeps memcmp within both lists.
        EXPECT_EQ(std::memcmp(WorldPoly.data(), c.points.data(), sizeof(TDPoint) * c.points.size()),
                  0);
    }
}

// The moveto goes through and the first lineto fails, so the draw stops midway. It must still
// return 3 and empty the screen list.
TEST_F(ShapeTest, PolylineCanvasFailure) {
    Canvas.FailOn("lineto");
    SetWorldPoly({{10, 10}, {50, 10}, {50, 50}});
    EXPECT_EQ(G.DrawWorldPolyline(), 3);
    EXPECT_EQ(ScreenPolyCount, 0);
    EXPECT_TRUE(ScreenPoly.empty());
}

// As TPolyCase, but the fill may append a closing point to the caller's list, so the count
// afterwards is part of what is expected.
struct TFillCase {
    const char* name;
    std::vector<TDPoint> points;
    int32_t result;
    const char* log;
    size_t countAfter; // WorldPolyCount afterwards
};

TEST_F(ShapeTest, FillWorldPolygon) {
    // The rows also fix the order of the checks. Two points or a NaN give 3 with the list
    // untouched, while 1e300 is finite and fails only on the way to the screen, after the closing
    // point was added (3 points become 4). A polygon round the whole view has no edge inside it
    // and gives 2 without any canvas call.
    const TFillCase cases[] = {
        {"two points", {{10, 10}, {50, 10}}, 3, "", 2},
        {"open triangle: the caller's list is closed",
         {{10, 10}, {50, 10}, {50, 50}},
         0,
         "fillpolygon 10,90 50,90 50,50 10,90\n",
         4},
        {"closed square stays as it is",
         {{10, 10}, {50, 10}, {50, 50}, {10, 50}, {10, 10}},
         0,
         "fillpolygon 10,90 50,90 50,50 10,50 10,90\n",
         5},
        {"last point within 1e-12 of the first: not closed again",
         {{10, 10}, {50, 10}, {50, 50}, {10 + 1e-13, 10}},
         0,
         "fillpolygon 10,90 50,90 50,50 10,90\n",
         4},
        {"all left of the view (closed first)", {{-10, 10}, {-5, 50}, {-20, 90}}, 1, "", 4},
        {"encloses the whole view, every edge outside: not filled",
         {{-50, -50}, {150, -50}, {150, 150}, {-50, 150}},
         2,
         "",
         5},
        {"one edge crosses the view: filled whole, unclipped",
         {{-50, -50}, {150, -50}, {-50, 150}},
         0,
         "fillpolygon -50,150 150,150 -50,-50 -50,150\n",
         4},
        {"at most 2 pixels: a pixel at the last (closing) point",
         {{20, 20}, {20.5, 20}, {20.5, 20.5}},
         2,
         "moveto 20 80\nlineto 21 80\n",
         4},
        {"a point that is not a number", {{10, 10}, {50, NaN}, {50, 50}}, 3, "", 3},
        {"a point beyond the screen's floats", {{10, 10}, {50, 10}, {1e300, 50}}, 3, "", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas.Clear();
        SetWorldPoly(c.points);
        EXPECT_EQ(G.FillWorldPolygon(), c.result);
        EXPECT_EQ(Canvas.Log(), c.log);
        EXPECT_EQ(static_cast<size_t>(WorldPolyCount), c.countAfter);
        ASSERT_EQ(WorldPoly.size(), c.countAfter);
        // The list grew, so the added point must equal the first one exactly. The row with 10 +
        // 1e-13 does not get here: its count stays 4 and its last point stays as given.
        if (c.countAfter > c.points.size()) {
            EXPECT_EQ(WorldPoly.back(), c.points.front());
        }
        EXPECT_EQ(ScreenPolyCount, 0);
        // The renderer's own polygon list must be empty again as well, including after the results
        // 1, 2 and 3.
        EXPECT_TRUE(G.WorkPolygons.empty());
    }
}

TEST_F(ShapeTest, FillClosesPastTheCount) {
    // A count below the list's length: the closing point goes right after the counted points.
    SetWorldPoly({{10, 10}, {50, 10}, {50, 50}, {99, 99}, {98, 98}});
    // Index 3 held (99, 99), which is now overwritten by the closing point. Neither that point nor
    // (98, 98) may show up in the fill.
    WorldPolyCount = 3;
    EXPECT_EQ(G.FillWorldPolygon(), 0);
    EXPECT_EQ(Canvas.Log(), "fillpolygon 10,90 50,90 50,50 10,90\n");
    EXPECT_EQ(WorldPolyCount, 4);
    EXPECT_EQ(WorldPoly[3], (TDPoint{10, 10}));
}

TEST_F(ShapeTest, FillFailureGivesThree) {
    Canvas.FailOn("fillpolygon");
    SetWorldPoly({{10, 10}, {50, 10}, {50, 50}});
    EXPECT_EQ(G.FillWorldPolygon(), 3);
    EXPECT_EQ(ScreenPolyCount, 0);
}

TEST_F(ShapeTest, Rectangles) {
    // Two opposite corners and an angle about the first one. For the quarter turn the sides are 20
    // and 10: the far corner's offset (20, 10) turns into (-10, 20), world (40, 70), logged as 40
    // 30. The tiny square has a perimeter of 0.8, so it becomes a pixel at its last point, which
    // is the first corner again.
    struct {
        const char* name;
        double x1, y1, x2, y2, angle;
        int32_t result;
        const char* log;
    } cases[] = {
        {"upright", 10, 10, 50, 30, 0, 0,
         "moveto 10 90\nlineto 50 90\nlineto 50 70\nlineto 10 70\nlineto 10 90\n"},
        {"turned a quarter about the first corner", 50, 50, 70, 60, Pi / 2, 0,
         "moveto 50 50\nlineto 50 30\nlineto 40 30\nlineto 40 50\nlineto 50 50\n"},
        {"outside", 110, 10, 150, 30, 0, 1, ""},
        {"a tiny one is a pixel", 10, 10, 10.2, 10.2, 0, 2, "moveto 10 90\nlineto 11 90\n"},
        {"an angle that is not a number", 10, 10, 50, 30, NaN, 3, ""},
        {"an infinite corner", 10, 10, Inf, 30, 0, 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas.Clear();
        EXPECT_EQ(G.DrawRect(c.x1, c.y1, c.x2, c.y2, c.angle), c.result);
        EXPECT_EQ(Canvas.Log(), c.log);
        // The corners are passed as numbers, not through WorldPoly, so the world list must come
        // back empty even when an angle or a corner is refused.
        EXPECT_EQ(WorldPolyCount, 0);
        EXPECT_TRUE(WorldPoly.empty());
    }
}

// Each pixel position of the log is the rounded screen position of the expected point.
void ExpectPixelsAt(const std::vector<TDPoint>& pixels, const std::vector<TDPoint>& world) {
    // A fatal assertion leaves only this helper, not the test that called it. It is needed here
    // because the loop indexes both lists by the length of one.
    ASSERT_EQ(pixels.size(), world.size());
    for (size_t i = 0; i < world.size(); ++i) {
        const TDPoint s = ToScreen(world[i]);
        // Rounding moves a coordinate by at most half a pixel; the extra 1e-9 allows for floating
        // point error when a value lies right on the half.
        EXPECT_LE(std::fabs(pixels[i].X - s.X), 0.5 + 1e-9) << i;
        EXPECT_LE(std::fabs(pixels[i].Y - s.Y), 0.5 + 1e-9) << i;
    }
}

// Fill points are not rounded to whole pixels as line points are, so they are held to 1e-3 instead
// of half a pixel.
void ExpectFilledAt(const std::vector<TDPoint>& filled, const std::vector<TDPoint>& world) {
    ASSERT_EQ(filled.size(), world.size());
    for (size_t i = 0; i < world.size(); ++i) {
        const TDPoint s = ToScreen(world[i]);
        EXPECT_NEAR(filled[i].X, s.X, 1e-3) << i;
        EXPECT_NEAR(filled[i].Y, s.Y, 1e-3) << i;
    }
}

TEST_F(ShapeTest, EllipsesAndArcs) {
    // 73 samples; the polyline draws every one of them.
    EXPECT_EQ(G.DrawEllipse(50, 50, 40, 0.5, 0.3), 0);
    // Start 0 and sweep 2 Pi in 72 equal steps give 73 points, the last one meeting the first. A
    // single moveto then shows that the outline was drawn as one unbroken piece.
    ExpectPixelsAt(LinePoints(), ArcSamples(50, 50, 40, 0.5, 0.3, 0, 2 * Pi));
    EXPECT_EQ(CallCount("moveto"), 1u);
    EXPECT_EQ(WorldPolyCount, 0);
    EXPECT_TRUE(WorldPoly.empty());

    Canvas.Clear();
    EXPECT_EQ(G.DrawEllipseArc(50, 50, 40, 0.5, 0.3, 1, -2.5), 0);
    // A negative sweep runs the other way round, and the samples must come in that order too.
    ExpectPixelsAt(LinePoints(), ArcSamples(50, 50, 40, 0.5, 0.3, 1, -2.5));

    // Any affine transform, shear and unequal scales too, is drawn exactly at the samples.
    const BlockTransform m{10, 40, 1.5, 0.3, -0.2, 0.8, 2};
    // Takes the list by value, so the samples passed in are not changed. MapPoint gets the same
    // fields as input and output, which requires it to have read both before it writes. With m,
    // (50, 50) goes to ((75 + 15 + 10) / 2, (-10 + 40 + 40) / 2) = (50, 35).
    auto mapped = [&](std::vector<TDPoint> points) {
        for (TDPoint& p : points)
            MapPoint(p.X, p.Y, m, p.X, p.Y);
        return points;
    };
    Canvas.Clear();
    EXPECT_EQ(G.DrawEllipseMapped(50, 50, 40, 0.5, 0.3, 10, 40, 1.5, 0.3, -0.2, 0.8, 2), 0);
    ExpectPixelsAt(LinePoints(), mapped(ArcSamples(50, 50, 40, 0.5, 0.3, 0, 2 * Pi)));
    Canvas.Clear();
    EXPECT_EQ(G.DrawEllipseArcMapped(50, 50, 40, 0.5, 0.3, 1, 2, 10, 40, 1.5, 0.3, -0.2, 0.8, 2),
              0);
    ExpectPixelsAt(LinePoints(), mapped(ArcSamples(50, 50, 40, 0.5, 0.3, 1, 2)));
    EXPECT_EQ(WorldPolyCount, 0);
}

// Radius 0 is no error: inside the view it is a pixel, but right on the view's edge it counts as
// outside and gives 1.
TEST_F(ShapeTest, EllipseEdgeCases) {
    struct {
        const char* name;
        double cx, cy, r, f, t;
        int32_t result;
        const char* log;
    } cases[] = {
        {"radius 0: a pixel at the centre", 20, 30, 0, 1, 0, 2, "moveto 20 70\nlineto 21 70\n"},
        {"radius 0 on the view's edge: outside", 0, 30, 0, 1, 0, 1, ""},
        {"outside", 300, 30, 10, 1, 0, 1, ""},
        {"a flattening that is not a number", 20, 30, 5, NaN, 0, 3, ""},
        {"an infinite radius", 20, 30, Inf, 1, 0, 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas.Clear();
        EXPECT_EQ(G.DrawEllipse(c.cx, c.cy, c.r, c.f, c.t), c.result);
        EXPECT_EQ(Canvas.Log(), c.log);
    }
    // One bad number at a time: the sweep here, then the divisor, then the map's x offset. Each
    // alone must give 3.
    EXPECT_EQ(G.DrawEllipseArc(20, 30, 5, 1, 0, 0, NaN), 3);
    EXPECT_EQ(G.DrawEllipseMapped(20, 30, 5, 1, 0, 0, 0, 1, 0, 0, 1, NaN), 3);
    EXPECT_EQ(G.DrawEllipseArcMapped(20, 30, 5, 1, 0, 0, 1, Inf, 0, 1, 0, 0, 1, 1), 3);
    // A divisor of 0 maps every sample to infinity.
    EXPECT_EQ(G.DrawEllipseMapped(20, 30, 5, 1, 0, 0, 0, 1, 0, 0, 1, 0), 3);
    // Covers all the calls since the last Clear. It relies on the last row of the loop drawing
    // nothing.
    EXPECT_EQ(Canvas.Log(), "");
    EXPECT_EQ(WorldPolyCount, 0);
}

TEST_F(ShapeTest, FillDisk) {
    // Zoom 8 keeps the world at 100 by 100 and makes the screen 800 high, so (5, 5) lands on (40,
    // 760). The radius 0.25 then measures exactly 2 pixels, the largest that is still a pixel.
    SetView(8);
    // r x zoom = 2: a pixel at the centre.
    EXPECT_EQ(G.FillDisk(5, 5, 0.25), 2);
    EXPECT_EQ(Canvas.Log(), "moveto 40 760\nlineto 41 760\n");
    Canvas.Clear();
    EXPECT_EQ(G.FillDisk(0, 5, 0.25), 2); // the centre on the edge: nothing
    EXPECT_EQ(Canvas.Log(), "");
    // 2.01: a filled polygon of the 73 points (the last meets the first: not closed again).
    EXPECT_EQ(G.FillDisk(5, 5, 0.25125), 0);
    // 0.25125 x 8 = 2.01 is just past the limit. The log was empty before this call, so
    // FilledPoints sees this one fill only.
    ExpectFilledAt(FilledPoints(), ArcSamples(5, 5, 0.25125, 1, 0, 0, 2 * Pi));
    EXPECT_EQ(CallCount("fillpolygon"), 1u);
    EXPECT_EQ(CallCount("lineto"), 0u);
    EXPECT_EQ(WorldPolyCount, 0);
    EXPECT_TRUE(WorldPoly.empty());
    Canvas.Clear();
    EXPECT_EQ(G.FillDisk(5, NaN, 1), 3);
    EXPECT_EQ(G.FillDisk(5, 5, NaN), 3);
    // With the centre at -50 the disk ends at -49, wholly left of the view, hence 1 rather than
    // the 3 of the bad numbers above it.
    EXPECT_EQ(G.FillDisk(-50, 5, 1), 1);
    EXPECT_EQ(Canvas.Log(), "");
}

// The world points a solid arc of centre (50, 50), radius 30, flattening f, tilt 0.3, start 0.2
// and sweep 2 is filled or drawn with.
std::vector<TDPoint> SolidPoints(int32_t code, double f, double v) {
    const double cx = 50, cy = 50, r = 30, t = 0.3, s = 0.2, w = 2;
    std::vector<TDPoint> out;
    // Looked at before the code: 100 asks for the whole ellipse, sampled from angle 0, and the
    // start and sweep play no part.
    if (v == 100) return ArcSamples(cx, cy, r, f, t, 0, 2 * Pi);
    out = ArcSamples(cx, cy, r, f, t, s, w);
    // v is compared exactly here, so a caller testing a value that merely counts as 0, such as
    // 1e-15, has to pass 0 itself.
    if (code == 101 && v == 0) out.push_back({cx, cy});
    if (code == 101 && v != 0 && v != 5) {
        double sx, sy, ex, ey, kx, ky;
        // Start and sweep come before the tilt here, while ArcSamples takes the tilt first. Only
        // the crossing of the two tangents is added, since the arc's ends are already its first
        // and last samples.
        ArcEndsAndTangentCross(cx, cy, r, f, s, w, t, sx, sy, ex, ey, kx, ky);
        out.push_back({kx, ky});
    }
    if (code == 105 || code == 106) {
        // v is the inner radius. For 106 the inner flattening is chosen so that v x innerF = f r -
        // r + v: with f = 0.6, r = 30 and v = 20 it is -12 / 20 + 1 = 0.4, a second semi-axis of
        // 8. Dividing by v means that 106 must not be asked for with v = 0.
        const double innerF = code == 105 ? f : (f * r - r) / v + 1;
        // The inner edge runs backwards, so that outer and inner arc join into a single loop
        // instead of crossing over between the ends.
        for (int i = 72; i >= 0; --i)
            out.push_back(EllipseAt(cx, cy, v, innerF, t, s + i * w / 72));
    }
    return out;
}

TEST_F(ShapeTest, SolidArcs) {
    struct {
        const char* name;
        int32_t code;
        double f, v;
        size_t filled; // points of the fill, 0 for a polyline
    } cases[] = {
        {"101, 100: the full ellipse", 101, 0.6, 100, 73},
        {"101, 0: a sector (arc, centre, closing point)", 101, 0.6, 0, 75},
        {"101, 1e-15 counts as 0", 101, 0.6, 1e-15, 75},
        {"101, 5: a segment closed by the fill", 101, 0.6, 5, 74},
        {"101, 5.0001: the tangent corner", 101, 0.6, 5.0001, 75},
        {"101, 7: the tangent corner", 101, 0.6, 7, 75},
        {"111, 100: the full outline", 111, 0.6, 100, 0},
        {"111, 5: the arc outline", 111, 0.6, 5, 0},
        {"105: a ring band of the same flattening", 105, 0.6, 20, 147},
        {"106: a ring band equally wide along both axes", 106, 0.6, 20, 147},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas.Clear();
        EXPECT_EQ(G.DrawSolidArc(c.code, 50, 50, 30, c.f, 0.3, 0.2, 2, c.v), 0);
        // SolidPoints tells the sector by v == 0, so the row with 1e-15 is handed over as a true
        // 0.
        std::vector<TDPoint> expected = SolidPoints(c.code, c.f, c.v == 1e-15 ? 0 : c.v);
        if (c.filled == 0) {
            EXPECT_EQ(CallCount("fillpolygon"), 0u);
            ExpectPixelsAt(LinePoints(), expected);
        } else {
            EXPECT_EQ(CallCount("lineto"), 0u);
            // Appends the closing point the fill is expected to add: a sector is 73 + 1 + 1 = 75
            // points, a segment 73 + 1 = 74. The full ellipse already has its 73 and gets none.
            // The real number of points is then checked in ExpectFilledAt.
            if (expected.size() < c.filled) expected.push_back(expected.front());
            ExpectFilledAt(FilledPoints(), expected);
        }
        EXPECT_EQ(WorldPolyCount, 0);
        EXPECT_TRUE(WorldPoly.empty());
    }
}

TEST_F(ShapeTest, RingOf106) {
    // The inner second semi-axis of 106 is f r - (r - v): 30 x 0.6 - 10 = 8, a band 10 wide on
    // both axes; 105 keeps the flattening (12).
    for (const auto& [code, innerB] : {std::pair{105, 12.0}, std::pair{106, 8.0}}) {
        Canvas.Clear();
        EXPECT_EQ(G.DrawSolidArc(code, 50, 50, 30, 0.6, 0, 0, Pi, 20), 0);
        const std::vector<TDPoint> p = FilledPoints();
        ASSERT_EQ(p.size(), 147u) << code;
        // Points 0 to 72 are the outer arc and 73 to 145 the inner one backwards, so 73 + 36 is
        // the middle sample of either direction, at Pi / 2. World y 50 + innerB is 50 - innerB on
        // screen: 38 for code 105, 42 for 106.
        EXPECT_NEAR(p[73 + 36].Y, 50 - innerB, 1e-4) << code; // the inner point at 90 degrees
    }
    // With f = 1 the two rings are one.
    Canvas.Clear();
    // With f = 1 the inner flattening of 106 is (30 - 30) / 20 + 1 = 1, the same as for 105, so
    // even the logs must match as text.
    G.DrawSolidArc(105, 50, 50, 30, 1, 0.3, 0.2, 2, 20);
    const std::string ring105 = Canvas.Log();
    Canvas.Clear();
    G.DrawSolidArc(106, 50, 50, 30, 1, 0.3, 0.2, 2, 20);
    EXPECT_EQ(Canvas.Log(), ring105);
}

TEST_F(ShapeTest, RingOf106WithoutInnerRadius) {
    // An inner radius within 1e-14 of 0 makes the inner ellipse the centre, not a division by 0.
    for (double v : {0.0, 1e-15, -1e-15}) {
        // The formula for the inner semi-axis would give 18 - 30 + v, about -12, for these radii,
        // so a tiny v has to be caught by itself and not just kept from being a divisor.
        Canvas.Clear();
        EXPECT_EQ(G.DrawSolidArc(106, 50, 50, 30, 0.6, 0.3, 0.2, 2, v), 0) << v;
        const std::vector<TDPoint> p = FilledPoints();
        ASSERT_EQ(p.size(), 147u) << v;
        // The whole inner run collapses to the centre but keeps its 73 points, so the list is as
        // long as for any other ring. World (50, 50) is also (50, 50) on screen.
        for (size_t i = 73; i < 146; ++i)
            EXPECT_EQ(p[i], (TDPoint{50, 50})) << v << " " << i;
        EXPECT_EQ(p[146], p[0]);
    }
}

TEST_F(ShapeTest, SolidArcsThatDrawNothing) {
    const double nan = NaN;
    struct {
        const char* name;
        int32_t code;
        // In the order of the parameters: centre x and y, radius, flattening, tilt, start, sweep,
        // v.
        double values[8];
        int32_t result;
    } cases[] = {
        {"code 104", 104, {50, 50, 30, 0.6, 0.3, 0.2, 2, 20}, 3},
        {"code 100", 100, {50, 50, 30, 0.6, 0.3, 0.2, 2, 100}, 3},
        {"an inner radius that is not a number", 105, {50, 50, 30, 0.6, 0.3, 0.2, 2, nan}, 3},
        {"v not a number on a sector", 101, {50, 50, 30, 0.6, 0.3, 0.2, 2, nan}, 3},
        {"an infinite sweep", 111, {50, 50, 30, 0.6, 0.3, 0.2, Inf, 5}, 3},
        {"outside", 101, {250, 50, 30, 0.6, 0.3, 0.2, 2, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double* a = c.values;
        EXPECT_EQ(G.DrawSolidArc(c.code, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]), c.result);
        // The map is the identity, so the mapped form has to refuse or reject exactly what the
        // plain one does.
        EXPECT_EQ(G.DrawSolidArcMapped(c.code, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], 0, 0,
                                       1, 0, 0, 1, 1),
                  c.result);
        EXPECT_EQ(Canvas.Log(), "");
        EXPECT_EQ(WorldPolyCount, 0);
    }
    // Every shape value is good here and only one factor of the map is NaN, which is enough for a
    // 3.
    EXPECT_EQ(G.DrawSolidArcMapped(101, 50, 50, 30, 0.6, 0.3, 0.2, 2, 0, 0, 0, 1, 0, 0, NaN, 1), 3);
}

TEST_F(ShapeTest, SolidArcsUnderABlockTransform) {
    const BlockTransform m{10, 40, 1.5, 0.3, -0.2, 0.8, 2};
    struct {
        int32_t code;
        double v;
        size_t filled;
    } cases[] = {{101, 100, 73}, {101, 0, 75}, {101, 5, 74},   {101, 7, 75},
                 {111, 100, 0},  {111, 3, 0},  {105, 20, 147}, {106, 20, 147}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.v));
        Canvas.Clear();
        EXPECT_EQ(G.DrawSolidArcMapped(c.code, 50, 50, 30, 0.6, 0.3, 0.2, 2, c.v, m.bx, m.by, m.b1,
                                       m.b2, m.b3, m.b4, m.sc),
                  0);
        // Every point, the sector's centre and the tangent crossing too, is mapped.
        std::vector<TDPoint> expected = SolidPoints(c.code, 0.6, c.v);
        // Mapped before the closing point is appended below, so the copy of the first point is
        // already in its mapped place.
        for (TDPoint& p : expected)
            MapPoint(p.X, p.Y, m, p.X, p.Y);
        if (c.filled == 0) {
            ExpectPixelsAt(LinePoints(), expected);
        } else {
            if (expected.size() < c.filled) expected.push_back(expected.front());
            ExpectFilledAt(FilledPoints(), expected);
        }
        EXPECT_EQ(WorldPolyCount, 0);
    }
}

TEST_F(ShapeTest, MappedRingLeavesItsClosingPointToTheFill) {
    // With the inner radius equal to the outer one the ring's last point meets its first: the
    // plain ring carries its own closing point (147), the mapped one does not (146), and the
    // fill adds none to either.
    const double b[] = {0, 0, 1, 0, 0, 1, 1};
    // The inner run goes back to the start angle, so with v = r = 30 the last of the 73 + 73 = 146
    // points is the first outer one again.
    EXPECT_EQ(G.DrawSolidArc(105, 50, 50, 30, 0.6, 0.3, 0.2, 2, 30), 0);
    EXPECT_EQ(FilledPoints().size(), 147u);
    Canvas.Clear();
    EXPECT_EQ(G.DrawSolidArcMapped(105, 50, 50, 30, 0.6, 0.3, 0.2, 2, 30, b[0], b[1], b[2], b[3],
                                   b[4], b[5], b[6]),
              0);
    EXPECT_EQ(FilledPoints().size(), 146u);
}

// What one drawing call left: its result, the canvas's calls and the work lists.
struct TDrawn {
    int32_t result = 0;
    std::string log;
    std::vector<TDPoint> world;
    int32_t worldCount = 0;
    size_t screen = 0;

    // The world points are compared as bytes, so a NaN equals itself and -0.0 differs from 0.0.
    // Empty lists are settled first, because data() may then be null, which memcmp must not be
    // given.
    bool operator==(const TDrawn& o) const {
        return result == o.result && log == o.log && worldCount == o.worldCount &&
               screen == o.screen && world.size() == o.world.size() &&
               (world.empty() ||
                std::memcmp(world.data(), o.world.data(), sizeof(TDPoint) * world.size()) == 0);
    }
};

// The fast renderer G against a plain one on a canvas of its own: every shape drawn by both from
// the same work lists must give the same result, calls and lists.
class SmallShapeTest : public ShapeTest {
protected:
    // Compares G with Plain, which is what the tests mostly need; ExpectSameOn takes the pair
    // explicitly, for renderers without a canvas.
    template <class Draw>
    void ExpectSame(const std::vector<TDPoint>& before, Draw draw) {
        ExpectSameOn(G, Plain, before, draw);
    }
    template <class Draw>
    void ExpectSameOn(TGraph1& fast, TGraph1& plain, const std::vector<TDPoint>& before,
                      Draw draw) {
        // Guards the comparison itself: with both renderers on the same path it would succeed
        // without testing anything.
        ASSERT_EQ(fast.Path, TDrawPath::Fast);
        ASSERT_EQ(plain.Path, TDrawPath::Plain);
        TDrawn drawn[2];
        for (TGraph1* g : {&plain, &fast}) {
            // The cast is valid only if the renderer was given a TRecordingCanvas or none at all,
            // so callers must not pass another kind of canvas.
            auto* canvas = static_cast<TRecordingCanvas*>(g->Canvas);
            if (canvas != nullptr) canvas->Clear();
            // Repeated for each renderer, since the lists are shared and the first draw may have
            // changed them, for instance by closing a polygon.
            SetWorldPoly(before);
            ScreenPoly.clear();
            ScreenPolyCount = 0;
            // The comparison is false for the plain renderer and true for the fast one, so plain
            // lands in drawn[0] and fast in drawn[1].
            TDrawn& d = drawn[g == &fast];
            d.result = draw(*g);
            d.log = canvas != nullptr ? canvas->Log() : "";
            d.world = WorldPoly;
            d.worldCount = WorldPolyCount;
            d.screen = ScreenPoly.size();
        }
        EXPECT_TRUE(drawn[0] == drawn[1]) << "plain: " << drawn[0].result << " " << drawn[0].log
                                          << "\nfast: " << drawn[1].result << " " << drawn[1].log;
        // Counts the comparisons and those that ended as too short, so a test can check at its end
        // that its random shapes fell on both sides of the limit.
        ++Compared;
        if (drawn[0].result == 2) ++Pixels;
    }

    int Compared = 0, Pixels = 0;
    // Declared before Plain, which keeps its address: members are destroyed in reverse order, so
    // the canvas outlives the renderer using it.
    TRecordingCanvas PlainCanvas;
    TGraph1 Plain{&PlainCanvas, TDrawPath::Plain};
};

// An arc and its block transform; m is read only when mapped is set.
struct TArcCase {
    double cx, cy, r, f, t, s, w;
    bool mapped;
    BlockTransform m;
};

// Draws the arc as an ellipse (s and w unused), an arc, and their mapped forms.
void DrawArcForms(TGraph1& g, const TArcCase& c, bool whole, int32_t& result) {
    const BlockTransform& m = c.m;
    if (whole)
        result = c.mapped ? g.DrawEllipseMapped(c.cx, c.cy, c.r, c.f, c.t, m.bx, m.by, m.b1, m.b2,
                                                m.b3, m.b4, m.sc)
                          : g.DrawEllipse(c.cx, c.cy, c.r, c.f, c.t);
    else
        result = c.mapped ? g.DrawEllipseArcMapped(c.cx, c.cy, c.r, c.f, c.t, c.s, c.w, m.bx, m.by,
                                                   m.b1, m.b2, m.b3, m.b4, m.sc)
                          : g.DrawEllipseArc(c.cx, c.cy, c.r, c.f, c.t, c.s, c.w);
}

TEST_F(SmallShapeTest, ArcsProvenSmallDrawAsMeasured) {
    const BlockTransform maps[] = {
        {0, 0, 1, 0, 0, 1, 1},
        {30, 20, 0.5, 0, 0, 0.5, 1},
        {50, 50, 0.6, -0.8, 0.8, 0.6, 1},       // a quarter turn and more
        {10, 40, 1.5, 0.3, -0.2, 0.8, 2},       // shear, unequal scales
        {-20, 130, 1, 0, 0, -1, -2},            // mirrored, negative divisor
        {50, 50, 1e-5, 0, 0, 1e-5, 1e-5},       // tiny scale and divisor
        {50, 50, 1e12, 0, 0, 1e12, 1e12},       // huge scale and divisor
        {50, 50, 1e-150, 0, 0, 1e-150, 1e-150}, // a norm past what is bounded here
        {50, 50, 1e-100, 0, 0, 1e-102, 1e-100}, // tiny, and far from a turn and a scale
        {50, 50, 1e100, 0, 0, 1e98, 1e100},     // huge, and far from a turn and a scale
        {50, 50, 0, 0, 0, 0, 1},                // every point on the origin
        {50, 50, -0.0, 0, 0, -0.0, 1},
        {50, 50, 2, 2, 1, 1, 1}, // singular
    };
    std::vector<TArcCase> cases = {
        {50, 50, 0, 1, 0, 0, 1, false, {}},     // a point
        {50, 50, -0.2, 1, 0, 0, 1, false, {}},  // negative radius
        {50, 50, 0.2, 0, 0.3, 0, 6, false, {}}, // flattened to a line
        {50, 50, 0.2, -3, 0.3, 0, 6, false, {}},
        {50, 50, 0.3, 1, 0, 1e6, 0.5, false, {}},   // angles at the bound
        {50, 50, 0.3, 1, 0, -1e6, -0.5, false, {}}, // and past it
        {50, 50, 0.3, 1, 0, 5, 0, false, {}},       // no sweep
        {0, 50, 0, 1, 0, 0, 1, false, {}},          // on the view's edge
        {1e-12, 50, 0, 1, 0, 0, 1, false, {}},      // within the edge's tolerance
        {2e-12, 50, 0, 1, 0, 0, 1, false, {}},
        {0.2, 50, 0.19, 1, 0, 0, 7, false, {}},    // reaching to the edge
        {99.8, 99.8, 0.15, 1, 0, 0, 7, false, {}}, // at a corner
        // Mapped flat: 2.2 pixels along x, where a bound by the map's mean stretch would take
        // it for 1.8.
        {50,
         50,
         1.3,
         1,
         0,
         1.5707963267948966 - 1,
         2,
         true,
         {0, 4.95e-99, 1e-100, 0, 0, 1e-102, 1e-100}},
        {50, 50, 1.3, 1, 0, 1.5707963267948966 - 1, 2, true, {0, 49.5, 1, 0, 0, 0.01, 1}},
    };
    // A fixed seed, so a failing case comes back on the next run.
    std::mt19937_64 random(7);
    const auto real = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(random);
    };
    const double flattenings[] = {1, 0.5, 0, -0.7, 3};
    for (int i = 0; i < 3000; ++i) {
        TArcCase c;
        c.mapped = i % 2 == 1;
        // Odd cases are mapped and step through the table: i = 1 takes the first map, i = 3 the
        // second, and i = 27 the first again.
        c.m = c.mapped ? maps[(i / 2) % std::size(maps)] : BlockTransform{};
        c.f = flattenings[i % std::size(flattenings)];
        c.t = real(-7, 7);
        c.s = real(-10, 10);
        c.w = i % 7 == 0 ? 2 * Pi : real(-2 * Pi, 2 * Pi);
        // A length on screen about the 2 pixels that decide, some far below.
        const double length = i % 5 == 0 ? real(0, 0.5) : real(1.2, 2.5);
        // Turns the wanted length into a radius, as the arc is at most r x |w| x max(1, |f|) long:
        // length 2 with w = -4 and f = 3 gives 2 / 12, about 0.167. The 1e-9 keeps a sweep of 0
        // from dividing by zero.
        c.r = length / (std::fabs(c.w) * std::max(1.0, std::fabs(c.f)) + 1e-9);
        c.cx = real(-5, 105);
        c.cy = real(-5, 105);
        if (c.mapped) {
            // The centre so that the mapped centre lands round the view.
            const BlockTransform& m = c.m;
            // Maps without a usable inverse keep the centre and radius drawn above: the singular
            // one, the two zero ones, and those whose determinant is as small as 1e-300 or 1e-202.
            const double det = m.b1 * m.b4 - m.b2 * m.b3;
            if (std::isfinite(det) && std::fabs(det) > 1e-200) {
                // Solves the map for the centre: take off the offset after multiplying by the
                // divisor, then apply the inverse matrix. For {30, 20, 0.5, 0, 0, 0.5, 1} and the
                // target (50, 50), x = 20, y = 30 and det = 0.25, which gives the centre (40, 60);
                // 0.5 x 40 + 30 is 50 again.
                const double x = c.cx * m.sc - m.bx, y = c.cy * m.sc - m.by;
                c.cx = (m.b4 * x - m.b2 * y) / det;
                c.cy = (m.b1 * y - m.b3 * x) / det;
                // The radius so that the length along the map's longest stretch is about the
                // 2 pixels that decide.
                const double f2 = (m.b1 * m.b1 + m.b2 * m.b2 + m.b3 * m.b3 + m.b4 * m.b4) /
                                  (m.sc * m.sc),
                             d2 = det / (m.sc * m.sc);
                // The larger singular value of the matrix over the divisor, from the sum of
                // squares f2 and the determinant d2. For a plain scale by 0.5, f2 = 0.5 and d2 =
                // 0.25, the inner root is 0 and the stretch is 0.5. There rounding could make the
                // difference slightly negative, hence the max with 0.
                const double stretch =
                    std::sqrt((f2 + std::sqrt(std::max(0.0, f2 * f2 - 4 * d2 * d2))) / 2);
                c.r /= stretch;
            }
        }
        cases.push_back(c);
    }
    for (const double zoom : {1.0, 7.3, 0.01}) {
        SetView(zoom);
        for (const TArcCase& c : cases) {
            TArcCase z = c;
            // Keeps the length on screen at any zoom. The mapped radii are left alone, so at zoom
            // 7.3 and 0.01 those arcs are far longer or shorter than 2 pixels.
            if (!z.mapped) z.r /= zoom;
            for (const bool whole : {false, true}) {
                SCOPED_TRACE(::testing::Message()
                             << "zoom " << zoom << " arc " << z.cx << " " << z.cy << " r " << z.r
                             << " f " << z.f << " s " << z.s << " w " << z.w << " whole " << whole);
                // The list starts with a leftover point, so both paths must also agree on what
                // becomes of points from before the call.
                ExpectSame({{1, 2}}, [&](TGraph1& g) {
                    int32_t result = 0;
                    DrawArcForms(g, z, whole, result);
                    return result;
                });
            }
        }
    }
    // Both sides of the 2 pixels were met.
    EXPECT_GT(Pixels, Compared / 5);
    EXPECT_LT(Pixels, Compared * 4 / 5);

    // No canvas, a failing canvas, an empty or a reversed view, a view far from the origin.
    const TArcCase small{50, 50, 0.1, 1, 0, 0, 6, false, {}};
    const TArcCase smallMapped{50, 50, 0.1, 1, 0, 0, 6, true, maps[2]};
    for (const TArcCase& c : {small, smallMapped}) {
        for (const bool whole : {false, true}) {
            const auto drawArc = [&](TGraph1& g) {
                int32_t result = 0;
                DrawArcForms(g, c, whole, result);
                return result;
            };
            TGraph1 none, nonePlain(nullptr, TDrawPath::Plain);
            ExpectSameOn(none, nonePlain, {}, drawArc);
            // Armed on both canvases, as each renderer draws on its own. Even the single pixel
            // starts with a moveto, so a small shape meets the failure too.
            Canvas.FailOn("moveto");
            PlainCanvas.FailOn("moveto");
            ExpectSame({}, drawArc);
            // Assigning a fresh canvas drops the failure and keeps the object in place, so the
            // renderers' pointers stay valid.
            Canvas = TRecordingCanvas();
            PlainCanvas = TRecordingCanvas();
            for (const double zoom : {0.0, -1.0}) {
                ViewZoom = zoom;
                ExpectSame({}, drawArc);
            }
            // The loop above wrote ViewZoom directly and left it at -1, so the view has to be set
            // up again for the next round.
            SetView(1);
        }
    }
    // Near 1e15 neighbouring doubles are 0.125 apart, so a radius of 0.1 is rounded to whole steps
    // and one of 1e-3 vanishes in x. Both paths must still agree. These draws stand last, because
    // the test does not put the view back.
    ViewLeft = 1e15;
    ViewRight = 1e15 + 100;
    ExpectSame({}, [](TGraph1& g) { return g.DrawEllipseArc(1e15 + 50, 50, 0.1, 1, 0, 0, 6); });
    ExpectSame({}, [](TGraph1& g) { return g.DrawEllipseArc(1e15 + 50, 50, 1e-3, 1, 0, 0, 6); });
}

TEST_F(SmallShapeTest, PolylinesAndPolygonsProvenSmallDrawAsMeasured) {
    std::mt19937_64 random(11);
    const auto real = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(random);
    };
    std::vector<std::vector<TDPoint>> lists = {
        {{10, 10}, {11.4, 11.4}},       // 1.98 pixels, 2.8 as |dx| + |dy|
        {{10, 10}, {11.415, 11.415}},   // just past 2 pixels
        {{10, 10}, {10, 10}, {10, 10}}, // one place
        {{1e-12, 50}, {1e-12, 50.5}},   // on the edge's tolerance
        {{99.5, 99.5}, {100, 100}},     // reaching the corner
        {{50, 50}, {50 + 1e-300, 50}},  // subnormal differences
        {{50, 50}, {NaN, 50}},          {{50, 50}, {50, Inf}},
    };
    for (int i = 0; i < 3000; ++i) {
        const int n = 2 + static_cast<int>(random() % 40);
        const double length = i % 4 == 0 ? real(0, 1) : real(1.3, 2.6);
        TDPoint p{real(-2, 102), real(-2, 102)};
        std::vector<TDPoint> list{p};
        for (int k = 1; k < n; ++k) {
            // Each step goes in a random direction but has the same size, so the path is length
            // long whatever the number of points (2 to 41): a length of 2 over 5 points makes
            // steps of 0.5.
            const double a = real(-Pi, Pi), step = length / (n - 1);
            p = {p.X + step * std::cos(a), p.Y + step * std::sin(a)};
            list.push_back(p);
        }
        lists.push_back(list);
    }
    for (const double zoom : {1.0, 3.0}) {
        SetView(zoom);
        for (const std::vector<TDPoint>& l : lists) {
            std::vector<TDPoint> scaled = l;
            // Dividing by the zoom keeps each list at the same lengths on screen, so it stays on
            // its side of the 2 pixels at zoom 3 as well.
            for (TDPoint& q : scaled)
                q = {q.X / zoom, q.Y / zoom};
            ExpectSame(scaled, [](TGraph1& g) { return g.DrawWorldPolyline(); });
            ExpectSame(scaled, [](TGraph1& g) { return g.FillWorldPolygon(); });
        }
    }
    // Without these bounds the test could succeed on shapes that were all long or all short. 3008
    // lists, two zooms and two draws make 12032 comparisons, so more than 2406 have to end as too
    // short.
    EXPECT_GT(Pixels, Compared / 5);
    EXPECT_LT(Pixels, Compared * 4 / 5);
}

TEST_F(SmallShapeTest, EveryShapeDrawsTheSameFastAndPlain) {
    // Line type 2: dashes of 0.5, gaps of 0.25.
    Att.SetDashCount(1, 2);
    // The sign tells the two apart: a positive entry is a dash, a negative one a gap.
    Att.SetDash(1, 0, 0.5);
    Att.SetDash(1, 1, -0.25);
    Att.UpdateDashPeriod(1);
    std::mt19937_64 random(13);
    const auto real = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(random);
    };
    const BlockTransform maps[] = {
        {0, 0, 1, 0, 0, 1, 1},
        {50, 50, 0.6, -0.8, 0.8, 0.6, 1},
        {10, 40, 1.5, 0.3, -0.2, 0.8, 2},
        {-20, 130, 1, 0, 0, -1, -2},
    };
    // Read in step with solidValues through the same index, so both arrays must keep the same
    // length and order. Code 104 is there to be refused alike by both renderers.
    const int32_t solidCodes[] = {101, 101, 101, 101, 111, 111, 105, 106, 104};
    const double solidValues[] = {100, 0, 5, 7, 100, 3, 0.5, 0.5, 1};
    for (const double zoom : {1.0, 6.0}) {
        SetView(zoom);
        for (int i = 0; i < 1000; ++i) {
            // About the 2 pixels that decide, some far below, some far larger than the view.
            const double size = (i % 10 == 0   ? real(0, 0.5)
                                 : i % 10 == 1 ? real(20, 400)
                                               : real(0.5, 3)) /
                                zoom;
            const double x = real(-5, 105), y = real(-5, 105);
            const double f = i % 3 == 0 ? 1 : real(-2, 2), t = real(-7, 7);
            const double s = real(-7, 7), w = real(-7, 7);
            const BlockTransform& m = maps[i % std::size(maps)];
            const size_t k = static_cast<size_t>(i) % std::size(solidCodes);
            // For 105 and 106 v is an inner radius and has to follow the size: 0.5 makes it half
            // the outer one. For 101 it selects the form and must stay as it is.
            const double v = solidCodes[k] >= 105 ? solidValues[k] * size : solidValues[k];
            SCOPED_TRACE(::testing::Message() << "zoom " << zoom << " shape " << i << " at " << x
                                              << " " << y << " size " << size);
            ExpectSame({}, [&](TGraph1& g) { return g.FillDisk(x, y, size); });
            ExpectSame({}, [&](TGraph1& g) {
                return g.DrawSolidArc(solidCodes[k], x, y, size, f, t, s, w, v);
            });
            ExpectSame({}, [&](TGraph1& g) {
                return g.DrawSolidArcMapped(solidCodes[k], x, y, size, f, t, s, w, v, m.bx, m.by,
                                            m.b1, m.b2, m.b3, m.b4, m.sc);
            });
            ExpectSame({}, [&](TGraph1& g) { return g.DrawRect(x, y, x + size, y + size, t); });
            ExpectSame({}, [&](TGraph1& g) {
                // The second argument runs from -9 to 11 as i goes round.
                return g.DrawPointMarker(i % 9 == 0 ? 1 : 0, i % 21 - 9, x, y, t, size / 2.5, 0, 1,
                                         0, 0);
            });
            ExpectSame({}, [&](TGraph1& g) {
                // The renderer carries the dash phase from one draw to the next, so it is reset to
                // let both start at the same place in the pattern.
                g.ResetDashPhase();
                return g.DrawStyledArc(0, 2, x, y, size, f, t, s, w);
            });
            ExpectSame({}, [&](TGraph1& g) {
                g.ResetDashPhase();
                return g.DrawStyledArcMapped(0, 2, x, y, size, f, t, s, w, m.bx, m.by, m.b1, m.b2,
                                             m.b3, m.b4, m.sc);
            });
        }
    }
    // Seven comparisons for each of 1000 shapes at two zooms make 14000, so more than 1400 and
    // fewer than 11200 of them must end as too short.
    EXPECT_GT(Pixels, Compared / 10);
    EXPECT_LT(Pixels, Compared * 4 / 5);
}

} // namespace
} // namespace tarnuk
