// A built symbol document with nested, turned, mirrored and scaled block instances, drawn member
// by member through its block tree on the QPainter canvas; left as a picture in the build folder
// and checked at a few pixels.

#include <cmath>
#include <cstdint>
#include <filesystem>

#include <gtest/gtest.h>

#include "PngOutput.h"

#include "../KeptView.h"

#include "core/GraAtt.h"
#include "core/SharedState.h"
#include "docs/JwsData.h"
#include "render/ArchiveDrawing.h"
#include "render/Graph1.h"
#include "render/qt/QtCanvas.h"

namespace tarnuk {
namespace {

using testing::PngDir;

constexpr int32_t White = 0xFFFFFF;
constexpr int32_t Blue = 0xFF0000;    // pen 1
constexpr int32_t Green = 0x00FF00;   // pen 2
constexpr int32_t Red = 0x0000FF;     // pen 3
constexpr int32_t Magenta = 0xFF00FF; // pen 4
constexpr double Zoom = 2;

// Every member of every instance, through the node's transform: solids first, then the others
// in creation order, as the whole-document drawing takes them.
void DrawInstances(const TJwsData& d) {
    for (int32_t i = 0; i < d.EntBlockTreeN; ++i) {
        const TEntJwwBlockTree& n = d.EntBlockTree[static_cast<size_t>(i)];
        if (n.defno < 0) continue;
        const TEntJwwBlockDef& def = d.EntBlockDef[static_cast<size_t>(n.defno)];
        const bool lf = (n.att.nPenStyle & 0x40) != 0;
        DrawScale = d.EntLgrp[n.att.nGLayer % 16].adScale;
        for (int pass = 0; pass < 2; ++pass) {
            for (int32_t k = 0; k < def.N; ++k) {
                const TEntJwwNo& no = def.mNo[static_cast<size_t>(k)];
                const size_t j = static_cast<size_t>(no.EntNo);
                const bool solid = no.EntType == 6;
                if ((pass == 0) != solid) continue;
                switch (no.EntType) {
                case 1:
                    GLDrawLine2(d, true, 0, def.mLine[j], lf, 1, n.x, n.y, n.r1, n.r2, n.r3, n.r4);
                    break;
                case 2:
                    GLDrawEnko2(d, true, 0, def.mEnko[j], lf, 1, n.x, n.y, n.r1, n.r2, n.r3, n.r4);
                    break;
                case 4:
                    GLDrawMoji2(d, true, 0, def.mMoji[j], lf, 1, n.x, n.y, n.r1, n.r2, n.r3, n.r4);
                    break;
                case 6:
                    GLDrawSolid2(d, true, 0, def.mSolid[j], lf, 1, n.x, n.y, n.r1, n.r2, n.r3,
                                 n.r4);
                    break;
                default:
                    break;
                }
            }
        }
    }
}

class ArchiveBlockPng : public ::testing::Test {
protected:
    void SetUp() override {
        SavedGAtt = GAtt;
        SavedGraph1 = Graph1;
        SavedDrawScale = DrawScale;
        Att.SetPen(1, 0xFF0000FF, 0.5, 0.3);
        Att.SetPen(2, 0xFF00FF00, 0.5, 0.3);
        Att.SetPen(3, 0xFFFF0000, 0.5, 0.3);
        Att.SetPen(4, 0xFFFF00FF, 0.5, 0.3);
        Att.BackColor = 0xFFFFFFFF;
        GAtt = &Att;
        Graph1 = &G;
        ViewLeft = 0;
        ViewBottom = 0;
        ViewRight = 100;
        ViewTop = 100;
        ViewZoom = Zoom;
        ViewBaseY = 100 * Zoom;
    }
    void TearDown() override {
        GAtt = SavedGAtt;
        Graph1 = SavedGraph1;
        DrawScale = SavedDrawScale;
    }

    // The colour at world (x, y).
    int32_t At(double x, double y) const {
        return C.PixelColor(static_cast<int32_t>(std::lround(x * Zoom)),
                            static_cast<int32_t>(std::lround((100 - y) * Zoom)));
    }
    // Whether a pixel within one world unit of (x, y) has the colour.
    bool Near(double x, double y, int32_t colour) const {
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                if (At(x + dx / Zoom, y + dy / Zoom) == colour) return true;
        return false;
    }

