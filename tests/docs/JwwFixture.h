/*
 * Builds a header and the document it should be read into in one pass. The constructor runs the
 * whole layout: small helpers store a value in the caller's document and append the same value to
 * a byte buffer, so the two sides cannot drift apart. Comparisons with the version decide which
 * groups of fields are laid, and a group left out stays in the document as the caller passed it.
 * Most numbers come from one running counter, so a field read from the wrong place shows as a
 * mismatch. Afterwards the buffer is handed out bare or completed to a whole file.
 */
#pragma once

// Lays out .jww headers byte by byte for the drawing tests, field by field in file order, and fills
// a document with the values laid, as the reader should see them.

#include <string>

#include "core/ByteIO.h"
#include "docs/ArchiveRecords.h"
#include "docs/JwwData.h"
#include "platform/Text.h"

namespace tarnuk::testing {

// Distinct values for every field, chosen so that the writer's normalisations leave them as they
// are: the header that the writer gives back for `expect` is exactly the bytes laid.
class JwwHeaderLayout {
public:
    // Lays the header of version ver; `expect` (a freshly emptied document) receives the values.
    JwwHeaderLayout(int32_t ver, TJwwData& expect) : ver_(ver), d_(expect) { Lay(); }

    // The bare header, ending with the last double that Lay puts down. Tests that cut bytes off
    // its end rely on nothing following that double.
    const Bytes& Bytes_() const { return w_.Data(); }
    // The header followed by an empty object section (and an empty tail from 700).
    Bytes EmptyFile() const {
        // A separate writer keeps w_ as the bare header, so this can be called repeatedly with the
        // same result.
        ByteWriter w;
        w.PutBytes(w_.Data());
        WriteMfcCount(w, 0);
        WriteMfcCount(w, 0);
        if (ver_ >= 700) w.Put<int32_t>(0);
        return w.Take();
    }

private:
    void I(int32_t& f) {
        f = next_++;
        w_.Put(f);
    }
    // A value fixed by the caller does not use up a counter step.
    void I(int32_t& f, int32_t v) {
        f = v;
        w_.Put(f);
    }
    // A quarter is exact in binary, so the value survives the file unchanged and can be compared
    // with ==.
    void D(double& f) {
        f = static_cast<double>(next_++) + 0.25;
        w_.Put(f);
    }
    void D(double& f, double v) {
        f = v;
        w_.Put(f);
    }
    void S(Text& f, const Text& v) {
        f = v;
        WriteMfcString(w_, v, 0);
    }
    // The digits are ASCII, so widening them one by one is enough: N(u"layer ", 5) gives "layer
    // 5".
    static Text N(const char16_t* prefix, size_t k) {
        Text t = prefix;
        for (char c : std::to_string(k))
            t += static_cast<char16_t>(c);
        return t;
    }

