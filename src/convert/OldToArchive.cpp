/*
 * Converts the lines, arcs, texts and points of an old-format document into the entity lists of an
 * archive document. The TJwTrans methods prepare the target's header and scales and describe the
 * job in a TOldConversion; ConvertOldEntities then runs a TOldToArchive over the source. That
 * class sizes the target lists, converts one kind after another and hands each kept entity to the
 * builder through one reused parameter area. Positions are scaled, put on the grid, moved and
 * finished in that order. Group scales and header fields are set before the entities are
 * converted.
 */
#include "convert/OldToArchive.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "convert/EntityBuilders.h"
#include "convert/JwTrans.h"
#include "core/Geometry.h"
#include "core/ImageText.h"
#include "core/NumberText.h"
#include "core/Numbers.h"
#include "core/PaperSize.h"
#include "docs/JcfData.h"
#include "docs/JwcData.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"
#include "docs/JwwData.h"

namespace tarnuk {

namespace {

// Keeps infinities and NaNs out of the target; the entity is dropped when one value fails.
bool AllFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// A finite sweep as the loops "add 360 while below 0, subtract 360 while above 360" leave it,
// computed directly. Every step of those loops but a last addition is exact (360 is a multiple of
// the value's unit wherever the loops end at all), so fmod gives the same value; the last
// addition is rounded as the loop rounds it.
double SweepIn0To360(double e) {
    if (e < 0) {
        // fmod keeps the sign of e: -450 leaves -90 and gives 270, while -360 leaves a zero, which
        // Arcs then takes as a full circle.
        const double r = std::fmod(e, 360.0);
        return r < 0 ? static_cast<double>(static_cast<long double>(r) + 360.0L) : r;
    }
    if (e > 360) {
        const double r = std::fmod(e, 360.0);
        // A multiple of 360 above 360 ends at 360 and not at 0: 720 gives 360, 450 gives 90.
        return r == 0 ? 360.0 : r;
    }
    return e;
}

// Decided at compile time, so that the code for virtual points is left out for a source type
// without such a table.
template <class Source>
concept HasVirtualPoints = requires(const Source& s) {
    s.EntVten;
    s.WalkVtenCount();
};

// One object serves one run. It holds references to the engine, the source, the target and the
// settings, so all four must outlive it.
template <class Source, class Target>
class TOldToArchive {
public:
    TOldToArchive(TJwTrans& engine, const Source& source, Target& target, const TOldConversion& c)
        : engine_(engine), src_(source), target_(target), build_(target), c_(c),
          halfStep_(0.5L / engine.Keta()), keepZero_(engine.GetLenZero() != 0) {}

    void Run() {
        // Every count is taken before anything is converted: a kind's records may be freed
        // once that kind is done.
        const size_t lines = src_.Lines().size(), arcs = src_.Arcs().size();
        const size_t texts = src_.Texts().size();
        const size_t points = src_.Points().size() + VirtualPointCount();
        TEntityLists v = target_.Entities();
        // Room for the entities of all kinds together, because a builder also refuses an entity
        // when this list is full.
        v.no.assign(lines + arcs + texts + points, TEntJwwNo{});
        v.line.assign(lines, TEntJwwLine{});
        Lines();
        Done(EntTypeLine);
        // Allocated after the lines have been reported as done, so a caller that frees them there
        // does so before this list takes its memory.
        v.enko.assign(arcs, TEntJwwEnko{});
        Arcs();
        Done(EntTypeEnko);
        v.moji.assign(texts, TEntJwwMoji{});
        Texts();
        Done(EntTypeMoji);
        v.ten.assign(points, TEntJwwTen{});
        Points();
        if constexpr (HasVirtualPoints<Source>)
            if (c_.virtualPoints) VirtualPoints();
        // Reported after both point passes, since ordinary and virtual points share this list.
        Done(EntTypeTen);
    }

private:
    // Used for sizing the lists as well as for the loop in VirtualPoints, so the two agree.
    size_t VirtualPointCount() const {
        if constexpr (HasVirtualPoints<Source>)
            if (c_.virtualPoints) return static_cast<size_t>(src_.WalkVtenCount());
        return 0;
    }

    void Done(int32_t kind) const {
        if (c_.kindDone) c_.kindDone(kind);
    }