    testing::TKeptView KeptView; // before the fixture sets the view
    TGraAtt* SavedGAtt = nullptr;
    TGraph1* SavedGraph1 = nullptr;
    double SavedDrawScale = 0;
    TGraAtt Att;
    TQtCanvas C{200, 200};
    TGraph1 G{&C};
};

TEST_F(ArchiveBlockPng, NestedTurnedMirroredAndScaledInstances) {
    TJwsData d;
    d.DataDefaultSet();
    ASSERT_TRUE(d.AddEntPre());
    // ARROW: a shaft from the origin 10 along x and a head to 16.
    ASSERT_TRUE(d.AddBlkDef(0, 0, 0, 1, 1, 0, 0, 1, u"ARROW"));
    ASSERT_TRUE(d.AddBlkLine(0, 0, 0, 0, 1, 1, 0, 0, 0.0, 0.0, 10.0, 0.0));
    ASSERT_TRUE(d.AddBlkSolid(0, 0, 0, 0, 2, 1, 0, 0, 0, 10.0, -3.0, 16.0, 0.0, 10.0, 3.0));
    d.AddBlkDefPost(0);
    // PAIR: a circle of radius 3 at the origin, an arrow along x and one turned up from (0, 10),
    // and a text below.
    ASSERT_TRUE(d.AddBlkDef(0, 0, 0, 1, 1, 0, 0, 1, u"PAIR"));
    ASSERT_TRUE(d.AddBlkArc(1, 0, 0, 0, 3, 1, 0, 0x08, 0.0, 0.0, 3.0, 1.0, 0.0, 0.0, 0.0));
    ASSERT_TRUE(d.AddBlkBlock(1, 0, 0, 0, 1, 1, 0, 0, 0, 0.0, 0.0, 1.0, 1.0, 0.0));
    ASSERT_TRUE(d.AddBlkBlock(1, 0, 0, 0, 1, 1, 0, 0, 0, 0.0, 10.0, 1.0, 1.0, 90.0));
    ASSERT_TRUE(d.AddBlkMoji(1, 0, 0, 0, 1, 1, 0, 0, 0, 0.0, -8.0, 12.0, -8.0, 3.0, 4.0, 0.0, 0.0,
                             u"Sans", u"PAIR"));
    d.AddBlkDefPost(1);
    // BAND: a solid reaching far beyond any view, 3 high.
    ASSERT_TRUE(d.AddBlkDef(0, 0, 0, 1, 1, 0, 0, 1, u"BAND"));
    ASSERT_TRUE(d.AddBlkSolid(2, 0, 0, 0, 4, 1, 0, 0, 0, -1e7, 0.0, 1e7, 0.0, 1e7, 3.0, -1e7, 3.0));
    d.AddBlkDefPost(2);

    ASSERT_TRUE(d.AddEntBlock(0, 0, 0, 1, 1, 0, 0, 0, 10.0, 10.0, 1.0, 1.0, 0.0));
    ASSERT_TRUE(d.AddEntBlock(0, 0, 0, 1, 1, 0, 0, 0, 60.0, 20.0, 1.0, 1.0, 90.0));
    ASSERT_TRUE(d.AddEntBlock(0, 0, 0, 1, 1, 0, 0, 0, 90.0, 50.0, -1.0, 1.0, 0.0));
    ASSERT_TRUE(d.AddEntBlock(0, 0, 0, 1, 1, 0, 0, 1, 40.0, 50.0, 1.5, 1.5, 0.0));
    ASSERT_TRUE(d.AddEntBlock(0, 0, 0, 1, 1, 0, 0, 2, 0.0, 2.0, 1.0, 1.0, 0.0));
    ASSERT_TRUE(d.AddEntPost());
    ASSERT_EQ(d.EntBlockTreeN, 7);

    d.SetGAttLayer();
    DrawInstances(d);
    EXPECT_TRUE(C.SavePng((PngDir() / "archive-blocks.png").u16string()));

    // Placed as it is: shaft and head.
    EXPECT_EQ(At(15, 10), Blue);
    EXPECT_EQ(At(22, 10), Green);
    // Turned a quarter: up from (60, 20).
    EXPECT_EQ(At(60, 25), Blue);
    EXPECT_EQ(At(60, 32), Green);
    EXPECT_EQ(At(65, 20), White);
    // Mirrored: to the left of (90, 50), nothing to its right.
    EXPECT_EQ(At(85, 50), Blue);
    EXPECT_EQ(At(78, 50), Green);
    EXPECT_EQ(At(95, 50), White);
    // Scaled 1.5 with its nested arrows: the circle of radius 4.5, the arrow along x to 64, the
    // turned one from (40, 65) up to 89.
    EXPECT_TRUE(Near(44.5, 50, Red));
    EXPECT_TRUE(Near(40, 54.5, Red));
    EXPECT_EQ(At(50, 50), Blue);
    EXPECT_EQ(At(58, 50), Green);
    EXPECT_EQ(At(40, 72), Blue);
    EXPECT_EQ(At(40, 84), Green);
    EXPECT_EQ(At(45, 84), White);
    // The text under the pair, scaled: something is drawn in its box, nothing far below it.
    bool inked = false;
    for (double x = 40; x < 58; x += 0.5)
        for (double y = 38; y < 44; y += 0.5)
            inked = inked || At(x, y) != White;
    EXPECT_TRUE(inked);
    EXPECT_EQ(At(50, 30), White);
    // The band, filled across the whole view from points far outside it.
    EXPECT_EQ(At(1, 3.5), Magenta);
    EXPECT_EQ(At(99, 3.5), Magenta);
    EXPECT_EQ(At(50, 6.5), White);
}

} // namespace
} // namespace tarnuk
