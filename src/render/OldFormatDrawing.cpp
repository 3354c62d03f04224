/*
 * Draws both old document formats through one set of templates, so the two cannot drift apart.
 * Overloads of Divisor and TextDrawScale supply what differs, and the public functions only
 * forward to the templates. DrawEntitiesOf calls those public functions, and the document's type
 * picks the overload. The renderer, attributes, zoom and text scale are shared globals, so each
 * record selects its pen before it draws.
 */
#include "render/OldFormatDrawing.h"

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "core/GraAtt.h"
#include "core/SharedState.h"
#include "render/Graph1.h"

namespace tarnuk {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180;
constexpr int32_t kRed = 0x0000FF; // Windows colour value
constexpr int32_t kAuxiliaryType = 9;
constexpr int32_t kHidden = 3;
// The text type the building operations give a number they do not know.
constexpr size_t kFallbackTextType = 10;

const Text kGothic = u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF";

// What the two documents differ in.
double Divisor(const TJwkData& doc) {
    // With a scale of 100, a stored 2500 is drawn at 25.
    return doc.Enthd.scale;
}
double Divisor(const TJwcData&) {
    return 1.0;
}

double TextDrawScale(const TJwkData&, const TEntJwcMoji2&) {
    return 1.0;
}
double TextDrawScale(const TJwcData& doc, const TEntJwcMoji2& e) {
    // Sixteen layers make a group, so lay 35 falls in group 2.
    const size_t group = e.lay / 16u;
    return group < doc.EntLgrp.size() ? doc.EntLgrp[group].scale : 1.0;
}

void ResetDashWhen(bool dispmode) {
    if (dispmode) Graph1->ResetDashPhase();
}

// Width 0 without GAtt lets a single line or arc still be drawn, though GLDrawALL needs GAtt.
double PenWidthOf(int32_t col) {
    return GAtt != nullptr ? GAtt->PenWidth(col) : 0.0;
}

template <class Doc>
void DrawLineOf(const Doc& doc, bool dispmode, uint32_t dcol, const TEntJwcLine& e) {
    if (Graph1 == nullptr) return;
    ResetDashWhen(dispmode);
    Graph1->SelectEntityPen(e.lay, e.col, e.typ, PenWidthOf(e.col), dcol);
    const double d = Divisor(doc);
    const double x1 = e.x1 / d, y1 = e.y1 / d, x2 = e.x2 / d, y2 = e.y2 / d;
    if (dispmode)
        Graph1->DrawStyledLine(e.lay, e.typ, x1, y1, x2, y2);
    else
        Graph1->DrawLine(x1, y1, x2, y2);
}

template <class Doc>
void DrawArcOf(const Doc& doc, bool dispmode, uint32_t dcol, const TEntJwcArc2& e) {
    if (Graph1 == nullptr) return;
    // Bringing the sweep into range one turn at a time would never end for an infinite angle;
    // such an arc is left out, and the remainder is taken at once.
    double sweep = static_cast<double>(e.et) - static_cast<double>(e.st);
    // An infinite or NaN st or et makes the difference non-finite too, so testing sweep covers
    // both. The test comes before the pen is selected, so a skipped arc changes no renderer state.
    if (!std::isfinite(sweep) || !std::isfinite(e.tt)) return;
    ResetDashWhen(dispmode);
    Graph1->SelectEntityPen(e.lay, e.col, e.typ, PenWidthOf(e.col), dcol);
    const double d = Divisor(doc);
    // h stays undivided because it is a ratio of the axes; the origin mark passes 1 there for a
    // circle.
    const double cx = e.x / d, cy = e.y / d, r = e.r / d, h = e.h;
    // fmod keeps the sign, hence the extra turn below: st 350 and et 10 give -340, then 20. A
    // sweep of 450 gives 90.
    if (sweep > 360 || sweep < 0) sweep = std::fmod(sweep, 360.0);
    if (sweep < 0) sweep += 360;
    // An exact multiple of 360 above it leaves 0, which is a whole ellipse as 360 is.
    const bool full = std::fabs(sweep) < 1e-14 || std::fabs(sweep - 360) < 1e-14;
    const double start = e.st * kDegree, tilt = e.tt * kDegree, w = sweep * kDegree;
    if (dispmode) {
        // A whole ellipse starts at angle 0 whatever st is, and takes 2 * kPi because sweep may
        // have been reduced to 0.
        if (full)
            Graph1->DrawStyledArc(e.lay, e.typ, cx, cy, r, h, tilt, 0, 2 * kPi);
        else
            Graph1->DrawStyledArc(e.lay, e.typ, cx, cy, r, h, tilt, start, w);
    } else if (full) {
        Graph1->DrawEllipse(cx, cy, r, h, tilt);
    } else {
        Graph1->DrawEllipseArc(cx, cy, r, h, tilt, start, w);
    }
}

template <class Doc>
void DrawMojiOf(const Doc& doc, uint32_t dcol, const TEntJwcMoji2& e) {
    if (Graph1 == nullptr) return;
    const std::vector<TEntJwcMojiType>& types = doc.EntMjtp;
    // The unsigned conversion turns a negative number into a huge one, so it takes the fallback as
    // well.
    size_t no = e.no;
    if (no >= types.size()) no = kFallbackTextType;
    if (no >= types.size()) return;
    const TEntJwcMojiType& type = types[no];
    // This global is set before the text is drawn and is not put back afterwards.
    DrawScale = TextDrawScale(doc, e);
    Graph1->SelectEntityPen(e.lay, type.penNo, 1, 0, dcol);
    const double d = Divisor(doc);
    // Sizes are stored in tenths, so 35 becomes 3.5. They are not divided by d; only the positions
    // are.
    double height = type.height * 0.1, width = type.width * 0.1;
    const double spacing = type.dist * 0.1;
    Text font = kGothic;
    if (e.flg1 & 0x20) { // vertical writing
        // Height and width change places for vertical writing, and on Windows a face name starting
        // with @ selects the glyphs turned for it.
        std::swap(height, width);
        font = u"@" + kGothic;
    }
    Graph1->DrawTextEntity(0, font, e.x1 / d, e.y1 / d, e.x2 / d, e.y2 / d, height, width, spacing,
                           e.s);
}

template <class Doc>
void DrawTenOf(const Doc& doc, uint32_t dcol, const TEntJwcTen& e) {
    if (Graph1 == nullptr) return;
    const double d = Divisor(doc);
    // Code 0 draws a filled dot at least 2 pixels in radius. Pen width 0 makes DrawPointMarker
    // look the width up by colour.
    Graph1->DrawPointMarker(0, 0, e.x / d, e.y / d, 0, 1, e.lay, e.col, 0, dcol);
}

// The entities of either document; false when nothing can be drawn.
template <class Doc>
bool DrawEntitiesOf(const Doc& doc, bool& dispmode) {
    if (Graph1 == nullptr || GAtt == nullptr) return false;
    // Handed back so that the caller draws its remaining records in the same mode.
    dispmode = GAtt->DispMode != 0;
    ResetDashWhen(dispmode);
    const bool hideAuxiliary = GAtt->ShowAuxiliary == 0;
    const auto hidden = [](int32_t lay) { return GAtt->LayerMode(lay) == kHidden; };
    const auto left = [&](const auto& e) {
        return hidden(e.lay) || (hideAuxiliary && e.typ == kAuxiliaryType);
    };
    for (const TEntJwcLine& e : doc.Lines())
        if (!left(e)) GLDrawLine(doc, dispmode, 0, e);
    for (const TEntJwcArc2& e : doc.Arcs())
        if (!left(e)) GLDrawArc(doc, dispmode, 0, e);
    for (const TEntJwcMoji2& e : doc.Texts())
        if (!hidden(e.lay)) GLDrawMoji(doc, dispmode, 0, e);
    for (const TEntJwcTen& e : doc.Points())
        if (!hidden(e.lay)) GLDrawTen(doc, dispmode, 0, e);
    return true;
}

} // namespace

