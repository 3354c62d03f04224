// The old drawing into a drawing document: the header with its packings and clamps, the layer
// states, the fixed tables, and the whole drawing through the .jww writer and reader.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "ConvertFixture.h"
#include "convert/JwTrans.h"
#include "core/JwcTypes.h"
#include "core/JwwTypes.h"
#include "docs/JwcData.h"
#include "docs/JwwData.h"

namespace tarnuk {
namespace {

// Gives each test a default old drawing and a converter tied to both documents. Rounding mode and
// zero-length handling keep their start values: round, and drop. Tests may convert repeatedly, as
// the target is filled anew each time.
class JwcToJww : public ::testing::Test {
protected:
    void SetUp() override {
        InitJwcDefaults();
        InitJwwDefaults();
        // Fills the group, layer and text type tables, which the tests then index directly.
        jwc.DataDefaultSet();
        t.SetKeta(6);
        t.SetSeido(6);
        t.P_JWC = &jwc;
        t.P_JWW = &jww;
    }

    TJwTrans t;
    TJwcData jwc;
    TJwwData jww;
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The packed dimension settings: digits, clamps, halves to even, and 32-bit wrapping of values
// that do not fit (as a stored file holds them).
struct TPacking {
    // The inputs, named after the header fields they go into, followed by the four packed values
    // expected in lnSunpou1 to lnSunpou4.
    const char* name;
    int32_t mlcol, mpcol, mvKeta, mvUnit, typLside, mfno;
    float mvDist, mtDist, arLen, arAng;
    int32_t locMR, conma, zeros;
    int32_t s1, s2, s3, s4;
};
// In the first row 4103211 is, from the top, mfno 4, typLside 1, mvUnit 0, mvKeta 3, mpcol 2 and
// mlcol 1 in both last digits. Distances go in as tenths: -1.5 becomes -15 + 1000 = 985, and 120
// becomes 1200, held at 999. Angles are held to 1..800 tenths, so 0 gives 1 and 90 gives 800. A
// wrap example: 5000 * 1000000 - 2^32 = 705032704.
const TPacking kPackings[] = {
    {"digits", 1, 2, 3, 0, 1, 4, -1.5f, 120, -3, 0, 1, 1, 1, 4103211, 985 + 999 * 1000, 1000,
     111000000},
    {"halves to even", 0, 0, 0, 0, 0, 0, 0.25f, 0.75f, 0.25f, 90, 0, 0, 0, 0, 2 + 8 * 1000,
     2 + 800 * 1000, 0},
    {"clamps", 0, 0, 0, 0, 0, 0, -100, 0, 120, 0.05f, 0, 0, 0, 0, 0, 999 + 1 * 1000, 0},
    {"negative below -100", 0, 0, 0, 0, 0, 0, -500, -500, 0, 15, 0, 0, 0, 0, -4000 - 4000000,
     150000, 0},
    {"not a number", 0, 0, 0, 0, 0, 0, kNaN, kNaN, kNaN, kNaN, 0, 0, 0, 0, 0, 0, 0},
    {"wrap lnSunpou1 up", 0, 0, 0, 0, 0, 5000, 0, 0, 0, 0, 0, 0, 0, 705032704, 0, 1000, 0},
    {"wrap lnSunpou1 down", 0, 0, 0, 0, 0, -3000, 0, 0, 0, 0, 0, 0, 0, 1294967296, 0, 1000, 0},
    {"wrap lnSunpou2", 0, 0, 0, 0, 0, 0, 0, -1e6f, 0, 0, 0, 0, 0, 0, -1409065408, 1000, 0},
    {"wrap lnSunpou4", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 0, 0, 1000, -1294967296},
    {"extreme values", INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, 3e38f,
     -3e38f, -3e38f, 3e38f, INT32_MIN, INT32_MAX, INT32_MIN,
     // Each sum modulo 2^32; -3e39 is a multiple of 2^32.
     2146382637, 999 + 0 * 1000, 0 + 800 * 1000, -10000000},
};

TEST_F(JwcToJww, PackingsAndClamps) {
    // The documents are reused, so each row sets all the packed inputs; a field left out would
    // keep the value of the row before.
    for (const TPacking& p : kPackings) {
        TEntJwcHeader& h = jwc.Enthd;
        h.curMlcol = p.mlcol;
        h.curMpcol = p.mpcol;
        h.mvKeta = p.mvKeta;
        h.mvUnit = p.mvUnit;
        h.typLside = p.typLside;
        h.curMfno = p.mfno;
        h.mvDist = p.mvDist;
        h.mtDist = p.mtDist;
        h.arLen = p.arLen;
        h.arAng = p.arAng;
        h.locMR = p.locMR;
        h.flgMconma = p.conma;
        h.flgMzeros = p.zeros;
        t.JWCtoJWWobj();
        EXPECT_EQ(jww.Enthd.lnSunpou1, p.s1) << p.name;
        EXPECT_EQ(jww.Enthd.lnSunpou2, p.s2) << p.name;
        EXPECT_EQ(jww.Enthd.lnSunpou3, p.s3) << p.name;
        EXPECT_EQ(jww.Enthd.lnSunpou4, p.s4) << p.name;
        // This value does not depend on the inputs of the table.
        EXPECT_EQ(jww.Enthd.lnSunpou5, 4000) << p.name;
    }
}

TEST_F(JwcToJww, Memo) {
    // The second comment is joined after a line break only if it holds more than blanks, and then
    // with its own blanks kept. An empty first comment still leaves the break in front.
    const struct {
        const char16_t *c1, *c2, *memo;
    } cases[] = {
        {u"one", u"", u"one"},
        {u"one", u" \t  ", u"one"},
        {u"one", u" two ", u"one\r\n two "},
        {u"", u"two", u"\r\ntwo"},
    };
    for (const auto& c : cases) {
        jwc.Enthd.comment1 = c.c1;
        jwc.Enthd.comment2 = c.c2;
        t.JWCtoJWWobj();
        EXPECT_EQ(jww.Enthd.strMemo, Text(c.memo));
    }
}

TEST_F(JwcToJww, HeaderFieldsFromTheOldHeader) {
    TEntJwcHeader& h = jwc.Enthd;
    h.psize = 3; // 420 x 297
    // The write group is the number divided by 16: 37 / 16 = 2.
    h.wLayNo = 37;
    h.gridScale = 0;
    h.gridOrgX = 10;
    h.gridOrgY = 20;
    h.gridX = 2.5f;
    h.curFno = 4;
    jwc.EntMjtp[4] = {7, 33, 44, 5};
    h.drawtime = 3600;
    h.s1len = 12;
    h.dlinDistB = 7;
    h.sOfsetYT = 1.5f;
    t.JWCtoJWWobj();
    const TEntJwwHeader& d = jww.Enthd;
    EXPECT_EQ(d.jwID, u"JwwData.");
    EXPECT_EQ(d.jwVer, 420);
    EXPECT_EQ(d.nZumen, 3);
    EXPECT_EQ(d.nWriteGLay, 2);
    EXPECT_EQ(d.nMemoriMode, 0);
    // The grid origin moves to the paper centre like the figures: 10 - 420 / 2 = -200 and 20 - 297
    // / 2 = -128.5.
    EXPECT_EQ(d.DpMemoriKjTen_x, -200);
    EXPECT_EQ(d.DpMemoriKjTen_y, -128.5);
    EXPECT_EQ(d.dMemoriX, 2.5);
    EXPECT_EQ(d.dMemoriHyoujiMin, 5.0);
    EXPECT_EQ(d.nMaxDrawWid, 100);
    EXPECT_EQ(d.dTenkuuZuEnkoR, 50.0);
    EXPECT_EQ(d.dKageLevel, 1.5);
    EXPECT_EQ(d.dKageIdo, 36);
    EXPECT_EQ(d.lnDrawTime, 3600);
    EXPECT_EQ(d.dMojiSeiriSuu, 12);
    // dlinDistB takes the first place, the default line distances follow, and the rest stays 0.
    EXPECT_EQ(d.adFukusenSuuchi, (std::array<double, 10>{7, 100, 200, 300, 400, 500, 0, 0, 0, 0}));
    EXPECT_EQ(d.adMojiKijunZureY2, 1.5);
    EXPECT_EQ(d.nMojiShu, 4);
    // The text type stores tenths, so 33 becomes 3.3; its colour 7 becomes 9 by the pen mapping.
    EXPECT_DOUBLE_EQ(d.dMojiSizeX, 3.3);
    EXPECT_DOUBLE_EQ(d.dMojiSizeY, 4.4);
    EXPECT_DOUBLE_EQ(d.dMojiKankaku, 0.5);
    EXPECT_EQ(d.nMojiColor, 9);
    // Fields the conversion leaves as the emptied document has them.
    EXPECT_EQ(d.dBairitsu, 1.0);
    EXPECT_EQ(d.nZoomJumpGLay[7], -1);
    EXPECT_EQ(d.nSolidNinniColor, 0);
    EXPECT_EQ(d.n2, 0);

    // Integer division cuts toward zero, so -37 gives -2, where a shift or a floor would give -3.
    h.wLayNo = -37; // toward zero
    h.gridScale = 0.5f;
    t.JWCtoJWWobj();
    EXPECT_EQ(jww.Enthd.nWriteGLay, -2);
    EXPECT_EQ(jww.Enthd.nMemoriMode, 1);
}

// The current text type and the text types outside the source's table: empty (sizes 0, colour
// 1), the number kept; a short table gives the missing types empty too.
TEST_F(JwcToJww, TextTypesOutsideTheTable) {
    // The first number past the end, a negative one and a huge one: none may be used as an index
    // into the table.
    for (int32_t fno : {12, -1, 1000000}) {
        jwc.Enthd.curFno = fno;
        t.JWCtoJWWobj();
        EXPECT_EQ(jww.Enthd.nMojiShu, fno);
        EXPECT_EQ(jww.Enthd.dMojiSizeX, 0);
        EXPECT_EQ(jww.Enthd.nMojiColor, 1);
    }
    // Leaves source types 0 to 3. Target slot n holds source type n + 1, so slot 2 is the last one
    // filled and slots 3 to 9 are empty.
    jwc.EntMjtp.resize(4);
    t.JWCtoJWWobj();
    ASSERT_EQ(jww.EntMoj.size(), 10u);
    EXPECT_DOUBLE_EQ(jww.EntMoj[2].adMojiX, 3.0); // type 3 of the source
    EXPECT_EQ(jww.EntMoj[2].anMojiCol, 2);
    EXPECT_EQ(jww.EntMoj[3], (TEntJwwMojiType{0, 0, 0, 1}));
    EXPECT_EQ(jww.EntMoj[9], (TEntJwwMojiType{0, 0, 0, 1}));
}

// States from the search and display bits (searchable but hidden layers become visible),
// protection from 0x02 and 0x04, the write group and write layers.
TEST_F(JwcToJww, GroupAndLayerStates) {
    jwc.Enthd.wLayNo = 37; // write group 2
    // Bit 0x01 gives state 2 whatever the display value; otherwise a displayed layer gives 1 and a
    // hidden one 0. Being the write group or layer raises only state 2, to 3. Bit 0x02 gives
    // protection 1, or 2 together with 0x04; 0x04 alone gives none.
    const struct {
        uint8_t srchF, dispF;
        int32_t state, writeState, protect;
    } cases[] = {
        {0x01, 0, 2, 3, 0}, {0x01, 1, 2, 3, 0}, {0x00, 1, 1, 1, 0}, {0x00, 0, 0, 0, 0},
        {0x02, 5, 1, 1, 1}, {0x06, 0, 0, 0, 2}, {0x04, 0, 0, 0, 0}, {0x07, 0, 2, 3, 2},
    };
    for (const auto& c : cases) {
        for (size_t g = 0; g < 16; ++g) {
            // The write layer is set to 0x30 + g to show that only its low half counts: the target
            // gets g. The half in the scale is exact in single precision, so it can be compared
            // for equality.
            jwc.EntLgrp[g] = {static_cast<float>(g) + 0.5f, c.srchF, c.dispF,
                              static_cast<uint8_t>(0x30 + g), u"g"};
            for (size_t j = 0; j < 16; ++j)
                jwc.EntLay[g * 16 + j] = {c.srchF, c.dispF, u"l"};
        }
        t.JWCtoJWWobj();
        for (size_t g = 0; g < 16; ++g) {
            const TEntJwwLayerGroup& e = jww.EntLgrp[g];
            EXPECT_EQ(e.anGLay, g == 2 ? c.writeState : c.state) << int(c.srchF) << " " << g;
            EXPECT_EQ(e.anGLayProtect, c.protect);
            EXPECT_EQ(e.anWriteLay, static_cast<int32_t>(g));
            EXPECT_EQ(e.adScale, static_cast<double>(g) + 0.5);
            EXPECT_EQ(e.aStrGLayName, u"g");
            for (size_t j = 0; j < 16; ++j) {
                const TEntJwwLayer& l = jww.EntLay[g * 16 + j];
                // Each group has its own write layer, here the one with the group's number, and it
                // is raised in groups other than the write group too.
                EXPECT_EQ(l.aanLay, j == g ? c.writeState : c.state) << g << " " << j;
                EXPECT_EQ(l.aanLayProtect, c.protect);
                EXPECT_EQ(l.aStrLayName, u"l");
            }
        }
    }
}

// Group and layer tables shorter than 16 and 256: the missing entries are those of a new old
// drawing (scale 1, searchable and shown, write layer 0).
TEST_F(JwcToJww, ShortGroupAndLayerTables) {
    // Cuts the tables to groups 0 and 1, and to group 0's layers plus the first four of group 1.
    // Index 17 is therefore a real entry and keeps its hidden state.
    jwc.EntLgrp.resize(2);
    jwc.EntLay.resize(20);
    jwc.EntLay[17].srchF = 0;
    jwc.EntLay[17].dispF = 0;
    t.JWCtoJWWobj();
    ASSERT_EQ(jww.EntLgrp.size(), 16u);
    ASSERT_EQ(jww.EntLay.size(), 256u);
    EXPECT_EQ(jww.EntLgrp[15], (TEntJwwLayerGroup{2, 0, 1.0, 0, Text()}));
    EXPECT_EQ(jww.EntLay[17].aanLay, 0);
    // Layer 0 of group 15 is the write layer of a filled-in group, hence 3; its neighbour is only
    // searchable, hence 2.
    EXPECT_EQ(jww.EntLay[16 * 15].aanLay, 3);
    EXPECT_EQ(jww.EntLay[16 * 15 + 1].aanLay, 2);
}

TEST_F(JwcToJww, FixedTables) {
    // Only the value 1 selects the other screen colours: 0 and 2 give the same table. The print
    // colours do not change with it.
    for (int32_t bk : {1, 0, 2}) {
        t.bkColor = bk;
        t.JWCtoJWWobj();
        ASSERT_EQ(jww.EntCol.size(), 10u);
        EXPECT_EQ(jww.EntCol[0].aPenColor, bk == 1 ? 0 : 0xFFFFFF);
        EXPECT_EQ(jww.EntCol[2].aPenColor, bk == 1 ? 0xFFFFFF : 0);
        EXPECT_EQ(jww.EntCol[0].aPrtPenColor, 0xFFFFFF);
        EXPECT_EQ(jww.EntCol[2].aPrtPenColor, 0);
        EXPECT_EQ(jww.EntCol[8],
                  (TEntJwwColorNo{bk == 1 ? 0x0000A0 : 0x8000FF, 5, 0x0000FF, 8, 0.5}));
    }
    EXPECT_EQ(jww.EntLtp1.size(), 8u);
    // The pattern does not fit a positive 32-bit int, so the signed field is compared as unsigned.
    EXPECT_EQ(static_cast<uint32_t>(jww.EntLtp1[0].alLType), 0x99999999u);
    EXPECT_EQ(jww.EntLtp2.size(), 5u);
    EXPECT_EQ(jww.EntLtp2[4],
              (TEntJwwRandomLineNo{static_cast<int32_t>(0xCCB2B32Au), 2, 7, 2, 25}));
    EXPECT_EQ(jww.EntLtp3.size(), 4u);
    EXPECT_EQ(jww.EntLtp3[3].anPrtTokushuSenPich, 40);
    ASSERT_EQ(jww.EntColS.size(), 257u);
    // Colours hold red in the lowest byte, so 0x0000FF is red. Entries without a name, such as 0
    // and 17, are black with the same width values.
    EXPECT_EQ(jww.EntColS[2], (TEntJwwColorExNo{0x0000FF, 18, u"red", 0x0000FF, 18, 0.18}));
    EXPECT_EQ(jww.EntColS[0], (TEntJwwColorExNo{0, 18, Text(), 0, 18, 0.18}));
    EXPECT_EQ(jww.EntColS[17], jww.EntColS[0]);
    ASSERT_EQ(jww.EntLtpS.size(), 33u);
    EXPECT_EQ(jww.EntLtpS[12].astrUDLTypeName, u"dashed double-dotted ");
    EXPECT_EQ(jww.EntLtpS[15].anUDLTypeSegment, 10);
    EXPECT_EQ(jww.EntLtpS[15].aadUDLTypePitch[9], 1.5);
    EXPECT_EQ(jww.EntLtpS[15].anTokushuSenPich, 1);
    EXPECT_TRUE(jww.EntLtpS[20].astrUDLTypeName.empty());
    EXPECT_EQ(jww.EntLtpS[20].anUDLTypeSegment, 0);
    EXPECT_EQ(jww.EntLtpS[20].anTokushuSenUintDot, 32);
}

TEST_F(JwcToJww, EntitiesMovedToThePaperCentre) {
    jwc.Enthd.psize = 3;
    // A line without length produces no entity, so the count below is 4: line, arc, text and
    // virtual point.
    AddLine(jwc, 0, 0, 0, 0); // dropped
    AddLine(jwc, 0, 0, 100, 0);
    AddArc(jwc, 210, 148.5f, 5, 0, 360);
    AddText(jwc, 0, 0, 10, 0, u"^@BM%temp%..\\a.bmp,1,2", 3);
    jwc.EntVten[1] = {210, 148.5f, 0};
    jwc.Enthd.vtenCount = 1;
    t.JWCtoJWWobj();
    EXPECT_EQ(jww.Enthd.n1, 4);
    // The attribute is taken from the result itself, so this compares only the coordinates: 0 -
    // 210, 0 - 148.5 and 100 - 210.
    EXPECT_EQ(jww.EntLine[0], (TEntJwwLine{jww.EntLine[0].att, -210, -148.5, -110, -148.5}));
    EXPECT_EQ(jww.EntEnko[0].start_x, 0);
    EXPECT_EQ(jww.EntEnko[0].dHankei, 5);
    // The whole path in front of the file name goes, not just the %temp% mark, and the picture
    // keeps its size.
    EXPECT_EQ(jww.EntMoji[0].str, u"^@BMa.bmp,1,2");
    EXPECT_EQ(jww.EntTen[0].start_y, 0);
    EXPECT_TRUE(jww.EntBlockDef.empty());
    EXPECT_TRUE(jww.EntBlockTree.empty());
}

TEST_F(JwcToJww, EmptySourceGivesHeaderAndTables) {
    // Drops the tables SetUp filled, so every group, layer and text type in the target comes from
    // the fallback values.
    jwc.DataInit(); // not even tables
    t.JWCtoJWWobj();
    EXPECT_EQ(jww.Enthd.n1, 0);
    EXPECT_EQ(jww.EntLgrp.size(), 16u);
    EXPECT_EQ(jww.EntLay.size(), 256u);
    EXPECT_EQ(jww.EntMoj.size(), 10u);
    EXPECT_EQ(jww.Enthd.dMojiSizeX, 0); // no text types at all
}

// An old drawing with settings in every header field the conversion fills, through the .jww
// writer and reader: the header, every table and the entities come back as converted.
void MakeOldDrawing(TJwcData& jwc) {
    jwc.DataDefaultSet();
    // Most settings differ from their neighbours, so that two fields swapped on the way through
    // the file would show up.
    TEntJwcHeader& h = jwc.Enthd;
    h.comment1 = u"図面";
    h.comment2 = u" 二行目";
    h.psize = 2;
    h.wLayNo = 0x35;
    h.curMlcol = 3;
    h.curMpcol = 4;
    h.mvKeta = 2;
    h.mvUnit = 1;
    h.typLside = 1;
    h.curMfno = 7;
    h.mvDist = 1.25f;
    h.mtDist = -2;
    h.arLen = 3.5f;
    h.arAng = 30;
    h.locMR = 2;
    h.flgMconma = 1;
    h.flgMzeros = 1;
    h.gridScale = 1;
    h.gridX = 2;
    h.gridY = 4;
    h.gridOrgX = 1;
    h.gridOrgY = -1;
    h.hiTaka = 2.5f;
    h.hiIdo = 30;
    h.dlinDistB = 5;
    h.dlinDist = {0, 1, 2, 3, 4, 5};
    h.drawtime = 7200;
    h.curFno = 6;
    h.s1len = 20;
    h.sOfsetXL = -1;
    h.sOfsetXM = 0.5f;
    h.sOfsetXR = 1;
    h.sOfsetYD = -2;
    h.sOfsetYM = 0.25f;
    h.sOfsetYT = 2;
    for (size_t g = 0; g < 16; ++g) {
        // The search values run through all eight combinations of three bits. The write layers go
        // past 15 on purpose: for g = 4 the stored 20 becomes layer 4.
        jwc.EntLgrp[g] = {static_cast<float>(g + 1), static_cast<uint8_t>(g % 8),
                          static_cast<uint8_t>(g % 3), static_cast<uint8_t>(g * 5), u"群"};
        for (size_t j = 0; j < 16; ++j)
            jwc.EntLay[g * 16 + j] = {static_cast<uint8_t>((g + j) % 8),
                                      static_cast<uint8_t>(j % 2), j == 1 ? u"壁" : u""};
    }
    AddEveryPath(jwc);
    jwc.EntVten[1] = {-0.0000004f, 12.3456789f, 0x31};
    jwc.Enthd.vtenCount = 1;
}

TEST_F(JwcToJww, WrittenAndReadBack) {
    MakeOldDrawing(jwc);
    // The two values give different screen colour tables, so both go through the writer and the
    // reader.
    for (int32_t bk : {1, 0}) {
        t.bkColor = bk;
        t.JWCtoJWWobj();
        TTempFolder dir;
        const Text name = dir.File("d.jww");
        ASSERT_TRUE(jww.FileOut(name, 420));
        TJwwData back;
        ASSERT_TRUE(back.FileIn(name));
        // A copy, so that fields the conversion does not fill can be taken from the header read
        // back before the two are compared.
        TEntJwwHeader want = jww.Enthd;
        // Derived by the reader from nMaxDrawWid.
        want.bSenHaba100 = back.Enthd.bSenHaba100;
        want.nMaxDrawWidBak = back.Enthd.nMaxDrawWidBak;
        EXPECT_EQ(back.Enthd, want);
        EXPECT_EQ(back.EntLgrp, jww.EntLgrp);
        EXPECT_EQ(back.EntLay, jww.EntLay);
        EXPECT_EQ(back.EntCol, jww.EntCol);
        EXPECT_EQ(back.EntLtp1, jww.EntLtp1);
        EXPECT_EQ(back.EntLtp2, jww.EntLtp2);
        EXPECT_EQ(back.EntLtp3, jww.EntLtp3);
        EXPECT_EQ(back.EntMoj, jww.EntMoj);
        // The named entries 1..16; the writer names the blank entries and replaces the
        // user-defined line types without segments.
        for (size_t k = 1; k <= 16; ++k) {
            EXPECT_EQ(back.EntColS[k], jww.EntColS[k]) << k;
            EXPECT_EQ(back.EntLtpS[k], jww.EntLtpS[k]) << k;
        }
        // The entities are compared through the lists, which cover the used records, and not
        // through the raw arrays, which may hold spare ones.
        const auto in = std::as_const(back).Entities();
        const auto out = std::as_const(jww).Entities();
        ASSERT_EQ(in.Entries().size(), out.Entries().size());
        for (size_t i = 0; i < out.Entries().size(); ++i)
            EXPECT_EQ(in.Entries()[i], out.Entries()[i]) << i;
        // ASSERT_EQ needs a function returning void and leaves only that function. A size mismatch
        // therefore ends this one comparison before it indexes past the shorter list, and the test
        // goes on with the next.
        const auto same = [](auto a, auto b) {
            ASSERT_EQ(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i)
                EXPECT_EQ(a[i], b[i]) << i;
        };
        same(in.Lines(), out.Lines());
        same(in.Arcs(), out.Arcs());
        // Texts need their own loop because the expected sizes have to be adjusted before
        // comparing.
        ASSERT_EQ(in.Texts().size(), out.Texts().size());
        for (size_t i = 0; i < out.Texts().size(); ++i) {
            // The writer gives text sizes at least 1e-10 (text types past the table have 0).
            TEntJwwMoji m = out.Texts()[i];
            m.dSizeX = std::max(m.dSizeX, 1e-10);
            m.dSizeY = std::max(m.dSizeY, 1e-10);
            EXPECT_EQ(in.Texts()[i], m) << i;
        }
        same(in.Points(), out.Points());
    }
}

} // namespace
} // namespace tarnuk
