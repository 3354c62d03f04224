#include "docs/JcfData.h"

#include <gtest/gtest.h>

namespace tarnuk {
namespace {

void Fill(TJcfData& d) {
    d.Enthd.jwVer = 420;
    d.Enthd.BasePoint_x = 3;
    d.Enthd.Mx1 = -1;
    d.Enthd.My2 = 9;
    d.Enthd.n1 = 2;
    d.Enthd.n2 = 1;
    d.EntLgrp.resize(16);
    d.EntLgrp[4].aStrGLayName = u"壁";
    d.EntLgrp[4].adScale = 50;
    d.EntMoj.resize(10);
    d.EntLine.resize(1000);
    d.EntLineN = 1;
    d.EntMoji.resize(1000);
    d.EntMoji[0].str = u"文字";
    d.EntMojiN = 1;
    d.EntNo = {{EntTypeLine, 0}, {EntTypeMoji, 0}};
    TEntJwwBlockDef def;
    def.strName = u"部品";
    def.mLine.resize(3);
    def.mLineN = 3;
    d.EntBlockDef = {def};
    d.EntBlockDefN = 1;
    d.EntBlockTree.resize(2);
    d.EntBlockTreeN = 2;
    d.EntBlockNum = 1;
    d.FileOutOpt = 32;
    d.FontNames = {u"ＭＳ ゴシック"};
    d.FontNameN = 1;
    d.MojiEncode = true;
    d.BindImage.resize(1);
    d.BindImageN = 1;
    d.BindImageFolder = u"/tmp/TEMP/";
    d.BindImageExp = true;
    d.BindImageExr = true;
    d.myMinWx = 1;
    d.myMaxWy = 2;
}

TEST(JcfData, DataDefaultSetReplacesHeadAndTablesOnly) {
    TJcfData d;
    Fill(d);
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
