// The whole-document drawings of the three archive documents on the recording canvas: each
// drawing is compared with the per-record drawing calls it stands for, made directly on a
// renderer of their own, or, for the orders, with the sequence of lines it draws; a document read
// on another thread is compared with the same document read on the drawing thread.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TestFolder.h"

#include "core/GraAtt.h"
#include "core/JwwTypes.h"
#include "core/SharedState.h"
#include "docs/EntityLists.h"
#include "docs/JcfData.h"
#include "docs/JwsData.h"
#include "docs/JwwData.h"
#include "render/ArchiveDrawing.h"
#include "render/ShapeFixture.h"

namespace tarnuk {
namespace {

constexpr int32_t White = 0xFFFFFF;
constexpr int32_t Red = 0x0000FF; // Windows colour values
constexpr uint8_t KeepLayers = 0x40;

TEntJwwAttr A(uint16_t group = 0, uint16_t layer = 0, uint16_t color = 1, uint8_t style = 1) {
    TEntJwwAttr a;
    a.nPenStyle = style;
    a.nPenColor = color;
    a.nLayer = layer;
    a.nGLayer = group;
    return a;
}

TEntJwwLine Line(double x1, double y1, double x2, double y2, TEntJwwAttr a = A()) {
    return {a, x1, y1, x2, y2};
}

// A vertical line at x from y to y + 10: the orders are read off the x of its moveto.
TEntJwwLine Bar(double x, TEntJwwAttr a = A(), double y = 10) {
    return Line(x, y, x, y + 10, a);
}

TEntJwwEnko Arc(double cx, double cy, double r, TEntJwwAttr a = A()) {
    TEntJwwEnko e;
    e.att = a;
    e.start_x = cx;
    e.start_y = cy;
    e.dHankei = r;
    e.radKaishiKaku = 0.5;
    e.radEnkoKaku = 2;
    e.dHenpeiRitsu = 1;
    return e;
}

TEntJwwTen Point(double x, double y, TEntJwwAttr a = A(), uint32_t temporary = 0) {
    TEntJwwTen e;
    e.att = a;
    e.start_x = x;
    e.start_y = y;
    e.bKariten = temporary;
    e.dBairitsu = 1;
    return e;
}

TEntJwwMoji Moji(double x1, double y1, double x2, double y2, const Text& s = u"AB",
                 TEntJwwAttr a = A()) {
    TEntJwwMoji e;
    e.att = a;
    e.start_x = x1;
    e.start_y = y1;
    e.end_x = x2;
    e.end_y = y2;
    e.nMojiShu = 1;
    e.dSizeX = e.dSizeY = 3;
    e.strFontName = u"ＭＳ ゴシック";
    e.str = s;
    return e;
}

TEntJwwMoji Picture(double x, double y, TEntJwwAttr a = A()) {
    return Moji(x, y, x + 10, y, u"^@BMpicture.png,10,5", a);
}

// A square of side 10 from (x, y).
TEntJwwSolid Solid(double x, double y, TEntJwwAttr a = A()) {
    TEntJwwSolid e;
    e.att = a;
    e.start_x = x;
    e.start_y = y;
    e.end_x = x + 10;
    e.end_y = y;
    e.DPoint2_x = x + 10;
    e.DPoint2_y = y + 10;
    e.DPoint3_x = x;
    e.DPoint3_y = y + 10;
    return e;
}

TEntJwwSunpo Dim(double x1, double x2, double y, TEntJwwAttr a = A(), TEntJwwAttr sen = A(),
                 TEntJwwAttr moji = A()) {
    TEntJwwSunpo e;
    e.att = a;
    e.Sen = Line(x1, y, x2, y, sen);
    e.Moji = Moji((x1 + x2) / 2 - 3, y + 1, (x1 + x2) / 2 + 3, y + 1, u"10", moji);
    return e;
}

TEntJwwBlock Insert(uint32_t number, double x, double y, TEntJwwAttr a = A()) {
    TEntJwwBlock b;
    b.att = a;
    b.DPKijunTen_x = x;
    b.DPKijunTen_y = y;
    b.dBairitsuX = b.dBairitsuY = 1;
    b.nNumber = number;
    return b;
}

// Appends a record and its creation-order entry to the lists.
template <class R>
void Append(const TEntityLists& l, std::vector<R>& array, int32_t& count, int32_t kind,
            const R& e) {
    array.resize(static_cast<size_t>(count));
    array.push_back(e);
    l.no.resize(static_cast<size_t>(l.noN));
    l.no.push_back({kind, count++});
    ++l.noN;
}
void Put(const TEntityLists& l, const TEntJwwLine& e) {
    Append(l, l.line, l.lineN, EntTypeLine, e);
}
void Put(const TEntityLists& l, const TEntJwwEnko& e) {
    Append(l, l.enko, l.enkoN, EntTypeEnko, e);
}
void Put(const TEntityLists& l, const TEntJwwTen& e) {
    Append(l, l.ten, l.tenN, EntTypeTen, e);
}
void Put(const TEntityLists& l, const TEntJwwMoji& e) {
    Append(l, l.moji, l.mojiN, EntTypeMoji, e);
}
void Put(const TEntityLists& l, const TEntJwwSunpo& e) {
    Append(l, l.sunpo, l.sunpoN, EntTypeSunpo, e);
}
void Put(const TEntityLists& l, const TEntJwwSolid& e) {
    Append(l, l.solid, l.solidN, EntTypeSolid, e);
}
void Put(const TEntityLists& l, const TEntJwwBlock& e) {
    Append(l, l.block, l.blockN, EntTypeBlock, e);
}

// A new definition numbered `number`; its members are put through MemberLists.
template <class Doc>
TEntJwwBlockDef& Define(Doc& d, uint32_t number) {
    TEntJwwBlockDef def;
    def.nNumber = number;
    d.EntBlockDef.resize(static_cast<size_t>(d.EntBlockDefN));
    d.EntBlockDef.push_back(def);
    ++d.EntBlockDefN;
    d.Enthd.n2 = d.EntBlockDefN;
    return d.EntBlockDef.back();
}

// The transform a drawing in display order gives a top-level record at rotation 0.
constexpr double Id[6] = {0, 0, 1, 0, 0, 1};

class ArchiveDocumentDrawing : public ShapeTest {
protected:
    void SetUp() override {
        ShapeTest::SetUp();
        InitJwwDefaults();
        SavedGraph1 = Graph1;
        SavedDrawScale = DrawScale;
        for (int32_t pen = 1; pen <= 9; ++pen)
            Att.SetPen(pen, 0xFF000000u + 0x111111u * static_cast<uint32_t>(pen), 0.5, 0.4);
        Att.BackColor = 0xFFFFFFFF;
        Jws.DataDefaultSet();
        Jww.DataDefaultSet();
        Jcf.DataDefaultSet();
    }
    void TearDown() override {
        Graph1 = SavedGraph1;
        DrawScale = SavedDrawScale;
        ShapeTest::TearDown();
    }

