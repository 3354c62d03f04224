/*
 * Builds small documents in memory and checks how MakeBlockTree turns block definitions and
 * insertions into a flat list of placed nodes. Each test fills the definitions and the top-level
 * insertions first, then builds, since nodes, marks and output numbers are read only after the
 * build. Nodes point at their parent by index, while ref_flag, ref_no and EntBlockNum describe the
 * definitions that the insertions reach. The later tests cover growth limits, a round trip through
 * a written file, and a build that sets the marks without keeping nodes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "JwsFixture.h"
#include "docs/JwsData.h"

namespace tarnuk {
namespace {

using testing::InsertAt;

// The count is taken while inserts still holds its elements, because the next line moves them
// away. The layer follows the number (12 gives 12, 20 gives 4), so definitions with different
// numbers can usually be told apart by their attribute.
TEntJwwBlockDef Def(uint32_t number, const Text& name, std::vector<TEntJwwBlock> inserts = {}) {
    TEntJwwBlockDef d;
    d.nNumber = number;
    d.strName = name;
    d.att.nLayer = static_cast<uint16_t>(number % 16);
    d.mBlockN = static_cast<int32_t>(inserts.size());
    d.mBlock = std::move(inserts);
    return d;
}

// The array count and the header's count n2 are set together from the vector, before it is moved.
// A test that changes the definitions some other way has to keep these counts in step itself.
void SetDefs(TJwsData& doc, std::vector<TEntJwwBlockDef> defs) {
    doc.EntBlockDefN = doc.Enthd.n2 = static_cast<int32_t>(defs.size());
    doc.EntBlockDef = std::move(defs);
}

// Only the array and its own count are filled. Enthd.n1 and EntNo stay as they were, so a test
// that writes the document to a file sets those two as well.
void SetTop(TJwsData& doc, std::vector<TEntJwwBlock> inserts) {
    doc.EntBlockN = static_cast<int32_t>(inserts.size());
    doc.EntBlock = std::move(inserts);
}

TEST(BlockTree, DefinitionsWithoutTopLevelInsertions) {
    TJwsData doc;
    SetDefs(doc, {Def(1, u"a", {InsertAt(2, 0, 0)}), Def(2, u"b")});
    doc.MakeBlockTree();
    EXPECT_EQ(doc.EntBlockTreeN, 0);
    EXPECT_EQ(doc.EntBlockNum, 0);
    for (const auto& d : doc.EntBlockDef) {
        EXPECT_FALSE(d.ref_flag);
        EXPECT_EQ(d.ref_no, -1);
    }
    // Nothing at top level reaches definition 1, so it has no output number and ChangeBlockNo
    // hands back the number it was given.
    EXPECT_EQ(doc.ChangeBlockNo(1), 1u);
}

TEST(BlockTree, InsertionOfAMissingDefinition) {
    TJwsData doc;
    SetDefs(doc, {Def(1, u"a")});
    SetTop(doc, {InsertAt(9, 0, 0)});
    doc.MakeBlockTree();
    ASSERT_EQ(doc.EntBlockTreeN, 1);
    // The insertion still gets its node, with -1 and an empty name in place of a definition, so
    // the tree has one node per insertion even when the lookup fails.
    EXPECT_EQ(doc.EntBlockTree[0].defno, -1);
    EXPECT_TRUE(doc.EntBlockTree[0].name.empty());
    EXPECT_FALSE(doc.EntBlockDef[0].ref_flag);
    // A number without any definition gives 0. That differs from a definition that exists but is
    // not referenced, whose own number comes back.
    EXPECT_EQ(doc.ChangeBlockNo(9), 0u);
}

TEST(BlockTree, MarksAndNumbersFollowDefinitionOrder) {
    TJwsData doc;
    SetDefs(doc, {Def(10, u"d0"), Def(11, u"d1"), Def(12, u"d2", {InsertAt(11, 0, 0)})});
    SetTop(doc, {InsertAt(12, 0, 0)});
    doc.MakeBlockTree();
    ASSERT_EQ(doc.EntBlockTreeN, 2);
    EXPECT_EQ(doc.EntBlockTree[0].defno, 2);
    EXPECT_EQ(doc.EntBlockTree[0].name, u"d2");
    EXPECT_EQ(doc.EntBlockTree[1].defno, 1);
    EXPECT_EQ(doc.EntBlockTree[1].level, 1);
    EXPECT_EQ(doc.EntBlockTree[1].parent, 0);
    // A nested node carries the attribute of the definition that holds the insertion.
    EXPECT_EQ(doc.EntBlockTree[1].att, doc.EntBlockDef[2].att);
    EXPECT_EQ(doc.EntBlockTree[0].att, doc.EntBlock[0].att);
    // Output numbers run over the referenced definitions in array order, not in the order the tree
    // meets them. The tree visits d2 before d1, yet d1 gets 0 and d2 gets 1, while the
    // unreferenced d0 is skipped and keeps -1.
    EXPECT_EQ(doc.EntBlockDef[0].ref_no, -1);
    EXPECT_EQ(doc.EntBlockDef[1].ref_no, 0);
    EXPECT_EQ(doc.EntBlockDef[2].ref_no, 1);
    EXPECT_EQ(doc.EntBlockNum, 2);
    EXPECT_EQ(doc.ChangeBlockNo(10), 10u);
    EXPECT_EQ(doc.ChangeBlockNo(11), 0u);
    EXPECT_EQ(doc.ChangeBlockNo(12), 1u);
}

TEST(BlockTree, TopLevelFirstThenBreadthFirst) {
    TJwsData doc;
    // A holds X and Y; B is X; X and Y hold nothing.
    SetDefs(doc,
            {Def(1, u"A", {InsertAt(3, 0, 0), InsertAt(4, 0, 0)}), Def(3, u"X"), Def(4, u"Y")});
    SetTop(doc, {InsertAt(1, 0, 0), InsertAt(3, 0, 0), InsertAt(1, 5, 0)});
    doc.MakeBlockTree();
    ASSERT_EQ(doc.EntBlockTreeN, 7);
    // The three top-level insertions take indexes 0 to 2. Then node 0 adds X and Y at 3 and 4,
    // node 1 adds nothing, and node 2 adds its own X and Y at 5 and 6. A parent therefore always
    // has a lower index than its children.
    const Text names[7] = {u"A", u"X", u"A", u"X", u"Y", u"X", u"Y"};
    const int32_t parents[7] = {-1, -1, -1, 0, 0, 2, 2};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(doc.EntBlockTree[i].name, names[i]) << i;
        EXPECT_EQ(doc.EntBlockTree[i].parent, parents[i]) << i;
    }
}

TEST(BlockTree, TransformsAccumulate) {
    TJwsData doc;
    SetDefs(doc, {Def(1, u"outer", {InsertAt(2, 5, 0)}), Def(2, u"inner")});
    SetTop(doc, {InsertAt(1, 10, 20, 2, 3, std::numbers::pi / 2)});
    doc.MakeBlockTree();
    ASSERT_EQ(doc.EntBlockTreeN, 2);
    const TEntJwwBlockTree& top = doc.EntBlockTree[0];
    EXPECT_EQ(top.x, 10);
    EXPECT_EQ(top.y, 20);
    // With scales 2 and 3 and a quarter turn, the matrix is r1 = 2 cos, r2 = -3 sin, r3 = 2 sin,
    // r4 = 3 cos. The rounding left in the cosine is kept, which is why r1 is compared with the
    // same expression and not with 0.
    EXPECT_EQ(top.r1, std::cos(std::numbers::pi / 2) * 2); // about 1.2e-16, not normalised
    EXPECT_EQ(top.r2, -3);
    EXPECT_EQ(top.r3, 2);
    EXPECT_NEAR(top.r4, 0, 1e-15);
    // The definition's (1, 1) lies at about (7, 22).
    EXPECT_NEAR(top.x + top.r1 + top.r2, 7, 1e-12);
    EXPECT_NEAR(top.y + top.r3 + top.r4, 22, 1e-12);
    const TEntJwwBlockTree& inner = doc.EntBlockTree[1];
    // The inner point (5, 0) goes through the outer matrix: x = 10 + 5 * r1, about 10, and y = 20
    // + 5 * 2 = 30. The inner insertion adds no scale or turn, so r2 and r3 pass down unchanged.
    EXPECT_NEAR(inner.x, 10, 1e-12);
    EXPECT_EQ(inner.y, 30);
    EXPECT_EQ(inner.r2, top.r2);
    EXPECT_EQ(inner.r3, top.r3);
}

TEST(BlockTree, DuplicateNumbersFindOnlyTheFirst) {
    TJwsData doc;
    SetDefs(doc, {Def(5, u"first"), Def(5, u"second")});
    SetTop(doc, {InsertAt(5, 0, 0)});
    doc.MakeBlockTree();
    // The lookup stops at the first definition with the number. The second one cannot be reached
    // through it, stays unmarked and is not counted in EntBlockNum.
    EXPECT_EQ(doc.EntBlockTree[0].defno, 0);
    EXPECT_TRUE(doc.EntBlockDef[0].ref_flag);
    EXPECT_FALSE(doc.EntBlockDef[1].ref_flag);
    EXPECT_EQ(doc.EntBlockNum, 1);
}

TEST(BlockTree, CyclesAreNotExpandedAgain) {
    TJwsData doc;
    // 1 holds 2, 2 holds 1 and itself.
    SetDefs(doc, {Def(1, u"a", {InsertAt(2, 0, 0)}),
                  Def(2, u"b", {InsertAt(1, 0, 0), InsertAt(2, 0, 0)})});
    SetTop(doc, {InsertAt(1, 0, 0)});
    // Expansion stops by the path from the root, not by whether a definition was seen before. The
    // repeated definition still gets a node, but that node gets no children.
    doc.MakeBlockTree();
    // a, a>b, a>b>a (a is on its path: not expanded), a>b>b (b is on its path: not expanded).
    ASSERT_EQ(doc.EntBlockTreeN, 4);
    EXPECT_EQ(doc.EntBlockTree[2].name, u"a");
    EXPECT_EQ(doc.EntBlockTree[3].name, u"b");
    EXPECT_EQ(doc.EntBlockNum, 2);
}

TEST(BlockTree, ExponentialNestingIsRefusedButMarksEveryDefinition) {
    TJwsData doc;
    std::vector<TEntJwwBlockDef> defs;
    // Each definition inserts the next one twice, so level k holds 2^k nodes, while the distinct
    // definitions remain just 40.
    for (uint32_t i = 0; i < 40; ++i)
        defs.push_back(i + 1 < 40 ? Def(i, u"d", {InsertAt(i + 1, 0, 0), InsertAt(i + 1, 1, 0)})
                                  : Def(i, u"last"));
    SetDefs(doc, std::move(defs));
    SetTop(doc, {InsertAt(0, 0, 0)});
    // 2^40 instances: no tree at all rather than part of one.
    EXPECT_FALSE(doc.MakeBlockTree());
    EXPECT_EQ(doc.BlockTreeState, TBlockTreeState::TooLarge);
    EXPECT_EQ(doc.EntBlockTreeN, 0);
    EXPECT_TRUE(doc.EntBlockTree.empty());
    // The marks and numbers follow the chains of insertions: every definition is reached, so a
    // writer keeps them all.
    for (uint32_t i = 0; i < 40; ++i) {
        EXPECT_TRUE(doc.EntBlockDef[i].ref_flag) << i;
        EXPECT_EQ(doc.EntBlockDef[i].ref_no, static_cast<int32_t>(i));
    }
    EXPECT_EQ(doc.EntBlockNum, 40);
    // A tree that fits again clears the state.
    doc.EntBlockDef[1].mBlock.clear();
    doc.EntBlockDef[1].mBlockN = 0;
    EXPECT_TRUE(doc.MakeBlockTree());
    EXPECT_EQ(doc.BlockTreeState, TBlockTreeState::LaidOut);
    // Definition 0 appears once and definition 1 twice. Definition 1 now holds nothing, so the
    // expansion ends there.
    EXPECT_EQ(doc.EntBlockTreeN, 3);
}

TEST(BlockTree, DeepChainsAreExpandedWhole) {
    TJwsData doc;
    std::vector<TEntJwwBlockDef> defs;
    for (uint32_t i = 0; i < 500; ++i)
        defs.push_back(Def(i, u"d", {InsertAt(i + 1, 0, 1)}));
    SetDefs(doc, std::move(defs));
    SetTop(doc, {InsertAt(0, 0, 0)});
    doc.MakeBlockTree();
    // One node per definition, and one for the insertion of the missing number 500.
    ASSERT_EQ(doc.EntBlockTreeN, 501);
    // There is one node per level, so index, level and definition index coincide. Each insertion
    // moves up by 1, which makes y equal to k as well.
    for (int32_t k = 0; k < 500; ++k) {
        EXPECT_EQ(doc.EntBlockTree[k].defno, k);
        EXPECT_EQ(doc.EntBlockTree[k].level, k);
        EXPECT_EQ(doc.EntBlockTree[k].parent, k - 1);
        EXPECT_EQ(doc.EntBlockTree[k].y, k);
    }
    EXPECT_EQ(doc.EntBlockTree[500].defno, -1);
    EXPECT_EQ(doc.EntBlockNum, 500);
}

// A chain of nested definitions deeper than any fixed depth is written and read back whole,
// every insertion naming the definition it named before.
TEST(BlockTree, DeepChainsAreWrittenWhole) {
    InitJwwDefaults();
    testing::TempDir dir;
    TJwsData doc;
    doc.DataDefaultSet();
    std::vector<TEntJwwBlockDef> defs;
    for (uint32_t i = 0; i < 100; ++i) {
        // Numbers start at 10 so that they differ from the output numbers. Reading back 0 to 99
        // then proves that definitions and insertions were renumbered together.
        TEntJwwBlockDef d = Def(10 + i, u"d");
        if (i + 1 < 100) {
            // An insertion inside a definition needs its array, both counts and an entry in the
            // definition's own creation order mNo. The last definition holds nothing and ends the
            // chain.
            d.mBlock = {InsertAt(11 + i, 0, 1)};
            d.mBlockN = d.N = 1;
            d.mNo = {{EntTypeBlock, 0}};
        }
        defs.push_back(std::move(d));
    }
    SetDefs(doc, std::move(defs));
    SetTop(doc, {InsertAt(10, 0, 0)});
    doc.EntNo = {{EntTypeBlock, 0}};
    doc.Enthd.n1 = 1;
    doc.MakeBlockTree();
    const Text name = dir.Name("deep.jws");
    ASSERT_TRUE(doc.FileOut(name, 600));

    TJwsData back;
    ASSERT_TRUE(back.FileIn(name));
    ASSERT_EQ(back.EntBlockDefN, 100);
    for (uint32_t i = 0; i + 1 < 100; ++i) {
        EXPECT_EQ(back.EntBlockDef[i].nNumber, i);
        ASSERT_EQ(back.EntBlockDef[i].mBlockN, 1);
        EXPECT_EQ(back.EntBlockDef[i].mBlock[0].nNumber, i + 1);
    }
    // No build is called on the document that was read, so its nodes come from FileIn itself.
    EXPECT_EQ(back.EntBlockTreeN, 100);
}

// Without nodes the tree build decides and marks exactly as with them: the result, the refusal
// of a tree too large, the marks, the output numbers and EntBlockNum. A figure with insertions is
// then not laid out, until MakeBlockTree() lays out the whole tree.
TEST(BlockTree, WithoutNodesTheMarksNumbersAndResultStay) {
    struct TCase {
        const char* name;
        std::vector<TEntJwwBlockDef> defs;
        std::vector<TEntJwwBlock> top;
    };
    std::vector<TEntJwwBlockDef> exponential, deep;
    for (uint32_t i = 0; i < 40; ++i)
        exponential.push_back(i + 1 < 40
                                  ? Def(i, u"d", {InsertAt(i + 1, 0, 0), InsertAt(i + 1, 1, 0)})
                                  : Def(i, u"last"));
    for (uint32_t i = 0; i < 300; ++i)
        deep.push_back(Def(i, u"d", {InsertAt(i + 1, 0, 1)}));
    // The deep case also enters its chain halfway: the first insertion gives 301 nodes and the one
    // at 150 gives 151 more, each run ending in a node for the undefined number 300.
    const TCase cases[] = {
        {"no top-level insertion", {Def(1, u"a", {InsertAt(2, 0, 0)}), Def(2, u"b")}, {}},
        {"a missing definition, one unreferenced",
         {Def(1, u"a"), Def(2, u"b"), Def(3, u"c", {InsertAt(1, 0, 0)})},
         {InsertAt(9, 0, 0), InsertAt(3, 1, 1)}},
        {"duplicate numbers", {Def(5, u"first"), Def(5, u"second")}, {InsertAt(5, 0, 0)}},
        {"cycles",
         {Def(1, u"a", {InsertAt(2, 0, 0)}), Def(2, u"b", {InsertAt(1, 0, 0), InsertAt(2, 0, 0)})},
         {InsertAt(1, 0, 0), InsertAt(2, 0, 0)}},
        {"too large", exponential, {InsertAt(0, 0, 0)}},
        {"deep", deep, {InsertAt(0, 0, 0), InsertAt(150, 0, 0)}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TJwsData kept, bare;
        for (TJwsData* d : {&kept, &bare}) {
            SetDefs(*d, c.defs);
            SetTop(*d, c.top);
        }
        EXPECT_EQ(bare.MakeBlockTree(TBlockTreeNodes::MarksOnly), kept.MakeBlockTree());
        EXPECT_EQ(bare.EntBlockNum, kept.EntBlockNum);
        for (size_t i = 0; i < c.defs.size(); ++i) {
            EXPECT_EQ(bare.EntBlockDef[i].ref_flag, kept.EntBlockDef[i].ref_flag) << i;
            EXPECT_EQ(bare.EntBlockDef[i].ref_no, kept.EntBlockDef[i].ref_no) << i;
        }
        EXPECT_EQ(bare.EntBlockTreeN, 0);
        EXPECT_TRUE(bare.EntBlockTree.empty());
        // Marks only exactly where the whole tree has nodes; too large as the whole tree is.
        EXPECT_EQ(bare.BlockTreeState,
                  kept.EntBlockTreeN > 0 ? TBlockTreeState::MarksOnly : kept.BlockTreeState);
        // A marks-only build counts as laid out only when there was nothing to lay out, as with no
        // top-level insertion. A refused tree is not laid out in either document.
        EXPECT_EQ(bare.BlockTreeLaidOut(), kept.BlockTreeLaidOut() && kept.EntBlockTreeN == 0);

        // The full build after a marks-only one must give the same tree as a full build repeated
        // on the other document, so neither earlier build may leave anything behind that changes
        // the result.
        EXPECT_EQ(bare.MakeBlockTree(), kept.MakeBlockTree());
        EXPECT_EQ(bare.BlockTreeLaidOut(), kept.BlockTreeLaidOut());
        ASSERT_EQ(bare.EntBlockTreeN, kept.EntBlockTreeN);
        for (size_t k = 0; k < static_cast<size_t>(kept.EntBlockTreeN); ++k) {
            EXPECT_EQ(bare.EntBlockTree[k].defno, kept.EntBlockTree[k].defno) << k;
            EXPECT_EQ(bare.EntBlockTree[k].parent, kept.EntBlockTree[k].parent) << k;
        }
    }
}

} // namespace
} // namespace tarnuk
