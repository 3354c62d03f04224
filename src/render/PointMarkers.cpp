// Point entities: the temporary point's circle, the dot and the marker codes of the drawing
// formats.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <new>
#include <vector>

#include "core/Colors.h"
#include "core/Geometry.h"
#include "core/GraAtt.h"
#include "core/Numbers.h"
#include "core/SineCosine.h"
#include "render/Graph1.h"

namespace tarnuk {

namespace {

using Ext = long double;

constexpr Ext Deg = PiL / 180.0L;
// The marker unit: the half side of the squares and the radius of the circles.
constexpr Ext Unit = 1.25L;

// A local point of the marker frame in marker units: (r cos a, r sin a) for a in degrees.
TDPoint Polar(Ext r, Ext degrees) {
    Ext s = 0, c = 0;
    ExtSinCos(degrees * Deg, s, c);
    return {Narrow(r * c), Narrow(r * s)};
}

// Places local points of a marker at (x, y), s world units per marker unit, turned about (x, y).
class MarkerFrame {
public:
    MarkerFrame(double x, double y, double s, double rotation) : X(x), Y(y), S(s), Turn(rotation) {}

    TDPoint Place(TDPoint local) const {
        const double px = Narrow(Ext(X) + Ext(local.X) * S);
        const double py = Narrow(Ext(Y) + Ext(local.Y) * S);
        return {RotatedX(px, py, X, Y, Turn), RotatedY(px, py, X, Y, Turn)};
    }