    // The value converted, unrounded: stored value x factor in extended precision.
    double Unrounded(float v) const {
        return static_cast<double>(static_cast<long double>(c_.factor) * v);
    }
    // The value converted, reduced to single precision, on the grid.
    double OnGrid(float v) const {
        // The product is cut to single precision before it is rounded. With factor 0.01 and keta
        // 1000, a stored 250 becomes 2.5.
        return engine_.RoundKeta(static_cast<float>(static_cast<long double>(c_.factor) * v));
    }
    // Without moveOrigin the value passes untouched; adding even 0 would turn the -0 that
    // RoundKeta gives for zero into +0.
    double MovedX(double v) const { return c_.moveOrigin ? Moved(v, c_.moveX) : v; }
    double MovedY(double v) const { return c_.moveOrigin ? Moved(v, c_.moveY) : v; }
    static double Moved(double v, double by) {
        return static_cast<double>(static_cast<long double>(v) + by);
    }
    // Applied after the move, because adding the offset can leave a sum that is no longer on a
    // multiple of 1e-12.
    double Finished(double v) const { return c_.roundE12 ? RoundE12(v) : v; }

    // One byte holds both numbers: 0x3A gives layer 10 in group 3.
    void Layer(uint8_t lay) {
        par_.attr[5] = lay & 15;
        par_.attr[6] = lay >> 4;
    }
    void Attr(int32_t group, int32_t style, int32_t colour, int32_t width, uint8_t lay,
              int32_t flags) {
        par_.attr[1] = group;
        par_.attr[2] = style;
        par_.attr[3] = colour;
        par_.attr[4] = width;
        Layer(lay);
        par_.attr[7] = flags;
    }

    // The two ends of a line or a text's base line into num[0..3], rounded, snapped and moved
    // (not yet finished); false when the entity is dropped.
    bool Corners(float x1, float y1, float x2, float y2) {
        double X1 = OnGrid(x1), Y1 = OnGrid(y1), X2 = OnGrid(x2), Y2 = OnGrid(y2);
        const double ux1 = Unrounded(x1), uy1 = Unrounded(y1);
        const double ux2 = Unrounded(x2), uy2 = Unrounded(y2);
        // The spans come from the unrounded ends, so neither snapping nor the drop test depends on
        // how the grid happened to round them.
        const double dx = static_cast<double>(std::fabs(static_cast<long double>(ux2) - ux1));
        const double dy = static_cast<double>(std::fabs(static_cast<long double>(uy2) - uy1));
        const double seido = engine_.Seido();
        // A nearly vertical line is made exactly vertical, and the next line does the same for a
        // nearly horizontal one. With a tolerance of about 0.01, dx = 0.004 and dy = 50 set X2 to
        // X1. Equal spans are not snapped.
        if (dx <= seido && dx < dy) X2 = X1;
        if (dy <= seido && dy < dx) Y2 = Y1;
        // Both ends have met on the grid, so the entity would have no length or direction left.
        if (std::fabs(static_cast<long double>(X2) - X1) <= 1e-12L &&
            std::fabs(static_cast<long double>(Y2) - Y1) <= 1e-12L) {
            // Dropped only when both spans are below half a step. With keta 1000, 0.1001 to 0.1003
            // is dropped; when truncating, 0.1 to 0.1008 also collapses, but its span of 0.0008 is
            // not below 0.0005 and it is kept.
            if (!keepZero_ && dx < halfStep_ && dy < halfStep_) return false;
            // A kept entity returns to its unrounded ends, which also undoes the snapping above.
            X1 = RoundE12(ux1);
            Y1 = RoundE12(uy1);
            X2 = RoundE12(ux2);
            Y2 = RoundE12(uy2);
        }
        X1 = MovedX(X1);
        Y1 = MovedY(Y1);
        X2 = MovedX(X2);
        Y2 = MovedY(Y2);
        // Tested after the move, so an overflow there is caught too. A NaN from the source fails
        // the comparisons above and also ends here.
        if (!AllFinite({X1, Y1, X2, Y2})) return false;
        par_.num[0] = X1;
        par_.num[1] = Y1;
        par_.num[2] = X2;
        par_.num[3] = Y2;
        return true;
    }
    void FinishCorners() {
        for (size_t i = 0; i < 4; ++i)
            par_.num[i] = Finished(par_.num[i]);
    }

    void Lines() {
        for (const TEntJwcLine& l : src_.Lines()) {
            // The curve number runs before the drop test: a dropped line still counts.
            Attr(engine_.CurveNoFromFlag(l.flg2), l.typ, TJwTrans::JwcPenColor(l.col), 0, l.lay,
                 TJwTrans::LineSFlg(l.flg1, l.flg2, l.flg3));
            if (!Corners(l.x1, l.y1, l.x2, l.y2)) continue;
            FinishCorners();
            // The result is not needed: Run has sized the lists for the full number of source
            // lines.
            build_.AddLine(par_);
        }
    }

