// One record of an archive document drawn as stored, on the recording canvas: each drawing is
// compared with the renderer calls it stands for, made directly on a second renderer.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/ArchiveDrawingFixture.h"

namespace tarnuk {
namespace {

// Checks how a single stored record turns into renderer calls: which pen and width it picks, which
// geometry it hands over, and when it draws nothing at all. In the table-driven tests a case pairs
// a GLDraw call, run by Log on the fixture's long-lived renderer, with the direct calls that
// Direct makes on a fresh one, and the two logs must match as text, so order and arguments both
// count. The GLDraw functions take no renderer argument: they reach it through the global Graph1,
// and they share WorldPoly, WorldPolyCount and DrawScale with the tests. State left by one drawing
// can therefore show up in the next, which is why work lists and scales are checked or reset
// between cases. The last two tests look at the log itself, since there the right result is no
// drawing.
class ArchiveEntityDrawing : public ArchiveDrawingTest {};

TEST_F(ArchiveEntityDrawing, LinesArcsAndPointsTakeTheirPenPatternAndMarker) {
    // A stored width of 0 stands for the width set up for the pen, so the expected calls need the
    // table's value for pen 3 rather than a literal.
    const double pen3 = Att.PenWidth(3);
    const std::vector<DrawCase> cases = {
        {"width 35 is 0.35",
         [&] { GLDrawLine(Doc, false, 0, JLine(10, 10, 90, 10, Attr(0x21, 3, 1, 35))); },
         [](TGraph1& g) {
             // Attr splits layer 0x21 into layer 1 of group 2, and the drawing must join them
             // again as 16 * 2 + 1 = 0x21. The stored width counts hundredths, so 35 becomes 0.35.
             g.SelectEntityPen(0x21, 3, 1, 0.35, 0);
             g.DrawLine(10, 10, 90, 10);
         }},
        {"width 0 takes the pen's",
         [&] { GLDrawLine(Doc, false, 0, JLine(10, 10, 90, 10, Attr(0x21, 3))); },
         [&](TGraph1& g) {
             g.SelectEntityPen(0x21, 3, 1, pen3, 0);
             g.DrawLine(10, 10, 90, 10);
         }},
        {"patterned with an override colour, the dash restarted",
         [&] { GLDrawLine(Doc, true, 0xFF0000FF, JLine(5, 5, 95, 5, Attr(7, 3, 2))); },
         [&](TGraph1& g) {
             // The log side reuses one renderer for the whole table, so a dash phase left by an
             // earlier patterned shape would shift this one unless the drawing restarts it first.
             g.ResetDashPhase();
             g.SelectEntityPen(7, 3, 2, pen3, 0xFF0000FF);
             g.DrawStyledLine(7, 2, 5, 5, 95, 5);
         }},
        {"arc", [&] { GLDrawEnko(Doc, false, 0, JArc(50, 50, 20, 1.0, 0.5, 0, Attr(0, 3))); },
         [&](TGraph1& g) {
             g.SelectEntityPen(0, 3, 1, pen3, 0);
             // The flattening 0.5 and the tilt 0.25 are the fixed values JArc puts in every
             // record. The start 1.0 and the sweep 0.5 come last, and the sweep is passed as a
             // sweep, not as an end angle.
             g.DrawEllipseArc(50, 50, 20, 0.5, 0.25, 1.0, 0.5);
         }},
        {"arc patterned",
         [&] { GLDrawEnko(Doc, true, 0, JArc(50, 50, 20, 1.0, 0.5, 0, Attr(0, 3, 2))); },
         [&](TGraph1& g) {
             g.ResetDashPhase();
             g.SelectEntityPen(0, 3, 2, pen3, 0);
             g.DrawStyledArc(0, 2, 50, 50, 20, 0.5, 0.25, 1.0, 0.5);
         }},
        {"whole flag: the whole ellipse whatever the angles",
         [&] { GLDrawEnko(Doc, false, 0, JArc(50, 50, 20, 1.0, 0.5, 1, Attr(0, 3))); },
         [&](TGraph1& g) {
             g.SelectEntityPen(0, 3, 1, pen3, 0);
             // The record still holds start 1.0 and sweep 0.5, but with the whole flag set neither
             // reaches the renderer.
             g.DrawEllipse(50, 50, 20, 0.5, 0.25);
         }},
        {"whole flag patterned: from 0 once round",
         [&] { GLDrawEnko(Doc, true, 0, JArc(50, 50, 20, 1.0, 0.5, 1, Attr(0, 3, 2))); },
         [&](TGraph1& g) {
             g.ResetDashPhase();
             g.SelectEntityPen(0, 3, 2, pen3, 0);
             // The patterned form has no separate whole-ellipse call, so the stored angles are
             // replaced by start 0 and a sweep of two pi.
             g.DrawStyledArc(0, 2, 50, 50, 20, 0.5, 0.25, 0, 6.283185307179586);
         }},
        {"marker point: its code, turn and scale, the raw width",
         [&] { GLDrawTen(Doc, true, 0, JTen(30, 40, Attr(0x12, 4, 100, 25), 5, 0.3, 2)); },
         [](TGraph1& g) { g.DrawPointMarker(0, 5, 30, 40, 0.3, 2, 0x12, 4, 25, 0); }},
        {"plain point: marker 0 unturned at scale 1",
         [&] { GLDrawTen(Doc, false, 0, JTen(30, 40, Attr(0x12, 4, 1), 5, 0.3, 2)); },
         [](TGraph1& g) { g.DrawPointMarker(0, 0, 30, 40, 0, 1, 0x12, 4, 0, 0); }},
        {"temporary point with an override colour",
         [&] { GLDrawTen(Doc, false, 0xFF00FF00, JTen(30, 40, Attr(3, 4, 1), 0, 0, 1, 1)); },
         [](TGraph1& g) { g.DrawPointMarker(1, 0, 30, 40, 0, 1, 3, 4, 0, 0xFF00FF00); }},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Equal logs mean the same calls with the same arguments in the same order, so a
        // superfluous pen change fails a case just as a wrong coordinate does.
        EXPECT_EQ(Log(c.draw), Direct(c.expected));
    }
}

TEST_F(ArchiveEntityDrawing, SolidsFillLineOrArcAndTakeTheirOwnColour) {
    // The fill of four corners as the renderer is asked for it, the work list emptied after.
    const auto fill = [](std::vector<TDPoint> p) {
        // The corners are captured by value because the returned closure runs long after the
        // parameter p is gone.
        return [p](TGraph1& g) {
            WorldPoly = p;
            // FillWorldPolygon takes no arguments and works on the global list, so the corners and
            // their count have to be in place before the call.
            WorldPolyCount = 4;
            g.FillWorldPolygon();
            WorldPoly.clear();
            WorldPolyCount = 0;
        };
    };
    // JSolid stores these as start, end, second and third point, and the fill must keep that
    // order; swapping two neighbours would turn the square into a crossed figure.
    const std::vector<TDPoint> square = {{10, 10}, {40, 10}, {40, 40}, {10, 40}};
    const std::vector<DrawCase> cases = {
        {"three equal corners: the line of the first two",
         [&] {
             GLDrawSolid(Doc, true, 0, JSolid({{0, 0}, {10, 0}, {10, 0}, {10, 0}}, Attr(5, 2)));
         },
         [](TGraph1& g) {
             // Unlike a line record, a solid passes width 0 on as it is instead of looking up the
             // pen's width. The line type is 1 although the drawing was asked for patterns.
             g.SelectEntityPen(5, 2, 1, 0, 0);
             g.DrawLine(0, 0, 10, 0);
         }},
        {"a fourth corner 1e-13 away is the same point",
         [&] {
             // Together with the next case this brackets the tolerance for equal corners: a gap of
             // 1e-13 still counts as the same point, while 1e-11 already makes a polygon to fill.
             GLDrawSolid(Doc, false, 0, JSolid({{0, 0}, {10, 0}, {10, 0}, {10, 1e-13}}));
         },
         [](TGraph1& g) {
             g.SelectEntityPen(0, 1, 1, 0, 0);
             g.DrawLine(0, 0, 10, 0);
         }},
        {"a fourth corner 1e-11 away fills",
         [&] {
             GLDrawSolid(Doc, false, 0, JSolid({{0, 0}, {10, 0}, {10, 0}, {10, 1e-11}}));
         },
         [&](TGraph1& g) {
             g.SelectEntityPen(0, 1, 1, 0, 0);
             fill({{0, 0}, {10, 0}, {10, 0}, {10, 1e-11}})(g);
         }},
        {"four corners in record order",
         [&] { GLDrawSolid(Doc, false, 0xFF123456, JSolid(square, Attr(5, 2))); },
         [&](TGraph1& g) {
             g.SelectEntityPen(5, 2, 1, 0, 0xFF123456);
             fill(square)(g);
         }},
        {"line type 105 is a ring",
         [&] {
             // With this line type the four points are no longer corners. Their eight numbers go
             // to DrawSolidArc in record order, centre (50, 50) first, and the pen is chosen with
             // line type 1 instead of 105.
             GLDrawSolid(
                 Doc, false, 0,
                 JSolid({{50, 50}, {30, 1}, {0, 0}, {6.283185307179586, 10}}, Attr(0, 2, 105)));
         },
         [](TGraph1& g) {
             g.SelectEntityPen(0, 2, 1, 0, 0);
             g.DrawSolidArc(105, 50, 50, 30, 1, 0, 0, 6.283185307179586, 10);
         }},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Log(c.draw), Direct(c.expected));
        EXPECT_TRUE(WorldPoly.empty());
        EXPECT_EQ(WorldPolyCount, 0);
    }

