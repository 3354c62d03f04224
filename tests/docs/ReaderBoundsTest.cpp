#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "JwsFixture.h"
#include "core/JwcTypes.h"
#include "core/JwwTypes.h"
#include "core/SharedState.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"
#include "docs/JwwData.h"
#include "platform/FileSystem.h"

// Inputs found by fuzzing the readers: small files that made a reader keep, copy or walk far more
// than the file holds.

namespace tarnuk {
namespace {

Text Fixture(const char* name) {
    return FromPath(std::filesystem::path(TARNUK_FIXTURES) / name);
}

template <class T>
void ExpectCut(const std::vector<T>& array, int32_t count, const char* what) {
    EXPECT_EQ(array.size(), static_cast<size_t>(count)) << what;
    EXPECT_EQ(array.capacity(), array.size()) << what;
}

// The member arrays of a definition grow by 500 or 1000 entries while it is read; each kept
// that room after the read, so that a file of many small definitions took a thousand times its
// size in memory.
TEST(ReaderBounds, DefinitionArraysAreCutToTheirCountsWithTheirRoom) {
    InitJwwDefaults();
    TJwsData d;
    ASSERT_TRUE(d.FileIn(Fixture("jws-definition-spare-room.jws")));
    ASSERT_EQ(d.EntBlockDefN, 2);
    for (const TEntJwwBlockDef& b : d.EntBlockDef) {
        ExpectCut(b.mLine, b.mLineN, "lines");
        ExpectCut(b.mEnko, b.mEnkoN, "arcs");
        ExpectCut(b.mTen, b.mTenN, "points");
        ExpectCut(b.mMoji, b.mMojiN, "texts");
        ExpectCut(b.mSunpo, b.mSunpoN, "dimensions");
        ExpectCut(b.mSolid, b.mSolidN, "solids");
        ExpectCut(b.mBlock, b.mBlockN, "insertions");
    }
    EXPECT_EQ(d.EntBlockDef[0].mLineN, 1);
    EXPECT_EQ(d.EntBlockDef[1].mMojiN, 1);
    EXPECT_EQ(d.EntBlockDef[1].mSunpoN, 1);
    ExpectCut(d.EntLine, d.EntLineN, "top-level lines");
}

// Eighteen definitions, each holding two insertions of the next, describe 2^18 instances of the
// last one, which has a name of 1000 characters and four arcs: in 4.6 KB. The tree copied the
// name into every node. The tree is now whole (2^19 - 1 nodes, within the limits) and holds each
// name once, and the written file keeps every definition.
TEST(ReaderBounds, ExponentialNestingIsWholeAndHoldsEachNameOnce) {
    InitJwwDefaults();
    testing::TempDir dir;
    TJwsData d;
    ASSERT_TRUE(d.FileIn(Fixture("jws-exponential-nesting.jws")));
    ASSERT_EQ(d.EntBlockDefN, 19);
    ASSERT_EQ(d.EntBlockTreeN, (1 << 19) - 1);
    const TEntJwwBlockTree& last = d.EntBlockTree.back();
    EXPECT_EQ(last.name, Text(1000, u'L'));
    for (const TEntJwwBlockTree& node : d.EntBlockTree)
        if (node.defno == last.defno) {
            ASSERT_EQ(&node.name.str(), &last.name.str());
        }
    EXPECT_EQ(d.EntBlockNum, 19);
    for (const TEntJwwBlockDef& b : d.EntBlockDef)
        EXPECT_TRUE(b.ref_flag) << b.nNumber;

    d.GetMinMaxZahyo();
    EXPECT_LT(ExtMinX, ExtMaxX);
    const Text out = dir.Name("out.jws");
    ASSERT_TRUE(d.FileOut(out, d.Enthd.jwVer));
    TJwsData back;
    ASSERT_TRUE(back.FileIn(out));
    EXPECT_EQ(back.EntBlockDefN, 19);
    EXPECT_EQ(back.EntBlockNum, 19);
    EXPECT_EQ(back.EntBlockDef[18].strName, Text(1000, u'L'));
    EXPECT_EQ(back.EntBlockDef[18].mEnkoN, 4);
}

// 250 texts all point at the start of a pool of 5000 bytes without a zero byte: each took a copy
// of the whole pool (a file of 440 KB so took 4 GB and minutes). The texts together now take no
// more than the pool plus 1 MiB; from the first text that would pass that, the texts stay empty.
TEST(ReaderBounds, JwkTextsTogetherTakeNoMoreThanThePoolAndItsSharingRoom) {
    InitJwcDefaults();
    TJwkData k;
    ASSERT_TRUE(k.FileIn(Fixture("jwk-shared-pool.jwk")));
    ASSERT_EQ(k.mojiN, 250);
    const Text whole(5000, u'a');
    size_t total = 0, full = 0;
    bool emptyFromHere = false;
    for (const TEntJwcMoji2& m : k.EntMoji) {
        total += m.s.size();
        if (m.s == whole) {
            EXPECT_FALSE(emptyFromHere);
            ++full;
        } else {
            EXPECT_TRUE(m.s.empty());
            emptyFromHere = true;
        }
    }
    EXPECT_LE(total, 5000 + (size_t{1} << 20));
    EXPECT_EQ(full, (5000 + (size_t{1} << 20)) / 5000);
}

// A drawing of version 700 whose packed print value is negative: it reads as resolution 0 and a
// print switch below 0. Written, the switch took from the resolution's tens, so the copy read
// back as other values and a second copy differed from the first.
TEST(ReaderBounds, ADrawingReadBackWritesTheSameBytesAgain) {
    InitJwwDefaults();
    testing::TempDir dir;
    // A whole drawing of our own, then its packed print value (resolution 987654, switch 3)
    // made -7 in place.
    TJwwData made;
    made.DataDefaultSet();
    made.Enthd.nPrtDpi = 987654;
    made.Enthd.nPrtDispOnlyNonDraw = 3;
    ASSERT_TRUE(made.AddEntPre());
    ASSERT_TRUE(made.AddEntLine(5, 1, 2, 3, 1, 7, 0, 0, 0, 10, 10));
    ASSERT_TRUE(made.AddEntPost());
    const Text source = dir.Name("source.jww");
    ASSERT_TRUE(made.FileOut(source, 700));
    Bytes bytes = testing::FileBytes(source);
    const uint8_t packed[4] = {0x3F, 0xB4, 0x96, 0x00}; // 9876543, little-endian
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(packed), std::end(packed));
    ASSERT_NE(at, bytes.end());
    const uint8_t negative[4] = {0xF9, 0xFF, 0xFF, 0xFF}; // -7
    std::copy(std::begin(negative), std::end(negative), at);
    dir.Write("source.jww", bytes);

    TJwwData d;
    ASSERT_TRUE(d.FileIn(source));
    ASSERT_EQ(d.Enthd.jwVer, 700);
    EXPECT_EQ(d.Enthd.nPrtDpi, 0);
    EXPECT_EQ(d.Enthd.nPrtDispOnlyNonDraw, -7);
    EXPECT_EQ(d.EntLineN, 1);
    const Text first = dir.Name("first.jww");
    const Text second = dir.Name("second.jww");
    ASSERT_TRUE(d.FileOut(first, 700));
    TJwwData back;
    ASSERT_TRUE(back.FileIn(first));
    ASSERT_TRUE(back.FileOut(second, 700));
    EXPECT_EQ(testing::FileBytes(first), testing::FileBytes(second));
}

} // namespace
} // namespace tarnuk