    void Arcs() {
        for (const TEntJwcArc2& c : src_.Arcs()) {
            Attr(0, c.typ, TJwTrans::JwcPenColor(c.col), 0, c.lay,
                 TJwTrans::ArcSFlg(c.flg1, c.flg2, c.flg3));
            const double X = MovedX(OnGrid(c.x)), Y = MovedY(OnGrid(c.y));
            double R = OnGrid(c.r);
            if (std::fabs(R) <= 1e-12) {
                const double ur = Unrounded(c.r);
                // A radius that vanishes on the grid follows the rule for lines: at keta 1000,
                // 0.0003 is dropped. When truncating, 0.0008 gives 0 on the grid but is kept with
                // its unrounded value.
                if (!keepZero_ && halfStep_ > std::fabs(static_cast<long double>(ur))) continue;
                R = ur;
            }
            // The source holds a start and an end angle, the target a start and a sweep: 350 to 10
            // gives -340, which becomes 20.
            double e = static_cast<double>(static_cast<long double>(c.et) - c.st);
            // Must come before SweepIn0To360, which expects a finite value.
            if (!std::isfinite(e)) continue;
            e = SweepIn0To360(e);
            double full = 0;
            // Equal start and end angles mean a full circle, as does a sweep of 360; both are
            // stored as 360 with the flag set.
            if (std::fabs(e) < 1e-14 || std::fabs(e - 360) < 1e-14) {
                full = 1;
                e = 360;
            }
            // Angles and flattening are rounded to six decimals with halves away from zero,
            // whatever the grid and truncation settings are.
            const double start = TJwTrans::RoundByFactor(c.st, 1e6);
            const double sweep = TJwTrans::RoundByFactor(static_cast<float>(e), 1e6);
            const double tilt = TJwTrans::RoundByFactor(c.tt, 1e6);
            const double flat = TJwTrans::RoundByFactor(c.h, 1e6);
            if (!AllFinite({X, Y, R, start, sweep, tilt, flat})) continue;
            // The radius goes in without the final 1e-12 rounding that the centre may get. Angles
            // stay in degrees; AddEnko turns them into radians.
            par_.num = {Finished(X), Finished(Y), R, start, sweep, tilt, flat, full};
            build_.AddEnko(par_);
        }
    }

    void Texts() {
        // Set once before the loop, as nothing later in the run changes the font.
        par_.font = engine_.MojiFont();
        for (const TEntJwcMoji2& m : src_.Texts()) {
            // A text number past the table takes an empty type, whose pen number 0 JwcPenColor
            // turns into 1.
            const TEntJwcMojiType type =
                m.no < c_.textTypes.size() ? c_.textTypes[m.no] : TEntJwcMojiType{};
            Attr(0, 1, TJwTrans::JwcPenColor(type.penNo), 1, m.lay,
                 TJwTrans::MojiSFlg(m.flg1, m.flg2));
            if (!Corners(m.x1, m.y1, m.x2, m.y2)) continue;
            par_.num[4] = m.no;
            // Sizes are held in tenths: 35 gives 3.5.
            par_.num[5] = static_cast<double>(type.width * 0.1L);
            par_.num[6] = static_cast<double>(type.height * 0.1L);
            par_.num[7] = static_cast<double>(type.dist * 0.1L);
            // The direction of the base line as it stands before the last rounding.
            const double angle = VectorAngle(
                static_cast<double>(static_cast<long double>(par_.num[2]) - par_.num[0]),
                static_cast<double>(static_cast<long double>(par_.num[3]) - par_.num[1]));
            double deg = RoundDigits(
                2, 2, static_cast<double>(static_cast<long double>(angle) * 180.0L / PiL));
            // The angle lies in 0..360 here: at most one step each.
            while (deg < 0)
                deg += 360;
            // An angle that rounding brings up to 360 is stored as 0.
            while (deg >= 360)
                deg -= 360;
            par_.num[8] = deg;
            FinishCorners();
            par_.text = CutTempMarkToFileName(m.s);
            // JwkConversion turns this on: its coordinates are multiplied by the factor, so image
            // sizes given in the text have to follow.
            if (c_.scaleImageSizes) par_.text = ScaleImageSizes(par_.text, c_.factor);
            build_.AddMoji(par_);
        }
    }