    void Lay() {
        TEntJwwHeader& h = d_.Enthd;
        // The writer refuses tables of any other length. Below version 420 nothing is laid into
        // EntColS and EntLtpS, which then keep these empty entries.
        d_.EntLgrp.assign(16, {});
        d_.EntLay.assign(256, {});
        d_.EntCol.assign(10, {});
        d_.EntLtp1.assign(8, {});
        d_.EntLtp2.assign(5, {});
        d_.EntLtp3.assign(4, {});
        d_.EntMoj.assign(10, {});
        d_.EntColS.assign(257, {});
        d_.EntLtpS.assign(33, {});
        // The signature is eight raw bytes with no length in front, which puts the version at
        // offset 8. The header tests patch bytes there.
        h.jwID = u"JwwData.";
        w_.PutBytes("JwwData.", 8);
        I(h.jwVer, ver_);
        S(h.strMemo, u"memo line\r\nsecond");
        I(h.nZumen);
        I(h.nWriteGLay);
        for (size_t g = 0; g < 16; ++g) {
            I(d_.EntLgrp[g].anGLay);
            I(d_.EntLgrp[g].anWriteLay);
            D(d_.EntLgrp[g].adScale);
            I(d_.EntLgrp[g].anGLayProtect);
            // Layer l of group g is entry g * 16 + l: layer 3 of group 2 is entry 35.
            for (size_t l = 0; l < 16; ++l) {
                I(d_.EntLay[g * 16 + l].aanLay);
                I(d_.EntLay[g * 16 + l].aanLayProtect);
            }
        }
        // These bytes belong to no field of the document, but the fields after them only fall into
        // place if they are there.
        w_.PutFill(0x20, 56);
        for (int32_t* v : {&h.lnSunpou1, &h.lnSunpou2, &h.lnSunpou3, &h.lnSunpou4, &h.lnSunpou5})
            I(*v);
        w_.PutFill(0, 4);
        // Fixed at 5 because the writer changes some widths. nMaxDrawWidBak is not in the file:
        // the reader derives it, and for 5 it is 5 too.
        I(h.nMaxDrawWid, 5);
        h.nMaxDrawWidBak = 5;
        D(h.DPPrtGenten_x);
        D(h.DPPrtGenten_y);
        D(h.dPrtBairitsu);
        I(h.nPrtSet);
        I(h.nMemoriMode);
        for (double* v : {&h.dMemoriHyoujiMin, &h.dMemoriX, &h.dMemoriY, &h.DpMemoriKjTen_x,
                          &h.DpMemoriKjTen_y})
            D(*v);
        // Every third name, from entry 0 on, is empty, so empty strings are read between filled
        // ones.
        for (size_t i = 0; i < 256; ++i)
            S(d_.EntLay[i].aStrLayName, i % 3 == 0 ? Text() : N(u"layer ", i));
        for (size_t g = 0; g < 16; ++g)
            S(d_.EntLgrp[g].aStrGLayName, N(u"group ", g));
        D(h.dKageLevel);
        D(h.dKageIdo);
        I(h.nKage9_15JiFlg);
        D(h.dKabeKageLevel);
        if (ver_ >= 300) {
            D(h.dTenkuuZuLevel);
            D(h.dTenkuuZuEnkoR);
        }
        I(h.nMMTani3D);
        for (double* v : {&h.dBairitsu, &h.DPGenten_x, &h.DPGenten_y, &h.dHanniBairitsu,
                          &h.DPHanniGenten_x, &h.DPHanniGenten_y})
            D(*v);
        // Before 231 only four entries are laid, without nZoomJumpGLay; the rest keep the values
        // of the emptied document.
        const size_t jumps = ver_ >= 231 ? 8 : 4;
        for (size_t i = 0; i < jumps; ++i) {
            D(h.dZoomJumpBairitsu[i]);
            D(h.DPZoomJumpGenten_x[i]);
            D(h.DPZoomJumpGenten_y[i]);
            if (ver_ >= 231) I(h.nZoomJumpGLay[i]);
        }
        if (ver_ >= 231) {
            D(h.dDm11);
            D(h.dDm12);
            D(h.dDm13);
            I(h.lnDm1);
            D(h.dDm21);
            D(h.dDm22);
            D(h.dMojiBG);
            I(h.nMojiBG);
        }
        for (double& v : h.adFukusenSuuchi)
            D(v);
        D(h.dRyougawaFukusenTomeDe);
        // Widths 1 to 10 stay inside the 1 to 16 that the writer lets through.
        for (int32_t i = 0; i < 10; ++i) {
            I(d_.EntCol[i].aPenColor);
            I(d_.EntCol[i].anPenWidth, 1 + i);
        }
        // Entry 0 has to be white, since the writer puts white there. The others stay within the
        // limits too: widths run from 2 to 452 and radii from 0.5 to 9.5.
        for (int32_t i = 0; i < 10; ++i) {
            I(d_.EntCol[i].aPrtPenColor, i == 0 ? 0xFFFFFF : 0x010203 * i);
            I(d_.EntCol[i].anPrtPenWidth, 2 + i * 50);
            D(d_.EntCol[i].adPrtTenHankei, 0.5 + i);
        }
        for (TEntJwwLineTypeNo& t : d_.EntLtp1)
            for (int32_t* v :
                 {&t.alLType, &t.anTokushuSenUintDot, &t.anTokushuSenPich, &t.anPrtTokushuSenPich})
                I(*v);
        for (TEntJwwRandomLineNo& t : d_.EntLtp2)
            for (int32_t* v : {&t.alLType, &t.anRandSenWide, &t.anTokushuSenPich,
                               &t.anPrtRandSenWide, &t.anPrtTokushuSenPich})
                I(*v);
        for (TEntJwwLineTypeNo& t : d_.EntLtp3)
            for (int32_t* v :
                 {&t.alLType, &t.anTokushuSenUintDot, &t.anTokushuSenPich, &t.anPrtTokushuSenPich})
                I(*v);
        for (int32_t* v : {&h.nDrawGamenTen, &h.nDrawPrtTen, &h.nBitMapFirstDraw, &h.nGyakuDraw,
                           &h.nGyakuSearch, &h.nColorPrint, &h.nLayJunPrint, &h.nColJunPrint,
                           &h.nPrtRenzoku, &h.nPrtKyoutsuuGray})
            I(*v);
        // Packed print value: resolution in the tens from 600.
        h.nPrtDispOnlyNonDraw = 3;
        h.nPrtDpi = ver_ >= 600 ? 2 : 0;
        // From 600 this is 2 * 10 + 3 = 23; before that the 3 stands alone and the resolution
        // reads as 0.
        w_.Put<int32_t>(ver_ >= 600 ? 23 : 3);
        if (ver_ >= 223) {
            for (int32_t* v :
                 {&h.lnDrawTime, &h.nEyeInit, &h.dEye_H_Ichi_1, &h.dEye_H_Ichi_2, &h.dEye_H_Ichi_3})
                I(*v);
            for (double* v : {&h.dEye_Z_Ichi_1, &h.dEye_Y_Ichi_1, &h.dEye_Z_Ichi_2,
                              &h.dEye_Y_Ichi_2, &h.dEye_V_Ichi_3})
                D(*v);
        }
        if (ver_ >= 225)
            for (double* v :
                 {&h.dSenNagasaSnpou, &h.dBoxSunpouX, &h.dBoxSunpouY, &h.dEnHankeiSnpou})
                D(*v);
        if (ver_ >= 230) {
            I(h.nSolidNinniColor);
            I(h.SolidColor);
        }
        if (ver_ >= 420) {
            // All 257 pairs come before the first name, so the two loops cannot be merged. The
            // second one also reuses the aPenColor stored here.
            for (TEntJwwColorExNo& c : d_.EntColS) {
                I(c.aPenColor);
                I(c.anPenWidth);
            }
            for (size_t k = 0; k < 257; ++k) {
                TEntJwwColorExNo& c = d_.EntColS[k];
                S(c.astrUDColorName, N(u"colour ", k));
                // From 17 the print colour is the screen colour.
                if (k >= 17)
                    I(c.aPrtPenColor, c.aPenColor);
                else
                    I(c.aPrtPenColor);
                I(c.anPrtPenWidth);
                D(c.adPrtTenHankei);
            }
            for (TEntJwwLineTypeExNo& t : d_.EntLtpS)
                for (int32_t* v : {&t.alLType, &t.anTokushuSenUintDot, &t.anTokushuSenPich,
                                   &t.anPrtTokushuSenPich})
                    I(*v);
            for (size_t k = 0; k < 33; ++k) {
                TEntJwwLineTypeExNo& t = d_.EntLtpS[k];
                S(t.astrUDLTypeName, N(u"type ", k));
                // Gives 2, 4, 6, 8 in turn. The writer replaces an entry such as 20 when its count
                // is 3 or 10.
                I(t.anUDLTypeSegment, 2 + 2 * static_cast<int32_t>(k % 4));
                // All ten pitches are laid, whatever the segment count says.
                for (double& p : t.aadUDLTypePitch)
                    D(p);
            }
        }
        for (TEntJwwMojiType& m : d_.EntMoj) {
            D(m.adMojiX);
            D(m.adMojiY);
            D(m.adMojiD);
            I(m.anMojiCol);
        }
        D(h.dMojiSizeX);
        D(h.dMojiSizeY);
        D(h.dMojiKankaku);
        I(h.nMojiColor);
        I(h.nMojiShu);
        D(h.dMojiSeiriGyouKan);
        D(h.dMojiSeiriSuu);
        I(h.nMojiKijunZureOn);
        for (double* v : {&h.adMojiKijunZureX0, &h.adMojiKijunZureX1, &h.adMojiKijunZureX2,
                          &h.adMojiKijunZureY0, &h.adMojiKijunZureY1, &h.adMojiKijunZureY2})
            D(*v);
    }

    int32_t ver_;
    TJwwData& d_;
    ByteWriter w_;
    // Starting at 1000 keeps counter values clear of zero and of the small widths fixed by hand.
    int32_t next_ = 1000;
};

} // namespace tarnuk::testing
