/*
 * Keeps the drawing state in State_ and passes each request on to the matching Do method, which
 * does the actual output. Setters and pen moves store the new values first, so State_ is already
 * current when the Do method runs. Text, polygon and image calls are handed on without changing
 * State_.
 */
#include "render/Canvas.h"

namespace tarnuk {

int32_t TCanvas::FontStyle() const {
    const TLogFont& f = State_.Font;
    int32_t style = 0;
    // Weight 700 is the limit for bold, so a font set with weight 600 is reported as not bold.
    if (f.lfWeight >= 700) style |= FontBold;
    if (f.lfItalic != 0) style |= FontItalic;
    if (f.lfUnderline != 0) style |= FontUnderline;
    if (f.lfStrikeOut != 0) style |= FontStrikeOut;
    return style;
}

// Changes all three values with a single DoSetPen call, so no half-changed pen is passed on
// between them.
void TCanvas::SetPen(int32_t color, TPenStyle style, int32_t width) {
    State_.PenColor = color;
    State_.PenStyle = style;
    State_.PenWidth = width;
    DoSetPen(color, style, width);
}

void TCanvas::SetPenColor(int32_t color) {
    State_.PenColor = color;
    DoSetPenColor(color);
}

void TCanvas::SetPenStyle(TPenStyle style) {
    State_.PenStyle = style;
    DoSetPenStyle(style);
}

void TCanvas::SetPenWidth(int32_t width) {
    State_.PenWidth = width;
    DoSetPenWidth(width);
}

void TCanvas::SetBrush(int32_t color, TBrushStyle style) {
    State_.BrushColor = color;
    State_.BrushStyle = style;
    DoSetBrush(color, style);
}

void TCanvas::SetBrushColor(int32_t color) {
    State_.BrushColor = color;
    DoSetBrushColor(color);
}

void TCanvas::SetBrushStyle(TBrushStyle style) {
    State_.BrushStyle = style;
    DoSetBrushStyle(style);
}

void TCanvas::SetFillColor(uint32_t argb) {
    State_.FillColor = argb;
    DoSetFillColor(argb);
}

void TCanvas::SetFontName(const Text& name) {
    State_.Font.lfFaceName = name;
    DoSetFontName(name);
}

void TCanvas::SetFontStyle(int32_t style) {
    TLogFont& f = State_.Font;
    // Only 400 or 700 is ever stored here, so a weight of 900 set through SetFont drops to 700
    // even if the style stays bold. The face name and the font's other fields are kept.
    f.lfWeight = (style & FontBold) != 0 ? 700 : 400;
    f.lfItalic = (style & FontItalic) != 0 ? 1 : 0;
    f.lfUnderline = (style & FontUnderline) != 0 ? 1 : 0;
    f.lfStrikeOut = (style & FontStrikeOut) != 0 ? 1 : 0;
    DoSetFontStyle(style);
}

void TCanvas::SetFont(const TLogFont& font) {
    State_.Font = font;
    DoSetFont(font);
}

void TCanvas::SetFontColor(int32_t color) {
    State_.FontColor = color;
    DoSetFontColor(color);
}

void TCanvas::MoveTo(int32_t x, int32_t y) {
    State_.PenX = x;
    State_.PenY = y;
    DoMoveTo(x, y);
}

void TCanvas::LineTo(int32_t x, int32_t y) {
    // The old position must be read before it is overwritten, because DoLineTo needs both ends.
    // From (0, 0), LineTo(5, 3) passes 0, 0, 5, 3 and leaves the pen at (5, 3).
    const int32_t fromX = State_.PenX;
    const int32_t fromY = State_.PenY;
    State_.PenX = x;
    State_.PenY = y;
    DoLineTo(fromX, fromY, x, y);
}

void TCanvas::Polyline(std::span<const TCanvasPoint> points) {
    if (points.empty()) return;
    // DoPolyline is offered the whole run and returns false to decline it. The size test comes
    // first, so it is not called with a single point.
    if (points.size() >= 2 && DoPolyline(points)) {
        // No LineTo has run on this path, so the pen position is moved by hand to where the
        // segments would have left it.
        State_.PenX = points.back().X;
        State_.PenY = points.back().Y;
        return;
    }
    // Fallback of separate segments: four points give one move and three lines. A single point
    // only moves the pen.
    MoveTo(points[0].X, points[0].Y);
    for (size_t i = 1; i < points.size(); ++i)
        LineTo(points[i].X, points[i].Y);
}

void TCanvas::TextOut(int32_t x, int32_t y, const Text& text) {
    DoTextOut(x, y, text);
}

void TCanvas::FillPolygon(std::span<const TGPPointF> points) {
    DoFillPolygon(points);
}

std::unique_ptr<TCanvasImage> TCanvas::LoadImage(const Text& path) {
    return DoLoadImage(path);
}

void TCanvas::DrawImage(const TCanvasImage& image, float x, float y, float width, float height) {
    DoDrawImage(image, x, y, width, height);
}

void TCanvas::DrawImagePart(const TCanvasImage& image, float x, float y, float width, float height,
                            float sx, float sy, float sw, float sh) {
    DoDrawImagePart(image, x, y, width, height, sx, sy, sw, sh);
}

void TCanvas::SetWorldTransform(const TMatrix& m) {
    State_.Transform = m;
    DoSetWorldTransform(m);
}

void TCanvas::ResetWorldTransform() {
    // The stored matrix goes back to the default TMatrix, replacing whatever SetWorldTransform
    // recorded.
    State_.Transform = TMatrix{};
    DoResetWorldTransform();
}

} // namespace tarnuk