    // What f draws on a renderer of its own, Graph1 while f runs.
    static std::string Drawn(const std::function<void()>& f) {
        TRecordingCanvas canvas;
        TGraph1 g(&canvas);
        TGraph1* const kept = Graph1;
        Graph1 = &g;
        f();
        Graph1 = kept;
        return canvas.Log();
    }

    // The x of every moveto of a log, in order.
    static std::vector<int> MoveXs(const std::string& log) {
        std::vector<int> xs;
        size_t at = 0;
        while ((at = log.find("moveto ", at)) != std::string::npos) {
            int x = 0, y = 0;
            if (std::sscanf(log.c_str() + at, "moveto %d %d", &x, &y) == 2) xs.push_back(x);
            at += 7;
        }
        return xs;
    }

    static size_t Count(const std::string& log, const std::string& call) {
        size_t n = 0;
        for (size_t at = log.find(call); at != std::string::npos; at = log.find(call, at + 1))
            ++n;
        return n;
    }

    static void Brush() { Graph1->SetBrush(White, 0); }
    static void Mark(double x, double y) {
        Graph1->SetPen(Red, 0, 2);
        Graph1->DrawEllipse(x, y, 5 / ViewZoom, 1, 0);
    }

    TGraph1* SavedGraph1 = nullptr;
    double SavedDrawScale = 0;
    TJwsData Jws;
    TJwwData Jww;
    TJcfData Jcf;
};

// One of every kind, a picture and a solid created after a line, and two instances of a
// definition holding a line and a solid.
template <class Doc>
void FillEveryKind(Doc& d) {
    const TEntityLists top = d.Entities();
    Put(top, Line(10, 10, 20, 10));
    Put(top, Picture(30, 70));
    Put(top, Solid(40, 40));
    Put(top, Moji(10, 50, 30, 50));
    Put(top, Arc(70, 30, 10));
    Put(top, Point(80, 80));
    Put(top, Dim(10, 40, 90));
    TEntJwwBlockDef& def = Define(d, 1);
    Put(MemberLists(def), Line(0, 0, 5, 0, A(0, 1)));
    Put(MemberLists(def), Solid(0, 2, A(0, 1)));
    Put(top, Insert(1, 60, 60));
    Put(top, Insert(1, 20, 20));
    ASSERT_TRUE(d.MakeBlockTree());
    ASSERT_EQ(d.EntBlockTreeN, 2);
}

// What GLDrawALL gives for FillEveryKind, made record by record.
template <class Doc>
void EveryKindDrawn(const Doc& d, bool dispmode) {
    const auto& top = d.Entities();
    if (dispmode) Graph1->ResetDashPhase();
    GLDrawImage(d, dispmode, 0, top.moji[0]);
    GLDrawSolid(d, dispmode, 0, top.solid[0]);
    Graph1->SetBrush(White, 0);
    GLDrawLine(d, dispmode, 0, top.line[0]);
    GLDrawMoji(d, dispmode, 0, top.moji[1]);
    GLDrawEnko(d, dispmode, 0, top.enko[0]);
    GLDrawTen(d, dispmode, 0, top.ten[0]);
    GLDrawSunpo(d, dispmode, true, 0, top.sunpo[0]);
    const TEntJwwBlockDef& def = d.EntBlockDef[0];
    for (int k = 0; k < 2; ++k) {
        const TEntJwwBlockTree& n = d.EntBlockTree[static_cast<size_t>(k)];
        GLDrawSolid2(d, dispmode, 0, def.mSolid[0], false, 1, n.x, n.y, n.r1, n.r2, n.r3, n.r4);
        Graph1->SetBrush(White, 0);
        GLDrawLine2(d, dispmode, 0, def.mLine[0], false, 1, n.x, n.y, n.r1, n.r2, n.r3, n.r4);
    }
}

TEST_F(ArchiveDocumentDrawing, PicturesAndSolidsFirstThenCreationOrderThenInstances) {
    FillEveryKind(Jws);
    FillEveryKind(Jww);
    FillEveryKind(Jcf);
    // The instances lie where the tree puts them, one after the other.
    EXPECT_EQ(Jws.EntBlockTree[0].x, 60);
    EXPECT_EQ(Jws.EntBlockTree[1].x, 20);
    for (uint8_t dispMode : {0, 1}) {
        SCOPED_TRACE(dispMode);
        Att.DispMode = dispMode;
        const bool dm = dispMode != 0;
        EXPECT_EQ(Drawn([&] { GLDrawALL(Jws); }), Drawn([&] { EveryKindDrawn(Jws, dm); }));
        EXPECT_EQ(Drawn([&] { GLDrawALL(Jww); }), Drawn([&] { EveryKindDrawn(Jww, dm); }));
        EXPECT_EQ(Drawn([&] { GLDrawALL(Jcf); }), Drawn([&] { EveryKindDrawn(Jcf, dm); }));
    }
    // The solid, created after the line, is filled before the line is drawn.
    const std::string log = Drawn([&] { GLDrawALL(Jws); });
    EXPECT_LT(log.find("fillpolygon"), log.find("moveto 10 90")) << log;
}

// One top-level record (or instance) and the GAtt settings that decide whether it is drawn.
struct FilterCase {
    const char* name;
    std::function<void(TJwsData&, TGraAtt&)> setup;
    // The drawing expected of the document, after the first pass's white brush.
    std::function<void(const TJwsData&)> expected;
};

TEST_F(ArchiveDocumentDrawing, FiltersOfTheWholeDrawing) {
    const auto line = [](const TJwsData& d) { GLDrawLine(d, false, 0, d.EntLine[0]); };
    const auto nothing = [](const TJwsData&) {};
    const auto put = [](auto e) { return [e](TJwsData& d, TGraAtt&) { Put(d.Entities(), e); }; };
    const auto hide = [](int32_t layer, auto e) {
        return [layer, e](TJwsData& d, TGraAtt& g) {
            g.SetLayerModeScale(layer, 3, 1);
            Put(d.Entities(), e);
        };
    };
    const std::vector<FilterCase> cases = {
        {"a line on a visible layer", put(Bar(10, A(1, 2))), line},
        {"a line on hidden layer 0x12", hide(0x12, Bar(10, A(1, 2))), nothing},
        {"another layer hidden", hide(0x21, Bar(10, A(1, 2))), line},
        {"a line on a dimmed layer",
         [](TJwsData& d, TGraAtt& g) {
             g.SetLayerModeScale(0x12, 2, 1);
             Put(d.Entities(), Bar(10, A(1, 2)));
         },
         line},
        {"a line of line type 9", put(Bar(10, A(0, 0, 1, 9))), nothing},
        {"a line of pen colour 9", put(Bar(10, A(0, 0, 9, 1))), nothing},
        {"a line of line type 9 with auxiliaries shown",
         [](TJwsData& d, TGraAtt& g) {
             g.ShowAuxiliary = 1;
             Put(d.Entities(), Bar(10, A(0, 0, 1, 9)));
         },
         line},
        {"an arc of line type 9", put(Arc(50, 50, 10, A(0, 0, 1, 9))), nothing},
        {"a point of pen colour 9", put(Point(50, 50, A(0, 0, 9, 1))), nothing},
        {"a point of line type 9 counts by its colour", put(Point(50, 50, A(0, 0, 1, 9))),
         [](const TJwsData& d) { GLDrawTen(d, false, 0, d.EntTen[0]); }},
        {"a temporary point", put(Point(50, 50, A(), 1)),
         [](const TJwsData& d) { GLDrawTen(d, false, 0, d.EntTen[0]); }},
        {"a text of pen colour 9", put(Moji(10, 50, 30, 50, u"AB", A(0, 0, 9, 1))), nothing},
        {"a text of line type 9 counts by its colour",
         put(Moji(10, 50, 30, 50, u"AB", A(0, 0, 1, 9))),
         [](const TJwsData& d) { GLDrawMoji(d, false, 0, d.EntMoji[0]); }},
        {"a text whose start and end coincide", put(Moji(10, 50, 10, 50)), nothing},
        {"a text from (0, 0) to (0.01, 0.01)", put(Moji(0, 0, 0.01, 0.01)), nothing},
        {"a text from (0, 0) to (0.01, 0.02)", put(Moji(0, 0, 0.01, 0.02)),
         [](const TJwsData& d) { GLDrawMoji(d, false, 0, d.EntMoji[0]); }},
        {"a text on a hidden layer", hide(5, Moji(10, 50, 30, 50, u"AB", A(0, 5))), nothing},
        {"a solid of pen colour 9", put(Solid(10, 10, A(0, 0, 9, 1))), nothing},
        {"a picture of pen colour 9", put(Picture(10, 10, A(0, 0, 9, 1))), nothing},
        {"a picture on a hidden layer", hide(0x30, Picture(10, 10, A(3, 0))), nothing},
        // The whole of a dimension is not auxiliary: it is drawn, its parts filtered by hojof.
        {"a dimension of line type and colour 9", put(Dim(10, 40, 50, A(0, 0, 9, 9))),
         [](const TJwsData& d) { GLDrawSunpo(d, false, true, 0, d.EntSunpo[0]); }},
        {"a dimension on a hidden layer", hide(7, Dim(10, 40, 50, A(0, 7))), nothing},
        {"a dimension whose line lies on a hidden layer", hide(7, Dim(10, 40, 50, A(), A(0, 7))),
         [](const TJwsData& d) { GLDrawSunpo(d, false, true, 0, d.EntSunpo[0]); }},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        TJwsData d;
        d.DataDefaultSet();
        Att.ResetLayers();
        Att.ShowAuxiliary = 0;
        c.setup(d, Att);
        EXPECT_EQ(Drawn([&] { GLDrawALL(d); }), Drawn([&] {
                      Brush();
                      c.expected(d);
                  }));
    }
}

TEST_F(ArchiveDocumentDrawing, PictureTextsAreNeverDrawnAsTexts) {
    // With and without a comma: the first pass hands both to the picture drawing, the second
    // pass neither to the text drawing.
    for (const Text& s : {Text(u"^@BMpicture.png,10,5"), Text(u"^@BMpicture.png")}) {
        TJwsData d;
        d.DataDefaultSet();
        Put(d.Entities(), Moji(10, 10, 20, 10, s));
        EXPECT_EQ(Drawn([&] { GLDrawALL(d); }), Drawn([&] {
                      GLDrawImage(d, false, 0, d.EntMoji[0]);
                      Brush();
                  }));
    }
}

TEST_F(ArchiveDocumentDrawing, DimensionsGetTheAuxiliarySwitchAsHojof) {
    // A dimension line of line type 9 and a text of pen colour 9.
    Put(Jws.Entities(), Dim(10, 40, 50, A(), A(0, 0, 1, 9), A(0, 0, 9, 1)));
    const TEntJwwSunpo& e = Jws.EntSunpo[0];
    const auto whole = [&](bool hojof) {
        return Drawn([&] {
            Brush();
            GLDrawSunpo(Jws, false, hojof, 0, e);
        });
    };
    const auto turned = [&](bool hojof) {
        return Drawn([&] {
            Brush();
            GLDrawSunpo2(Jws, false, hojof, 0, e, true, 1, Id[0], Id[1], Id[2], Id[3], Id[4],
                         Id[5]);
        });
    };
    ASSERT_NE(whole(true), whole(false));
    Att.ShowAuxiliary = 0;
    EXPECT_EQ(Drawn([&] { GLDrawALL(Jws); }), whole(true));
    EXPECT_EQ(Drawn([&] { GLDrawALL3(Jws, 0, -1, -1, true, true, true, 0); }), turned(true));
    EXPECT_EQ(Drawn([&] { GLDrawALL3(Jws, 0, -1, -1, true, false, true, 0); }), turned(false));
    Att.ShowAuxiliary = 1;
    EXPECT_EQ(Drawn([&] { GLDrawALL(Jws); }), whole(false));
    EXPECT_EQ(Drawn([&] { GLDrawALL3(Jws, 0, -1, -1, true, true, true, 0); }), turned(false));

    // Parts on a hidden layer, of a dimension on a visible one, are drawn in the background.
    TJwsData d;
    d.DataDefaultSet();
    Put(d.Entities(), Dim(10, 40, 50, A(), A(0, 7)));
    Att.SetLayerModeScale(7, 3, 1);
    const std::string log = Drawn([&] { GLDrawALL(d); });
    EXPECT_NE(log.find("setpen 0x00FFFFFF"), std::string::npos) << log;
}

// A definition with a member on the visible layer 1 and one on the hidden layer 2, inserted on
// the hidden layer 3, with or without the bit that keeps the members' layers.
void HiddenInstance(TJwsData& d, TGraAtt& g, bool keepLayers) {
    TEntJwwBlockDef& def = Define(d, 1);
    Put(MemberLists(def), Bar(10, A(0, 1)));
    Put(MemberLists(def), Bar(20, A(0, 2)));
    Put(d.Entities(), Insert(1, 0, 50, A(0, 3, 1, keepLayers ? 1 | KeepLayers : 1)));
    ASSERT_TRUE(d.MakeBlockTree());
    g.SetLayerModeScale(2, 3, 1);
    g.SetLayerModeScale(3, 3, 1);
}

TEST_F(ArchiveDocumentDrawing, InstanceOnAHiddenLayer) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        TJwsData d;
        d.DataDefaultSet();
        Att.ResetLayers();
        HiddenInstance(d, Att, keep);
        // The whole drawing shows the member on the visible layer either way.
        EXPECT_EQ(MoveXs(Drawn([&] { GLDrawALL(d); })), std::vector<int>{10});
        // In display order with hidden layers left out: nothing without the bit, the visible
        // member with it; with hidden layers drawn, both members.
        EXPECT_EQ(MoveXs(Drawn([&] { GLDrawALL3(d, 0, -1, -1, true, true, true, 0); })),
                  keep ? std::vector<int>{10} : std::vector<int>{});
        EXPECT_EQ(MoveXs(Drawn([&] { GLDrawALL3(d, 1, -1, -1, true, true, true, 0); })),
                  keep ? std::vector<int>{10} : std::vector<int>{});
        EXPECT_EQ(MoveXs(Drawn([&] { GLDrawALL3(d, 0, -1, -1, false, true, true, 0); })),
                  (std::vector<int>{10, 20}));
    }
}

