#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/TextMeasure.h"
#include "core/TextUtil.h"
#include "render/Graph1.h"

namespace tarnuk {

namespace {

using Ext = long double;

// Vertical writing turns full-width characters; these keep the run's own angle: brackets,
// bars, dashes and lines (A), and the full stop, comma, long vowel, wave dash and two
// relations (B).
constexpr std::u16string_view UprightA =
    u"\u3010\uFF1C\u226A\u3008\u300A\uFF08\uFF5B\u3014\uFF3B\u300C\u300E\uFF5C\u2015\uFF0D\u2010"
    u"\uFF1D\uFF3F\uFFE3\u300F\u300D\uFF3D\u3015\uFF5D\uFF09\u300B\u3009\u226B\uFF1E\u3011";
constexpr std::u16string_view UprightB = u"\u3002\u3001\u30FC\uFF5E\u2260\u2252";
// These are turned, and raised off the base line: small marks that sit low in their cell.
constexpr std::u16string_view Raised =
    u"\uFF0E\uFF0C\u00B0\u2032\u2033\u2019\u201D\u00B4\u309B\u309C";

static_assert(UprightA.size() == 29 && UprightB.size() == 6 && Raised.size() == 10);

bool OneOf(std::u16string_view set, const Text& c) {
    return c.size() == 1 && set.find(c[0]) != std::u16string_view::npos;
}

// At most this many leading "@" turn the writing.
constexpr int32_t MaxVerticalTurns = 4;

// Far below the tenth of a degree that a font's escapement resolves.
constexpr long double FullTurnSlack = 1e-9L;

} // namespace

int32_t TGraph1::DrawTextRun(int32_t style, const Text& fontName, double x, double y, double angle,
                             double height, double width, double spacing, const Text& text) {
    if (StripBlanks(text).empty()) return 2;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(angle) || !std::isfinite(height) ||
        !std::isfinite(width) || !std::isfinite(spacing))
        return 3;
    if (Canvas == nullptr) return 3;

    const Ext zoom = ViewZoom;
    if (std::fabs(Ext(height)) * zoom <= 2 ||
        std::fabs(Ext(SjisTextWidth(text, width, spacing))) * zoom <= 2) {
        DrawPoint(x, y);
        return 2;
    }
    if (std::fabs(Ext(height)) * zoom > MaxTextRunPixels ||
        std::fabs(Ext(width)) * zoom > MaxTextRunPixels)
        return 1;

    Text face = fontName;
    bool vertical = false;
    double verticalAngle = angle;
    for (int32_t turns = 0; turns < MaxVerticalTurns && !face.empty() && face[0] == u'@'; ++turns) {
        face.erase(0, 1);
        Ext a = Ext(verticalAngle) + PiL / 2;
        // A whole turn made of rounded quarter turns may fall short of 2 pi by a few units of
        // the last place; it still counts as reached.
        if (a >= 2 * PiL - FullTurnSlack) a -= 2 * PiL;
        verticalAngle = static_cast<double>(a);
        vertical = true;
    }
    Canvas->SetFontName(face);
    Canvas->SetFontStyle(style);

    const TRotation turn(angle);
    const double aw = std::fabs(width);
    const double ah = std::fabs(height);
    double px = x, py = y;
    bool drawn = false;
    for (size_t i = 0; i < text.size();) {
        const size_t units = SurrogatePartAt(text, static_cast<int32_t>(i)) == 1 ? 2 : 1;
        const Text c = text.substr(i, units);
        i += units;
        const bool half = IsHalfWidth(c);
        const bool raised = vertical && OneOf(Raised, c);
        double cx = 0;
        double glyphAngle = angle;
        if (half) {
            cx = aw / 4;
        } else {
            cx = aw / 2;
            if (vertical && !OneOf(UprightA, c) && !OneOf(UprightB, c)) glyphAngle = verticalAngle;
        }
        double cy = ah / 2;
        if (raised) cy *= 1.8;
        double mx = 0, my = 0;
        RotatePoint(mx, my, px + cx, py + cy, px, py, angle);
        if (DrawGlyph(4, c, mx, my, height, width, glyphAngle) == 0) drawn = true;
        const Ext step = half ? (Ext(width) + spacing) / 2 : Ext(width) + spacing;
        px = static_cast<double>(px + step * turn.c);
        py = static_cast<double>(py + step * turn.s);
    }
    return drawn ? 0 : 1;
}

} // namespace tarnuk
