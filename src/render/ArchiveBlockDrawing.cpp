// One record of an archive document drawn through a block transform: the members of block
// instances, and the entities of a drawing turned as a whole.

#include <cmath>
#include <cstdint>

#include "core/BlockMapping.h"
#include "core/DimValue.h"
#include "core/Geometry.h"
#include "core/SharedState.h"
#include "render/ArchiveDrawing.h"
#include "render/ArchiveDrawingParts.h"
#include "render/Graph1.h"

namespace tarnuk {

using namespace archive_drawing;

namespace {

// When the bit is set, the shown value is worked out anew under any transform but a pure
// translation; when it is clear, the stored string is drawn.
constexpr uint16_t kComputedValue = 0x02; // in a dimension text's nPenWidth

// The transform a record is drawn with: a record that keeps its own layer group is not divided.
// False when nothing can be drawn: no renderer, or a divisor of 0, by which no point maps.
bool TransformOf(bool lf, double sc, double bx, double by, double b1, double b2, double b3,
                 double b4, BlockTransform& m) {
    if (Graph1 == nullptr) return false;
    // Set before the test for 0, so a record that keeps its layer group is drawn even when the
    // caller's divisor is 0.
    if (lf) sc = 1.0;
    if (sc == 0) return false;
    // The divisor comes last in the structure but first among the parameters.
    m = {bx, by, b1, b2, b3, b4, sc};
    return true;
}

// The text drawn as GLDrawMoji2 and GLDrawMoji3 draw it; with a dimension value the text is
// centred anew on the mapped box and drawn with the rounded sizes.
void DrawMappedText(const TArchiveBody& doc, uint32_t dcol, const Text* value, const TEntJwwMoji& e,
                    bool lf, const BlockTransform& m) {
    if (IsImageReference(e.str)) return;
    // Without `lf` the text goes by the DrawScale already set, which the document walk takes from
    // the block instance's group. The variable is shared and is not put back here.
    if (lf) DrawScale = GroupScale(doc, e.att.nGLayer);
    Graph1->SelectEntityPen(LayerIndex(e.att), e.att.nPenColor, 1, 0, dcol);
    const TextSizes sizes = TextSizesOf(e);
    const int32_t style = TextStyleOf(e.nMojiShu);
    if (value == nullptr) {
        const MappedText t = MapTextEntity(e.nMojiShu, e.start_x, e.start_y, e.end_x, e.end_y,
                                           sizes.width, sizes.height, e.dKankaku, m, Graph1->Path);
        Graph1->DrawTextEntity(style, sizes.font, t.x1, t.y1, t.x2, t.y2, t.height, t.width,
                               t.spacing, e.str);
        return;
    }
    const MappedText t = MapDimText(e.nMojiShu, *value, e.start_x, e.start_y, e.end_x, e.end_y,
                                    sizes.width, sizes.height, e.dKankaku, m, Graph1->Path);
    Graph1->DrawTextEntity(style, sizes.font, t.x1, t.y1, t.x2, t.y2, t.roundedHeight,
                           t.roundedWidth, t.roundedSpacing, *value);
}

} // namespace

// Places a picture by mapping its start point and measuring its sides after the transform. Under a
// transform that only doubles lengths, a 40 by 30 picture becomes 80 by 60 with its rotation
// unchanged. A string that does not parse as an image reference draws nothing.
void GLDrawImage2(const TArchiveBody& doc, bool dispmode, uint32_t dcol, const TEntJwwMoji& e,
                  bool lf, double sc, double bx, double by, double b1, double b2, double b3,
                  double b4) {
    BlockTransform m;
    if (!TransformOf(lf, sc, bx, by, b1, b2, b3, b4, m)) return;
    ImageReference image;
    if (!ParseImageReference(doc, e.str, image)) return;
    double px = 0, py = 0;
    MapPoint(e.start_x, e.start_y, m, px, py);
    // The sides are measured along the direction of the text from start to end, not along the
    // picture's own angle r4.
    const double a = VectorAngle(e.end_x - e.start_x, e.end_y - e.start_y);
    // The mapped length of the offset (dx, dy) from the start.
    const auto mappedLength = [&](double dx, double dy) {
        double qx = 0, qy = 0;
        MapPoint(e.start_x + dx, e.start_y + dy, m, qx, qy);
        return PointDistance(px, py, qx, qy);
    };
    // Width and height are mapped separately, because a transform may stretch the two directions
    // unequally.
    const double w = mappedLength(RotatedX(image.w, 0, 0, 0, a), RotatedY(image.w, 0, 0, 0, a));
    const double h = mappedLength(RotatedX(0, image.h, 0, 0, a), RotatedY(0, image.h, 0, 0, a));
    const double r4 = image.r4 * kPi / 180;
    double qx = 0, qy = 0;
    // The rotation is read off the mapped width side, so it holds both the picture's angle and the
    // turn of the block: 90 degrees in a block turned by 30 gives 120.
    MapPoint(e.start_x + image.w * std::cos(r4), e.start_y + image.w * std::sin(r4), m, qx, qy);
    // VectorAngle lies in 0..2 pi, so one step brings the degrees into 0 <= angle < 360.
    double rotation = VectorAngle(qx - px, qy - py) * 180 / kPi;
    if (rotation >= 360) rotation -= 360;
    if (rotation < 0) rotation += 360;
    // The picture itself is drawn in display mode, otherwise only its outline. DrawImageRotated is
    // given degrees and DrawRect radians, hence the conversion back.
    if (dispmode) {
        Graph1->DrawImageRotated(image.file, px, py, px + w, py + h, image.r1, image.r2, image.r3,
                                 rotation);
    } else {
        Graph1->SelectEntityPen(LayerIndex(e.att), e.att.nPenColor, 1, 0, dcol);
        Graph1->DrawRect(px, py, px + w, py + h, rotation * kPi / 180);
    }
}

// Draws one of three shapes: a curved solid for pen styles from 101 up, a line when the corners
// collapse, or else a filled polygon of four corners.
void GLDrawSolid2(const TArchiveBody&, bool, uint32_t dcol, const TEntJwwSolid& e, bool lf,
                  double sc, double bx, double by, double b1, double b2, double b3, double b4) {
    BlockTransform m;
    if (!TransformOf(lf, sc, bx, by, b1, b2, b3, b4, m)) return;
    SelectSolidPen(dcol, e);
    if (e.att.nPenStyle >= 101) {
        // The stored coordinates go in together with the transform; mapping them beforehand would
        // apply it twice.
        Graph1->DrawSolidArcMapped(e.att.nPenStyle, e.start_x, e.start_y, e.end_x, e.end_y,
                                   e.DPoint2_x, e.DPoint2_y, e.DPoint3_x, e.DPoint3_y, m.bx, m.by,
                                   m.b1, m.b2, m.b3, m.b4, m.sc);
        return;
    }
    // With both further points on the end point the solid has no area to fill, as with (0, 0)
    // followed by (5, 0) three times, so it is drawn as a line. One repeated corner alone still
    // leaves a triangle for the polygon.
    if (SamePoint(e.DPoint2_x, e.DPoint2_y, e.end_x, e.end_y) &&
        SamePoint(e.DPoint3_x, e.DPoint3_y, e.end_x, e.end_y)) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        MapLine(e.start_x, e.start_y, e.end_x, e.end_y, m, x1, y1, x2, y2);
        Graph1->DrawLine(x1, y1, x2, y2);
        return;
    }
    // FillWorldPolygon has no parameters: the corners reach it through the shared WorldPoly and
    // its count, which must both be set before the call. They are emptied afterwards so that no
    // corners stay behind for the next user.
    WorldPoly.assign(4, TDPoint{});
    MapPoint(e.start_x, e.start_y, m, WorldPoly[0].X, WorldPoly[0].Y);
    MapPoint(e.end_x, e.end_y, m, WorldPoly[1].X, WorldPoly[1].Y);
    MapPoint(e.DPoint2_x, e.DPoint2_y, m, WorldPoly[2].X, WorldPoly[2].Y);
    MapPoint(e.DPoint3_x, e.DPoint3_y, m, WorldPoly[3].X, WorldPoly[3].Y);
    WorldPolyCount = 4;
    Graph1->FillWorldPolygon();
    WorldPoly.clear();
    WorldPolyCount = 0;
}

