// One record of an archive document drawn through a block transform, on the recording canvas:
// each drawing is compared with the renderer calls it stands for, made directly on a second
// renderer, mostly the plain calls at the places the transform gives.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/ArchiveDrawingFixture.h"

namespace tarnuk {
namespace {

// A transform: translation, matrix row by row, divisor.
struct Tf {
    // The expected points follow x' = (bx + b1 x + b2 y) / sc and y' = (by + b3 x + b4 y) / sc, so
    // the divisor applies to the translation as well. With {50, 20, 0, -1, 1, 0, 2} the point (10,
    // 10) goes to (40, 30) and is then halved to (20, 15). The defaults make the identity, so Tf{}
    // and short lists such as {30, 20} are complete transforms.
    double bx = 0, by = 0, b1 = 1, b2 = 0, b3 = 0, b4 = 1, sc = 1;
};

const Tf Moved{30, 20};
const Tf QuarterTurn{50, 20, 0, -1, 1, 0}; // (x, y) -> (50 - y, 20 + x)
// Takes (x, y) to (100 - x, 100 - y). Both b1 and b4 are negative, so their product is positive
// and this does not count as a mirror.
const Tf HalfTurn{100, 100, -1, 0, 0, -1};
// Takes (x, y) to (100 - x, y), with b1 b4 = -1. The text from (10, 10) to (20, 10) maps to (90,
// 10) and (80, 10), and is expected to run from 80 to 90 so that it still reads left to right.
const Tf MirrorX{100, 0, -1, 0, 0, 1};
const Tf Diagonal{0, 0, 0, 1, 1, 0}; // a mirror with b1 b4 = 0
const Tf Doubled{0, 0, 2, 0, 0, 2};

// The helpers unpack a Tf into the argument order of the drawing functions, where sc comes before
// the translation and the matrix. Helpers without an lf parameter pass false, so the divisor is in
// force for them; the others let a case set lf, which makes sc count as 1.
class ArchiveBlockDrawing : public ArchiveDrawingTest {
protected:
    void Line2(bool dispmode, const TEntJwwLine& e, const Tf& t, bool lf = false) {
        GLDrawLine2(Doc, dispmode, 0, e, lf, t.sc, t.bx, t.by, t.b1, t.b2, t.b3, t.b4);
    }
    void Enko2(bool dispmode, const TEntJwwEnko& e, const Tf& t) {
        GLDrawEnko2(Doc, dispmode, 0, e, false, t.sc, t.bx, t.by, t.b1, t.b2, t.b3, t.b4);
    }
    void Ten2(const TEntJwwTen& e, const Tf& t) {
        GLDrawTen2(Doc, false, 0, e, false, t.sc, t.bx, t.by, t.b1, t.b2, t.b3, t.b4);
    }
    void Solid2(const TEntJwwSolid& e, const Tf& t, bool lf = false) {
        GLDrawSolid2(Doc, false, 0, e, lf, t.sc, t.bx, t.by, t.b1, t.b2, t.b3, t.b4);
    }
    void Moji2(const TEntJwwMoji& e, const Tf& t, bool lf = false) {
        GLDrawMoji2(Doc, false, 0, e, lf, t.sc, t.bx, t.by, t.b1, t.b2, t.b3, t.b4);
    }
    void Image2(bool dispmode, const TEntJwwMoji& e, const Tf& t) {
        GLDrawImage2(Doc, dispmode, 0, e, false, t.sc, t.bx, t.by, t.b1, t.b2, t.b3, t.b4);
    }
    // hojof decides whether auxiliary parts of the dimension are left out; it sits between
    // dispmode and the layer argument, unlike in the other calls, so two bools stand side by side
    // here and are easy to swap.
    void Sunpo2(bool hojof, const TEntJwwSunpo& e, const Tf& t, bool lf = false) {
        GLDrawSunpo2(Doc, false, hojof, 0, e, lf, t.sc, t.bx, t.by, t.b1, t.b2, t.b3, t.b4);
    }
};

// The text the cases draw: 3 wide, 4 high, 0.5 apart, on layer 0x35 in pen 2.
std::function<void(TGraph1&)> TextAt(double x1, double y1, double x2, double y2, double h, double w,
                                     double spacing, const Text& s = u"AB", int32_t style = 0) {
    // Captures by value because the returned function runs after TextAt has returned, when its
    // parameters and a default or temporary text are gone.
    return [=](TGraph1& g) {
        g.SelectEntityPen(0x35, 2, 1, 0, 0);
        g.DrawTextEntity(style, u"Serif", x1, y1, x2, y2, h, w, spacing, s);
    };
}

TEST_F(ArchiveBlockDrawing, RecordsLandWhereTheTransformTakesThem) {
    SetView(4); // texts of a few units drawn as characters, not as their base lines
    // Lines and arcs are expected with this width in SelectEntityPen, while texts and solids are
    // expected with 0.
    const double pen1 = Att.PenWidth(1);
    const TEntJwwAttr textAttr = Attr(0x35, 2);
    const TEntJwwMoji text = JMoji(u"AB", 10, 10, 20, 10, textAttr);
    const std::vector<DrawCase> cases = {
        {"moved line", [&] { Line2(false, JLine(0, 0, 10, 0), Moved); },
         [&](TGraph1& g) {
             g.SelectEntityPen(0, 1, 1, pen1, 0);
             g.DrawLine(30, 20, 40, 20);
         }},
        {"line under a quarter turn",
         [&] { Line2(true, JLine(0, 0, 10, 0, Attr(3, 1, 2)), QuarterTurn); },
         [&](TGraph1& g) {
             // With dispmode set, the dash phase is restarted before the pen is selected, and the
             // line is stroked with the record's pen style, 2 here. The ends (0, 0) and (10, 0)
             // turn to (50, 20) and (50, 30).
             g.ResetDashPhase();
             g.SelectEntityPen(3, 1, 2, pen1, 0);
             g.DrawStyledLine(3, 2, 50, 20, 50, 30);
         }},
        {"line divided by sc",
         [&] {
             Line2(false, JLine(20, 40, 100, 40), Tf{0, 0, 1, 0, 0, 1, 2});
         },
         [&](TGraph1& g) {
             // (20, 40) and (100, 40) are halved to (10, 20) and (50, 20); the pen width is not
             // divided.
             g.SelectEntityPen(0, 1, 1, pen1, 0);
             g.DrawLine(10, 20, 50, 20);
         }},
        {"lf set: sc taken as 1",
         [&] {
             Line2(false, JLine(20, 40, 100, 40), Tf{0, 0, 1, 0, 0, 1, 2}, true);
         },
         [&](TGraph1& g) {
             g.SelectEntityPen(0, 1, 1, pen1, 0);
             g.DrawLine(20, 40, 100, 40);
         }},
        {"moved arc keeps its shape", [&] { Enko2(false, JArc(20, 30, 15, 1.0, 2.0), Moved); },
         [&](TGraph1& g) {
             // Under a pure translation only the centre changes, (20, 30) to (50, 50), so the
             // plain arc call with the stored radius and angles is enough.
             g.SelectEntityPen(0, 1, 1, pen1, 0);
             g.DrawEllipseArc(50, 50, 15, 0.5, 0.25, 1.0, 2.0);
         }},
        {"whole arc under a turn: the mapped ellipse",
         [&] { Enko2(false, JArc(20, 30, 15, 1.0, 0.5, 1), QuarterTurn); },
         [&](TGraph1& g) {
             // A whole arc drops its stored start angle and sweep. Centre and radius are handed
             // over as stored, with the matrix beside them; mapping the centre beforehand would
             // apply the transform twice.
             g.SelectEntityPen(0, 1, 1, pen1, 0);
             g.DrawEllipseMapped(20, 30, 15, 0.5, 0.25, 50, 20, 0, -1, 1, 0, 1);
         }},
        {"arc under a turn, the geometry unmapped with the transform",
         [&] {
             Enko2(false, JArc(20, 30, 15, 1.0, 0.5), Tf{50, 20, 0, -1, 1, 0, 2});
         },
         [&](TGraph1& g) {
             // The divisor 2 travels with the matrix as the last argument, so the radius stays 15
             // here and is not halved by the caller.
             g.SelectEntityPen(0, 1, 1, pen1, 0);
             g.DrawEllipseArcMapped(20, 30, 15, 0.5, 0.25, 1.0, 0.5, 50, 20, 0, -1, 1, 0, 2);
         }},
        {"whole arc patterned: from 0 once round",
         [&] { Enko2(true, JArc(20, 30, 15, 1.0, 0.5, 1, Attr(0, 1, 2)), QuarterTurn); },
         [&](TGraph1& g) {
             // The stored angles 1.0 and 0.5 are replaced by 0 and 2 pi, because the record is
             // flagged as whole; keeping them would stroke just a part of the ellipse.
             g.ResetDashPhase();
             g.SelectEntityPen(0, 1, 2, pen1, 0);
             g.DrawStyledArcMapped(0, 2, 20, 30, 15, 0.5, 0.25, 0, 6.283185307179586, 50, 20, 0, -1,
                                   1, 0, 1);
         }},
        {"marker under a quarter turn: turned by pi/2",
         [&] { Ten2(JTen(10, 10, Attr(2, 4, 100, 25), 5, 0.3, 2), QuarterTurn); },
         [](TGraph1& g) { g.DrawPointMarker(0, 5, 40, 30, 0.3 + Pi / 2, 2, 2, 4, 25, 0); }},
        {"marker under a half turn: pi for the axis and pi for b1 < 0",
         [&] { Ten2(JTen(10, 10, Attr(2, 4, 100), 5, 0.3, 2), HalfTurn); },
         [](TGraph1& g) { g.DrawPointMarker(0, 5, 90, 90, 0.3 + 2 * Pi, 2, 2, 4, 0, 0); }},
        {"plain point under a turn: marker 0 unturned",
         [&] { Ten2(JTen(10, 10, Attr(2, 4, 1), 5, 0.3, 2, 1), QuarterTurn); },
         [](TGraph1& g) { g.DrawPointMarker(1, 0, 40, 30, 0, 1, 2, 4, 0, 0); }},
        {"solid of three equal corners: the mapped line",
         [&] {
             // The last three corners coincide, which leaves no area to fill, so the solid is
             // stroked as a line between its first two corners.
             Solid2(JSolid({{0, 0}, {10, 0}, {10, 0}, {10, 0}}, Attr(5, 2)), QuarterTurn);
         },
         [](TGraph1& g) {
             g.SelectEntityPen(5, 2, 1, 0, 0);
             g.DrawLine(50, 20, 50, 30);
         }},
        {"full solid: the mapped corners divided by sc once",
         [&] {
             Solid2(JSolid({{0, 0}, {20, 0}, {20, 20}, {0, 20}}, Attr(5, 2)),
                    Tf{40, 20, 2, 0, 0, 2, 2});
         },
         [](TGraph1& g) {
             // Worked corners: (0, 0) gives (40, 20) / 2 = (20, 10), and (20, 20) gives (80, 60) /
             // 2 = (40, 30). Dividing twice would put the first at (10, 5).
             g.SelectEntityPen(5, 2, 1, 0, 0);
             WorldPoly = {{20, 10}, {40, 10}, {40, 30}, {20, 30}};
             WorldPolyCount = 4;
             g.FillWorldPolygon();
             // The polygon buffer is shared by the whole program, and the loop below checks that
             // it is empty after each case. Leaving the corners in it here would make that check
             // fail on account of the expected drawing.
             WorldPoly.clear();
             WorldPolyCount = 0;
         }},
        {"solid arc: the code and the stored values with the transform",
         [&] {
             // Style 106 makes the four pairs arc values instead of corners. They reach the
             // renderer in record order and unmapped, with the transform behind them.
             Solid2(JSolid({{20, 30}, {10, 1}, {0, 0}, {6.283185307179586, 4}}, Attr(0, 2, 106)),
                    QuarterTurn);
         },
         [](TGraph1& g) {
             g.SelectEntityPen(0, 2, 1, 0, 0);
             g.DrawSolidArcMapped(106, 20, 30, 10, 1, 0, 0, 6.283185307179586, 4, 50, 20, 0, -1, 1,
                                  0, 1);
         }},
        {"moved text keeps its sizes", [&] { Moji2(text, Moved); },
         TextAt(40, 30, 50, 30, 4, 3, 0.5)},
        {"text under a uniform scale 2 is 6 wide", [&] { Moji2(text, Doubled); },
         TextAt(20, 20, 40, 20, 8, 6, 1)},
        {"text under sc 2 and the identity is 1.5 wide",
         [&] {
             // Positions, height, width and spacing are all halved: (10, 10) to (5, 5), 4 to 2, 3
             // to 1.5 and 0.5 to 0.25.
             Moji2(text, Tf{0, 0, 1, 0, 0, 1, 2});
         },
         TextAt(5, 5, 10, 5, 2, 1.5, 0.25)},
        {"text under a uniform scale 2 and sc 2 keeps its size",
         [&] {
             // The scale and the divisor cancel, 2 / 2 = 1, so a size that took in just one of
             // them would show up here.
             Moji2(text, Tf{0, 0, 2, 0, 0, 2, 2});
         },
         TextAt(10, 10, 20, 10, 4, 3, 0.5)},
        {"text under a quarter turn with sc 2: sizes divided once",
         [&] {
             // The end (20, 10) turns to (40, 40) and is halved to (20, 20). Lengths shrink by the
             // same 2 as the positions, once.
             Moji2(text, Tf{50, 20, 0, -1, 1, 0, 2});
         },
         TextAt(20, 15, 20, 20, 2, 1.5, 0.25)},
        {"text mirrored by b1 b4 < 0 runs from the mapped end to the mapped start",
         [&] { Moji2(text, MirrorX); }, TextAt(80, 10, 90, 10, 4, 3, 0.5)},
        {"a mirror with b1 b4 = 0 keeps start and end", [&] { Moji2(text, Diagonal); },
         TextAt(10, 10, 10, 20, 4, 3, 0.5)},
        {"style from the record's own type under a turn",
         [&] { Moji2(JMoji(u"AB", 10, 10, 20, 10, textAttr, 20500), QuarterTurn); },
         TextAt(40, 30, 40, 40, 4, 3, 0.5, u"AB", 1)},
        {"vertical text: sizes exchanged before mapping",
         [&] { Moji2(JMoji(u"AB", 10, 10, 20, 10, Attr(0x35, 2, 1, 0, 0x20)), Doubled); },
         [](TGraph1& g) {
             // The stored width 3 and height 4 change places first, giving height 3 and width 4,
             // and are then doubled to 6 and 8. The 0x20 flag also puts an @ before the font name.
             g.SelectEntityPen(0x35, 2, 1, 0, 0);
             g.DrawTextEntity(0, u"@Serif", 20, 20, 40, 20, 6, 8, 1, u"AB");
         }},
        {"an image reference is no text",
         [&] { Moji2(JMoji(u"^@BMp.png,10,5", 10, 10, 20, 10, textAttr), Moved); },
         [](TGraph1&) {}},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides are compared as logs of renderer calls, so the order of the calls counts as
        // well as their values.
        EXPECT_EQ(Log(c.draw), Direct(c.expected));
        EXPECT_TRUE(WorldPoly.empty());
    }
}

// DrawScale is a global that the text drawing sets as a side effect when lf is set, so each case
// reads it after drawing. A group outside the 16 groups or beyond the table gives 1.
TEST_F(ArchiveBlockDrawing, TextsTakeDrawScaleFromTheirGroupOnlyWithLf) {
    Doc.EntLgrp[3].adScale = 50;
    struct Case {
        const char* name;
        bool lf;
        uint16_t group;
        size_t tableSize;
        double want;
    };
    // Group 16 is tried with a table of 17 entries, whose added entry also has scale 50. The
    // expected 1 shows that the group number itself is limited to 15, not just checked against the
    // table size.
    const Case cases[] = {
        {"lf clear: the caller's value", false, 3, 16, 7},
        {"lf set: the text's group", true, 3, 16, 50},
        {"lf set, group 16", true, 16, 17, 1},
        {"lf set, group 40000", true, 40000, 16, 1},
        {"lf set, a short table", true, 3, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied before resizing so that entries added to the table carry the scale 50, which
        // makes a wrongly used entry tell itself apart from the fallback 1.
        const TEntJwwLayerGroup third = Doc.EntLgrp[3];
        Doc.EntLgrp.resize(c.tableSize, third);
        TEntJwwMoji e = JMoji(u"AB", 10, 10, 20, 10, Attr(2, 2));
        e.att.nGLayer = c.group;
        // A value that no table entry holds, set anew for each case, shows whether the drawing
        // left DrawScale alone or overwrote it.
        DrawScale = 7;
        // lf also drops the divisor.
        const std::string log = Log([&] { Moji2(e, Tf{0, 0, 1, 0, 0, 1, 2}, c.lf); });
        EXPECT_EQ(DrawScale, c.want);
        EXPECT_EQ(log, Direct([&](TGraph1& g) {
                      // The pen still gets the full layer index, 16 times the group plus layer 2,
                      // even for groups without a table entry: group 40000 gives 640002.
                      g.SelectEntityPen(16 * c.group + 2, 2, 1, 0, 0);
                      const double d = c.lf ? 1 : 2;
                      g.DrawTextEntity(0, u"Serif", 10 / d, 10 / d, 20 / d, 10 / d, 4 / d, 3 / d,
                                       0.5 / d, u"AB");
                  }));
        // The resize changed the table, possibly to three entries, so the defaults are restored
        // before entry 3 is written again.
        Doc.DataDefaultSet();
        Doc.EntLgrp[3].adScale = 50;
    }
}

TEST_F(ArchiveBlockDrawing, ImagesTurnAndStretchWithTheInstance) {
    const Text pic = Picture("pic.png");
    Picture("bound/x.png");
    // The prefix that marks a text as an image reference; the fields after the file name start
    // with width and height, then come further values and a rotation in degrees.
    const Text mark = u"^@BM" + pic;
    const std::vector<DrawCase> cases = {
        {"moved: the short form drawn turned by 0",
         [&] { Image2(true, JMoji(mark + u",10,5", 10, 20, 60, 20), Moved); },
         [&](TGraph1& g) { g.DrawImageRotated(pic, 40, 40, 50, 45, 0, 0, 1, 0); }},
        {"rotation 30 under a quarter turn is 120",
         [&] { Image2(true, JMoji(mark + u",10,5,0.25,0.5,0.5,30", 10, 20, 60, 20), QuarterTurn); },
         [&](TGraph1& g) { g.DrawImageRotated(pic, 30, 30, 40, 35, 0.25, 0.5, 0.5, 120); }},
        {"rotation 30 under a half turn is 210, the box kept",
         [&] { Image2(true, JMoji(mark + u",10,5,0,0,1,30", 10, 20, 60, 20), HalfTurn); },
         [&](TGraph1& g) { g.DrawImageRotated(pic, 90, 80, 100, 85, 0, 0, 1, 210); }},
        {"scaled 2 and divided by 4: half the size",
         [&] {
             // The anchor (40, 40) becomes 80 / 4 = 20 both ways, and the 10 by 5 box becomes 5 by
             // 2.5, so the opposite corner is (25, 22.5).
             Image2(true, JMoji(mark + u",10,5", 40, 40, 60, 40), Tf{0, 0, 2, 0, 0, 2, 4});
         },
         [&](TGraph1& g) { g.DrawImageRotated(pic, 20, 20, 25, 22.5, 0, 0, 1, 0); }},
        {"a frame with the turned rectangle",
         [&] {
             Image2(false, JMoji(mark + u",10,5,0,0,1,30", 10, 20, 60, 20, Attr(4, 3)),
                    QuarterTurn);
         },
         [](TGraph1& g) {
             // The anchor (10, 20) turns to (30, 30), but the 10 by 5 box is laid out from there
             // unturned, and the turn is carried by the angle alone: 30 + 90 = 120 degrees, passed
             // in radians.
             g.SelectEntityPen(4, 3, 1, 0, 0);
             g.DrawRect(30, 30, 40, 35, 120 * Pi / 180);
         }},
        {"in the bound-image folder, its file-name part only",
         [&] { Image2(true, JMoji(u"^@BM%temp%../..\\x.png,10,5", 10, 20, 60, 20), Moved); },
         [&](TGraph1& g) {
             // The folders stored in the record, climbing ones included, are dropped, and the
             // remaining name is looked up in the document's own folder for bound images.
             g.DrawImageRotated(Doc.BindImageFolder + u"x.png", 40, 40, 50, 45, 0, 0, 1, 0);
         }},
        {"no file name: nothing", [&] { Image2(false, JMoji(mark, 10, 20, 60, 20), Moved); },
         [](TGraph1&) {}},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Log(c.draw), Direct(c.expected));
    }
}

// A dimension from (10, 20) to (50, 20), 40 long, its value text "99" of 2 by 3 centred at
// (30, 21).
TEntJwwSunpo ValueDimension(uint16_t valueFlags) {
    TEntJwwSunpo e = JSunpo();
    // With this mode at 0 just the dimension line and the value text are drawn, which keeps the
    // expected calls of the cases to two.
    e.bSxfMode = 0;
    e.Moji = JMoji(u"99", 29, 21, 31, 21, Attr(0x35, 2, 1, valueFlags), 0, 2, 3, 0);
    return e;
}

// A turn or scale can make the stored value wrong, so flag 0x02 has it measured again from the
// mapped line. The stored text is "99" while the line is 40 long, so the two sources cannot be
// confused.
TEST_F(ArchiveBlockDrawing, DimensionValuesAreMeasuredAnewUnderTurnsAndScales) {
    const double pen1 = Att.PenWidth(1);
    const auto sen = [&](double x1, double y1, double x2, double y2) {
        // The inner function copies the coordinates, since it is called after this lambda has
        // returned.
        return [=](TGraph1& g) {
            g.SelectEntityPen(0, 1, 1, pen1, 0);
            g.DrawLine(x1, y1, x2, y2);
        };
    };
    const auto both = [](std::function<void(TGraph1&)> a, std::function<void(TGraph1&)> b) {
        return [=](TGraph1& g) {
            a(g);
            b(g);
        };
    };
    Doc.EntLgrp[2].adScale = 10;
    TEntJwwSunpo grouped = ValueDimension(0x02);
    // The group is set on the dimension line and not on the value text, which stays in group 3
    // through its layer 0x35, to show which of the two supplies the scale.
    grouped.Sen.att.nGLayer = 2;
    TEntJwwSunpo farGroup = ValueDimension(0x02);
    farGroup.Sen.att.nGLayer = 300;
    const std::vector<DrawCase> cases = {
        {"moved: the stored text", [&] { Sunpo2(false, ValueDimension(0x02), Moved); },
         both(sen(40, 40, 80, 40), TextAt(59, 41, 61, 41, 3, 2, 0, u"99"))},
        {"quarter turn: the value of the mapped line, centred",
         [&] { Sunpo2(false, ValueDimension(0x02), QuarterTurn); },
         both(sen(30, 30, 30, 70), TextAt(29, 49, 29, 51, 3, 2, 0, u"40"))},
        {"quarter turn without the bit: the stored text",
         [&] { Sunpo2(false, ValueDimension(0), QuarterTurn); },
         both(sen(30, 30, 30, 70), TextAt(29, 49, 29, 51, 3, 2, 0, u"99"))},
        {"scale 2: twice the value, in the doubled sizes",
         [&] {
             // The line becomes 80 long and the text centre (30, 21) goes to (60, 42). Two
             // characters at half the doubled width 4 take 2 each, so the base line spans 58 to
             // 62.
             Sunpo2(false, ValueDimension(0x02), Tf{0, 0, 2, 0, 0, 2, 1});
         },
         both(sen(20, 40, 100, 40), TextAt(58, 42, 62, 42, 6, 4, 0, u"80"))},
        {"scale 2 and sc 2: the value as drawn",
         [&] {
             // The divisor brings the drawn line back to 40 long, and the value follows what is
             // drawn, not the scale in the matrix.
             Sunpo2(false, ValueDimension(0x02), Tf{0, 0, 2, 0, 0, 2, 2});
         },
         both(sen(10, 20, 50, 20), TextAt(29, 21, 31, 21, 3, 2, 0, u"40"))},
        {"lf set: sc taken as 1 for the value too",
         [&] {
             Sunpo2(false, ValueDimension(0x02), Tf{0, 0, 2, 0, 0, 2, 2}, true);
         },
         both(sen(20, 40, 100, 40), TextAt(58, 42, 62, 42, 6, 4, 0, u"80"))},
        {"the dimension line's group scales the value",
         [&] { Sunpo2(false, grouped, QuarterTurn); },
         [&](TGraph1& g) {
             g.SelectEntityPen(0x20, 1, 1, pen1, 0);
             g.DrawLine(30, 30, 30, 70);
             TextAt(29, 48.5, 29, 51.5, 3, 2, 0, u"400")(g);
         }},
        {"a group past the table scales by 1", [&] { Sunpo2(false, farGroup, QuarterTurn); },
         [&](TGraph1& g) {
             // The scale falls back to 1, yet the pen is still selected with the layer index
             // computed from group 300.
             g.SelectEntityPen(16 * 300, 1, 1, pen1, 0);
             g.DrawLine(30, 30, 30, 70);
             TextAt(29, 49, 29, 51, 3, 2, 0, u"40")(g);
         }},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Log(c.draw), Direct(c.expected));
    }
}

TEST_F(ArchiveBlockDrawing, DimensionPartsFollowTheFiltersOfTheStoredDrawing) {
    // Under a translation every part lands where the stored dimension, moved, would be drawn.
    TEntJwwSunpo d = JSunpo();
    // Works on its own copy, so the same record can be drawn through the transform and, shifted by
    // the same (30, 20), without one.
    const auto moved = [](TEntJwwSunpo e) {
        for (TEntJwwLine* l : {&e.Sen, &e.Ho1, &e.Ho2}) {
            l->start_x += 30, l->end_x += 30, l->start_y += 20, l->end_y += 20;
        }
        for (TEntJwwTen* t : {&e.Te1, &e.Te2})
            t->start_x += 30, t->start_y += 20;
        e.Moji.start_x += 30, e.Moji.end_x += 30, e.Moji.start_y += 20, e.Moji.end_y += 20;
        return e;
    };
    // Pen colour 9 and pen style 9 both mark a part as auxiliary; the mix covers a line by colour,
    // a line by style and a point by colour.
    TEntJwwSunpo aux = d;
    aux.Sen.att.nPenColor = 9;
    aux.Ho1.att.nPenStyle = 9;
    aux.Te2.att.nPenColor = 9;
    TEntJwwSunpo noSxf = d;
    noSxf.bSxfMode = 0;
    struct Case {
        const char* name;
        const TEntJwwSunpo& e;
        bool hojof;
    };
    for (const Case& c :
         {Case{"all", d, false}, Case{"auxiliaries hidden", aux, true},
          Case{"auxiliaries shown", aux, false}, Case{"no SXF parts", noSxf, true}}) {
        SCOPED_TRACE(c.name);
        const std::string log = Log([&] { Sunpo2(c.hojof, c.e, Moved); });
        // GLDrawSunpo draws on the global renderer, so for the expected log that global is pointed
        // at the second renderer inside the call and put back on the fixture's own one afterwards.
        // Otherwise the next case would draw on a renderer that no longer exists.
        Graph1 = nullptr;
        const std::string want = Direct([&](TGraph1& g) {
            Graph1 = &g;
            GLDrawSunpo(Doc, false, c.hojof, 0, moved(c.e));
        });
        Graph1 = &G;
        EXPECT_EQ(log, want);
    }
}

TEST_F(ArchiveBlockDrawing, ValueTextsTakeTheRoundedSizes) {
    // GLDrawMoji3 draws the given text centred on the mapped box, in the sizes rounded to four
    // decimals; seen close up, where 0.00004 is almost a pixel.
    ViewLeft = 28.9;
    ViewRight = 29.1;
    ViewBottom = 49.9;
    ViewTop = 50.1;
    ViewZoom = 20000;
    ViewBaseY = 4000;
    const TEntJwwMoji e = JMoji(u"99", 29, 21, 31, 21, Attr(0x35, 2), 0, 0.10004, 0.10004, 0);
    const std::string rounded = Direct(TextAt(29, 49.95, 29, 50.05, 0.1, 0.1, 0, u"40"));
    // Guards the comparison that follows: if both sizes gave the same log at this zoom, equality
    // would prove nothing about the rounding.
    ASSERT_NE(rounded, Direct(TextAt(29, 49.95, 29, 50.05, 0.10004, 0.10004, 0, u"40")));
    EXPECT_EQ(Log([&] { GLDrawMoji3(Doc, false, 0, u"40", e, false, 1, 50, 20, 0, -1, 1, 0); }),
              rounded);

    // The image test looks at the record's own text.
    TEntJwwMoji image = e;
    image.str = u"^@BMp.png,10";
    EXPECT_EQ(Log([&] { GLDrawMoji3(Doc, false, 0, u"40", image, false, 1, 50, 20, 0, -1, 1, 0); }),
              "");
    // The reverse case: the given text looks like an image reference, but the record's own text is
    // "99", so it is drawn as characters.
    EXPECT_NE(
        Log([&] { GLDrawMoji3(Doc, false, 0, u"^@BMp.png,10", e, false, 1, 50, 20, 0, -1, 1, 0); }),
        "");
}

TEST_F(ArchiveBlockDrawing, UnusableTransformsDrawNothing) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const Text pic = Picture("pic.png");
    const TEntJwwMoji image = JMoji(u"^@BM" + pic + u",10,5", 10, 20, 60, 20);
    const TEntJwwSunpo dim = ValueDimension(0x02);
    const TEntJwwSolid square = JSolid({{10, 10}, {40, 10}, {40, 40}, {10, 40}});
    struct Case {
        const char* name;
        Tf t;
    };
    // The zero divisor is tried with and without a turn, because an arc or a dimension takes a
    // different path when the matrix is more than a translation.
    const Case transforms[] = {
        {"sc 0", {0, 0, 1, 0, 0, 1, 0}},
        {"sc 0 with a turn", {50, 20, 0, -1, 1, 0, 0}},
        {"NaN translation", {NaN, 0, 1, 0, 0, 1, 1}},
        {"infinite matrix", {0, 0, inf, 0, 0, 1, 1}},
        {"NaN divisor", {0, 0, 1, 0, 0, 1, NaN}},
    };
    for (const Case& c : transforms) {
        SCOPED_TRACE(c.name);
        const Tf& t = c.t;
        const std::string log = Log([&] {
            for (bool dispmode : {false, true}) {
                Line2(dispmode, JLine(10, 10, 90, 10, Attr(0, 1, 2)), t);
                Enko2(dispmode, JArc(50, 50, 20, 0, 1), t);
                Enko2(dispmode, JArc(50, 50, 20, 0, 1, 1), t);
                Ten2(JTen(30, 40, Attr(0, 1, 100), 3, 0.5, 2), t);
                // Three forms of solid follow, each with its own route to the renderer: filled
                // corners, the collapsed line and the arc chosen by style 101.
                Solid2(square, t);
                Solid2(JSolid({{0, 0}, {10, 0}, {10, 0}, {10, 0}}), t);
                Solid2(JSolid({{50, 50}, {20, 1}, {0, 0}, {1, 0}}, Attr(0, 1, 101)), t);
                Moji2(JMoji(u"AB"), t);
                Image2(dispmode, image, t);
                Sunpo2(false, dim, t);
                GLDrawMoji3(Doc, dispmode, 0, u"40", JMoji(u"AB"), false, t.sc, t.bx, t.by, t.b1,
                            t.b2, t.b3, t.b4);
            }
        });
        EXPECT_TRUE(NothingDrawn(log)) << log;
        // Corners left in the shared buffer by a refused solid would count as a failure, even
        // though nothing reached the canvas.
        EXPECT_TRUE(WorldPoly.empty());
    }
    // sc 0 with lf set is taken as 1.
    EXPECT_EQ(Log([&] {
                  Line2(false, JLine(10, 10, 90, 10), Tf{0, 0, 1, 0, 0, 1, 0}, true);
              }),
              Log([&] { Line2(false, JLine(10, 10, 90, 10), Tf{}); }));
    // A value measured on a dimension line that is not finite is not drawn.
    TEntJwwSunpo broken = ValueDimension(0x02);
    // The infinite end spoils the line itself as well as its length, so neither the line nor the
    // value appears.
    broken.Sen.end_x = inf;
    std::string log = Log([&] { Sunpo2(false, broken, QuarterTurn); });
    EXPECT_TRUE(NothingDrawn(log)) << log;
    // Nor one that an infinite group scale makes infinite: only the dimension line is drawn.
    TEntJwwSunpo scaled = ValueDimension(0x02);
    scaled.Sen.att.nGLayer = 4;
    // The line is finite, but 40 times an infinite scale is not, so just the value is refused.
    Doc.EntLgrp[4].adScale = inf;
    log = Log([&] { Sunpo2(false, scaled, QuarterTurn); });
    EXPECT_EQ(log, Direct([&](TGraph1& g) {
                  g.SelectEntityPen(0x40, 1, 1, Att.PenWidth(1), 0);
                  g.DrawLine(30, 30, 30, 70);
              }));
}

TEST_F(ArchiveBlockDrawing, NothingWithoutRenderer) {
    // The drawing functions find their renderer through this global, so clearing it makes each of
    // them return without drawing; the log stays fully empty.
    Graph1 = nullptr;
    const Tf t = QuarterTurn;
    EXPECT_EQ(Log([&] {
                  Line2(true, JLine(1, 1, 9, 9), t);
                  Enko2(true, JArc(50, 50, 20, 0, 1), t);
                  Ten2(JTen(5, 5), t);
                  Solid2(JSolid({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), t);
                  Moji2(JMoji(u"AB"), t);
                  Image2(false, JMoji(u"^@BMp.png,10,5"), t);
                  Sunpo2(false, JSunpo(), t);
              }),
              "");
}

} // namespace
} // namespace tarnuk
