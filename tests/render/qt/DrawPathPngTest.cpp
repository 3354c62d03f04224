// The fast and the plain drawing on the QPainter canvas must give the same picture, pixel by
// pixel: whole documents in every view, and the canvas's own calls (thin lines of every style
// from far outside, one-pixel lines, runs of lines, fills within and beyond the guard band).

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include "../../TestFolder.h"
#include "../KeptView.h"
#include "../MixedDrawing.h"
#include "PngOutput.h"

#include "core/Colors.h"
#include "core/GraAtt.h"
#include "core/SharedState.h"
#include "docs/JwsData.h"
#include "docs/JwwData.h"
#include "render/ArchiveDrawing.h"
#include "render/Graph1.h"
#include "render/qt/QtCanvas.h"

namespace tarnuk {
namespace {

using testing::PngDir;

constexpr int32_t Width = 300, Height = 200;

// The number of pixels in which the two pictures differ (all of them when the sizes differ).
int64_t Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return int64_t{a.width()} * a.height() + 1;
    int64_t n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++n;
    return n;
}

// The pixels that are not the background.
int64_t Inked(const QImage& a, QRgb background) {
    int64_t n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != background) ++n;
    return n;
}

// Expects the same picture from both canvases and leaves it in the build folder as
// draw-path-<name>.png; on a difference the fast one is left beside it as -fast.png.
void ExpectSamePicture(const TQtCanvas& fast, const TQtCanvas& plain, std::string name) {
    for (char& c : name)
        if (c == ' ' || c == ',') c = '-';
    const int64_t differing = Differing(fast.Image(), plain.Image());
    EXPECT_EQ(differing, 0) << name;
    plain.SavePng((PngDir() / ("draw-path-" + name + ".png")).u16string());
    if (differing != 0) fast.SavePng((PngDir() / ("draw-path-" + name + "-fast.png")).u16string());
}

