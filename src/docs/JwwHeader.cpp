// The .jww header: signature, version, memo, then the drawing settings and tables in file order.
// Fields were added at versions 223, 225, 230, 231, 300 and 420; from 600 the print value packs
// the print resolution.

#include <cmath>

#include "core/IoError.h"
#include "core/NumberText.h"
#include "core/TextUtil.h"
#include "docs/ArchiveRecords.h"
#include "docs/JwwData.h"

namespace tarnuk {

namespace {

// The eight characters of "JwwData." without the terminator of the string literal, so the version
// follows the signature directly.
constexpr size_t kSignatureSize = 8;
// Both ends are accepted: 220 and 700 pass, 219 and 701 are refused. FileCheck tests the same two
// numbers as literals, so a change to the range has to be made there too.
constexpr int32_t kMinVersion = 220;
constexpr int32_t kMaxVersion = 700;

// Each constant is the first version that holds its fields. ReadHeader and WriteHeader must test
// them in the same way, since one field more or less shifts the rest of the file.
constexpr int32_t kVerEye = 223;
constexpr int32_t kVerDimValues = 225;
constexpr int32_t kVerSolidColor = 230;
constexpr int32_t kVerZoomJumps8 = 231;
constexpr int32_t kVerSkyMap = 300;
constexpr int32_t kVerNamedTables = 420;
constexpr int32_t kVerPrintDpi = 600;

// Reads a header field; reads are not checked one by one: a field the file ends in keeps the
// bytes it had for those not delivered.
template <class T>
void In(ByteReader& r, T& v) {
    r.Get(v);
}

// Replaces NaN and both infinities; zero and negative values pass through.
double FiniteOr(double v, double fallback) {
    return std::isfinite(v) ? v : fallback;
}

// The absolute value, kept within 1e-10 .. 1e10; a NaN passes unchanged.
double SizeOut(double v) {
    // The sign is dropped before the limits are applied, so -3 gives 3 and 0 gives 1e-10. A NaN
    // fails both comparisons, which is why it comes out as it went in.
    v = std::fabs(v);
    if (v < 1e-10) return 1e-10;
    if (v > 1e10) return 1e10;
    return v;
}

// A value outside 24 bits becomes 0 instead of the nearest limit: -1 and 0x1000000 both give 0.
int32_t ColorOut(int32_t c) {
    return c < 0 || c > 0xFFFFFF ? 0 : c;
}

// Needs lo <= hi. With the limits 1 and 16, 0 gives 1 and 20 gives 16.
int32_t ClampOut(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

// An empty name counts as blank too.
bool IsBlankName(const Text& name) {
    return StripBlanks(name).empty();
}

// Written in place of a line pattern of 0. The cast is needed because the literal does not fit a
// signed 32-bit value; the result is -1.
constexpr int32_t kAllOnes = static_cast<int32_t>(0xFFFFFFFFu);
constexpr int32_t kReplacedPattern = static_cast<int32_t>(0xC3C3C3C3u);

} // namespace

// Reads from the reader's current position; the order of the statements is the file format. A
// wrong signature, a version out of range or a short file throws EIoError, and what was read until
// then stays in Enthd and the tables. Enthd itself is not reset here, so fields that an older
// version lacks keep their earlier values; FileHeaderIn and ReadFile call DataInit first for that
// reason.
void TJwwData::ReadHeader(ByteReader& r) {
    // The tables get their full size before the first read. The range loops below take the number
    // of entries to read from these sizes, so a wrong size would misplace the fields after it.
    // Named colours and line types keep these fresh entries when the version is below 420.
    EntLgrp.assign(kJwwLayerGroups, TEntJwwLayerGroup{});
    EntLay.assign(kJwwLayers, TEntJwwLayer{});
    EntCol.assign(kJwwPens, TEntJwwColorNo{});
    EntLtp1.assign(kJwwDashTypes, TEntJwwLineTypeNo{});
    EntLtp2.assign(kJwwRandomLines, TEntJwwRandomLineNo{});
    EntLtp3.assign(kJwwWideDashTypes, TEntJwwLineTypeNo{});
    EntMoj.assign(kJwwTextTypes, TEntJwwMojiType{});
    EntColS.assign(kJwwNamedColors, TEntJwwColorExNo{});
    EntLtpS.assign(kJwwNamedLineTypes, TEntJwwLineTypeExNo{});
    TEntJwwHeader& h = Enthd;

    // 1, 2: signature and version.
    uint8_t sig[kSignatureSize] = {};
    r.GetBytes(sig, kSignatureSize);
    h.jwID = AnsiBytesToText(std::span<const uint8_t>(sig, kSignatureSize));
    if (h.jwID != u"JwwData.") throw EIoError("JWW-Header Error");
    // The version decides which fields follow, so it is checked before anything that depends on it
    // is read.
    In(r, h.jwVer);
    if (h.jwVer < kMinVersion || h.jwVer > kMaxVersion) throw EIoError("JWW-Version Error");
    const int32_t ver = h.jwVer;

    // 3: the memo, as stored.
    h.strMemo = ReadMfcString(r, MojiEncode);
    // 4, 5: paper, write group, layer groups with their layers.
    In(r, h.nZumen);
    In(r, h.nWriteGLay);
    // The states of a group's 16 layers follow the group's own four values directly; the names of
    // layers and groups come much later, in two separate runs.
    for (size_t g = 0; g < kJwwLayerGroups; ++g) {
        TEntJwwLayerGroup& lg = EntLgrp[g];
        In(r, lg.anGLay);
        In(r, lg.anWriteLay);
        In(r, lg.adScale);
        In(r, lg.anGLayProtect);
        for (size_t l = 0; l < 16; ++l) {
            // EntLay is one flat table with 16 layers to a group: layer 5 of group 3 is entry 53.
            TEntJwwLayer& ly = EntLay[g * 16 + l];
            In(r, ly.aanLay);
            In(r, ly.aanLayProtect);
        }
    }
    // 6..9: reserved, dimension settings, reserved, line width.
    r.Skip(56);
    for (int32_t* v : {&h.lnSunpou1, &h.lnSunpou2, &h.lnSunpou3, &h.lnSunpou4, &h.lnSunpou5})
        In(r, *v);
    // Skipped without being kept; WriteHeader puts four zero bytes here.
    r.Skip(4);
    In(r, h.nMaxDrawWid);
    {
        // The stored width stays in nMaxDrawWid, and that is the value WriteHeader puts out; the
        // flag and nMaxDrawWidBak are derived from it here. From -101 down the flag is set: -450
        // gives -50, -250 gives 50, and -101 or -350, outside both ranges, gives -100. Above that
        // the flag is off and the value is copied, so 5 stays 5 and -100 stays -100.
        const int32_t v = h.nMaxDrawWid;
        h.bSenHaba100 = false;
        h.nMaxDrawWidBak = v;
        if (v <= -101) {
            h.bSenHaba100 = true;
            if (v >= -500 && v <= -401)
                h.nMaxDrawWidBak = 400 + v; // 400 - |v|
            else if (v >= -300 && v <= -201)
                h.nMaxDrawWidBak = -v - 200; // |v| - 200
            else
                h.nMaxDrawWidBak = -100;
        }
    }
    // 10: print origin and scale, grid.
    In(r, h.DPPrtGenten_x);
    In(r, h.DPPrtGenten_y);
    In(r, h.dPrtBairitsu);
    In(r, h.nPrtSet);
    In(r, h.nMemoriMode);
    for (double* v :
         {&h.dMemoriHyoujiMin, &h.dMemoriX, &h.dMemoriY, &h.DpMemoriKjTen_x, &h.DpMemoriKjTen_y})
        In(r, *v);
    // 11, 12: layer names, then layer-group names.
    for (TEntJwwLayer& ly : EntLay)
        ly.aStrLayName = ReadMfcStringClean(r, MojiEncode);
    // The group names start only after the last layer name of the last group. Strings vary in
    // length, so the fields from here on have no fixed offset and can be reached only by reading
    // what comes before.
    for (TEntJwwLayerGroup& lg : EntLgrp)
        lg.aStrGLayName = ReadMfcStringClean(r, MojiEncode);
    // 13, 14: shadows, sky map.
    In(r, h.dKageLevel);
    In(r, h.dKageIdo);
    In(r, h.nKage9_15JiFlg);
    In(r, h.dKabeKageLevel);
    // Below version 300 the file goes straight on to the view, and these two fields keep what they
    // had.
    if (ver >= kVerSkyMap) {
        In(r, h.dTenkuuZuLevel);
        In(r, h.dTenkuuZuEnkoR);
    }
    // 15, 16: view, zoom jumps.
    In(r, h.nMMTani3D);
    for (double* v : {&h.dBairitsu, &h.DPGenten_x, &h.DPGenten_y, &h.dHanniBairitsu,
                      &h.DPHanniGenten_x, &h.DPHanniGenten_y})
        In(r, *v);
    // The two layouts differ in more than the count: from version 231 each of eight jumps carries
    // a layer group, and eight further values follow.
    if (ver >= kVerZoomJumps8) {
        for (size_t i = 0; i < 8; ++i) {
            In(r, h.dZoomJumpBairitsu[i]);
            In(r, h.DPZoomJumpGenten_x[i]);
            In(r, h.DPZoomJumpGenten_y[i]);
            In(r, h.nZoomJumpGLay[i]);
        }
        In(r, h.dDm11);
        In(r, h.dDm12);
        In(r, h.dDm13);
        In(r, h.lnDm1);
        In(r, h.dDm21);
        In(r, h.dDm22);
        In(r, h.dMojiBG);
        In(r, h.nMojiBG);
    } else {
        // The older layout fills jumps 0..3 and has no layer groups; jumps 4..7, the layer groups
        // and the values read in the other branch are left alone.
        for (size_t i = 0; i < 4; ++i) {
            In(r, h.dZoomJumpBairitsu[i]);
            In(r, h.DPZoomJumpGenten_x[i]);
            In(r, h.DPZoomJumpGenten_y[i]);
        }
    }
    // 17: parallel lines.
    for (double& v : h.adFukusenSuuchi)
        In(r, v);
    In(r, h.dRyougawaFukusenTomeDe);
    // 18, 19: screen pens, print pens.
    for (TEntJwwColorNo& c : EntCol) {
        In(r, c.aPenColor);
        In(r, c.anPenWidth);
    }
    // The print values of the pens start after the screen values of the last pen, so this loop
    // cannot be merged with the one above.
    for (TEntJwwColorNo& c : EntCol) {
        In(r, c.aPrtPenColor);
        In(r, c.anPrtPenWidth);
        In(r, c.adPrtTenHankei);
    }
    // 20..22: line types.
    for (TEntJwwLineTypeNo& t : EntLtp1) {
        In(r, t.alLType);
        In(r, t.anTokushuSenUintDot);
        In(r, t.anTokushuSenPich);
        In(r, t.anPrtTokushuSenPich);
    }
    // These entries have five values where the tables before and after have four, with a second
    // width between the two pitches.
    for (TEntJwwRandomLineNo& t : EntLtp2) {
        In(r, t.alLType);
        In(r, t.anRandSenWide);
        In(r, t.anTokushuSenPich);
        In(r, t.anPrtRandSenWide);
        In(r, t.anPrtTokushuSenPich);
    }
    for (TEntJwwLineTypeNo& t : EntLtp3) {
        In(r, t.alLType);
        In(r, t.anTokushuSenUintDot);
        In(r, t.anTokushuSenPich);
        In(r, t.anPrtTokushuSenPich);
    }
    // 23, 24: drawing and print switches, the packed print value.
    for (int32_t* v :
         {&h.nDrawGamenTen, &h.nDrawPrtTen, &h.nBitMapFirstDraw, &h.nGyakuDraw, &h.nGyakuSearch,
          &h.nColorPrint, &h.nLayJunPrint, &h.nColJunPrint, &h.nPrtRenzoku, &h.nPrtKyoutsuuGray})
        In(r, *v);
    {
        // A packed 6001 gives a resolution of 600 and a switch of 1; a plain 1 gives 0 and 1. A
        // negative value makes both parts negative or zero: -13 gives -1 and -3, which WriteHeader
        // replaces when it packs them again.
        int32_t p = 0;
        In(r, p);
        // Both by division truncating toward zero, for every version.
        h.nPrtDpi = p / 10;
        h.nPrtDispOnlyNonDraw = p % 10;
    }
    // 25..27: eye point, dimension values, solid colour.
    if (ver >= kVerEye) {
        for (int32_t* v :
             {&h.lnDrawTime, &h.nEyeInit, &h.dEye_H_Ichi_1, &h.dEye_H_Ichi_2, &h.dEye_H_Ichi_3})
            In(r, *v);
        for (double* v : {&h.dEye_Z_Ichi_1, &h.dEye_Y_Ichi_1, &h.dEye_Z_Ichi_2, &h.dEye_Y_Ichi_2,
                          &h.dEye_V_Ichi_3})
            In(r, *v);
    }
    if (ver >= kVerDimValues) {
        for (double* v : {&h.dSenNagasaSnpou, &h.dBoxSunpouX, &h.dBoxSunpouY, &h.dEnHankeiSnpou})
            In(r, *v);
    }
    if (ver >= kVerSolidColor) {
        In(r, h.nSolidNinniColor);
        In(r, h.SolidColor);
    }
    // 28..31: named colours and named line types, each in two passes.
    if (ver >= kVerNamedTables) {
        // The first pass holds the screen colour and width of each entry; its name and print
        // values come in the second pass.
        for (TEntJwwColorExNo& c : EntColS) {
            In(r, c.aPenColor);
            In(r, c.anPenWidth);
        }
        for (TEntJwwColorExNo& c : EntColS) {
            c.astrUDColorName = ReadMfcStringClean(r, MojiEncode);
            In(r, c.aPrtPenColor);
            In(r, c.anPrtPenWidth);
            In(r, c.adPrtTenHankei);
        }
        for (TEntJwwLineTypeExNo& t : EntLtpS) {
            In(r, t.alLType);
            In(r, t.anTokushuSenUintDot);
            In(r, t.anTokushuSenPich);
            In(r, t.anPrtTokushuSenPich);
        }
        // The second pass goes back to the first entry for the names, segment counts and pitches.
        for (TEntJwwLineTypeExNo& t : EntLtpS) {
            t.astrUDLTypeName = ReadMfcStringClean(r, MojiEncode);
            In(r, t.anUDLTypeSegment);
            // The whole pitch array is stored whatever the segment count says, so the count never
            // decides how much is read.
            for (double& p : t.aadUDLTypePitch)
                In(r, p);
        }
    }
    // 32, 33: text types and the current text settings, sizes repaired when not finite.
    for (TEntJwwMojiType& m : EntMoj) {
        In(r, m.adMojiX);
        In(r, m.adMojiY);
        In(r, m.adMojiD);
        In(r, m.anMojiCol);
        // NaN has to be caught on reading, because SizeOut lets it through on writing. Sizes fall
        // back to 3 and the spacing to 0; finite values are kept even when zero or negative.
        m.adMojiX = FiniteOr(m.adMojiX, 3.0);
        m.adMojiY = FiniteOr(m.adMojiY, 3.0);
        m.adMojiD = FiniteOr(m.adMojiD, 0.0);
    }
    In(r, h.dMojiSizeX);
    In(r, h.dMojiSizeY);
    In(r, h.dMojiKankaku);
    // The current text settings get the same fallbacks as the text types.
    h.dMojiSizeX = FiniteOr(h.dMojiSizeX, 3.0);
    h.dMojiSizeY = FiniteOr(h.dMojiSizeY, 3.0);
    h.dMojiKankaku = FiniteOr(h.dMojiKankaku, 0.0);
    In(r, h.nMojiColor);
    In(r, h.nMojiShu);
    In(r, h.dMojiSeiriGyouKan);
    In(r, h.dMojiSeiriSuu);
    In(r, h.nMojiKijunZureOn);
    for (double* v : {&h.adMojiKijunZureX0, &h.adMojiKijunZureX1, &h.adMojiKijunZureX2,
                      &h.adMojiKijunZureY0, &h.adMojiKijunZureY1})
        In(r, *v);
    // The last header field. After it the reader stands where ReadFile goes on with the object
    // sections.
    In(r, h.adMojiKijunZureY2);
    // Checked once, after the last field: a file that ends anywhere before its end fails.
    if (r.RanShort()) throw EIoError(kFileIoError);
}

// The mirror of ReadHeader: a field added, moved or retyped in one must change in the other. The
// parameter ver, not Enthd.jwVer, selects the layout, so a drawing can go out in another version
// than it was read in; fields the target version lacks are left out. Values are limited on their
// way out while the tables in memory stay as they are.
bool TJwwData::WriteHeader(ByteWriter& w, int32_t ver) {
    // The loops below index up to these constants, so a shorter table would be read past its end.
    // The test comes before the first byte is written. A longer table is accepted, and its surplus
    // entries are not written.
    if (EntLgrp.size() < kJwwLayerGroups || EntLay.size() < kJwwLayers ||
        EntCol.size() < kJwwPens || EntLtp1.size() < kJwwDashTypes ||
        EntLtp2.size() < kJwwRandomLines || EntLtp3.size() < kJwwWideDashTypes ||
        EntMoj.size() < kJwwTextTypes || EntColS.size() < kJwwNamedColors ||
        EntLtpS.size() < kJwwNamedLineTypes)
        return false;
    const TEntJwwHeader& h = Enthd;
    const int32_t opt = FileOutOpt;
    // Names lose their line codes here. The memo bypasses this helper because its line break has a
    // meaning: SetMemoTexts splits it at the first CR LF.
    const auto name = [&](const Text& s) { WriteMfcString(w, StripLineCodes(s), opt); };

    // The one member this method changes; jwVer keeps its value even when ver differs.
    Enthd.jwID = u"JwwData.";
    w.PutBytes("JwwData.", kSignatureSize);
    w.Put(ver);
    WriteMfcString(w, h.strMemo, opt);
    w.Put(h.nZumen);
    w.Put(h.nWriteGLay);
    for (size_t g = 0; g < kJwwLayerGroups; ++g) {
        const TEntJwwLayerGroup& lg = EntLgrp[g];
        w.Put(lg.anGLay);
        w.Put(lg.anWriteLay);
        w.Put(lg.adScale);
        w.Put(lg.anGLayProtect);
        for (size_t l = 0; l < 16; ++l) {
            w.Put(EntLay[g * 16 + l].aanLay);
            w.Put(EntLay[g * 16 + l].aanLayProtect);
        }
    }
    // ReadHeader skips these 56 bytes, so they are not carried over from the file read but filled
    // with spaces.
    w.PutFill(0x20, 56);
    for (int32_t v : {h.lnSunpou1, h.lnSunpou2, h.lnSunpou3, h.lnSunpou4, h.lnSunpou5})
        w.Put(v);
    w.PutFill(0, 4);
    // Up to and including version 420, widths below -101 are flattened to -101; later versions get
    // them as they are. A width of -250 goes out as -101 for version 420 and as -250 for 600.
    w.Put(ver <= kVerNamedTables && h.nMaxDrawWid < -101 ? -101 : h.nMaxDrawWid);
    w.Put(h.DPPrtGenten_x);
    w.Put(h.DPPrtGenten_y);
    w.Put(h.dPrtBairitsu);
    w.Put(h.nPrtSet);
    w.Put(h.nMemoriMode);
    for (double v :
         {h.dMemoriHyoujiMin, h.dMemoriX, h.dMemoriY, h.DpMemoriKjTen_x, h.DpMemoriKjTen_y})
        w.Put(v);
    for (size_t i = 0; i < kJwwLayers; ++i)
        name(EntLay[i].aStrLayName);
    for (size_t g = 0; g < kJwwLayerGroups; ++g)
        name(EntLgrp[g].aStrGLayName);
    w.Put(h.dKageLevel);
    w.Put(h.dKageIdo);
    w.Put(h.nKage9_15JiFlg);
    w.Put(h.dKabeKageLevel);
    if (ver >= kVerSkyMap) {
        w.Put(h.dTenkuuZuLevel);
        w.Put(h.dTenkuuZuEnkoR);
    }
    w.Put(h.nMMTani3D);
    for (double v : {h.dBairitsu, h.DPGenten_x, h.DPGenten_y, h.dHanniBairitsu, h.DPHanniGenten_x,
                     h.DPHanniGenten_y})
        w.Put(v);
    // Writing a version below 231 loses jumps 4..7, the layer groups of the jumps and the eight
    // values after them.
    if (ver >= kVerZoomJumps8) {
        for (size_t i = 0; i < 8; ++i) {
            w.Put(h.dZoomJumpBairitsu[i]);
            w.Put(h.DPZoomJumpGenten_x[i]);
            w.Put(h.DPZoomJumpGenten_y[i]);
            w.Put(h.nZoomJumpGLay[i]);
        }
        w.Put(h.dDm11);
        w.Put(h.dDm12);
        w.Put(h.dDm13);
        w.Put(h.lnDm1);
        w.Put(h.dDm21);
        w.Put(h.dDm22);
        w.Put(h.dMojiBG);
        w.Put(h.nMojiBG);
    } else {
        for (size_t i = 0; i < 4; ++i) {
            w.Put(h.dZoomJumpBairitsu[i]);
            w.Put(h.DPZoomJumpGenten_x[i]);
            w.Put(h.DPZoomJumpGenten_y[i]);
        }
    }
    for (double v : h.adFukusenSuuchi)
        w.Put(v);
    w.Put(h.dRyougawaFukusenTomeDe);
    for (size_t i = 0; i < kJwwPens; ++i) {
        // Widths are held within 1..16 for the screen; the print widths below may go up to 500.
        w.Put(ColorOut(EntCol[i].aPenColor));
        w.Put(ClampOut(EntCol[i].anPenWidth, 1, 16));
    }
    for (size_t i = 0; i < kJwwPens; ++i) {
        const TEntJwwColorNo& c = EntCol[i];
        // Pen 0 is the background: printed on white paper, always white.
        w.Put(i == 0 ? 0xFFFFFF : ColorOut(c.aPrtPenColor));
        w.Put(ClampOut(c.anPrtPenWidth, 1, 500));
        // The radius is kept within 0.1..10: 0 goes out as 0.1 and 25 as 10. A NaN fails both
        // comparisons and is written as it is.
        double radius = c.adPrtTenHankei;
        if (radius < 0.1)
            radius = 0.1;
        else if (radius > 10)
            radius = 10.0;
        w.Put(radius);
    }
    for (size_t i = 0; i < kJwwDashTypes; ++i) {
        const TEntJwwLineTypeNo& t = EntLtp1[i];
        for (int32_t v :
             {t.alLType, t.anTokushuSenUintDot, t.anTokushuSenPich, t.anPrtTokushuSenPich})
            w.Put(v);
    }
    for (size_t i = 0; i < kJwwRandomLines; ++i) {
        const TEntJwwRandomLineNo& t = EntLtp2[i];
        for (int32_t v : {t.alLType, t.anRandSenWide, t.anTokushuSenPich, t.anPrtRandSenWide,
                          t.anPrtTokushuSenPich})
            w.Put(v);
    }
    for (size_t i = 0; i < kJwwWideDashTypes; ++i) {
        const TEntJwwLineTypeNo& t = EntLtp3[i];
        for (int32_t v :
             {t.alLType, t.anTokushuSenUintDot, t.anTokushuSenPich, t.anPrtTokushuSenPich})
            w.Put(v);
    }
    for (int32_t v :
         {h.nDrawGamenTen, h.nDrawPrtTen, h.nBitMapFirstDraw, h.nGyakuDraw, h.nGyakuSearch,
          h.nColorPrint, h.nLayJunPrint, h.nColJunPrint, h.nPrtRenzoku, h.nPrtKyoutsuuGray})
        w.Put(v);
    {
        // From 600 the tens carry the print resolution (at least 1). The sum wraps in 32 bits
        // as the file's field does, rather than overflowing. The switch is one digit there: one
        // outside 0..9 (a negative packed value reads as one) would take from the resolution and
        // read back as other values each time, so it goes out as 0.
        uint32_t p = static_cast<uint32_t>(h.nPrtDispOnlyNonDraw);
        // A resolution of 600 with the switch at 1 gives 6001, which ReadHeader splits back into
        // the same two values. A resolution of 0 with a switch of 12 gives 10. Below version 600
        // the switch is written alone and unchecked.
        if (ver >= kVerPrintDpi) {
            if (h.nPrtDispOnlyNonDraw < 0 || h.nPrtDispOnlyNonDraw > 9) p = 0;
            p += 10u * static_cast<uint32_t>(h.nPrtDpi > 0 ? h.nPrtDpi : 1);
        }
        w.Put(static_cast<int32_t>(p));
    }
    if (ver >= kVerEye) {
        for (int32_t v :
             {h.lnDrawTime, h.nEyeInit, h.dEye_H_Ichi_1, h.dEye_H_Ichi_2, h.dEye_H_Ichi_3})
            w.Put(v);
        for (double v :
             {h.dEye_Z_Ichi_1, h.dEye_Y_Ichi_1, h.dEye_Z_Ichi_2, h.dEye_Y_Ichi_2, h.dEye_V_Ichi_3})
            w.Put(v);
    }
    if (ver >= kVerDimValues) {
        for (double v : {h.dSenNagasaSnpou, h.dBoxSunpouX, h.dBoxSunpouY, h.dEnHankeiSnpou})
            w.Put(v);
    }
    if (ver >= kVerSolidColor) {
        w.Put(h.nSolidNinniColor);
        w.Put(h.SolidColor);
    }
    if (ver >= kVerNamedTables) {
        for (size_t k = 0; k < kJwwNamedColors; ++k) {
            // Unlike the pens, the named colours go out without limits on colour or width.
            w.Put(EntColS[k].aPenColor);
            w.Put(EntColS[k].anPenWidth);
        }
        for (size_t k = 0; k < kJwwNamedColors; ++k) {
            const TEntJwwColorExNo& c = EntColS[k];
            // The blank test runs on the name after its line codes are removed, since that is what
            // would be written. Entry 5 without a usable name becomes Color_5.
            const Text cleaned = StripLineCodes(c.astrUDColorName);
            WriteMfcString(
                w, IsBlankName(cleaned) ? u"Color_" + IntToText(static_cast<int32_t>(k)) : cleaned,
                opt);
            // The user-defined colours print in their screen colour.
            w.Put(k >= 17 ? c.aPenColor : c.aPrtPenColor);
            w.Put(c.anPrtPenWidth);
            w.Put(c.adPrtTenHankei);
        }
        // A user-defined line type (17..32) needs 2, 4, 6 or 8 segments; one without is
        // replaced by a plain dash.
        const auto replaced = [&](size_t k) {
            // Entries 0..16 are kept whatever their segment count. Both passes below ask this same
            // test; otherwise an entry could get the pattern of the replacement with the name and
            // pitches of the original.
            if (k < 17) return false;
            const int32_t s = EntLtpS[k].anUDLTypeSegment;
            return !(s == 2 || s == 4 || s == 6 || s == 8);
        };
        for (size_t k = 0; k < kJwwNamedLineTypes; ++k) {
            const TEntJwwLineTypeExNo& t = EntLtpS[k];
            if (replaced(k)) {
                // The same four fields, in the same order, as a kept entry writes below.
                for (int32_t v : {kReplacedPattern, 8, 1, 8})
                    w.Put(v);
                continue;
            }
            // A pattern of 0 has no bit set, so one with every bit set goes out instead.
            w.Put(t.alLType == 0 ? kAllOnes : t.alLType);
            w.Put(t.anTokushuSenUintDot);
            w.Put(t.anTokushuSenPich);
            w.Put(t.anPrtTokushuSenPich);
        }
        for (size_t k = 0; k < kJwwNamedLineTypes; ++k) {
            const TEntJwwLineTypeExNo& t = EntLtpS[k];
            // Serves both a replaced entry and a kept one whose name is blank; entry 20 becomes
            // LType_20.
            const Text fallback = u"LType_" + IntToText(static_cast<int32_t>(k));
            if (replaced(k)) {
                WriteMfcString(w, fallback, opt);
                // The explicit type fixes the width of the field at four bytes. Two segments of
                // 1.0 and eight zeros make ten pitches, which must equal the length of
                // aadUDLTypePitch, because ReadHeader reads that many for each entry.
                w.Put<int32_t>(2);
                w.Put(1.0);
                w.Put(1.0);
                for (int i = 0; i < 8; ++i)
                    w.Put(0.0);
                continue;
            }
            const Text cleaned = StripLineCodes(t.astrUDLTypeName);
            WriteMfcString(w, IsBlankName(cleaned) ? fallback : cleaned, opt);
            // For entries 17 and up the count is 2, 4, 6 or 8 here; for the lower ones it is
            // whatever the table holds.
            w.Put(t.anUDLTypeSegment);
            for (double p : t.aadUDLTypePitch)
                w.Put(p);
        }
    }
    for (size_t i = 0; i < kJwwTextTypes; ++i) {
        const TEntJwwMojiType& m = EntMoj[i];
        w.Put(SizeOut(m.adMojiX));
        w.Put(SizeOut(m.adMojiY));
        // The spacing is not put through SizeOut, which would turn 0 into 1e-10 and a negative
        // spacing into a positive one.
        w.Put(m.adMojiD);
        w.Put(m.anMojiCol);
    }
    // The same limits as for the text types, with the spacing again left as it is.
    w.Put(SizeOut(h.dMojiSizeX));
    w.Put(SizeOut(h.dMojiSizeY));
    w.Put(h.dMojiKankaku);
    w.Put(h.nMojiColor);
    w.Put(h.nMojiShu);
    w.Put(h.dMojiSeiriGyouKan);
    w.Put(h.dMojiSeiriSuu);
    w.Put(h.nMojiKijunZureOn);
    for (double v : {h.adMojiKijunZureX0, h.adMojiKijunZureX1, h.adMojiKijunZureX2,
                     h.adMojiKijunZureY0, h.adMojiKijunZureY1, h.adMojiKijunZureY2})
        w.Put(v);
    return true;
}

} // namespace tarnuk
