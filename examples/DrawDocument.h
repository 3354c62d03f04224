#pragma once

// The smallest host of the renderer: reads a document of any of the five kinds (.jws, .jww,
// .jcf, .jwk, .jwc, by the file's extension), prepares the graphic-attribute table, fits the view
// to the document's extents and draws the document whole on a QPainter canvas.
//
// The caller sets up what the program's start-up does first (the record families' defaults and
// the start values: InitJwcDefaults, InitJwwDefaults, SetStartValues); Qt's font machinery
// needs a QGuiApplication (the offscreen platform will do) while drawing.

#include <cstdint>
#include <string>

#include <QImage>

#include "core/DrawPath.h"
#include "platform/Text.h"

namespace tarnuk::examples {

// The largest picture drawn each way, far above any screen or poster at screen resolution.
constexpr int32_t kMaxPicturePixels = 20000;

struct TDrawOptions {
    int32_t Width = 1200; // pixels
    int32_t Height = 900;
    bool LineTypes = true;            // line-type patterns, real pen widths and pictures
    bool Auxiliary = true;            // draw entities of line type or pen colour 9
    bool BasePoint = true;            // mark the base point of symbol and .jcf documents
    TDrawPath Path = TDrawPath::Fast; // the renderer's and the canvas's; both give one picture
};

// Draws the file into `image`. False with a message when the file cannot be read whole (missing,
// a folder, one that may not be opened, an unknown extension, a file of another kind, a read that
// failed part way, a block nesting past the tree's limits) or the canvas cannot be made; then
// `image` is left as it was. The renderer's shared state (GAtt, Graph1, the view,
// the text-variable sources) is put back as it was before the call.
bool DrawDocumentFile(const Text& input, const TDrawOptions& options, QImage& image,
                      std::string& message);

} // namespace tarnuk::examples
