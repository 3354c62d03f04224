#pragma once

// Drawing the three archive documents (.jws symbols, .jww drawings, .jcf documents) through the
// renderer Graph1. The documents do not know the renderer, so their drawing lives here as free
// functions taking the document.
//
// The host loads the document's layers into GAtt first (SetGAttLayer), sets the view globals and
// Graph1, measures the document (GetMinMaxZahyo) and keeps its block tree current
// (MakeBlockTree after edits).
//
// One record, in world coordinates as stored: GLDrawImage .. GLDrawSunpo. dispmode switches the
// line-type patterns on and draws pictures (clear: plain lines and picture frames); dcol (ARGB,
// 0 none) overrides the colour. Each reads of the document only its layer groups (EntLgrp, for
// DrawScale) and BindImageFolder; none changes the document.
//
// One record through a block transform: GLDrawImage2 .. GLDrawMoji3. A point (x, y) maps to
// ((b1 x + b2 y + bx) / sc, (b3 x + b4 y + by) / sc); with lf set the record keeps its own layer
// group (sc is taken as 1 and a text sets DrawScale from its own group).
//
// The whole document: GLDrawALL (pictures and solids first, then the other kinds in creation
// order, then every block instance through the tree, then for a symbol or .jcf document the
// base-point mark) and GLDrawALL3 (in display order by layer, with a layer filter, three
// switches and a rotation in radians).

#include <cstdint>

#include "core/JwwTypes.h"
#include "docs/ArchiveBody.h"
#include "docs/JcfData.h"
#include "docs/JwsData.h"
#include "docs/JwwData.h"
#include "platform/Text.h"

namespace tarnuk {

// A text "^@BM" file "," width ... as a picture (or its frame with dispmode clear); a file name
// beginning "%temp%" lies in BindImageFolder, and of the rest only its file-name part is used.
void GLDrawImage(const TArchiveBody& doc, bool dispmode, uint32_t dcol, const TEntJwwMoji& e);
void GLDrawSolid(const TArchiveBody& doc, bool dispmode, uint32_t dcol, const TEntJwwSolid& e);
void GLDrawLine(const TArchiveBody& doc, bool dispmode, uint32_t dcol, const TEntJwwLine& e);
void GLDrawEnko(const TArchiveBody& doc, bool dispmode, uint32_t dcol, const TEntJwwEnko& e);
void GLDrawTen(const TArchiveBody& doc, bool dispmode, uint32_t dcol, const TEntJwwTen& e);
// Sets DrawScale to the scale of the text's layer group (1.0 for a group outside 0..15 or past
// the table). An image reference is left to GLDrawImage.
void GLDrawMoji(const TArchiveBody& doc, bool dispmode, uint32_t dcol, const TEntJwwMoji& e);
void GLDrawSunpo(const TArchiveBody& doc, bool dispmode, bool hojof, uint32_t dcol,
                 const TEntJwwSunpo& e);

// These draw nothing for sc 0 with lf clear, by which no point maps; with lf set a text takes
// DrawScale from its own layer group as GLDrawMoji does.
void GLDrawImage2(const TArchiveBody& doc, bool dispmode, uint32_t dcol, const TEntJwwMoji& e,
                  bool lf, double sc, double bx, double by, double b1, double b2, double b3,
                  double b4);
void GLDrawSolid2(const TArchiveBody& doc, bool dispmode, uint32_t dcol, const TEntJwwSolid& e,
                  bool lf, double sc, double bx, double by, double b1, double b2, double b3,
                  double b4);
void GLDrawLine2(const TArchiveBody& doc, bool dispmode, uint32_t dcol, const TEntJwwLine& e,
                 bool lf, double sc, double bx, double by, double b1, double b2, double b3,
                 double b4);
void GLDrawEnko2(const TArchiveBody& doc, bool dispmode, uint32_t dcol, const TEntJwwEnko& e,
                 bool lf, double sc, double bx, double by, double b1, double b2, double b3,
                 double b4);
void GLDrawTen2(const TArchiveBody& doc, bool dispmode, uint32_t dcol, const TEntJwwTen& e, bool lf,
                double sc, double bx, double by, double b1, double b2, double b3, double b4);
void GLDrawMoji2(const TArchiveBody& doc, bool dispmode, uint32_t dcol, const TEntJwwMoji& e,
                 bool lf, double sc, double bx, double by, double b1, double b2, double b3,
                 double b4);
// Unless the matrix is the identity, a value text computed from its dimension line (bit 0x02 of
// the text's nPenWidth) is measured anew on the mapped line, times the line's group scale (1.0
// for a group outside the table), and centred; a line of no finite mapped length shows none.
void GLDrawSunpo2(const TArchiveBody& doc, bool dispmode, bool hojof, uint32_t dcol,
                  const TEntJwwSunpo& e, bool lf, double sc, double bx, double by, double b1,
                  double b2, double b3, double b4);
// As GLDrawMoji2, drawing sm in place of the record's text.
void GLDrawMoji3(const TArchiveBody& doc, bool dispmode, uint32_t dcol, const Text& sm,
                 const TEntJwwMoji& e, bool lf, double sc, double bx, double by, double b1,
                 double b2, double b3, double b4);

// Nothing is drawn without Graph1 or GAtt, nor of a document whose block tree was built with its
// marks only (TBlockTreeState::MarksOnly): its instances are there but not laid out. Of a tree too
// large to lay out (TooLarge, no nodes) the figure is drawn without block instances. Block
// instances take DrawScale from their node's layer group (1.0 for a group outside 0..15 or past
// the table); a node without a definition is passed over.
void GLDrawALL(const TJwsData& doc);
void GLDrawALL(const TJwwData& doc);
void GLDrawALL(const TJcfData& doc);
// dsporder 0 one pass, 2 one pass per layer descending, any other value ascending. lay1 (group)
// and lay2 (layer in the group) take 0..15 or -1 for all (in one pass any negative value); any
// other value matches no layer, so that only the base-point mark is drawn. A rotation that is not
// finite draws nothing.
void GLDrawALL3(const TJwsData& doc, int32_t dsporder, int32_t lay1, int32_t lay2, bool flg1,
                bool flg2, bool flg3, double rot);
void GLDrawALL3(const TJwwData& doc, int32_t dsporder, int32_t lay1, int32_t lay2, bool flg1,
                bool flg2, bool flg3, double rot);
void GLDrawALL3(const TJcfData& doc, int32_t dsporder, int32_t lay1, int32_t lay2, bool flg1,
                bool flg2, bool flg3, double rot);

} // namespace tarnuk
