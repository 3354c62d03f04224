/*
 * Fills a document through a helper, calls DataDefaultSet and checks that version, base point,
 * layer groups and text table hold defaults while the line, the text and the block definition stay
 * as filled.
 */
#include "docs/JcfData.h"

#include <gtest/gtest.h>

#include "DocumentFill.h"

namespace tarnuk {
namespace {

using testing::FillDocument;

TEST(JcfData, DataDefaultSetReplacesHeadAndTablesOnly) {
    TJcfData d;
    FillDocument(d);
    d.DataDefaultSet();
    EXPECT_EQ(d.Enthd.jwVer, 600);
    EXPECT_EQ(d.Enthd.BasePoint_x, 0);
    EXPECT_EQ(d.Enthd.Mx1, -1);
    EXPECT_EQ(d.Enthd.My2, 9);
    EXPECT_EQ(d.Enthd.n1, 2);
    EXPECT_EQ(d.Enthd.n2, 1);
    EXPECT_EQ(d.EntLineN, 1);
    EXPECT_EQ(d.EntMoji[0].str, u"文字");
    EXPECT_EQ(d.EntBlockDef[0].mLineN, 3);
    ASSERT_EQ(d.EntLgrp.size(), 16u);
    // The 16 groups get the same defaults, so one loop can cover them.
    for (const TEntJwwLayerGroup& g : d.EntLgrp) {
        EXPECT_EQ(g.adScale, 1.0);
        EXPECT_EQ(g.anGLay, 2);
        EXPECT_TRUE(g.aStrGLayName.empty());
    }
    ASSERT_EQ(d.EntMoj.size(), 10u);
    EXPECT_EQ(d.EntMoj[2].adMojiX, 3.0);
    EXPECT_EQ(d.EntMoj[2].adMojiD, 0.5);
    EXPECT_EQ(d.EntMoj[9].anMojiCol, 5);
}

} // namespace
} // namespace tarnuk