void GLDrawLine2(const TArchiveBody&, bool dispmode, uint32_t dcol, const TEntJwwLine& e, bool lf,
                 double sc, double bx, double by, double b1, double b2, double b3, double b4) {
    BlockTransform m;
    if (!TransformOf(lf, sc, bx, by, b1, b2, b3, b4, m)) return;
    // The layer index it returns is needed only by the styled drawing below.
    const int32_t layer = BeginLinework(dispmode, dcol, e.att);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    MapLine(e.start_x, e.start_y, e.end_x, e.end_y, m, x1, y1, x2, y2);
    if (dispmode)
        Graph1->DrawStyledLine(layer, e.att.nPenStyle, x1, y1, x2, y2);
    else
        Graph1->DrawLine(x1, y1, x2, y2);
}

// The centre, radius and angles are handed over unmapped with the transform, since uneven scaling
// turns a circle into an ellipse and no scaled radius alone could describe it.
void GLDrawEnko2(const TArchiveBody&, bool dispmode, uint32_t dcol, const TEntJwwEnko& e, bool lf,
                 double sc, double bx, double by, double b1, double b2, double b3, double b4) {
    BlockTransform m;
    if (!TransformOf(lf, sc, bx, by, b1, b2, b3, b4, m)) return;
    const int32_t layer = BeginLinework(dispmode, dcol, e.att);
    // For a full ellipse the stored start and sweep angles are ignored: the styled call gets 0 and
    // 2 pi, the plain one has no angles at all.
    const bool full = e.bZenEnFlg != 0;
    if (dispmode)
        Graph1->DrawStyledArcMapped(layer, e.att.nPenStyle, e.start_x, e.start_y, e.dHankei,
                                    e.dHenpeiRitsu, e.radKatamukiKaku, full ? 0 : e.radKaishiKaku,
                                    full ? kTwoPi : e.radEnkoKaku, m.bx, m.by, m.b1, m.b2, m.b3,
                                    m.b4, m.sc);
    else if (full)
        Graph1->DrawEllipseMapped(e.start_x, e.start_y, e.dHankei, e.dHenpeiRitsu,
                                  e.radKatamukiKaku, m.bx, m.by, m.b1, m.b2, m.b3, m.b4, m.sc);
    else
        Graph1->DrawEllipseArcMapped(e.start_x, e.start_y, e.dHankei, e.dHenpeiRitsu,
                                     e.radKatamukiKaku, e.radKaishiKaku, e.radEnkoKaku, m.bx, m.by,
                                     m.b1, m.b2, m.b3, m.b4, m.sc);
}

