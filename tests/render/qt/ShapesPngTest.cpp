// Every shape and every point-marker code drawn by the renderer on the QPainter canvas, each left
// as a picture in the build folder and checked at a few pixels.

#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "PngOutput.h"

#include "../KeptView.h"

#include "core/GraAtt.h"
#include "core/SharedState.h"
#include "render/Graph1.h"
#include "render/qt/QtCanvas.h"

namespace tarnuk {
namespace {

using testing::SavePicture;

constexpr int32_t White = 0xFFFFFF;
constexpr int32_t Ink = 0x0000FF;  // pen 1: ARGB red
constexpr int32_t Back = 0x808080; // the background colour of the pen table
constexpr double Pi = 3.14159265358979323846;

// A 100 x 100 picture of the world square 0..100 at one pixel per unit: world (x, y) is pixel
// (x, 100 - y).
class ShapesPng : public ::testing::Test {
protected:
    void SetUp() override {
        SavedGAtt = GAtt;
        ViewLeft = 0;
        ViewBottom = 0;
        ViewRight = 100;
        ViewTop = 100;
        ViewZoom = 1;
        ViewBaseY = 100;
        Att.SetPen(1, 0xFFFF0000, 0.5, 3);
        Att.BackColor = 0xFF808080;
        GAtt = &Att;
        G.SelectEntityPen(0, 1, 1, 0, 0);
    }
    void TearDown() override { GAtt = SavedGAtt; }

    // The colour at world (x, y).
    int32_t At(double x, double y) const {
        return C.PixelColor(static_cast<int32_t>(std::lround(x)),
                            static_cast<int32_t>(std::lround(100 - y)));
    }

