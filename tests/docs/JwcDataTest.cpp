/*
 * Pins down the two states a TJwcData can be reset to: the emptied one, given by construction,
 * DataInit and DataFree, and the one DataDefaultSet builds. The fixture calls InitJwcDefaults
 * ahead of each test body. The first test fixes the empty values and returns a filled document to
 * them, the next two check header and tables after DataDefaultSet, and the last marks a document
 * beforehand to tell what that call overwrites from what it keeps.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "core/JwcTypes.h"
#include "docs/JwcData.h"

namespace tarnuk {
namespace {

// 40 characters long; the u'f' at index 22 goes with scaleF being true, meaning group scales
// stored as single-precision floats.
const Text kDefaultId = u"jw_cad(c)data.......a.f.m...............";

// Rows are pen, width, height and spacing. Row 11 is the spare type, which a file does not hold;
// it is zero here because the document starts out empty.
const std::vector<TEntJwcMojiType> kDefaultTypes = {
    {0, 0, 0, 0},    {1, 20, 20, 0},  {1, 25, 25, 0},    {2, 30, 30, 5},
    {2, 40, 40, 5},  {3, 50, 50, 5},  {3, 60, 60, 10},   {4, 70, 70, 10},
    {4, 80, 80, 10}, {5, 90, 90, 10}, {5, 100, 100, 10}, {0, 0, 0, 0},
};

class JwcDoc : public ::testing::Test {
protected:
    void SetUp() override { InitJwcDefaults(); }
};

// The record arrays and the counters lineN, arcN, mojiN and tenN are separate state, so emptying
// one does not imply the other and both are checked.
void ExpectEmptyTables(const TJwcData& d) {
    EXPECT_TRUE(d.EntVten.empty());
    EXPECT_TRUE(d.EntMjtp.empty());
    EXPECT_TRUE(d.EntLgrp.empty());
    EXPECT_TRUE(d.EntLay.empty());
    EXPECT_TRUE(d.EntLine.empty());
    EXPECT_TRUE(d.EntArc.empty());
    EXPECT_TRUE(d.EntMoji.empty());
    EXPECT_TRUE(d.EntTen.empty());
    EXPECT_EQ(d.lineN + d.arcN + d.mojiN + d.tenN, 0);
}

TEST_F(JwcDoc, CreateAndDataInitEmptyEverything) {
    TJwcData d;
    ExpectEmptyTables(d);
    // An emptied header is not all zeros: paper code, drawing width, pool addresses and spacings
    // have their own starting values, several of them different from those DataDefaultSet gives.
    const TEntJwcHeader& h = d.Enthd;
    EXPECT_TRUE(h.jwID.empty());
    EXPECT_TRUE(h.scaleF);
    EXPECT_EQ(h.psize, 3);
    EXPECT_EQ(h.drawWidth, 518);
    EXPECT_EQ(h.sBufAdr1, 0x60000);
    EXPECT_EQ(h.sBufAdr2, 0x60000);
    EXPECT_EQ(h.dataUnit, 1.0f);
    EXPECT_EQ(h.curFno, 1);
    EXPECT_EQ(h.curMfno, 1);
    EXPECT_EQ(h.mvDist, 0.0f);
    EXPECT_EQ(h.dlinDistB, 100.0f);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(h.dlinDist[static_cast<size_t>(i)], 100.0f);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(h.penWidth[static_cast<size_t>(i)], 0);
    EXPECT_EQ(h.subZm2S, 0.0f);
    EXPECT_EQ(h.hiHi, 0.0f);
    EXPECT_EQ(h.flg25Dm, 0);

    // A filled document goes back to exactly these values; the extents stay.
    d.DataDefaultSet();
    // Array, running count and header count are set by hand, since resizing the vector updates
    // neither count.
    d.EntLine.resize(3);
    d.lineN = 3;
    d.Enthd.lineCount = 3;
    d.Enthd.vtenCount = 4;
    d.Enthd.para = {u"x"};
    d.myMinWx = -1;
    d.myMaxWy = 7;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0)
            d.DataInit();
        else
            d.DataFree();
        ExpectEmptyTables(d);
        // Comparing with a fresh header also covers lineCount, vtenCount and para, which were
        // changed above.
        EXPECT_EQ(d.Enthd, TEntJwcHeader{});
        EXPECT_EQ(d.myMinWx, -1);
        EXPECT_EQ(d.myMaxWy, 7);
    }
}

TEST_F(JwcDoc, DataDefaultSetGivesTheHeaderItsDefaults) {
    TJwcData d;
    d.DataDefaultSet();
    const TEntJwcHeader& h = d.Enthd;
    EXPECT_EQ(h.jwID, kDefaultId);
    EXPECT_EQ(h.jwID.size(), 40u);
    EXPECT_EQ(h.jwID[22], u'f');
    EXPECT_TRUE(h.scaleF);
    EXPECT_EQ(h.psize, 0);
    EXPECT_EQ(h.drawWidth, 518);
    // 1189 / 518 in single precision.
    EXPECT_EQ(h.dataUnit, static_cast<float>(1189.0L / 518));
    // Single-precision values near 2.3 lie about 2.4e-7 apart, so this tolerance admits at most
    // one of them.
    EXPECT_NEAR(h.dataUnit, 2.2953668, 1e-7);
    // Equal start and end addresses describe an empty text pool.
    EXPECT_EQ(h.sBufAdr1, 0x40000);
    EXPECT_EQ(h.sBufAdr2, 0x40000);
    EXPECT_EQ(h.curFno, 3);
    EXPECT_EQ(h.curMfno, 2);
    EXPECT_EQ(h.curMlcol, 2);
    EXPECT_EQ(h.curMpcol, 1);
    EXPECT_EQ(h.mvDist, 0.5f);
    EXPECT_EQ(h.flgMconma, 1);
    EXPECT_EQ(h.dlinDistB, 1000.0f);
    // Slot 0 is a zero filler; the spacings sit at indexes 1 to 5, as the pen widths below sit at
    // 1 to 6.
    const std::array<float, 6> dlin{0, 100, 200, 300, 400, 500};
    EXPECT_EQ(h.dlinDist, dlin);
    const std::array<int32_t, 7> pens{0, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(h.penWidth, pens);
    for (float s : {h.subZm0S, h.subZm1S, h.subZm2S, h.subZm3S, h.subZm4S})
        EXPECT_EQ(s, 1.0f);
    for (float xy : {h.subZm0X, h.subZm1Y, h.subZm4X, h.subZm4Y})
        EXPECT_EQ(xy, 0.0f);
    EXPECT_EQ(h.hiIdo, 36.0f);
    // These bits are the single nearest to -23.45.
    EXPECT_EQ(std::bit_cast<uint32_t>(h.hiHi), 0xC1BB999Au);
    EXPECT_EQ(h.hiTaka, 1.5f);
    EXPECT_EQ(h.flg25Dm, -1);
}

TEST_F(JwcDoc, DataDefaultSetFillsTheTables) {
    TJwcData d;
    d.DataDefaultSet();
    ASSERT_EQ(d.EntVten.size(), 101u);
    for (const TEntJwcVten& v : d.EntVten)
        EXPECT_EQ(v, TEntJwcVten{});
    // The document's own text types: type 2 has spacing 0 and type 5 spacing 5, unlike the
    // family's defaults.
    EXPECT_EQ(d.EntMjtp, kDefaultTypes);
    ASSERT_EQ(d.EntLgrp.size(), 16u);
    // The last number is g * 16, so group 15 gives 240 and still fits a byte.
    for (size_t g = 0; g < 16; ++g)
        EXPECT_EQ(d.EntLgrp[g], (TEntJwcLayerGroup{1.0f, 1, 1, static_cast<uint8_t>(g * 16), u""}));
    ASSERT_EQ(d.EntLay.size(), 256u);
    for (const TEntJwcLayer& l : d.EntLay)
        EXPECT_EQ(l, (TEntJwcLayer{1, 1, u""}));
}

TEST_F(JwcDoc, DataDefaultSetKeepsEntitiesCountsAndTheSpareTextType) {
    TJwcData d;
    d.EntLine.resize(2);
    d.EntLine[1].x1 = 5;
    d.EntTen.resize(1);
    d.lineN = 2;
    d.tenN = 1;
    // The header counts deliberately disagree with the arrays: arcCount is 3 with no arcs present,
    // so recounting would show as a change.
    d.Enthd.lineCount = 2;
    d.Enthd.arcCount = 3;
    d.Enthd.mojiCount = 4;
    d.Enthd.tenCount = 1;
    d.Enthd.vtenCount = 7;
    d.Enthd.para = {u"kept"};
    d.Enthd.comment1 = u"memo";
    d.EntMjtp.resize(12);
    d.EntMjtp[11] = {9, 9, 9, 9};
    // Marked entries exist before the call, so checking index 1 afterwards proves that old entries
    // are reset and not merely new ones appended.
    d.EntVten.resize(3, TEntJwcVten{1, 2, 3});
    d.EntLgrp.resize(2, TEntJwcLayerGroup{4, 0, 0, 0, u"g"});
    d.myMinWx = 42;
    d.DataDefaultSet();
    EXPECT_EQ(d.lineN, 2);
    EXPECT_EQ(d.tenN, 1);
    EXPECT_EQ(d.EntLine.size(), 2u);
    EXPECT_EQ(d.EntLine[1].x1, 5.0f);
    EXPECT_EQ(d.Enthd.lineCount, 2);
    EXPECT_EQ(d.Enthd.arcCount, 3);
    EXPECT_EQ(d.Enthd.mojiCount, 4);
    EXPECT_EQ(d.Enthd.tenCount, 1);
    EXPECT_EQ(d.Enthd.vtenCount, 7);
    EXPECT_EQ(d.Enthd.para, std::vector<Text>{u"kept"});
    EXPECT_TRUE(d.Enthd.comment1.empty());
    EXPECT_EQ(d.EntMjtp[11], (TEntJwcMojiType{9, 9, 9, 9}));
    EXPECT_EQ(d.EntVten[1], TEntJwcVten{});
    EXPECT_EQ(d.EntLgrp[1], (TEntJwcLayerGroup{1.0f, 1, 1, 16, u""}));
    EXPECT_EQ(d.myMinWx, 42);
}

} // namespace
} // namespace tarnuk
