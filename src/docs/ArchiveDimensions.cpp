// Dimension building on the archive documents: the dimension record with its line, value text
// and the auxiliary parts of the newer archive versions, in five forms.

#include <cmath>

#include "core/Geometry.h"
#include "docs/ArchiveBuild.h"

namespace tarnuk {

namespace building {

namespace {

using Ext = long double;

// An absent part: the dimension's own attribute and zero geometry; a point also gets style 0
// and zero code, rotation and scale. A dimension read from a file older than version 420 has
// its parts so.
void SetAbsent(TEntJwwLine& l, const TEntJwwAttr& own) {
    // The reset comes before the attribute is copied because it clears `att` along with the
    // geometry; the other way round the part would lose the dimension's attribute.
    l = TEntJwwLine{};
    l.att = own;
}

void SetAbsent(TEntJwwTen& t, const TEntJwwAttr& own) {
    t = TEntJwwTen{};
    t.att = own;
    t.att.nPenStyle = 0;
}

void SetAux(TEntJwwLine& l, const TEntJwwAttr& own, const TDimAuxArgs& a) {
    // Starting from the absent state makes the early return below leave a complete record. For a
    // present line it also supplies the attribute fields that are not assigned here, so those keep
    // the dimension's own values.
    SetAbsent(l, own);
    if (a.ex == 0) return;
    l.att.nPenColor = static_cast<uint16_t>(a.co);
    l.att.nPenStyle = static_cast<uint8_t>(a.tp);
    // The check works on the stored fields, after the casts have narrowed them to 16 and 8 bits: a
    // `tp` of 257 reaches it as 1.
    CheckJwwColorLtype(l.att.nPenColor, l.att.nPenStyle);
    l.att.nPenWidth = static_cast<uint16_t>(a.wd);
    l.att.sFlg = 0x2000 | LineFlags(a.fl);
    l.start_x = a.x1;
    l.start_y = a.y1;
    l.end_x = a.x2;
    l.end_y = a.y2;
}

// A present auxiliary point at (x, y); its marker code has been fixed by the caller.
void SetPoint(TEntJwwTen& t, int32_t co, int32_t tp, int32_t wd, int32_t fl, double x, double y,
              double pb) {
    // Only pen, flags, position, code and scale are written here. The target must already have
    // gone through SetAbsent, which provides the remaining attribute fields and the zero rotation,
    // and the caller sets `bKariten` and any rotation afterwards.
    t.att.nPenColor = static_cast<uint16_t>(co);
    CheckJwwColor(t.att.nPenColor);
    // Any nonzero marker code selects style 100, and a point without a marker gets style 1. The
    // absent state uses 0, so a present point never has the style of an absent one.
    t.att.nPenStyle = tp != 0 ? 100 : 1;
    t.att.nPenWidth = static_cast<uint16_t>(wd);
    t.att.sFlg = 0x0040 | PointFlags(fl);
    t.start_x = x;
    t.start_y = y;
    // Negative codes are kept in the unsigned field modulo 2^32, so -7 is stored as 4294967289.
    t.nCode = static_cast<uint32_t>(tp);
    t.dBairitsu = pb;
}

// The direction of (x2 - x1, y2 - y1).
double Direction(double x1, double y1, double x2, double y2) {
    // The differences are taken in `Ext` and rounded to double once, just before the angle is
    // computed. The order of the points matters: (10, 0) to (0, 0) gives the vector (-10, 0), and
    // swapping them turns the result by half a circle.
    return VectorAngle(static_cast<double>(Ext(x2) - x1), static_cast<double>(Ext(y2) - y1));
}

// The marker code of an auxiliary point: 0 for a temporary point (flag 0x08), and 0 outside
// lo..hi.
int32_t PointCode(int32_t tp, int32_t fl, int32_t lo, int32_t hi) {
    if (fl & 0x08) tp = 0;
    // A code outside the range falls back to 0 and is not moved to the nearest limit: with -7..11
    // a code of 12 becomes 0, and with -7..0 a code of 5 does too.
    return (tp < lo || tp > hi) ? 0 : tp;
}

// Zero, negative and tiny scales are replaced by 1, while 1e-10 itself and anything above it pass
// unchanged.
double PointScale(double pb) {
    return pb < 1e-10 ? 1.0 : pb;
}

} // namespace

// Builds the complete record without touching the document. `text` is taken by value because its
// type and type-dependent fields may be adjusted here. A null `parts` gives a dimension whose six
// auxiliary parts are all absent.
TEntJwwSunpo MakeSunpo(const std::vector<TEntJwwMojiType>& types, int32_t cn, int32_t lg,
                       int32_t ly, const TDimLineArgs& line, TDimTextArgs text,
                       const TDimParts* parts) {
    // This has to come before MakeAttr uses the type for the text's attribute; a type of 0 or 10,
    // for example, is stored as 1.
    if (text.tp < 1 || text.tp > 9) text.tp = 1;
    // The colour and sizes are copied into the record only after this call, so that whatever it
    // settles on for them is what gets stored.
    ApplyTextType(types, text.ms, text.pw, text.ph, text.pd, text.co);

    TEntJwwSunpo e;
    e.att = MakeAttr(cn, lg, ly, line.co, line.tp, line.wd);
    CheckJwwColorLtype(e.att.nPenColor, e.att.nPenStyle);
    // The dimension's attribute must be final from here on, flags included, because the line and
    // all six auxiliary parts start from a copy of it.
    e.att.sFlg = 0x2000;

    // The line shares the checked pen of the dimension and differs only in its flags, which are
    // rebuilt from `line.fl`.
    e.Sen.att = e.att;
    e.Sen.att.sFlg = 0x2000 | LineFlags(line.fl);
    e.Sen.start_x = line.x1;
    e.Sen.start_y = line.y1;
    e.Sen.end_x = line.x2;
    e.Sen.end_y = line.y2;

    TEntJwwMoji& m = e.Moji;
    m.att = MakeAttr(cn, lg, ly, text.co, text.tp, text.wd);
    CheckJwwColorLtype(m.att.nPenColor, m.att.nPenStyle);
    m.att.sFlg = 0x4010 | TextFlags(text.fl);
    m.start_x = text.x1;
    m.start_y = text.y1;
    m.end_x = text.x2;
    m.end_y = text.y2;
    m.nMojiShu = static_cast<uint32_t>(text.ms);
    m.dSizeX = text.pw;
    m.dSizeY = text.ph;
    m.dKankaku = text.pd;
    m.degKakudo = text.pa;
    m.strFontName = text.pf;
    m.str = text.ps;

    // All six parts are put into the absent state first, so the early return is valid and the code
    // after it needs to write only the parts that are present.
    e.bSxfMode = 0;
    SetAbsent(e.Ho1, e.att);
    SetAbsent(e.Ho2, e.att);
    for (TEntJwwTen* t : {&e.Te1, &e.Te2, &e.Kt1, &e.Kt2})
        SetAbsent(*t, e.att);
    if (parts == nullptr) return e;

    // The corrections below are made on a copy, which leaves the caller's arguments as they were.
    TDimParts p = *parts;
    // Absent lines lose their ends; the point arguments are fixed whether the point is there
    // or not. A start point takes no positive marker code.
    for (TDimAuxArgs* a : {&p.ho1, &p.ho2})
        if (a->ex == 0) a->x1 = a->y1 = a->x2 = a->y2 = 0;
    for (TDimEndArgs* t : {&p.te1, &p.te2}) {
        t->tp = PointCode(t->tp, t->fl, -7, 11);
        t->pb = PointScale(t->pb);
    }
    // The upper limit of 0 is what separates start points from end points here: a code of 3
    // survives for an end point but becomes 0 for a start point, while -3 survives for both.
    for (TDimStartArgs* k : {&p.kt1, &p.kt2}) {
        k->tp = PointCode(k->tp, k->fl, -7, 0);
        k->pb = PointScale(k->pb);
    }
    const bool any = p.ho1.ex != 0 || p.ho2.ex != 0 || p.te1.ex != 0 || p.te2.ex != 0 ||
                     p.kt1.ex != 0 || p.kt2.ex != 0;
    // One present part is enough to set the mode, and any nonzero `ex` counts as present. With
    // every `ex` at 0 the mode stays 0 and the record equals the one built from null `parts`.
    e.bSxfMode = any ? 1 : 0;

    SetAux(e.Ho1, e.att, p.ho1);
    SetAux(e.Ho2, e.att, p.ho2);

    // An end point is turned away from the other end (ex 1) or towards it (any other value).
    const double x1 = line.x1, y1 = line.y1, x2 = line.x2, y2 = line.y2;
    // The first end point sits on the line's start. For a line from (0, 0) to (10, 0), `ex` 1
    // takes the direction of (-10, 0), away from the other end, and `ex` 2 that of (10, 0).
    if (p.te1.ex != 0) {
        const TDimEndArgs& a = p.te1;
        SetPoint(e.Te1, a.co, a.tp, a.wd, a.fl, x1, y1, a.pb);
        // The same bit has already made PointCode return 0, so a temporary end point always has
        // marker code 0 and style 1.
        e.Te1.bKariten = (a.fl & 0x08) ? 1 : 0;
        e.Te1.radKaitenKaku = a.ex == 1 ? Direction(x2, y2, x1, y1) : Direction(x1, y1, x2, y2);
    }
    // The mirror image of the first end point, placed on the line's end: for the same line from
    // (0, 0) to (10, 0), `ex` 1 now takes the direction of (10, 0) and other values that of (-10,
    // 0).
    if (p.te2.ex != 0) {
        const TDimEndArgs& a = p.te2;
        SetPoint(e.Te2, a.co, a.tp, a.wd, a.fl, x2, y2, a.pb);
        e.Te2.bKariten = (a.fl & 0x08) ? 1 : 0;
        e.Te2.radKaitenKaku = a.ex == 1 ? Direction(x1, y1, x2, y2) : Direction(x2, y2, x1, y1);
    }
    // A start point is always a temporary point and never turned.
    for (auto [t, a] : {std::pair{&e.Kt1, &p.kt1}, std::pair{&e.Kt2, &p.kt2}}) {
        // A skipped point keeps the absent state set earlier, including style 0.
        if (a->ex == 0) continue;
        // Start points bring their own coordinates, unlike end points, which are tied to the ends
        // of the dimension line.
        SetPoint(*t, a->co, a->tp, a->wd, a->fl, a->x, a->y, a->pb);
        t->bKariten = 1;
    }
    return e;
}

// Turns a single text position into the two text ends that MakeSunpo expects. The result is
// assembled after PlaceText has run, so it carries the ends and any values PlaceText has adjusted.
// The initialiser is positional and must follow the field order of TDimTextArgs.
TDimTextArgs PlaceDimText(const std::vector<TEntJwwMojiType>& types, int32_t co2, int32_t tp2,
                          int32_t wd2, int32_t fl2, int32_t ms, double px, double py, double pw,
                          double ph, double pd, double pa, const Text& pf, const Text& ps) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    PlaceText(types, co2, tp2, fl2, ms, px, py, pw, ph, pd, pa, ps, x1, y1, x2, y2);
    return TDimTextArgs{co2, tp2, wd2, fl2, ms, x1, y1, x2, y2, pw, ph, pd, pa, pf, ps};
}

// The line runs along the direction from (kx, ky) to (ex, ey), beginning `d1` after the first
// point and ending `d2` beyond the second. From (0, 0) to (10, 0) with `d1` 2 and `d2` 3 it goes
// from (2, 0) to (13, 0); a negative `d2` of -3 would stop it at (7, 0).
void AuxLineFromStart(double kx, double ky, double ex, double ey, double d1, double d2, double& x1,
                      double& y1, double& x2, double& y2) {
    const Ext length = PointDistance(kx, ky, ex, ey);
    const Ext a = Direction(kx, ky, ex, ey);
    const Ext c = std::cos(a), s = std::sin(a);
    x1 = static_cast<double>(kx + d1 * c);
    y1 = static_cast<double>(ky + d1 * s);
    x2 = static_cast<double>(kx + (length + d2) * c);
    y2 = static_cast<double>(ky + (length + d2) * s);
}

} // namespace building

