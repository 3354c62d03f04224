// One record of an archive document drawn in world coordinates as stored.

#include <cstdint>

#include "core/Geometry.h"
#include "core/SharedState.h"
#include "render/ArchiveDrawing.h"
#include "render/ArchiveDrawingParts.h"
#include "render/Graph1.h"

namespace tarnuk {

using namespace archive_drawing;

void GLDrawImage(const TArchiveBody& doc, bool dispmode, uint32_t dcol, const TEntJwwMoji& e) {
    if (Graph1 == nullptr) return;
    // Only the frame needs a pen; both picture calls take the file and the corners alone. The
    // stored start point is one corner, and adding the width and height gives the opposite one:
    // start (10, 20) with size 30 by 5 ends at (40, 25).
    ImageReference image;
    if (!ParseImageReference(doc, e.str, image)) return;
    const double x1 = e.start_x, y1 = e.start_y;
    const double x2 = e.start_x + image.w, y2 = e.start_y + image.h;
    if (!dispmode) {
        Graph1->SelectEntityPen(LayerIndex(e.att), e.att.nPenColor, 1, 0, dcol);
        // The frame's angle is converted from degrees to radians, so 90 becomes about 1.571,
        // whereas DrawImageRotated below receives the same angle unconverted.
        Graph1->DrawRect(x1, y1, x2, y2, image.r4 * kPi / 180);
    } else if (image.shortForm) {
        Graph1->DrawImage(1, image.file, x1, y1, x2, y2);
    } else {
        Graph1->DrawImageRotated(image.file, x1, y1, x2, y2, image.r1, image.r2, image.r3,
                                 image.r4);
    }
}

// One record type holds three shapes, told apart by line type and by coinciding points: an arc
// solid, a line, or a polygon of four corners. The pen is selected first because all three use it.
void GLDrawSolid(const TArchiveBody&, bool, uint32_t dcol, const TEntJwwSolid& e) {
    if (Graph1 == nullptr) return;
    SelectSolidPen(dcol, e);
    // Arc solids reuse the corner fields for other values, so they must leave before the point
    // comparisons below.
    if (e.att.nPenStyle >= 101) {
        Graph1->DrawSolidArc(e.att.nPenStyle, e.start_x, e.start_y, e.end_x, e.end_y, e.DPoint2_x,
                             e.DPoint2_y, e.DPoint3_x, e.DPoint3_y);
        return;
    }
    // When both extra points fall on the end point there is no area to fill. Start (0, 0) with the
    // other three points at (4, 0) is drawn as a line from (0, 0) to (4, 0).
    if (SamePoint(e.DPoint2_x, e.DPoint2_y, e.end_x, e.end_y) &&
        SamePoint(e.DPoint3_x, e.DPoint3_y, e.end_x, e.end_y)) {
        Graph1->DrawLine(e.start_x, e.start_y, e.end_x, e.end_y);
        return;
    }
    // FillWorldPolygon takes no arguments; the corners reach it through the shared WorldPoly and
    // its count. The two must agree, and both are reset afterwards so that no corners are left for
    // the next user.
    WorldPoly = {{e.start_x, e.start_y},
                 {e.end_x, e.end_y},
                 {e.DPoint2_x, e.DPoint2_y},
                 {e.DPoint3_x, e.DPoint3_y}};
    WorldPolyCount = 4;
    Graph1->FillWorldPolygon();
    WorldPoly.clear();
    WorldPolyCount = 0;
}

void GLDrawLine(const TArchiveBody&, bool dispmode, uint32_t dcol, const TEntJwwLine& e) {
    if (Graph1 == nullptr) return;
    // Selects the pen, so it must precede either drawing call; the layer index it returns is
    // needed only by the styled one.
    const int32_t layer = BeginLinework(dispmode, dcol, e.att);
    if (dispmode)
        Graph1->DrawStyledLine(layer, e.att.nPenStyle, e.start_x, e.start_y, e.end_x, e.end_y);
    else
        Graph1->DrawLine(e.start_x, e.start_y, e.end_x, e.end_y);
}

void GLDrawEnko(const TArchiveBody&, bool dispmode, uint32_t dcol, const TEntJwwEnko& e) {
    if (Graph1 == nullptr) return;
    const int32_t layer = BeginLinework(dispmode, dcol, e.att);
    // A full circle or ellipse ignores the stored start and sweep angles: the styled call gets 0
    // and a whole turn instead, the plain one uses DrawEllipse.
    const bool full = e.bZenEnFlg != 0;
    if (dispmode)
        Graph1->DrawStyledArc(layer, e.att.nPenStyle, e.start_x, e.start_y, e.dHankei,
                              e.dHenpeiRitsu, e.radKatamukiKaku, full ? 0 : e.radKaishiKaku,
                              full ? kTwoPi : e.radEnkoKaku);
    else if (full)
        Graph1->DrawEllipse(e.start_x, e.start_y, e.dHankei, e.dHenpeiRitsu, e.radKatamukiKaku);
    else
        Graph1->DrawEllipseArc(e.start_x, e.start_y, e.dHankei, e.dHenpeiRitsu, e.radKatamukiKaku,
                               e.radKaishiKaku, e.radEnkoKaku);
}

void GLDrawTen(const TArchiveBody&, bool, uint32_t dcol, const TEntJwwTen& e) {
    if (Graph1 == nullptr) return;
    // Only line type 100 uses the stored code, rotation and scale. Any other point passes code 0,
    // angle 0 and scale 1.0, whatever the record holds.
    const bool marker = e.att.nPenStyle == 100;
    Graph1->DrawPointMarker(static_cast<int32_t>(e.bKariten),
                            marker ? static_cast<int32_t>(e.nCode) : 0, e.start_x, e.start_y,
                            marker ? e.radKaitenKaku : 0, marker ? e.dBairitsu : 1.0,
                            LayerIndex(e.att), e.att.nPenColor, e.att.nPenWidth, dcol);
}

void GLDrawMoji(const TArchiveBody& doc, bool, uint32_t dcol, const TEntJwwMoji& e) {
    // Leaves before DrawScale is touched, so a picture text does not change the shared scale.
    if (Graph1 == nullptr || IsImageReference(e.str)) return;
    // DrawScale is shared and is not restored, so it keeps this group's scale after the return. It
    // is set ahead of the text call.
    DrawScale = GroupScale(doc, e.att.nGLayer);
    Graph1->SelectEntityPen(LayerIndex(e.att), e.att.nPenColor, 1, 0, dcol);
    const TextSizes sizes = TextSizesOf(e);
    // The height goes in before the width, the reverse of their order in TextSizes.
    Graph1->DrawTextEntity(TextStyleOf(e.nMojiShu), sizes.font, e.start_x, e.start_y, e.end_x,
                           e.end_y, sizes.height, sizes.width, e.dKankaku, e.str);
}

void GLDrawSunpo(const TArchiveBody& doc, bool dispmode, bool hojof, uint32_t dcol,
                 const TEntJwwSunpo& e) {
    // The parts are drawn in a fixed order with the text last, so it lies over the lines where
    // they overlap. With bSxfMode 0 the first four are skipped and only Sen and Moji can show.
    // Graph1 is not tested here because each called function does so itself.
    if (ShowsSxfLine(e.bSxfMode, hojof, e.Ho1)) GLDrawLine(doc, dispmode, dcol, e.Ho1);
    if (ShowsSxfLine(e.bSxfMode, hojof, e.Ho2)) GLDrawLine(doc, dispmode, dcol, e.Ho2);
    if (ShowsSxfPoint(e.bSxfMode, hojof, e.Te1)) GLDrawTen(doc, dispmode, dcol, e.Te1);
    if (ShowsSxfPoint(e.bSxfMode, hojof, e.Te2)) GLDrawTen(doc, dispmode, dcol, e.Te2);
    if (ShowsDimensionLine(hojof, e.Sen)) GLDrawLine(doc, dispmode, dcol, e.Sen);
    if (ShowsDimensionText(hojof, e.Moji)) GLDrawMoji(doc, dispmode, dcol, e.Moji);
}

} // namespace tarnuk
