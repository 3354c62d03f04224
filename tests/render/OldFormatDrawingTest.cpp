// The two old-format documents drawn on the recording canvas: each drawing is compared with the
// renderer calls it stands for, made directly on a second renderer.

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/GraAtt.h"
#include "core/SharedState.h"
#include "render/OldFormatDrawing.h"
#include "render/ShapeFixture.h"

namespace tarnuk {
namespace {

// The face name the expected text calls carry. The text records built here set no font, so the
// drawing has to supply it, and vertical texts get the same name with "@" in front.
const Text Gothic = u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF";
// Records hold angles in degrees and the renderer takes radians, so expected angles are written as
// degrees times this.
constexpr double Deg = Pi / 180;

// Coordinates are in the document's stored units: a .jwk drawing divides them by its header scale,
// a .jwc drawing passes them on unchanged. The defaults give layer 0, line type 1 and pen 1, which
// the expected pen selections repeat.
TEntJwcLine Line(float x1, float y1, float x2, float y2, uint8_t lay = 0, uint8_t typ = 1,
                 uint8_t col = 1) {
    TEntJwcLine e;
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
    e.lay = lay;
    e.typ = typ;
    e.col = col;
    return e;
}

// st and et are the start and end angles in degrees, not start and sweep. The flattening 0.5 and
// the tilt of 15 degrees are fixed, so every expected arc carries 0.5 and 15 * Deg. There is no
// layer argument; Fill sets the layer afterwards.
TEntJwcArc2 Arc(float st, float et, float x = 50, float y = 50, float r = 20, uint8_t typ = 1) {
    TEntJwcArc2 e;
    e.x = x;
    e.y = y;
    e.r = r;
    e.h = 0.5f;
    e.st = st;
    e.et = et;
    e.tt = 15;
    e.typ = typ;
    e.col = 1;
    return e;
}

TEntJwcTen Ten(float x, float y, uint8_t lay = 0, uint8_t col = 2) {
    TEntJwcTen e;
    e.x = x;
    e.y = y;
    e.lay = lay;
    e.col = col;
    return e;
}

// no picks the entry of the document's text type table that gives pen, size and spacing. Bit 0x20
// of flg1 makes the text vertical.
TEntJwcMoji2 Moji(uint8_t no, uint8_t lay = 0, uint8_t flg1 = 0) {
    TEntJwcMoji2 e;
    e.x1 = 10;
    e.y1 = 10;
    e.x2 = 60;
    e.y2 = 10;
    e.no = no;
    e.lay = lay;
    e.flg1 = flg1;
    e.s = u"AB";
    return e;
}

// Puts the test's own renderer and attributes behind the globals the drawing functions read. A
// test draws through those globals with Log, makes the expected renderer calls with Direct, and
// compares the two logs as strings, so both the calls and their order must agree.
class OldFormatDrawing : public ShapeTest {
protected:
    void SetUp() override {
        ShapeTest::SetUp();
        InitJwcDefaults();
        SavedGraph1 = Graph1;
        SavedDrawScale = DrawScale;
        Graph1 = &G;
        // Each pen gets its own grey, from 0x111111 for pen 1 to 0x999999 for pen 9, so a wrong
        // pen shows in the log.
        for (int32_t pen = 1; pen <= 9; ++pen)
            Att.SetPen(pen, 0xFF000000u + 0x111111u * static_cast<uint32_t>(pen), 0.5, 0.4);
        // The dash tables count from 0 while records count line types from 1, hence index 1 for
        // type 2. A positive length is drawn and a negative one is a gap.
        Att.SetDashCount(1, 2); // line type 2: dashes of 4, gaps of 2
        Att.SetDash(1, 0, 4);
        Att.SetDash(1, 1, -2);
        Att.UpdateDashPeriod(1);
        Att.DimColor = 0xFF00FF00;
        Jwk.DataDefaultSet();
        // With this scale a stored .jwk coordinate of 5000 must reach the renderer as 50. The .jwc
        // document has no such divisor, which is what tells the paired cases apart.
        Jwk.Enthd.scale = 100;
        Jwc.DataDefaultSet();
    }
    // Drawing a text writes DrawScale and one test sets Graph1 to null, so both globals are put
    // back here, before the base class undoes its own setup.
    void TearDown() override {
        Graph1 = SavedGraph1;
        DrawScale = SavedDrawScale;
        ShapeTest::TearDown();
    }

