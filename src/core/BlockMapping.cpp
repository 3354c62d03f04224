#include "core/BlockMapping.h"

#include "core/Geometry.h"
#include "core/Numbers.h"
#include "core/TextMeasure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace tarnuk {

namespace {

using Ext = long double;

constexpr Ext MatrixTolerance = 1e-14L;
constexpr Ext TwoPi = 2.0L * PiL;

// Half up, the mode RoundDigits takes for any value but 0 and 1.
constexpr int32_t HalfUp = 2;
constexpr double SmallestTextSize = 0.0001;

// A difference of two angles brought into 0..2 pi: a negative one gets 2 pi once.
double AngleMod(double a, double b) {
    Ext d = Ext(a) - b;
    if (d < 0) d += TwoPi;
    return Narrow(d);
}

// Points of an elliptic arc, carried through the transform without its divisor.
class ArcPoints {
public:
    ArcPoints(double cx, double cy, double r, double h, double t, const BlockTransform& m)
        : cx_(cx), cy_(cy), r_(r), h_(h), cosT_(std::cos(Ext(t))), sinT_(std::sin(Ext(t))), m_(m) {}

    // The point of (x, y) under the matrix and the move.
    void Map(double x, double y, double& X, double& Y) const {
        X = Narrow(Ext(m_.b1) * x + Ext(m_.b2) * y + m_.bx);
        Y = Narrow(Ext(m_.b3) * x + Ext(m_.b4) * y + m_.by);
    }

    // M(alpha): the local point (r cos alpha, r h sin alpha), turned by the tilt about the
    // centre, then mapped.
    void At(Ext alpha, double& X, double& Y) const {
        const double lx = Narrow(Ext(r_) * std::cos(alpha));
        const double ly = Narrow(Ext(r_) * h_ * std::sin(alpha));
        const double wx = Narrow(lx * cosT_ - ly * sinT_ + cx_);
        const double wy = Narrow(lx * sinT_ + ly * cosT_ + cy_);
        Map(wx, wy, X, Y);
    }

private:
    double cx_, cy_, r_, h_;
    Ext cosT_, sinT_;
    const BlockTransform& m_;
};

// (px, py) - (ox, oy) turned by -angle: its coordinates along and across that direction.
void InFrame(double px, double py, double ox, double oy, double angle, double& u, double& v) {
    const Ext dx = Ext(px) - ox;
    const Ext dy = Ext(py) - oy;
    const Ext c = std::cos(-Ext(angle));
    const Ext s = std::sin(-Ext(angle));
    u = Narrow(dx * c - dy * s);
    v = Narrow(dx * s + dy * c);
}

double RoundedSize(double v, bool raise) {
    const double rounded = RoundDigits(4, HalfUp, v);
    return raise && rounded < SmallestTextSize ? SmallestTextSize : rounded;
}

} // namespace

BlockTransform BlockTransformOf(const TEntJwwBlockTree& node, double sc) {
    return {node.x, node.y, node.r1, node.r2, node.r3, node.r4, sc};
}

bool IsPureTranslation(const BlockTransform& m) {
    return std::fabs(Ext(m.b1) - 1) <= MatrixTolerance && std::fabs(Ext(m.b2)) <= MatrixTolerance &&
           std::fabs(Ext(m.b3)) <= MatrixTolerance && std::fabs(Ext(m.b4) - 1) <= MatrixTolerance;
}

void MapPoint(double x, double y, const BlockTransform& m, double& X, double& Y) {
    const double outX = Narrow((Ext(m.b1) * x + Ext(m.b2) * y + m.bx) / m.sc);
    const double outY = Narrow((Ext(m.b3) * x + Ext(m.b4) * y + m.by) / m.sc);
    X = outX;
    Y = outY;
}

void MapLine(double x1, double y1, double x2, double y2, const BlockTransform& m, double& X1,
             double& Y1, double& X2, double& Y2) {
    double ax = 0, ay = 0, bx = 0, by = 0;
    MapPoint(x1, y1, m, ax, ay);
    MapPoint(x2, y2, m, bx, by);
    X1 = ax;
    Y1 = ay;
    X2 = bx;
    Y2 = by;
}