    // Pen colour 10: the solid's own colour, unless the layer or the table say otherwise.
    struct ColourCase {
        const char* name;
        int32_t mode;
        uint32_t dcol;
        uint8_t fixed;
        int32_t colour; // Windows colour value wanted
    };
    // The rows give the precedence: the fixed colour beats an override, an override beats the
    // dimmed layer, and a dimmed or hidden layer beats the solid's own colour.
    const ColourCase colours[] = {
        {"own colour", 1, 0, 0, 0x00345678},
        {"dimmed layer", 2, 0, 0, 0x0000FF00},
        {"hidden layer", 3, 0, 0, 0x00FEFFFF},
        {"override colour", 2, 0xFF112233, 0, 0x00332211},
        {"fixed colour wins over the override", 1, 0xFF112233, 1, 0x00FF0000},
    };
    for (const ColourCase& c : colours) {
        SCOPED_TRACE(c.name);
        // Layer modes and the fixed-colour switch live in Att across the loop, so both are set
        // afresh for each row.
        Att.ResetLayers();
        Att.SetLayerModeScale(0x33, c.mode, 1);
        Att.UseFixedColor = c.fixed;
        EXPECT_EQ(
            Log([&] { GLDrawSolid(Doc, false, c.dcol, JSolid(square, Attr(0x33, 10), 0x345678)); }),
            Direct([&](TGraph1& g) {
                // The expected side sets the finished colour directly instead of going through
                // SelectEntityPen, so the choice of colour is compared with a literal value.
                g.SetPen(c.colour, 0, 1);
                fill(square)(g);
            }));
    }
}

TEST_F(ArchiveEntityDrawing, TextsTakeStyleSizesAndGroupScale) {
    // The height comes before the width here, while JMoji takes the width first; its default width
    // 3 and height 4 therefore appear as 4, 3 in the calls below.
    const auto text = [](int32_t style, const Text& font, double h, double w, const Text& s) {
        return [=](TGraph1& g) {
            g.SelectEntityPen(0x35, 2, 1, 0, 0);
            g.DrawTextEntity(style, font, 10, 10, 60, 10, h, w, 0.5, s);
        };
    };
    // Layer 0x35 is layer 5 of group 3, so the pen call must again carry the joined number.
    const TEntJwwAttr a = Attr(0x35, 2);
    // The ten-thousands of the text type select the style: 9999 gives 0, 10000 gives 2 for italic,
    // 20500 gives 1 for bold and 35000 gives 3 for both. The remaining digits make no difference
    // in these rows.
    const std::vector<DrawCase> cases = {
        {"type 20500 bold",
         [&] { GLDrawMoji(Doc, false, 0, JMoji(u"AB", 10, 10, 60, 10, a, 20500)); },
         text(1, u"Serif", 4, 3, u"AB")},
        {"type 10000 italic",
         [&] { GLDrawMoji(Doc, false, 0, JMoji(u"AB", 10, 10, 60, 10, a, 10000)); },
         text(2, u"Serif", 4, 3, u"AB")},
        {"type 35000 bold and italic",
         [&] { GLDrawMoji(Doc, false, 0, JMoji(u"AB", 10, 10, 60, 10, a, 35000)); },
         text(3, u"Serif", 4, 3, u"AB")},
        {"type 9999 plain",
         [&] { GLDrawMoji(Doc, false, 0, JMoji(u"AB", 10, 10, 60, 10, a, 9999)); },
         text(0, u"Serif", 4, 3, u"AB")},
        {"vertical: sizes exchanged, the font turned",
         [&] {
             // Bit 0x20 of sFlg marks vertical text. On Windows a font name with a leading @
             // selects the glyphs turned for vertical writing, and the exchanged sizes, 3 before
             // 4, go with that turn.
             GLDrawMoji(Doc, false, 0, JMoji(u"AB", 10, 10, 60, 10, Attr(0x35, 2, 1, 0, 0x20)));
         },
         [](TGraph1& g) {
             g.SelectEntityPen(0x35, 2, 1, 0, 0);
             g.DrawTextEntity(0, u"@Serif", 10, 10, 60, 10, 3, 4, 0.5, u"AB");
         }},
        {"negative sizes drawn as their absolute values",
         [&] { GLDrawMoji(Doc, false, 0, JMoji(u"AB", 10, 10, 60, 10, a, 0, -3, -4)); },
         text(0, u"Serif", 4, 3, u"AB")},
        {"an image mark without a comma is text",
         [&] { GLDrawMoji(Doc, false, 0, JMoji(u"^@BMpic.png", 10, 10, 60, 10, a)); },
         text(0, u"Serif", 4, 3, u"^@BMpic.png")},
        {"an image reference is no text",
         [&] { GLDrawMoji(Doc, false, 0, JMoji(u"^@BMpic.png,10,5", 10, 10, 60, 10, a)); },
         [](TGraph1&) {}},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Log(c.draw), Direct(c.expected));
    }

