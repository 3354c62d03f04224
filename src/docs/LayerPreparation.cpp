// Loading a document's layers into the graphic-attribute table GAtt before it is drawn: for each
// of the 256 layers (index = 16 * group + layer) a display mode (1 normal, 2 dimmed, 3 hidden),
// the reciprocal of its group's scale and, for the two drawing documents, the group and layer
// names. The table is reset first, so a second document replaces the first one's layers.
//
// A table entry that a document does not hold (an emptied document, or a table a host cut short)
// imposes nothing: a missing group counts as drawn normally at scale 1.0 without a name, a
// missing layer as drawn normally without a name, so an emptied document gets the layers of the
// reset (mode 1, scale 1.0, bare labels).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/GraAtt.h"
#include "core/SharedState.h"
#include "docs/JcfData.h"
#include "docs/JwcData.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"
#include "docs/JwwData.h"

namespace tarnuk {

namespace {

constexpr int32_t kLayers = TGraAtt::kLayerEntries;

// The layer scale of a group scale: its reciprocal when that is positive and finite, else 1.0. A
// zero scale (or one so small that its reciprocal overflows) must not give an infinite layer
// scale; negative, infinite and NaN scales have no usable reciprocal either.
double LayerScale(double groupScale) {
    if (!(groupScale > 0)) return 1.0;
    const double r = 1.0 / groupScale;
    return std::isfinite(r) && r > 0 ? r : 1.0;
}

template <class T>
const T& EntryOr(const std::vector<T>& table, int32_t i, const T& missing) {
    return static_cast<size_t>(i) < table.size() ? table[static_cast<size_t>(i)] : missing;
}

// Symbol and .jcf documents: mode 1 everywhere, the scale of each layer from its group.
void SetGroupScales(TGraAtt& g, const std::vector<TEntJwwLayerGroup>& groups) {
    g.ResetLayers();
    for (int32_t i = 0; i < kLayers; ++i) {
        const size_t grp = static_cast<size_t>(i / 16);
        g.SetLayerModeScale(i, 1, grp < groups.size() ? LayerScale(groups[grp].adScale) : 1.0);
    }
}

// Drawing document: state 0 of the group or the layer hides, state 1 dims, anything else is
// drawn normally; the first rule that matches wins.
int32_t JwwLayerMode(int32_t groupState, int32_t layerState) {
    if (groupState == 0 || layerState == 0) return 3;
    if (groupState == 1 || layerState == 1) return 2;
    return 1;
}

// Old drawing document: only bit 0 of each flag byte counts. A layer that is not displayed (in
// its group or itself) is hidden; one that is not searchable is dimmed.
int32_t JwcLayerMode(uint8_t groupSrch, uint8_t groupDisp, uint8_t layerSrch, uint8_t layerDisp) {
    if ((groupDisp & 1) == 0 || (layerDisp & 1) == 0) return 3;
    if ((groupSrch & 1) == 0 || (layerSrch & 1) == 0) return 2;
    return 1;
}

} // namespace

void TJwsData::SetGAttLayer() const {
    if (GAtt != nullptr) SetGroupScales(*GAtt, EntLgrp);
}

void TJcfData::SetGAttLayer() const {
    if (GAtt != nullptr) SetGroupScales(*GAtt, EntLgrp);
}

void TJwkData::SetGAttLayer() const {
    if (GAtt == nullptr) return;
    TGraAtt& g = *GAtt;
    g.ResetLayers();
    // The one document-wide scale, widened from single precision before its reciprocal.
    const double scale = LayerScale(static_cast<double>(Enthd.scale));
    for (int32_t i = 0; i < kLayers; ++i)
        g.SetLayerModeScale(i, 1, scale);
}

void TJwwData::SetGAttLayer() const {
    if (GAtt == nullptr) return;
    TGraAtt& g = *GAtt;
    g.ResetLayers();
    // States 0 and 1 are the only ones that hide or dim; a missing entry counts as state 2.
    static const TEntJwwLayerGroup kNoGroup{2, 0, 1.0, 0, Text()};
    static const TEntJwwLayer kNoLayer{2, 0, Text()};
    for (int32_t i = 0; i < kLayers; ++i) {
        const TEntJwwLayerGroup& grp = EntryOr(EntLgrp, i / 16, kNoGroup);
        const TEntJwwLayer& lay = EntryOr(EntLay, i, kNoLayer);
        g.SetLayer(i, JwwLayerMode(grp.anGLay, lay.aanLay), LayerScale(grp.adScale),
                   grp.aStrGLayName, lay.aStrLayName);
    }
}

void TJwcData::SetGAttLayer() const {
    if (GAtt == nullptr) return;
    TGraAtt& g = *GAtt;
    g.ResetLayers();
    // A missing entry counts as displayed and searchable.
    static const TEntJwcLayerGroup kNoGroup{1.0f, 1, 1, 0, Text()};
    static const TEntJwcLayer kNoLayer{1, 1, Text()};
    for (int32_t i = 0; i < kLayers; ++i) {
        const TEntJwcLayerGroup& grp = EntryOr(EntLgrp, i / 16, kNoGroup);
        const TEntJwcLayer& lay = EntryOr(EntLay, i, kNoLayer);
        // The single-precision group scale, widened before its reciprocal.
        g.SetLayer(i, JwcLayerMode(grp.srchF, grp.dispF, lay.srchF, lay.dispF),
                   LayerScale(static_cast<double>(grp.scale)), grp.name, lay.name);
    }
}

} // namespace tarnuk
