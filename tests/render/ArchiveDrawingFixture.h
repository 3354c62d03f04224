#pragma once

// Records of the archive family and a symbol document drawn on the recording canvas of
// ShapeTest, with pens 1..9, a dashed line type 2, a folder of picture files the canvas can
// open, and the renderer, DrawScale and the work lists put back afterwards.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TestFolder.h"

#include "core/GraAtt.h"
#include "core/JwwTypes.h"
#include "core/SharedState.h"
#include "docs/JwsData.h"
#include "render/ArchiveDrawing.h"
#include "render/ShapeFixture.h"

namespace tarnuk {

inline TEntJwwAttr Attr(int32_t layer, int32_t penColor = 1, int32_t penStyle = 1,
                        int32_t penWidth = 0, uint16_t sFlg = 0) {
    TEntJwwAttr a;
    a.nLayer = static_cast<uint16_t>(layer % 16);
    a.nGLayer = static_cast<uint16_t>(layer / 16);
    a.nPenColor = static_cast<uint16_t>(penColor);
    a.nPenStyle = static_cast<uint8_t>(penStyle);
    a.nPenWidth = static_cast<uint16_t>(penWidth);
    a.sFlg = sFlg;
    return a;
}

inline TEntJwwLine JLine(double x1, double y1, double x2, double y2, TEntJwwAttr a = Attr(0)) {
    TEntJwwLine e;
    e.att = a;
    e.start_x = x1;
    e.start_y = y1;
    e.end_x = x2;
    e.end_y = y2;
    return e;
}

inline TEntJwwEnko JArc(double cx, double cy, double r, double s, double w, uint32_t full = 0,
                        TEntJwwAttr a = Attr(0)) {
    TEntJwwEnko e;
    e.att = a;
    e.start_x = cx;
    e.start_y = cy;
    e.dHankei = r;
    e.radKaishiKaku = s;
    e.radEnkoKaku = w;
    e.radKatamukiKaku = 0.25;
    e.dHenpeiRitsu = 0.5;
    e.bZenEnFlg = full;
    return e;
}

inline TEntJwwTen JTen(double x, double y, TEntJwwAttr a = Attr(0), uint32_t code = 0,
                       double rotation = 0, double scale = 1, uint32_t temporary = 0) {
    TEntJwwTen e;
    e.att = a;
    e.start_x = x;
    e.start_y = y;
    e.nCode = code;
    e.radKaitenKaku = rotation;
    e.dBairitsu = scale;
    e.bKariten = temporary;
    return e;
}

inline TEntJwwMoji JMoji(const Text& s, double x1 = 10, double y1 = 10, double x2 = 60,
                         double y2 = 10, TEntJwwAttr a = Attr(0), uint32_t type = 0, double w = 3,
                         double h = 4, double spacing = 0.5) {
    TEntJwwMoji e;
    e.att = a;
    e.start_x = x1;
    e.start_y = y1;
    e.end_x = x2;
    e.end_y = y2;
    e.nMojiShu = type;
    e.dSizeX = w;
    e.dSizeY = h;
    e.dKankaku = spacing;
    e.strFontName = u"Serif";
    e.str = s;
    return e;
}

inline TEntJwwSolid JSolid(std::vector<TDPoint> p, TEntJwwAttr a = Attr(0), uint32_t colour = 0) {
    TEntJwwSolid e;
    e.att = a;
    e.start_x = p[0].X;
    e.start_y = p[0].Y;
    e.end_x = p[1].X;
    e.end_y = p[1].Y;
    e.DPoint2_x = p[2].X;
    e.DPoint2_y = p[2].Y;
    e.DPoint3_x = p[3].X;
    e.DPoint3_y = p[3].Y;
    e.Color = colour;
    return e;
}

// A dimension from (10, 20) to (50, 20) with its text above, its auxiliary lines down to y 5 and
// end points at both ends; bSxfMode 1.
inline TEntJwwSunpo JSunpo() {
    TEntJwwSunpo e;
    e.Sen = JLine(10, 20, 50, 20, Attr(0, 1, 1));
    e.Moji = JMoji(u"40", 25, 21, 35, 21, Attr(0, 2), 0, 2, 3, 0);
    e.Ho1 = JLine(10, 5, 10, 22, Attr(0, 3, 1));
    e.Ho2 = JLine(50, 5, 50, 22, Attr(0, 3, 1));
    e.Te1 = JTen(10, 20, Attr(0, 4, 100), 3);
    e.Te2 = JTen(50, 20, Attr(0, 4, 100), 3);
    e.Kt1 = JTen(10, 5, Attr(0, 5));
    e.Kt2 = JTen(50, 5, Attr(0, 5));
    e.bSxfMode = 1;
    return e;
}

class ArchiveDrawingTest : public ShapeTest {
protected:
    void SetUp() override {
        ShapeTest::SetUp();
        SavedGraph1 = Graph1;
        SavedDrawScale = DrawScale;
        Graph1 = &G;
        for (int32_t pen = 1; pen <= 9; ++pen)
            Att.SetPen(pen, 0xFF000000u + 0x111111u * static_cast<uint32_t>(pen), 0.1 * pen, 0.4);
        Att.SetDashCount(1, 2); // line type 2: dashes of 4, gaps of 2
        Att.SetDash(1, 0, 4);
        Att.SetDash(1, 1, -2);
        Att.UpdateDashPeriod(1);
        Att.DimColor = 0xFF00FF00;
        Att.BackColor = 0xFFFFFFFE;
        Att.FixedColor = 0xFF0000FF;
        Doc.DataDefaultSet();
        Doc.BindImageFolder = Pictures.Name("bound") + u"/";
        Pictures.Folder("bound");
    }
    void TearDown() override {
        Graph1 = SavedGraph1;
        DrawScale = SavedDrawScale;
        ShapeTest::TearDown();
    }

