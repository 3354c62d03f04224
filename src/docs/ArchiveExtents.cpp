#include "docs/ArchiveBody.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "core/Geometry.h"
#include "core/ImageText.h"
#include "core/SharedState.h"

namespace tarnuk {

namespace {

// Adds points to the library-wide extents: as they stand at top level, or through a block
// instance's transform.
struct TTopLevelPoints {
    void operator()(double x, double y) const {
        ExtentsGrow(ExtMinX, ExtMinY, ExtMaxX, ExtMaxY, x, y, 1.0);
    }
};

struct TMappedPoints {
    const TEntJwwBlockTree& node;
    void operator()(double u, double v) const {
        ExtentsGrowMapped(ExtMinX, ExtMinY, ExtMaxX, ExtMaxY, u, v, node.x, node.y, node.r1,
                          node.r2, node.r3, node.r4, 1.0);
    }
};

// The point of an ellipse at parameter a, given as its extended cosine and sine:
// (r cos a, r f sin a) turned by the tilt about the centre.
template <class Add>
void AddEllipsePoint(const Add& add, double cx, double cy, double r, double f,
                     const TRotation& tilt, const TRotation& a) {
    const double u = static_cast<double>(static_cast<long double>(r) * a.c);
    const double v = static_cast<double>(static_cast<long double>(r) * f * a.s);
    add(cx + RotatedX(u, v, 0, 0, tilt), cy + RotatedY(u, v, 0, 0, tilt));
}

// 73 samples from `start`, each angle the previous one plus `step`. The extended sines and
// cosines are most of the extents' cost; the tilt's are taken once per ellipse.
template <class Add>
void AddEllipseSamples(const Add& add, double cx, double cy, double r, double f, double tilt,
                       double start, double step) {
    const TRotation turn(tilt);
    double a = start;
    for (int i = 0; i <= 72; ++i) {
        AddEllipsePoint(add, cx, cy, r, f, turn, TRotation(a));
        a += step;
    }
}

// The parameters 0, pi/2, pi and 3 pi/2 (as doubles) of a whole ellipse's four points.
const std::array<TRotation, 4>& QuarterAngles() {
    static const std::array<TRotation, 4> angles = [] {
        const double quarter = std::numbers::pi / 2;
        return std::array<TRotation, 4>{TRotation(0.0), TRotation(quarter),
                                        TRotation(std::numbers::pi), TRotation(3 * quarter)};
    }();
    return angles;
}

template <class Add>
void AddLine(const Add& add, const TEntJwwLine& e) {
    add(e.start_x, e.start_y);
    add(e.end_x, e.end_y);
}

template <class Add>
void AddArc(const Add& add, const TEntJwwEnko& e) {
    if (e.bZenEnFlg != 0) {
        const TRotation turn(e.radKatamukiKaku);
        for (const TRotation& a : QuarterAngles())
            AddEllipsePoint(add, e.start_x, e.start_y, e.dHankei, e.dHenpeiRitsu, turn, a);
        return;
    }
    AddEllipseSamples(add, e.start_x, e.start_y, e.dHankei, e.dHenpeiRitsu, e.radKatamukiKaku,
                      e.radKaishiKaku, e.radEnkoKaku / 72);
}

template <class Add>
void AddText(const Add& add, const TEntJwwMoji& e) {
    if (SamePoint(e.start_x, e.start_y, e.end_x, e.end_y)) return;
    // The marker texts of an empty box from (0, 0) to (0.01, 0.01) take no room.
    if (SamePoint(e.start_x, e.start_y, 0, 0) && SamePoint(e.end_x, e.end_y, 0.01, 0.01)) return;
    add(e.start_x, e.start_y);
    add(e.end_x, e.end_y);
    if (IsImageText(e.str)) {
        Text file;
        double width, height, r1, r2, r3, r4;
        int32_t i1, i2, i3;
        ParseImageText(e.str, file, width, height, r1, r2, r3, r4, i1, i2, i3);
        add(e.start_x + width, e.start_y + height);
    }
}

template <class Add>
void AddSunpo(const Add& add, const TEntJwwSunpo& e) {
    AddLine(add, e.Sen);
    add(e.Moji.start_x, e.Moji.start_y);
    add(e.Moji.end_x, e.Moji.end_y);
    if (e.bSxfMode != 0) {
        AddLine(add, e.Ho1);
        AddLine(add, e.Ho2);
    }
}

template <class Add>
void AddSolid(const Add& add, const TEntJwwSolid& e) {
    const uint8_t style = e.att.nPenStyle;
    if (style < 101) {
        add(e.start_x, e.start_y);
        add(e.end_x, e.end_y);
        add(e.DPoint2_x, e.DPoint2_y);
        add(e.DPoint3_x, e.DPoint3_y);
        return;
    }
    // A solid arc: centre, radius, flattening, tilt, start, sweep and a variant value.
    const double cx = e.start_x, cy = e.start_y, r = e.end_x, f = e.end_y, tilt = e.DPoint2_x;
    const double start = e.DPoint2_y, sweep = e.DPoint3_x, variant = e.DPoint3_y;
    if (style == 101 && std::fabs(variant) <= 1e-12) {
        add(cx, cy);
    } else if (style == 101 && std::fabs(variant + 1) <= 1e-12) {
        double sx, sy, ex, ey, tx, ty;
        ArcEndsAndTangentCross(cx, cy, r, f, start, sweep, tilt, sx, sy, ex, ey, tx, ty);
        add(tx, ty);
    }
    const bool whole = (style == 101 || style == 111) && std::fabs(variant - 100) <= 1e-12;
    AddEllipseSamples(add, cx, cy, r, f, tilt, start, whole ? std::numbers::pi / 36 : sweep / 72);
}

template <class Add>
void AddEntities(const Add& add, const TConstEntityLists& l) {
    for (const TEntJwwLine& e : l.Lines())
        AddLine(add, e);
    for (const TEntJwwEnko& e : l.Arcs())
        AddArc(add, e);
    for (const TEntJwwTen& e : l.Points())
        add(e.start_x, e.start_y);
    for (const TEntJwwMoji& e : l.Texts())
        AddText(add, e);
    for (const TEntJwwSunpo& e : l.Dimensions())
        AddSunpo(add, e);
    for (const TEntJwwSolid& e : l.Solids())
        AddSolid(add, e);
}

} // namespace

void TArchiveBody::GrowExtents() {
    AddEntities(TTopLevelPoints{}, FigureKinds());
    const size_t defCount = BlockDefCount();
    for (size_t k = 0; k < BoundedCount(EntBlockTree, EntBlockTreeN); ++k) {
        const TEntJwwBlockTree& node = EntBlockTree[k];
        // A group with no table entry counts at scale 1.
        DrawScale = node.att.nGLayer < EntLgrp.size() ? EntLgrp[node.att.nGLayer].adScale : 1.0;
        if (node.defno < 0 || static_cast<size_t>(node.defno) >= defCount) continue;
        const TEntJwwBlockDef& d = EntBlockDef[static_cast<size_t>(node.defno)];
        AddEntities(TMappedPoints{node}, MemberLists(d));
    }
    ExtentsFinish(ExtMinX, ExtMinY, ExtMaxX, ExtMaxY);
    myMinWx = ExtMinX;
    myMinWy = ExtMinY;
    myMaxWx = ExtMaxX;
    myMaxWy = ExtMaxY;
}

} // namespace tarnuk