using namespace building;

// The form with both text ends given and no auxiliary parts. The record is built and appended
// inside Guarded, whose result is returned.
bool TArchiveBody::AddEntSunpo(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                               int32_t tp, int32_t wd, int32_t fl, double px1, double py1,
                               double px2, double py2, int32_t co2, int32_t tp2, int32_t wd2,
                               int32_t fl2, int32_t ms, double px3, double py3, double px4,
                               double py4, double pw, double ph, double pd, double pa,
                               const Text& pf, const Text& ps) {
    return Guarded([&] {
        const TDimLineArgs line{co, tp, wd, fl, px1, py1, px2, py2};
        const TDimTextArgs text{co2, tp2, wd2, fl2, ms, px3, py3, px4, py4, pw, ph, pd, pa, pf, ps};
        return Append(TopBuildLists(*this, hd.n1),
                      MakeSunpo(EntMoj, cn, lg, ly, line, text, nullptr));
    });
}

// As the form above, but with one text position, from which PlaceDimText works out the two ends.
bool TArchiveBody::AddEntSunpo(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                               int32_t tp, int32_t wd, int32_t fl, double px1, double py1,
                               double px2, double py2, int32_t co2, int32_t tp2, int32_t wd2,
                               int32_t fl2, int32_t ms, double px, double py, double pw, double ph,
                               double pd, double pa, const Text& pf, const Text& ps) {
    return Guarded([&] {
        const TDimLineArgs line{co, tp, wd, fl, px1, py1, px2, py2};
        const TDimTextArgs text =
            PlaceDimText(EntMoj, co2, tp2, wd2, fl2, ms, px, py, pw, ph, pd, pa, pf, ps);
        return Append(TopBuildLists(*this, hd.n1),
                      MakeSunpo(EntMoj, cn, lg, ly, line, text, nullptr));
    });
}