MappedArc MapArc(int32_t fullEllipse, double cx, double cy, double r, double h, double s, double w,
                 double t, const BlockTransform& m) {
    const ArcPoints arc(cx, cy, r, h, t, m);
    MappedArc out;
    arc.Map(cx, cy, out.cx, out.cy);

    double mx = 0, my = 0; // the point of the longest mapped radius
    double qx = 0, qy = 0; // the conjugate point, a quarter turn on
    const bool direct = std::fabs(std::fabs(Ext(m.b1)) - std::fabs(Ext(m.b4))) <= MatrixTolerance &&
                        std::fabs(Ext(m.b2)) <= MatrixTolerance &&
                        std::fabs(Ext(m.b3)) <= MatrixTolerance;
    if (direct) {
        // A scale, perhaps mirrored: the image of the parameter 0 is an axis end.
        arc.At(0, mx, my);
        arc.At(PiL / 2, qx, qy);
    } else {
        // Search the parameter angle of the longest mapped radius: 0..pi in steps of pi/10, then
        // fifteen times the neighbourhood of the best angle so far, ten times more finely each
        // time. Only a strictly greater distance moves the best angle.
        double angle = 0;
        double step = 1;
        double best = 0;
        double bestDistance = 0;
        for (int pass = 0; pass < 16; ++pass) {
            const int samples = pass == 0 ? 11 : 21;
            for (int i = 0; i < samples; ++i) {
                double px = 0, py = 0;
                arc.At(angle, px, py);
                const double d = PointDistance(out.cx, out.cy, px, py);
                if (d > bestDistance) {
                    bestDistance = d;
                    best = angle;
                }
                angle = Narrow(Ext(angle) + Ext(step) * PiL / 10);
            }
            angle = Narrow(Ext(best) - Ext(step) * PiL / 10);
            step = Narrow(Ext(step) / 10);
        }
        arc.At(best, mx, my);
        arc.At(Ext(best) + PiL / 2, qx, qy);
    }
    out.r = PointDistance(out.cx, out.cy, mx, my);
    out.t = VectorAngle(Narrow(Ext(mx) - out.cx), Narrow(Ext(my) - out.cy));

    double u = 0, v = 0;
    InFrame(qx, qy, out.cx, out.cy, out.t, u, v);
    const Ext across = std::sqrt(std::fabs(Ext(out.r) * out.r - Ext(u) * u));
    out.h = Narrow(std::fabs(Ext(v)) / std::max(across, 1e-12L));

    if (fullEllipse == 1) {
        out.s = s;
        out.w = w;
        return out;
    }
    // The new parameter angle of an old one: its mapped point in the new arc's own frame, the
    // second coordinate stretched back by the new flattening.
    const auto newAngle = [&](Ext alpha) {
        double px = 0, py = 0;
        arc.At(alpha, px, py);
        double pu = 0, pv = 0;
        InFrame(px, py, out.cx, out.cy, out.t, pu, pv);
        return VectorAngle(pu, Narrow(Ext(pv) / out.h));
    };
    double a1 = s;
    double a2 = Narrow(Ext(s) + w);
    if (w < 0) ExchangeDoubles(a1, a2);
    const double theta1 = newAngle(a1);
    const double theta2 = newAngle(a2);
    const double thetaMid = newAngle(Ext(s) + Ext(w) / 2);
    const double sweep = AngleMod(theta2, theta1);
    if (sweep >= AngleMod(thetaMid, theta1)) {
        out.s = theta1;
        out.w = sweep;
    } else {
        // The middle lies outside theta1..theta2 counter-clockwise: the orientation reversed.
        out.s = theta2;
        out.w = AngleMod(theta1, theta2);
    }
    return out;
}

MappedPoint MapPointEntity(int32_t penStyle, uint32_t code, double x, double y, double rotation,
                           double scale, const BlockTransform& m) {
    MappedPoint out;
    MapPoint(x, y, m, out.x, out.y);
    if (penStyle != 100) {
        out.code = 0;
        out.rotation = 0;
        out.scale = 1;
        return out;
    }
    // The direction of the mapped x axis, sampled 10 units along it.
    double ax = 0, ay = 0;
    MapPoint(Narrow(Ext(x) + 10), y, m, ax, ay);
    const double axis = VectorAngle(Narrow(Ext(ax) - out.x), Narrow(Ext(ay) - out.y));
    Ext turned = Ext(rotation) + axis;
    if (m.b1 < 0) turned += PiL;
    out.code = code;
    out.rotation = Narrow(turned);
    out.scale = scale;
    return out;
}

