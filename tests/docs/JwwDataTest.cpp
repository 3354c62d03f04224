/*
 * Exercises TJwwData in memory: what a constructed object holds, what DataDefaultSet, DataInit and
 * DataFree reset or keep, how the drawing's extents are found, and the paper size. Tests that add
 * records go through DataDefaultSet, AddEntPre, the Add calls and AddEntPost in that order, while
 * two cases fill the arrays by hand and must then keep the counts and EntNo in step themselves.
 * GetMinMaxZahyo takes the previous box from the globals ExtMinX to ExtMaxY and leaves its result
 * in myMinWx to myMaxWy, so tests set those globals just before calling it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "core/SharedState.h"
#include "docs/JwwData.h"

namespace tarnuk {
namespace {

// InitJwwDefaults runs ahead of each test body, so the objects built in these tests come after it.
// The paper size test at the end does without this fixture.
class JwwDataTest : public ::testing::Test {
protected:
    void SetUp() override { InitJwwDefaults(); }
};

// A constructed object is not a defaulted one: version 0, no signature and no table entries until
// DataDefaultSet fills them.
TEST_F(JwwDataTest, NewDocumentIsEmptyWithUnitScalesAndNoZoomGroups) {
    TJwwData d;
    EXPECT_TRUE(d.EntLgrp.empty());
    EXPECT_TRUE(d.EntLay.empty());
    EXPECT_TRUE(d.EntCol.empty());
    EXPECT_TRUE(d.EntLtp1.empty());
    EXPECT_TRUE(d.EntLtp2.empty());
    EXPECT_TRUE(d.EntLtp3.empty());
    EXPECT_TRUE(d.EntColS.empty());
    EXPECT_TRUE(d.EntLtpS.empty());
    EXPECT_TRUE(d.EntMoj.empty());
    EXPECT_EQ(d.Enthd.jwVer, 0);
    EXPECT_TRUE(d.Enthd.jwID.empty());
    EXPECT_FALSE(d.Enthd.bSenHaba100);
    // Scales start at the neutral factor 1.0, unlike the sizes and origins below, which start at
    // 0.
    for (double v : {d.Enthd.dPrtBairitsu, d.Enthd.dMemoriHyoujiMin, d.Enthd.dMemoriX,
                     d.Enthd.dMemoriY, d.Enthd.dBairitsu, d.Enthd.dHanniBairitsu})
        EXPECT_EQ(v, 1.0);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(d.Enthd.dZoomJumpBairitsu[i], 1.0);
        // Layer groups count from 0, so an unset jump needs -1 to differ from group 0.
        EXPECT_EQ(d.Enthd.nZoomJumpGLay[i], -1);
        EXPECT_EQ(d.Enthd.DPZoomJumpGenten_x[i], 0.0);
    }
    EXPECT_EQ(d.Enthd.dMojiSizeX, 0.0);
    EXPECT_EQ(d.Enthd.nPrtDpi, 0);
}

TEST_F(JwwDataTest, DefaultsOfHeaderAndTables) {
    TJwwData d;
    d.DataDefaultSet();
    const TEntJwwHeader& h = d.Enthd;
    EXPECT_EQ(h.jwID, u"JwwData.");
    EXPECT_EQ(h.jwVer, 600);
    EXPECT_EQ(h.lnSunpou1, 2001112);
    EXPECT_EQ(h.lnSunpou3, 50150030);
    EXPECT_EQ(h.nMaxDrawWid, -300);
    EXPECT_TRUE(h.bSenHaba100);
    EXPECT_EQ(h.nMaxDrawWidBak, 100);
    EXPECT_EQ(h.dMemoriHyoujiMin, 15.0);
    EXPECT_EQ(h.dTenkuuZuEnkoR, 100.0);
    EXPECT_EQ(h.nMojiBG, 1);
    EXPECT_EQ(h.nPrtDpi, 1);
    EXPECT_EQ(h.dEye_H_Ichi_3, -4500);
    // Comparing the bit pattern pins the double exactly; a difference in the last bit already
    // fails.
    EXPECT_EQ(std::bit_cast<uint64_t>(h.dEye_V_Ichi_3), 0x4041A1D785686A66u);
    EXPECT_EQ(h.SolidColor, 0xC0C0C0);
    // The values rise in steps of 50, from 50 at index 0 to 500 at index 9.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(h.adFukusenSuuchi[i], 50.0 * (i + 1));
    EXPECT_EQ(h.adMojiKijunZureX0, -1.0);
    EXPECT_EQ(h.adMojiKijunZureX2, 0.0);
    EXPECT_EQ(h.adMojiKijunZureY0, -1.0);
    EXPECT_EQ(h.adMojiKijunZureY2, 1.0);
    EXPECT_EQ(h.nMojiShu, 3);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(h.nZoomJumpGLay[i], -1);

    // Pairs each table's size with its expected value so that one loop checks them all. The 257
    // and 33 include an entry 0, so the last valid indexes are 256 and 32.
    struct Size {
        size_t actual, expected;
    };
    for (const Size& s :
         {Size{d.EntLgrp.size(), 16}, Size{d.EntLay.size(), 256}, Size{d.EntCol.size(), 10},
          Size{d.EntLtp1.size(), 8}, Size{d.EntLtp2.size(), 5}, Size{d.EntLtp3.size(), 4},
          Size{d.EntColS.size(), 257}, Size{d.EntLtpS.size(), 33}, Size{d.EntMoj.size(), 10}})
        EXPECT_EQ(s.actual, s.expected);

    EXPECT_EQ(d.EntLgrp[0].anGLay, 3);
    EXPECT_EQ(d.EntLgrp[1].anGLay, 2);
    EXPECT_EQ(d.EntLgrp[15].adScale, 1.0);
    // Layers lie in one flat array, 16 to a group. The first of each group (0, 16, 32 up to 240)
    // holds 3 and the rest 2.
    for (size_t i = 0; i < 256; ++i)
        EXPECT_EQ(d.EntLay[i].aanLay, i % 16 == 0 ? 3 : 2) << i;

    EXPECT_EQ(d.EntCol[0].aPrtPenColor, 0xFFFFFF);
    EXPECT_EQ(d.EntCol[8].aPenColor, 0x8000FF);
    EXPECT_EQ(d.EntCol[8].anPrtPenWidth, 68);
    EXPECT_EQ(d.EntCol[9].aPrtPenColor, 0x808080);
    EXPECT_EQ(d.EntCol[1].adPrtTenHankei, 0.2);
    // The cast compares 32-bit patterns, so a set top bit cannot show up as a negative number.
    EXPECT_EQ(static_cast<uint32_t>(d.EntLtp1[0].alLType), 0x99999999u);
    EXPECT_EQ(d.EntLtp1[6].anTokushuSenUintDot, 32);
    EXPECT_EQ(d.EntLtp3[3].anPrtTokushuSenPich, 40);
    EXPECT_EQ(static_cast<uint32_t>(d.EntLtp2[4].alLType), 0xCCB2B32Au);
    EXPECT_EQ(d.EntLtp2[4].anPrtTokushuSenPich, 25);
    EXPECT_EQ(d.EntMoj[9].adMojiX, 10.0);
    EXPECT_EQ(d.EntMoj[2].anMojiCol, 2);

    // Some entries carry a name of their own, such as 13, while others are named from their index,
    // such as 17 and 256.
    EXPECT_EQ(d.EntColS[0].astrUDColorName, u"Color_0");
    EXPECT_EQ(d.EntColS[0].aPrtPenColor, 400);
    EXPECT_EQ(d.EntColS[13].astrUDColorName, u"lightblue");
    EXPECT_EQ(d.EntColS[13].aPrtPenColor, 0xFF8000);
    EXPECT_EQ(d.EntColS[17].astrUDColorName, u"Color_17");
    EXPECT_EQ(d.EntColS[17].aPenColor, 0xC0C0C0);
    EXPECT_EQ(d.EntColS[256].astrUDColorName, u"Color_256");
    EXPECT_EQ(d.EntColS[256].adPrtTenHankei, 0.18);

    // The comparison is exact: entry 0 is spelled with a small t, entry 17 with a capital T.
    EXPECT_EQ(d.EntLtpS[0].astrUDLTypeName, u"Ltype_0");
    EXPECT_EQ(d.EntLtpS[15].astrUDLTypeName, u"double-dashed triplicate-dotted");
    EXPECT_EQ(d.EntLtpS[15].anUDLTypeSegment, 10);
    EXPECT_EQ(d.EntLtpS[15].aadUDLTypePitch[9], 1.5);
    EXPECT_EQ(d.EntLtpS[17].astrUDLTypeName, u"LType_17");
    // The segment count tells how many pitches are in use: here 2, so [0] and [1] are set and [2]
    // stays 0. Entry 15 has 10 segments, which makes [9] its last pitch.
    EXPECT_EQ(d.EntLtpS[17].anUDLTypeSegment, 2);
    EXPECT_EQ(d.EntLtpS[17].aadUDLTypePitch[0], 6.0);
    EXPECT_EQ(d.EntLtpS[17].aadUDLTypePitch[1], 6.0);
    EXPECT_EQ(d.EntLtpS[17].aadUDLTypePitch[2], 0.0);
    EXPECT_EQ(d.EntLtpS[32].anPrtTokushuSenPich, 48);
    EXPECT_EQ(static_cast<uint32_t>(d.EntLtpS[32].alLType), 0xC3C3C3C3u);
}

// Calling DataDefaultSet on a filled drawing resets header settings such as nZumen but must leave
// n1, n2 and the entity counts alone, since they describe records that are still there.
TEST_F(JwwDataTest, DefaultSetKeepsEntitiesAndCountsAndCutsLongTables) {
    TJwwData d;
    d.DataDefaultSet();
    ASSERT_TRUE(d.AddEntPre());
    ASSERT_TRUE(d.AddEntLine(0, 0, 0, 1, 1, 0, 0, 0, 0, 5, 5));
    ASSERT_TRUE(d.AddBlkDef(0, 0, 0, 1, 1, 0, 0, 1, u"blk"));
    ASSERT_TRUE(d.AddEntPost());
    // Both tables are made longer than their default, so the second call has to shorten them: 300
    // to 257 and 400 to 256.
    d.EntColS.resize(300);
    d.EntLay.resize(400);
    d.Enthd.nZumen = 7;
    const int32_t n1 = d.Enthd.n1, n2 = d.Enthd.n2;
    d.DataDefaultSet();
    EXPECT_EQ(d.Enthd.n1, n1);
    EXPECT_EQ(d.Enthd.n2, n2);
    EXPECT_EQ(d.Enthd.nZumen, 0);
    EXPECT_EQ(d.EntLineN, 1);
    EXPECT_EQ(d.EntBlockDefN, 1);
    EXPECT_EQ(d.EntColS.size(), 257u);
    EXPECT_EQ(d.EntLay.size(), 256u);
}

// DataInit empties the tables and the image list, but the image folder, the two image switches and
// the extents outlive it. A caller can therefore set them before a step that initialises the
// object.
TEST_F(JwwDataTest, DataInitKeepsFolderSwitchesAndExtents) {
    TJwwData d;
    d.DataDefaultSet();
    d.FileOutOpt = 0x21;
    d.BindImageFolder = u"/some/folder/";
    d.BindImageExp = true;
    d.BindImageExr = true;
    d.myMinWx = -3;
    d.myMaxWy = 9;
    d.BindImage.push_back(TBindImageType{u"a.png", 3, true});
    d.BindImageN = 1;
    d.DataInit();
    EXPECT_EQ(d.FileOutOpt, 0);
    EXPECT_EQ(d.BindImageFolder, u"/some/folder/");
    EXPECT_TRUE(d.BindImageExp);
    EXPECT_TRUE(d.BindImageExr);
    EXPECT_EQ(d.myMinWx, -3);
    EXPECT_EQ(d.myMaxWy, 9);
    EXPECT_TRUE(d.BindImage.empty());
    EXPECT_EQ(d.BindImageN, 0);
    EXPECT_TRUE(d.EntColS.empty());
    // The whole header equals that of a new object, so jwVer is back at 0 and not at the 600 of
    // DataDefaultSet.
    EXPECT_EQ(d.Enthd, TEntJwwHeader{});
}

// Definitions, the tree built from their insertions and the header count n2 have to go together; a
// count left behind would speak of records that no longer exist.
TEST_F(JwwDataTest, DataFreeReleasesDefinitions) {
    TJwwData d;
    d.DataDefaultSet();
    ASSERT_TRUE(d.AddEntPre());
    ASSERT_TRUE(d.AddBlkDef(0, 0, 0, 1, 1, 0, 0, 1, u"blk"));
    ASSERT_TRUE(d.AddBlkLine(0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1));
    ASSERT_TRUE(d.AddEntBlock(0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 1, 0));
    ASSERT_TRUE(d.AddEntPost());
    d.DataFree();
    EXPECT_EQ(d.EntBlockDefN, 0);
    EXPECT_TRUE(d.EntBlockDef.empty());
    EXPECT_EQ(d.EntBlockTreeN, 0);
    EXPECT_EQ(d.Enthd.n2, 0);
}

// 123 and 456 are markers: AddEntPost must not overwrite them, because working out the extents is
// left to GetMinMaxZahyo.
TEST_F(JwwDataTest, AddEntPostBuildsTheTreeButStoresNoExtents) {
    TJwwData d;
    d.DataDefaultSet();
    d.myMinWx = 123;
    ExtMinX = 456;
    ASSERT_TRUE(d.AddEntPre());
    ASSERT_TRUE(d.AddBlkDef(0, 0, 0, 1, 1, 0, 0, 1, u"blk"));
    ASSERT_TRUE(d.AddBlkLine(0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1));
    ASSERT_TRUE(d.AddEntBlock(0, 0, 0, 1, 1, 0, 0, 0, 50, 50, 1, 1, 0));
    ASSERT_TRUE(d.AddEntPost());
    EXPECT_EQ(d.EntBlockTreeN, 1);
    EXPECT_EQ(d.myMinWx, 123);
    EXPECT_EQ(ExtMinX, 456);
    EXPECT_EQ(d.EntBlock.size(), 1u); // trimmed to the count
}

// The drawing's box starts at the first entity of the first kind that has any, by array index.
TEST_F(JwwDataTest, ExtentsStartAtTheFirstKindWithEntities) {
    // The member fill is a plain function pointer, so the lambdas below cannot capture anything
    // and work on the drawing passed in.
    struct Case {
        const char* what;
        void (*fill)(TJwwData&);
        double minX, minY, maxX, maxY;
    };
    // The arc of radius 1 around (10, 20) gives 9, 19, 11, 21. The point (7, 8) has no width or
    // height, so 10 is added on each side: -3, -2, 17, 18.
    const Case cases[] = {
        {"a line decides before an arc added earlier",
         [](TJwwData& d) {
             d.AddEntArc(0, 0, 0, 1, 1, 0, 0x08, 100, 100, 1, 1, 0, 360, 0);
             d.AddEntLine(0, 0, 0, 1, 1, 0, 0, 3, 4, 5, 6);
         },
         3, 4, 101, 101},
        {"an arc starts at its centre",
         [](TJwwData& d) { d.AddEntArc(0, 0, 0, 1, 1, 0, 0x08, 10, 20, 1, 1, 0, 360, 0); }, 9, 19,
         11, 21},
        {"a single point is widened by 10",
         [](TJwwData& d) { d.AddEntTen(0, 0, 0, 1, 1, 0, 0, 7, 8, 0, 0); }, -3, -2, 17, 18},
        {"an insertion without definition starts and widens the box",
         [](TJwwData& d) {
             // The record is stored directly, so EntBlockN, EntNo and n1 are set by hand. Number 5
             // matches no definition, which leaves just the insertion point (30, 40), widened by
             // 10 to 20, 30, 40, 50.
             TEntJwwBlock b;
             b.DPKijunTen_x = 30;
             b.DPKijunTen_y = 40;
             b.nNumber = 5;
             d.EntBlock = {b};
             d.EntBlockN = 1;
             d.EntNo = {{EntTypeBlock, 0}};
             d.Enthd.n1 = 1;
         },
         20, 30, 40, 50},
        {"an empty document grows from the previous box", [](TJwwData&) {}, -1000, -2000, 3000,
         4000},
    };
    for (const Case& c : cases) {
        TJwwData d;
        d.DataDefaultSet();
        ASSERT_TRUE(d.AddEntPre());
        c.fill(d);
        d.AddEntPost();
        // These globals outlive each TJwwData, so they are set anew for every case. The empty
        // drawing alone gets them back as its result; elsewhere the starting point replaces them.
        ExtMinX = -1000;
        ExtMinY = -2000;
        ExtMaxX = 3000;
        ExtMaxY = 4000;
        d.GetMinMaxZahyo();
        EXPECT_DOUBLE_EQ(d.myMinWx, c.minX) << c.what;
        EXPECT_DOUBLE_EQ(d.myMinWy, c.minY) << c.what;
        EXPECT_DOUBLE_EQ(d.myMaxWx, c.maxX) << c.what;
        EXPECT_DOUBLE_EQ(d.myMaxWy, c.maxY) << c.what;
    }
}

TEST_F(JwwDataTest, ASkippedFirstTextStartsNothing) {
    TJwwData d;
    d.DataDefaultSet();
    TEntJwwMoji marker;
    // This text ends at (0.01, 0.01) with its start left as constructed, which makes
    // GetMinMaxZahyo pass over it.
    marker.end_x = 0.01;
    marker.end_y = 0.01;
    TEntJwwMoji real;
    real.start_x = 5;
    real.start_y = 5;
    real.end_x = 6;
    real.end_y = 6;
    d.EntMoji = {marker, real};
    d.EntMojiN = 2;
    d.EntNo = {{EntTypeMoji, 0}, {EntTypeMoji, 1}};
    d.Enthd.n1 = 2;
    // AddEntPost would normally build the tree; with hand-filled arrays it is built here, before
    // the extents are asked for.
    d.MakeBlockTree();
    ExtMinX = ExtMinY = -50;
    ExtMaxX = ExtMaxY = 50;
    d.GetMinMaxZahyo();
    // The second text does not start the box: it grows the one left from before.
    EXPECT_EQ(d.myMinWx, -50);
    EXPECT_EQ(d.myMaxWx, 50);
}

} // namespace
} // namespace tarnuk

namespace tarnuk {
namespace {

// GetPaperSize derives the size from nZumen alone here, with no tables filled, and returns it
// through its two reference arguments.
TEST(JwwPaper, PaperSizeOfTheHeaderCode) {
    TJwwData d;
    d.Enthd.nZumen = 12;
    double px = 0, py = 0;
    d.GetPaperSize(px, py);
    EXPECT_EQ(px, 10000);
    EXPECT_EQ(py, 7073);
}

} // namespace
} // namespace tarnuk
