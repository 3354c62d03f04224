// Any bytes read as each of the five document kinds and drawn whole, as far as they were read,
// as a host draws it: layers loaded, extents measured, the view fitted to them (100 x 100 pixels,
// so that no line or dash walk grows long), line-type patterns on, auxiliaries and the base-point
// mark switched by the input. The archive documents are drawn in their order and in display
// order, turned by an angle from the input. Nothing may crash or hang, and every drawing is made
// both ways, fast and plain: the recording canvas must get the same calls from both, and the
// QPainter canvas (the whole drawing in its order) the same pixels.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <QGuiApplication>
#include <QImage>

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
#include "render/qt/QtCanvas.h"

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

// The pens and line types of a new drawing, made once.
const TGraAtt& NewDrawingPens() {
    static const TGraAtt* const pens = [] {
        auto* att = new TGraAtt;
        GAtt = att;
        auto doc = std::make_unique<TJwwData>();
        doc->DataDefaultSet();
        doc->FileColorSet();
        doc->FileLtypeSet();
        GAtt = nullptr;
        return att;
    }();
    return *pens;
}

// A drawing on a new renderer and canvas of one path, with the pens and line types of a new
// drawing.
template <class Canvas>
struct TDrawing {
    TGraAtt att = NewDrawingPens();
    Canvas canvas;
    TGraph1 renderer;

    template <class... CanvasArgs>
    TDrawing(const TChoices& c, TDrawPath path, CanvasArgs&&... args)
        : canvas(std::forward<CanvasArgs>(args)...), renderer(&canvas, path) {
        GAtt = &att;
        Graph1 = &renderer;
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

// Draws `draw` plain and fast on the recording canvas and traps unless the calls are the same.
template <class Draw>
void CompareCalls(const TChoices& c, Draw draw) {
    std::vector<std::string> calls[2];
    for (const TDrawPath path : {TDrawPath::Plain, TDrawPath::Fast}) {
        TDrawing<TRecordingCanvas> drawing(c, path);
        draw();
        calls[path == TDrawPath::Fast] = drawing.canvas.Calls();
    }
    if (calls[0] != calls[1]) __builtin_trap();
}

// Draws the document whole plain and fast on the QPainter canvas and traps unless the pictures
// are the same.
template <class Doc>
void ComparePixels(Doc& doc, const TChoices& c) {
    QImage pictures[2];
    for (const TDrawPath path : {TDrawPath::Plain, TDrawPath::Fast}) {
        constexpr int32_t side = static_cast<int32_t>(kPixels);
        TDrawing<TQtCanvas> drawing(c, path, side, side, 0xFFFFFF, path);
        DrawWholeDocument(doc);
        pictures[path == TDrawPath::Fast] = drawing.canvas.Image();
    }
    if (pictures[0] != pictures[1]) __builtin_trap();
}

template <class Doc>
void DrawArchive(const Text& src, const TChoices& c) {
    auto doc = std::make_unique<Doc>();
    doc->BindImageFolder = fuzz::FileName("images") + u"/";
    // What a failed read keeps is drawn too: the drawing must take any document.
    doc->FileIn(src);
    doc->GetMinMaxZahyo();
    const bool flg1 = (c.bits >> 2) & 1, flg2 = (c.bits >> 3) & 1, flg3 = (c.bits >> 4) & 1;
    const int32_t lay1 = (c.bits >> 5) == 7 ? -1 : (c.bits >> 5) * 2;
    const bool layerOrder = int64_t{doc->Enthd.n1} + doc->EntBlockTreeN <= kLayerOrderEntries;
    CompareCalls(c, [&] {
        DrawWholeDocument(*doc);
        GLDrawALL3(*doc, 0, lay1, -1, flg1, flg2, flg3, c.rot);
        if (layerOrder)
            GLDrawALL3(*doc, 1 + (c.bits & 1), -1, lay1 < 0 ? -1 : lay1 % 16, flg1, flg2, flg3,
                       c.rot);
    });
    ComparePixels(*doc, c);
}

template <class Doc>
void DrawOldFormat(const Text& src, const TChoices& c) {
    auto doc = std::make_unique<Doc>();
    doc->FileIn(src);
    doc->GetMinMaxZahyo();
    CompareCalls(c, [&] { DrawWholeDocument(*doc); });
    ComparePixels(*doc, c);
}

} // namespace

// fontconfig, under Qt's font database, links its pattern caches by encoded offsets that the leak
// check cannot follow: what it allocates is not taken for leaked.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The QPainter canvas's text needs Qt's font machinery: an application on the offscreen
    // platform, kept for the process's life.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_draw_any";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* const app = new QGuiApplication(argc, argv);
    (void)app;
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
