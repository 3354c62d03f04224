#pragma once

// Drawing the two old-format documents (.jwk symbols, .jwc drawings) through the renderer Graph1.
// The documents do not know the renderer, so their drawing lives here as free functions taking
// the document.
//
// The host loads the document's layers into GAtt first (SetGAttLayer), sets the view globals and
// Graph1. GLDrawALL draws the whole document: lines, arcs, texts and points in this order, walked
// over the header counts (each bounded by its array), leaving out entities on hidden layers (mode
// 3) and, while GAtt's ShowAuxiliary is 0, lines and arcs of line type 9; then for a .jwk
// document the origin mark (a red 5-pixel circle drawn 2 pixels wide, when ShowBasePoint is 1),
// for a .jwc document the virtual points 1..vtenCount. The other functions draw one record:
// dispmode switches the line-type patterns on, dcol (ARGB, 0 none) overrides the colour.
//
// A .jwk document stores world values times Enthd.scale and is drawn divided by it; a .jwc
// document is drawn as stored. Nothing is drawn without Graph1, nor GLDrawALL without GAtt.

#include <cstdint>

#include "core/JwcTypes.h"
#include "docs/JwcData.h"
#include "docs/JwkData.h"

namespace tarnuk {

void GLDrawALL(const TJwkData& doc);
void GLDrawLine(const TJwkData& doc, bool dispmode, uint32_t dcol, const TEntJwcLine& e);
// The sweep et - st is brought into 0..360 degrees; a sweep of 0 or 360 (within 1e-14), also
// after reduction (720, 1080), is a whole ellipse. An arc whose angles are not finite is left out.
void GLDrawArc(const TJwkData& doc, bool dispmode, uint32_t dcol, const TEntJwcArc2& e);
// Sets DrawScale to 1.0. The text type is EntMjtp[no]; a number past the table takes type 10 (the
// type the building operations give an unknown number), and without that row the text is left
// out.
void GLDrawMoji(const TJwkData& doc, bool dispmode, uint32_t dcol, const TEntJwcMoji2& e);
void GLDrawTen(const TJwkData& doc, bool dispmode, uint32_t dcol, const TEntJwcTen& e);

void GLDrawALL(const TJwcData& doc);
void GLDrawLine(const TJwcData& doc, bool dispmode, uint32_t dcol, const TEntJwcLine& e);
void GLDrawArc(const TJwcData& doc, bool dispmode, uint32_t dcol, const TEntJwcArc2& e);
// As the .jwk text, but DrawScale becomes the scale of the text's layer group (1.0 for a group
// the table does not hold).
void GLDrawMoji(const TJwcData& doc, bool dispmode, uint32_t dcol, const TEntJwcMoji2& e);
void GLDrawTen(const TJwcData& doc, bool dispmode, uint32_t dcol, const TEntJwcTen& e);
// A temporary-point circle of 3 pixels in pen colour 2, taking no layer mode.
void GLDrawVten(const TJwcData& doc, bool dispmode, uint32_t dcol, const TEntJwcVten& e);

} // namespace tarnuk
