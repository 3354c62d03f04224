/*
 * Runs the renderer against a recording canvas and compares the returned code and the text log of
 * canvas calls with expected values. The drawing methods take their input from globals as well as
 * arguments: the view window and zoom, the attribute table behind GAtt, and ScreenPoly with its
 * separate count. The fixture therefore sets these before a test, and table-driven tests clear the
 * log between rows so that a row is compared with its own calls alone. The world-coordinate calls
 * return 0 when drawn, 1 when outside the view, 2 when a line shrinks to one pixel, and 3 for
 * values that are not finite or a canvas that fails.
 */
#include "render/Graph1.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "KeptView.h"

#include "core/GraAtt.h"
#include "core/SharedState.h"
#include "render/RecordingCanvas.h"

namespace tarnuk {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// A view of 100 x 100 world units at one pixel per unit: world (x, y) is screen (x, 100 - y).
class Graph1Test : public ::testing::Test {
protected:
    // Gives the tests a known state in the globals the renderer reads. The old GAtt is saved
    // before it is replaced, because TearDown has to put it back.
    void SetUp() override {
        SavedGAtt = GAtt;
        ViewLeft = 0;
        ViewBottom = 0;
        ViewRight = 100;
        ViewTop = 100;
        ViewZoom = 1;
        ViewBaseY = 100;
        // Pen 1 is the colour most rows of SelectEntityPen expect. The canvas wants pen and brush
        // colours with red in the low byte, so 0xFF112233 is logged there as 0x00332211, while the
        // fill colour stays 0xFF112233.
        Att.SetPen(1, 0xFF112233, 0.5, 0.1);
        GAtt = &Att;
        ScreenPoly.clear();
        ScreenPolyCount = 0;
    }
    // GAtt must not keep pointing at Att, which is a member of the fixture and dies with it. The
    // screen points are emptied with their count for the same reason: both are globals that
    // outlive the test.
    void TearDown() override {
        GAtt = SavedGAtt;
        ScreenPoly.clear();
        ScreenPolyCount = 0;
    }

    // Replaces the global points and sets the count to match. The two are independent variables,
    // so a test that wants them to disagree changes ScreenPolyCount afterwards, as
    // ScreenPrimitives does.
    void SetScreenPoly(std::initializer_list<TSPoint> points) {
        ScreenPoly.assign(points);
        ScreenPolyCount = static_cast<int32_t>(ScreenPoly.size());
    }

    testing::TKeptView KeptView; // before the fixture sets the view
    TGraAtt* SavedGAtt = nullptr;
    TGraAtt Att;
    TRecordingCanvas Canvas;
    // Declared after Canvas, so the canvas it points to is built first and destroyed last.
    TGraph1 G{&Canvas};
};

TEST(RoundPixel, HalvesToEvenAndClamped) {
    // A tie goes to the even neighbour: 2147483646.5 becomes 2147483646, not the maximum. Beyond
    // the int32_t range the result is the nearer limit, and NaN gives 0; a bare cast of such
    // values would be undefined behaviour in C++.
    const std::pair<double, int32_t> round[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999, 2},
        {2147483646.5, 2147483646},
        {2147483647.4, std::numeric_limits<int32_t>::max()},
        {1e300, std::numeric_limits<int32_t>::max()},
        {-2147483648.6, std::numeric_limits<int32_t>::min()},
        {-Inf, std::numeric_limits<int32_t>::min()},
        {NaN, 0}};
    for (const auto& [v, r] : round)
        EXPECT_EQ(RoundPixel(v), r) << v;
    // Truncation goes toward zero, so -1.9 gives -1. 2147483647.9 still fits once its fraction is
    // dropped, while -3e9 has to be clamped.
    const std::pair<double, int32_t> trunc[] = {{1.9, 1},
                                                {-1.9, -1},
                                                {2147483647.9, std::numeric_limits<int32_t>::max()},
                                                {-3e9, std::numeric_limits<int32_t>::min()},
                                                {NaN, 0}};
    for (const auto& [v, r] : trunc)
        EXPECT_EQ(TruncPixel(v), r) << v;
}