TEST_F(ArchiveDocumentDrawing, BasePointMarkOfSymbolAndJcfDocuments) {
    Jws.Enthd.BasePoint_x = Jcf.Enthd.BasePoint_x = 30;
    Jws.Enthd.BasePoint_y = Jcf.Enthd.BasePoint_y = 40;
    const std::string brush = Drawn([] { Brush(); });
    const std::string marked = Drawn([] {
        Brush();
        Mark(30, 40);
    });
    struct Case {
        const char* name;
        uint8_t show;
        std::function<void()> draw;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"symbol document", 1, [&] { GLDrawALL(Jws); }, marked},
        {".jcf document", 1, [&] { GLDrawALL(Jcf); }, marked},
        {"drawing document draws none", 1, [&] { GLDrawALL(Jww); }, brush},
        {"switch 0", 0, [&] { GLDrawALL(Jws); }, brush},
        {"switch 2 is not 1", 2, [&] { GLDrawALL(Jcf); }, brush},
        {"symbol document in display order", 1,
         [&] { GLDrawALL3(Jws, 0, -1, -1, true, true, true, 0); }, marked},
        {".jcf document in display order", 1,
         [&] { GLDrawALL3(Jcf, 2, 5, 5, true, true, true, 0); }, marked},
        {"drawing document in display order", 1,
         [&] { GLDrawALL3(Jww, 0, -1, -1, true, true, true, 0); }, brush},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Att.ShowBasePoint = c.show;
        EXPECT_EQ(Drawn(c.draw), c.expected);
    }
    // The radius is 5 pixels at any zoom.
    SetView(2);
    Att.ShowBasePoint = 1;
    EXPECT_EQ(Drawn([&] { GLDrawALL(Jws); }), Drawn([] {
                  Brush();
                  Graph1->SetPen(Red, 0, 2);
                  Graph1->DrawEllipse(30, 40, 2.5, 1, 0);
              }));
}