class DrawPathPng : public ::testing::Test {
protected:
    void SetUp() override {
        SavedGAtt = GAtt;
        SavedGraph1 = Graph1;
        SavedDrawScale = DrawScale;
        testing::LoadNewDrawingPens(Att);
        // A picture of a red left half and a blue right half.
        QImage halves(40, 20, QImage::Format_RGB32);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                halves.setPixel(x, y, x < 20 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
        ASSERT_TRUE(halves.save(QString::fromStdString(Folder.Path("halves.png").string()), "PNG"));
        Picture = Folder.Name("halves.png");
    }
    void TearDown() override {
        GAtt = SavedGAtt;
        Graph1 = SavedGraph1;
        DrawScale = SavedDrawScale;
        WorldPoly.clear();
        WorldPolyCount = 0;
    }

    // Draws with a renderer and canvas of each path and expects the same picture; gives the
    // number of pixels drawn.
    int64_t ExpectSameDrawing(const std::string& name, const std::function<void()>& draw) {
        const int32_t background = ArgbToColorRef(GAtt->BackColor);
        TQtCanvas fast(Width, Height, background, TDrawPath::Fast);
        TQtCanvas plain(Width, Height, background, TDrawPath::Plain);
        for (TQtCanvas* c : {&fast, &plain}) {
            TGraph1 g(c, c->Path());
            Graph1 = &g;
            draw();
            Graph1 = nullptr;
        }
        ExpectSamePicture(fast, plain, name);
        return Inked(plain.Image(), TQtCanvas(1, 1, background).Image().pixel(0, 0));
    }

    testing::TKeptView KeptView;
    TGraAtt* SavedGAtt = nullptr;
    TGraph1* SavedGraph1 = nullptr;
    double SavedDrawScale = 0;
    TGraAtt Att;
    testing::TTestFolder Folder;
    Text Picture;
};

TEST_F(DrawPathPng, WholeDocumentsGiveTheSamePixelsFastAndPlain) {
    TJwsData jws;
    TJwwData jww;
    for (TArchiveBody* d : {static_cast<TArchiveBody*>(&jws), static_cast<TArchiveBody*>(&jww)})
        d->BindImageFolder = Folder.Name("") + u"/";
    jws.DataDefaultSet();
    jww.DataDefaultSet();
    ASSERT_TRUE(testing::BuildMixedDocument(jws, Picture));
    ASSERT_TRUE(testing::BuildMixedDocument(jww, Picture));
    jws.GetMinMaxZahyo();
    jww.GetMinMaxZahyo();
    int64_t inked = 0;
    for (const int32_t dispmode : {1, 0}) {
        Att.DispMode = dispmode;
        for (const testing::TMixedView& v : testing::MixedViews()) {
            testing::SetMixedView(v, Width, Height);
            const std::string name = std::string(v.name) + (dispmode ? "" : ", plain lines");
            jws.SetGAttLayer();
            inked += ExpectSameDrawing(name + " jws", [&] { GLDrawALL(jws); });
            jww.SetGAttLayer();
            inked += ExpectSameDrawing(name + " jww", [&] { GLDrawALL(jww); });
        }
    }
    EXPECT_GT(inked, 20000);
}

// Random canvas calls, each made on both canvases.
TEST(DrawPathCanvas, CanvasCallsGiveTheSamePixelsFastAndPlain) {
    std::mt19937_64 random(5);
    const auto between = [&](int64_t a, int64_t b) {
        return static_cast<int32_t>(a + static_cast<int64_t>(random() % uint64_t(b - a + 1)));
    };
    TQtCanvas fast(120, 80, 0xFFFFFF, TDrawPath::Fast);
    TQtCanvas plain(120, 80, 0xFFFFFF, TDrawPath::Plain);
    const TPenStyle styles[] = {TPenStyle::Solid, TPenStyle::Dash, TPenStyle::Dot,
                                TPenStyle::DashDot, TPenStyle::DashDotDot};
    for (int i = 0; i < 4000; ++i) {
        const int32_t colour = between(0, 0xFFFFFF);
        const TPenStyle style = styles[random() % std::size(styles)];
        const int32_t width = i % 50 == 0 ? between(2, 5) : 1;
        // Mostly near the picture, some from far outside it and from the ends of the range.
        const auto coordinate = [&](int32_t size) {
            switch (random() % 8) {
            case 0:
                return between(-2000000000, 2000000000);
            case 1:
                return between(-5000, 5000);
            default:
                return between(-10, size + 10);
            }
        };
        std::vector<TCanvasPoint> run;
        for (int k = between(2, 6); k > 0; --k)
            run.push_back({coordinate(120), coordinate(80)});
        if (i % 3 == 0) {
            // A one-pixel line somewhere in the run, so also where a pattern is off.
            const size_t k = 1 + random() % (run.size() - 1);
            run[k] = {run[k - 1].X + 1, run[k - 1].Y};
        }
        std::vector<TGPPointF> polygon;
        for (int k = between(3, 7); k > 0; --k)
            polygon.push_back({static_cast<float>(coordinate(120)) + 0.25f,
                               static_cast<float>(coordinate(80)) - 0.5f});
        for (TQtCanvas* c : {&fast, &plain}) {
            c->SetPen(colour, style, width);
            c->SetFillColor(0xFF000000u | static_cast<uint32_t>(colour ^ 0x808080));
            switch (i % 4) {
            case 0:
                c->Polyline(run);
                break;
            case 1:
                c->MoveTo(run[0].X, run[0].Y);
                for (size_t k = 1; k < run.size(); ++k)
                    c->LineTo(run[k].X, run[k].Y);
                break;
            case 2:
                c->FillPolygon(polygon);
                c->Polyline(run);
                break;
            default:
                // One-pixel lines after a long one, across the pattern's runs.
                c->MoveTo(run[0].X, run[0].Y);
                c->LineTo(run[1].X, run[1].Y);
                for (int k = 0; k < 3; ++k)
                    c->LineTo(run[1].X + k + 1, run[1].Y);
                break;
            }
        }
        if (i % 500 == 499) {
            ASSERT_EQ(Differing(fast.Image(), plain.Image()), 0) << "call " << i;
        }
    }
    ExpectSamePicture(fast, plain, "canvas calls");
    EXPECT_GT(Inked(plain.Image(), qRgb(255, 255, 255)), 5000);
}

} // namespace
} // namespace tarnuk
