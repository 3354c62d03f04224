/*
 * Turns the stored attributes of one record into what the renderer needs: pens, colours, text
 * sizes, picture parts and the choice of visible dimension parts. The drawing functions call these
 * helpers before handing coordinates to Graph1. The two that select a pen use Graph1 without
 * testing it, so callers must have checked it first. GAtt may be null, and then the helpers fall
 * back to plain defaults.
 */
#include "render/ArchiveDrawingParts.h"

#include <cmath>
#include <utility>

#include "core/Colors.h"
#include "core/GraAtt.h"
#include "core/ImageText.h"
#include "core/SharedState.h"
#include "render/Graph1.h"

namespace tarnuk::archive_drawing {

namespace {

constexpr int32_t kOwnColour = 10;
constexpr int32_t kAuxiliary = 9;
constexpr uint16_t kVertical = 0x20;
constexpr size_t kLayerGroups = 16;

} // namespace

int32_t LayerIndex(const TEntJwwAttr& a) {
    // Group 2, layer 5 gives 37. Nothing is clamped here, so a group above 15 gives an index past
    // 255.
    return 16 * int32_t{a.nGLayer} + int32_t{a.nLayer};
}

double LineWidth(const TEntJwwAttr& a) {
    if (a.nPenWidth != 0) return a.nPenWidth * 0.01;
    return GAtt != nullptr ? GAtt->PenWidth(a.nPenColor) : 0.0;
}

int32_t BeginLinework(bool dispmode, uint32_t dcol, const TEntJwwAttr& a) {
    if (dispmode) Graph1->ResetDashPhase();
    const int32_t layer = LayerIndex(a);
    Graph1->SelectEntityPen(layer, a.nPenColor, a.nPenStyle, LineWidth(a), dcol);
    return layer;
}

double GroupScale(const TArchiveBody& doc, uint16_t group) {
    if (group >= kLayerGroups || group >= doc.EntLgrp.size()) return 1.0;
    return doc.EntLgrp[group].adScale;
}

int32_t TextStyleOf(uint32_t nMojiShu) {
    // Tested from the highest limit down, so 25000 stops at the second test and gives 1.
    if (nMojiShu >= 30000) return 3;
    if (nMojiShu >= 20000) return 1;
    if (nMojiShu >= 10000) return 2;
    return 0;
}

bool IsImageReference(const Text& s) {
    // The search starts behind the mark, so a text with the mark but no comma is drawn as ordinary
    // text.
    return IsImageText(s) && s.find(u',', kImageMark.size()) != Text::npos;
}

bool ParseImageReference(const TArchiveBody& doc, const Text& s, ImageReference& out) {
    if (!IsImageText(s)) return false;
    // The parser fills these three numbers, but no drawing uses them.
    int32_t i1 = 0, i2 = 0, i3 = 0;
    const bool temp = IsTempImageText(s);
    // "^@BM%temp%" + rest becomes "^@BM" + the file-name part of the rest.
    out.shortForm = ParseImageText(temp ? CutTempMarkToFileName(s) : s, out.file, out.w, out.h,
                                   out.r1, out.r2, out.r3, out.r4, i1, i2, i3);
    // Must come before the folder is put in front, since a folder with no file name behind it
    // would no longer be empty.
    if (out.file.empty()) return false;
    if (temp) out.file = doc.BindImageFolder + out.file;
    return true;
}

TextSizes TextSizesOf(const TEntJwwMoji& e) {
    TextSizes out{std::fabs(e.dSizeX), std::fabs(e.dSizeY), e.strFontName};
    if (e.att.sFlg & kVertical) {
        // A stored width of 3 and height of 5 become width 5 and height 3.
        std::swap(out.width, out.height);
        out.font = u"@" + out.font;
    }
    return out;
}

void SelectSolidPen(uint32_t dcol, const TEntJwwSolid& e) {
    const int32_t layer = LayerIndex(e.att);
    if (e.att.nPenColor != kOwnColour) {
        Graph1->SelectEntityPen(layer, e.att.nPenColor, 1, 0, dcol);
        return;
    }
    int32_t colour = static_cast<int32_t>(e.Color);
    // The own colour bypasses SelectEntityPen, so the layer's mode has to be applied here by hand.
    // Without GAtt the mode counts as 1 and the stored colour stays.
    const int32_t mode = GAtt != nullptr ? GAtt->LayerMode(layer) : 1;
    if (mode == 2)
        colour = ArgbToColorRef(GAtt->DimColor);
    else if (mode == 3)
        colour = ArgbToColorRef(GAtt->BackColor);
    if (dcol != 0) colour = ArgbToColorRef(dcol);
    // Comes last so that it wins: with both dcol and a fixed colour set, the fixed colour is used.
    if (GAtt != nullptr && GAtt->UseFixedColor != 0) colour = ArgbToColorRef(GAtt->FixedColor);
    Graph1->SetPen(colour, 0, 1);
}

bool ShowsSxfLine(uint16_t bSxfMode, bool hojof, const TEntJwwLine& e) {
    return bSxfMode != 0 && ShowsDimensionLine(hojof, e);
}

bool ShowsSxfPoint(uint16_t bSxfMode, bool hojof, const TEntJwwTen& e) {
    return bSxfMode != 0 && (!hojof || e.att.nPenColor != kAuxiliary);
}

bool ShowsDimensionLine(bool hojof, const TEntJwwLine& e) {
    return !hojof || (e.att.nPenStyle != kAuxiliary && e.att.nPenColor != kAuxiliary);
}

bool ShowsDimensionText(bool hojof, const TEntJwwMoji& e) {
    return !hojof || e.att.nPenColor != kAuxiliary;
}

} // namespace tarnuk::archive_drawing
