// Drawing a whole archive document: the walk that the three documents share. It picks the
// records, filters them and hands each to the per-record drawing (as stored, or through a
// block transform); the per-record functions choose pens and draw.
//
// Odd values a file or a host may hold are taken here without failing: a layer index past the
// layer table (the table gives mode 1), a layer group past the 16 groups (scale 1.0), counts
// beyond their arrays (the entity view bounds them), a tree node without a definition (passed
// over). The walk allocates nothing, so nothing it does can throw; one record that cannot be
// drawn gives nothing and the walk goes on.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/BlockMapping.h"
#include "core/Geometry.h"
#include "core/GraAtt.h"
#include "core/ImageText.h"
#include "core/SharedState.h"
#include "docs/EntityLists.h"
#include "render/ArchiveDrawing.h"
#include "render/ArchiveDrawingParts.h"
#include "render/Graph1.h"

namespace tarnuk {

namespace {

using archive_drawing::GroupScale;
using archive_drawing::LayerIndex;

constexpr int32_t kHidden = 3;
constexpr int32_t kAuxiliary = 9; // line type or pen colour of an auxiliary entity
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kRed = 0x0000FF;    // Windows colour values
constexpr uint8_t kKeepLayers = 0x40; // in a tree node's line type: members keep their layers
constexpr int32_t kLayersPerGroup = 16;

bool Hidden(int32_t layer) {
    return GAtt->LayerMode(layer) == kHidden;
}

// Lines and arcs are auxiliary by line type or pen colour, the other kinds by pen colour alone.
bool Auxiliary(const TEntJwwLine& e) {
    return e.att.nPenStyle == kAuxiliary || e.att.nPenColor == kAuxiliary;
}
bool Auxiliary(const TEntJwwEnko& e) {
    return e.att.nPenStyle == kAuxiliary || e.att.nPenColor == kAuxiliary;
}
template <class R>
bool Auxiliary(const R& e) {
    return e.att.nPenColor == kAuxiliary;
}

// Texts that are not drawn as texts: pictures (drawn in the first pass), texts without extent,
// and the placeholder from (0, 0) to (0.01, 0.01).
bool TextLeftOut(const TEntJwwMoji& e) {
    return IsImageText(e.str) || SamePoint(e.start_x, e.start_y, e.end_x, e.end_y) ||
           (e.start_x == 0 && e.start_y == 0 && e.end_x == 0.01 && e.end_y == 0.01);
}

// Records drawn where they are stored.
struct TAsStored {
    const TArchiveBody& doc;
    bool dispmode;

    void Picture(const TEntJwwMoji& e) const { GLDrawImage(doc, dispmode, 0, e); }
    void Draw(const TEntJwwSolid& e) const { GLDrawSolid(doc, dispmode, 0, e); }
    void Draw(const TEntJwwLine& e) const { GLDrawLine(doc, dispmode, 0, e); }
    void Draw(const TEntJwwEnko& e) const { GLDrawEnko(doc, dispmode, 0, e); }
    void Draw(const TEntJwwTen& e) const { GLDrawTen(doc, dispmode, 0, e); }
    void Draw(const TEntJwwMoji& e) const { GLDrawMoji(doc, dispmode, 0, e); }
    void Draw(const TEntJwwSunpo& e, bool hojof) const { GLDrawSunpo(doc, dispmode, hojof, 0, e); }
};

// Records drawn through a block transform.
struct TMapped {
    const TArchiveBody& doc;
    bool dispmode;
    bool lf;
    BlockTransform m;

