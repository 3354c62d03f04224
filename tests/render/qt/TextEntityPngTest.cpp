// Text entities with variables and inline codes drawn on the QPainter canvas, each left as a
// picture in the build folder and checked by where its colours fall.

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PngOutput.h"

#include "../KeptView.h"

#include "core/GraAtt.h"
#include "core/SharedState.h"
#include "render/Graph1.h"
#include "render/qt/QtCanvas.h"

namespace tarnuk {
namespace {

using testing::PixelBounds;
using testing::SavePicture;

constexpr int32_t White = 0xFFFFFF;
constexpr int32_t Black = 0x000000;
constexpr int32_t Red = 0x0000FF;  // pen 3
constexpr int32_t Blue = 0xFF0000; // pen 5

double FixedClock() {
    return 43586.5; // 2019-05-01 12:00, the first day of Reiwa
}

// A 300 x 60 picture of the world 0..300 x 0..60 at one pixel per unit: world (x, y) is pixel
// (x, 60 - y). Black pen at entry.
class TextEntityPng : public ::testing::Test {
protected:
    void SetUp() override {
        SavedGAtt = GAtt;
        ViewLeft = 0;
        ViewBottom = 0;
        ViewRight = 300;
        ViewTop = 60;
        ViewZoom = 1;
        ViewBaseY = 60;
        Att.SetPen(3, 0xFFFF0000, 0.5, 3);
        Att.SetPen(5, 0xFF0000FF, 0.5, 3);
        GAtt = &Att;
        G.TextClock = FixedClock;
        C.SetPenColor(Black);
    }
    void TearDown() override { GAtt = SavedGAtt; }

    testing::TKeptView KeptView; // before the fixture sets the view
    TGraAtt* SavedGAtt = nullptr;
    TGraAtt Att;
    TQtCanvas C{300, 60};
    TGraph1 G{&C};
};

TEST_F(TextEntityPng, ColourCodesSplitTheText) {
    // Three red characters, three black, three blue, each 20 wide from x 10.
    EXPECT_EQ(G.DrawTextEntity(0, u"ＭＳ ゴシック", 10, 20, 290, 20, 20, 20, 0,
                               u"^$3あいう^%かきく^$5さしす"),
              0);
    SavePicture(C, "text-colour-codes");
    const auto red = PixelBounds(C, Red);
    const auto black = PixelBounds(C, Black);
    const auto blue = PixelBounds(C, Blue);
    ASSERT_GE(red[0], 0);
    ASSERT_GE(black[0], 0);
    ASSERT_GE(blue[0], 0);
    EXPECT_GE(red[0], 10);
    EXPECT_LT(red[2], 70);
    EXPECT_GE(black[0], 70);
    EXPECT_LT(black[2], 130);
    EXPECT_GE(blue[0], 130);
    EXPECT_LT(blue[2], 190);
    // All on the band from y 20 to 40 in the world: pixel rows 20..40.
    for (const auto& b : {red, black, blue}) {
        EXPECT_GE(b[1], 18);
        EXPECT_LE(b[3], 41);
    }
}

TEST_F(TextEntityPng, EraDateVariable) {
    // "令和元年 5月 1日" stretched over three more half-width cells.
    EXPECT_EQ(G.DrawTextEntity(0, u"ＭＳ ゴシック", 10, 20, 290, 20, 20, 20, 0, u"$J3"), 0);
    SavePicture(C, "text-variable-era-date");
    const auto ink = PixelBounds(C, -1);
    ASSERT_GE(ink[0], 0);
    EXPECT_GE(ink[0], 10);
    // Six full-width and four half-width cells, 160 wide, spread by 30: ends near 200.
    EXPECT_GT(ink[2], 180);
    EXPECT_LT(ink[2], 201);
    // Without the count it ends near 170.
    TQtCanvas plain(300, 60);
    TGraph1 g(&plain);
    g.TextClock = FixedClock;
    plain.SetPenColor(Black);
    EXPECT_EQ(g.DrawTextEntity(0, u"ＭＳ ゴシック", 10, 20, 290, 20, 20, 20, 0, u"$J"), 0);
    SavePicture(plain, "text-variable-era-date-plain");
    const auto p = PixelBounds(plain, -1);
    EXPECT_LT(p[2], 171);
    EXPECT_GT(p[2], 150);
}

TEST_F(TextEntityPng, RaisedAndOverlaidCharacters) {
    // "1" raised at half size after "m", then "2" half size over "X".
    EXPECT_EQ(G.DrawTextEntity(0, u"ＭＳ ゴシック", 10, 10, 290, 10, 40, 40, 0, u"m^u2X^o.^$3Y"),
              0);
    SavePicture(C, "text-inline-modes");
    // The raised "2": ink in the upper half (pixel rows above 30) right of the "m" (x 30..50).
    bool raised = false;
    for (int32_t y = 10; y < 30; ++y)
        for (int32_t x = 31; x < 50; ++x)
            if (C.PixelColor(x, y) != White) raised = true;
    EXPECT_TRUE(raised);
    // The red "Y" comes after "X": x from 70.
    const auto red = PixelBounds(C, Red);
    ASSERT_GE(red[0], 0);
    EXPECT_GE(red[0], 70);
}

} // namespace
} // namespace tarnuk
