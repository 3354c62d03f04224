// The life cycle that the archive documents share: a new document is empty, and DataInit and
// DataFree empty everything but the working fields (the bound-image folder, the two image
// switches and the computed extents).

#include <gtest/gtest.h>

#include "docs/JcfData.h"
#include "docs/JwsData.h"
#include "docs/JwwData.h"

namespace tarnuk {
namespace {

template <class Doc>
void Fill(Doc& d) {
    d.Enthd.jwVer = 420;
    d.Enthd.n1 = 2;
    d.Enthd.n2 = 1;
    if constexpr (requires { d.Enthd.Mx1; }) {
        d.Enthd.Mx1 = -1;
        d.Enthd.My2 = 9;
    }
    d.EntLgrp.resize(16);
    d.EntLgrp[4].aStrGLayName = u"壁";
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
    d.BlockTreeTooLarge = true;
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

template <class Doc>
void ExpectEmpty(const Doc& d) {
    EXPECT_TRUE(d.EntLgrp.empty());
    EXPECT_TRUE(d.EntMoj.empty());
    EXPECT_TRUE(d.EntNo.empty());
    EXPECT_TRUE(d.EntLine.empty());
    EXPECT_TRUE(d.EntMoji.empty());
    EXPECT_TRUE(d.EntBlockDef.empty());
    EXPECT_TRUE(d.EntBlockTree.empty());
    EXPECT_EQ(d.EntLineN + d.EntEnkoN + d.EntTenN + d.EntMojiN + d.EntSunpoN + d.EntSolidN +
                  d.EntBlockN,
              0);
    EXPECT_EQ(d.EntBlockDefN, 0);
    EXPECT_EQ(d.EntBlockTreeN, 0);
    EXPECT_EQ(d.EntBlockNum, 0);
    EXPECT_FALSE(d.BlockTreeTooLarge);
    EXPECT_EQ(d.Enthd, decltype(d.Enthd){});
    EXPECT_EQ(d.FileOutOpt, 0);
    EXPECT_EQ(d.FontNameN, 0);
    EXPECT_TRUE(d.FontNames.empty());
    EXPECT_FALSE(d.MojiEncode);
    EXPECT_EQ(d.BindImageN, 0);
    EXPECT_TRUE(d.BindImage.empty());
}

template <class Doc>
class LifeCycle : public ::testing::Test {};
using ArchiveDocs = ::testing::Types<TJwsData, TJwwData, TJcfData>;
TYPED_TEST_SUITE(LifeCycle, ArchiveDocs);

TYPED_TEST(LifeCycle, StartsEmpty) {
    TypeParam d;
    ExpectEmpty(d);
    EXPECT_TRUE(d.BindImageFolder.empty());
    EXPECT_FALSE(d.BindImageExp);
    EXPECT_FALSE(d.BindImageExr);
    EXPECT_EQ(d.myMinWx, 0);
}

TYPED_TEST(LifeCycle, DataInitAndDataFreeKeepTheWorkingFields) {
    for (bool free : {false, true}) {
        SCOPED_TRACE(free);
        TypeParam d;
        Fill(d);
        if (free)
            d.DataFree();
        else
            d.DataInit();
        ExpectEmpty(d);
        EXPECT_EQ(d.BindImageFolder, u"/tmp/TEMP/");
        EXPECT_TRUE(d.BindImageExp);
        EXPECT_TRUE(d.BindImageExr);
        EXPECT_EQ(d.myMinWx, 1);
        EXPECT_EQ(d.myMaxWy, 2);
    }
}

} // namespace
} // namespace tarnuk