    // A point on the grid, moved and finished; false when a value is not finite.
    bool Position(float x, float y, double kariten) {
        const double X = MovedX(OnGrid(x)), Y = MovedY(OnGrid(y));
        if (!AllFinite({X, Y})) return false;
        // Marker code and rotation are 0 and the scale is 1.0. Assigning the whole array also
        // clears numbers left by an earlier text.
        par_.num = {Finished(X), Finished(Y), kariten, 0, 0, 1.0};
        return true;
    }

    void Points() {
        for (const TEntJwcTen& t : src_.Points()) {
            Attr(0, 1, TJwTrans::JwcPenColor(t.col), 0, t.lay, TJwTrans::TenSFlg(t.flg1, t.flg2));
            if (Position(t.x, t.y, 0)) build_.AddTen(par_);
        }
    }

    // Entries 1..vtenCount (bounded by the table) as temporary points of colour 2.
    void VirtualPoints() {
        if constexpr (HasVirtualPoints<Source>) {
            for (size_t i = 1, n = VirtualPointCount(); i <= n; ++i) {
                const TEntJwcVten& p = src_.EntVten[i];
                Attr(0, 1, 2, 0, p.lay, 0);
                if (Position(p.x, p.y, 1)) build_.AddTen(par_);
            }
        }
    }