    // DrawScale becomes the scale of the text's own group; a group outside the table gives 1.
    struct ScaleCase {
        const char* name;
        uint16_t group;
        size_t tableSize;
        double want;
    };
    // Group 16 gets scale 1 even though the table then has 17 entries, so the limit is the sixteen
    // groups as well as the table's length. Group 3 of a two-entry table shows the other limit.
    const ScaleCase scales[] = {
        {"group 3", 3, 16, 50},
        {"group 16", 16, 17, 1},
        {"group 65535", 65535, 16, 1},
        {"group 3 of a short table", 3, 2, 1},
    };
    for (const ScaleCase& c : scales) {
        SCOPED_TRACE(c.name);
        // An earlier row may have shortened or lengthened the table, so it is rebuilt before being
        // resized.
        Doc.DataDefaultSet();
        const TEntJwwLayerGroup first = Doc.EntLgrp[0];
        Doc.EntLgrp.resize(c.tableSize, first);
        for (TEntJwwLayerGroup& g : Doc.EntLgrp)
            g.adScale = 50;
        // 7 is neither the groups' 50 nor the fallback 1, so a drawing that failed to set
        // DrawScale would be noticed.
        DrawScale = 7;
        TEntJwwMoji e = JMoji(u"AB");
        e.att.nGLayer = c.group;
        e.att.nLayer = 5;
        // The log is taken before the checks so that DrawScale is read right after the drawing,
        // and the direct calls below then run under the scale it left.
        const std::string log = Log([&] { GLDrawMoji(Doc, false, 0, e); });
        EXPECT_EQ(DrawScale, c.want);
        EXPECT_EQ(log, Direct([&](TGraph1& g) {
                      // Only the scale falls back for a group outside the table; the pen still
                      // gets the stored number, so group 65535 gives 16 * 65535 + 5 = 1048565,
                      // which no longer fits in 16 bits.
                      g.SelectEntityPen(16 * c.group + 5, 1, 1, 0, 0);
                      g.DrawTextEntity(0, u"Serif", 10, 10, 60, 10, 4, 3, 0.5, u"AB");
                  }));
    }
    // An image reference leaves DrawScale alone.
    DrawScale = 7;
    // The text drawing returns for an image reference before it touches the scale, so the 7 set
    // above must survive.
    GLDrawMoji(Doc, false, 0, JMoji(u"^@BMpic.png,10,5"));
    EXPECT_EQ(DrawScale, 7);
}

