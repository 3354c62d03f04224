// The life cycle that the archive documents share: a new document is empty, and DataInit and
// DataFree empty everything but the working fields (the bound-image folder, the two image
// switches and the computed extents).

#include <gtest/gtest.h>

#include "DocumentFill.h"
#include "docs/JcfData.h"
#include "docs/JwsData.h"
#include "docs/JwwData.h"

namespace tarnuk {
namespace {

using testing::FillDocument;

template <class Doc>
void ExpectEmpty(const Doc& d) {
    // Non-fatal checks are used throughout, so one run reports every field that was left filled.
    // Only members common to the three document types may appear here.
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
    // An empty document has no blocks to arrange, so its tree already counts as laid out.
    EXPECT_EQ(d.BlockTreeState, TBlockTreeState::LaidOut);
    // Compares with a value-initialised header of whichever type the tested document uses.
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
        // A fresh document for each pass keeps the second from starting with what the first had
        // emptied.
        TypeParam d;
        FillDocument(d);
        if (free)
            d.DataFree();
        else
            d.DataInit();
        ExpectEmpty(d);
        // StartsEmpty finds the folder empty, both switches off and myMinWx at 0 in a new
        // document, so the values seen here were filled in and survived the emptying.
        EXPECT_EQ(d.BindImageFolder, u"/tmp/TEMP/");
        EXPECT_TRUE(d.BindImageExp);
        EXPECT_TRUE(d.BindImageExr);
        EXPECT_EQ(d.myMinWx, 1);
        EXPECT_EQ(d.myMaxWy, 2);
    }
}

} // namespace
} // namespace tarnuk