    // A picture file that both canvases open with this size.
    Text Picture(const std::string& name, int32_t w = 40, int32_t h = 20) {
        const Text path = Pictures.Put(name);
        Images.push_back({path, {w, h}});
        Canvas.AddImage(path, w, h);
        return path;
    }

    // The log of what f draws on the test's renderer; pictures go without their serial numbers,
    // which count on from one drawing to the next.
    std::string Log(const std::function<void()>& f) {
        Canvas.Clear();
        f();
        return WithoutSerials(Canvas.Log());
    }
    // The log of what f draws on a fresh renderer of its own, passed to f.
    std::string Direct(const std::function<void(TGraph1&)>& f) {
        TRecordingCanvas canvas;
        for (const auto& [path, size] : Images)
            canvas.AddImage(path, size.first, size.second);
        TGraph1 g(&canvas);
        f(g);
        return WithoutSerials(canvas.Log());
    }
    static std::string WithoutSerials(const std::string& log) {
        std::string out;
        for (size_t i = 0; i < log.size(); ++i) {
            out += log[i];
            if (log[i] != '#') continue;
            while (i + 1 < log.size() && log[i + 1] >= '0' && log[i + 1] <= '9')
                ++i;
        }
        return out;
    }

    // Whether the log holds nothing but pen, brush and font settings: nothing reached the
    // canvas's drawing side.
    static bool NothingDrawn(const std::string& log) {
        for (const char* word : {"moveto", "lineto", "textout", "fillpolygon", "drawimage",
                                 "loadimage", "worldtransform"})
            if (log.find(word) != std::string::npos) return false;
        return true;
    }

    TGraph1* SavedGraph1 = nullptr;
    double SavedDrawScale = 0;
    testing::TTestFolder Pictures;
    std::vector<std::pair<Text, std::pair<int32_t, int32_t>>> Images;
    TJwsData Doc;
};

// One drawing call and the renderer calls it must give.
struct DrawCase {
    std::string name;
    std::function<void()> draw;
    std::function<void(TGraph1&)> expected;
};

} // namespace tarnuk
