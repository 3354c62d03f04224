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
// Text: the face names of the drawings stand for Japanese system faces, drawn here in the IPA
// fonts (see FamilyOf). A positive font height is the cell height, ascent plus descent; a
// negative one the em height. A width other than 0 makes a full-width character's advance
// twice the width, as the system's Japanese faces have an average width of half their em; the
// fonts' own average widths cannot be relied on. The text is turned about the cell's top-left
// corner by the escapement, with the weight, italic, underline and strike-out asked for, and
// without antialiasing. Fonts are kept for the next text of the same face, height and style.
//
// Pictures are read by Qt's image readers (BMP, PNG, JPEG, GIF, ICO, and TIFF with the image
// format plugins; not WMF or EMF) and drawn with smooth scaling, through the world transform,
// cut to the same guard band.
//
// The canvas draws the whole of its life the fast way or the plain way (given when it is made),
// with the same pixels. Fast: a run of thin lines takes the pen and the image once, its pixels
// written through one pointer with the cross offset carried from step to step; a one-pixel line
// is written as its pixel; fills one after another share one painter; a polygon within the guard
// band is not clipped. Plain: every LineTo draws its line, each pixel's offset computed anew;
// every fill is clipped and has a painter of its own.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include "core/DrawPath.h"
#include "render/Canvas.h"

namespace tarnuk {

// The lengths of the on and off runs of a 1-pixel pen style, on first.
struct TQtPenPattern {
    std::array<int32_t, 6> Runs{};
    int32_t Count = 0; // 0: solid
    int32_t Period = 0;
};

class TQtCanvas : public TCanvas {
public:
    // An image of width x height pixels filled with the background (Windows colour value).
    // A size the image cannot be made in leaves it null, and every drawing call then fails.
    TQtCanvas(int32_t width, int32_t height, int32_t background = 0xFFFFFF,
              TDrawPath path = TDrawPath::Fast);
    ~TQtCanvas() override { EndFills(); }
    TQtCanvas(const TQtCanvas&) = default;
    TQtCanvas& operator=(const TQtCanvas&) = default;

    const QImage& Image() const {
        EndFills();
        return Image_;
    }
    // Windows colour value of a pixel; -1 outside the image.
    int32_t PixelColor(int32_t x, int32_t y) const;
    bool SavePng(const Text& path) const;
    TDrawPath Path() const { return Path_; }

    // The installed family drawn for a face name: IPAMincho for the mincho faces, IPAPGothic
    // for the proportional gothic ones (a P before the gothic, or a UI face), IPAGothic for the
    // other gothic faces and every other name. Leading "@", blanks, full-width letters and
    // letter case do not matter.
    static QString FamilyOf(const Text& face);
    // Font heights and widths above this many pixels are not drawn (TextOut fails).
    static constexpr int32_t MaxFontPixels = 32767;

protected:
    void DoMoveTo(int32_t x, int32_t y) override;
    void DoLineTo(int32_t fromX, int32_t fromY, int32_t x, int32_t y) override;
    bool DoPolyline(std::span<const TCanvasPoint> points) override;
    void DoTextOut(int32_t x, int32_t y, const Text& text) override;
    void DoFillPolygon(std::span<const TGPPointF> points) override;
    std::unique_ptr<TCanvasImage> DoLoadImage(const Text& path) override;
    void DoDrawImage(const TCanvasImage& image, float x, float y, float width,
                     float height) override;
    void DoDrawImagePart(const TCanvasImage& image, float x, float y, float width, float height,
                         float sx, float sy, float sw, float sh) override;

private:
    // A font at the cell height, with its measures at that size in pixels.
    struct TTextFont {
        QFont Font;
        double Ascent = 0;
        double Height = 0;      // ascent + descent
        double FullAdvance = 0; // of a full-width blank
    };
    using TFontKey = std::tuple<QString, int32_t, bool, bool, bool, bool>;
    static constexpr size_t MaxCachedFonts = 256;

    const TTextFont& TextFontOf(const TLogFont& lf);

    void CheckImage() const {
        if (Image_.isNull()) throw TCanvasError("no image to draw on");
    }
    // What thin lines need of the pen and the image, taken once per LineTo or Polyline.
    struct TThinPen {
        TQtPenPattern Pattern;
        QRgb Color = 0;
        uchar* Bits = nullptr;
        int64_t Stride = 0, Width = 0, Height = 0;
    };
    TThinPen ThinPenOf();
    void ThinLine(const TThinPen& pen, int64_t x0, int64_t y0, int64_t x1, int64_t y1);
    void PlainThinLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
    void OnePixel(int32_t x, int32_t y);
    void WideLine(double x0, double y0, double x1, double y1, int32_t width);

    // Fills one after another share one painter; it ends before anything else paints with one,
    // before the image is shown, and before the canvas is copied or goes. A copy starts without
    // one (declared before the image, so that the source's painter ends before its image is
    // copied).
    class TFillPainter {
    public:
        TFillPainter() = default;
        TFillPainter(const TFillPainter& other) { other.End(); }
        TFillPainter& operator=(const TFillPainter& other) {
            other.End();
            End();
            return *this;
        }
        QPainter* Get() const { return Painter_.get(); }
        void Set(std::unique_ptr<QPainter> painter) { Painter_ = std::move(painter); }
        void End() const { Painter_.reset(); }

    private:
        mutable std::unique_ptr<QPainter> Painter_;
    };
    void EndFills() const { FillPainter_.End(); }

    TDrawPath Path_ = TDrawPath::Fast;
    TFillPainter FillPainter_;
    QImage Image_;
    int64_t DashStep_ = 0; // pixels of the pen's pattern used since the last MoveTo
    std::map<TFontKey, TTextFont> Fonts_;
};

} // namespace tarnuk