    TJwTrans& engine_;
    const Source& src_;
    Target& target_;
    TEntityBuilder<Target> build_;
    const TOldConversion& c_;
    // Half a grid step: 0.0005 for keta 1000.
    const long double halfStep_;
    const bool keepZero_;
    // Reused from entity to entity, so a conversion has to set each value its builder reads.
    TEntityParams par_;
};

// The working text types of the .jwk conversions: rows 1..10 from the default old-format text
// types (sizes in tenths of a millimetre, halves to even), rows 0 and 11 empty.
std::array<TEntJwcMojiType, 12> WorkingTextTypes() {
    // Millimetres to tenths; a value that does not fit gives 0.
    const auto tenths = [](double mm) -> uint16_t {
        const double r = std::nearbyint(static_cast<double>(static_cast<long double>(mm) * 10.0L));
        if (!(r >= 0 && r <= 65535.0)) return 0;
        return static_cast<uint16_t>(r);
    };
    std::array<TEntJwcMojiType, 12> types{};
    for (size_t n = 1; n <= 10; ++n) {
        // The table counts from 0 and text numbers from 1, so the shift by one lets a text's
        // number pick its row directly.
        const TJwcTextType& t = JwcTextTypes[n - 1];
        types[n] = {static_cast<uint16_t>(t.pen), tenths(t.width), tenths(t.height),
                    tenths(t.spacing)};
    }
    return types;
}

// The old symbol document has a single scale, which all 16 groups of the target receive.
std::array<double, 16> EqualScales(float scale) {
    std::array<double, 16> s;
    s.fill(static_cast<double>(scale));
    return s;
}

// The scales of the source's 16 groups; a group the table lacks gives 1.0.
std::array<double, 16> GroupScales(const TJwcData& c) {
    std::array<double, 16> s;
    for (size_t g = 0; g < s.size(); ++g)
        s[g] = g < c.EntLgrp.size() ? static_cast<double>(c.EntLgrp[g].scale) : 1.0;
    return s;
}

// The settings only view the caller's type table, so it has to live until the conversion has
// ended.
TOldConversion JwkConversion(const TJwkData& k, std::span<const TEntJwcMojiType> types) {
    TOldConversion c;
    // Coordinates are divided by the scale: 100 gives the factor 0.01.
    c.factor = static_cast<double>(1.0L / UsableJwkScale(k.Enthd.scale));
    c.textTypes = types;
    c.scaleImageSizes = true;
    return c;
}

TOldConversion JwcConversion(const TJwcData& c) {
    TOldConversion s;
    s.textTypes = c.EntMjtp;
    s.virtualPoints = true;
    return s;
}

} // namespace

template <class Source, class Target>
void ConvertOldEntities(TJwTrans& engine, const Source& source, Target& target,
                        const TOldConversion& settings) {
    TOldToArchive<Source, Target>(engine, source, target, settings).Run();
}

namespace {

void JwkToJws(TJwTrans& engine, const TJwkData& k, TJwsData& s,
              std::function<void(int32_t)> kindDone) {
    const auto types = WorkingTextTypes();
    // Comes before the header fields are written, because starting the target empties it.
    StartArchiveTarget(s, EqualScales(UsableJwkScale(k.Enthd.scale)));
    s.Enthd.jwID = u"JwsData";
    s.Enthd.BasePoint_x = s.Enthd.BasePoint_y = 0;
    // The extents are taken as the source holds them, without the factor applied to coordinates.
    s.Enthd.Mx1 = k.myMinWx;
    s.Enthd.My1 = k.myMinWy;
    s.Enthd.Mx2 = k.myMaxWx;
    s.Enthd.My2 = k.myMaxWy;
    TOldConversion c = JwkConversion(k, types);
    c.kindDone = std::move(kindDone);
    ConvertOldEntities(engine, k, s, c);
}

} // namespace

// The template's body is in this .cpp, so a pair of source and target used from another .cpp, as
// JWCtoJWWobj does, needs its line here to link.
template void ConvertOldEntities(TJwTrans&, const TJwkData&, TJwsData&, const TOldConversion&);
template void ConvertOldEntities(TJwTrans&, const TJwkData&, TJcfData&, const TOldConversion&);
template void ConvertOldEntities(TJwTrans&, const TJwcData&, TJwsData&, const TOldConversion&);
template void ConvertOldEntities(TJwTrans&, const TJwcData&, TJcfData&, const TOldConversion&);
template void ConvertOldEntities(TJwTrans&, const TJwcData&, TJwwData&, const TOldConversion&);

void TJwTrans::JWKtoJWSobj() {
    // The null callback becomes an empty function, which Done skips.
    JwkToJws(*this, *P_JWK, *P_JWS, nullptr);
}

void TJwTrans::JWKtoJWSobjAndFree() {
    TJwkData& k = *P_JWK;
    // Runs in the middle of the conversion, while k is still the source; it may free just the kind
    // named, whose loop has ended.
    JwkToJws(*this, k, *P_JWS, [&k](int32_t kind) {
        switch (kind) {
        case EntTypeLine:
            // Swapping with an empty temporary gives the memory back at once, whereas clear()
            // would keep the capacity.
            std::vector<TEntJwcLine>().swap(k.EntLine);
            break;
        case EntTypeEnko:
            std::vector<TEntJwcArc2>().swap(k.EntArc);
            break;
        case EntTypeMoji:
            std::vector<TEntJwcMoji2>().swap(k.EntMoji);
            break;
        case EntTypeTen:
            std::vector<TEntJwcTen>().swap(k.EntTen);
            break;
        }
    });
    // Has to wait until JwkToJws has returned, as k is read until then.
    k.DataFree();
}

void TJwTrans::JWKtoJCFobj() {
    const TJwkData& k = *P_JWK;
    TJcfData& j = *P_JCF;
    const auto types = WorkingTextTypes();
    StartArchiveTarget(j, JcfGroupScales(EqualScales(UsableJwkScale(k.Enthd.scale))));
    j.Enthd.BasePoint_x = j.Enthd.BasePoint_y = 0;
    // The temporary settings live until this call ends, which is as long as the converter refers
    // to them.
    ConvertOldEntities(*this, k, j, JwkConversion(k, types));
}

void TJwTrans::JWCtoJCFobj() {
    const TJwcData& c = *P_JWC;
    TJcfData& j = *P_JCF;
    StartArchiveTarget(j, JcfGroupScales(GroupScales(c)));
    double w = 0, h = 0;
    GetPaperSize(c.Enthd.psize, w, h);
    // Half of each side: a width of 420 and a height of 297 give (210, 148.5).
    j.Enthd.BasePoint_x = w / 2;
    j.Enthd.BasePoint_y = h / 2;
    ConvertOldEntities(*this, c, j, JwcConversion(c));
}

void TJwTrans::JWCtoJWSobj() {
    const TJwcData& c = *P_JWC;
    TJwsData& s = *P_JWS;
    StartArchiveTarget(s, GroupScales(c));
    s.Enthd.jwID = u"JwsData";
    // The middle of the extents: 10 and 50 give 30. Extents that are out of date would misplace
    // the base point.
    s.Enthd.BasePoint_x = (c.myMinWx + c.myMaxWx) / 2;
    s.Enthd.BasePoint_y = (c.myMinWy + c.myMaxWy) / 2;
    s.Enthd.Mx1 = c.myMinWx;
    s.Enthd.My1 = c.myMinWy;
    s.Enthd.Mx2 = c.myMaxWx;
    s.Enthd.My2 = c.myMaxWy;
    TOldConversion settings = JwcConversion(c);
    // Set here and not in JwcConversion, which JWCtoJCFobj shares.
    settings.roundE12 = true;
    ConvertOldEntities(*this, c, s, settings);
}

} // namespace tarnuk