    testing::TKeptView KeptView; // before the fixture sets the view
    TGraAtt* SavedGAtt = nullptr;
    TGraAtt Att;
    TQtCanvas C{100, 100};
    TGraph1 G{&C};
};

TEST_F(ShapesPng, Rectangle) {
    EXPECT_EQ(G.DrawRect(20, 20, 80, 50, 0.3), 0);
    SavePicture(C, "shape-rect");
    EXPECT_EQ(At(20, 20), Ink);
    EXPECT_EQ(At(20 + 60 * std::cos(0.3), 20 + 60 * std::sin(0.3)), Ink);
    EXPECT_EQ(At(45, 45), White); // an outline only
}

TEST_F(ShapesPng, EllipseAndArc) {
    EXPECT_EQ(G.DrawEllipse(50, 50, 40, 0.5, 0.3), 0);
    EXPECT_EQ(G.DrawEllipseArc(50, 50, 10, 1, 0, 0, Pi), 0);
    SavePicture(C, "shape-ellipse-arc");
    EXPECT_EQ(At(50 + 40 * std::cos(0.3), 50 + 40 * std::sin(0.3)), Ink);
    EXPECT_EQ(At(50, 60), Ink);   // the top of the half circle
    EXPECT_EQ(At(50, 40), White); // the arc stops at 180 degrees
    EXPECT_EQ(At(50, 50), White);
}

TEST_F(ShapesPng, MappedEllipse) {
    // A circle under a shear: (x + 0.5 y - 25, y).
    EXPECT_EQ(G.DrawEllipseMapped(50, 50, 30, 1, 0, -25, 0, 1, 0.5, 0, 1, 1), 0);
    EXPECT_EQ(G.DrawEllipseArcMapped(50, 50, 20, 1, 0, 0, Pi, -25, 0, 1, 0.5, 0, 1, 1), 0);
    SavePicture(C, "shape-ellipse-mapped");
    EXPECT_EQ(At(50 + 0.5 * 80 - 25, 80), Ink); // the top (50, 80) mapped
    EXPECT_EQ(At(50 + 0.5 * 70 - 25, 70), Ink);
    EXPECT_EQ(At(50, 80), White);
}

TEST_F(ShapesPng, Disk) {
    EXPECT_EQ(G.FillDisk(50, 50, 30), 0);
    EXPECT_EQ(G.FillDisk(10, 10, 1), 2); // a pixel
    SavePicture(C, "shape-disk");
    EXPECT_EQ(At(50, 50), Ink);
    EXPECT_EQ(At(75, 50), Ink);
    EXPECT_EQ(At(50, 85), White);
    EXPECT_EQ(At(10, 10), Ink);
}

// kAny: a pixel on the edge of a line, which the check leaves alone.
enum TExpect { kInk, kWhite, kBack, kAny };

int32_t ColourOf(TExpect e) {
    return e == kInk ? Ink : e == kBack ? Back : White;
}

struct TSolidCase {
    const char* name;
    int32_t code;
    double f, w, v;
    double x1, y1; // where it must be inked
    double x2, y2; // where it must stay white
};

TEST_F(ShapesPng, SolidArcs) {
    // Centre (50, 50), radius 40, from 0 through w.
    const TSolidCase cases[] = {
        {"solid-101-ellipse", 101, 0.6, Pi / 2, 100, 50, 50, 50, 80},
        {"solid-101-sector", 101, 1, Pi / 2, 0, 60, 60, 40, 40},
        {"solid-101-segment", 101, 1, Pi / 2, 5, 75, 75, 60, 60},
        {"solid-101-tangent-corner", 101, 1, Pi / 2, 7, 88, 88, 60, 60},
        {"solid-111-ellipse", 111, 0.6, Pi / 2, 100, 10, 50, 50, 50},
        {"solid-111-arc", 111, 1, Pi / 2, 5, 78.284, 78.284, 10, 50},
        // Inner radius 20 at flattening 0.5: the 105 band runs from 10 to 20 at 90 degrees,
        // the 106 band from 0 to 20 (the inner ellipse is 20 x 0, a band 20 wide on both axes).
        {"solid-105-ring", 105, 0.5, Pi, 20, 50, 65, 50, 55},
        {"solid-106-ring", 106, 0.5, Pi, 20, 50, 55, 50, 75},
        {"solid-106-no-inner-radius", 106, 0.5, Pi, 0, 50, 55, 50, 75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TQtCanvas canvas(100, 100);
        TGraph1 g(&canvas);
        g.SelectEntityPen(0, 1, 1, 0, 0);
        EXPECT_EQ(g.DrawSolidArc(c.code, 50, 50, 40, c.f, 0, 0, c.w, c.v), 0);
        SavePicture(canvas, c.name);
        const auto at = [&](double x, double y) {
            return canvas.PixelColor(static_cast<int32_t>(std::lround(x)),
                                     static_cast<int32_t>(std::lround(100 - y)));
        };
        EXPECT_EQ(at(c.x1, c.y1), Ink);
        EXPECT_EQ(at(c.x2, c.y2), White);
    }
}

TEST_F(ShapesPng, MappedSector) {
    // The quarter sector about (40, 20) under the shear (x + 0.5 y, y).
    EXPECT_EQ(G.DrawSolidArcMapped(101, 40, 20, 30, 1, 0, 0, Pi / 2, 0, 0, 0, 1, 0.5, 0, 1, 1), 0);
    SavePicture(C, "solid-101-sector-mapped");
    EXPECT_EQ(At(50 + 0.5 * 30, 30), Ink); // (50, 30) of the sector, mapped
    EXPECT_EQ(At(50, 30), White);          // outside the mapped sector
}

struct TMarkerPixels {
    int32_t code;
    TExpect centre;   // at the point
    TExpect arrowIn;  // inside the arrow heads
    TExpect squareIn; // inside the squares and circles, off the centre
};

TEST_F(ShapesPng, Markers) {
    // At (65, 50), 8 pixels to the marker unit: squares of side 20, circles of radius 10, arrow
    // heads 60 long. arrowIn is (33, 50), squareIn (70, 55).
    const TMarkerPixels cases[] = {
        {0, kInk, kWhite, kWhite},  {1, kInk, kBack, kWhite},     {2, kBack, kWhite, kBack},
        {3, kBack, kWhite, kBack},  {4, kWhite, kWhite, kWhite},  {5, kInk, kWhite, kInk},
        {6, kInk, kInk, kWhite},    {7, kInk, kWhite, kInk},      {8, kAny, kWhite, kWhite},
        {9, kInk, kWhite, kWhite},  {10, kInk, kWhite, kInk},     {11, kInk, kWhite, kWhite},
        {-1, kInk, kWhite, kWhite}, {-2, kWhite, kWhite, kWhite}, {-3, kInk, kWhite, kWhite},
        {-4, kInk, kWhite, kWhite}, {-5, kWhite, kWhite, kWhite}, {-6, kWhite, kWhite, kAny},
        {-7, kInk, kWhite, kInk},   {12, kInk, kWhite, kInk},     {-8, kInk, kWhite, kInk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        TQtCanvas canvas(100, 100);
        TGraph1 g(&canvas);
        const int32_t result = g.DrawPointMarker(0, c.code, 65, 50, 0, 8, 0, 1, 0, 0);
        EXPECT_EQ(result, 0);
        SavePicture(canvas, "marker-" + std::to_string(c.code));
        const auto expect = [&](int32_t x, int32_t y, TExpect e) {
            if (e != kAny) {
                EXPECT_EQ(canvas.PixelColor(x, y), ColourOf(e)) << x << "," << y;
            }
        };
        expect(65, 50, c.centre);
        expect(33, 50, c.arrowIn);
        expect(70, 45, c.squareIn);
        // After a back fill the fill has the pen's colour again.
        EXPECT_EQ(canvas.FillColor(), 0xFFFF0000u);
    }
}

TEST_F(ShapesPng, TemporaryPointAndTurnedArrow) {
    EXPECT_EQ(G.DrawPointMarker(1, 6, 20, 80, 0, 8, 0, 1, 0, 0), 0);
    // Turned a quarter, the hollow arrow points up: tip at (65, 50), base 30 below.
    EXPECT_EQ(G.DrawPointMarker(0, 1, 65, 50, Pi / 2, 4, 0, 1, 0, 0), 0);
    SavePicture(C, "marker-temporary-and-turned");
    EXPECT_EQ(At(23, 80), Ink); // the 3-pixel circle
    EXPECT_EQ(At(20, 80), White);
    EXPECT_EQ(At(65, 50), Ink);
    EXPECT_EQ(At(65, 35), Back);
    EXPECT_EQ(At(65, 60), White);
}

TEST_F(ShapesPng, HollowCircleOnADarkBackground) {
    // The back fill paints the background colour: only the outline shows.
    Att.BackColor = 0xFF000000;
    TQtCanvas canvas(100, 100, 0x000000);
    TGraph1 g(&canvas);
    EXPECT_EQ(g.DrawPointMarker(0, 3, 50, 50, 0, 8, 0, 1, 0, 0), 0);
    SavePicture(canvas, "marker-3-dark");
    EXPECT_EQ(canvas.PixelColor(50, 50), 0x000000);
    EXPECT_EQ(canvas.PixelColor(60, 50), Ink);
    EXPECT_EQ(canvas.FillColor(), 0xFFFF0000u);
}

} // namespace
} // namespace tarnuk
