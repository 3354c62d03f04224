// A generated .jwk and .jwc document, written, read back and drawn whole on the QPainter canvas;
// each left as a picture in the build folder and checked at a few pixels.

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "PngOutput.h"

#include "../KeptView.h"

#include "core/GraAtt.h"
#include "core/JwcTypes.h"
#include "core/SharedState.h"
#include "docs/JwcData.h"
#include "docs/JwkData.h"
#include "render/Graph1.h"
#include "render/OldFormatDrawing.h"
#include "render/qt/QtCanvas.h"

namespace tarnuk {
namespace {

using testing::PngDir;

constexpr int32_t White = 0xFFFFFF;
constexpr int32_t Blue = 0xFF0000;  // pen 1: ARGB blue
constexpr int32_t Green = 0x00FF00; // pen 2: ARGB green
constexpr int32_t Red = 0x0000FF;   // the origin mark

// A 100 x 100 picture of the world square left..left + 100, bottom..bottom + 100 at one pixel
// per unit.
class OldFormatPng : public ::testing::Test {
protected:
    void SetUp() override {
        InitJwcDefaults();
        SavedGAtt = GAtt;
        SavedGraph1 = Graph1;
        SavedDrawScale = DrawScale;
        Att.SetPen(1, 0xFF0000FF, 0.5, 0.3);
        Att.SetPen(2, 0xFF00FF00, 0.5, 0.3);
        Att.SetPen(3, 0xFF000000, 0.5, 0.3);
        Att.SetPen(5, 0xFF000000, 0.5, 0.3);
        Att.BackColor = 0xFFFFFFFF;
        GAtt = &Att;
        Graph1 = &G;
    }
    void TearDown() override {
        GAtt = SavedGAtt;
        Graph1 = SavedGraph1;
        DrawScale = SavedDrawScale;
    }

    void SetView(double left, double bottom) {
        ViewLeft = left;
        ViewBottom = bottom;
        ViewRight = left + 100;
        ViewTop = bottom + 100;
        ViewZoom = 1;
        ViewBaseY = 100;
    }

    // The colour at world (x, y).
    int32_t At(double x, double y) const {
        return C.PixelColor(static_cast<int32_t>(std::lround(x - ViewLeft)),
                            static_cast<int32_t>(std::lround(100 - (y - ViewBottom))));
    }
    // Whether a pixel within one of world (x, y) has the colour.
    bool Near(double x, double y, int32_t colour) const {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (At(x + dx, y + dy) == colour) return true;
        return false;
    }

    testing::TKeptView KeptView; // before the fixture sets the view
    TGraAtt* SavedGAtt = nullptr;
    TGraph1* SavedGraph1 = nullptr;
    double SavedDrawScale = 0;
    TGraAtt Att;
    TQtCanvas C{100, 100};
    TGraph1 G{&C};
};

TEST_F(OldFormatPng, JwkSymbolWithOriginMark) {
    const std::filesystem::path file = PngDir() / "old-format.jwk";
    {
        TJwkData d;
        d.DataDefaultSet();
        d.Enthd.scale = 10; // stored values are world values times 10
        ASSERT_TRUE(d.AddEntPre());
        ASSERT_TRUE(d.AddEntLine(0, 0, 1, 1, 0, 0, 400, 600, 400));
        ASSERT_TRUE(d.AddEntArc(0, 1, 1, 1, 0, 300, 150, 150, 1, 0, 360, 0));
        ASSERT_TRUE(d.AddEntTen(1, 0, 2, 0, 500, 650));
        ASSERT_TRUE(d.AddEntMoji(0, 0, 5, 0, 50, 550, 350, 550, u"JWK"));
        ASSERT_TRUE(d.AddEntPost());
        ASSERT_TRUE(d.FileOut(file.u16string()));
    }
    TJwkData d;
    ASSERT_TRUE(d.FileIn(file.u16string()));
    d.SetGAttLayer();
    Att.ShowBasePoint = 1;
    SetView(-20, -20);
    GLDrawALL(d);
    EXPECT_TRUE(C.SavePng((PngDir() / "old-format-jwk.png").u16string()));

    EXPECT_EQ(At(30, 40), Blue);     // the line, divided by the scale
    EXPECT_TRUE(Near(30, 30, Blue)); // the circle about (30, 15), radius 15
    EXPECT_TRUE(Near(15, 15, Blue));
    EXPECT_EQ(At(30, 15), White);
    EXPECT_TRUE(Near(50, 65, Green)); // the point, in pen 2
    EXPECT_TRUE(Near(5, 0, Red));     // the origin mark, 5 pixels about the origin
    EXPECT_TRUE(Near(-5, 0, Red));
    EXPECT_EQ(At(0, 0), White);
}

TEST_F(OldFormatPng, JwcDrawingWithVirtualPoints) {
    const std::filesystem::path file = PngDir() / "old-format.jwc";
    {
        TJwcData d;
        d.DataDefaultSet();
        ASSERT_TRUE(d.AddEntPre());
        ASSERT_TRUE(d.AddEntLine(0, 0, 1, 1, 0, 10, 50, 90, 50));
        ASSERT_TRUE(d.AddEntLine(1, 0, 1, 1, 0, 10, 70, 90, 70)); // group 1, hidden below
        ASSERT_TRUE(d.AddEntArc(0, 0, 1, 1, 0, 50, 50, 30, 1, 0, 180, 0));
        ASSERT_TRUE(d.AddEntMoji(0, 0, 5, 0, 10, 10, 60, 10, u"JWC"));
        ASSERT_TRUE(d.AddEntVten(0, 0, 30, 30));
        ASSERT_TRUE(d.AddEntVten(0, 0, 70, 30));
        ASSERT_TRUE(d.AddEntPost());
        d.EntLgrp[1].dispF = 0;
        ASSERT_TRUE(d.FileOut(file.u16string()));
    }
    TJwcData d;
    ASSERT_TRUE(d.FileIn(file.u16string()));
    ASSERT_EQ(d.Enthd.vtenCount, 2);
    d.SetGAttLayer();
    SetView(0, 0);
    GLDrawALL(d);
    EXPECT_TRUE(C.SavePng((PngDir() / "old-format-jwc.png").u16string()));

    EXPECT_EQ(At(30, 50), Blue);     // the line on group 0
    EXPECT_EQ(At(50, 70), White);    // the line on the hidden group
    EXPECT_TRUE(Near(50, 80, Blue)); // the top of the half circle
    EXPECT_EQ(At(50, 20), White);    // which stops at 180 degrees
    for (double x : {30.0, 70.0}) {  // 3-pixel circles in pen 2
        EXPECT_TRUE(Near(x + 3, 30, Green)) << x;
        EXPECT_EQ(At(x, 30), White) << x;
    }
}

} // namespace
} // namespace tarnuk
