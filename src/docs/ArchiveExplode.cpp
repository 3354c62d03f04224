// Block explosion, moving and scaling of the whole figure.

#include "docs/ArchiveBody.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <stdexcept>
#include <utility>

#include "core/BlockMapping.h"
#include "core/DimValue.h"
#include "core/Geometry.h"
#include "core/ImageText.h"
#include "core/NumberText.h"
#include "core/Numbers.h"
#include "core/TextMeasure.h"

namespace tarnuk {

namespace {

using Ext = long double;

// RoundDigits' mode for half up.
constexpr int32_t HalfUp = 2;
// Bit of a text's sFlg: vertical writing (character width and height exchanged).
constexpr uint16_t VerticalWriting = 0x20;
// Bit of a block node's nPenStyle: the copies keep the layers of the definition's entities.
constexpr uint8_t KeepOwnLayers = 0x40;
// Bit of a dimension text's nPenWidth: the value text follows the dimension's length.
constexpr uint16_t DimValueFollows = 0x02;
constexpr int32_t GrowStep = 1000;

bool StartsWithImageMark(const Text& s) {
    return IsImageText(s);
}

double Degrees(double radians) {
    return Narrow(Ext(radians) * 180 / PiL);
}

// The direction of the vector from (x1, y1) to (x2, y2), in radians 0 .. 2 pi.
double Direction(double x1, double y1, double x2, double y2) {
    return VectorAngle(Narrow(Ext(x2) - x1), Narrow(Ext(y2) - y1));
}

// The length of a growable array for `count` entries: a count that reaches a multiple of 1000
// gets the next multiple above it. An array too short for the count (a caller that appends to an
// array cut to its count) is brought to the same length instead of being written past its end.
template <class T>
void GrowFor(std::vector<T>& array, int32_t count) {
    const size_t n = static_cast<size_t>(count);
    if (count % GrowStep == 0 || array.size() < n) array.resize((n / GrowStep + 1) * GrowStep);
}

// Appends one record of a kind and its creation-order entry. Both arrays are grown before either
// count moves, so a failure leaves both counts as they were.
template <class T>
bool Append(std::vector<T>& array, int32_t& count, std::vector<TEntJwwNo>& no, int32_t& n1,
            int32_t kind, T&& record) {
    if (count < 0 || count == INT32_MAX || n1 < 0 || n1 == INT32_MAX) return false;
    try {
        GrowFor(array, count + 1);
        GrowFor(no, n1 + 1);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    array[static_cast<size_t>(count)] = std::move(record);
    ++count;
    no[static_cast<size_t>(n1)] = {kind, count - 1};
    ++n1;
    return true;
}

// Runs a per-kind step: building the copy can run out of memory too (its strings).
template <class F>
bool Guarded(F&& f) {
    try {
        return f();
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

struct TLayerRule {
    bool keep;
    int32_t group;
    int32_t layer;

    void Apply(TEntJwwAttr& att) const {
        if (keep) return;
        // The layer fields are 16-bit; the arguments are taken modulo 2^16.
        att.nGLayer = static_cast<uint16_t>(group);
        att.nLayer = static_cast<uint16_t>(layer);
    }
};

void MapLineEntity(TEntJwwLine& l, const BlockTransform& m) {
    MapLine(l.start_x, l.start_y, l.end_x, l.end_y, m, l.start_x, l.start_y, l.end_x, l.end_y);
}

void MapPointRecord(TEntJwwTen& p, const BlockTransform& m) {
    const MappedPoint mp = MapPointEntity(p.att.nPenStyle, p.nCode, p.start_x, p.start_y,
                                          p.radKaitenKaku, p.dBairitsu, m);
    p.start_x = mp.x;
    p.start_y = mp.y;
    p.nCode = mp.code;
    p.radKaitenKaku = mp.rotation;
    p.dBairitsu = mp.scale;
}

void ZeroLine(TEntJwwLine& l) {
    l.start_x = l.start_y = l.end_x = l.end_y = 0;
}

void ZeroPoint(TEntJwwTen& p) {
    p.start_x = p.start_y = 0;
    p.bKariten = 0;
    p.nCode = 0;
    p.radKaitenKaku = 0;
    p.dBairitsu = 0;
}

// An image reference "^@BM" file "," w ["," h [", " r1 "," r2 "," r3 ["," r4]]] under the
// transform: its size follows the mapped width; a turned image gets its rotation r4.
Text MappedImageText(const Text& str, double oldDirection, double newDirection,
                     const BlockTransform& m) {
    const size_t comma = str.find(u',');
    const Text file = str.substr(4, comma - 4);
    std::vector<double> fields;
    for (size_t from = comma + 1;;) {
        const size_t next = str.find(u',', from);
        fields.push_back(
            TextToReal(str.substr(from, next == Text::npos ? Text::npos : next - from)));
        if (next == Text::npos) break;
        from = next + 1;
    }
    double w = fields[0];
    double ratio = 1;
    double r1 = 0, r2 = 0, r3 = 1, r4 = 0;
    int form = 0;
    if (fields.size() > 1) {
        form = 1;
        if (std::fabs(w) <= 1e-14) w = 100;
        ratio = Narrow(Ext(fields[1]) / w);
        if (fields.size() > 2) r1 = fields[2];
        if (fields.size() > 3) r2 = fields[3];
        if (fields.size() > 4) r3 = fields[4];
        if (fields.size() > 5) {
            form = 2;
            r4 = fields[5];
        }
    }

    const auto sized = [](double v) {
        const double rounded = RoundDigits(4, HalfUp, v);
        return rounded <= 1e-4 ? 1e-4 : rounded;
    };
    double x0 = 0, y0 = 0, xw = 0, yw = 0;
    MapPoint(0, 0, m, x0, y0);
    MapPoint(w, 0, m, xw, yw);
    const double W = sized(PointDistance(x0, y0, xw, yw));
    const double H = sized(Narrow(Ext(W) * ratio));

    Text out = u"^@BM" + file + u"," + RealToText(W);
    if (form == 0) return out;
    const double turn = RoundDigits(2, HalfUp, Degrees(Narrow(Ext(newDirection) - oldDirection)));
    if (std::fabs(turn) > 1e-12) form = 2;
    out += u"," + RealToText(H);
    if (form == 1) return out;
    r4 = Narrow(Ext(r4) + turn);
    if (r4 < 0) r4 = Narrow(Ext(r4) + 360);
    if (r4 > 360) r4 = Narrow(Ext(r4) - 360);
    for (double v : {r1, r2, r3, r4})
        out += u"," + RealToText(v);
    return out;
}

TEntJwwMoji ExplodedText(const TEntJwwMoji& e, const BlockTransform& m, TDrawPath path) {
    const bool vertical = (e.att.sFlg & VerticalWriting) != 0;
    double w0 = e.dSizeX, h0 = e.dSizeY;
    if (vertical) std::swap(w0, h0);
    const MappedText t = MapTextEntity(e.nMojiShu, e.start_x, e.start_y, e.end_x, e.end_y, w0, h0,
                                       e.dKankaku, m, path);

    TEntJwwMoji c = e;
    c.start_x = t.x1;
    c.start_y = t.y1;
    if (StartsWithImageMark(e.str) && e.str.find(u',') != Text::npos) {
        c.str = MappedImageText(e.str, Direction(e.start_x, e.start_y, e.end_x, e.end_y),
                                Direction(t.x1, t.y1, t.x2, t.y2), m);
        // The box of an image text lies horizontal; the image carries the turn.
        c.end_x = Narrow(Ext(t.x1) + SjisTextWidth(c.str, t.roundedWidth, t.roundedSpacing));
        c.end_y = t.y1;
        c.degKakudo = 0;
    } else {
        c.end_x = t.x2;
        c.end_y = t.y2;
        c.degKakudo = Degrees(Direction(t.x1, t.y1, t.x2, t.y2));
    }
    double width = t.roundedWidth, height = t.roundedHeight;
    if (vertical) std::swap(width, height);
    c.nMojiShu = t.type;
    c.dSizeX = width;
    c.dSizeY = height;
    c.dKankaku = t.roundedSpacing;
    return c;
}

// A style-106 ring keeps its width: the inner ellipse's flattening is 1 + R (f - 1) / r2. A zero
// or unusable inner radius takes the outer flattening.
double InnerFlattening(const TEntJwwSolid& e) {
    const double r2 = e.DPoint3_y;
    if (e.att.nPenStyle == 105 || r2 == 0) return e.end_y;
    const double f = Narrow(1 + Ext(e.end_x) * (Ext(e.end_y) - 1) / r2);
    return std::isfinite(f) && f > 1e-14 ? f : e.end_y;
}

void MapSolidArc(TEntJwwSolid& c, int32_t fullEllipse, const BlockTransform& m) {
    const MappedArc a = MapArc(fullEllipse, c.start_x, c.start_y, c.end_x, c.end_y, c.DPoint2_y,
                               c.DPoint3_x, c.DPoint2_x, m);
    c.start_x = a.cx;
    c.start_y = a.cy;
    c.end_x = a.r;
    c.end_y = a.h;
    c.DPoint2_y = a.s;
    c.DPoint3_x = a.w;
    c.DPoint2_x = a.t;
}

TEntJwwSolid ExplodedSolid(const TEntJwwSolid& e, const BlockTransform& m) {
    TEntJwwSolid c = e;
    const uint8_t style = e.att.nPenStyle;
    if (style < 101) {
        MapLine(e.start_x, e.start_y, e.end_x, e.end_y, m, c.start_x, c.start_y, c.end_x, c.end_y);
        MapLine(e.DPoint2_x, e.DPoint2_y, e.DPoint3_x, e.DPoint3_y, m, c.DPoint2_x, c.DPoint2_y,
                c.DPoint3_x, c.DPoint3_y);
        return c;
    }
    // Compared without converting to an integer, so that any variant value is safe.
    const double variant = std::trunc(e.DPoint3_y);
    if (style == 101) {
        MapSolidArc(c, variant == 100 ? 1 : 0, m);
        return c;
    }
    if (style == 111) {
        MapSolidArc(c, variant != 0 ? 1 : 0, m);
        return c;
    }
    // A sweep of nothing or of a whole turn (2 pi less about 1e-14) is a whole ellipse. Styles
    // without a rule of their own are mapped as solid arcs by the same test, the value in
    // DPoint3_y carried unchanged.
    const double sweep = std::fabs(e.DPoint3_x);
    const int32_t whole = (sweep <= 1e-14 || sweep >= 6.2831853071795765) ? 1 : 0;
    if (style == 105 || style == 106) {
        const MappedArc inner = MapArc(whole, e.start_x, e.start_y, e.DPoint3_y, InnerFlattening(e),
                                       e.DPoint2_y, e.DPoint3_x, e.DPoint2_x, m);
        c.DPoint3_y = inner.r;
    }
    MapSolidArc(c, whole, m);
    return c;
}

TEntJwwSunpo ExplodedDimension(const TEntJwwSunpo& e, const BlockTransform& m,
                               const TLayerRule& rule, const std::vector<TEntJwwLayerGroup>& groups,
                               TDrawPath path) {
    TEntJwwSunpo c = e;
    MapLineEntity(c.Sen, m);
    if (e.bSxfMode != 0) {
        MapLineEntity(c.Ho1, m);
        MapLineEntity(c.Ho2, m);
        for (TEntJwwTen* p : {&c.Te1, &c.Te2, &c.Kt1, &c.Kt2})
            MapPointRecord(*p, m);
    } else {
        ZeroLine(c.Ho1);
        ZeroLine(c.Ho2);
        for (TEntJwwTen* p : {&c.Te1, &c.Te2, &c.Kt1, &c.Kt2})
            ZeroPoint(*p);
    }

    const TEntJwwMoji& t = e.Moji;
    const bool vertical = (t.att.sFlg & VerticalWriting) != 0;
    double w0 = t.dSizeX, h0 = t.dSizeY;
    if (vertical) std::swap(w0, h0);
    MappedText mt;
    if (!IsPureTranslation(m) && (t.att.nPenWidth & DimValueFollows) != 0 &&
        !StartsWithImageMark(t.str)) {
        // A group number with no table entry measures at factor 1.
        const double factor =
            e.Sen.att.nGLayer < groups.size() ? groups[e.Sen.att.nGLayer].adScale : 1.0;
        const Text value = FormatDimValue(t.att.nPenWidth, t.att.sFlg, e.Sen.start_x, e.Sen.start_y,
                                          e.Sen.end_x, e.Sen.end_y, factor, m);
        mt = MapDimText(t.nMojiShu, value, t.start_x, t.start_y, t.end_x, t.end_y, w0, h0,
                        t.dKankaku, m, path);
        c.Moji.str = value;
    } else {
        mt = MapTextEntity(t.nMojiShu, t.start_x, t.start_y, t.end_x, t.end_y, w0, h0, t.dKankaku,
                           m, path);
    }
    double width = mt.roundedWidth, height = mt.roundedHeight;
    if (vertical) std::swap(width, height);
    c.Moji.start_x = mt.x1;
    c.Moji.start_y = mt.y1;
    c.Moji.end_x = mt.x2;
    c.Moji.end_y = mt.y2;
    c.Moji.nMojiShu = mt.type;
    c.Moji.dSizeX = width;
    c.Moji.dSizeY = height;
    c.Moji.dKankaku = mt.roundedSpacing;
    c.Moji.degKakudo = Degrees(Direction(mt.x1, mt.y1, mt.x2, mt.y2));

    rule.Apply(c.att);
    for (TEntJwwAttr* a : {&c.Sen.att, &c.Moji.att, &c.Ho1.att, &c.Ho2.att, &c.Te1.att, &c.Te2.att,
                           &c.Kt1.att, &c.Kt2.att})
        rule.Apply(*a);
    return c;
}

BlockTransform Transform(double bx, double by, double b1, double b2, double b3, double b4) {
    return BlockTransform{bx, by, b1, b2, b3, b4, 1};
}

} // namespace

bool TArchiveBody::BlockExplodeLine(TArchiveCounts hd, double bx, double by, double b1, double b2,
                                    double b3, double b4, const TEntJwwLine& e, bool lf, int32_t l1,
                                    int32_t l2) {
    return Guarded([&] {
        TEntJwwLine c = e;
        MapLineEntity(c, Transform(bx, by, b1, b2, b3, b4));
        TLayerRule{lf, l1, l2}.Apply(c.att);
        return Append(EntLine, EntLineN, EntNo, hd.n1, EntTypeLine, std::move(c));
    });
}

bool TArchiveBody::BlockExplodeEnko(TArchiveCounts hd, double bx, double by, double b1, double b2,
                                    double b3, double b4, const TEntJwwEnko& e, bool lf, int32_t l1,
                                    int32_t l2) {
    return Guarded([&] {
        TEntJwwEnko c = e;
        // The flag is compared with 1 only; the unsigned value is taken modulo 2^32.
        const MappedArc a = MapArc(static_cast<int32_t>(e.bZenEnFlg), e.start_x, e.start_y,
                                   e.dHankei, e.dHenpeiRitsu, e.radKaishiKaku, e.radEnkoKaku,
                                   e.radKatamukiKaku, Transform(bx, by, b1, b2, b3, b4));
        c.start_x = a.cx;
        c.start_y = a.cy;
        c.dHankei = a.r;
        c.dHenpeiRitsu = a.h;
        c.radKaishiKaku = a.s;
        c.radEnkoKaku = a.w;
        c.radKatamukiKaku = a.t;
        TLayerRule{lf, l1, l2}.Apply(c.att);
        return Append(EntEnko, EntEnkoN, EntNo, hd.n1, EntTypeEnko, std::move(c));
    });
}

bool TArchiveBody::BlockExplodeTen(TArchiveCounts hd, double bx, double by, double b1, double b2,
                                   double b3, double b4, const TEntJwwTen& e, bool lf, int32_t l1,
                                   int32_t l2) {
    return Guarded([&] {
        TEntJwwTen c = e;
        MapPointRecord(c, Transform(bx, by, b1, b2, b3, b4));
        TLayerRule{lf, l1, l2}.Apply(c.att);
        return Append(EntTen, EntTenN, EntNo, hd.n1, EntTypeTen, std::move(c));
    });
}

bool TArchiveBody::BlockExplodeMoji(TArchiveCounts hd, double bx, double by, double b1, double b2,
                                    double b3, double b4, const TEntJwwMoji& e, bool lf, int32_t l1,
                                    int32_t l2, const TExplodeWay& way) {
    return Guarded([&] {
        TEntJwwMoji c = ExplodedText(e, Transform(bx, by, b1, b2, b3, b4), way.texts);
        TLayerRule{lf, l1, l2}.Apply(c.att);
        return Append(EntMoji, EntMojiN, EntNo, hd.n1, EntTypeMoji, std::move(c));
    });
}

bool TArchiveBody::BlockExplodeSunpo(TArchiveCounts hd, double bx, double by, double b1, double b2,
                                     double b3, double b4, const TEntJwwSunpo& e, bool lf,
                                     int32_t l1, int32_t l2, const TExplodeWay& way) {
    return Guarded([&] {
        TEntJwwSunpo c = ExplodedDimension(e, Transform(bx, by, b1, b2, b3, b4),
                                           TLayerRule{lf, l1, l2}, EntLgrp, way.texts);
        return Append(EntSunpo, EntSunpoN, EntNo, hd.n1, EntTypeSunpo, std::move(c));
    });
}

bool TArchiveBody::BlockExplodeSolid(TArchiveCounts hd, double bx, double by, double b1, double b2,
                                     double b3, double b4, const TEntJwwSolid& e, bool lf,
                                     int32_t l1, int32_t l2) {
    return Guarded([&] {
        TEntJwwSolid c = ExplodedSolid(e, Transform(bx, by, b1, b2, b3, b4));
        TLayerRule{lf, l1, l2}.Apply(c.att);
        return Append(EntSolid, EntSolidN, EntNo, hd.n1, EntTypeSolid, std::move(c));
    });
}

bool TArchiveBody::BlockExplode(TArchiveCounts hd, const TExplodeWay& way) {
    // A tree too large to lay out, or left without its nodes, is not there to explode: the
    // definitions stay.
    if (!BlockTreeLaidOut()) return false;
    if (EntBlockTreeN <= 0) return true;

    // Room for a first thousand copies of each kind; the steps grow further by thousands.
    const auto spare = [](auto& array, int32_t count) {
        array.resize(static_cast<size_t>(std::max(count, 0)) + GrowStep);
    };
    try {
        spare(EntLine, EntLineN);
        spare(EntEnko, EntEnkoN);
        spare(EntTen, EntTenN);
        spare(EntMoji, EntMojiN);
        spare(EntSunpo, EntSunpoN);
        spare(EntSolid, EntSolidN);
        spare(EntNo, hd.n1);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }

    const size_t nodeCount = BoundedCount(EntBlockTree, EntBlockTreeN);
    for (size_t k = 0; k < nodeCount; ++k) {
        // The steps grow only the top-level entity arrays and EntNo, never the tree or the
        // definitions that these references point into.
        const TEntJwwBlockTree& node = EntBlockTree[k];
        const TEntJwwBlockDef* def = DefinitionOf(node);
        if (def == nullptr) continue;
        const TEntJwwBlockDef& d = *def;
        const bool lf = (node.att.nPenStyle & KeepOwnLayers) != 0;
        const int32_t l1 = node.att.nGLayer, l2 = node.att.nLayer;
        const double bx = node.x, by = node.y, b1 = node.r1, b2 = node.r2, b3 = node.r3,
                     b4 = node.r4;
        // Nested insertions are nodes of their own.
        const bool copied = MemberLists(d).ForEach(
            TOverload{[&](const TEntJwwLine& e) {
                          return BlockExplodeLine(hd, bx, by, b1, b2, b3, b4, e, lf, l1, l2);
                      },
                      [&](const TEntJwwEnko& e) {
                          return BlockExplodeEnko(hd, bx, by, b1, b2, b3, b4, e, lf, l1, l2);
                      },
                      [&](const TEntJwwTen& e) {
                          return BlockExplodeTen(hd, bx, by, b1, b2, b3, b4, e, lf, l1, l2);
                      },
                      [&](const TEntJwwMoji& e) {
                          return BlockExplodeMoji(hd, bx, by, b1, b2, b3, b4, e, lf, l1, l2, way);
                      },
                      [&](const TEntJwwSunpo& e) {
                          return BlockExplodeSunpo(hd, bx, by, b1, b2, b3, b4, e, lf, l1, l2, way);
                      },
                      [&](const TEntJwwSolid& e) {
                          return BlockExplodeSolid(hd, bx, by, b1, b2, b3, b4, e, lf, l1, l2);
                      },
                      [](const TEntJwwBlock&) { return true; }});
        if (!copied) return false;
    }

    const auto cut = [](auto& array, int32_t count) {
        array.resize(static_cast<size_t>(std::max(count, 0)));
    };
    cut(EntLine, EntLineN);
    cut(EntEnko, EntEnkoN);
    cut(EntTen, EntTenN);
    cut(EntMoji, EntMojiN);
    cut(EntSunpo, EntSunpoN);
    cut(EntSolid, EntSolidN);
    cut(EntNo, hd.n1);

    EntBlockTree.clear();
    EntBlockTreeN = 0;
    EntBlockNum = 0;
    FreeBlockDefs();
    EntBlockDef.clear();
    EntBlockDefN = 0;
    hd.n2 = 0;
    EntBlock.clear();
    EntBlockN = 0;
    for (TEntJwwNo& entry : EntNo)
        if (entry.EntType == EntTypeBlock) entry = {EntTypeNone, 0};
    return true;
}

// ---- moving and scaling

namespace {

// Calls f(x, y) for every point of the figure that moves, and g for every length that scales.
template <class Point, class Length>
void ForEachTopLevelPoint(TArchiveBody& b, Point&& f, Length&& g) {
    int32_t noOrder = 0; // the kinds are walked one by one
    const TEntityLists l = b.TopLevel(noOrder);
    for (TEntJwwLine& e : l.Lines()) {
        f(e.start_x, e.start_y);
        f(e.end_x, e.end_y);
    }
    for (TEntJwwEnko& e : l.Arcs()) {
        f(e.start_x, e.start_y);
        g(e.dHankei);
    }
    for (TEntJwwTen& e : l.Points()) {
        f(e.start_x, e.start_y);
        g(e.dBairitsu);
    }
    for (TEntJwwMoji& e : l.Texts()) {
        f(e.start_x, e.start_y);
        f(e.end_x, e.end_y);
    }
    for (TEntJwwSunpo& e : l.Dimensions()) {
        f(e.Sen.start_x, e.Sen.start_y);
        f(e.Sen.end_x, e.Sen.end_y);
        f(e.Moji.start_x, e.Moji.start_y);
        f(e.Moji.end_x, e.Moji.end_y);
        if (e.bSxfMode == 0) continue;
        for (TEntJwwLine* l : {&e.Ho1, &e.Ho2}) {
            f(l->start_x, l->start_y);
            f(l->end_x, l->end_y);
        }
        for (TEntJwwTen* p : {&e.Te1, &e.Te2, &e.Kt1, &e.Kt2}) {
            f(p->start_x, p->start_y);
            g(p->dBairitsu);
        }
    }
    for (TEntJwwSolid& e : l.Solids()) {
        if (e.att.nPenStyle < 101) {
            f(e.start_x, e.start_y);
            f(e.end_x, e.end_y);
            f(e.DPoint2_x, e.DPoint2_y);
            f(e.DPoint3_x, e.DPoint3_y);
            continue;
        }
        // A solid arc: centre, radius; the ring styles' inner radius scales with the outer one.
        f(e.start_x, e.start_y);
        g(e.end_x);
        if (e.att.nPenStyle == 105 || e.att.nPenStyle == 106) g(e.DPoint3_y);
    }
    for (TEntJwwBlock& e : l.Blocks()) {
        f(e.DPKijunTen_x, e.DPKijunTen_y);
        g(e.dBairitsuX);
        g(e.dBairitsuY);
    }
}

} // namespace

void TArchiveBody::MoveEntALL(double dx, double dy) {
    ForEachTopLevelPoint(
        *this,
        [&](double& x, double& y) {
            x = Narrow(Ext(x) + dx);
            y = Narrow(Ext(y) + dy);
        },
        [](double&) {});
}

void TArchiveBody::ScaleEntALL(double cx, double cy, double sc) {
    ForEachTopLevelPoint(
        *this,
        [&](double& x, double& y) {
            x = Narrow(cx + sc * (Ext(x) - cx));
            y = Narrow(cy + sc * (Ext(y) - cy));
        },
        [&](double& v) { v = Narrow(Ext(v) * sc); });
}

} // namespace tarnuk
