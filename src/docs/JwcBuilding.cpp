// The old drawing document's entity operations: building, extents, counts, moving, scaling and
// the paper size.

#include <cfloat>
#include <limits>

#include "core/Geometry.h"
#include "core/PaperSize.h"
#include "core/SharedState.h"
#include "docs/JwcData.h"
#include "docs/OldFormatRecords.h"

namespace tarnuk {

namespace {

using Ext = long double;

constexpr int32_t kMaxVten = 100;
constexpr size_t kBuildRoom = 200;
constexpr double kSinglePointWidening = 10.0;

} // namespace

// ---- building

bool TJwcData::AddEntPre() {
    return SizeJwcArray(EntLine, lineN, kBuildRoom) && SizeJwcArray(EntArc, arcN, kBuildRoom) &&
           SizeJwcArray(EntTen, tenN, kBuildRoom) && SizeJwcArray(EntMoji, mojiN, kBuildRoom);
}

bool TJwcData::AddEntLine(int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t fl, double px1,
                          double py1, double px2, double py2) {
    return AddJwcEntity(EntLine, lineN, MakeJwcLine(lg, ly, co, tp, fl, px1, py1, px2, py2));
}

bool TJwcData::AddEntArc(int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t fl, double px,
                         double py, double pr, double ph, double psa, double pea, double pka) {
    return AddJwcEntity(EntArc, arcN,
                        MakeJwcArc(lg, ly, co, tp, fl, px, py, pr, ph, psa, pea, pka));
}

bool TJwcData::AddEntMoji(int32_t lg, int32_t ly, int32_t mn, int32_t fl, double px1, double py1,
                          double px2, double py2, const Text& ps) {
    return AddJwcEntity(EntMoji, mojiN, MakeJwcMoji(lg, ly, mn, fl, px1, py1, px2, py2, ps));
}

bool TJwcData::AddEntTen(int32_t lg, int32_t ly, int32_t co, int32_t fl, double px, double py) {
    return AddJwcEntity(EntTen, tenN, MakeJwcTen(lg, ly, co, fl, px, py));
}

bool TJwcData::AddEntVten(int32_t lg, int32_t ly, double px, double py) {
    int32_t& count = Enthd.vtenCount;
    if (count >= kMaxVten) return false;
    // A negative count means none in use: the point becomes virtual point 1, never entry 0.
    const int32_t next = (count < 0 ? 0 : count) + 1;
    if (static_cast<size_t>(next) >= EntVten.size()) return false;
    EntVten[static_cast<size_t>(next)] = {ToSingle(px), ToSingle(py), JwcLayerByte(lg, ly)};
    count = next;
    return true;
}

bool TJwcData::AddEntPost() {
    const bool ok = CutJwcArray(EntLine, lineN) && CutJwcArray(EntArc, arcN) &&
                    CutJwcArray(EntTen, tenN) && CutJwcArray(EntMoji, mojiN);
    Enthd.lineCount = lineN;
    Enthd.arcCount = arcN;
    Enthd.tenCount = tenN;
    Enthd.mojiCount = mojiN;
    return ok;
}

// ---- measuring and counting

void TJwcData::GetMinMaxZahyo() {
    const auto start = [](double x, double y) {
        ExtentsStart(ExtMinX, ExtMinY, ExtMaxX, ExtMaxY, x, y, 1.0);
    };
    const auto grow = [](double x, double y) {
        ExtentsGrow(ExtMinX, ExtMinY, ExtMaxX, ExtMaxY, x, y, 1.0);
    };
    const auto degenerate = [](const TEntJwcMoji2& e) { return SamePoint(e.x1, e.y1, e.x2, e.y2); };
    const int32_t nl = WalkLineCount(), na = WalkArcCount(), nm = WalkMojiCount(),
                  nt = WalkTenCount(), nv = WalkVtenCount();
    // The first entity that applies starts the box; a degenerate first text starts nothing, and
    // the box then grows from the library-wide values as they were.
    if (nl >= 1) {
        start(EntLine[0].x1, EntLine[0].y1);
    } else if (na >= 1) {
        start(EntArc[0].x, EntArc[0].y);
    } else if (nm >= 1) {
        if (!degenerate(EntMoji[0])) start(EntMoji[0].x1, EntMoji[0].y1);
    } else if (nt >= 1) {
        start(EntTen[0].x, EntTen[0].y);
    } else if (nv >= 1) {
        start(EntVten[1].x, EntVten[1].y);
    }

    for (int32_t i = 0; i < nl; ++i) {
        const TEntJwcLine& e = EntLine[static_cast<size_t>(i)];
        grow(e.x1, e.y1);
        grow(e.x2, e.y2);
    }
    for (int32_t i = 0; i < na; ++i) {
        const TJwcArcPoints pts = JwcArcExtentPoints(EntArc[static_cast<size_t>(i)]);
        for (int32_t k = 0; k < pts.n; ++k)
            grow(pts.x[static_cast<size_t>(k)], pts.y[static_cast<size_t>(k)]);
    }
    for (int32_t i = 0; i < nm; ++i) {
        const TEntJwcMoji2& e = EntMoji[static_cast<size_t>(i)];
        if (degenerate(e)) continue;
        grow(e.x1, e.y1);
        grow(e.x2, e.y2);
    }
    for (int32_t i = 0; i < nt; ++i)
        grow(EntTen[static_cast<size_t>(i)].x, EntTen[static_cast<size_t>(i)].y);
    for (int32_t i = 1; i <= nv; ++i)
        grow(EntVten[static_cast<size_t>(i)].x, EntVten[static_cast<size_t>(i)].y);

    if (SamePoint(ExtMinX, ExtMinY, ExtMaxX, ExtMaxY)) {
        ExtMinX -= kSinglePointWidening;
        ExtMinY -= kSinglePointWidening;
        ExtMaxX += kSinglePointWidening;
        ExtMaxY += kSinglePointWidening;
    }
    myMinWx = ExtMinX;
    myMinWy = ExtMinY;
    myMaxWx = ExtMaxX;
    myMaxWy = ExtMaxY;
}

void TJwcData::GetPaperSize(double& px, double& py) const {
    tarnuk::GetPaperSize(Enthd.psize, px, py);
}

void TJwcData::GetElementNum(int32_t lay1, int32_t lay2, int32_t& n1, int32_t& n2, int32_t& n3,
                             int32_t& n4, int32_t& n5) {
    const auto on = [&](const auto& e) { return JwcOnLayer(e.lay, lay1, lay2); };
    n1 = CountJwc(EntLine, Enthd.lineCount, on);
    n2 = CountJwc(EntArc, Enthd.arcCount, on);
    n3 = CountJwc(EntTen, Enthd.tenCount, on);
    n4 = 0;
    for (int32_t i = 1, n = WalkVtenCount(); i <= n; ++i)
        if (on(EntVten[static_cast<size_t>(i)])) ++n4;
    n5 = CountJwc(EntMoji, Enthd.mojiCount, on);
}

void TJwcData::GetElementCNum(int32_t co1, int32_t& n1, int32_t& n2, int32_t& n3, int32_t& n4,
                              int32_t& n5) {
    const auto colour = [&](const auto& e) { return e.col == co1; };
    n1 = CountJwc(EntLine, Enthd.lineCount, colour);
    n2 = CountJwc(EntArc, Enthd.arcCount, colour);
    n3 = CountJwc(EntTen, Enthd.tenCount, colour);
    n4 = 0;
    n5 = 0;
}

void TJwcData::GetElementTNum(int32_t ty1, int32_t& n1, int32_t& n2, int32_t& n3, int32_t& n4,
                              int32_t& n5) {
    const auto type = [&](const auto& e) { return e.typ == ty1; };
    n1 = CountJwc(EntLine, Enthd.lineCount, type);
    n2 = CountJwc(EntArc, Enthd.arcCount, type);
    n3 = 0;
    n4 = 0;
    n5 = CountJwc(EntMoji, Enthd.mojiCount, [&](const TEntJwcMoji2& e) { return e.no == ty1; });
}

// ---- changing every entity

template <class F>
void TJwcData::ForEachPosition(F&& f) {
    for (int32_t i = 0, n = WalkLineCount(); i < n; ++i)
        ForEachJwcPosition(EntLine[static_cast<size_t>(i)], f);
    for (int32_t i = 0, n = WalkArcCount(); i < n; ++i)
        ForEachJwcPosition(EntArc[static_cast<size_t>(i)], f);
    for (int32_t i = 0, n = WalkMojiCount(); i < n; ++i)
        ForEachJwcPosition(EntMoji[static_cast<size_t>(i)], f);
    for (int32_t i = 0, n = WalkTenCount(); i < n; ++i)
        ForEachJwcPosition(EntTen[static_cast<size_t>(i)], f);
    for (int32_t i = 1, n = WalkVtenCount(); i <= n; ++i) {
        TEntJwcVten& v = EntVten[static_cast<size_t>(i)];
        f(v.x, v.y);
    }
}

void TJwcData::MoveEntALL(double dx, double dy) {
    // Each sum in extended precision, stored in single.
    ForEachPosition([&](float& x, float& y) {
        x = ToSingle(Ext(x) + dx);
        y = ToSingle(Ext(y) + dy);
    });
}

void TJwcData::ScaleEntALL(double cx, double cy, double sc) {
    ForEachPosition([&](float& x, float& y) {
        x = ToSingle(Ext(cx) + (Ext(x) - cx) * sc);
        y = ToSingle(Ext(cy) + (Ext(y) - cy) * sc);
    });
    for (int32_t i = 0, n = WalkArcCount(); i < n; ++i) {
        TEntJwcArc2& e = EntArc[static_cast<size_t>(i)];
        e.r = ToSingle(Ext(e.r) * sc);
    }
}

} // namespace tarnuk