    // A length of marker units in world units.
    double Length(Ext units) const { return Narrow(units * S); }

private:
    double X, Y, S;
    TRotation Turn;
};

// Markers of several lines or arcs: 1 when no part was drawn; otherwise 2 when the first part
// was a pixel, else 0. A part the canvas could not draw makes the marker 3.
int32_t PartsResult(std::initializer_list<int32_t> parts) {
    if (std::find(parts.begin(), parts.end(), 3) != parts.end()) return 3;
    if (std::find(parts.begin(), parts.end(), 0) == parts.end()) return 1;
    return *parts.begin() == 2 ? 2 : 0;
}

} // namespace

int32_t TGraph1::DrawPointMarker(int32_t temporary, int32_t code, double x, double y,
                                 double rotation, double scale, int32_t layer, int32_t penColor,
                                 int32_t penWidth, uint32_t dcol) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(rotation) || !std::isfinite(scale))
        return 3;
    if (GAtt == nullptr) return 3;
    if (temporary == 1) {
        SelectEntityPen(layer, penColor, 1, 0, dcol);
        return DrawEllipse(x, y, Narrow(3.0L / ViewZoom), 1, 0);
    }
    const double W = penWidth != 0 ? Narrow(Ext(penWidth) * 0.01L) : GAtt->PenWidth(penColor);
    SelectEntityPen(layer, penColor, 1, W, dcol);
    const double s = scale <= 1e-8 ? 1.0 : scale;
    const MarkerFrame frame(x, y, s, rotation);
    const double radius = frame.Length(Unit);

    const auto line = [&](TDPoint a, TDPoint b) {
        const TDPoint p = frame.Place(a);
        const TDPoint q = frame.Place(b);
        return DrawLine(p.X, p.Y, q.X, q.Y);
    };
    const auto polygon = [&](std::initializer_list<TDPoint> local) {
        WorldPoly.clear();
        for (const TDPoint& p : local)
            WorldPoly.push_back(frame.Place(p));
        const TDPoint first = WorldPoly.front();
        WorldPoly.push_back(first);
        WorldPolyCount = static_cast<int32_t>(WorldPoly.size());
    };
    const auto clearPolygon = [] {
        WorldPoly.clear();
        WorldPolyCount = 0;
    };
    // The back fill paints in the background colour and gives the fill the pen's colour again.
    const auto backFill = [&](auto fill) {
        if (Canvas != nullptr) Canvas->SetFillColor(GAtt->BackColor);
        fill();
        if (Canvas != nullptr) Canvas->SetFillColor(ColorRefToArgb(Canvas->PenColor()));
    };
    const auto arrow = [&] { polygon({{0, 0}, {-7.5, 1.25}, {-7.5, -1.25}}); };
    const auto square = [&] {
        polygon({{-1.25, -1.25}, {1.25, -1.25}, {1.25, 1.25}, {-1.25, 1.25}});
    };
    const auto disk = [&] { return FillDisk(x, y, radius); };
    const auto circle = [&] { return DrawEllipse(x, y, radius, 1, 0); };

    try {
        int32_t result = 0;
        switch (code) {
        case 0: {
            SelectEntityPen(layer, penColor, 1, 0, dcol);
            const double r = Narrow(Ext(GAtt->PointRadius(penColor)) + Ext(W) / 2);
            const double least = Narrow(2.0L / ViewZoom);
            return FillDisk(x, y, std::max(r, least));
        }
        case 1:
        case 2:
            code == 1 ? arrow() : square();
            backFill([&] { FillWorldPolygon(); });
            result = DrawWorldPolyline();
            clearPolygon();
            return result;
        case 3:
            backFill(disk);
            return circle();
        case 4:
        case -2:
            return circle();
        case 5:
        case 6:
            code == 6 ? arrow() : square();
            FillWorldPolygon();
            result = DrawWorldPolyline();
            clearPolygon();
            return result;
        case 7:
            disk();
            return circle();
        case 8: {
            // Two quarter circles meeting at the point: an S from one corner to the other.
            const Ext k = Unit * std::sqrt(2.0L);
            const TDPoint c1 = frame.Place({Narrow(k), 0});
            const TDPoint c2 = frame.Place({Narrow(-k), 0});
            const double r = frame.Length(Narrow(k));
            const double quarter = Narrow(PiL / 2);
            const int32_t a = DrawEllipseArc(c1.X, c1.Y, r, 1, rotation, quarter, quarter);
            const int32_t b =
                DrawEllipseArc(c2.X, c2.Y, r, 1, rotation, Narrow(3 * PiL / 2), quarter);
            return PartsResult({a, b});
        }
        case 9:
            return PartsResult({line({0, 0}, {-7.5, 1.25}), line({0, 0}, {-7.5, -1.25})});
        case 10:
            return line(Polar(2.5L, 45), Polar(2.5L, 225));
        case 11:
            arrow();
            result = DrawWorldPolyline();
            clearPolygon();
            return result;
        case -1:
            return PartsResult({line({0, 1.25}, {0, -1.25}),
                                line(Polar(Unit, 30), Polar(Unit, 210)),
                                line(Polar(Unit, 150), Polar(Unit, 330))});
        case -3: {
            const double width = GAtt->PenWidth(penColor);
            SelectEntityPen(layer, penColor, 1, width, dcol);
            const double r = Narrow(Ext(s) * width);
            const double least = Narrow(1.0L / ViewZoom);
            return FillDisk(x, y, std::max(r, least));
        }
        case -4:
            return PartsResult({line({0, 1.25}, {0, -1.25}), line({-1.25, 0}, {1.25, 0})});
        case -5:
            return PartsResult(
                {line({-1.25, -1.25}, {1.25, -1.25}), line({1.25, -1.25}, {1.25, 1.25}),
                 line({1.25, 1.25}, {-1.25, 1.25}), line({-1.25, 1.25}, {-1.25, -1.25})});
        case -6: {
            const TDPoint a = Polar(5.0L / 3, 90), b = Polar(5.0L / 3, 210),
                          c = Polar(5.0L / 3, 330);
            return PartsResult({line(a, b), line(b, c), line(c, a)});
        }
        case -7:
            return PartsResult({line(Polar(Unit, 45), Polar(Unit, 225)),
                                line(Polar(Unit, 135), Polar(Unit, 315))});
        default:
            result = circle();
            disk();
            return result;
        }
    } catch (const std::bad_alloc&) {
        clearPolygon();
        return 3;
    }
}

} // namespace tarnuk
