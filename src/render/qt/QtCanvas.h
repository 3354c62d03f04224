#pragma once

// A canvas that paints into a QImage (32-bit RGB, opaque), saved as PNG.
//
// Pens: 1..400 pixels (a width below 1 draws as 1, above 400 as 400). A 1-pixel pen draws its own
// lines pixel by pixel, leaving out the last pixel of every line as the platform's line did, in
// its style (dash 18/6, dot 3/3, dash-dot 9/6/3/6, dash-dot-dot 9/3/3/3/3/3 pixels; the gaps stay
// as they were, the pattern starting again at every MoveTo). A wider pen draws every LineTo as
// its own solid segment with round caps and joins. Pen style none draws nothing. Antialiasing is
// off everywhere.
//
// Polygons are filled in the alternate mode without outline, after the world transform, clipped
// first to a guard band around the image so that huge coordinates never reach the painter.
//
// Pictures are read by Qt's image readers (BMP, PNG, JPEG, GIF, ICO, and TIFF with the image
// format plugins; not WMF or EMF) and drawn with smooth scaling, through the world transform,
// cut to the same guard band.

#include <cstdint>

#include <QImage>

#include "render/Canvas.h"

namespace tarnuk {

class TQtCanvas : public TCanvas {
public:
    // An image of width x height pixels filled with the background (Windows colour value).
    // A size the image cannot be made in leaves it null, and every drawing call then fails.
    TQtCanvas(int32_t width, int32_t height, int32_t background = 0xFFFFFF);

    const QImage& Image() const { return Image_; }
    // Windows colour value of a pixel; -1 outside the image.
    int32_t PixelColor(int32_t x, int32_t y) const;
    bool SavePng(const Text& path) const;

protected:
    void DoMoveTo(int32_t x, int32_t y) override;
    void DoLineTo(int32_t fromX, int32_t fromY, int32_t x, int32_t y) override;
    void DoTextOut(int32_t x, int32_t y, const Text& text) override;
    void DoFillPolygon(std::span<const TGPPointF> points) override;
    std::unique_ptr<TCanvasImage> DoLoadImage(const Text& path) override;
    void DoDrawImage(const TCanvasImage& image, float x, float y, float width,
                     float height) override;
    void DoDrawImagePart(const TCanvasImage& image, float x, float y, float width, float height,
                         float sx, float sy, float sw, float sh) override;

private:
    void CheckImage() const;
    void ThinLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
    void WideLine(double x0, double y0, double x1, double y1, int32_t width);

    QImage Image_;
    int64_t DashStep_ = 0; // pixels of the pen's pattern used since the last MoveTo
};

} // namespace tarnuk