namespace {

// std::cos and std::sin of an extended angle. On the fast path the last few are kept by the
// angle's bits: a definition's texts turn alike in every instance of it. Inlined: the fast path
// runs through it for every text of every instance.
[[gnu::always_inline]] inline void CosSin(Ext angle, TDrawPath path, Ext& c, Ext& s) {
    if (path == TDrawPath::Plain) {
        c = std::cos(angle);
        s = std::sin(angle);
        return;
    }
    struct TSlot {
        unsigned char Key[10] = {};
        bool Full = false;
        Ext Cos = 1, Sin = 0;
    };
    constexpr size_t Slots = 64;
    thread_local std::array<TSlot, Slots> slots;
    unsigned char key[10];
    std::memcpy(key, &angle, sizeof key); // the 80 bits of the value, not the padding
    uint64_t h = 0;
    std::memcpy(&h, key, sizeof h);
    h = (h ^ (uint64_t{key[8]} << 8 | key[9])) * 0x9E3779B97F4A7C15ull;
    TSlot& slot = slots[(h >> 40) % Slots];
    if (!slot.Full || std::memcmp(slot.Key, key, sizeof key) != 0) {
        slot.Cos = std::cos(angle);
        slot.Sin = std::sin(angle);
        std::memcpy(slot.Key, key, sizeof key);
        slot.Full = true;
    }
    c = slot.Cos;
    s = slot.Sin;
}

} // namespace

MappedText MapTextEntity(uint32_t type, double x1, double y1, double x2, double y2, double width,
                         double height, double spacing, const BlockTransform& m, TDrawPath path) {
    MappedText out;
    MapLine(x1, y1, x2, y2, m, out.x1, out.y1, out.x2, out.y2);
    if (IsPureTranslation(m)) {
        out.width = Narrow(Ext(width) / m.sc);
        out.height = Narrow(Ext(height) / m.sc);
        out.spacing = Narrow(Ext(spacing) / m.sc);
        out.type = type;
    } else {
        const double a = VectorAngle(Narrow(Ext(x2) - x1), Narrow(Ext(y2) - y1));
        // The directions along the text and across it.
        Ext ca = 1, sa = 0, cu = 1, su = 0;
        CosSin(a, path, ca, sa);
        CosSin(Ext(a) + PiL / 2, path, cu, su);
        // The mapped length of `size` units from the start in direction (c, s). The mapped points
        // are already divided by sc, so the lengths are not divided again.
        const auto along = [&](double size, Ext c, Ext s, double& px, double& py) {
            MapPoint(Narrow(Ext(x1) + size * c), Narrow(Ext(y1) + size * s), m, px, py);
        };
        double px = 0, py = 0;
        along(width, ca, sa, px, py);
        out.width = PointDistance(out.x1, out.y1, px, py);
        along(spacing, ca, sa, px, py);
        out.spacing = PointDistance(out.x1, out.y1, px, py);
        along(height, cu, su, px, py);
        out.height = PointLineDistance(out.x1, out.y1, out.x2, out.y2, px, py);
        if (Ext(m.b1) * m.b4 < 0) {
            // Mirrored: the text still runs from its start to its end, left to right.
            std::swap(out.x1, out.x2);
            std::swap(out.y1, out.y2);
        }
        out.type = type / 1000 * 1000;
    }
    out.roundedWidth = RoundedSize(out.width, true);
    out.roundedHeight = RoundedSize(out.height, true);
    out.roundedSpacing = RoundedSize(out.spacing, false);
    return out;
}

MappedText MapDimText(uint32_t type, const Text& text, double x1, double y1, double x2, double y2,
                      double width, double height, double spacing, const BlockTransform& m,
                      TDrawPath path) {
    MappedText out = MapTextEntity(type, x1, y1, x2, y2, width, height, spacing, m, path);
    if (IsPureTranslation(m)) return out;
    const double midX = Narrow((Ext(out.x1) + out.x2) / 2);
    const double midY = Narrow((Ext(out.y1) + out.y2) / 2);
    const double dir = VectorAngle(Narrow(Ext(out.x2) - out.x1), Narrow(Ext(out.y2) - out.y1));
    const double half = Narrow(Ext(SjisTextWidth(text, out.roundedWidth, out.roundedSpacing)) / 2);
    out.x1 = Narrow(midX + half * std::cos(Ext(dir) + PiL));
    out.y1 = Narrow(midY + half * std::sin(Ext(dir) + PiL));
    out.x2 = Narrow(midX + half * std::cos(Ext(dir)));
    out.y2 = Narrow(midY + half * std::sin(Ext(dir)));
    return out;
}

} // namespace tarnuk
