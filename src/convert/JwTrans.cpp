#include "convert/JwTrans.h"

#include <algorithm>
#include <cmath>

#include "core/Geometry.h"
#include "core/JwcTypes.h"
#include "core/NumberText.h"
#include "core/Numbers.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"

namespace tarnuk {

TJwTrans::TJwTrans() : mojiFont(u"ＭＳ ゴシック") {}

TJwTrans::~TJwTrans() = default;

// ---- settings

void TJwTrans::SetKeta(int32_t k) {
    k = std::clamp(k, 0, 6);
    keta = 1.0;
    for (int32_t i = 0; i < k; ++i)
        keta *= 10.0;
}

void TJwTrans::SetMarume(int32_t m) {
    marume = m != 0;
}

void TJwTrans::SetLenZero(int32_t l) {
    lzero = l != 0;
}

void TJwTrans::SetSeido(int32_t d) {
    d = std::clamp(d, 0, 6);
    static constexpr double kSteps[7] = {1.0, 0.1, 0.01, 0.001, 0.0001, 0.00001, 0.000001};
    seido = kSteps[d] + 1e-12;
}

int32_t TJwTrans::GetKeta() const {
    const double limits[6] = {5, 50, 500, 5000, 50000, 500000};
    for (int32_t i = 0; i < 6; ++i)
        if (keta < limits[i]) return i;
    return 6;
}

int32_t TJwTrans::GetMarume() const {
    return marume ? 1 : 0;
}

int32_t TJwTrans::GetLenZero() const {
    return lzero ? 1 : 0;
}

int32_t TJwTrans::GetSeido() const {
    const double limits[6] = {0.5, 0.05, 0.005, 0.0005, 0.00005, 0.000005};
    for (int32_t i = 0; i < 6; ++i)
        if (seido > limits[i]) return i;
    return 6;
}

// ---- value operations

namespace {

// Int(v * f + h) / f with the product and the sum in extended precision; negative values and zero
// are rounded on their absolute value and take the minus sign (so zero gives -0).
double RoundOnGrid(float x, long double f, long double h) {
    const long double v = static_cast<double>(x);
    if (v > 0) return static_cast<double>(std::trunc(v * f + h) / f);
    return static_cast<double>(-std::trunc(-v * f + h) / f);
}

} // namespace

double TJwTrans::RoundKeta(float x) const {
    return RoundOnGrid(x, keta, marume ? 0.0L : 0.5L);
}

double TJwTrans::RoundByFactor(float x, double f) {
    return RoundOnGrid(x, f, 0.5L);
}

int32_t TJwTrans::JwcPenColor(int32_t color) {
    if (color >= 1 && color <= 6) return color;
    if (color == 7) return 9;
    return 1;
}

int32_t TJwTrans::CurveNoFromFlag(uint8_t flag) {
    if (flag & 0x80) {
        if (curveNo <= 0) curveNo = 1;
        return curveNo;
    }
    if (flag & 0x40) {
        curveNo = std::min(curveNo + 1, 5000);
        return curveNo;
    }
    return 0;
}

uint16_t TJwTrans::LineSFlg(uint8_t, uint8_t flg2, uint8_t flg3) {
    return static_cast<uint16_t>((flg2 & 0x20) | ((flg3 & 0xB8) << 8));
}

uint16_t TJwTrans::ArcSFlg(uint8_t, uint8_t flg2, uint8_t) {
    return static_cast<uint16_t>(flg2 & 0xF0);
}

uint16_t TJwTrans::TenSFlg(uint8_t flg1, uint8_t) {
    return static_cast<uint16_t>(flg1 & 0xF0);
}

uint16_t TJwTrans::MojiSFlg(uint8_t flg1, uint8_t flg2) {
    return static_cast<uint16_t>((flg1 & 0xF0) | (flg2 << 8));
}

// ---- building operations

namespace {

// Whole numbers for integer fields: halves to even; non-finite or out-of-range values give 0.
uint32_t NearestU32(double v) {
    const double r = std::nearbyint(v);
    if (!(r >= 0 && r <= 4294967295.0)) return 0;
    return static_cast<uint32_t>(r);
}

double DegToRad(double deg) {
    return static_cast<double>(static_cast<long double>(deg) / 180.0L * PiL);
}

} // namespace

void TJwTrans::SetAttrFromPara(TEntJwwAttr& att) const {
    att.lGroup = static_cast<uint32_t>(par.attr[1]);
    att.nPenStyle = static_cast<uint8_t>(par.attr[2]);
    att.nPenColor = static_cast<uint16_t>(par.attr[3]);
    att.nPenWidth = static_cast<uint16_t>(par.attr[4]);
    att.nLayer = static_cast<uint16_t>(par.attr[5]);
    att.nGLayer = static_cast<uint16_t>(par.attr[6]);
    att.sFlg = static_cast<uint16_t>(par.attr[7]);
}

void TJwTrans::AddEntNoJWS(int32_t kind, int32_t index) {
    TJwsData& s = *P_JWS;
    s.EntNo[static_cast<size_t>(s.Enthd.n1)] = {kind, index};
    ++s.Enthd.n1;
}

void TJwTrans::AddLineJWS() {
    TJwsData& s = *P_JWS;
    TEntJwwLine& e = s.EntLine[static_cast<size_t>(s.EntLineN++)];
    SetAttrFromPara(e.att);
    e.start_x = par.num[0];
    e.start_y = par.num[1];
    e.end_x = par.num[2];
    e.end_y = par.num[3];
    AddEntNoJWS(EntTypeLine, s.EntLineN - 1);
}

void TJwTrans::AddEnkoJWS() {
    TJwsData& s = *P_JWS;
    TEntJwwEnko& e = s.EntEnko[static_cast<size_t>(s.EntEnkoN++)];
    SetAttrFromPara(e.att);
    e.start_x = par.num[0];
    e.start_y = par.num[1];
    e.dHankei = par.num[2];
    e.radKaishiKaku = DegToRad(par.num[3]);
    e.radEnkoKaku = DegToRad(par.num[4]);
    e.radKatamukiKaku = DegToRad(par.num[5]);
    e.dHenpeiRitsu = par.num[6];
    e.bZenEnFlg = NearestU32(par.num[7]);
    AddEntNoJWS(EntTypeEnko, s.EntEnkoN - 1);
}

void TJwTrans::AddTenJWS() {
    TJwsData& s = *P_JWS;
    TEntJwwTen& e = s.EntTen[static_cast<size_t>(s.EntTenN++)];
    SetAttrFromPara(e.att);
    e.start_x = par.num[0];
    e.start_y = par.num[1];
    e.bKariten = NearestU32(par.num[2]);
    e.nCode = NearestU32(par.num[3]);
    e.radKaitenKaku = par.num[4];
    e.dBairitsu = par.num[5];
    AddEntNoJWS(EntTypeTen, s.EntTenN - 1);
}

void TJwTrans::AddMojiJWS() {
    TJwsData& s = *P_JWS;
    TEntJwwMoji& e = s.EntMoji[static_cast<size_t>(s.EntMojiN++)];
    SetAttrFromPara(e.att);
    e.start_x = par.num[0];
    e.start_y = par.num[1];
    e.end_x = par.num[2];
    e.end_y = par.num[3];
    e.nMojiShu = NearestU32(par.num[4]);
    e.dSizeX = par.num[5];
    e.dSizeY = par.num[6];
    e.dKankaku = par.num[7];
    e.degKakudo = par.num[8];
    e.strFontName = par.font;
    e.str = par.text;
    AddEntNoJWS(EntTypeMoji, s.EntMojiN - 1);
}

// ---- the old symbol document into a symbol document

namespace {

struct TTextTypeRow {
    uint16_t pen = 0, width = 0, height = 0, spacing = 0;
};

// Millimetres to tenths, halves to even; a value that does not fit gives 0.
uint16_t Tenths(double mm) {
    const double r = std::nearbyint(static_cast<double>(static_cast<long double>(mm) * 10.0L));
    if (!(r >= 0 && r <= 65535.0)) return 0;
    return static_cast<uint16_t>(r);
}

bool AllFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// The sweep e brought into 0..360 as the loops "add 360 while below 0, subtract 360 while above
// 360" leave it. Moderate values run the loops themselves; far values are reduced directly.
double NormaliseSweep(double e) {
    if (std::fabs(e) > 360.0 * 4096) {
        e = std::fmod(e, 360.0);
        if (e < 0) e += 360;
        return e;
    }
    while (e < 0)
        e = static_cast<double>(static_cast<long double>(e) + 360.0L);
    while (e > 360)
        e = static_cast<double>(static_cast<long double>(e) - 360.0L);
    return e;
}

// The image reference of a text with its width and height scaled by a; any other text unchanged.
Text ScaleImageText(Text s, double a) {
    if (s.compare(0, 10, u"^@BM%temp%") == 0) s = u"^@BM" + s.substr(10);
    if (s.compare(0, 4, u"^@BM") != 0) return s;
    const size_t c1 = s.find(u',');
    if (c1 == Text::npos) return s;
    const Text head = s.substr(0, c1);
    const Text rest = s.substr(c1 + 1);
    const size_t c2 = rest.find(u',');
    const Text widthField = rest.substr(0, c2);
    auto scaled = [a](const Text& field) {
        return RealToText(static_cast<double>(static_cast<long double>(TextToReal(field)) * a));
    };
    Text out = head + u"," + scaled(widthField);
    if (c2 == Text::npos) return out;
    const Text rest2 = rest.substr(c2 + 1);
    const size_t c3 = rest2.find(u',');
    out += u"," + scaled(rest2.substr(0, c3));
    if (c3 != Text::npos) out += u"," + rest2.substr(c3 + 1);
    return out;
}

} // namespace

void TJwTrans::JWKtoJWSobj() {
    TJwkData& k = *P_JWK;
    TJwsData& s = *P_JWS;

    std::array<TTextTypeRow, 12> types{};
    for (size_t n = 1; n <= 10; ++n) {
        const TJwcTextType& t = JwcTextTypes[n - 1];
        types[n] = {static_cast<uint16_t>(t.pen), Tenths(t.width), Tenths(t.height),
                    Tenths(t.spacing)};
    }
    par = TParams{};

    s.DataInit();
    s.Enthd.jwID = u"JwsData";
    s.Enthd.jwVer = 420;
    s.EntLgrp.assign(16, TEntJwwLayerGroup{});
    for (TEntJwwLayerGroup& g : s.EntLgrp)
        g.adScale = static_cast<double>(k.Enthd.scale);
    s.Enthd.BasePoint_x = s.Enthd.BasePoint_y = 0;
    s.Enthd.Mx1 = k.myMinWx;
    s.Enthd.My1 = k.myMinWy;
    s.Enthd.Mx2 = k.myMaxWx;
    s.Enthd.My2 = k.myMaxWy;

    // Walks go over the records the header announces and the arrays hold.
    const int32_t lines = k.WalkLineCount(), arcs = k.WalkArcCount();
    const int32_t texts = k.WalkMojiCount(), points = k.WalkTenCount();
    s.EntNo.assign(static_cast<size_t>(lines) + arcs + texts + points, TEntJwwNo{});
    s.EntLine.assign(static_cast<size_t>(lines), TEntJwwLine{});
    s.EntEnko.assign(static_cast<size_t>(arcs), TEntJwwEnko{});
    s.EntMoji.assign(static_cast<size_t>(texts), TEntJwwMoji{});
    s.EntTen.assign(static_cast<size_t>(points), TEntJwwTen{});

    const double a = static_cast<double>(1.0L / k.Enthd.scale);
    // The scaled value in extended precision: kept as a double (unrounded) and as a single (for
    // the grid).
    auto scaledD = [a](float v) { return static_cast<double>(static_cast<long double>(a) * v); };
    auto rounded = [this, a](float v) {
        return RoundKeta(static_cast<float>(static_cast<long double>(a) * v));
    };
    const long double halfStep = 0.5L / keta;

    auto layerAttr = [this](uint8_t lay) {
        par.attr[5] = lay & 15;
        par.attr[6] = lay >> 4;
    };

    // Rounds, snaps and tests the two ends of a line or a text's base line; false when it is
    // dropped.
    auto corners = [&](float x1, float y1, float x2, float y2) {
        double X1 = rounded(x1), Y1 = rounded(y1), X2 = rounded(x2), Y2 = rounded(y2);
        const double ux1 = scaledD(x1), uy1 = scaledD(y1), ux2 = scaledD(x2), uy2 = scaledD(y2);
        const double dx = static_cast<double>(std::fabs(static_cast<long double>(ux2) - ux1));
        const double dy = static_cast<double>(std::fabs(static_cast<long double>(uy2) - uy1));
        if (dx <= seido && dx < dy) X2 = X1;
        if (dy <= seido && dy < dx) Y2 = Y1;
        if (std::fabs(static_cast<long double>(X2) - X1) <= 1e-12L &&
            std::fabs(static_cast<long double>(Y2) - Y1) <= 1e-12L) {
            if (!lzero && dx < halfStep && dy < halfStep) return false;
            X1 = RoundE12(ux1);
            Y1 = RoundE12(uy1);
            X2 = RoundE12(ux2);
            Y2 = RoundE12(uy2);
        }
        if (!AllFinite({X1, Y1, X2, Y2})) return false;
        par.num[0] = X1;
        par.num[1] = Y1;
        par.num[2] = X2;
        par.num[3] = Y2;
        return true;
    };

    for (int32_t i = 0; i < lines; ++i) {
        const TEntJwcLine& l = k.EntLine[static_cast<size_t>(i)];
        par.attr[1] = CurveNoFromFlag(l.flg2);
        par.attr[2] = l.typ;
        par.attr[3] = JwcPenColor(l.col);
        par.attr[4] = 0;
        layerAttr(l.lay);
        par.attr[7] = LineSFlg(l.flg1, l.flg2, l.flg3);
        if (corners(l.x1, l.y1, l.x2, l.y2)) AddLineJWS();
    }

    for (int32_t i = 0; i < arcs; ++i) {
        const TEntJwcArc2& c = k.EntArc[static_cast<size_t>(i)];
        par.attr[1] = 0;
        par.attr[2] = c.typ;
        par.attr[3] = JwcPenColor(c.col);
        par.attr[4] = 0;
        layerAttr(c.lay);
        par.attr[7] = ArcSFlg(c.flg1, c.flg2, c.flg3);
        const double X = rounded(c.x), Y = rounded(c.y);
        double R = rounded(c.r);
        if (std::fabs(R) <= 1e-12) {
            const double ur = scaledD(c.r);
            if (!lzero && halfStep > std::fabs(static_cast<long double>(ur))) continue;
            R = ur;
        }
        double e = static_cast<double>(static_cast<long double>(c.et) - c.st);
        if (!std::isfinite(e)) continue;
        e = NormaliseSweep(e);
        double full = 0;
        if (std::fabs(e) < 1e-14 || std::fabs(e - 360) < 1e-14) {
            full = 1;
            e = 360;
        }
        const double start = RoundByFactor(c.st, 1e6);
        const double sweep = RoundByFactor(static_cast<float>(e), 1e6);
        const double tilt = RoundByFactor(c.tt, 1e6);
        const double flat = RoundByFactor(c.h, 1e6);
        if (!AllFinite({X, Y, R, start, sweep, tilt, flat})) continue;
        par.num = {X, Y, R, start, sweep, tilt, flat, full};
        AddEnkoJWS();
    }

    par.font = mojiFont;
    for (int32_t i = 0; i < texts; ++i) {
        const TEntJwcMoji2& m = k.EntMoji[static_cast<size_t>(i)];
        // A type number outside the table behaves as the empty row.
        const TTextTypeRow row = m.no < types.size() ? types[m.no] : TTextTypeRow{};
        par.attr[1] = 0;
        par.attr[2] = 1;
        par.attr[3] = JwcPenColor(row.pen);
        par.attr[4] = 1;
        layerAttr(m.lay);
        par.attr[7] = MojiSFlg(m.flg1, m.flg2);
        if (!corners(m.x1, m.y1, m.x2, m.y2)) continue;
        par.num[4] = m.no;
        par.num[5] = static_cast<double>(row.width * 0.1L);
        par.num[6] = static_cast<double>(row.height * 0.1L);
        par.num[7] = static_cast<double>(row.spacing * 0.1L);
        const double angle =
            VectorAngle(static_cast<double>(static_cast<long double>(par.num[2]) - par.num[0]),
                        static_cast<double>(static_cast<long double>(par.num[3]) - par.num[1]));
        double deg =
            RoundDigits(2, 2, static_cast<double>(static_cast<long double>(angle) * 180.0L / PiL));
        while (deg < 0)
            deg += 360;
        while (deg >= 360)
            deg -= 360;
        par.num[8] = deg;
        par.text = ScaleImageText(m.s, a);
        AddMojiJWS();
    }

    for (int32_t i = 0; i < points; ++i) {
        const TEntJwcTen& t = k.EntTen[static_cast<size_t>(i)];
        par.attr[1] = 0;
        par.attr[2] = 1;
        par.attr[3] = JwcPenColor(t.col);
        par.attr[4] = 0;
        layerAttr(t.lay);
        par.attr[7] = TenSFlg(t.flg1, t.flg2);
        const double X = rounded(t.x), Y = rounded(t.y);
        if (!AllFinite({X, Y})) continue;
        par.num = {X, Y, 0, 0, 0, 1.0};
        AddTenJWS();
    }

    par = TParams{};
}

} // namespace tarnuk
