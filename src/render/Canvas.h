#pragma once

// The drawing surface the renderer draws on, with two sides as the Windows platform offered them:
// an integer-pixel canvas (pen, brush and font; MoveTo/LineTo; TextOut) with y growing downwards,
// and a float side (polygon fill in the alternate mode with its own fill colour, pictures read
// from files, a world transform). The renderer sees nothing else of the device.
//
// Colours of the pixel side are Windows colour values (0x00BBGGRR, red in the low byte); the fill
// colour is ARGB (0xAARRGGBB). The canvas keeps its state (pen, brush, font, fill colour, current
// position, world transform) from one call to the next and lets the renderer read it back, as the
// renderer relies on it: text takes the pen's colour, fills take the fill colour last set.
//
// The state setters never fail. The drawing calls (LineTo, FillPolygon, TextOut, the picture
// calls) may throw TCanvasError when the device cannot do them; the renderer catches it.
//
// A backend overrides the Do* hooks: the public calls update the state first and then call the
// hook with the call's own arguments, so a hook may read the new state through State().

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "core/SharedState.h"
#include "platform/Text.h"

namespace tarnuk {

// A device failure while drawing.
class TCanvasError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A screen point of the float side, in pixels.
using TGPPointF = TSPoint;

// Pen styles of the pixel side; the values are the renderer's style numbers.
enum class TPenStyle : int32_t {
    Solid = 0,
    Dash = 1,
    Dot = 2,
    DashDot = 3,
    DashDotDot = 4,
    Clear = 5
};

// Brush styles of the pixel side; the values are the renderer's style numbers.
enum class TBrushStyle : int32_t {
    Clear = 0,
    Solid = 1,
    Horizontal = 2,
    Vertical = 3,
    FDiagonal = 4,
    BDiagonal = 5,
    Cross = 6,
    DiagCross = 7
};

// A pixel position of the pixel side.
struct TCanvasPoint {
    int32_t X = 0;
    int32_t Y = 0;
};

// Font style bits.
inline constexpr int32_t FontBold = 1;
inline constexpr int32_t FontItalic = 2;
inline constexpr int32_t FontUnderline = 4;
inline constexpr int32_t FontStrikeOut = 8;

// A logical font as the platform's font creation takes it: heights and widths in pixels (a width
// of 0 is the face's own), escapement and orientation in tenths of a degree counter-clockwise.
struct TLogFont {
    int32_t lfHeight = 12;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 400; // 400 normal, 700 bold
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 1; // 1 default, 77 the set asked for a surrogate pair
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    Text lfFaceName; // at most 31 UTF-16 units

    bool operator==(const TLogFont&) const = default;
};

// An affine transform of the float side: a point (x, y) goes to
// (M11 x + M21 y + Dx, M12 x + M22 y + Dy).
struct TMatrix {
    float M11 = 1, M12 = 0, M21 = 0, M22 = 1, Dx = 0, Dy = 0;

    bool operator==(const TMatrix&) const = default;
    bool IsIdentity() const { return *this == TMatrix{}; }
};

struct TCanvasState {
    int32_t PenColor = 0;
    TPenStyle PenStyle = TPenStyle::Solid;
    int32_t PenWidth = 1;
    int32_t BrushColor = 0xFFFFFF;
    TBrushStyle BrushStyle = TBrushStyle::Solid;
    uint32_t FillColor = 0xFF000000;
    TLogFont Font;
    int32_t FontColor = 0;
    int32_t PenX = 0; // the current position of MoveTo/LineTo
    int32_t PenY = 0;
    TMatrix Transform;
};

// A picture opened by the canvas; released when destroyed, which must be before the canvas is.
class TCanvasImage {
public:
    virtual ~TCanvasImage() = default;
    virtual int32_t Width() const = 0; // pixels; 0 when the picture has none
    virtual int32_t Height() const = 0;
};

class TCanvas {
public:
    virtual ~TCanvas() = default;

    const TCanvasState& State() const { return State_; }
    int32_t PenColor() const { return State_.PenColor; }
    TPenStyle PenStyle() const { return State_.PenStyle; }
    int32_t PenWidth() const { return State_.PenWidth; }
    int32_t BrushColor() const { return State_.BrushColor; }
    TBrushStyle BrushStyle() const { return State_.BrushStyle; }
    uint32_t FillColor() const { return State_.FillColor; }
    const Text& FontName() const { return State_.Font.lfFaceName; }
    int32_t FontStyle() const;
    int32_t FontColor() const { return State_.FontColor; }

