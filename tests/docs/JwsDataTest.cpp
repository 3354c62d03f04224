/*
 * Checks two calls on a TJwsData: the reset to defaults and the filter on the file output option.
 * The first test starts from a document that FillDocument has filled, so its checks show both what
 * the reset rewrites and what it must leave alone. The second runs values from inside and outside
 * the allowed range through the filter.
 */
#include "docs/JwsData.h"

#include <gtest/gtest.h>

#include "DocumentFill.h"

namespace tarnuk {
namespace {

using testing::FillDocument;

TEST(JwsData, DataDefaultSetTouchesOnlyHeaderAndTables) {
    TJwsData d;
    FillDocument(d);
    d.DataDefaultSet();
    EXPECT_EQ(d.Enthd.jwID, u"JwsData");
    EXPECT_EQ(d.Enthd.jwVer, 600);
    EXPECT_EQ(d.Enthd.BasePoint_x, 0);
    const int32_t dmyI[6] = {d.Enthd.dmy01, d.Enthd.dmy02, d.Enthd.dmy03,
                             d.Enthd.dmy04, d.Enthd.dmy05, d.Enthd.dmy06};
    const double dmyD[6] = {d.Enthd.dmy11, d.Enthd.dmy12, d.Enthd.dmy13,
                            d.Enthd.dmy14, d.Enthd.dmy15, d.Enthd.dmy16};
    // The integers run from 1 to 6 and the doubles from 1.0 to 6.0, so dmy04 is 4 and dmy14 is
    // 4.0.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(dmyI[i], i + 1);
        EXPECT_EQ(dmyD[i], i + 1.0);
    }
    // Extents box and counts stay.
    EXPECT_EQ(d.Enthd.Mx1, -1);
    EXPECT_EQ(d.Enthd.My2, 9);
    EXPECT_EQ(d.Enthd.n1, 2);
    EXPECT_EQ(d.Enthd.n2, 1);
    ASSERT_EQ(d.EntLgrp.size(), 16u);
    for (const auto& g : d.EntLgrp)
        EXPECT_EQ(g, (TEntJwwLayerGroup{2, 0, 1.0, 0, u""}));
    const TEntJwwMojiType types[10] = {
        {2.0, 2.0, 0.0, 1}, {2.5, 2.5, 0.0, 1},   {3.0, 3.0, 0.5, 2}, {4.0, 4.0, 0.5, 2},
        {5.0, 5.0, 0.5, 3}, {6.0, 6.0, 1.0, 3},   {7.0, 7.0, 1.0, 4}, {8.0, 8.0, 1.0, 4},
        {9.0, 9.0, 1.0, 5}, {10.0, 10.0, 1.0, 5},
    };
    ASSERT_EQ(d.EntMoj.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(d.EntMoj[i], types[i]) << "text type " << i + 1;
    // Entities and working fields stay.
    EXPECT_EQ(d.EntLine.size(), 1000u);
    EXPECT_EQ(d.EntLineN, 1);
    EXPECT_EQ(d.EntMoji[0].str, u"文字");
    EXPECT_EQ(d.EntBlockDefN, 1);
    EXPECT_EQ(d.EntBlockDef[0].mLineN, 3);
    EXPECT_EQ(d.FileOutOpt, 32);
    EXPECT_TRUE(d.MojiEncode);
}

TEST(JwsData, SetFileOutOptionKeeps0To63) {
    TJwsData d;
    const struct {
        int32_t in, out;
    } cases[] = {{0, 0}, {1, 1}, {32, 32}, {63, 63}, {64, 0}, {-1, 0}, {0x7FFFFFFF, 0}};
    for (const auto& c : cases) {
        // Starting from 5 tells a reset to 0 from a call that changes nothing. Out-of-range values
        // are not masked: the low six bits of -1 would give 63, yet the result must be 0.
        d.FileOutOpt = 5;
        d.SetFileOutOption(c.in);
        EXPECT_EQ(d.FileOutOpt, c.out) << c.in;
    }
}

} // namespace
} // namespace tarnuk