void GLDrawTen2(const TArchiveBody&, bool, uint32_t dcol, const TEntJwwTen& e, bool lf, double sc,
                double bx, double by, double b1, double b2, double b3, double b4) {
    BlockTransform m;
    if (!TransformOf(lf, sc, bx, by, b1, b2, b3, b4, m)) return;
    // The mapping yields the marker's code, rotation and scale as well as its place, so those are
    // used in place of the stored ones. Layer, colour and width still come from the record and go
    // along in the call, with no pen selected here.
    const MappedPoint p = MapPointEntity(e.att.nPenStyle, e.nCode, e.start_x, e.start_y,
                                         e.radKaitenKaku, e.dBairitsu, m);
    Graph1->DrawPointMarker(static_cast<int32_t>(e.bKariten), static_cast<int32_t>(p.code), p.x,
                            p.y, p.rotation, p.scale, LayerIndex(e.att), e.att.nPenColor,
                            e.att.nPenWidth, dcol);
}

void GLDrawMoji2(const TArchiveBody& doc, bool, uint32_t dcol, const TEntJwwMoji& e, bool lf,
                 double sc, double bx, double by, double b1, double b2, double b3, double b4) {
    BlockTransform m;
    if (!TransformOf(lf, sc, bx, by, b1, b2, b3, b4, m)) return;
    DrawMappedText(doc, dcol, nullptr, e, lf, m);
}