void GLDrawALL(const TJwkData& doc) {
    bool dispmode = false;
    // Past this check both Graph1 and GAtt are known to be set, which the lines below rely on.
    if (!DrawEntitiesOf(doc, dispmode)) return;
    if (GAtt->ShowBasePoint == 1) {
        Graph1->SetPen(kRed, 0, 2);
        // Dividing by the zoom keeps the size on screen constant: at ViewZoom 5 the radius is 1
        // world unit.
        Graph1->DrawEllipse(0, 0, 5 / ViewZoom, 1, 0);
    }
}

void GLDrawLine(const TJwkData& doc, bool dispmode, uint32_t dcol, const TEntJwcLine& e) {
    DrawLineOf(doc, dispmode, dcol, e);
}
void GLDrawArc(const TJwkData& doc, bool dispmode, uint32_t dcol, const TEntJwcArc2& e) {
    DrawArcOf(doc, dispmode, dcol, e);
}
// The unused bool keeps the signature like that of lines and arcs, so DrawEntitiesOf can call all
// four alike.
void GLDrawMoji(const TJwkData& doc, bool, uint32_t dcol, const TEntJwcMoji2& e) {
    DrawMojiOf(doc, dcol, e);
}
void GLDrawTen(const TJwkData& doc, bool, uint32_t dcol, const TEntJwcTen& e) {
    DrawTenOf(doc, dcol, e);
}

void GLDrawALL(const TJwcData& doc) {
    bool dispmode = false;
    if (!DrawEntitiesOf(doc, dispmode)) return;
    const int32_t n = doc.WalkVtenCount();
    // Row 0 is never drawn, so EntVten must hold n + 1 rows.
    for (int32_t i = 1; i <= n; ++i) {
        const TEntJwcVten& e = doc.EntVten[static_cast<size_t>(i)];
        // The layer is tested here because GLDrawVten passes -1 instead of the record's layer.
        if (GAtt->LayerMode(e.lay) != kHidden) GLDrawVten(doc, dispmode, 0, e);
    }
}

void GLDrawLine(const TJwcData& doc, bool dispmode, uint32_t dcol, const TEntJwcLine& e) {
    DrawLineOf(doc, dispmode, dcol, e);
}
void GLDrawArc(const TJwcData& doc, bool dispmode, uint32_t dcol, const TEntJwcArc2& e) {
    DrawArcOf(doc, dispmode, dcol, e);
}
void GLDrawMoji(const TJwcData& doc, bool, uint32_t dcol, const TEntJwcMoji2& e) {
    DrawMojiOf(doc, dcol, e);
}
void GLDrawTen(const TJwcData& doc, bool, uint32_t dcol, const TEntJwcTen& e) {
    DrawTenOf(doc, dcol, e);
}
void GLDrawVten(const TJwcData&, bool, uint32_t dcol, const TEntJwcVten& e) {
    if (Graph1 == nullptr) return;
    // The leading 1 selects the temporary circle, which ignores the marker code, scale and pen
    // width.
    Graph1->DrawPointMarker(1, 0, e.x, e.y, 0, 1, -1, 2, 0, dcol);
}

} // namespace tarnuk