TEST_F(Graph1Test, PenStyles) {
    // 0 solid .. 5 none; 6, 7 and anything else solid. The brush clears and the fill follows.
    const std::pair<int32_t, int32_t> styles[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3},  {4, 4},
                                                  {5, 5}, {6, 0}, {7, 0}, {-1, 0}, {99, 0}};
    for (const auto& [style, canvasStyle] : styles) {
        Canvas.Clear();
        // The colour is passed in canvas order, red lowest, and the fill colour is derived from it
        // by swapping red and blue and setting full alpha: 0x00FF8040 becomes 0xFF4080FF.
        G.SetPen(0x00FF8040, style, 3);
        EXPECT_EQ(Canvas.Log(), "setpen 0x00FF8040 " + std::to_string(canvasStyle) +
                                    " 3\nsetbrush 0x00FF8040 0\nfillcolor 0xFF4080FF\n")
            << style;
    }
}

TEST_F(Graph1Test, BrushStyles) {
    // 0 clear, 1 solid, 2..7 the hatches; anything else clear.
    const std::pair<int32_t, int32_t> styles[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4},
                                                  {5, 5}, {6, 6}, {7, 7}, {8, 0}, {-1, 0}};
    for (const auto& [style, canvasStyle] : styles) {
        Canvas.Clear();
        // The expected log starts at the brush, so SetBrush leaves the pen alone. The fill is
        // derived as for the pen: 0x00000080 gives 0xFF800000.
        G.SetBrush(0x00000080, style);
        EXPECT_EQ(Canvas.Log(),
                  "setbrush 0x00000080 " + std::to_string(canvasStyle) + "\nfillcolor 0xFF800000\n")
            << style;
    }
}

// One selection and the canvas calls it must make. Width times zoom is the pen width in pixels,
// which counts only when dispMode is set; otherwise the pen is 1 pixel wide.
struct TPenCase {
    const char* name;
    int32_t mode; // of layer 0x23
    uint8_t dispMode;
    double width; // world units
    double zoom;
    bool fixed;
    // 0 means no override; another value replaces the colour chosen by the layer mode or the fixed
    // colour.
    uint32_t dcol;
    int32_t pen;
    const char* log;
};

