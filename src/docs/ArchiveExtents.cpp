#include "docs/ArchiveBody.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <mutex>
#include <numbers>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Geometry.h"
#include "core/ImageText.h"
#include "core/SharedState.h"
#include "platform/Processors.h"

namespace tarnuk {

namespace {

// The box points are added to: the library-wide extents themselves, or the box of one piece of
// the walk, folded into them afterwards.
struct TBox {
    double* minX;
    double* minY;
    double* maxX;
    double* maxY;
};

TBox LibraryBox() {
    return {&ExtMinX, &ExtMinY, &ExtMaxX, &ExtMaxY};
}

// Adds points as they stand at top level, or through a block instance's transform. `pruned`:
// an arc's samples that cannot be extremes are left out (TExtentsWay).
struct TTopLevelPoints {
    TBox box;
    bool pruned;
    void operator()(double x, double y) const {
        ExtentsGrow(*box.minX, *box.minY, *box.maxX, *box.maxY, x, y, 1.0);
    }
};

struct TMappedPoints {
    TBox box;
    const TEntJwwBlockTree& node;
    void operator()(double u, double v) const {
        ExtentsGrowMapped(*box.minX, *box.minY, *box.maxX, *box.maxY, u, v, node.x, node.y, node.r1,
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

// ---- Few exact evaluations
//
// An arc's 73 samples, and a block definition's points under an instance's transform, are
// first estimated in double arithmetic with a proven bound on how far an estimate can lie from
// the value the exact walk computes. A point whose estimate lies more than three bounds inside
// the estimates' extremes is then strictly inside the box of the others in that coordinate: its
// exact value is greater than the exact minimum and less than the exact maximum, never equal.
// Leaving such points out and taking in the rest in order so gives the box bit for bit (of
// equal values the first still stays). Where no bound can be shown (values not finite, points
// near the guard) every point is taken exactly.

// Takes point i for every i < n (n > 0) whose estimate, within errX and errY of its exact value,
// may be an extreme in either coordinate. estimate(i, x, y) gives the estimate of point i.
template <class Estimate, class Take>
void TakeExtremes(size_t n, const Estimate& estimate, double errX, double errY, const Take& take) {
    double x, y;
    estimate(0, x, y);
    double loX = x, hiX = x, loY = y, hiY = y;
    for (size_t i = 1; i < n; ++i) {
        estimate(i, x, y);
        loX = std::min(loX, x);
        hiX = std::max(hiX, x);
        loY = std::min(loY, y);
        hiY = std::max(hiY, y);
    }
    loX += 3 * errX;
    hiX -= 3 * errX;
    loY += 3 * errY;
    hiY -= 3 * errY;
    for (size_t i = 0; i < n; ++i) {
        estimate(i, x, y);
        if (x <= loX || x >= hiX || y <= loY || y >= hiY) take(i);
    }
}

constexpr int kSamples = 73;

// Estimates of the samples of an ellipse run: the cosine and sine of each angle by turning the
// first by the step. Against the extended values of the angles the walk forms by repeated
// addition the estimated cosines and sines are off by at most 2^-43 (the turns) plus 2^-46 times
// the angles' reach (the additions' rounding), so by 2^-42 * reach with reach >= 1; the bound
// used is sixteen times that, plus 2^-45 of the magnitudes for the roundings of the products and
// sums on both sides. False when no bound can be shown or a point may lie near the guard.
bool EstimateEllipseRun(double cx, double cy, double r, double f, const TRotation& tilt,
                        double start, double step, double* ex, double* ey, double& err) {
    const double reach = std::fabs(start) + kSamples * std::fabs(step) + 1;
    const double rx = r, ry = r * f;
    const double size = std::fabs(cx) + std::fabs(cy) + std::fabs(rx) + std::fabs(ry);
    // NaN fails both tests.
    if (!(reach <= 1e6) || !(size <= 1e300)) return false;
    const double tc = static_cast<double>(tilt.c), ts = static_cast<double>(tilt.s);
    const double turnC = std::cos(step), turnS = std::sin(step);
    double c = std::cos(start), s = std::sin(start);
    for (int i = 0; i < kSamples; ++i) {
        const double u = rx * c, v = ry * s;
        ex[i] = cx + (u * tc - v * ts);
        ey[i] = cy + (u * ts + v * tc);
        const double next = c * turnC - s * turnS;
        s = s * turnC + c * turnS;
        c = next;
    }
    err = (std::fabs(rx) + std::fabs(ry)) * (0x1p-38 * reach) + 0x1p-45 * size + 0x1p-1000;
    for (int i = 0; i < kSamples; ++i) {
        if (!(std::fabs(ex[i]) + err < ExtentsGuard && std::fabs(ey[i]) + err < ExtentsGuard))
            return false;
    }
    return true;
}

// 73 samples from `start`, each angle the previous one plus `step`. The extended sines and
// cosines are most of the extents' cost; the tilt's are taken once per ellipse, and at top level
// only the samples that may be extremes are computed exactly.
template <class Add>
void AddEllipseSamples(const Add& add, double cx, double cy, double r, double f, double tilt,
                       double start, double step) {
    const TRotation turn(tilt);
    std::array<double, kSamples> angles;
    double a = start;
    for (double& angle : angles) {
        angle = a;
        a += step;
    }
    if constexpr (std::is_same_v<Add, TTopLevelPoints>) {
        std::array<double, kSamples> ex, ey;
        double err;
        if (add.pruned &&
            EstimateEllipseRun(cx, cy, r, f, turn, start, step, ex.data(), ey.data(), err)) {
            TakeExtremes(
                kSamples,
                [&](size_t i, double& x, double& y) {
                    x = ex[i];
                    y = ey[i];
                },
                err, err,
                [&](size_t i) { AddEllipsePoint(add, cx, cy, r, f, turn, TRotation(angles[i])); });
            return;
        }
    }
    for (const double angle : angles)
        AddEllipsePoint(add, cx, cy, r, f, turn, TRotation(angle));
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

// The points a block definition adds, in its own coordinates and in the walk's order, those
// that the guard leaves out dropped: what every instance maps. maxU and maxV are the largest
// magnitudes.
struct TDefinitionPoints {
    std::vector<double> u, v;
    double maxU = 0, maxV = 0;
    bool made = false;

    void Clear() {
        u.clear();
        v.clear();
        maxU = maxV = 0;
    }
};

struct TListPoints {
    TDefinitionPoints& list;
    void operator()(double u, double v) const {
        if (!(u >= -ExtentsGuard && u <= ExtentsGuard && v >= -ExtentsGuard && v <= ExtentsGuard))
            return;
        list.u.push_back(u);
        list.v.push_back(v);
        list.maxU = std::max(list.maxU, std::fabs(u));
        list.maxV = std::max(list.maxV, std::fabs(v));
    }
};

// The most points a definition's members can add.
size_t PointBound(const TConstEntityLists& m) {
    return 2 * m.Lines().size() + kSamples * m.Arcs().size() + m.Points().size() +
           3 * m.Texts().size() + 8 * m.Dimensions().size() + (kSamples + 1) * m.Solids().size();
}

// Grows the box by a definition's points placed by the node's transform, as ExtentsGrowMapped
// takes them. The estimates are the mapping in double arithmetic, off by at most 2^-50 of
// |r1| maxU + |r2| maxV + |x| against the extended mapping rounded to double; the bound used is
// four times that.
void AddMappedList(TBox box, const TDefinitionPoints& list, const TEntJwwBlockTree& n) {
    const size_t count = list.u.size();
    const double* u = list.u.data();
    const double* v = list.v.data();
    const auto exact = [&](size_t i) {
        ExtentsGrowMapped(*box.minX, *box.minY, *box.maxX, *box.maxY, u[i], v[i], n.x, n.y, n.r1,
                          n.r2, n.r3, n.r4, 1.0);
    };
    const double sizeX = std::fabs(n.r1) * list.maxU + std::fabs(n.r2) * list.maxV + std::fabs(n.x);
    const double sizeY = std::fabs(n.r3) * list.maxU + std::fabs(n.r4) * list.maxV + std::fabs(n.y);
    // NaN fails the tests; a short list is cheaper taken whole.
    if (count < 8 || !(sizeX <= 1e300) || !(sizeY <= 1e300)) {
        for (size_t i = 0; i < count; ++i)
            exact(i);
        return;
    }
    const double errX = 0x1p-48 * sizeX + 0x1p-1000, errY = 0x1p-48 * sizeY + 0x1p-1000;
    TakeExtremes(
        count,
        [&](size_t i, double& X, double& Y) {
            X = n.r1 * u[i] + n.r2 * v[i] + n.x;
            Y = n.r3 * u[i] + n.r4 * v[i] + n.y;
        },
        errX, errY, exact);
}

// The walk in its order: the six figure kinds of the top level one after another, then the
// members of every block instance, node by node. A piece is a run of it: entries begin..end of
// one top-level kind, or nodes begin..end.
enum class TPart { Lines, Arcs, Points, Texts, Dimensions, Solids, Nodes };

struct TPiece {
    TPart part;
    size_t begin, end;
};

// Entries begin..end of the span (end at most its size).
template <class Span, class F>
void EachOf(const Span& span, const TPiece& p, const F& f) {
    for (size_t i = p.begin; i < std::min(p.end, span.size()); ++i)
        f(span[i]);
}

class TExtentsWalk {
public:
    // `lists`: the point lists made beforehand, by definition index (an entry not made, or none
    // at all, is made for the node that needs it).
    TExtentsWalk(const TArchiveBody& body, const std::vector<TDefinitionPoints>& lists, bool pruned)
        : body_(body), top_(body.FigureKinds()), tree_(body.EntBlockTree.data()), lists_(lists),
          pruned_(pruned) {}

    void Add(TBox box, const TPiece& p) const {
        const TTopLevelPoints top{box, pruned_};
        switch (p.part) {
        case TPart::Lines:
            EachOf(top_.Lines(), p, [&](const auto& e) { AddLine(top, e); });
            break;
        case TPart::Arcs:
            EachOf(top_.Arcs(), p, [&](const auto& e) { AddArc(top, e); });
            break;
        case TPart::Points:
            EachOf(top_.Points(), p, [&](const auto& e) { top(e.start_x, e.start_y); });
            break;
        case TPart::Texts:
            EachOf(top_.Texts(), p, [&](const auto& e) { AddText(top, e); });
            break;
        case TPart::Dimensions:
            EachOf(top_.Dimensions(), p, [&](const auto& e) { AddSunpo(top, e); });
            break;
        case TPart::Solids:
            EachOf(top_.Solids(), p, [&](const auto& e) { AddSolid(top, e); });
            break;
        case TPart::Nodes: {
            TDefinitionPoints own;
            const TEntJwwBlockDef* ownOf = nullptr;
            for (size_t k = p.begin; k < p.end; ++k) {
                const TEntJwwBlockDef* d = body_.DefinitionOf(tree_[k]);
                if (d == nullptr) continue;
                if (!pruned_) {
                    AddEntities(TMappedPoints{box, tree_[k]}, MemberLists(*d));
                    continue;
                }
                const size_t index = static_cast<size_t>(d - body_.EntBlockDef.data());
                const TDefinitionPoints* list = &own;
                if (index < lists_.size() && lists_[index].made) {
                    list = &lists_[index];
                } else if (ownOf != d) {
                    MakeList(*d, own);
                    ownOf = d;
                }
                AddMappedList(box, *list, tree_[k]);
            }
            break;
        }
        }
    }

    // The walk cut into pieces of about `work` (> 0) entities each, in its order; none when the
    // whole walk holds no more than `work`.
    std::vector<TPiece> Pieces(size_t nodes, size_t work) const {
        std::vector<TPiece> pieces;
        const auto cut = [&](TPart part, size_t count) {
            for (size_t b = 0; b < count; b += std::min(work, count - b))
                pieces.push_back({part, b, b + std::min(work, count - b)});
        };
        cut(TPart::Lines, top_.Lines().size());
        cut(TPart::Arcs, top_.Arcs().size());
        cut(TPart::Points, top_.Points().size());
        cut(TPart::Texts, top_.Texts().size());
        cut(TPart::Dimensions, top_.Dimensions().size());
        cut(TPart::Solids, top_.Solids().size());
        size_t total = top_.Lines().size() + top_.Arcs().size() + top_.Points().size() +
                       top_.Texts().size() + top_.Dimensions().size() + top_.Solids().size();
        size_t begin = 0, load = 0;
        for (size_t k = 0; k < nodes; ++k) {
            const TEntJwwBlockDef* d = body_.DefinitionOf(tree_[k]);
            const size_t members = d ? MemberCount(*d) : 0;
            load += 1 + members;
            total += 1 + members;
            if (load >= work) {
                pieces.push_back({TPart::Nodes, begin, k + 1});
                begin = k + 1;
                load = 0;
            }
        }
        if (begin < nodes) pieces.push_back({TPart::Nodes, begin, nodes});
        if (total <= work) pieces.clear();
        return pieces;
    }

    static void MakeList(const TEntJwwBlockDef& d, TDefinitionPoints& list) {
        list.Clear();
        AddEntities(TListPoints{list}, MemberLists(d));
    }

private:
    static size_t MemberCount(const TEntJwwBlockDef& d) {
        const TConstEntityLists m = MemberLists(d);
        return m.Lines().size() + m.Arcs().size() + m.Points().size() + m.Texts().size() +
               m.Dimensions().size() + m.Solids().size();
    }

    template <class Add>
    static void AddEntities(const Add& add, const TConstEntityLists& l) {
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

    const TArchiveBody& body_;
    TConstEntityLists top_;
    const TEntJwwBlockTree* tree_;
    const std::vector<TDefinitionPoints>& lists_;
    bool pruned_;
};

// Points held at most in the lists made beforehand: 64 MiB.
constexpr size_t kListBudget = size_t{1} << 22;

// The point lists of the definitions that more than one node inserts, made once for all their
// instances, in definition order while their bound fits the budget; the others are made by the
// node that needs them.
std::vector<TDefinitionPoints> MakeSharedLists(const TArchiveBody& body, size_t nodes,
                                               bool pruned) {
    std::vector<TDefinitionPoints> lists;
    if (!pruned) return lists;
    std::vector<uint8_t> uses(body.BlockDefCount(), 0);
    for (size_t k = 0; k < nodes; ++k) {
        if (const TEntJwwBlockDef* d = body.DefinitionOf(body.EntBlockTree[k])) {
            uint8_t& n = uses[static_cast<size_t>(d - body.EntBlockDef.data())];
            n = static_cast<uint8_t>(std::min(n + 1, 2));
        }
    }
    lists.resize(uses.size());
    size_t held = 0;
    for (size_t i = 0; i < uses.size(); ++i) {
        if (uses[i] < 2) continue;
        const size_t bound = PointBound(MemberLists(body.EntBlockDef[i]));
        if (bound > kListBudget - held) continue;
        held += bound;
        TExtentsWalk::MakeList(body.EntBlockDef[i], lists[i]);
        lists[i].made = true;
    }
    return lists;
}

// The box of one piece, gathered from nothing: the minima start as NaN (the first point taken
// replaces them and the clamp keeps them numbers from then on), the maxima as -infinity.
struct TPieceBox {
    double minX = std::numeric_limits<double>::quiet_NaN();
    double minY = std::numeric_limits<double>::quiet_NaN();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();

    TBox Box() { return {&minX, &minY, &maxX, &maxY}; }
};

// Gathers the pieces' boxes on up to `threads` threads (the caller's among them). A failure to
// start a thread leaves its share to the others; an exception from a piece is thrown here after
// every thread has ended.
void GatherPieces(const TExtentsWalk& walk, const std::vector<TPiece>& pieces,
                  std::vector<TPieceBox>& boxes, unsigned threads) {
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < pieces.size();) {
            try {
                walk.Add(boxes[i].Box(), pieces[i]);
            } catch (...) {
                const std::lock_guard<std::mutex> hold(failureLock);
                if (!failure) failure = std::current_exception();
                next = pieces.size();
            }
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& h : helpers)
        h.join();
    if (failure) std::rethrow_exception(failure);
}

} // namespace

void TArchiveBody::GrowExtents(const TExtentsWay& way) {
    const size_t nodes = BoundedCount(EntBlockTree, EntBlockTreeN);
    const std::vector<TDefinitionPoints> lists = MakeSharedLists(*this, nodes, way.pruned);
    const TExtentsWalk walk(*this, lists, way.pruned);
    const std::vector<TPiece> pieces = walk.Pieces(nodes, std::max<size_t>(way.piece, 1));
    if (pieces.empty()) {
        for (const TPart part : {TPart::Lines, TPart::Arcs, TPart::Points, TPart::Texts,
                                 TPart::Dimensions, TPart::Solids})
            walk.Add(LibraryBox(), {part, 0, SIZE_MAX});
        walk.Add(LibraryBox(), {TPart::Nodes, 0, nodes});
    } else {
        std::vector<TPieceBox> boxes(pieces.size());
        const unsigned cores = UsableProcessors();
        GatherPieces(walk, pieces, boxes,
                     static_cast<unsigned>(std::min<size_t>({cores, pieces.size(), 16})));
        for (const TPieceBox& b : boxes)
            ExtentsTakeBox(ExtMinX, ExtMinY, ExtMaxX, ExtMaxY, b.minX, b.minY, b.maxX, b.maxY);
    }
    // Every node sets the group scale in turn; the last one's stays.
    if (nodes > 0) {
        const TEntJwwBlockTree& last = EntBlockTree[nodes - 1];
        // A group with no table entry counts at scale 1.
        DrawScale = last.att.nGLayer < EntLgrp.size() ? EntLgrp[last.att.nGLayer].adScale : 1.0;
    }
    ExtentsFinish(ExtMinX, ExtMinY, ExtMaxX, ExtMaxY);
    myMinWx = ExtMinX;
    myMinWy = ExtMinY;
    myMaxWx = ExtMaxX;
    myMaxWy = ExtMaxY;
}

} // namespace tarnuk