    // The log of what f draws on the test's renderer.
    std::string Log(const std::function<void()>& f) {
        // Without this the log would still hold the output of earlier calls, since the canvas
        // lives as long as the test.
        Canvas.Clear();
        f();
        return Canvas.Log();
    }
    // The log of what f draws on a fresh renderer of its own, passed to f.
    std::string Direct(const std::function<void(TGraph1&)>& f) {
        // A new canvas and renderer for each call, so the expected log carries no state over. The
        // renderer behind Log is kept between calls, so a match also shows that its earlier
        // drawing did not leak into the result.
        TRecordingCanvas canvas;
        TGraph1 g(&canvas);
        f(g);
        return canvas.Log();
    }

    TGraph1* SavedGraph1 = nullptr;
    double SavedDrawScale = 0;
    TJwkData Jwk;
    TJwcData Jwc;
};

// One record drawn by a document and the renderer calls it must give.
struct RecordCase {
    const char* name;
    // Gets both documents and uses one; the type of the document passed on selects the overload,
    // and with it whether coordinates are divided.
    std::function<void(const TJwkData&, const TJwcData&)> draw;
    std::function<void(TGraph1&)> expected;
};

TEST_F(OldFormatDrawing, RecordsGiveTheseRendererCalls) {
    const double pw = Att.PenWidth(1);
    const std::vector<RecordCase> cases = {
        {"jwk line divided by the scale",
         [](auto& k, auto&) { GLDrawLine(k, false, 0, Line(100, 500, 1000, 500)); },
         [&](TGraph1& g) {
             // The arguments are layer, pen, line type, width and override colour, where 0 means
             // that the pen keeps its own colour.
             g.SelectEntityPen(0, 1, 1, pw, 0);
             g.DrawLine(1, 5, 10, 5);
         }},
        {"jwc line as stored",
         [](auto&, auto& c) { GLDrawLine(c, false, 0, Line(10, 50, 90, 50)); },
         [&](TGraph1& g) {
             g.SelectEntityPen(0, 1, 1, pw, 0);
             g.DrawLine(10, 50, 90, 50);
         }},
        {"jwc line patterned, with an override colour",
         [](auto&, auto& c) { GLDrawLine(c, true, 0xFF0000FF, Line(5, 5, 95, 5, 0, 2)); },
         [&](TGraph1& g) {
             // The line type 2 of the record and the override colour both arrive here. The true
             // flag in the call is what turns DrawLine into DrawStyledLine.
             g.SelectEntityPen(0, 1, 2, pw, 0xFF0000FF);
             g.DrawStyledLine(0, 2, 5, 5, 95, 5);
         }},
        {"sweep 30 to 10 is 340 degrees",
         [](auto&, auto& c) { GLDrawArc(c, false, 0, Arc(30, 10)); },
         [&](TGraph1& g) {
             g.SelectEntityPen(0, 1, 1, pw, 0);
             // The end lies before the start: 10 - 30 = -20, and one turn added gives 340.
             g.DrawEllipseArc(50, 50, 20, 0.5, 15 * Deg, 30 * Deg, 340 * Deg);
         }},
        {"jwk arc divided, sweep 350 to 10 is 20 degrees",
         [](auto& k, auto&) { GLDrawArc(k, false, 0, Arc(350, 370, 5000, 5000, 2000)); },
         [&](TGraph1& g) {
             g.SelectEntityPen(0, 1, 1, pw, 0);
             // Position and radius are divided by 100, angles are not. The sweep is 370 - 350 =
             // 20, and the start stays at 350.
             g.DrawEllipseArc(50, 50, 20, 0.5, 15 * Deg, 350 * Deg, 20 * Deg);
         }},
        {"sweep 10 to 370 is whole", [](auto&, auto& c) { GLDrawArc(c, false, 0, Arc(10, 370)); },
         [&](TGraph1& g) {
             g.SelectEntityPen(0, 1, 1, pw, 0);
             // 370 - 10 = 360. Reduced to a remainder this would be 0 and the arc would vanish, so
             // full turns have to be recognised and drawn as an ellipse.
             g.DrawEllipse(50, 50, 20, 0.5, 15 * Deg);
         }},
        {"sweep 720 is whole", [](auto&, auto& c) { GLDrawArc(c, false, 0, Arc(0, 720)); },
         [&](TGraph1& g) {
             g.SelectEntityPen(0, 1, 1, pw, 0);
             g.DrawEllipse(50, 50, 20, 0.5, 15 * Deg);
         }},
        {"sweep 1080 is whole", [](auto&, auto& c) { GLDrawArc(c, false, 0, Arc(0, 1080)); },
         [&](TGraph1& g) {
             g.SelectEntityPen(0, 1, 1, pw, 0);
             g.DrawEllipse(50, 50, 20, 0.5, 15 * Deg);
         }},
        {"sweep -1070 is 10 degrees", [](auto&, auto& c) { GLDrawArc(c, false, 0, Arc(1080, 10)); },
         [&](TGraph1& g) {
             g.SelectEntityPen(0, 1, 1, pw, 0);
             // 10 - 1080 = -1070, and three turns added give 10. Only the sweep is reduced; the
             // start is passed on as 1080 degrees.
             g.DrawEllipseArc(50, 50, 20, 0.5, 15 * Deg, 1080 * Deg, 10 * Deg);
         }},
        {"a huge sweep is reduced at once",
         [](auto&, auto& c) { GLDrawArc(c, false, 0, Arc(0, 1e30f)); },
         [&](TGraph1& g) {
             g.SelectEntityPen(0, 1, 1, pw, 0);
             // Taking 360 away in a loop would never end here, because 1e30 - 360 rounds back to
             // 1e30 in a double. The remainder is taken from the float value widened to double, as
             // the record stores a float and 1e30 itself would give another remainder.
             g.DrawEllipseArc(50, 50, 20, 0.5, 15 * Deg, 0,
                              std::fmod(static_cast<double>(1e30f), 360.0) * Deg);
         }},
        {"whole ellipse patterned runs from 0 round once",
         [](auto&, auto& c) { GLDrawArc(c, true, 0, Arc(40, 400, 50, 50, 20, 2)); },
         [&](TGraph1& g) {
             g.SelectEntityPen(0, 1, 2, pw, 0);
             // The stored start of 40 degrees is dropped: a full turn begins its pattern at angle
             // 0, whatever the record's angles.
             g.DrawStyledArc(0, 2, 50, 50, 20, 0.5, 15 * Deg, 0, 2 * Pi);
         }},
        {"an infinite end angle is left out",
         [](auto&, auto& c) {
             GLDrawArc(c, false, 0, Arc(0, std::numeric_limits<float>::infinity()));
         },
         [](TGraph1&) {}},
        {"a NaN start angle is left out",
         [](auto& k, auto&) {
             GLDrawArc(k, true, 0, Arc(std::numeric_limits<float>::quiet_NaN(), 10));
         },
         [](TGraph1&) {}},
        {"jwk point divided, dot of code 0",
         [](auto& k, auto&) { GLDrawTen(k, false, 0, Ten(3000, 4000, 17, 3)); },
         [](TGraph1& g) { g.DrawPointMarker(0, 0, 30, 40, 0, 1, 17, 3, 0, 0); }},
        {"jwc point as stored, override colour",
         [](auto&, auto& c) { GLDrawTen(c, false, 0xFF00FF00, Ten(30, 40, 17, 3)); },
         [](TGraph1& g) { g.DrawPointMarker(0, 0, 30, 40, 0, 1, 17, 3, 0, 0xFF00FF00); }},
        {"virtual point: temporary circle in pen 2 without a layer",
         [](auto&, auto& c) {
             TEntJwcVten v;
             v.x = 20;
             v.y = 30;
             // The layer is set to show that it does not reach the marker call, which gets -1. It
             // still decides whether a whole drawing leaves the point out.
             v.lay = 5;
             GLDrawVten(c, false, 0, v);
         },
         [](TGraph1& g) { g.DrawPointMarker(1, 0, 20, 30, 0, 1, -1, 2, 0, 0); }},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share the fixture's renderer and run in order.
        EXPECT_EQ(Log([&] { c.draw(Jwk, Jwc); }), Direct(c.expected));
    }
}

TEST_F(OldFormatDrawing, TextsTakeTheirTypeAndDrawScale) {
    // A reference into the table, so the assignment below changes the .jwc document itself; the
    // .jwk document then gets a copy.
    TEntJwcMojiType& t = Jwc.EntMjtp[4];
    t = {3, 25, 50, 5}; // pen 3, 2.5 mm wide, 5 mm high, 0.5 mm apart
    Jwk.EntMjtp[4] = t;
    // The high digit of a layer number is its group: layer 0x35 lies in group 3, so this scale
    // must turn up in DrawScale.
    Jwc.EntLgrp[3].scale = 50;
    const auto text = [](TGraph1& g, double x1, double y1, double x2, double y2, double h, double w,
                         const Text& font) {
        // Pen 3 comes from the text type, not from the text record. The line type is 1 and the
        // width 0 whatever the text.
        g.SelectEntityPen(0x35, 3, 1, 0, 0);
        g.DrawTextEntity(0, font, x1, y1, x2, y2, h, w, 0.5, u"AB");
    };

    // A value no case expects, so that the 50 checked below must have been written by the drawing.
    DrawScale = 0;
    EXPECT_EQ(Log([&] { GLDrawMoji(Jwc, false, 0, Moji(4, 0x35)); }),
              Direct([&](TGraph1& g) { text(g, 10, 10, 60, 10, 5, 2.5, Gothic); }));
    EXPECT_EQ(DrawScale, 50);

    // Vertical: height and width exchanged, the font turned.
    EXPECT_EQ(Log([&] { GLDrawMoji(Jwc, false, 0, Moji(4, 0x35, 0x20)); }),
              Direct([&](TGraph1& g) { text(g, 10, 10, 60, 10, 2.5, 5, u"@" + Gothic); }));

    // A .jwk text: corners divided by the scale, sizes not, DrawScale 1.
    EXPECT_EQ(Log([&] { GLDrawMoji(Jwk, false, 0, Moji(4, 0x35)); }),
              Direct([&](TGraph1& g) { text(g, 0.1, 0.1, 0.6, 0.1, 5, 2.5, Gothic); }));
    EXPECT_EQ(DrawScale, 1.0);

    // A type number past the table takes type 10, as the building operations give it.
    Jwc.EntMjtp[10] = t;
    EXPECT_EQ(Log([&] { GLDrawMoji(Jwc, false, 0, Moji(200, 0x35)); }),
              Direct([&](TGraph1& g) { text(g, 10, 10, 60, 10, 5, 2.5, Gothic); }));

    // A group the short table does not hold gives DrawScale 1; no text types draws nothing.
    Jwc.EntLgrp.resize(2);
    EXPECT_NE(Log([&] { GLDrawMoji(Jwc, false, 0, Moji(4, 0x35)); }), "");
    EXPECT_EQ(DrawScale, 1.0);
    Jwc.EntMjtp.clear();
    // A marker value: finding 7 afterwards shows that the drawing gave up before it touched
    // DrawScale.
    DrawScale = 7;
    EXPECT_EQ(Log([&] { GLDrawMoji(Jwc, false, 0, Moji(4, 0x35)); }), "");
    EXPECT_EQ(DrawScale, 7);
}

// A document of one line, one arc, one text and one point on layer 0x21, one line of type 9 and
// one point on layer 0x22.
template <class Doc>
void Fill(Doc& d) {
    d.EntLine = {Line(10, 10, 90, 10, 0x21), Line(10, 20, 90, 20, 0x22, 9)};
    d.EntArc = {Arc(0, 90, 50, 50, 10)};
    d.EntArc[0].lay = 0x21;
    d.EntMoji = {Moji(2, 0x21)};
    d.EntTen = {Ten(50, 80, 0x21), Ten(60, 80, 0x22)};
    // The header counts have to be set along with the arrays, because a drawing stops at whichever
    // is smaller; with counts of 0 nothing of these arrays would be drawn.
    d.Enthd.lineCount = 2;
    d.Enthd.arcCount = 1;
    d.Enthd.mojiCount = 1;
    d.Enthd.tenCount = 2;
}

// The drawing Fill gives, made directly: everything on a layer not in `hidden`, the type-9 line
// only when auxiliaries show.
void FillExpected(TGraph1& g, double pw, bool dispmode, bool auxiliary, int32_t hidden,
                  const TEntJwcMojiType& type) {
    // A patterned drawing resets the dash phase once at its start and again before each line and
    // arc, so no pattern runs on from one record into the next. Texts and points do not reset it.
    // The order below, lines, arcs, texts, points, is part of what is compared.
    if (dispmode) g.ResetDashPhase();
    const auto line = [&](int32_t lay, int32_t typ, double y) {
        if (dispmode) g.ResetDashPhase();
        g.SelectEntityPen(lay, 1, typ, pw, 0);
        if (dispmode)
            g.DrawStyledLine(lay, typ, 10, y, 90, y);
        else
            g.DrawLine(10, y, 90, y);
    };
    if (hidden != 0x21) line(0x21, 1, 10);
    // Type 9 marks an auxiliary line, so this one needs both a visible layer and auxiliaries
    // switched on.
    if (hidden != 0x22 && auxiliary) line(0x22, 9, 20);
    if (hidden != 0x21) {
        if (dispmode) g.ResetDashPhase();
        g.SelectEntityPen(0x21, 1, 1, pw, 0);
        if (dispmode)
            g.DrawStyledArc(0x21, 1, 50, 50, 10, 0.5, 15 * Deg, 0, 90 * Deg);
        else
            g.DrawEllipseArc(50, 50, 10, 0.5, 15 * Deg, 0, 90 * Deg);
        g.SelectEntityPen(0x21, type.penNo, 1, 0, 0);
        // The type table stores tenths of a millimetre, hence the factor 0.1 on height, width and
        // spacing.
        g.DrawTextEntity(0, Gothic, 10, 10, 60, 10, type.height * 0.1, type.width * 0.1,
                         type.dist * 0.1, u"AB");
        g.DrawPointMarker(0, 0, 50, 80, 0, 1, 0x21, 2, 0, 0);
    }
    if (hidden != 0x22) g.DrawPointMarker(0, 0, 60, 80, 0, 1, 0x22, 2, 0, 0);
}

TEST_F(OldFormatDrawing, WholeJwcDocumentLeavesOutHiddenLayersAndAuxiliaries) {
    Fill(Jwc);
    const double pw = Att.PenWidth(1);
    const TEntJwcMojiType type = Jwc.EntMjtp[2];
    struct Case {
        const char* name;
        uint8_t dispMode, auxiliary;
        // -1 stands for no hidden layer; it matches no layer number in FillExpected.
        int32_t hidden;
    };
    for (const Case& c :
         {Case{"plain", 0, 0, -1}, Case{"auxiliaries shown", 0, 1, -1}, Case{"patterned", 1, 1, -1},
          Case{"0x21 hidden", 0, 1, 0x21}, Case{"0x22 hidden", 1, 0, 0x22}}) {
        SCOPED_TRACE(c.name);
        Att.DispMode = c.dispMode;
        Att.ShowAuxiliary = c.auxiliary;
        // Clears the layer hidden by the case before; otherwise 0x21 would still be hidden when
        // 0x22 is tested.
        Att.ResetLayers();
        // Mode 3 is a hidden layer, while mode 2 is a dimmed one that is still drawn.
        if (c.hidden >= 0) Att.SetLayerModeScale(c.hidden, 3, 1);
        EXPECT_EQ(Log([&] { GLDrawALL(Jwc); }), Direct([&](TGraph1& g) {
                      FillExpected(g, pw, c.dispMode != 0, c.auxiliary != 0, c.hidden, type);
                  }));
    }
}

TEST_F(OldFormatDrawing, LayerPreparationDecidesHiddenAndDimmed) {
    Fill(Jwc);
    // Group 2 shown but layer 0x22 not searchable (dimmed); then group 2 not shown (hidden).
    Jwc.EntLay[0x22].srchF = 0;
    // Carries the document's layer and group flags over to the attributes. The drawing goes by the
    // attributes, so this has to be repeated after each change of a flag.
    Jwc.SetGAttLayer();
    ASSERT_EQ(Att.LayerMode(0x22), 2);
    const std::string dimmed = Log([&] { GLDrawALL(Jwc); });
    // Green is the middle byte, so the colour reads the same in either byte order and only the top
    // byte differs from DimColor.
    EXPECT_NE(dimmed.find("0x0000FF00"), std::string::npos) << dimmed; // DimColor as BGR
    Jwc.EntLgrp[2].dispF = 0;
    Jwc.SetGAttLayer();
    // Both layers lie in group 2.
    EXPECT_EQ(Log([&] { GLDrawALL(Jwc); }), "");
}

TEST_F(OldFormatDrawing, WholeJwkDocumentDividesAndDrawsTheOriginMark) {
    TJwkData& k = Jwk;
    // Dividing by 1 leaves the coordinates of Fill as they are, so FillExpected serves this format
    // too.
    k.Enthd.scale = 1;
    Fill(k);
    k.SetGAttLayer();
    const double pw = Att.PenWidth(1);
    const TEntJwcMojiType type = k.EntMjtp[2];
    const std::string entities =
        Direct([&](TGraph1& g) { FillExpected(g, pw, false, false, -1, type); });
    // A red circle of 5 pixels radius, 2 pixels wide.
    const auto mark = [&](double r) {
        // The radius is in drawing units while the mark keeps its size on screen: 5 pixels are 5
        // units at zoom 1 and 2.5 units at zoom 2.
        return Direct([r](TGraph1& g) {
            g.SetPen(0x0000FF, 0, 2);
            g.DrawEllipse(0, 0, r, 1, 0);
        });
    };
    // Only the value 1 shows the mark; 2 leaves it out. When shown, it comes after all records.
    Att.ShowBasePoint = 2;
    EXPECT_EQ(Log([&] { GLDrawALL(k); }), entities);
    Att.ShowBasePoint = 1;
    EXPECT_EQ(Log([&] { GLDrawALL(k); }), entities + mark(5));
    SetView(2);
    const std::string zoomed = Log([&] { GLDrawALL(k); });
    // Keeps the subtraction below from wrapping round, as sizes are unsigned; substr would then
    // throw instead of the test failing plainly.
    ASSERT_GE(zoomed.size(), mark(2.5).size());
    // Only the tail is compared, because the log in entities was made at the old zoom.
    EXPECT_EQ(zoomed.substr(zoomed.size() - mark(2.5).size()), mark(2.5));
}

TEST_F(OldFormatDrawing, CountsAreBoundedByTheArrays) {
    Fill(Jwc);
    const std::string normal = Log([&] { GLDrawALL(Jwc); });
    // The arrays still hold two lines, one arc, one text and two points, so the same log proves
    // that the loops stop at the array ends.
    Jwc.Enthd.lineCount = 1000;
    Jwc.Enthd.arcCount = 1000;
    Jwc.Enthd.mojiCount = 1000;
    Jwc.Enthd.tenCount = 1000;
    EXPECT_EQ(Log([&] { GLDrawALL(Jwc); }), normal);

    // Virtual points 1 and 2 of a count of 2; entry 0 is never drawn, and a count past the
    // table draws the table's entries 1..100 only.
    Jwc.Enthd.lineCount = Jwc.Enthd.arcCount = Jwc.Enthd.mojiCount = Jwc.Enthd.tenCount = 0;
    for (size_t i = 0; i < Jwc.EntVten.size(); ++i) {
        // Neighbouring entries get different positions: entry 0 lies at 5, entry 1 at 6, entry 2
        // at 7. Drawing entry 0 by mistake would therefore change the log.
        Jwc.EntVten[i].x = static_cast<float>(i % 90 + 5);
        Jwc.EntVten[i].y = 50;
    }
    Jwc.Enthd.vtenCount = 2;
    const auto circles = [&](int32_t n) {
        return Direct([&](TGraph1& g) {
            for (int32_t i = 1; i <= n; ++i)
                g.DrawPointMarker(1, 0, Jwc.EntVten[static_cast<size_t>(i)].x, 50, 0, 1, -1, 2, 0,
                                  0);
        });
    };
    EXPECT_EQ(Log([&] { GLDrawALL(Jwc); }), circles(2));
    Jwc.Enthd.vtenCount = 1 << 30;
    EXPECT_EQ(Log([&] { GLDrawALL(Jwc); }), circles(100));
    // Keeps entries 0 to 2 while the count is still 1 << 30, so the bound must be the table's
    // present size and not a fixed 100.
    Jwc.EntVten.erase(Jwc.EntVten.begin() + 3, Jwc.EntVten.end());
    EXPECT_EQ(Log([&] { GLDrawALL(Jwc); }), circles(2));
    // A virtual point on a hidden layer is left out.
    Jwc.EntVten[2].lay = 0x40;
    Att.SetLayerModeScale(0x40, 3, 1);
    EXPECT_EQ(Log([&] { GLDrawALL(Jwc); }), circles(1));
}

TEST_F(OldFormatDrawing, NothingWithoutRendererOrTable) {
    Fill(Jwc);
    GAtt = nullptr;
    EXPECT_EQ(Log([&] { GLDrawALL(Jwc); }), "");
    // Put back so that the next check fails or passes on the missing renderer alone.
    GAtt = &Att;
    Graph1 = nullptr;
    EXPECT_EQ(Log([&] {
                  GLDrawALL(Jwk);
                  // A single record is tried as well, since it is drawn without going through
                  // GLDrawALL and needs its own check for the renderer.
                  GLDrawLine(Jwc, false, 0, Line(1, 1, 9, 9));
              }),
              "");
}

} // namespace
} // namespace tarnuk