    void Picture(const TEntJwwMoji& e) const {
        GLDrawImage2(doc, dispmode, 0, e, lf, m.sc, m.bx, m.by, m.b1, m.b2, m.b3, m.b4);
    }
    void Draw(const TEntJwwSolid& e) const {
        GLDrawSolid2(doc, dispmode, 0, e, lf, m.sc, m.bx, m.by, m.b1, m.b2, m.b3, m.b4);
    }
    void Draw(const TEntJwwLine& e) const {
        GLDrawLine2(doc, dispmode, 0, e, lf, m.sc, m.bx, m.by, m.b1, m.b2, m.b3, m.b4);
    }
    void Draw(const TEntJwwEnko& e) const {
        GLDrawEnko2(doc, dispmode, 0, e, lf, m.sc, m.bx, m.by, m.b1, m.b2, m.b3, m.b4);
    }
    void Draw(const TEntJwwTen& e) const {
        GLDrawTen2(doc, dispmode, 0, e, lf, m.sc, m.bx, m.by, m.b1, m.b2, m.b3, m.b4);
    }
    void Draw(const TEntJwwMoji& e) const {
        GLDrawMoji2(doc, dispmode, 0, e, lf, m.sc, m.bx, m.by, m.b1, m.b2, m.b3, m.b4);
    }
    void Draw(const TEntJwwSunpo& e, bool hojof) const {
        GLDrawSunpo2(doc, dispmode, hojof, 0, e, lf, m.sc, m.bx, m.by, m.b1, m.b2, m.b3, m.b4);
    }
};

// What the two passes leave out besides the layers: auxiliary entities (while `auxiliary` is
// on; a dimension gets the switch as hojof instead) and temporary points (unless
// `temporaryPoints`).
struct TFilter {
    bool auxiliary = false;
    bool temporaryPoints = true;
};

// The two passes over one list of records: pictures and solids first, then the white brush
// that fills nothing, then lines, arcs, points, texts and dimensions, all in creation order.
// `takes(L)` says whether a record of layer index L is drawn.
template <class Drawer, class Takes>
void DrawPasses(const TConstEntityLists& lists, const Drawer& drawer, const TFilter& filter,
                const Takes& takes) {
    const auto shown = [&](const auto& e) {
        return takes(LayerIndex(e.att)) && !(filter.auxiliary && Auxiliary(e));
    };
    lists.ForEach(TOverload{[&](const TEntJwwMoji& e) {
                                if (IsImageText(e.str) && shown(e)) drawer.Picture(e);
                            },
                            [&](const TEntJwwSolid& e) {
                                if (shown(e)) drawer.Draw(e);
                            },
                            [](const auto&) {}});
    Graph1->SetBrush(kWhite, 0);
    lists.ForEach(TOverload{[&](const TEntJwwLine& e) {
                                if (shown(e)) drawer.Draw(e);
                            },
                            [&](const TEntJwwEnko& e) {
                                if (shown(e)) drawer.Draw(e);
                            },
                            [&](const TEntJwwTen& e) {
                                if (e.bKariten == 1 && !filter.temporaryPoints) return;
                                if (shown(e)) drawer.Draw(e);
                            },
                            [&](const TEntJwwMoji& e) {
                                if (!TextLeftOut(e) && shown(e)) drawer.Draw(e);
                            },
                            [&](const TEntJwwSunpo& e) {
                                if (takes(LayerIndex(e.att))) drawer.Draw(e, filter.auxiliary);
                            },
                            [](const auto&) {}});
}

// The red circle of 5 pixels radius, 2 pixels wide, when the table asks for it.
void MarkBasePoint(double x, double y) {
    if (GAtt->ShowBasePoint != 1) return;
    Graph1->SetPen(kRed, 0, 2);
    Graph1->DrawEllipse(x, y, 5 / ViewZoom, 1.0, 0.0);
}

// Pictures and solids, the other kinds, every block instance through the tree (its members on
// visible layers, whatever the instance's own layer), then the base-point mark when the
// document has a base point.
void DrawWhole(const TArchiveBody& doc, const TConstEntityLists& top,
               std::optional<TDPoint> basePoint) {
    if (Graph1 == nullptr || GAtt == nullptr || doc.BlockTreeState == TBlockTreeState::MarksOnly)
        return;
    const bool dispmode = GAtt->DispMode != 0;
    if (dispmode) Graph1->ResetDashPhase();
    const TFilter filter{GAtt->ShowAuxiliary == 0, true};
    const auto visible = [](int32_t layer) { return !Hidden(layer); };

    DrawPasses(top, TAsStored{doc, dispmode}, filter, visible);

    for (size_t k = 0; k < BoundedCount(doc.EntBlockTree, doc.EntBlockTreeN); ++k) {
        const TEntJwwBlockTree& node = doc.EntBlockTree[k];
        const bool lf = (node.att.nPenStyle & kKeepLayers) != 0;
        DrawScale = GroupScale(doc, node.att.nGLayer);
        const TEntJwwBlockDef* def = doc.DefinitionOf(node);
        if (def == nullptr) continue;
        DrawPasses(MemberLists(*def), TMapped{doc, dispmode, lf, BlockTransformOf(node)}, filter,
                   visible);
    }

    if (basePoint) MarkBasePoint(basePoint->X, basePoint->Y);
}

// The layer choice of the drawing in display order: -1 takes every group (layer), 0..15 one;
// anything else matches no layer an entity can have.
bool Selects(int32_t choice, int32_t value) {
    return choice == -1 || choice == value;
}
bool ValidChoice(int32_t choice) {
    return choice >= -1 && choice < kLayersPerGroup;
}

struct TTurnedDrawing {
    int32_t dsporder;
    int32_t lay1;
    int32_t lay2;
    bool flg1;
    bool flg2;
    bool flg3;
    double rot;
};

// One pass of the drawing in display order over the whole document, with the rotation `turn`:
// the records of the layers `takes` accepts.
template <class Takes>
void DrawTurnedPass(const TArchiveBody& doc, const TConstEntityLists& top, bool dispmode,
                    const TFilter& filter, const BlockTransform& turn, const Takes& takes) {
    // Top-level records keep their own layer group, so a text takes its own group's scale.
    DrawPasses(top, TMapped{doc, dispmode, true, turn}, filter, takes);

    const double c = turn.b1, s = turn.b3;
    for (size_t k = 0; k < BoundedCount(doc.EntBlockTree, doc.EntBlockTreeN); ++k) {
        const TEntJwwBlockTree& node = doc.EntBlockTree[k];
        const bool lf = (node.att.nPenStyle & kKeepLayers) != 0;
        // Without the bit the instance counts on its own layer and its members go with it.
        if (!lf && !takes(LayerIndex(node.att))) continue;
        DrawScale = GroupScale(doc, node.att.nGLayer);
        const TEntJwwBlockDef* def = doc.DefinitionOf(node);
        if (def == nullptr) continue;
        BlockTransform m;
        m.b1 = c * node.r1 - s * node.r3;
        m.b2 = c * node.r2 - s * node.r4;
        m.b3 = s * node.r1 + c * node.r3;
        m.b4 = s * node.r2 + c * node.r4;
        m.bx = c * node.x - s * node.y + turn.bx;
        m.by = s * node.x + c * node.y + turn.by;
        m.sc = 1.0;
        const TMapped drawer{doc, dispmode, lf, m};
        if (lf)
            DrawPasses(MemberLists(*def), drawer, filter, takes);
        else
            DrawPasses(MemberLists(*def), drawer, filter, [](int32_t) { return true; });
    }
}

// The document turned by `rot` about `centre`, in one pass or one pass per layer.
void DrawTurned(const TArchiveBody& doc, const TConstEntityLists& top,
                std::optional<TDPoint> basePoint, TDPoint centre, const TTurnedDrawing& t) {
    if (Graph1 == nullptr || GAtt == nullptr || doc.BlockTreeState == TBlockTreeState::MarksOnly)
        return;
    // A rotation that is not a number turns nothing anywhere.
    if (!std::isfinite(t.rot)) return;
    const double c = std::cos(t.rot), s = std::sin(t.rot);
    BlockTransform turn;
    turn.b1 = c;
    turn.b2 = -s;
    turn.b3 = s;
    turn.b4 = c;
    turn.bx = centre.X - (c * centre.X - s * centre.Y);
    turn.by = centre.Y - (s * centre.X + c * centre.Y);
    turn.sc = 1.0;

    const bool dispmode = GAtt->DispMode != 0;
    if (dispmode) Graph1->ResetDashPhase();
    const TFilter filter{t.flg2 && GAtt->ShowAuxiliary == 0, t.flg3};

    // In one pass any negative choice takes all; per layer only -1 does.
    const int32_t lay1 = t.dsporder == 0 && t.lay1 < 0 ? -1 : t.lay1;
    const int32_t lay2 = t.dsporder == 0 && t.lay2 < 0 ? -1 : t.lay2;
    if (ValidChoice(lay1) && ValidChoice(lay2)) {
        if (t.dsporder == 0) {
            const auto takes = [&](int32_t layer) {
                return Selects(lay1, layer / kLayersPerGroup) &&
                       Selects(lay2, layer % kLayersPerGroup) && !(t.flg1 && Hidden(layer));
            };
            DrawTurnedPass(doc, top, dispmode, filter, turn, takes);
        } else {
            const int32_t layers = kLayersPerGroup * kLayersPerGroup;
            for (int32_t i = 0; i < layers; ++i) {
                const int32_t pass = t.dsporder == 2 ? layers - 1 - i : i;
                if (!Selects(lay1, pass / kLayersPerGroup) ||
                    !Selects(lay2, pass % kLayersPerGroup))
                    continue;
                if (t.flg1 && Hidden(pass)) continue;
                DrawTurnedPass(doc, top, dispmode, filter, turn,
                               [pass](int32_t layer) { return layer == pass; });
            }
        }
    }

    if (basePoint) {
        double x = 0, y = 0;
        RotatePoint(x, y, basePoint->X, basePoint->Y, centre.X, centre.Y, t.rot);
        MarkBasePoint(x, y);
    }
}

template <class Doc>
TDPoint ExtentsCentre(const Doc& doc) {
    return {(doc.myMinWx + doc.myMaxWx) / 2, (doc.myMinWy + doc.myMaxWy) / 2};
}

template <class Doc>
TDPoint BasePointOf(const Doc& doc) {
    return {doc.Enthd.BasePoint_x, doc.Enthd.BasePoint_y};
}

} // namespace

void GLDrawALL(const TJwsData& doc) {
    DrawWhole(doc, doc.Entities(), BasePointOf(doc));
}
void GLDrawALL(const TJwwData& doc) {
    DrawWhole(doc, doc.Entities(), std::nullopt);
}
void GLDrawALL(const TJcfData& doc) {
    DrawWhole(doc, doc.Entities(), BasePointOf(doc));
}

void GLDrawALL3(const TJwsData& doc, int32_t dsporder, int32_t lay1, int32_t lay2, bool flg1,
                bool flg2, bool flg3, double rot) {
    DrawTurned(doc, doc.Entities(), BasePointOf(doc), ExtentsCentre(doc),
               {dsporder, lay1, lay2, flg1, flg2, flg3, rot});
}
void GLDrawALL3(const TJwwData& doc, int32_t dsporder, int32_t lay1, int32_t lay2, bool flg1,
                bool flg2, bool flg3, double rot) {
    DrawTurned(doc, doc.Entities(), std::nullopt, {0, 0},
               {dsporder, lay1, lay2, flg1, flg2, flg3, rot});
}
void GLDrawALL3(const TJcfData& doc, int32_t dsporder, int32_t lay1, int32_t lay2, bool flg1,
                bool flg2, bool flg3, double rot) {
    DrawTurned(doc, doc.Entities(), BasePointOf(doc), ExtentsCentre(doc),
               {dsporder, lay1, lay2, flg1, flg2, flg3, rot});
}

} // namespace tarnuk
