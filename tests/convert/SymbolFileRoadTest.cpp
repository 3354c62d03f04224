// The batch's road of a .jws file: what it writes is what reading the file whole, giving every
// record the curve attribute and writing it gives, though the road lays out no block tree.

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "ConvertFixture.h"
#include "convert/CurveAttribute.h"
#include "convert/JwTrans.h"
#include "convert/SymbolFileRoad.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"
#include "docs/JwsFixture.h"

namespace tarnuk {
namespace {

using testing::InsertAt;
using testing::LineAt;

TEntJwwBlockDef Definition(uint32_t number, std::vector<uint32_t> inserts) {
    TEntJwwBlockDef d;
    d.nNumber = number;
    d.strName = u"部品" + Text(1, static_cast<char16_t>(u'0' + number));
    d.mLine = {LineAt(0, 0, number, 1)};
    d.mLineN = 1;
    d.mNo = {{EntTypeLine, 0}};
    for (uint32_t n : inserts) {
        d.mNo.push_back({EntTypeBlock, d.mBlockN});
        d.mBlock.push_back(InsertAt(n, 1, 2, 0.5, 0.5, 0.3));
        ++d.mBlockN;
    }
    d.N = static_cast<int32_t>(d.mNo.size());
    return d;
}

// A figure of lines and insertions of nested definitions: one unreferenced, one holding
// itself, and, when `huge`, a nesting of 2^40 instances that no tree can lay out.
Text WriteSource(const testing::TempDir& dir, bool huge) {
    TJwsData doc;
    doc.DataDefaultSet();
    for (int i = 0; i < 20; ++i) {
        doc.EntLine.push_back(LineAt(i, 0, i, 5));
        doc.EntNo.push_back({EntTypeLine, doc.EntLineN++});
        doc.EntBlock.push_back(InsertAt(1 + i % 3, i, 10, 1, 1, i * 0.1));
        doc.EntNo.push_back({EntTypeBlock, doc.EntBlockN++});
    }
    doc.EntBlockDef = {Definition(1, {2, 2}), Definition(2, {3}), Definition(3, {}),
                       Definition(4, {1}), Definition(5, {5})};
    doc.EntBlock.push_back(InsertAt(5, 0, 0));
    doc.EntNo.push_back({EntTypeBlock, doc.EntBlockN++});
    if (huge) {
        for (uint32_t i = 0; i < 40; ++i)
            doc.EntBlockDef.push_back(
                Definition(100 + i, i + 1 < 40 ? std::vector<uint32_t>{101 + i, 101 + i}
                                               : std::vector<uint32_t>{}));
        doc.EntBlock.push_back(InsertAt(100, 0, 0));
        doc.EntNo.push_back({EntTypeBlock, doc.EntBlockN++});
    }
    doc.EntBlockDefN = doc.Enthd.n2 = static_cast<int32_t>(doc.EntBlockDef.size());
    doc.Enthd.n1 = static_cast<int32_t>(doc.EntNo.size());
    doc.MakeBlockTree();
    doc.SetFileOutOption(32);
    const Text name = dir.Name(huge ? "huge.jws" : "figure.jws");
    EXPECT_TRUE(doc.FileOut(name, 600));
    return name;
}

TEST(SymbolFileRoad, WritesWhatTheWholeReadingWrites) {
    InitJwwDefaults();
    testing::TempDir dir;
    for (const bool huge : {false, true}) {
        SCOPED_TRACE(huge ? "a tree too large" : "a tree that fits");
        const Text src = WriteSource(dir, huge);
        TJwsData whole;
        const bool read = whole.FileIn(src);
        EXPECT_EQ(read, !huge);
        EXPECT_EQ(whole.BlockTreeTooLarge, huge);
        if (read) {
            EXPECT_GT(whole.EntBlockTreeN, 0);
            SetCurveAttribute(whole);
            whole.SetFileOutOption(whole.MojiEncode ? 32 : 0);
            ASSERT_TRUE(whole.FileOut(dir.Name("expected.jws"), whole.Enthd.jwVer));
        }

        TJwsData jws;
        TJwkData jwk;
        TJwTrans trans;
        const Text dst = dir.Name(huge ? "huge-out.jws" : "out.jws");
        EXPECT_EQ(ConvertSymbolFile(jws, jwk, trans, src, dst), read);
        EXPECT_TRUE(jws.BlockTreeLaidOut());
        if (read) {
            EXPECT_EQ(testing::FileBytes(dst), testing::FileBytes(dir.Name("expected.jws")));
            // What it wrote reads back, into the document the road read without nodes, with its
            // whole tree.
            ASSERT_TRUE(jws.FileIn(dst));
            EXPECT_TRUE(jws.BlockTreeLaidOut());
            EXPECT_EQ(jws.EntBlockTreeN, whole.EntBlockTreeN);
        }
    }
}

// An old symbol file whose scale text overflows single precision ("1E39" would be infinite)
// converts as at scale 1, every entity kept.
TEST(SymbolFileRoad, AnOldSymbolFileWithAScaleBeyondSinglePrecisionConvertsWhole) {
    InitJwcDefaults();
    InitJwwDefaults();
    testing::TempDir dir;
    TJwkData source;
    source.DataDefaultSet();
    AddSevenKept(source);
    const Text plain = dir.Name("plain.jwk");
    ASSERT_TRUE(source.FileOut(plain));
    // The header line ends in ",1" and a zero byte within its 200-byte block, blanks after it.
    Bytes bytes = testing::FileBytes(plain);
    constexpr std::string_view kEnd(",1\0", 3);
    const auto at = std::search(bytes.begin() + 198, bytes.begin() + 398, kEnd.begin(), kEnd.end());
    ASSERT_NE(at, bytes.begin() + 398);
    constexpr std::string_view kHuge(",1E39\0", 6);
    std::copy(kHuge.begin(), kHuge.end(), at);
    const Text huge = dir.Write("huge.jwk", bytes);

    TJwsData jws;
    TJwkData jwk;
    TJwTrans trans;
    ASSERT_TRUE(ConvertSymbolFile(jws, jwk, trans, plain, dir.Name("plain.jws")));
    ASSERT_TRUE(ConvertSymbolFile(jws, jwk, trans, huge, dir.Name("huge.jws")));
    EXPECT_EQ(testing::FileBytes(dir.Name("huge.jws")), testing::FileBytes(dir.Name("plain.jws")));
    TJwsData back;
    ASSERT_TRUE(back.FileIn(dir.Name("huge.jws")));
    EXPECT_EQ(back.Entities().noN, 7);
}

} // namespace
} // namespace tarnuk