    // Pen of the pixel side; a width below 1 draws as 1 pixel.
    void SetPen(int32_t color, TPenStyle style, int32_t width);
    void SetPenColor(int32_t color);
    void SetPenStyle(TPenStyle style);
    void SetPenWidth(int32_t width);

    // Brush of the pixel side: the background of text (none when clear).
    void SetBrush(int32_t color, TBrushStyle style);
    void SetBrushColor(int32_t color);
    void SetBrushStyle(TBrushStyle style);

    // Colour of the polygon fill (ARGB; alpha below 255 blends).
    void SetFillColor(uint32_t argb);

    // The font's name and style bits change the current font; SetFont replaces it whole, and
    // its face name and weight, italic, underline and strike-out become the name and style.
    void SetFontName(const Text& name);
    void SetFontStyle(int32_t style);
    void SetFont(const TLogFont& font);
    void SetFontColor(int32_t color);

    // Lines of the pen between pixel positions; the last pixel of a line is left out, so a line
    // to the position itself draws nothing.
    void MoveTo(int32_t x, int32_t y);
    void LineTo(int32_t x, int32_t y);
    // MoveTo the first point and LineTo each of the others, as those calls do; a backend may
    // draw the whole run at once.
    void Polyline(std::span<const TCanvasPoint> points);

    // The text in the current font and font colour, its cell's top-left corner at (x, y).
    void TextOut(int32_t x, int32_t y, const Text& text);

    // Fills the polygon (closed by the device) in the alternate (even-odd) mode in the fill colour,
    // through the world transform, without outline.
    void FillPolygon(std::span<const TGPPointF> points);

    // Opens a picture file; throws TCanvasError when it cannot.
    std::unique_ptr<TCanvasImage> LoadImage(const Text& path);
    // The whole picture into the rectangle, through the world transform.
    void DrawImage(const TCanvasImage& image, float x, float y, float width, float height);
    // The part (sx, sy, sw, sh; picture pixels) into the rectangle, through the world transform.
    void DrawImagePart(const TCanvasImage& image, float x, float y, float width, float height,
                       float sx, float sy, float sw, float sh);

    // World transform of the float side (polygons and pictures).
    void SetWorldTransform(const TMatrix& m);
    void ResetWorldTransform();

protected:
    virtual void DoSetPen(int32_t, TPenStyle, int32_t) {}
    virtual void DoSetPenColor(int32_t) {}
    virtual void DoSetPenStyle(TPenStyle) {}
    virtual void DoSetPenWidth(int32_t) {}
    virtual void DoSetBrush(int32_t, TBrushStyle) {}
    virtual void DoSetBrushColor(int32_t) {}
    virtual void DoSetBrushStyle(TBrushStyle) {}
    virtual void DoSetFillColor(uint32_t) {}
    virtual void DoSetFontName(const Text&) {}
    virtual void DoSetFontStyle(int32_t) {}
    virtual void DoSetFont(const TLogFont&) {}
    virtual void DoSetFontColor(int32_t) {}
    virtual void DoMoveTo(int32_t, int32_t) {}
    // From the previous position to (x, y).
    virtual void DoLineTo(int32_t fromX, int32_t fromY, int32_t x, int32_t y) = 0;
    // The whole of a Polyline of at least two points, exactly as its MoveTo and LineTo calls
    // would draw it; false (having drawn nothing) leaves it to them.
    virtual bool DoPolyline(std::span<const TCanvasPoint>) { return false; }
    virtual void DoTextOut(int32_t x, int32_t y, const Text& text) = 0;
    virtual void DoFillPolygon(std::span<const TGPPointF> points) = 0;
    virtual std::unique_ptr<TCanvasImage> DoLoadImage(const Text& path) = 0;
    virtual void DoDrawImage(const TCanvasImage& image, float x, float y, float width,
                             float height) = 0;
    virtual void DoDrawImagePart(const TCanvasImage& image, float x, float y, float width,
                                 float height, float sx, float sy, float sw, float sh) = 0;
    virtual void DoSetWorldTransform(const TMatrix&) {}
    virtual void DoResetWorldTransform() {}

private:
    TCanvasState State_;
};

} // namespace tarnuk
