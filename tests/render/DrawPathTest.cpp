// Whole documents drawn the fast way and the plain way on the recording canvas must give the same
// calls, one by one: in every view, with line types and pictures on and off, in creation order
// and by layer, turned, and again once the fast way's kept values are warm.

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KeptView.h"
#include "MixedDrawing.h"
#include "TestFolder.h"

#include "core/GraAtt.h"
#include "core/SharedState.h"
#include "docs/JcfData.h"
#include "docs/JwsData.h"
#include "docs/JwwData.h"
#include "render/ArchiveDrawing.h"
#include "render/Graph1.h"
#include "render/RecordingCanvas.h"

namespace tarnuk {
namespace {

using testing::MixedViews;
using testing::SetMixedView;

constexpr int32_t Width = 300, Height = 200;

class DrawPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        SavedGAtt = GAtt;
        SavedGraph1 = Graph1;
        SavedDrawScale = DrawScale;
        testing::LoadNewDrawingPens(Att);
        Picture = Folder.Put("halves.png");
    }
    void TearDown() override {
        GAtt = SavedGAtt;
        Graph1 = SavedGraph1;
        DrawScale = SavedDrawScale;
        WorldPoly.clear();
        WorldPolyCount = 0;
        ScreenPoly.clear();
        ScreenPolyCount = 0;
    }

    template <class Doc>
    void Build(Doc& d) {
        d.DataDefaultSet();
        ASSERT_TRUE(testing::BuildMixedDocument(d, Picture));
        d.GetMinMaxZahyo();
        d.SetGAttLayer();
    }

    // The calls `draw` gives on a new renderer and canvas of the path.
    std::vector<std::string> Calls(TDrawPath path, const std::function<void()>& draw) {
        TRecordingCanvas canvas;
        canvas.AddImage(Picture, 40, 20);
        TGraph1 g(&canvas, path);
        Graph1 = &g;
        draw();
        Graph1 = nullptr;
        return canvas.Calls();
    }

    // Draws both ways, the fast way twice (its kept values cold for the document, then warm),
    // and expects the same calls; counts the calls and the one-pixel lines.
    void ExpectSame(const std::function<void()>& draw) {
        const std::vector<std::string> fast = Calls(TDrawPath::Fast, draw);
        const std::vector<std::string> plain = Calls(TDrawPath::Plain, draw);
        const std::vector<std::string> again = Calls(TDrawPath::Fast, draw);
        ASSERT_EQ(fast.size(), plain.size());
        for (size_t i = 0; i < fast.size(); ++i)
            ASSERT_EQ(fast[i], plain[i]) << "call " << i << " of " << fast.size();
        EXPECT_EQ(again, plain);
        Drawn += plain.size();
        for (size_t i = 1; i < plain.size(); ++i) {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            if (std::sscanf(plain[i - 1].c_str(), "moveto %d %d", &x0, &y0) == 2 &&
                std::sscanf(plain[i].c_str(), "lineto %d %d", &x1, &y1) == 2 && x1 == x0 + 1 &&
                y1 == y0)
                ++Pixels;
        }
    }

    testing::TKeptView KeptView;
    TGraAtt* SavedGAtt = nullptr;
    TGraph1* SavedGraph1 = nullptr;
    double SavedDrawScale = 0;
    TGraAtt Att;
    testing::TTestFolder Folder;
    Text Picture;
    size_t Drawn = 0, Pixels = 0;
};

TEST_F(DrawPathTest, WholeDocumentsGiveTheSameCallsFastAndPlain) {
    TJwsData jws;
    TJwwData jww;
    TJcfData jcf;
    Build(jws);
    Build(jww);
    Build(jcf);
    for (const int32_t dispmode : {1, 0}) {
        Att.DispMode = dispmode;
        for (const testing::TMixedView& v : MixedViews()) {
            SCOPED_TRACE(std::string(v.name) + (dispmode ? ", line types" : ", plain lines"));
            SetMixedView(v, Width, Height);
            ExpectSame([&] { GLDrawALL(jws); });
            ExpectSame([&] { GLDrawALL(jww); });
            ExpectSame([&] { GLDrawALL(jcf); });
        }
    }
    // By layer, filtered and turned about the extents' centre, the view following the figure.
    Att.DispMode = 1;
    const auto around = [&](const TJwsData& d, double rot) {
        const double cx = (d.myMinWx + d.myMaxWx) / 2, cy = (d.myMinWy + d.myMaxWy) / 2;
        const double x = cx + (100 - cx) * std::cos(rot) - (75 - cy) * std::sin(rot);
        const double y = cy + (100 - cx) * std::sin(rot) + (75 - cy) * std::cos(rot);
        SetMixedView({"turned", x - 110, y - 80, 1.4}, Width, Height);
    };
    around(jws, 0.7);
    ExpectSame([&] { GLDrawALL3(jws, 2, -1, -1, true, true, true, 0.7); });
    around(jws, -2.1);
    ExpectSame([&] { GLDrawALL3(jww, 1, 0, -1, false, true, false, -2.1); });
    around(jws, 3.0);
    ExpectSame([&] { GLDrawALL3(jcf, 0, -1, -1, true, false, true, 3.0); });
    // Something of everything was drawn, many shapes as their one pixel.
    EXPECT_GT(Drawn, 20000u);
    EXPECT_GT(Pixels, 1000u);
}

} // namespace
} // namespace tarnuk