// The form with everything spelled out: both text ends and all six auxiliary parts. The two forms
// after it end up here once they have computed their missing coordinates.
bool TArchiveBody::AddEntSunpo(
    TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
    int32_t fl, double px1, double py1, double px2, double py2, int32_t co2, int32_t tp2,
    int32_t wd2, int32_t fl2, int32_t ms, double px3, double py3, double px4, double py4, double pw,
    double ph, double pd, double pa, const Text& pf, const Text& ps, int32_t ex3, int32_t co3,
    int32_t tp3, int32_t wd3, int32_t fl3, double px5, double py5, double px6, double py6,
    int32_t ex4, int32_t co4, int32_t tp4, int32_t wd4, int32_t fl4, double px7, double py7,
    double px8, double py8, int32_t ex5, int32_t co5, int32_t tp5, int32_t wd5, int32_t fl5,
    double pb5, int32_t ex6, int32_t co6, int32_t tp6, int32_t wd6, int32_t fl6, double pb6,
    int32_t ex7, int32_t co7, int32_t tp7, int32_t wd7, int32_t fl7, double px9, double py9,
    double pb7, int32_t ex8, int32_t co8, int32_t tp8, int32_t wd8, int32_t fl8, double px10,
    double py10, double pb8) {
    return Guarded([&] {
        const TDimLineArgs line{co, tp, wd, fl, px1, py1, px2, py2};
        const TDimTextArgs text{co2, tp2, wd2, fl2, ms, px3, py3, px4, py4, pw, ph, pd, pa, pf, ps};
        // The groups follow the order of the TDimParts fields: two auxiliary lines, two end
        // points, two start points. End points have no coordinates in the list because MakeSunpo
        // takes them from the dimension line.
        const TDimParts parts{{ex3, co3, tp3, wd3, fl3, px5, py5, px6, py6},
                              {ex4, co4, tp4, wd4, fl4, px7, py7, px8, py8},
                              {ex5, co5, tp5, wd5, fl5, pb5},
                              {ex6, co6, tp6, wd6, fl6, pb6},
                              {ex7, co7, tp7, wd7, fl7, px9, py9, pb7},
                              {ex8, co8, tp8, wd8, fl8, px10, py10, pb8}};
        return Append(TopBuildLists(*this, hd.n1),
                      MakeSunpo(EntMoj, cn, lg, ly, line, text, &parts));
    });
}

