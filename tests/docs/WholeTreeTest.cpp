// Block-insertion trees of ordinary drawings are laid out whole, node for node, and everything
// that walks them (counts, extents, explosion, the writer) sees every instance; nesting past the
// tree's limits fails clearly in every archive document instead of being cut.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "JwsFixture.h"
#include "core/SharedState.h"
#include "docs/JcfData.h"
#include "docs/JwsData.h"
#include "docs/JwwData.h"

namespace tarnuk {
namespace {

using testing::InsertAt;
using testing::TempDir;

// The building calls with plain attributes: group 0, layer 0, colour 1, line type 1, width 0.
template <class Doc>
int32_t Def(Doc& d, const Text& name) {
    EXPECT_TRUE(d.AddBlkDef(0, 0, 0, 1, 1, 0, 0, 1, name));
    return d.EntBlockDefN - 1;
}
template <class Doc>
void Insert(Doc& d, int32_t into, int32_t def, double x, double y) {
    ASSERT_TRUE(d.AddBlkBlock(into, 0, 0, 0, 1, 1, 0, 0, def, x, y, 1.0, 1.0, 0.0));
}
template <class Doc>
void InsertTop(Doc& d, int32_t def, double x, double y) {
    ASSERT_TRUE(d.AddEntBlock(0, 0, 0, 1, 1, 0, 0, def, x, y, 1.0, 1.0, 0.0));
}

struct TCounts {
    std::array<int32_t, 8> n{};
    std::array<int32_t, 7> na{};
    bool ok = false;
};

TCounts AllCounts(const TArchiveBody& d) {
    TCounts c;
    c.ok = d.GetElementNum(-1, -1, c.n[0], c.n[1], c.n[2], c.n[3], c.n[4], c.n[5], c.n[6], c.n[7],
                           c.na[0], c.na[1], c.na[2], c.na[3], c.na[4], c.na[5], c.na[6]);
    return c;
}

// 50 top-level insertions of a row that inserts a definition of 100 circles 50 times: 2,550
// instances, 250,000 circles. Circle i of the definition has its centre at (i, 0) and radius 0.5;
// the row puts copy j at (0, 10 j); top-level insertion k stands at (0, 1000 k).
void Nesting100x50x50(TJwsData& d) {
    d.DataDefaultSet();
    EXPECT_TRUE(d.AddEntPre());
    const int32_t circles = Def(d, u"circles");
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(
            d.AddBlkArc(circles, 0, 0, 0, 1, 1, 0, 0x08, i, 0.0, 0.5, 1.0, 0.0, 360.0, 0.0));
    const int32_t row = Def(d, u"row");
    for (int j = 0; j < 50; ++j)
        Insert(d, row, circles, 0.0, 10.0 * j);
    for (int k = 0; k < 50; ++k)
        InsertTop(d, row, 0.0, 1000.0 * k);
    EXPECT_TRUE(d.AddEntPost());
}

TEST(WholeTree, NestingOfAHundredByFiftyByFiftyIsWalkedWhole) {
    InitJwwDefaults();
    TJwsData d;
    Nesting100x50x50(d);
    ASSERT_EQ(d.BlockTreeState, TBlockTreeState::LaidOut);
    ASSERT_EQ(d.EntBlockTreeN, 2550);
    // Every node of one definition shares its name.
    EXPECT_EQ(d.EntBlockTree[0].name, u"row@@SfigorgFlag@@1");
    EXPECT_EQ(&d.EntBlockTree[60].name.str(), &d.EntBlockTree[2549].name.str());

    const TCounts c = AllCounts(d);
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.na[1], 250'000);

    ASSERT_TRUE(d.GetMinMaxZahyo());
    EXPECT_NEAR(ExtMinX, -0.5, 1e-9);
    EXPECT_NEAR(ExtMinY, -0.5, 1e-9);
    EXPECT_NEAR(ExtMaxX, 99.5, 1e-9);
    EXPECT_NEAR(ExtMaxY, 49'490.5, 1e-9);
    // The header box of the bracket is the same.
    EXPECT_EQ(d.Enthd.My2, ExtMaxY);

    // Written and read back, the tree is whole again.
    TempDir dir;
    const Text name = dir.Name("nesting.jws");
    ASSERT_TRUE(d.FileOut(name, 600));
    TJwsData back;
    ASSERT_TRUE(back.FileIn(name));
    EXPECT_EQ(back.EntBlockTreeN, 2550);
    EXPECT_EQ(AllCounts(back).na[1], 250'000);

    ASSERT_TRUE(d.BlockExplode());
    EXPECT_EQ(d.EntEnkoN, 250'000);
    EXPECT_EQ(d.EntBlockDefN, 0);
    EXPECT_EQ(d.EntBlockN, 0);
    double top = -1;
    for (int32_t i = 0; i < d.EntEnkoN; ++i)
        top = std::max(top, d.EntEnko[static_cast<size_t>(i)].start_y);
    EXPECT_EQ(top, 49'490.0);
}

// A file read with only the tree's marks holds block instances without nodes: what walks the
// tree refuses it rather than seeing no instances, until MakeBlockTree() lays the tree out. The
// document's next read, straight after or after DataFree, lays out its whole tree.
TEST(WholeTree, MarksOnlyReadIsRefusedByTheTreeWalksAndLeavesNothingBehind) {
    InitJwwDefaults();
    TJwsData whole;
    Nesting100x50x50(whole);
    TempDir dir;
    const Text name = dir.Name("nesting.jws");
    ASSERT_TRUE(whole.FileOut(name, 600));

    TJwsData d;
    ASSERT_TRUE(d.FileIn(name, {}, TBlockTreeNodes::MarksOnly));
    EXPECT_FALSE(d.BlockTreeLaidOut());
    EXPECT_EQ(d.EntBlockTreeN, 0);
    EXPECT_EQ(d.EntBlockNum, 2);
    ExtMinX = -123;
    EXPECT_FALSE(d.GetMinMaxZahyo());
    EXPECT_EQ(ExtMinX, -123);
    const TCounts c = AllCounts(d);
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.n[6], 0);
    EXPECT_FALSE(d.BlockExplode());
    EXPECT_EQ(d.EntBlockN, 50);
    EXPECT_EQ(d.EntBlockDefN, 2);

    ASSERT_TRUE(d.MakeBlockTree());
    EXPECT_TRUE(d.BlockTreeLaidOut());
    EXPECT_EQ(d.EntBlockTreeN, 2550);
    EXPECT_EQ(AllCounts(d).na[1], 250'000);

    for (const bool freed : {false, true}) {
        SCOPED_TRACE(freed ? "after DataFree" : "straight after");
        ASSERT_TRUE(d.FileIn(name, {}, TBlockTreeNodes::MarksOnly));
        if (freed) {
            d.DataFree();
            EXPECT_TRUE(d.BlockTreeLaidOut());
        }
        ASSERT_TRUE(d.FileIn(name));
        EXPECT_TRUE(d.BlockTreeLaidOut());
        EXPECT_EQ(d.EntBlockTreeN, 2550);
        EXPECT_EQ(AllCounts(d).na[1], 250'000);
        ASSERT_TRUE(d.GetMinMaxZahyo());
        EXPECT_EQ(ExtMaxY, whole.Enthd.My2);
    }
}

// Eighteen levels, each definition inserting the next twice, the second copy shifted by a power
// of two: the 131,072 instances of the last definition's line stand at x = 0 .. 131,071.
TEST(WholeTree, DoublingChainOfEighteenLevelsExplodesEveryLine) {
    InitJwwDefaults();
    TJwsData d;
    d.DataDefaultSet();
    ASSERT_TRUE(d.AddEntPre());
    for (int i = 0; i < 18; ++i)
        Def(d, u"level");
    for (int i = 0; i < 17; ++i) {
        Insert(d, i, i + 1, 0.0, 0.0);
        Insert(d, i, i + 1, static_cast<double>(1 << (16 - i)), 0.0);
    }
    ASSERT_TRUE(d.AddBlkLine(17, 0, 0, 0, 1, 1, 0, 0, 0.0, 0.0, 0.0, 1.0));
    InsertTop(d, 0, 0.0, 0.0);
    ASSERT_TRUE(d.AddEntPost());
    ASSERT_EQ(d.EntBlockTreeN, (1 << 18) - 1);
    EXPECT_EQ(AllCounts(d).na[0], 1 << 17);

    ASSERT_TRUE(d.BlockExplode());
    ASSERT_EQ(d.EntLineN, 1 << 17);
    std::vector<double> xs;
    for (const TEntJwwLine& e : d.EntLine)
        xs.push_back(e.start_x);
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i < xs.size(); ++i)
        ASSERT_EQ(xs[i], static_cast<double>(i));
}

// The tree's limits: entities of the explosion up to 2^24 and nodes up to 2^23.
TEST(WholeTree, LimitsAreExactAndPastThemTheTreeIsRefused) {
    InitJwwDefaults();
    // 4,096 insertions of a definition of 4,096 lines explode into exactly 2^24 lines; one more
    // insertion is one definition too many.
    TJwsData d;
    d.DataDefaultSet();
    ASSERT_TRUE(d.AddEntPre());
    const int32_t lines = Def(d, u"lines");
    for (int i = 0; i < 4096; ++i)
        ASSERT_TRUE(d.AddBlkLine(lines, 0, 0, 0, 1, 1, 0, 0, 0.0, i, 1.0, i));
    for (int k = 0; k < 4096; ++k)
        InsertTop(d, lines, 0.0, 0.0);
    ASSERT_TRUE(d.AddEntPost());
    EXPECT_EQ(d.EntBlockTreeN, 4096);
    ASSERT_TRUE(d.AddEntPre());
    InsertTop(d, lines, 0.0, 0.0);
    EXPECT_FALSE(d.AddEntPost());
    EXPECT_EQ(d.BlockTreeState, TBlockTreeState::TooLarge);
    EXPECT_EQ(d.EntBlockTreeN, 0);

    // 2,048 insertions of a definition holding 4,096 insertions of an empty one: 2^23 + 2,048
    // nodes, though only 2^23 entities.
    TJwsData n;
    n.DataDefaultSet();
    ASSERT_TRUE(n.AddEntPre());
    const int32_t outer = Def(n, u"outer"), empty = Def(n, u"empty");
    for (int i = 0; i < 4096; ++i)
        Insert(n, outer, empty, 0.0, 0.0);
    for (int k = 0; k < 2048; ++k)
        InsertTop(n, outer, 0.0, 0.0);
    EXPECT_FALSE(n.AddEntPost());
    EXPECT_EQ(n.BlockTreeState, TBlockTreeState::TooLarge);
    EXPECT_EQ(n.EntBlockNum, 2); // the marks still name both definitions
}

// A nesting with a cycle is walked by the path rule; past the node limit it is refused too.
TEST(WholeTree, CyclicNestingPastTheLimitIsRefused) {
    TJwsData d;
    d.EntBlockDef.resize(40);
    for (uint32_t i = 0; i < 40; ++i) {
        TEntJwwBlockDef& b = d.EntBlockDef[i];
        b.nNumber = i;
        b.mBlock = {InsertAt((i + 1) % 40, 0, 0), InsertAt((i + 1) % 40, 1, 0)};
        b.mBlockN = 2;
    }
    d.EntBlockDefN = d.Enthd.n2 = 40;
    d.EntBlock = {InsertAt(0, 0, 0)};
    d.EntBlockN = 1;
    EXPECT_FALSE(d.MakeBlockTree());
    EXPECT_EQ(d.BlockTreeState, TBlockTreeState::TooLarge);
    EXPECT_EQ(d.EntBlockTreeN, 0);
    EXPECT_EQ(d.EntBlockNum, 40);
}

// The layout of nestings with cycles against the rule as it reads: breadth first, a node not
// expanded when its definition stands on its path to the root.
std::vector<TEntJwwBlockTree> NaiveTree(const TJwsData& d) {
    std::vector<TEntJwwBlockTree> tree;
    const auto defOf = [&](uint32_t no) {
        for (int32_t i = 0; i < d.EntBlockDefN; ++i)
            if (d.EntBlockDef[static_cast<size_t>(i)].nNumber == no) return i;
        return -1;
    };
    for (const TEntJwwBlock& b : d.EntBlock) {
        TEntJwwBlockTree node;
        node.no = b.nNumber;
        node.defno = defOf(b.nNumber);
        tree.push_back(node);
    }
    for (size_t k = 0; k < tree.size(); ++k) {
        const int32_t def = tree[k].defno;
        if (def < 0) continue;
        bool onPath = false;
        for (int32_t p = tree[k].parent; p >= 0; p = tree[static_cast<size_t>(p)].parent)
            onPath = onPath || tree[static_cast<size_t>(p)].defno == def;
        if (onPath) continue;
        for (const TEntJwwBlock& c : d.EntBlockDef[static_cast<size_t>(def)].mBlock) {
            TEntJwwBlockTree node;
            node.no = c.nNumber;
            node.defno = defOf(c.nNumber);
            node.parent = static_cast<int32_t>(k);
            node.level = tree[k].level + 1;
            tree.push_back(node);
        }
    }
    return tree;
}

TEST(WholeTree, CyclicNestingsAreLaidOutByThePathRule) {
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        TJwsData d;
        const uint32_t defs = 1 + random() % 5;
        d.EntBlockDef.resize(defs);
        for (uint32_t i = 0; i < defs; ++i) {
            TEntJwwBlockDef& b = d.EntBlockDef[i];
            b.nNumber = i;
            const uint32_t inner = random() % 4;
            for (uint32_t l = 0; l < inner; ++l)
                b.mBlock.push_back(InsertAt(random() % (defs + 1), 0, 0)); // defs: no definition
            b.mBlockN = static_cast<int32_t>(inner);
        }
        d.EntBlockDefN = d.Enthd.n2 = static_cast<int32_t>(defs);
        const uint32_t top = 1 + random() % 3;
        for (uint32_t j = 0; j < top; ++j)
            d.EntBlock.push_back(InsertAt(random() % (defs + 1), 0, 0));
        d.EntBlockN = static_cast<int32_t>(top);
        ASSERT_TRUE(d.MakeBlockTree());
        const std::vector<TEntJwwBlockTree> want = NaiveTree(d);
        ASSERT_EQ(static_cast<size_t>(d.EntBlockTreeN), want.size());
        for (size_t k = 0; k < want.size(); ++k) {
            EXPECT_EQ(d.EntBlockTree[k].no, want[k].no) << k;
            EXPECT_EQ(d.EntBlockTree[k].defno, want[k].defno) << k;
            EXPECT_EQ(d.EntBlockTree[k].parent, want[k].parent) << k;
            EXPECT_EQ(d.EntBlockTree[k].level, want[k].level) << k;
        }
    }
}

// Forty definitions, each inserting the next twice: 2^40 instances in a small file. Every
// archive document refuses it at once, and nothing then works on part of the tree.
template <class Doc>
class OverLimit : public ::testing::Test {};
using ArchiveDocs = ::testing::Types<TJwsData, TJwwData, TJcfData>;
TYPED_TEST_SUITE(OverLimit, ArchiveDocs);

TYPED_TEST(OverLimit, ReadFailsFastAndNothingWorksOnAPartialTree) {
    InitJwwDefaults();
    TypeParam d;
    d.DataDefaultSet();
    ASSERT_TRUE(d.AddEntPre());
    for (int i = 0; i < 40; ++i)
        Def(d, u"d");
    for (int i = 0; i < 39; ++i) {
        Insert(d, i, i + 1, 0.0, 0.0);
        Insert(d, i, i + 1, 1.0, 0.0);
    }
    ASSERT_TRUE(d.AddBlkLine(39, 0, 0, 0, 1, 1, 0, 0, 0.0, 0.0, 1.0, 1.0));
    InsertTop(d, 0, 0.0, 0.0);
    EXPECT_FALSE(d.AddEntPost());
    // The writer needs only the marks, which still reach every definition.
    EXPECT_EQ(d.EntBlockNum, 40);
    TempDir dir;
    const Text name = dir.Name("over");
    ASSERT_TRUE(d.FileOut(name, 600));

    TypeParam back;
    EXPECT_FALSE(back.FileIn(name));
    EXPECT_EQ(back.BlockTreeState, TBlockTreeState::TooLarge);
    EXPECT_EQ(back.EntBlockTreeN, 0);
    EXPECT_EQ(back.EntBlockDefN, 40);

    ExtMinX = -123;
    EXPECT_FALSE(back.GetMinMaxZahyo());
    EXPECT_EQ(ExtMinX, -123);
    const TCounts c = AllCounts(back);
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.n[6], 0);
    EXPECT_FALSE(back.BlockExplode());
    EXPECT_EQ(back.EntBlockDefN, 40);
    EXPECT_EQ(back.EntBlockN, 1);
    EXPECT_EQ(back.Enthd.n2, 40);
}

// Numbers of new definitions: one above the largest, and where that would wrap, the smallest
// number no definition carries.
TEST(WholeTree, DefinitionNumbersNeverWrapOntoATakenNumber) {
    InitJwwDefaults();
    TJwsData d;
    d.DataDefaultSet();
    ASSERT_TRUE(d.AddEntPre());
    for (int i = 0; i < 3; ++i)
        Def(d, u"d");
    d.EntBlockDef[0].nNumber = 0;
    d.EntBlockDef[1].nNumber = 1;
    d.EntBlockDef[2].nNumber = 0xFFFFFFFFu;
    const int32_t added = Def(d, u"new");
    EXPECT_EQ(d.EntBlockDef[static_cast<size_t>(added)].nNumber, 2u);
    ASSERT_TRUE(d.AddBlkLine(added, 0, 0, 0, 1, 1, 0, 0, 0.0, 0.0, 5.0, 5.0));
    // Insertions name definitions by number: 0, 1 and the new 2.
    for (int32_t number = 0; number < 3; ++number)
        InsertTop(d, number, 0.0, 0.0);
    ASSERT_TRUE(d.AddEntPost());
    EXPECT_EQ(d.EntBlockNum, 3);

    TempDir dir;
    const Text name = dir.Name("numbers.jws");
    ASSERT_TRUE(d.FileOut(name, 600));
    TJwsData back;
    ASSERT_TRUE(back.FileIn(name));
    ASSERT_EQ(back.EntBlockDefN, 3);
    EXPECT_EQ(back.EntBlockDef[2].strName, d.EntBlockDef[3].strName);
    EXPECT_EQ(back.EntBlockDef[2].mLineN, 1);
    EXPECT_EQ(AllCounts(back).na[0], 1);
}

} // namespace
} // namespace tarnuk