TEST_F(ArchiveEntityDrawing, ImagesDrawAsPicturesOrFrames) {
    const Text pic = Picture("pic.png");
    const Text bound = Doc.BindImageFolder + u"x.png";
    // Files with these names exist both inside and outside the bound-image folder, so a reference
    // that ended up in the wrong folder would find a picture there instead of merely failing to
    // open.
    Picture("bound/x.png");
    Picture("bound/pic.png");
    Picture("x.png"); // beside the bound-image folder
    const auto picture = [](const Text& file) {
        // The reference asks for 10 by 5 from the start point (10, 20), which puts the opposite
        // corner at (20, 25). The 40 by 20 picture has the same two-to-one shape.
        return [file](TGraph1& g) { g.DrawImage(1, file, 10, 20, 20, 25); };
    };
    const std::vector<DrawCase> cases = {
        {"short form: fitted from the start point",
         [&] { GLDrawImage(Doc, true, 0, JMoji(u"^@BM" + pic + u",10,5", 10, 20)); }, picture(pic)},
        {"short form as a frame",
         [&] {
             // The flag that selects patterns for lines selects pictures here; when it is false
             // only an outline is drawn. The end point (60, 20) of the text record plays no part
             // in the frame's size.
             GLDrawImage(Doc, false, 0xFF00FF00,
                         JMoji(u"^@BM" + pic + u",10,5", 10, 20, 60, 20, Attr(4, 3)));
         },
         [](TGraph1& g) {
             g.SelectEntityPen(4, 3, 1, 0, 0xFF00FF00);
             g.DrawRect(10, 20, 20, 25, 0);
         }},
        {"long form: part and turn",
         [&] {
             // After the size come three numbers for the part shown and then the turn in degrees;
             // the surplus fields 1, 2 and 3 are ignored.
             GLDrawImage(Doc, true, 0,
                         JMoji(u"^@BM" + pic + u",10,5,0.25,0.5,0.5,30,1,2,3", 10, 20));
         },
         [&](TGraph1& g) { g.DrawImageRotated(pic, 10, 20, 20, 25, 0.25, 0.5, 0.5, 30); }},
        {"long form as a turned frame",
         [&] {
             GLDrawImage(Doc, false, 0, JMoji(u"^@BM" + pic + u",10,5,0.25,0.5,0.5,30", 10, 20));
         },
         [](TGraph1& g) {
             g.SelectEntityPen(0, 1, 1, 0, 0);
             // DrawRect takes its turn in radians, whereas DrawImageRotated above gets the 30
             // degrees as stored. The part numbers do not change the frame, which keeps its
             // corners (10, 20) and (20, 25).
             g.DrawRect(10, 20, 20, 25, 30 * Pi / 180);
         }},
        {"no comma: no picture", [&] { GLDrawImage(Doc, false, 0, JMoji(u"^@BM" + pic)); },
         [](TGraph1&) {}},
        {"no image mark: no picture",
         [&] { GLDrawImage(Doc, false, 0, JMoji(u"^@bm" + pic + u",10,5")); }, [](TGraph1&) {}},
        {"in the bound-image folder",
         [&] { GLDrawImage(Doc, true, 0, JMoji(u"^@BM%temp%x.png,10,5", 10, 20)); },
         picture(bound)},
        {"a parent folder cannot leave the bound-image folder",
         [&] { GLDrawImage(Doc, true, 0, JMoji(u"^@BM%temp%..\\x.png,10,5", 10, 20)); },
         picture(bound)},
        {"nor a parent folder written with slashes",
         [&] { GLDrawImage(Doc, true, 0, JMoji(u"^@BM%temp%../x.png,10,5", 10, 20)); },
         picture(bound)},
        {"nor a path",
         [&] { GLDrawImage(Doc, true, 0, JMoji(u"^@BM%temp%" + pic + u",10,5", 10, 20)); },
         picture(Doc.BindImageFolder + u"pic.png")},
        {"nor a drive",
         [&] { GLDrawImage(Doc, true, 0, JMoji(u"^@BM%temp%C:x.png,10,5", 10, 20)); },
         picture(bound)},
        {"nor a name that is only a folder",
         [&] { GLDrawImage(Doc, false, 0, JMoji(u"^@BM%temp%sub/,10,5", 10, 20)); },
         [](TGraph1&) {}},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Log(c.draw), Direct(c.expected));
    }

    // A plain reference keeps its folders: a name relative to the document's folder is found
    // there.
    Pictures.Folder("doc");
    Pictures.Folder("pics");
    // Put is used instead of Picture because the canvas has to know the file under the joined
    // spelling below, with the /../ still in it, not under its plain path.
    Pictures.Put("pics/y.png");
    const Text resolved = Pictures.Name("doc") + u"/../pics/y.png";
    // Images feeds the canvas that Direct creates and Canvas belongs to the test's own renderer,
    // so the path is registered with both.
    Images.push_back({resolved, {40, 20}});
    Canvas.AddImage(resolved, 40, 20);
    const Text savedCur = CurFileName;
    // Only the folder part matters: no drawing.jws is created, yet the relative name resolves
    // against doc.
    CurFileName = Pictures.Name("doc") + u"/drawing.jws";
    const std::string log =
        Log([&] { GLDrawImage(Doc, true, 0, JMoji(u"^@BM../pics/y.png,10,5", 10, 20)); });
    // The direct call is given the unresolved name and resolves it through the same CurFileName,
    // so this has to run before the name is restored.
    EXPECT_EQ(log, Direct(picture(u"../pics/y.png")));
    // Two logs without any picture would also be equal, so this makes sure one was really drawn.
    EXPECT_NE(log.find("drawimage"), std::string::npos) << log;
    CurFileName = savedCur;
}

