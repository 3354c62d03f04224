// Any bytes read as each of the five document kinds and drawn whole, as far as they were read,
// on the recording canvas as a host draws it: layers loaded, extents measured, the view fitted
// to them (100 x 100 pixels, so that no line or dash walk grows long), line-type patterns on,
// auxiliaries and the base-point mark switched by the input. The archive documents are drawn
// in their order and in display order, turned by an angle from the input. Nothing may crash or
// hang, and drawing small shapes as their proven pixel must give every call that measuring them
// gives.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "FuzzSupport.h"
#include "core/GraAtt.h"
#include "core/SharedState.h"
#include "docs/JcfData.h"
#include "docs/JwcData.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"
#include "docs/JwwData.h"
#include "render/ArchiveDrawing.h"
#include "render/Graph1.h"
#include "render/OldFormatDrawing.h"
#include "render/RecordingCanvas.h"

using namespace tarnuk;

namespace {

constexpr double kPixels = 100;
// The drawings in display order by layer walk the document once per layer (256 times); they
// are tried on documents of up to this many entities and instances, to keep each input quick.
constexpr int64_t kLayerOrderEntries = 2000;

// The switches drawn from the input's last byte, the turn from the eight before it.
struct TChoices {
    uint8_t bits = 0;
    double rot = 0;
};

TChoices ChoicesOf(const uint8_t* data, size_t size) {
    TChoices c;
    if (size >= 1) c.bits = data[size - 1];
    if (size >= 9) std::memcpy(&c.rot, data + size - 9, sizeof c.rot);
    return c;
}

void FitView() {
    double w = ExtMaxX - ExtMinX, h = ExtMaxY - ExtMinY;
    const double span = std::max(w, h);
    const double zoom = span > 0 && std::isfinite(span) ? kPixels / span : 1;
    ViewZoom = std::isfinite(zoom) && zoom > 0 ? zoom : 1;
    ViewLeft = std::isfinite(ExtMinX) ? ExtMinX : 0;
    ViewBottom = std::isfinite(ExtMinY) ? ExtMinY : 0;
    ViewRight = ViewLeft + kPixels / ViewZoom;
    ViewTop = ViewBottom + kPixels / ViewZoom;
    ViewBaseY = kPixels;
}

struct TDrawing {
    TGraAtt att;
    TRecordingCanvas canvas;
    TGraph1 renderer{&canvas};

    explicit TDrawing(const TChoices& c) {
        GAtt = &att;
        Graph1 = &renderer;
        // The pens and line types of a new drawing.
        auto pens = std::make_unique<TJwwData>();
        pens->DataDefaultSet();
        pens->FileColorSet();
        pens->FileLtypeSet();
        att.DispMode = 1;
        att.ShowAuxiliary = c.bits & 1;
        att.ShowBasePoint = (c.bits >> 1) & 1;
    }
    ~TDrawing() {
        Graph1 = nullptr;
        GAtt = nullptr;
    }
};

// Loads what the drawing takes from the document, fits the view and draws the document whole in
// its order, on the drawing made last.
template <class Doc>
void DrawWholeDocument(Doc& doc) {
    if constexpr (std::is_same_v<Doc, TJwwData>) {
        doc.FileColorSet();
        doc.FileLtypeSet();
    }
    doc.SetGAttLayer();
    FitView();
    GLDrawALL(doc);
}

// The calls of that drawing with every shape measured edge by edge, none drawn as a pixel proven
// for it: what the drawing as it is must give.
template <class Doc>
std::vector<std::string> MeasuredCalls(Doc& doc, const TChoices& c) {
    TGraph1::ProveSmallShapes = false;
    std::vector<std::string> calls;
    {
        TDrawing drawing(c);
        DrawWholeDocument(doc);
        calls = drawing.canvas.Calls();
    }
    TGraph1::ProveSmallShapes = true;
    return calls;
}

template <class Doc>
void DrawArchive(const Text& src, const TChoices& c) {
    auto doc = std::make_unique<Doc>();
    doc->BindImageFolder = fuzz::FileName("images") + u"/";
    // What a failed read keeps is drawn too: the drawing must take any document.
    doc->FileIn(src);
    doc->GetMinMaxZahyo();
    const std::vector<std::string> measured = MeasuredCalls(*doc, c);
    TDrawing drawing(c);
    DrawWholeDocument(*doc);
    if (drawing.canvas.Calls() != measured) __builtin_trap();
    const bool flg1 = (c.bits >> 2) & 1, flg2 = (c.bits >> 3) & 1, flg3 = (c.bits >> 4) & 1;
    const int32_t lay1 = (c.bits >> 5) == 7 ? -1 : (c.bits >> 5) * 2;
    GLDrawALL3(*doc, 0, lay1, -1, flg1, flg2, flg3, c.rot);
    if (int64_t{doc->Enthd.n1} + doc->EntBlockTreeN <= kLayerOrderEntries)
        GLDrawALL3(*doc, 1 + (c.bits & 1), -1, lay1 < 0 ? -1 : lay1 % 16, flg1, flg2, flg3, c.rot);
}

template <class Doc>
void DrawOldFormat(const Text& src, const TChoices& c) {
    auto doc = std::make_unique<Doc>();
    doc->FileIn(src);
    doc->GetMinMaxZahyo();
    const std::vector<std::string> measured = MeasuredCalls(*doc, c);
    TDrawing drawing(c);
    DrawWholeDocument(*doc);
    if (drawing.canvas.Calls() != measured) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitLibrary();
    SetStartValues();
    // Pictures the renderer cannot open in place are copied here, the process's own folder.
    TempFolder = FromPath(fuzz::PathOf(""));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TChoices c = ChoicesOf(data, size);
    const Text src = fuzz::WriteInput("source", data, size);
    DrawArchive<TJwsData>(src, c);
    DrawArchive<TJwwData>(src, c);
    DrawArchive<TJcfData>(src, c);
    DrawOldFormat<TJwkData>(src, c);
    DrawOldFormat<TJwcData>(src, c);
    return 0;
}