// Bars on the layers 0, 1, 15, 16, 0x30, 0x37, 0x3F and 0xFF (group 16 x + layer), each at its
// own x.
struct LayerBar {
    int32_t layer;
    int x;
};
const std::vector<LayerBar> LayerBars = {{0x37, 5}, {0xFF, 15}, {0, 25},  {0x3F, 35},
                                         {16, 45},  {1, 55},    {15, 65}, {0x30, 75}};

TEST_F(ArchiveDocumentDrawing, DisplayOrderByLayer) {
    for (const LayerBar& b : LayerBars)
        Put(Jws.Entities(),
            Bar(b.x, A(static_cast<uint16_t>(b.layer / 16), static_cast<uint16_t>(b.layer % 16))));
    struct Case {
        const char* name;
        int32_t dsporder, lay1, lay2;
        std::vector<int> xs;
        size_t passes;
    };
    const std::vector<Case> cases = {
        {"one pass in creation order", 0, -1, -1, {5, 15, 25, 35, 45, 55, 65, 75}, 1},
        {"ascending layers", 1, -1, -1, {25, 55, 65, 45, 75, 5, 35, 15}, 256},
        {"any other order is ascending", 7, -1, -1, {25, 55, 65, 45, 75, 5, 35, 15}, 256},
        {"descending layers", 2, -1, -1, {15, 35, 5, 75, 45, 65, 55, 25}, 256},
        {"group 3 descending", 2, 3, -1, {35, 5, 75}, 16},
        {"layer 15 of every group ascending", 1, -1, 15, {65, 35, 15}, 16},
        {"layer 7 of group 3", -3, 3, 7, {5}, 1},
        {"one pass, group 0", 0, 0, -1, {25, 55, 65}, 1},
        {"one pass, layer 0", 0, -1, 0, {25, 45, 75}, 1},
        {"one pass, any negative choice takes all", 0, -2, -7, {5, 15, 25, 35, 45, 55, 65, 75}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string log =
            Drawn([&] { GLDrawALL3(Jws, c.dsporder, c.lay1, c.lay2, true, true, true, 0); });
        EXPECT_EQ(MoveXs(log), c.xs);
        EXPECT_EQ(Count(log, "setbrush 0x00FFFFFF 0\n"), c.passes);
    }
}

TEST_F(ArchiveDocumentDrawing, DisplayOrderLayerChoicesOutsideTheTableDrawNothing) {
    for (const LayerBar& b : LayerBars)
        Put(Jws.Entities(),
            Bar(b.x, A(static_cast<uint16_t>(b.layer / 16), static_cast<uint16_t>(b.layer % 16))));
    // An entity whose group lies past the 16 groups: group 19 is layer index 0x130.
    Put(Jws.Entities(), Bar(85, A(19, 0)));
    EXPECT_EQ(MoveXs(Drawn([&] { GLDrawALL3(Jws, 0, -1, -1, true, true, true, 0); })).size(), 9u);
    Jws.Enthd.BasePoint_x = 50;
    Jws.Enthd.BasePoint_y = 50;
    Att.ShowBasePoint = 1;
    const std::string markOnly = Drawn([] { Mark(50, 50); });
    struct Case {
        int32_t dsporder, lay1, lay2;
    };
    for (const Case& c : {Case{0, 16, -1}, Case{0, 19, -1}, Case{1, -1, 16}, Case{1, -2, -1},
                          Case{2, -1, -5}, Case{1, 3, 100}}) {
        SCOPED_TRACE(::testing::Message() << c.dsporder << " " << c.lay1 << " " << c.lay2);
        EXPECT_EQ(Drawn([&] { GLDrawALL3(Jws, c.dsporder, c.lay1, c.lay2, true, true, true, 0); }),
                  markOnly);
    }
}

TEST_F(ArchiveDocumentDrawing, DisplayOrderLayerFilterTakesInstancesByNodeOrMember) {
    const TEntityLists top = Jws.Entities();
    Put(top, Bar(5, A(2, 0)));
    Put(top, Bar(10, A(2, 5)));
    Put(top, Bar(15, A(0, 2)));
    Put(top, Bar(20, A(3, 2)));
    // Definition 1: members of groups 0 and 7; definition 2: members of groups 2 and 4.
    TEntJwwBlockDef& one = Define(Jws, 1);
    Put(MemberLists(one), Bar(30, A(0, 0)));
    Put(MemberLists(one), Bar(35, A(7, 0)));
    TEntJwwBlockDef& two = Define(Jws, 2);
    Put(MemberLists(two), Bar(40, A(2, 1)));
    Put(MemberLists(two), Bar(45, A(4, 1)));
    Put(top, Insert(1, 0, 50, A(2, 3)));                    // node in group 2: both members
    Put(top, Insert(2, 0, 50, A(5, 0, 1, 1 | KeepLayers))); // members by their own groups
    Put(top, Insert(1, 50, 50, A(5, 0)));                   // node in group 5: nothing
    ASSERT_TRUE(Jws.MakeBlockTree());
    EXPECT_EQ(MoveXs(Drawn([&] { GLDrawALL3(Jws, 0, 2, -1, true, true, true, 0); })),
              (std::vector<int>{5, 10, 30, 35, 40}));
}

TEST_F(ArchiveDocumentDrawing, DisplayOrderSwitches) {
    const TEntityLists top = Jws.Entities();
    Put(top, Bar(10, A(0, 4)));       // hidden layer
    Put(top, Bar(20, A(0, 0, 1, 9))); // auxiliary
    Put(top, Point(30, 50, A(), 1));  // temporary point
    Put(top, Point(40, 50));          // ordinary point
    Att.SetLayerModeScale(4, 3, 1);
    Att.ShowAuxiliary = 0;
    const TJwsData& d = Jws;
    const auto line = [&](int i) {
        GLDrawLine2(d, false, 0, d.EntLine[static_cast<size_t>(i)], true, 1, Id[0], Id[1], Id[2],
                    Id[3], Id[4], Id[5]);
    };
    const auto point = [&](int i) {
        GLDrawTen2(d, false, 0, d.EntTen[static_cast<size_t>(i)], true, 1, Id[0], Id[1], Id[2],
                   Id[3], Id[4], Id[5]);
    };
    struct Case {
        const char* name;
        bool flg1, flg2, flg3;
        uint8_t showAuxiliary;
        std::function<void()> expected;
    };
    const std::vector<Case> cases = {
        {"all three set", true, true, true, 0,
         [&] {
             point(0);
             point(1);
         }},
        {"hidden layers drawn", false, true, true, 0,
         [&] {
             line(0);
             point(0);
             point(1);
         }},
        {"auxiliaries drawn", true, false, true, 0,
         [&] {
             line(1);
             point(0);
             point(1);
         }},
        {"auxiliaries shown by the table", true, true, true, 1,
         [&] {
             line(1);
             point(0);
             point(1);
         }},
        {"temporary points left out", true, true, false, 0, [&] { point(1); }},
        {"all three clear", false, false, false, 0,
         [&] {
             line(0);
             line(1);
             point(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Att.ShowAuxiliary = c.showAuxiliary;
        EXPECT_EQ(Drawn([&] { GLDrawALL3(Jws, 0, -1, -1, c.flg1, c.flg2, c.flg3, 0); }), Drawn([&] {
                      Brush();
                      c.expected();
                  }));
    }
    // The whole drawing draws temporary points always.
    Att.ShowAuxiliary = 0;
    EXPECT_EQ(Drawn([&] { GLDrawALL(Jws); }), Drawn([&] {
                  Brush();
                  GLDrawTen(d, false, 0, d.EntTen[0]);
                  GLDrawTen(d, false, 0, d.EntTen[1]);
              }));
}

TEST_F(ArchiveDocumentDrawing, RotationZeroDrawsWhereTheWholeDrawingDoes) {
    // Every kind but pictures (drawn by the picture's own rules in the two drawings), with
    // auxiliaries, a temporary point and a nested instance.
    const auto fill = [](auto& d) {
        const TEntityLists top = d.Entities();
        Put(top, Line(10, 10, 20, 10));
        Put(top, Bar(12, A(0, 0, 1, 9)));
        Put(top, Solid(40, 40));
        Put(top, Moji(10, 50, 30, 50));
        Put(top, Arc(70, 30, 10));
        Put(top, Point(80, 80, A(), 1));
        Put(top, Dim(10, 40, 90, A(), A(0, 0, 1, 9)));
        TEntJwwBlockDef& inner = Define(d, 1);
        Put(MemberLists(inner), Line(0, 0, 5, 0, A(0, 1)));
        Put(MemberLists(inner), Solid(0, 2, A(0, 1)));
        TEntJwwBlockDef& outer = Define(d, 2);
        Put(MemberLists(outer), Insert(1, 3, 4));
        Put(MemberLists(outer), Bar(1, A(0, 2)));
        Put(top, Insert(2, 60, 60));
        Put(top, Insert(1, 20, 20, A(0, 0, 1, 1 | KeepLayers)));
        ASSERT_TRUE(d.MakeBlockTree());
        ASSERT_EQ(d.EntBlockTreeN, 3);
        d.Enthd.BasePoint_x = 50;
        d.Enthd.BasePoint_y = 5;
        d.myMinWx = 10;
        d.myMinWy = 10;
        d.myMaxWx = 80;
        d.myMaxWy = 90;
    };
    fill(Jws);
    fill(Jcf);
    {
        const TEntityLists top = Jww.Entities();
        Put(top, Line(10, 10, 20, 10));
        Put(top, Moji(10, 50, 30, 50));
    }
    Att.ShowBasePoint = 1;
    for (uint8_t aux : {0, 1}) {
        SCOPED_TRACE(aux);
        Att.ShowAuxiliary = aux;
        const auto same = [&](const auto& d) {
            const std::string whole = Drawn([&] { GLDrawALL(d); });
            EXPECT_EQ(Drawn([&] { GLDrawALL3(d, 0, -1, -1, true, true, true, 0); }), whole);
            EXPECT_NE(whole, "");
        };
        same(Jws);
        same(Jcf);
        same(Jww);
    }
}

TEST_F(ArchiveDocumentDrawing, QuarterTurnAboutTheExtentsOrTheOrigin) {
    // The view -50..50 both ways at one pixel per unit.
    ViewLeft = -50;
    ViewBottom = -50;
    ViewRight = 50;
    ViewTop = 50;
    ViewBaseY = 100;
    const double quarter = Pi / 2;
    const TEntJwwTen at1010 = Point(10, 10);
    // A symbol document of extents (0, 0)-(10, 20): the point turns about (5, 10) to (5, 15)
    // and the base point (0, 0) is marked at (15, 5). So does an instance at (4, 2) of a
    // definition holding the point (6, 8).
    Put(Jws.Entities(), at1010);
    TEntJwwBlockDef& def = Define(Jws, 1);
    Put(MemberLists(def), Point(6, 8));
    Put(Jws.Entities(), Insert(1, 4, 2));
    ASSERT_TRUE(Jws.MakeBlockTree());
    Jws.myMinWx = 0;
    Jws.myMinWy = 0;
    Jws.myMaxWx = 10;
    Jws.myMaxWy = 20;
    Att.ShowBasePoint = 1;
    const auto pointAt = [](const auto& d, double x, double y) {
        GLDrawTen(d, false, 0, Point(x, y));
    };
    EXPECT_EQ(Drawn([&] { GLDrawALL3(Jws, 0, -1, -1, true, true, true, quarter); }), Drawn([&] {
                  Brush();
                  pointAt(Jws, 5, 15);
                  Brush();
                  pointAt(Jws, 5, 15);
                  Mark(15, 5);
              }));
    // The drawing document turns about (0, 0): the point goes to (-10, 10).
    Put(Jww.Entities(), at1010);
    EXPECT_EQ(Drawn([&] { GLDrawALL3(Jww, 0, -1, -1, true, true, true, quarter); }), Drawn([&] {
                  Brush();
                  pointAt(Jww, -10, 10);
              }));
    // A rotation that is not a number draws nothing, the mark neither.
    for (double rot : {NaN, Inf, -Inf}) {
        SCOPED_TRACE(rot);
        EXPECT_EQ(Drawn([&] { GLDrawALL3(Jws, 0, -1, -1, true, true, true, rot); }), "");
    }
}

TEST_F(ArchiveDocumentDrawing, EmptySymbolDocumentDrawsOnlyTheMark) {
    Jws.Enthd.BasePoint_x = 20;
    Jws.Enthd.BasePoint_y = 30;
    Att.ShowBasePoint = 1;
    EXPECT_EQ(Drawn([&] { GLDrawALL(Jws); }), Drawn([] {
                  Brush();
                  Mark(20, 30);
              }));
}

TEST_F(ArchiveDocumentDrawing, OddValuesAreTakenWithoutFailing) {
    // A line at x 10, then an instance in group 3 (scale 50) of a definition holding a line at
    // x 30.
    struct Case {
        const char* name;
        std::function<void(TJwsData&)> change;
        std::vector<int> xs;
        double drawScale;
    };
    const std::vector<Case> cases = {
        {"as built", [](TJwsData&) {}, {10, 30}, 50},
        {"a node group past the 16 groups",
         [](TJwsData& d) { d.EntBlockTree[0].att.nGLayer = 20; },
         {10, 30},
         1.0},
        {"a group table cut short", [](TJwsData& d) { d.EntLgrp.resize(2); }, {10, 30}, 1.0},
        {"a node without a definition",
         [](TJwsData& d) { d.EntBlockTree[0].defno = -1; },
         {10},
         50},
        {"a node past the definitions", [](TJwsData& d) { d.EntBlockTree[0].defno = 1; }, {10}, 50},
        {"a tree count past the tree", [](TJwsData& d) { d.EntBlockTreeN = 1000; }, {10, 30}, 50},
        {"counts past the arrays",
         [](TJwsData& d) {
             d.Enthd.n1 = 1000;
             d.EntLineN = 1000;
             d.EntBlockDef[0].N = 1000;
             d.EntBlockDef[0].mLineN = 1000;
         },
         {10, 30},
         50},
        {"entries of no kind or past their arrays, a line without numbers, then a line",
         [](TJwsData& d) {
             d.EntLine[0].start_x = NaN;
             d.EntNo.insert(d.EntNo.begin(), {{9, 0}, {EntTypeLine, 7}, {EntTypeSolid, -1}});
             d.Enthd.n1 += 3;
             Put(d.Entities(), Bar(20));
         },
         {20, 30},
         50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TJwsData d;
        d.DataDefaultSet();
        d.EntLgrp[3].adScale = 50;
        Put(MemberLists(Define(d, 1)), Bar(30));
        Put(d.Entities(), Bar(10));
        Put(d.Entities(), Insert(1, 0, 50, A(3, 0)));
        ASSERT_TRUE(d.MakeBlockTree());
        ASSERT_EQ(d.EntBlockTreeN, 1);
        c.change(d);
        DrawScale = 0;
        EXPECT_EQ(MoveXs(Drawn([&] { GLDrawALL(d); })), c.xs);
        EXPECT_EQ(DrawScale, c.drawScale);
        DrawScale = 0;
        EXPECT_EQ(MoveXs(Drawn([&] { GLDrawALL3(d, 0, -1, -1, true, true, true, 0); })), c.xs);
        EXPECT_EQ(DrawScale, c.drawScale);
    }
}

// A tree built with its marks only holds no instance to draw: the drawing refuses rather than
// show the figure without them, until the tree is laid out.
TEST_F(ArchiveDocumentDrawing, NothingOfADocumentWhoseTreeHoldsItsMarksOnly) {
    FillEveryKind(Jws);
    const std::string whole = Drawn([&] { GLDrawALL(Jws); });
    const std::string turned = Drawn([&] { GLDrawALL3(Jws, 1, -1, -1, true, true, true, 1); });
    ASSERT_NE(whole, "");
    ASSERT_NE(turned, "");
    ASSERT_TRUE(Jws.MakeBlockTree(TBlockTreeNodes::MarksOnly));
    ASSERT_EQ(Jws.BlockTreeState, TBlockTreeState::MarksOnly);
    EXPECT_EQ(Drawn([&] { GLDrawALL(Jws); }), "");
    EXPECT_EQ(Drawn([&] { GLDrawALL3(Jws, 1, -1, -1, true, true, true, 1); }), "");
    ASSERT_TRUE(Jws.MakeBlockTree());
    EXPECT_EQ(Drawn([&] { GLDrawALL(Jws); }), whole);
    EXPECT_EQ(Drawn([&] { GLDrawALL3(Jws, 1, -1, -1, true, true, true, 1); }), turned);
}

// A tree too large to lay out holds no node: the figure is drawn without the instances, as a
// figure that inserts nothing.
TEST_F(ArchiveDocumentDrawing, TheFigureAloneOfADocumentWhoseTreeIsTooLarge) {
    FillEveryKind(Jws);
    // Definition 1 inserts 2 twice, 2 inserts 3 twice, ...: 2^30 instances.
    for (uint32_t n = 1; n <= 30; ++n) {
        Put(MemberLists(Jws.EntBlockDef[n - 1]), Insert(n + 1, 0, 0));
        Put(MemberLists(Jws.EntBlockDef[n - 1]), Insert(n + 1, 1, 0));
        Define(Jws, n + 1);
    }
    ASSERT_FALSE(Jws.MakeBlockTree());
    ASSERT_EQ(Jws.BlockTreeState, TBlockTreeState::TooLarge);
    const std::string whole = Drawn([&] { GLDrawALL(Jws); });
    const std::string turned = Drawn([&] { GLDrawALL3(Jws, 1, -1, -1, true, true, true, 1); });
    Jws.EntBlockN = 0;
    ASSERT_TRUE(Jws.MakeBlockTree());
    ASSERT_EQ(Jws.EntBlockTreeN, 0);
    EXPECT_NE(whole, "");
    EXPECT_EQ(whole, Drawn([&] { GLDrawALL(Jws); }));
    EXPECT_EQ(turned, Drawn([&] { GLDrawALL3(Jws, 1, -1, -1, true, true, true, 1); }));
}

// The characters of a log's texts, in the order drawn.
std::string TextsDrawn(const std::string& log) {
    std::string texts;
    for (size_t at = log.find("textout "); at != std::string::npos;
         at = log.find("textout ", at + 1)) {
        const size_t x = log.find(' ', at + 8), y = log.find(' ', x + 1);
        texts += log.substr(y + 1, log.find('\n', y) - y - 1);
    }
    return texts;
}

// A host reads and measures a symbol document on a worker thread and draws it on its own, with
// the view fitted to the extents. Handed the worker's facts, the drawing thread draws what one
// thread that reads and draws gives; without them it has the facts of a thread that read
// nothing: no file name for "%f" nor a folder to find the picture beside the document in, a
// print scale of 0 for "%SP", and extents of 0, so that the view is fitted round the origin.
TEST_F(ArchiveDocumentDrawing, FactsOfAReadingOnAnotherThreadHandedToTheDrawingThread) {
    struct TKeptFacts {
        TReadFacts facts = ReadFacts();
        ~TKeptFacts() { UseReadFacts(facts); }
    } keptFacts;
    testing::TTestFolder folder;
    const Text file = folder.Name("facts.jws");
    const Text picture = folder.Put("facts-beside.png");
    {
        TJwsData d;
        d.DataDefaultSet();
        const Text font = u"ＭＳ ゴシック";
        ASSERT_TRUE(d.AddEntLine(0, 0, 0, 1, 1, 0, 0, 10, 10, 70, 40));
        ASSERT_TRUE(
            d.AddEntMoji(0, 0, 0, 1, 1, 0, 0, 0, 15, 30, 45, 30, 6, 10, 0.5, 0, font, u"%f"));
        ASSERT_TRUE(
            d.AddEntMoji(0, 0, 0, 1, 1, 0, 0, 0, 15, 20, 30, 20, 6, 10, 0.5, 0, font, u"%SP"));
        ASSERT_TRUE(d.AddEntMoji(0, 0, 0, 1, 1, 0, 0, 0, 50, 15, 60, 15, 6, 10, 0.5, 0, font,
                                 u"^@BMfacts-beside.png,10,5"));
        ASSERT_TRUE(d.AddEntPost());
        ASSERT_TRUE(d.FileOut(file, 600));
    }
    const auto read = [&](TJwsData& d) { return d.FileIn(file) && d.GetMinMaxZahyo(); };
    // As a host draws into 200 x 100 pixels: the document's layers loaded, the view fitted to
    // this thread's extents (a box without size taken as the 100 x 100 box centred on it), the
    // picture beside the document one the canvas opens.
    const auto drawn = [&](const TJwsData& d) {
        d.SetGAttLayer();
        Att.DispMode = 1;
        double minX = ExtMinX, minY = ExtMinY, w = ExtMaxX - ExtMinX, h = ExtMaxY - ExtMinY;
        if (w == 0 && h == 0) {
            minX -= 50;
            minY -= 50;
            w = h = 100;
        }
        ViewZoom = std::min(200 * 0.9 / w, 100 * 0.9 / h);
        ViewLeft = minX + w / 2 - 100 / ViewZoom;
        ViewRight = minX + w / 2 + 100 / ViewZoom;
        ViewBottom = minY + h / 2 - 50 / ViewZoom;
        ViewTop = minY + h / 2 + 50 / ViewZoom;
        ViewBaseY = 100;
        TRecordingCanvas canvas;
        canvas.AddImage(picture, 40, 20);
        TGraph1 g(&canvas);
        TGraph1* const kept = Graph1;
        Graph1 = &g;
        GLDrawALL(d);
        Graph1 = kept;
        return canvas.Log();
    };

    // Read, measured and drawn on one thread.
    TJwsData one;
    ASSERT_TRUE(read(one));
    const std::string alone = drawn(one);
    EXPECT_EQ(TextsDrawn(alone), "facts.jws1/1");
    EXPECT_EQ(Count(alone, "facts-beside.png #1 40x20\n"), 1u) << alone;

    // Read and measured on a worker, for a drawing thread that has read nothing: the worker's
    // reading leaves the drawing thread's facts as they were.
    UseReadFacts({});
    TJwsData two;
    TReadFacts facts;
    bool read2 = false;
    std::thread([&] {
        read2 = read(two);
        facts = ReadFacts();
    }).join();
    ASSERT_TRUE(read2);
    EXPECT_EQ(ReadFacts(), TReadFacts{});
    EXPECT_EQ(facts.CurFileName, file);
    EXPECT_EQ(facts.DocPrintScale, 1);
    EXPECT_EQ(facts.ExtMinX, 0);
    EXPECT_EQ(facts.ExtMinY, 0);
    EXPECT_EQ(facts.ExtMaxX, 70);
    EXPECT_EQ(facts.ExtMaxY, 40);

    // Without the handover: the view round the origin, no file name, a print scale of 0 that
    // leaves "%SP" as it stands, and no picture.
    const std::string without = drawn(two);
    EXPECT_EQ(ViewZoom, 0.9);
    EXPECT_EQ(ViewLeft, -ViewRight);
    EXPECT_EQ(ViewBottom, -ViewTop);
    EXPECT_NE(without, alone);
    EXPECT_EQ(TextsDrawn(without), "%SP");
    EXPECT_EQ(Count(without, "loadimage"), 0u) << without;

    // With the handover: what one thread gives.
    UseReadFacts(facts);
    EXPECT_EQ(drawn(two), alone);
}

TEST_F(ArchiveDocumentDrawing, NothingWithoutRendererOrTable) {
    FillEveryKind(Jws);
    Graph1 = nullptr;
    GLDrawALL(Jws);
    GLDrawALL3(Jws, 1, -1, -1, true, true, true, 1);
    TGraAtt* const kept = GAtt;
    GAtt = nullptr;
    EXPECT_EQ(Drawn([&] {
                  GLDrawALL(Jws);
                  GLDrawALL3(Jws, 0, -1, -1, true, true, true, 0);
              }),
              "");
    GAtt = kept;
}

} // namespace
} // namespace tarnuk