bool TArchiveBody::AddEntSunpo(
    TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd,
    int32_t fl, double px1, double py1, double px2, double py2, int32_t co2, int32_t tp2,
    int32_t wd2, int32_t fl2, int32_t ms, double px, double py, double pw, double ph, double pd,
    double pa, const Text& pf, const Text& ps, int32_t ex3, int32_t co3, int32_t tp3, int32_t wd3,
    int32_t fl3, double px5, double py5, double px6, double py6, int32_t ex4, int32_t co4,
    int32_t tp4, int32_t wd4, int32_t fl4, double px7, double py7, double px8, double py8,
    int32_t ex5, int32_t co5, int32_t tp5, int32_t wd5, int32_t fl5, double pb5, int32_t ex6,
    int32_t co6, int32_t tp6, int32_t wd6, int32_t fl6, double pb6, int32_t ex7, int32_t co7,
    int32_t tp7, int32_t wd7, int32_t fl7, double px9, double py9, double pb7, int32_t ex8,
    int32_t co8, int32_t tp8, int32_t wd8, int32_t fl8, double px10, double py10, double pb8) {
    return Guarded([&] {
        const TDimTextArgs text =
            PlaceDimText(EntMoj, co2, tp2, wd2, fl2, ms, px, py, pw, ph, pd, pa, pf, ps);
        // The overload is chosen by argument count: passing two text ends in place of one position
        // adds two arguments and selects the fully spelled-out form. Colour, type and sizes are
        // taken from `text`, as PlaceDimText returned them.
        return AddEntSunpo(hd, cn, lg, ly, co, tp, wd, fl, px1, py1, px2, py2, text.co, text.tp,
                           wd2, fl2, ms, text.x1, text.y1, text.x2, text.y2, text.pw, text.ph,
                           text.pd, pa, pf, ps, ex3, co3, tp3, wd3, fl3, px5, py5, px6, py6, ex4,
                           co4, tp4, wd4, fl4, px7, py7, px8, py8, ex5, co5, tp5, wd5, fl5, pb5,
                           ex6, co6, tp6, wd6, fl6, pb6, ex7, co7, tp7, wd7, fl7, px9, py9, pb7,
                           ex8, co8, tp8, wd8, fl8, px10, py10, pb8);
    });
}

