#include <array>
#include <cmath>
#include <new>

#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/TextMeasure.h"
#include "core/TextUtil.h"
#include "render/Clip.h"
#include "render/Graph1.h"

namespace tarnuk {

namespace {

using Ext = long double;

// Character set of a font asked for a character outside the basic plane.
constexpr uint8_t SurrogateCharSet = 77;
constexpr uint8_t DefaultCharSet = 1;

// The longest face name the platform's logical font holds, in UTF-16 units.
constexpr int32_t MaxFaceUnits = 31;

bool IsSurrogatePair(const Text& text) {
    return text.size() == 2 && SurrogatePartAt(text, 0) == 1;
}

Text CutFaceName(const Text& name) {
    std::array<char16_t, MaxFaceUnits + 1> buf{};
    TextToWideArray(buf, MaxFaceUnits, name);
    Text out;
    for (const char16_t u : buf) {
        if (u == 0) break;
        out += u;
    }
    return out;
}

} // namespace

int32_t TGraph1::DrawGlyph(int32_t anchor, const Text& text, double x, double y, double h, double w,
                           double angle) {
    if (text.empty() || text == u" " || text == u"\u3000") return 2;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(h) || !std::isfinite(w) ||
        !std::isfinite(angle))
        return 3;
    if (h < 0) {
        // The bottom and top rows of anchors exchange; the middle row stays.
        h = -h;
        if (anchor <= 2)
            anchor += 6;
        else if (anchor >= 6)
            anchor -= 6;
    }
    const bool half = IsHalfWidth(text);
    const double adv = half ? std::fabs(w) / 2 : std::fabs(w);

    // The cell's top-left corner from the reference point, before turning.
    double dx = 0;
    double dy = h;
    switch (anchor) {
    case 1:
    case 4:
    case 7:
        dx = -adv / 2;
        break;
    case 2:
    case 5:
    case 8:
        dx = -adv;
        break;
    default:
        break;
    }
    if (anchor >= 3 && anchor <= 5) dy = h / 2;
    if (anchor >= 6 && anchor <= 8) dy = 0;

    const TRotation turn(angle);
    const double p0x = static_cast<double>(Ext(x) + RotatedX(dx, dy, 0, 0, turn));
    const double p0y = static_cast<double>(Ext(y) + RotatedY(dx, dy, 0, 0, turn));
    // Along the base line and down across it (angle - 90 degrees).
    const Ext ax = adv * turn.c, ay = adv * turn.s;
    const Ext bx = h * turn.s, by = -h * turn.c;
    const std::array<std::array<double, 2>, 4> corners = {{
        {p0x, p0y},
        {static_cast<double>(p0x + ax), static_cast<double>(p0y + ay)},
        {static_cast<double>(p0x + bx), static_cast<double>(p0y + by)},
        {static_cast<double>(p0x + ax + bx), static_cast<double>(p0y + ay + by)},
    }};
    bool inside = false;
    for (const auto& c : corners)
        if (PointOutside(c[0], c[1], ViewLeft, ViewBottom, ViewRight, ViewTop) != 2) inside = true;
    if (!inside) return 1;

    double sx = 0, sy = 0;
    WorldToScreen(sx, sy, p0x, p0y);
    const double pw = static_cast<double>(Ext(adv) * ViewZoom);
    const double ph = static_cast<double>(Ext(h) * ViewZoom);
    if (Canvas == nullptr || !std::isfinite(sx) || !std::isfinite(sy)) return 3;
    try {
        if (!(pw > 2 && ph > 2)) {
            PutPixel(sx, sy);
            return 2;
        }
        TLogFont font;
        font.lfHeight = RoundPixel(ph);
        // A full-width character asks for half its width: the platform's width is the average
        // width of the face, that of a half-width character.
        font.lfWidth = half ? RoundPixel(pw) : RoundPixel(pw) / 2;
        font.lfEscapement = RoundPixel(static_cast<double>(Ext(angle) / PiL * 1800));
        font.lfOrientation = 0;
        const int32_t style = Canvas->FontStyle();
        font.lfWeight = (style & FontBold) != 0 ? 700 : 400;
        font.lfItalic = (style & FontItalic) != 0 ? 1 : 0;
        font.lfUnderline = (style & FontUnderline) != 0 ? 1 : 0;
        font.lfStrikeOut = (style & FontStrikeOut) != 0 ? 1 : 0;
        font.lfCharSet = IsSurrogatePair(text) ? SurrogateCharSet : DefaultCharSet;
        font.lfFaceName = CutFaceName(Canvas->FontName());
        Canvas->SetFont(font);
        Canvas->SetFontColor(Canvas->PenColor());
        Canvas->SetBrushStyle(TBrushStyle::Clear);
        Canvas->TextOut(RoundPixel(sx), RoundPixel(sy), text);
    } catch (const TCanvasError&) {
        return 3;
    } catch (const std::bad_alloc&) {
        return 3;
    }
    return 0;
}

} // namespace tarnuk