TEST_F(ArchiveEntityDrawing, DimensionsDrawTheirPartsInOrder) {
    const TEntJwwSunpo d = JSunpo();
    // Builds the expected log from the single-record functions tested above, in the order
    // auxiliary lines, end points, dimension line, text. The flags pick which parts take part.
    const auto parts = [&](const TEntJwwSunpo& e, bool ho, bool te, bool sen, bool moji) {
        return Direct([&](TGraph1& g) {
            // Those functions draw on the global Graph1, so it has to point to the fresh renderer
            // for the duration and back to the test's own afterwards, or the next Log would draw
            // on a renderer that no longer exists.
            TGraph1* saved = Graph1;
            Graph1 = &g;
            if (ho) {
                GLDrawLine(Doc, false, 0, e.Ho1);
                GLDrawLine(Doc, false, 0, e.Ho2);
            }
            if (te) {
                GLDrawTen(Doc, false, 0, e.Te1);
                GLDrawTen(Doc, false, 0, e.Te2);
            }
            if (sen) GLDrawLine(Doc, false, 0, e.Sen);
            if (moji) GLDrawMoji(Doc, false, 0, e.Moji);
            Graph1 = saved;
        });
    };
    // What one part draws alone, to be sure the parts differ.
    ASSERT_NE(parts(d, true, false, false, false), parts(d, false, true, false, false));

    TEntJwwSunpo noSxf = d;
    noSxf.bSxfMode = 0;
    TEntJwwSunpo auxiliary = d; // a dimension line of type 9, a text of colour 9
    auxiliary.Sen.att.nPenStyle = 9;
    TEntJwwSunpo auxText = d;
    auxText.Moji.att.nPenColor = 9;
    // One auxiliary line is marked by its colour and the other by its line type, so either mark
    // alone must be enough to hide it.
    TEntJwwSunpo auxParts = d; // auxiliary lines of colour 9, end points of colour 9
    auxParts.Ho1.att.nPenColor = 9;
    auxParts.Ho2.att.nPenStyle = 9;
    auxParts.Te1.att.nPenColor = 9;
    auxParts.Te2.att.nPenColor = 9;
    struct Case {
        const char* name;
        // A reference, so the records varied above have to outlive the table.
        const TEntJwwSunpo& e;
        bool hojof;
        bool ho, te, sen, moji;
    };
    // Hiding needs both the switch and a part marked with 9: the unmarked dimension keeps all its
    // parts with the switch on, and the marked line is still drawn with it off.
    const Case cases[] = {
        {"all parts, never the start points", d, false, true, true, true, true},
        {"no SXF parts: line and text", noSxf, false, false, false, true, true},
        {"hidden auxiliaries: nothing of them here", d, true, true, true, true, true},
        {"a dimension line of type 9 hidden, its text kept", auxiliary, true, true, true, false,
         true},
        {"shown auxiliaries", auxiliary, false, true, true, true, true},
        {"a text of colour 9 hidden", auxText, true, true, true, true, false},
        {"auxiliary parts hidden", auxParts, true, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Log([&] { GLDrawSunpo(Doc, false, c.hojof, 0, c.e); }),
                  parts(c.e, c.ho, c.te, c.sen, c.moji));
    }
}

