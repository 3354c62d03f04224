#pragma once

// What the one-record drawings of the archive documents share, drawn as stored and through a
// block transform: the layer index and pens, the colour of solids, text styles and sizes, image
// references and the parts of a dimension that show.

#include <cstdint>

#include "core/JwwTypes.h"
#include "docs/ArchiveBody.h"
#include "platform/Text.h"

namespace tarnuk::archive_drawing {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 6.283185307179586;

// 16 * layer group + layer: the index of GAtt's layer table.
int32_t LayerIndex(const TEntJwwAttr& a);

// The width a line or arc is drawn with: nPenWidth hundredths, or the pen table's width of the
// pen colour when it is 0 (0 without GAtt).
double LineWidth(const TEntJwwAttr& a);
// Before a line or an arc: in display mode the dash pattern starts afresh; the entity pen of its
// layer, pen colour, line type and width. Gives the layer index.
int32_t BeginLinework(bool dispmode, uint32_t dcol, const TEntJwwAttr& a);

// The scale of a layer group: EntLgrp[group].adScale, 1.0 for a group outside 0..15 or past the
// document's table (nGLayer is stored as read and only the writers keep it in range).
double GroupScale(const TArchiveBody& doc, uint16_t group);

// The text style bits from nMojiShu: 3 from 30000, 1 from 20000, 2 from 10000, else 0.
int32_t TextStyleOf(uint32_t nMojiShu);

// A text drawn as a picture: "^@BM" followed, anywhere, by a comma.
bool IsImageReference(const Text& s);

// The parts of an image reference, the file name resolved: a name beginning "%temp%" names a
// file in the document's bound-image folder, of which only the file-name part of the rest is
// used, so that no "..\", "/" or drive takes it out of that folder. Other names stay as stored.
// False, nothing to draw, for a text that does not begin with "^@BM" or names no file.
struct ImageReference {
    Text file;
    double w = 0, h = 0;
    double r1 = 0, r2 = 0, r3 = 1, r4 = 0;
    bool shortForm = true;
};
bool ParseImageReference(const TArchiveBody& doc, const Text& s, ImageReference& out);

// The character width and height drawn (absolute values, exchanged for vertical writing, bit
// 0x20 of sFlg) and the font name (one "@" in front for vertical writing).
struct TextSizes {
    double width = 0, height = 0;
    Text font;
};
TextSizes TextSizesOf(const TEntJwwMoji& e);

// Selects the pen and fill colour of a solid. Pen colour 10 is the solid's own colour: DimColor
// on a dimmed layer, BackColor on a hidden one, else Color; then dcol, then the fixed colour
// over both; drawn 1 pixel solid. Any other pen colour takes the entity pen.
void SelectSolidPen(uint32_t dcol, const TEntJwwSolid& e);

// Whether a part of a dimension shows; hojof hides auxiliary parts (line type or pen colour 9).
bool ShowsSxfLine(uint16_t bSxfMode, bool hojof, const TEntJwwLine& e);
bool ShowsSxfPoint(uint16_t bSxfMode, bool hojof, const TEntJwwTen& e);
bool ShowsDimensionLine(bool hojof, const TEntJwwLine& e);
bool ShowsDimensionText(bool hojof, const TEntJwwMoji& e);

} // namespace tarnuk::archive_drawing
