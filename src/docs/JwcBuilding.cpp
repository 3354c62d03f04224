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

} // namespace

// ---- building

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
    return SettleCounts();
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
    const size_t nl = Lines().size(), na = Arcs().size(), nm = Texts().size(), nt = Points().size();
    const int32_t nv = WalkVtenCount();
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

    ForEachExtentPoint(grow);
    for (int32_t i = 1; i <= nv; ++i)
        grow(EntVten[static_cast<size_t>(i)].x, EntVten[static_cast<size_t>(i)].y);
    FinishExtents();
}

void TJwcData::GetPaperSize(double& px, double& py) const {
    tarnuk::GetPaperSize(Enthd.psize, px, py);
}

void TJwcData::GetElementNum(int32_t lay1, int32_t lay2, int32_t& n1, int32_t& n2, int32_t& n3,
                             int32_t& n4, int32_t& n5) {
    TOldFormatBody::GetElementNum(lay1, lay2, n1, n2, n3, n4, n5);
    for (int32_t i = 1, n = WalkVtenCount(); i <= n; ++i)
        if (JwcOnLayer(EntVten[static_cast<size_t>(i)].lay, lay1, lay2)) ++n4;
}

// ---- changing every entity

template <class F>
void TJwcData::ForEachPosition(F&& f) {
    ForEachRecord([&](auto& e) { ForEachJwcPosition(e, f); });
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
    for (TEntJwcArc2& e : Arcs())
        e.r = ToSingle(Ext(e.r) * sc);
}

} // namespace tarnuk
