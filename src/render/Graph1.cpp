/*
 * Turns points and lines in world coordinates into canvas calls, and sets the pen, brush and fill
 * colour they are drawn with. A primitive is checked for finite values, tested or clipped against
 * the view, mapped to screen coordinates, and only then rounded to pixels. The canvas keeps its
 * state between calls, so a pen has to be selected before the drawing it is meant for. DrawPoint
 * and DrawLine return 0 when drawn, 1 when outside the view, 2 when a line shrinks to one pixel
 * and 3 when drawing is impossible.
 */
#include "render/Graph1.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "core/Colors.h"
#include "core/GraAtt.h"
#include "render/Clip.h"

namespace tarnuk {

TGraph1* Graph1 = nullptr;

namespace {

using Ext = long double;

constexpr Ext Int32Max = 2147483647.0L;
constexpr Ext Int32Min = -2147483648.0L;

// Converting an out-of-range or NaN value to an integer is undefined in C++, so NaN becomes 0 and
// values past either end stick to the nearest limit before the cast.
int32_t ClampToInt32(Ext r) {
    if (std::isnan(r)) return 0;
    if (r >= Int32Max) return std::numeric_limits<int32_t>::max();
    if (r <= Int32Min) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

// Under the default rounding mode rint rounds halves to even, as nearbyint does; rint is one
// instruction, where nearbyint is a library call that keeps the inexact flag, which nothing reads.
int32_t RoundExt(Ext v) {
    return ClampToInt32(std::rint(v));
}

// RoundExt of a float, in float arithmetic where that gives the same: below 2^22 in magnitude,
// adding and taking away 1.5 * 2^23 leaves the nearest integer, halves to even, as rint does.
int32_t RoundFloat(float v) {
    // At this size neighbouring floats are 1 apart, so the addition itself rounds: 2.5 + 12582912
    // gives 12582914, and subtracting leaves 2, while 3.5 gives 4. The negated test below also
    // sends NaN and infinities to RoundExt.
    constexpr float Shift = 0x1.8p23f;
    if (!(std::fabs(v) < 0x1p22f)) return RoundExt(v);
    return static_cast<int32_t>((v + Shift) - Shift);
}

bool Finite(double a, double b) {
    return std::isfinite(a) && std::isfinite(b);
}

bool Finite(double a, double b, double c, double d) {
    return Finite(a, b) && Finite(c, d);
}

// Numbers outside 1 to 5 give a solid pen, whereas BrushStyleOf turns unknown numbers into a clear
// brush.
TPenStyle PenStyleOf(int32_t style) {
    switch (style) {
    case 1:
        return TPenStyle::Dash;
    case 2:
        return TPenStyle::Dot;
    case 3:
        return TPenStyle::DashDot;
    case 4:
        return TPenStyle::DashDotDot;
    case 5:
        return TPenStyle::Clear;
    default:
        return TPenStyle::Solid;
    }
}

TBrushStyle BrushStyleOf(int32_t style) {
    if (style >= 0 && style <= 7) return static_cast<TBrushStyle>(style);
    return TBrushStyle::Clear;
}

} // namespace

int32_t RoundPixel(double v) {
    return RoundExt(v);
}

// Drops the fraction towards zero, so 2.7 gives 2 and -2.7 gives -2, with the same clamping as
// RoundPixel.
int32_t TruncPixel(double v) {
    return ClampToInt32(std::trunc(Ext(v)));
}

void TGraph1::ClearWorkPolygons() {
    WorkPolygons.clear();
    WorkPolygons.shrink_to_fit();
    WorkPolygonCount = 0;
}

// A request below 1 still makes one area. Failure is not thrown to the caller: the list is emptied
// and WorkPolygonCount becomes 0, which is what callers have to check.
void TGraph1::SetWorkPolygonCount(int32_t n) {
    const int32_t count = std::max(n, 1);
    try {
        if (count > MaxWorkPolygons) throw std::bad_alloc();
        WorkPolygons.resize(static_cast<size_t>(count));
        WorkPolygonCount = count;
    } catch (const std::bad_alloc&) {
        ClearWorkPolygons();
    } catch (const std::length_error&) {
        ClearWorkPolygons();
    }
}

void TGraph1::SetPen(int32_t color, int32_t style, int32_t width) {
    if (Canvas == nullptr) return;
    // The brush becomes clear in SetBrush below, before anything can be drawn.
    Canvas->SetPen(color, PenStyleOf(style), width);
    // Style 0 is the clear brush. This call also sets the fill colour, so polygons filled after
    // SetPen take the pen's colour.
    SetBrush(color, 0);
}

void TGraph1::SetBrush(int32_t color, int32_t style) {
    if (Canvas == nullptr) return;
    Canvas->SetBrush(color, BrushStyleOf(style));
    Canvas->SetFillColor(ColorRefToArgb(color));
}

void TGraph1::PutPixel(double sx, double sy) {
    if (Canvas == nullptr || !Finite(sx, sy)) return;
    // The device's line leaves out its last pixel: a line one pixel long is that pixel.
    const int32_t y = RoundExt(sy);
    Canvas->MoveTo(RoundExt(sx), y);
    Canvas->LineTo(RoundExt(Ext(sx) + 1), y);
}

void TGraph1::ScreenLine(double sx1, double sy1, double sx2, double sy2) {
    if (Canvas == nullptr || !Finite(sx1, sy1, sx2, sy2)) return;
    Canvas->MoveTo(RoundExt(sx1), RoundExt(sy1));
    Canvas->LineTo(RoundExt(sx2), RoundExt(sy2));
}

void TGraph1::ScreenPolyline() {
    // The count is held to the points really stored, and a negative one is taken as 0.
    const size_t n = std::min(static_cast<size_t>(std::max(ScreenPolyCount, 0)), ScreenPoly.size());
    if (Canvas == nullptr || n < 2) return;
    // Checked for the whole run before the first MoveTo, so one bad point drops the polyline
    // instead of leaving part of it drawn.
    for (size_t i = 0; i < n; ++i)
        if (!Finite(ScreenPoly[i].X, ScreenPoly[i].Y)) return;
    if (Path == TDrawPath::Plain) {
        Canvas->MoveTo(RoundExt(ScreenPoly[0].X), RoundExt(ScreenPoly[0].Y));
        for (size_t i = 1; i < n; ++i)
            Canvas->LineTo(RoundExt(ScreenPoly[i].X), RoundExt(ScreenPoly[i].Y));
        return;
    }
    // The pixels' room is kept from one polyline to the next (the values are all written anew).
    thread_local std::vector<TCanvasPoint> pixels;
    pixels.resize(n);
    for (size_t i = 0; i < n; ++i)
        pixels[i] = {RoundFloat(ScreenPoly[i].X), RoundFloat(ScreenPoly[i].Y)};
    Canvas->Polyline(pixels);
}

// Returns true when there is nothing to fill (fewer than 3 points) as well as after a successful
// fill; false means the fill failed. Failures found here are thrown to the handlers below, so they
// too reach the release of the work polygons at the end.
bool TGraph1::ScreenFillPolygon() {
    const size_t n = std::min(static_cast<size_t>(std::max(ScreenPolyCount, 0)), ScreenPoly.size());
    if (n < 3) return true;
    bool filled = false;
    try {
        for (size_t i = 0; i < n; ++i)
            if (!Finite(ScreenPoly[i].X, ScreenPoly[i].Y)) throw TCanvasError("point not finite");
        if (Canvas == nullptr) throw TCanvasError("no canvas");
        SetWorkPolygonCount(1);
        if (WorkPolygonCount < 1) throw std::bad_alloc();
        TWorkPolygonArea& area = WorkPolygons[0];
        const TSPoint& first = ScreenPoly[0];
        const TSPoint& last = ScreenPoly[n - 1];
        // Ends more than 0.01 pixel apart on either axis count as open, and the first point is
        // then repeated to close the outline: a square given by 4 corners is stored with an = 5.
        const bool open =
            std::fabs(Ext(first.X) - last.X) > 0.01L || std::fabs(Ext(first.Y) - last.Y) > 0.01L;
        area.an = static_cast<int32_t>(n) + (open ? 1 : 0);
        area.pnts.assign(ScreenPoly.begin(), ScreenPoly.begin() + static_cast<ptrdiff_t>(n));
        if (open) area.pnts.push_back(first);
        Canvas->FillPolygon(area.pnts);
        filled = true;
    } catch (const TCanvasError&) {
    } catch (const std::bad_alloc&) {
    }
    ClearWorkPolygons();
    return filled;
}

// World y grows upwards and screen y downwards, hence the subtraction. With ViewLeft 100,
// ViewBottom 0, ViewBaseY 600 and ViewZoom 2, the point (150, 50) lands at (100, 500).
void TGraph1::WorldToScreen(double& sx, double& sy, double x, double y) const {
    sx = static_cast<double>((Ext(x) - ViewLeft) * ViewZoom);
    sy = static_cast<double>(Ext(ViewBaseY) - (Ext(y) - ViewBottom) * ViewZoom);
}

void TGraph1::SelectLayerPen(int32_t layer, int32_t penColor, int32_t /*lineType*/, double width) {
    if (GAtt == nullptr) return;
    const int32_t mode = GAtt->LayerMode(layer);
    // Layer modes 2 and 3 replace the entity's own colour, and the fixed colour, when switched on,
    // overrides all three choices.
    uint32_t color = mode == 2   ? GAtt->DimColor
                     : mode == 3 ? GAtt->BackColor
                                 : GAtt->PenColor(penColor);
    if (GAtt->UseFixedColor != 0) color = GAtt->FixedColor;
    int32_t pixels = 1;
    // With DispMode 0 the width is ignored and lines are 1 pixel wide; otherwise it scales with
    // the zoom and is held between 1 and 400 pixels.
    if (GAtt->DispMode != 0) {
        // w is a stored double: 0.35 x 10 is 3.5 and rounds to 4.
        double w = static_cast<double>(Ext(width) * ViewZoom);
        if (!(w > 1)) w = 1; // NaN too
        if (w > 400) w = 400;
        pixels = RoundExt(w);
    }
    SetPen(ArgbToColorRef(color), 0, pixels);
}

void TGraph1::SelectEntityPen(int32_t layer, int32_t penColor, int32_t lineType, double width,
                              uint32_t dcol) {
    SelectLayerPen(layer, penColor, lineType, width);
    // A dcol of 0 means no colour of its own. The override has to follow SelectLayerPen, whose
    // SetPen call would otherwise replace these colours.
    if (dcol == 0 || Canvas == nullptr) return;
    const int32_t c = ArgbToColorRef(dcol);
    Canvas->SetPenColor(c);
    Canvas->SetBrushColor(c);
    Canvas->SetFillColor(dcol);
}

int32_t TGraph1::DrawPoint(double x, double y) {
    // This comes before the view test because a NaN sets no outcode bit and would pass as inside.
    if (!Finite(x, y)) return 3;
    if (PointOutside(x, y, ViewLeft, ViewBottom, ViewRight, ViewTop) == 2) return 1;
    double sx = 0, sy = 0;
    WorldToScreen(sx, sy, x, y);
    if (Canvas == nullptr || !Finite(sx, sy)) return 3;
    try {
        PutPixel(sx, sy);
    } catch (const TCanvasError&) {
        return 3;
    } catch (const std::bad_alloc&) {
        return 3;
    }
    return 0;
}

int32_t TGraph1::DrawLine(double x1, double y1, double x2, double y2) {
    if (!Finite(x1, y1, x2, y2)) return 3;
    double cx1 = x1, cy1 = y1, cx2 = x2, cy2 = y2;
    if (ClipLine(cx1, cy1, cx2, cy2, ViewLeft, ViewBottom, ViewRight, ViewTop) == 2) return 1;
    // Finite ends can still overflow while clipping: x from -1e308 to 1e308 gives a difference too
    // large for a double.
    if (!Finite(cx1, cy1, cx2, cy2)) return 3;
    double sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    WorldToScreen(sx1, sy1, cx1, cy1);
    WorldToScreen(sx2, sy2, cx2, cy2);
    if (Canvas == nullptr || !Finite(sx1, sy1, sx2, sy2)) return 3;
    try {
        // More than 2 pixels is measured as |dx| + |dy|.
        if (std::fabs(Ext(sx2) - sx1) + std::fabs(Ext(sy2) - sy1) > 2) {
            ScreenLine(sx1, sy1, sx2, sy2);
            return 0;
        }
        // Too short for a line, so the first clipped end stands for the whole segment: differences
        // of 0.9 and 1 add up to 1.9 and give one pixel.
        PutPixel(sx1, sy1);
        return 2;
    } catch (const TCanvasError&) {
        return 3;
    } catch (const std::bad_alloc&) {
        return 3;
    }
}

} // namespace tarnuk
