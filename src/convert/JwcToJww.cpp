// The old drawing (.jwc) into a drawing document (.jww): the drawing header with its packed
// settings, the layer groups and layers from the old ones, the fixed tables, and the entities of
// the old-format driver moved so that the centre of the paper becomes the origin.

#include <array>
#include <cmath>
#include <cstdint>
#include <span>

#include "convert/JwTrans.h"
#include "convert/OldToArchive.h"
#include "core/PaperSize.h"
#include "docs/JwcData.h"
#include "docs/JwwData.h"

namespace tarnuk {

namespace {

// A whole number as a 32-bit field holds it: the value modulo 2^32. A value that is not finite
// gives 0. Exact for every finite double (fmod is exact).
uint32_t Wrap32(double v) {
    if (!std::isfinite(v)) return 0;
    double r = std::fmod(v, 4294967296.0);
    if (r < 0) r += 4294967296.0;
    return static_cast<uint32_t>(r);
}

// The packings of the dimension settings: t = v x 10, brought into range, rounded to the nearest
// integer with halves to even.
double Tenfold(float v) {
    return static_cast<double>(v) * 10.0;
}
// D: a negative value counts from 1000; at most 999.
uint32_t PackD(float v) {
    double t = Tenfold(v);
    if (t < 0) t += 1000;
    if (t > 999) t = 999;
    return Wrap32(std::nearbyint(t));
}
// L: 0 to 999.
uint32_t PackL(float v) {
    double t = Tenfold(v);
    if (t < 0) t = 0;
    if (t > 999) t = 999;
    return Wrap32(std::nearbyint(t));
}
// A: 1 to 800.
uint32_t PackA(float v) {
    double t = Tenfold(v);
    if (t < 1) t = 1;
    if (t > 800) t = 800;
    return Wrap32(std::nearbyint(t));
}

// A sum of the form a + b x 1000 + ... computed modulo 2^32, as the 32-bit field stores it.
int32_t Packed(uint32_t v) {
    return static_cast<int32_t>(v);
}
int32_t Packed(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// A state from the old search and display bits: searchable gives 2 (3 for the write entry),
// else shown 1, hidden 0.
int32_t State(uint8_t srchF, uint8_t dispF, bool write) {
    if (srchF & 0x01) return write ? 3 : 2;
    return dispF != 0 ? 1 : 0;
}
// Protection: bit 0x02 protects, with 0x04 as well fully.
int32_t Protection(uint8_t srchF) {
    if (!(srchF & 0x02)) return 0;
    return (srchF & 0x04) ? 2 : 1;
}

// Windows colour value: red in the low byte.
constexpr int32_t Rgb(int32_t r, int32_t g, int32_t b) {
    return r + 256 * g + 65536 * b;
}

struct TPen {
    int32_t onBlack, onLight, print;
    int32_t width, printWidth;
    double radius;
};
constexpr std::array<TPen, 10> kPens{{
    {Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(255, 255, 255), 1, 1, 0.18},
    {Rgb(0, 255, 255), Rgb(0, 192, 192), Rgb(0, 255, 255), 1, 1, 0.2},
    {Rgb(255, 255, 255), Rgb(0, 0, 0), Rgb(0, 0, 0), 1, 2, 0.3},
    {Rgb(0, 255, 0), Rgb(0, 192, 0), Rgb(0, 255, 0), 1, 3, 0.4},
    {Rgb(255, 255, 0), Rgb(192, 192, 0), Rgb(255, 255, 0), 1, 4, 0.5},
    {Rgb(192, 0, 192), Rgb(192, 0, 192), Rgb(255, 0, 255), 1, 5, 0.5},
    {Rgb(32, 32, 255), Rgb(0, 0, 255), Rgb(0, 0, 255), 2, 6, 0.5},
    {Rgb(0, 128, 128), Rgb(0, 128, 128), Rgb(0, 128, 128), 3, 7, 0.5},
    {Rgb(160, 0, 0), Rgb(255, 0, 128), Rgb(255, 0, 0), 5, 8, 0.5},
    {Rgb(128, 128, 128), Rgb(192, 192, 192), Rgb(128, 128, 128), 1, 1, 0.18},
}};

// Patterns as stored: the 32 bits of the pattern in the signed field.
constexpr int32_t Bits(uint32_t pattern) {
    return static_cast<int32_t>(pattern);
}

constexpr std::array<TEntJwwLineTypeNo, 8> kDashTypes{{
    {Bits(0x99999999), 4, 1, 10},
    {Bits(0xC3C3C3C3), 8, 1, 10},
    {Bits(0xE7E7E7E7), 8, 1, 10},
    {Bits(0xF99FF99F), 16, 1, 10},
    {Bits(0xFFF99FFF), 32, 1, 10},
    {Bits(0xF24FF24F), 16, 1, 10},
    {Bits(0xFFF24FFF), 32, 1, 10},
    {Bits(0x22222222), 4, 1, 10},
}};

constexpr std::array<TEntJwwRandomLineNo, 5> kRandomLines{{
    {Bits(0xCCB2B32A), 1, 3, 1, 5},
    {Bits(0xCCB2B32A), 1, 4, 1, 10},
    {Bits(0xCCB2B32A), 2, 5, 2, 15},
    {Bits(0xCCB2B32A), 2, 6, 2, 20},
    {Bits(0xCCB2B32A), 2, 7, 2, 25},
}};

constexpr std::array<TEntJwwLineTypeNo, 4> kWideDashTypes{{
    {Bits(0xFFF99FFF), 32, 2, 20},
    {Bits(0xFFF24FFF), 32, 2, 20},
    {Bits(0xFFFE7FFF), 32, 2, 20},
    {Bits(0xFFFE7FFF), 32, 4, 40},
}};

struct TNamedColor {
    const char16_t* name;
    int32_t color;
};
// Entries 1..16 of the named colours.
constexpr std::array<TNamedColor, 16> kNamedColors{{
    {u"black", 0x000000},
    {u"red", 0x0000FF},
    {u"green", 0x00FF00},
    {u"blue", 0xFF0000},
    {u"yellow", 0x00FFFF},
    {u"magenta", 0xFF00FF},
    {u"cyan", 0xFFFF00},
    {u"white", 0xFFFFFF},
    {u"deeppink", 0x8000C0},
    {u"brown", 0x4080C0},
    {u"orange", 0x0080FF},
    {u"lightgreen", 0x80C080},
    {u"lightblue", 0xFF8000},
    {u"lavender", 0xFF4080},
    {u"lightgray", 0xC0C0C0},
    {u"darkgray", 0x808080},
}};

struct TNamedLineType {
    const char16_t* name;
    uint32_t pattern;
    int32_t dots, printPitch, segments;
    std::array<double, 10> pitches;
};
// Entries 1..16 of the named line types.
constexpr std::array<TNamedLineType, 16> kNamedLineTypes{{
    {u"continuous", 0xFFFFFFFF, 32, 10, 0, {}},
    {u"dashed", 0xFE3FFE3F, 16, 15, 2, {6, 1.5}},
    {u"dashed spaced", 0xF00FF00F, 16, 24, 2, {6, 6}},
    {u"long dashed dotted", 0xFFFBBFFF, 32, 15, 4, {12, 1.5, 0.25, 1.5}},
    {u"long dashed double-dotted", 0xFFEEEFFF, 32, 17, 6, {12, 1.5, 0.25, 1.5, 0.25, 1.5}},
    {u"long dashed triplicate-dotted",
     0xFFBBBBFF,
     32,
     19,
     8,
     {12, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5}},
    {u"dotted", 0x10101010, 8, 7, 2, {0.25, 1.5}},
    {u"chain", 0xFFFDBFFF, 32, 19, 4, {12, 1.5, 3.5, 1.5}},
    {u"chain double dash", 0xFFF6DFFF, 32, 24, 6, {12, 1.5, 3.5, 1.5, 3.5, 1.5}},
    {u"dashed dotted", 0xFFE083FF, 32, 9, 4, {6, 1.5, 0.25, 1.5}},
    {u"double-dashed dotted", 0xFC7FF11F, 32, 17, 6, {6, 1.5, 6, 1.5, 0.25, 1.5}},
    {u"dashed double-dotted ", 0xFF8421FF, 32, 11, 6, {6, 1.5, 0.25, 1.5, 0.25, 1.5}},
    {u"double-dashed double-dotted", 0xF8FF888F, 32, 19, 8, {6, 1.5, 6, 1.5, 0.25, 1.5, 0.25, 1.5}},
    {u"dashed triplicate-dotted", 0xFE10843F, 32, 13, 8, {6, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5}},
    {u"double-dashed triplicate-dotted",
     0xF9FF249F,
     32,
     20,
     10,
     {6, 1.5, 6, 1.5, 0.25, 1.5, 0.25, 1.5, 0.25, 1.5}},
    {u"undefined", 0xFFFFFFFF, 32, 10, 0, {}},
}};

// A text type of the source's table; a number past the table takes an empty type (sizes 0,
// pen 0), as the texts of the conversion do.
TEntJwcMojiType TextType(const TJwcData& c, int64_t no) {
    if (no < 0 || static_cast<uint64_t>(no) >= c.EntMjtp.size()) return TEntJwcMojiType{};
    return c.EntMjtp[static_cast<size_t>(no)];
}

double Tenth(uint16_t v) {
    return static_cast<double>(v * 0.1L);
}

// The memo: comment1, and comment2 on a line of its own when it holds more than blanks and
// control characters.
Text Memo(const TEntJwcHeader& h) {
    bool content = false;
    for (char16_t ch : h.comment2)
        if (ch > 0x20) content = true;
    return content ? h.comment1 + u"\r\n" + h.comment2 : h.comment1;
}

void SetHeader(const TJwcData& c, TEntJwwHeader& d, double w, double hgt) {
    const TEntJwcHeader& h = c.Enthd;
    d.jwID = u"JwwData.";
    d.jwVer = 420;
    d.strMemo = Memo(h);
    d.nZumen = h.psize;
    d.nWriteGLay = h.wLayNo / 16;
    d.lnSunpou1 = Packed(int64_t{h.curMlcol} * 11 + int64_t{h.curMpcol} * 100 +
                         int64_t{h.mvKeta} * 1000 + int64_t{h.mvUnit} * 10000 +
                         int64_t{h.typLside} * 100000 + int64_t{h.curMfno} * 1000000);
    d.lnSunpou2 = Packed(PackD(h.mvDist) + PackD(h.mtDist) * 1000u);
    d.lnSunpou3 = Packed(PackL(h.arLen) + PackA(h.arAng) * 1000u);
    d.lnSunpou4 = Packed(int64_t{h.locMR} * 1000000 + int64_t{h.flgMconma} * 10000000 +
                         int64_t{h.flgMzeros} * 100000000);
    d.lnSunpou5 = 4000;
    d.nMaxDrawWid = 100;
    d.DPPrtGenten_x = d.DPPrtGenten_y = 0;
    d.dPrtBairitsu = 1.0;
    d.nPrtSet = 0;
    d.nMemoriMode = h.gridScale > 0 ? 1 : 0;
    d.dMemoriHyoujiMin = 5.0;
    d.dMemoriX = h.gridX;
    d.dMemoriY = h.gridY;
    d.DpMemoriKjTen_x = static_cast<double>(h.gridOrgX) - w / 2;
    d.DpMemoriKjTen_y = static_cast<double>(h.gridOrgY) - hgt / 2;
    d.dKageLevel = h.hiTaka;
    d.dKageIdo = h.hiIdo;
    d.nKage9_15JiFlg = 0;
    d.dKabeKageLevel = 0;
    d.dTenkuuZuLevel = 0;
    d.dTenkuuZuEnkoR = 50.0;
    d.nMMTani3D = 0;
    d.adFukusenSuuchi.fill(0);
    d.adFukusenSuuchi[0] = h.dlinDistB;
    for (size_t i = 1; i <= 5; ++i)
        d.adFukusenSuuchi[i] = h.dlinDist[i];
    d.dRyougawaFukusenTomeDe = 0;
    d.lnDrawTime = h.drawtime;
    const TEntJwcMojiType current = TextType(c, h.curFno);
    d.dMojiSizeX = Tenth(current.width);
    d.dMojiSizeY = Tenth(current.height);
    d.dMojiKankaku = Tenth(current.dist);
    d.nMojiColor = TJwTrans::JwcPenColor(current.penNo);
    d.nMojiShu = h.curFno;
    d.dMojiSeiriGyouKan = 0;
    d.dMojiSeiriSuu = h.s1len;
    d.nMojiKijunZureOn = 0;
    d.adMojiKijunZureX0 = h.sOfsetXL;
    d.adMojiKijunZureX1 = h.sOfsetXM;
    d.adMojiKijunZureX2 = h.sOfsetXR;
    d.adMojiKijunZureY0 = h.sOfsetYD;
    d.adMojiKijunZureY1 = h.sOfsetYM;
    d.adMojiKijunZureY2 = h.sOfsetYT;
}

// Groups and layers from the source's; an entry the source's table lacks takes the one of a new
// old drawing.
void SetLayers(const TJwcData& c, TJwwData& d) {
    TJwcData fresh;
    fresh.DataDefaultSet();
    d.EntLgrp.assign(kJwwLayerGroups, TEntJwwLayerGroup{});
    d.EntLay.assign(kJwwLayers, TEntJwwLayer{});
    for (size_t g = 0; g < kJwwLayerGroups; ++g) {
        const TEntJwcLayerGroup& s = g < c.EntLgrp.size() ? c.EntLgrp[g] : fresh.EntLgrp[g];
        TEntJwwLayerGroup& e = d.EntLgrp[g];
        e.anGLay = State(s.srchF, s.dispF, static_cast<int64_t>(g) == d.Enthd.nWriteGLay);
        e.anGLayProtect = Protection(s.srchF);
        e.anWriteLay = s.w_lay & 15;
        e.adScale = s.scale;
        e.aStrGLayName = s.name;
        for (size_t j = 0; j < 16; ++j) {
            const size_t at = g * 16 + j;
            const TEntJwcLayer& l = at < c.EntLay.size() ? c.EntLay[at] : fresh.EntLay[at];
            TEntJwwLayer& f = d.EntLay[at];
            f.aanLay = State(l.srchF, l.dispF, static_cast<int32_t>(j) == e.anWriteLay);
            f.aanLayProtect = Protection(l.srchF);
            f.aStrLayName = l.name;
        }
    }
}

void SetFixedTables(const TJwcData& c, TJwwData& d, int32_t bkColor) {
    d.EntCol.assign(kPens.size(), TEntJwwColorNo{});
    for (size_t i = 0; i < kPens.size(); ++i) {
        const TPen& p = kPens[i];
        d.EntCol[i] = {bkColor == 1 ? p.onBlack : p.onLight, p.width, p.print, p.printWidth,
                       p.radius};
    }
    d.EntLtp1.assign(kDashTypes.begin(), kDashTypes.end());
    d.EntLtp2.assign(kRandomLines.begin(), kRandomLines.end());
    d.EntLtp3.assign(kWideDashTypes.begin(), kWideDashTypes.end());

    d.EntMoj.assign(kJwwTextTypes, TEntJwwMojiType{});
    for (size_t i = 0; i < kJwwTextTypes; ++i) {
        const TEntJwcMojiType t = TextType(c, static_cast<int64_t>(i) + 1);
        d.EntMoj[i] = {Tenth(t.width), Tenth(t.height), Tenth(t.dist),
                       TJwTrans::JwcPenColor(t.penNo)};
    }

    d.EntColS.assign(kJwwNamedColors, TEntJwwColorExNo{0, 18, Text(), 0, 18, 0.18});
    for (size_t k = 0; k < kNamedColors.size(); ++k) {
        TEntJwwColorExNo& e = d.EntColS[k + 1];
        e.astrUDColorName = kNamedColors[k].name;
        e.aPenColor = e.aPrtPenColor = kNamedColors[k].color;
    }

    TEntJwwLineTypeExNo blank;
    blank.anTokushuSenUintDot = 32;
    blank.anTokushuSenPich = 1;
    blank.anPrtTokushuSenPich = 10;
    d.EntLtpS.assign(kJwwNamedLineTypes, blank);
    for (size_t k = 0; k < kNamedLineTypes.size(); ++k) {
        const TNamedLineType& t = kNamedLineTypes[k];
        TEntJwwLineTypeExNo& e = d.EntLtpS[k + 1];
        e.astrUDLTypeName = t.name;
        e.alLType = Bits(t.pattern);
        e.anTokushuSenUintDot = t.dots;
        e.anPrtTokushuSenPich = t.printPitch;
        e.anUDLTypeSegment = t.segments;
        e.aadUDLTypePitch = t.pitches;
    }
}

} // namespace

void TJwTrans::JWCtoJWWobj() {
    const TJwcData& c = *P_JWC;
    TJwwData& d = *P_JWW;
    d.DataInit();
    double w = 0, h = 0;
    GetPaperSize(c.Enthd.psize, w, h);
    SetHeader(c, d.Enthd, w, h);
    SetLayers(c, d);
    SetFixedTables(c, d, bkColor);

    TOldConversion settings;
    settings.textTypes = c.EntMjtp;
    settings.virtualPoints = true;
    settings.moveOrigin = true;
    settings.moveX = -w / 2;
    settings.moveY = -h / 2;
    settings.roundE12 = true;
    ConvertOldEntities(*this, c, d, settings);
}

} // namespace tarnuk