// Draws `sm` in place of the stored string. The stored string still decides whether anything is
// drawn: if it is an image reference, nothing is.
void GLDrawMoji3(const TArchiveBody& doc, bool, uint32_t dcol, const Text& sm, const TEntJwwMoji& e,
                 bool lf, double sc, double bx, double by, double b1, double b2, double b3,
                 double b4) {
    BlockTransform m;
    if (!TransformOf(lf, sc, bx, by, b1, b2, b3, b4, m)) return;
    DrawMappedText(doc, dcol, &sm, e, lf, m);
}

// Draws a dimension from its parts, the text last. Each part goes through the functions above
// under its own layer and pen attributes, while `hojof` and the SXF mode decide which parts show.
void GLDrawSunpo2(const TArchiveBody& doc, bool dispmode, bool hojof, uint32_t dcol,
                  const TEntJwwSunpo& e, bool lf, double sc, double bx, double by, double b1,
                  double b2, double b3, double b4) {
    BlockTransform m;
    if (!TransformOf(lf, sc, bx, by, b1, b2, b3, b4, m)) return;
    // The parts get the caller's raw values, not `m`, because each function builds its own
    // transform and applies the `lf` rule itself.
    const auto line = [&](const TEntJwwLine& part) {
        GLDrawLine2(doc, dispmode, dcol, part, lf, sc, bx, by, b1, b2, b3, b4);
    };
    const auto point = [&](const TEntJwwTen& part) {
        GLDrawTen2(doc, dispmode, dcol, part, lf, sc, bx, by, b1, b2, b3, b4);
    };
    if (ShowsSxfLine(e.bSxfMode, hojof, e.Ho1)) line(e.Ho1);
    if (ShowsSxfLine(e.bSxfMode, hojof, e.Ho2)) line(e.Ho2);
    if (ShowsSxfPoint(e.bSxfMode, hojof, e.Te1)) point(e.Te1);
    if (ShowsSxfPoint(e.bSxfMode, hojof, e.Te2)) point(e.Te2);
    if (ShowsDimensionLine(hojof, e.Sen)) line(e.Sen);
    if (!ShowsDimensionText(hojof, e.Moji)) return;
    // A block that is only moved keeps its text as stored. With the bit set, a line of 50 in a
    // block drawn at twice the size is measured as 100; with it clear, the old text stays.
    if (IsPureTranslation(m) || !(e.Moji.att.nPenWidth & kComputedValue)) {
        DrawMappedText(doc, dcol, nullptr, e.Moji, lf, m);
        return;
    }
    // The value is measured on the mapped dimension line; a line that maps to no finite length
    // (or a group scale that makes it infinite) has no value to show.
    const TEntJwwLine& s = e.Sen;
    // The scale comes from the dimension line's group, which may differ from the text's.
    const double factor = GroupScale(doc, s.att.nGLayer);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    MapLine(s.start_x, s.start_y, s.end_x, s.end_y, m, x1, y1, x2, y2);
    // A length of 1e300 times a factor of 1e10 overflows to infinity and ends here; the lines and
    // points are already drawn, so only the text is lost. A factor of 0 or less counts as 1 in
    // this test.
    if (!std::isfinite(PointDistance(x1, y1, x2, y2) * (factor > 0 ? factor : 1))) return;
    // Takes the stored ends and the transform; the mapped ends above serve only the test.
    const Text value = FormatDimValue(e.Moji.att.nPenWidth, e.Moji.att.sFlg, s.start_x, s.start_y,
                                      s.end_x, s.end_y, factor, m);
    DrawMappedText(doc, dcol, &value, e.Moji, lf, m);
}

} // namespace tarnuk