TEST_F(ArchiveEntityDrawing, CoordinatesThatAreNotFiniteDrawNothing) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const Text pic = Picture("pic.png");
    // Each of the six drawable parts gets one bad coordinate. One part left finite would be drawn
    // and fail the check, because the parts are rejected one by one.
    TEntJwwSunpo dim = JSunpo();
    dim.Sen.end_x = NaN;
    dim.Ho1.start_y = inf;
    dim.Ho2.end_x = -inf;
    dim.Te1.start_x = NaN;
    dim.Te2.start_y = inf;
    dim.Moji.start_x = NaN;
    // The rows mix NaN with both infinities, and patterned with plain drawing, since these take
    // different paths to the renderer. The size 1e999 is beyond the range of a double, whose
    // largest value is about 1.8e308.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"line", [&] { GLDrawLine(Doc, true, 0, JLine(10, NaN, 90, 10, Attr(0, 1, 2))); }},
        {"arc radius",
         [&] { GLDrawEnko(Doc, true, 0, JArc(50, 50, inf, 0, 1, 0, Attr(0, 1, 2))); }},
        {"arc sweep", [&] { GLDrawEnko(Doc, false, 0, JArc(50, 50, 20, 0, NaN)); }},
        {"point", [&] { GLDrawTen(Doc, false, 0, JTen(inf, 40)); }},
        {"marker turn", [&] { GLDrawTen(Doc, false, 0, JTen(30, 40, Attr(0, 1, 100), 3, NaN)); }},
        {"solid",
         [&] {
             GLDrawSolid(Doc, false, 0, JSolid({{0, 0}, {NaN, 0}, {10, 10}, {0, 10}}));
         }},
        {"solid arc",
         [&] {
             GLDrawSolid(Doc, false, 0,
                         JSolid({{50, 50}, {inf, 1}, {0, 0}, {1, 0}}, Attr(0, 1, 101)));
         }},
        {"text", [&] { GLDrawMoji(Doc, false, 0, JMoji(u"AB", 10, 10, NaN, 10)); }},
        {"text size",
         [&] { GLDrawMoji(Doc, false, 0, JMoji(u"AB", 10, 10, 60, 10, Attr(0), 0, inf)); }},
        {"image", [&] { GLDrawImage(Doc, true, 0, JMoji(u"^@BM" + pic + u",10,5", NaN, 20)); }},
        {"image size",
         [&] { GLDrawImage(Doc, true, 0, JMoji(u"^@BM" + pic + u",1e999,5", 10, 20)); }},
        {"image frame",
         [&] { GLDrawImage(Doc, false, 0, JMoji(u"^@BM" + pic + u",10,5,0,0,1,30", 10, inf)); }},
        {"dimension", [&] { GLDrawSunpo(Doc, false, false, 0, dim); }},
    };
    for (const auto& [name, draw] : cases) {
        SCOPED_TRACE(name);
        const std::string log = Log(draw);
        // Pen settings may still appear in the log, so it is searched for drawing and
        // picture-loading words instead of being compared with an empty string.
        EXPECT_TRUE(NothingDrawn(log)) << log;
        // A solid given up halfway must not leave corners in the shared list, where the next fill
        // would pick them up.
        EXPECT_TRUE(WorldPoly.empty());
    }
}

TEST_F(ArchiveEntityDrawing, NothingWithoutRenderer) {
    // The fixture's TearDown restores Graph1, so it can stay null to the end of the test.
    Graph1 = nullptr;
    // The picture exists and is registered, so an empty log comes from the absent renderer and not
    // from a file that could not be opened.
    const Text pic = Picture("pic.png");
    EXPECT_EQ(Log([&] {
                  GLDrawLine(Doc, true, 0, JLine(1, 1, 9, 9));
                  GLDrawEnko(Doc, true, 0, JArc(50, 50, 20, 0, 1));
                  GLDrawTen(Doc, true, 0, JTen(5, 5));
                  GLDrawSolid(Doc, true, 0, JSolid({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
                  GLDrawMoji(Doc, true, 0, JMoji(u"AB"));
                  GLDrawImage(Doc, true, 0, JMoji(u"^@BM" + pic + u",10,5"));
                  GLDrawSunpo(Doc, true, false, 0, JSunpo());
              }),
              "");
}

} // namespace
} // namespace tarnuk