TEST_F(Graph1Test, SelectEntityPen) {
    // With the display mode on, the width is rounded half to even and kept within 1 to 400: 0.25 *
    // 10 = 2.5 gives 2, 0.35 * 10 = 3.5 gives 4, and 100 * 10 = 1000 gives 400. A dcol adds three
    // calls after the normal three rather than replacing them, and its alpha reaches only the fill
    // colour.
    const TPenCase cases[] = {
        {"pen colour, 1 px without display mode", 1, 0, 5, 10, false, 0, 1,
         "setpen 0x00332211 0 1\nsetbrush 0x00332211 0\nfillcolor 0xFF112233\n"},
        {"0.4 px gives 1", 1, 1, 0.04, 10, false, 0, 1,
         "setpen 0x00332211 0 1\nsetbrush 0x00332211 0\nfillcolor 0xFF112233\n"},
        {"2.5 px gives 2 (halves to even)", 1, 1, 0.25, 10, false, 0, 1,
         "setpen 0x00332211 0 2\nsetbrush 0x00332211 0\nfillcolor 0xFF112233\n"},
        {"3.5 px gives 4", 1, 1, 0.35, 10, false, 0, 1,
         "setpen 0x00332211 0 4\nsetbrush 0x00332211 0\nfillcolor 0xFF112233\n"},
        {"1000 px gives 400", 1, 1, 100, 10, false, 0, 1,
         "setpen 0x00332211 0 400\nsetbrush 0x00332211 0\nfillcolor 0xFF112233\n"},
        {"a width that is not a number gives 1", 1, 1, NaN, 10, false, 0, 1,
         "setpen 0x00332211 0 1\nsetbrush 0x00332211 0\nfillcolor 0xFF112233\n"},
        {"an infinite width gives 400", 1, 1, Inf, 10, false, 0, 1,
         "setpen 0x00332211 0 400\nsetbrush 0x00332211 0\nfillcolor 0xFF112233\n"},
        {"pen number outside the table: background", 1, 0, 1, 1, false, 0, 10,
         "setpen 0x00FFFFFF 0 1\nsetbrush 0x00FFFFFF 0\nfillcolor 0xFFFFFFFF\n"},
        {"mode 2: dimmed colour", 2, 0, 1, 1, false, 0, 1,
         "setpen 0x00808080 0 1\nsetbrush 0x00808080 0\nfillcolor 0xFF808080\n"},
        {"mode 3: background colour", 3, 0, 1, 1, false, 0, 1,
         "setpen 0x00FFFFFF 0 1\nsetbrush 0x00FFFFFF 0\nfillcolor 0xFFFFFFFF\n"},
        {"fixed colour over mode 3", 3, 0, 1, 1, true, 0, 1,
         "setpen 0x00FF0000 0 1\nsetbrush 0x00FF0000 0\nfillcolor 0xFF0000FF\n"},
        {"dcol after the rules, fill keeps its alpha", 1, 0, 1, 1, false, 0x80FF0000, 1,
         "setpen 0x00332211 0 1\nsetbrush 0x00332211 0\nfillcolor 0xFF112233\n"
         "pencolor 0x000000FF\nbrushcolor 0x000000FF\nfillcolor 0x80FF0000\n"},
        {"dcol over mode 3 and the fixed colour", 3, 1, 0.3, 10, true, 0xFF00FF00, 1,
         "setpen 0x00FF0000 0 3\nsetbrush 0x00FF0000 0\nfillcolor 0xFF0000FF\n"
         "pencolor 0x0000FF00\nbrushcolor 0x0000FF00\nfillcolor 0xFF00FF00\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Att.SetLayerModeScale(0x23, c.mode, 1);
        Att.DispMode = c.dispMode;
        Att.UseFixedColor = c.fixed ? 1 : 0;
        // Set for the rows without a fixed colour too, which shows that the flag decides and not
        // the stored colour.
        Att.FixedColor = 0xFF0000FF;
        ViewZoom = c.zoom;
        Canvas.Clear();
        G.SelectEntityPen(0x23, c.pen, 5, c.width, c.dcol);
        EXPECT_EQ(Canvas.Log(), c.log);
    }
}

TEST_F(Graph1Test, CanvasKeepsTheSelection) {
    // The selection stays on the canvas for what is drawn next; text takes the pen's colour
    // from there, fills the fill colour.
    G.SelectEntityPen(0, 1, 1, 0, 0xFF00FF00);
    EXPECT_EQ(G.DrawLine(10, 10, 50, 50), 0);
    EXPECT_EQ(G.DrawPoint(20, 20), 0);
    // Read after two drawings, so this also shows that drawing does not restore or change the
    // selection.
    EXPECT_EQ(Canvas.PenColor(), 0x0000FF00);
    EXPECT_EQ(Canvas.PenStyle(), TPenStyle::Solid);
    EXPECT_EQ(Canvas.PenWidth(), 1);
    EXPECT_EQ(Canvas.BrushColor(), 0x0000FF00);
    EXPECT_EQ(Canvas.BrushStyle(), TBrushStyle::Clear);
    EXPECT_EQ(Canvas.FillColor(), 0xFF00FF00u);
}

TEST_F(Graph1Test, WorldToScreen) {
    ViewLeft = -20;
    ViewBottom = 5;
    ViewZoom = 2.5;
    ViewBaseY = 480;
    double sx = 0, sy = 0;
    // x is (10 - -20) * 2.5 = 75 and y is 480 - (45 - 5) * 2.5 = 380. The values are exact in
    // binary, which is why plain equality is enough.
    G.WorldToScreen(sx, sy, 10, 45);
    EXPECT_EQ(sx, 75);
    EXPECT_EQ(sy, 380);
}

// Shared by DrawLine and DrawPoint; a point uses x1 and y1 only, and its rows leave the second end
// at 0.
struct TDrawCase {
    const char* name;
    double x1, y1, x2, y2;
    int32_t result;
    const char* log;
};

TEST_F(Graph1Test, DrawLine) {
    // Lengths are judged as |dx| + |dy| in pixels before rounding: 1 + 1 = 2 is still one pixel,
    // 1.01 + 1 is a line. A line lying on the view's edge counts as outside. In the last row the
    // ends are finite, but their difference of 3.4e308 is more than a double can hold.
    const TDrawCase cases[] = {
        {"inside", 10, 10, 50.5, 20.5, 0, "moveto 10 90\nlineto 50 80\n"},
        {"wholly left of the view", -30, 10, -1, 90, 1, ""},
        {"along the left edge", 0, 10, 0, 90, 1, ""},
        {"clipped at the left edge", 50, 50, -50, 50, 0, "moveto 50 50\nlineto 0 50\n"},
        {"1 + 1 pixels: one pixel at the first end", 10, 10, 11, 11, 2,
         "moveto 10 90\nlineto 11 90\n"},
        {"1.01 + 1 pixels: a line", 10, 10, 11.01, 11, 0, "moveto 10 90\nlineto 11 89\n"},
        {"zero length", 30, 30, 30, 30, 2, "moveto 30 70\nlineto 31 70\n"},
        {"halves to even on the screen", 2.5, 0.5, 7.5, 10.5, 0, "moveto 2 100\nlineto 8 90\n"},
        {"not a number", NaN, 10, 20, 20, 3, ""},
        {"an infinite end", 10, 10, 20, Inf, 3, ""},
        // The clipped first end comes out at x = +inf.
        {"clipped to infinity", -1.7e308, -5, 1.7e308, 5, 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas.Clear();
        // The code has to be checked beside the log, since results 1 and 3 both leave the log
        // empty.
        EXPECT_EQ(G.DrawLine(c.x1, c.y1, c.x2, c.y2), c.result);
        EXPECT_EQ(Canvas.Log(), c.log);
    }
}

TEST_F(Graph1Test, DrawPoint) {
    // A point is a short line from Round(sx) to Round(sx + 1), so a tie can make it two pixels
    // long. A point must lie clearly inside the view: 1e-13 from the edge is treated as on it.
    const TDrawCase cases[] = {
        // Round(20.5) = 20 and Round(21.5) = 22: two pixels.
        {"inside, halves to even", 20.5, 30.5, 0, 0, 0, "moveto 20 70\nlineto 22 70\n"},
        {"inside", 20.4, 30.6, 0, 0, 0, "moveto 20 69\nlineto 21 69\n"},
        {"on the edge", 0, 30, 0, 0, 1, ""},
        {"1e-13 inside the top edge", 20, 100 - 1e-13, 0, 0, 1, ""},
        {"outside", 120, 30, 0, 0, 1, ""},
        {"not a number", 20, NaN, 0, 0, 3, ""},
        {"infinite", -Inf, 30, 0, 0, 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas.Clear();
        EXPECT_EQ(G.DrawPoint(c.x1, c.y1), c.result);
        EXPECT_EQ(Canvas.Log(), c.log);
    }
}

TEST_F(Graph1Test, ScreenValuesBeyondTheIntegerRangeAreClamped) {
    ViewZoom = 1e12;
    ViewBaseY = 0;
    // The ends are at x = 1e13 and 5e13, and y is equally far below the range, so both clamp to
    // the same pixel. The result is still 0 because the length is taken before clamping.
    EXPECT_EQ(G.DrawLine(10, 10, 50, 20), 0);
    EXPECT_EQ(Canvas.Log(), "moveto 2147483647 -2147483648\nlineto 2147483647 -2147483648\n");
    Canvas.Clear();
    // 50 * 1e308 overflows a double to infinity, which is refused, whereas a finite value out of
    // range is clamped.
    ViewZoom = 1e308;
    EXPECT_EQ(G.DrawPoint(50, 50), 3); // the screen position is infinite
    EXPECT_EQ(Canvas.Log(), "");
}

TEST_F(Graph1Test, DeviceFailureIsNotDrawn) {
    Canvas.FailOn("lineto");
    // The three calls below reach lineto by different ways: a normal line, a line of 0.5 + 0.5
    // pixels drawn as a pixel, and a point. In all three the failure replaces the usual 0 or 2
    // with 3.
    EXPECT_EQ(G.DrawLine(10, 10, 50, 50), 3);
    EXPECT_EQ(G.DrawLine(10, 10, 10.5, 10.5), 3);
    EXPECT_EQ(G.DrawPoint(20, 20), 3);
    // The screen-level call has no result code to report through, so the canvas error passes to
    // the caller.
    EXPECT_THROW(G.ScreenLine(1, 2, 3, 4), TCanvasError);
}

TEST_F(Graph1Test, ScreenPrimitives) {
    G.PutPixel(2.5, 3.5);
    EXPECT_EQ(Canvas.Log(), "moveto 2 4\nlineto 4 4\n"); // Round(sx + 1) = Round(3.5)
    Canvas.Clear();
    G.PutPixel(NaN, 1);
    G.ScreenLine(1, 1, Inf, 2);
    EXPECT_EQ(Canvas.Log(), "");

    SetScreenPoly({{1, 1}});
    G.ScreenPolyline();
    EXPECT_EQ(Canvas.Log(), "");
    // These are screen coordinates, so y is not flipped; -1.5 rounds to -2 and 1.5 to 2.
    SetScreenPoly({{0.5f, 1.5f}, {-0.5f, -1.5f}, {10.4f, 20.6f}});
    G.ScreenPolyline();
    EXPECT_EQ(Canvas.Log(), "moveto 0 2\nlineto 0 -2\nlineto 10 21\n");
    Canvas.Clear();
    // A count beyond the points draws the points there are.
    ScreenPolyCount = 50;
    G.ScreenPolyline();
    EXPECT_EQ(Canvas.Log(), "moveto 0 2\nlineto 0 -2\nlineto 10 21\n");
    Canvas.Clear();
    // One bad point in the middle drops the whole polyline. The empty log shows that the check
    // precedes the first moveto.
    SetScreenPoly({{0, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}, {5, 5}});
    G.ScreenPolyline();
    EXPECT_EQ(Canvas.Log(), "");
}

struct TFillCase {
    const char* name;
    std::vector<TSPoint> points;
    // True also when there is nothing to fill, as with two points; false is for points that are
    // not finite.
    bool filled;
    const char* log;
};

TEST_F(Graph1Test, ScreenFillPolygon) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The polygon is closed by repeating its first point unless the last is already near it: 0.005
    // pixels away counts as closed, 0.02 does not. Coordinates reach the canvas as floats, neither
    // rounded nor clamped.
    const TFillCase cases[] = {
        {"two points", {{0, 0}, {10, 0}}, true, ""},
        {"open triangle is closed",
         {{0, 0}, {10, 0}, {10, 10}},
         true,
         "fillpolygon 0,0 10,0 10,10 0,0\n"},
        {"last point 0.005 px off: not closed again",
         {{0, 0}, {10, 0}, {10, 10}, {0.005f, 0}},
         true,
         "fillpolygon 0,0 10,0 10,10 0.005,0\n"},
        {"last point 0.02 px off: closed",
         {{0, 0}, {10, 0}, {10, 10}, {0, 0.02f}},
         true,
         "fillpolygon 0,0 10,0 10,10 0,0.02 0,0\n"},
        {"huge points passed as they are",
         {{-1e30f, 5}, {1e30f, 5.25f}, {0, 1e30f}},
         true,
         "fillpolygon -1e+30,5 1e+30,5.25 0,1e+30 -1e+30,5\n"},
        {"a point that is not a number", {{0, 0}, {nan, 0}, {10, 10}}, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas.Clear();
        ScreenPoly = c.points;
        ScreenPolyCount = static_cast<int32_t>(ScreenPoly.size());
        EXPECT_EQ(G.ScreenFillPolygon(), c.filled);
        EXPECT_EQ(Canvas.Log(), c.log);
        // The work polygons must be empty after a fill, after nothing to fill and after a refusal
        // alike.
        EXPECT_EQ(G.WorkPolygonCount, 0);
        EXPECT_TRUE(G.WorkPolygons.empty());
    }
}

TEST_F(Graph1Test, FillFailureIsSwallowed) {
    Canvas.FailOn("fillpolygon");
    SetScreenPoly({{0, 0}, {10, 0}, {10, 10}});
    // Unlike ScreenLine, the fill catches the canvas error and reports false. The attempted call
    // is still in the log, and the work polygons are emptied on this path too.
    EXPECT_FALSE(G.ScreenFillPolygon());
    EXPECT_EQ(Canvas.Log(), "fillpolygon 0,0 10,0 10,10 0,0\n");
    EXPECT_EQ(G.WorkPolygonCount, 0);
    EXPECT_TRUE(G.WorkPolygons.empty());
}

TEST_F(Graph1Test, WorkPolygonCount) {
    // Counts below 1 become 1, but a count above the maximum gives 0 instead of being cut down to
    // the maximum.
    const std::pair<int32_t, int32_t> counts[] = {
        {0, 1},
        {-5, 1},
        {1, 1},
        {7, 7},
        {TGraph1::MaxWorkPolygons, TGraph1::MaxWorkPolygons},
        {TGraph1::MaxWorkPolygons + 1, 0}};
    for (const auto& [n, count] : counts) {
        // Starting from 3 makes a call that changed nothing visible, since no row expects 3.
        G.SetWorkPolygonCount(3);
        G.SetWorkPolygonCount(n);
        EXPECT_EQ(G.WorkPolygonCount, count) << n;
        EXPECT_EQ(G.WorkPolygons.size(), static_cast<size_t>(count)) << n;
    }
    G.SetWorkPolygonCount(2);
    G.WorkPolygons[1].an = 3;
    G.WorkPolygons[1].pnts.resize(3);
    G.ClearWorkPolygons();
    EXPECT_EQ(G.WorkPolygonCount, 0);
    EXPECT_TRUE(G.WorkPolygons.empty());
}

} // namespace
} // namespace tarnuk
