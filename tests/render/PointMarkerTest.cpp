#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/Colors.h"
#include "render/ShapeFixture.h"

namespace tarnuk {
namespace {

// The pen of pen 1 (0xFF112233), 1 pixel.
const std::string Pen = "setpen 0x00332211 0 1\nsetbrush 0x00332211 0\nfillcolor 0xFF112233\n";

class PointMarkerTest : public ShapeTest {
protected:
    void SetUp() override {
        ShapeTest::SetUp();
        Att.BackColor = 0xFF204060;
    }

    int32_t Marker(int32_t code, double x, double y, double rotation, double scale,
                   int32_t temporary = 0, int32_t pen = 1, int32_t width = 0, uint32_t dcol = 0) {
        return G.DrawPointMarker(temporary, code, x, y, rotation, scale, 0, pen, width, dcol);
    }

    // The log with every fillpolygon shortened to its point count and every run of linetos to
    // its length.
    std::string Summary() const {
        std::string out;
        size_t run = 0;
        auto flush = [&] {
            if (run > 0) out += "lineto x" + std::to_string(run) + "\n";
            run = 0;
        };
        for (const std::string& call : Canvas.Calls()) {
            if (call.rfind("lineto ", 0) == 0) {
                ++run;
                continue;
            }
            flush();
            if (call.rfind("fillpolygon", 0) == 0) {
                size_t n = 0;
                for (char ch : call)
                    n += ch == ' ';
                out += "fillpolygon " + std::to_string(n) + "\n";
            } else if (call.rfind("moveto", 0) == 0) {
                out += "moveto\n";
            } else {
                out += call + "\n";
            }
        }
        flush();
        return out;
    }
};

struct TMarkerCase {
    int32_t code;
    double rotation;
    int32_t result;
    std::string log;
};

TEST_F(PointMarkerTest, LineMarkers) {
    // At (50, 50), 4.1 world units (pixels) to the marker unit, so no position lies on a half.
    const TMarkerCase cases[] = {
        {9, 0, 0, "moveto 50 50\nlineto 19 45\nmoveto 50 50\nlineto 19 55\n"},
        // Turned a quarter: the open arrow points up.
        {9, Pi / 2, 0, "moveto 50 50\nlineto 45 81\nmoveto 50 50\nlineto 55 81\n"},
        {10, 0, 0, "moveto 57 43\nlineto 43 57\n"},
        {-1, 0, 0,
         "moveto 50 45\nlineto 50 55\nmoveto 54 47\nlineto 46 53\nmoveto 46 47\nlineto 54 53\n"},
        {-4, 0, 0, "moveto 50 45\nlineto 50 55\nmoveto 45 50\nlineto 55 50\n"},
        {-5, 0, 0,
         "moveto 45 55\nlineto 55 55\nmoveto 55 55\nlineto 55 45\nmoveto 55 45\nlineto 45 45\n"
         "moveto 45 45\nlineto 45 55\n"},
        {-6, 0, 0,
         "moveto 50 43\nlineto 44 53\nmoveto 44 53\nlineto 56 53\nmoveto 56 53\nlineto 50 43\n"},
        {-7, 0, 0, "moveto 54 46\nlineto 46 54\nmoveto 46 46\nlineto 54 54\n"},
        {11, 0, 0, "moveto 50 50\nlineto 19 45\nlineto 19 55\nlineto 50 50\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " at " + std::to_string(c.rotation));
        Canvas.Clear();
        EXPECT_EQ(Marker(c.code, 50, 50, c.rotation, 4.1), c.result);
        EXPECT_EQ(Canvas.Log(), Pen + c.log);
        EXPECT_EQ(WorldPolyCount, 0);
        EXPECT_TRUE(WorldPoly.empty());
    }
}

TEST_F(PointMarkerTest, PolygonMarkers) {
    const std::string arrow = "50,50 19.25,44.875 19.25,55.125 50,50";
    const std::string arrowLine = "moveto 50 50\nlineto 19 45\nlineto 19 55\nlineto 50 50\n";
    const std::string square =
        "44.875,55.125 55.125,55.125 55.125,44.875 44.875,44.875 44.875,55.125";
    const std::string squareLine =
        "moveto 45 55\nlineto 55 55\nlineto 55 45\nlineto 45 45\nlineto 45 55\n";
    // The back fill paints in the background colour and gives the fill the pen's colour again.
    const TMarkerCase cases[] = {
        {1, 0, 0,
         "fillcolor 0xFF204060\nfillpolygon " + arrow + "\nfillcolor 0xFF112233\n" + arrowLine},
        {2, 0, 0,
         "fillcolor 0xFF204060\nfillpolygon " + square + "\nfillcolor 0xFF112233\n" + squareLine},
        {5, 0, 0, "fillpolygon " + square + "\n" + squareLine},
        {6, 0, 0, "fillpolygon " + arrow + "\n" + arrowLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Canvas.Clear();
        EXPECT_EQ(Marker(c.code, 50, 50, c.rotation, 4.1), c.result);
        EXPECT_EQ(Canvas.Log(), Pen + c.log);
        EXPECT_EQ(WorldPolyCount, 0);
    }
    // Turned a quarter, the hollow arrow points up: base corners at (x -+ 1.25 s, y - 7.5 s).
    Canvas.Clear();
    EXPECT_EQ(Marker(1, 50, 50, Pi / 2, 4), 0);
    EXPECT_EQ(Canvas.Log(), Pen + "fillcolor 0xFF204060\nfillpolygon 50,50 45,80 55,80 50,50\n"
                                  "fillcolor 0xFF112233\n"
                                  "moveto 50 50\nlineto 45 80\nlineto 55 80\nlineto 50 50\n");
}

TEST_F(PointMarkerTest, CircleMarkers) {
    const TMarkerCase cases[] = {
        {3, 0, 0,
         "fillcolor 0xFF204060\nfillpolygon 73\nfillcolor 0xFF112233\nmoveto\nlineto x72\n"},
        {4, 0, 0, "moveto\nlineto x72\n"},
        {-2, 0, 0, "moveto\nlineto x72\n"},
        {7, 0, 0, "fillpolygon 73\nmoveto\nlineto x72\n"},
        // Codes outside the table: the circle first, then the disk.
        {12, 0, 0, "moveto\nlineto x72\nfillpolygon 73\n"},
        {-8, 0, 0, "moveto\nlineto x72\nfillpolygon 73\n"},
        {1000, 0, 0, "moveto\nlineto x72\nfillpolygon 73\n"},
        // Two quarter circles.
        {8, 0.7, 0, "moveto\nlineto x72\nmoveto\nlineto x72\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Canvas.Clear();
        EXPECT_EQ(Marker(c.code, 50, 50, c.rotation, 4.1), c.result);
        EXPECT_EQ(Summary(), Pen + c.log);
        // Radius 1.25 x 4.1 about the point.
        const std::vector<TDPoint> ring = c.code == 8 ? std::vector<TDPoint>{} : LinePoints();
        if (!ring.empty()) {
            EXPECT_EQ(ring.front(), (TDPoint{55, 50}));
        }
        EXPECT_EQ(WorldPolyCount, 0);
    }
    Canvas.Clear();
    Marker(7, 50, 50, 0, 4.1);
    const std::vector<TDPoint> disk = FilledPoints();
    ASSERT_EQ(disk.size(), 73u);
    EXPECT_NEAR(disk[18].Y, 50 - 5.125, 1e-4);
}

TEST_F(PointMarkerTest, SCurve) {
    // From the corner (1.25 sqrt 2, 1.25 sqrt 2) to the point and on to the opposite corner,
    // turned a quarter here: the first corner is at the upper left.
    EXPECT_EQ(Marker(8, 50, 50, Pi / 2, 4), 0);
    const std::vector<TDPoint> p = LinePoints();
    ASSERT_EQ(p.size(), 146u);
    EXPECT_EQ(p[0], (TDPoint{43, 43}));
    EXPECT_EQ(p[72], (TDPoint{50, 50}));
    EXPECT_EQ(p[73], (TDPoint{57, 57}));
    EXPECT_EQ(p[145], (TDPoint{50, 50}));
    // The first arc bulges towards its centre's opposite side: its middle is at 45 degrees from
    // the centre (0, 1.25 sqrt 2 x 4) turned, i.e. local (c - c cos 45, c sin 45) turned.
    const double c = 1.25 * std::sqrt(2.0) * 4;
    const TDPoint mid = ToScreen({50 - c * std::sin(Pi / 4), 50 + c - c * std::cos(Pi / 4)});
    EXPECT_NEAR(p[36].X, mid.X, 0.5 + 1e-9);
    EXPECT_NEAR(p[36].Y, mid.Y, 0.5 + 1e-9);
}

// The local points of a marker's lines (pairs) or polygon (closed), in marker units.
std::vector<TDPoint> Polar(std::initializer_list<std::pair<double, double>> radiusDegrees) {
    std::vector<TDPoint> out;
    for (const auto& [r, d] : radiusDegrees)
        out.push_back({r * std::cos(d * Pi / 180), r * std::sin(d * Pi / 180)});
    return out;
}

// A local point placed at (x, y) with s units and turned by rot about (x, y), on the screen.
TDPoint Placed(TDPoint local, double x, double y, double s, double rot) {
    const double u = local.X * s, v = local.Y * s;
    return ToScreen(
        {x + u * std::cos(rot) - v * std::sin(rot), y + u * std::sin(rot) + v * std::cos(rot)});
}

TEST_F(PointMarkerTest, ScaledAndTurned) {
    const double x = 48, y = 53, s = 3.3, rot = 0.4;
    const double q = 1.25;
    struct {
        int32_t code;
        std::vector<TDPoint> local; // line ends in pairs, or the polygon
        bool polygon;
    } cases[] = {
        {9, {{0, 0}, {-7.5, q}, {0, 0}, {-7.5, -q}}, false},
        {10, Polar({{2.5, 45}, {2.5, 225}}), false},
        {-1, Polar({{q, 90}, {q, 270}, {q, 30}, {q, 210}, {q, 150}, {q, 330}}), false},
        {-4, {{0, q}, {0, -q}, {-q, 0}, {q, 0}}, false},
        {-5, {{-q, -q}, {q, -q}, {q, -q}, {q, q}, {q, q}, {-q, q}, {-q, q}, {-q, -q}}, false},
        {-6,
         Polar({{5.0 / 3, 90},
                {5.0 / 3, 210},
                {5.0 / 3, 210},
                {5.0 / 3, 330},
                {5.0 / 3, 330},
                {5.0 / 3, 90}}),
         false},
        {-7, Polar({{q, 45}, {q, 225}, {q, 135}, {q, 315}}), false},
        {1, {{0, 0}, {-7.5, q}, {-7.5, -q}, {0, 0}}, true},
        {2, {{-q, -q}, {q, -q}, {q, q}, {-q, q}, {-q, -q}}, true},
        {5, {{-q, -q}, {q, -q}, {q, q}, {-q, q}, {-q, -q}}, true},
        {6, {{0, 0}, {-7.5, q}, {-7.5, -q}, {0, 0}}, true},
        {11, {{0, 0}, {-7.5, q}, {-7.5, -q}, {0, 0}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Canvas.Clear();
        EXPECT_EQ(Marker(c.code, x, y, rot, s), 0);
        std::vector<TDPoint> expected;
        for (const TDPoint& p : c.local)
            expected.push_back(Placed(p, x, y, s, rot));
        const std::vector<TDPoint> pixels = LinePoints();
        ASSERT_EQ(pixels.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_LE(std::fabs(pixels[i].X - expected[i].X), 0.5 + 1e-9) << i;
            EXPECT_LE(std::fabs(pixels[i].Y - expected[i].Y), 0.5 + 1e-9) << i;
        }
        const std::vector<TDPoint> filled = FilledPoints();
        if (c.polygon && c.code != 11) {
            ASSERT_EQ(filled.size(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i) {
                EXPECT_NEAR(filled[i].X, expected[i].X, 1e-3) << i;
                EXPECT_NEAR(filled[i].Y, expected[i].Y, 1e-3) << i;
            }
        } else {
            EXPECT_TRUE(filled.empty());
        }
    }
}

TEST_F(PointMarkerTest, OutlineGivesTheResult) {
    // A radius of 0.5 pixel: the disk is a pixel (2), the circle a polyline of 3.1 pixels (0).
    for (int32_t code : {3, 7, 12}) {
        Canvas.Clear();
        EXPECT_EQ(Marker(code, 50, 50, 0, 0.4), 0) << code;
        EXPECT_EQ(CallCount("fillpolygon"), 0u) << code;
    }
    EXPECT_EQ(Marker(4, 50, 50, 0, 0.2), 2); // 1.6 pixels round
    EXPECT_EQ(Marker(-2, 300, 50, 0, 1), 1);
}

TEST_F(PointMarkerTest, Dots) {
    // Code 0: the point radius plus half the width, pen selected again 1 pixel wide.
    Att.SetPen(2, 0xFF0000FF, 0.3, 0.5);
    Att.DispMode = 1;
    SetView(10);
    EXPECT_EQ(Marker(0, 50, 50, 1.0, 7, 0, 2, 50), 0);
    std::vector<TDPoint> p = FilledPoints();
    ASSERT_EQ(p.size(), 73u);
    EXPECT_NEAR(p[0].X, 507.5, 1e-4); // radius 0.5 + 0.25 = 0.75
    EXPECT_NEAR(p[18].Y, 492.5, 1e-4);
    const std::vector<std::string>& calls = Canvas.Calls();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], "setpen 0x00FF0000 0 5");
    EXPECT_EQ(calls[3], "setpen 0x00FF0000 0 1");

    // Pen radius 0 and width 0.1 at zoom 1: the radius is raised to 2, which is a pixel.
    Att.SetPen(3, 0xFF0000FF, 0.3, 0);
    SetView(1);
    Canvas.Clear();
    EXPECT_EQ(Marker(0, 20, 30, 0, 1, 0, 3, 10), 2);
    EXPECT_EQ(Summary(), "setpen 0x00FF0000 0 1\nsetbrush 0x00FF0000 0\nfillcolor 0xFF0000FF\n"
                         "setpen 0x00FF0000 0 1\nsetbrush 0x00FF0000 0\nfillcolor 0xFF0000FF\n"
                         "moveto\nlineto x1\n");
    EXPECT_EQ(LinePoints(), (std::vector<TDPoint>{{20, 70}, {21, 70}}));

    // Code -3: scale x the pen's width (4.1 x 0.5), at least 1 / zoom; the pen gets that width.
    Att.DispMode = 0;
    Canvas.Clear();
    EXPECT_EQ(Marker(-3, 50, 50, 0, 4.1), 0);
    EXPECT_EQ(Summary(), Pen + Pen + "fillpolygon 73\n");
    EXPECT_NEAR(FilledPoints()[0].X, 52.05, 1e-4);
    Canvas.Clear();
    EXPECT_EQ(Marker(-3, 50, 50, 0, 1e-6), 2); // 1e-6 is taken as it is: raised to 1, a pixel
    EXPECT_EQ(Summary(), Pen + Pen + "moveto\nlineto x1\n");
}

TEST_F(PointMarkerTest, TemporaryPoint) {
    // A circle of 3 pixels, 1 pixel wide, whatever the code, rotation, scale and width.
    Att.DispMode = 1;
    SetView(2);
    EXPECT_EQ(Marker(5, 50, 50, 1, 9, 1, 1, 300), 0);
    EXPECT_EQ(Summary(), Pen + "moveto\nlineto x72\n");
    EXPECT_EQ(LinePoints().front(), (TDPoint{103, 100}));
    // temporary = 2 is an ordinary point.
    Canvas.Clear();
    SetView(1);
    Att.DispMode = 0;
    EXPECT_EQ(Marker(-4, 50, 50, 0, 4.1, 2), 0);
    EXPECT_EQ(Canvas.Log(), Pen + "moveto 50 45\nlineto 50 55\nmoveto 45 50\nlineto 55 50\n");
}

TEST_F(PointMarkerTest, ScaleAtMostZeroIsOne) {
    const std::string unit = Pen + "moveto 50 49\nlineto 50 51\nmoveto 49 50\nlineto 51 50\n";
    for (double scale : {0.0, -2.0, 1e-8, 1.0}) {
        Canvas.Clear();
        EXPECT_EQ(Marker(-4, 50, 50, 0, scale), 0) << scale;
        EXPECT_EQ(Canvas.Log(), unit) << scale;
    }
}

TEST_F(PointMarkerTest, BackFillRestoresThePenColour) {
    // Also under dcol: the fill gets the canvas pen's colour, opaque, not dcol itself.
    EXPECT_EQ(Marker(3, 50, 50, 0, 4.1, 0, 1, 0, 0x80FF0000), 0);
    EXPECT_EQ(Canvas.PenColor(), 0x000000FF);
    EXPECT_EQ(Canvas.FillColor(), 0xFFFF0000u);
    EXPECT_EQ(Summary(), Pen + "pencolor 0x000000FF\nbrushcolor 0x000000FF\nfillcolor 0x80FF0000\n"
                               "fillcolor 0xFF204060\nfillpolygon 73\nfillcolor 0xFFFF0000\n"
                               "moveto\nlineto x72\n");
}

TEST_F(PointMarkerTest, ResultOfSeveralParts) {
    struct {
        const char* name;
        double x, y;
        int32_t result;
    } cases[] = {
        {"both lines outside", 200, 50, 1},
        {"the first a pixel, the second drawn", 0.5, 99.5, 2},
        {"the first drawn, the second a pixel", 0.5, 0.5, 0},
        {"both drawn", 50, 50, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Marker(-7, c.x, c.y, 0, 4), c.result);
    }
    // Single operations give their own result: a marker far outside gives 1.
    EXPECT_EQ(Marker(4, 300, 300, 0, 1), 1);
    EXPECT_EQ(Marker(10, 300, 300, 0, 1), 1);
    EXPECT_EQ(Marker(12, 300, 300, 0, 1), 1); // the circle's, not the disk's
}

TEST_F(PointMarkerTest, UnusableInput) {
    EXPECT_EQ(Marker(-4, NaN, 50, 0, 1), 3);
    EXPECT_EQ(Marker(-4, 50, Inf, 0, 1), 3);
    EXPECT_EQ(Marker(-4, 50, 50, NaN, 1), 3);
    EXPECT_EQ(Marker(-4, 50, 50, 0, NaN), 3);
    EXPECT_EQ(Marker(0, 50, 50, 0, -Inf, 1), 3); // the temporary point too
    EXPECT_EQ(Canvas.Log(), "");
    GAtt = nullptr;
    EXPECT_EQ(Marker(-4, 50, 50, 0, 1), 3);
    EXPECT_EQ(Canvas.Log(), "");
    GAtt = &Att;
    // A part the canvas cannot draw makes the marker 3.
    Canvas.FailOn("lineto");
    EXPECT_EQ(Marker(-4, 50, 50, 0, 4), 3);
    EXPECT_EQ(Marker(4, 50, 50, 0, 4), 3);
}

} // namespace
} // namespace tarnuk