// Takes the two distances `d1` and `d2` in place of the auxiliary lines' coordinates, computes
// both lines from them and hands over to the form with one text position.
bool TArchiveBody::AddEntSunpo(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                               int32_t tp, int32_t wd, int32_t fl, double px1, double py1,
                               double px2, double py2, int32_t co2, int32_t tp2, int32_t wd2,
                               int32_t fl2, int32_t ms, double px, double py, double pw, double ph,
                               double pd, double pa, const Text& pf, const Text& ps, double d1,
                               double d2, int32_t ex3, int32_t co3, int32_t tp3, int32_t wd3,
                               int32_t fl3, int32_t ex4, int32_t co4, int32_t tp4, int32_t wd4,
                               int32_t fl4, int32_t ex5, int32_t co5, int32_t tp5, int32_t wd5,
                               int32_t fl5, double pb5, int32_t ex6, int32_t co6, int32_t tp6,
                               int32_t wd6, int32_t fl6, double pb6, int32_t ex7, int32_t co7,
                               int32_t tp7, int32_t wd7, int32_t fl7, double px9, double py9,
                               double pb7, int32_t ex8, int32_t co8, int32_t tp8, int32_t wd8,
                               int32_t fl8, double px10, double py10, double pb8) {
    double px5 = 0, py5 = 0, px6 = 0, py6 = 0, px7 = 0, py7 = 0, px8 = 0, py8 = 0;
    // Each line runs from its start point towards the matching end of the dimension line. The
    // start coordinates therefore matter even when `ex7` or `ex8` is 0 and the point itself is
    // absent. Both lines are computed regardless of `ex3` and `ex4`; MakeSunpo drops the ends of
    // an absent one.
    AuxLineFromStart(px9, py9, px1, py1, d1, d2, px5, py5, px6, py6);
    AuxLineFromStart(px10, py10, px2, py2, d1, d2, px7, py7, px8, py8);
    return AddEntSunpo(hd, cn, lg, ly, co, tp, wd, fl, px1, py1, px2, py2, co2, tp2, wd2, fl2, ms,
                       px, py, pw, ph, pd, pa, pf, ps, ex3, co3, tp3, wd3, fl3, px5, py5, px6, py6,
                       ex4, co4, tp4, wd4, fl4, px7, py7, px8, py8, ex5, co5, tp5, wd5, fl5, pb5,
                       ex6, co6, tp6, wd6, fl6, pb6, ex7, co7, tp7, wd7, fl7, px9, py9, pb7, ex8,
                       co8, tp8, wd8, fl8, px10, py10, pb8);
}

} // namespace tarnuk
