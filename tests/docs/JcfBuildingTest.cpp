/*
 * Builds documents through the TJcfData adding calls and checks the counts, numbers, extents and
 * files that result. Entities are added between AddEntPre() and AddEntPost(), and a definition is
 * closed with AddBlkDefPost() before it is inserted; AddEntPost() then rebuilds the block tree and
 * takes the extents into the header. Several tests write a file and read it into a second
 * document, so that what is checked comes from the file and not from memory.
 */
#include <gtest/gtest.h>

#include "JcfFixture.h"
#include "core/SharedState.h"
#include "docs/JcfData.h"

namespace tarnuk {
namespace {

using testing::TempDir;

// Each test gets its own defaults and its own temporary directory, so files of the same name in
// different tests do not meet.
class JcfBuilding : public ::testing::Test {
protected:
    void SetUp() override { InitJwwDefaults(); }
    TempDir dir;
};

// A fresh document with one definition (index 0, holding one line) inserted once at (10, 20).
void WithBlock(TJcfData& d) {
    d.DataDefaultSet();
    ASSERT_TRUE(d.AddEntPre());
    ASSERT_TRUE(d.AddBlkDef(0, 0, 0, 1, 1, 0, 0, 1, u"part"));
    ASSERT_TRUE(d.AddBlkLine(0, 0, 2, 3, 1, 1, 0, 0, 0.0, 0.0, 1.0, 0.0));
    d.AddBlkDefPost(0);
    ASSERT_TRUE(d.AddEntBlock(0, 0, 0, 1, 1, 0, 0, d.GetBlkNumber(0), 10.0, 20.0, 2.0, 2.0, 90.0));
    ASSERT_TRUE(d.AddEntPost());
}

TEST_F(JcfBuilding, AddEntPostTakesTheExtentsIntoTheHeadOnlyWhenThereIsSomething) {
    TJcfData empty;
    empty.DataDefaultSet();
    // Marks the header with values that no measurement of an empty document would give, so that an
    // overwrite shows.
    empty.Enthd.Mx1 = -3;
    empty.Enthd.My2 = 4;
    ASSERT_TRUE(empty.AddEntPost());
    EXPECT_EQ(empty.Enthd.Mx1, -3);
    EXPECT_EQ(empty.Enthd.My2, 4);
    EXPECT_EQ(empty.EntBlockTreeN, 0);

    TJcfData d;
    WithBlock(d);
    EXPECT_EQ(d.Enthd.n1, 1);
    EXPECT_EQ(d.Enthd.n2, 1);
    EXPECT_EQ(d.EntBlockTreeN, 1);
    EXPECT_EQ(d.EntBlockNum, 1);
    // The extents are taken on the rebuilt tree: the bracket that made the instance sees its
    // line from (10, 20) to (10, 22) beside the base point (0, 0), and so does the next one.
    EXPECT_NEAR(d.Enthd.My2, 22, 1e-9);
    ASSERT_TRUE(d.AddEntPost());
    EXPECT_EQ(d.Enthd.Mx1, ExtMinX);
    EXPECT_EQ(d.Enthd.My1, ExtMinY);
    EXPECT_EQ(d.Enthd.Mx2, ExtMaxX);
    EXPECT_EQ(d.Enthd.My2, ExtMaxY);
    // The left edge is at 0 or below because the base point belongs to the box, although the line
    // stands at x = 10.
    EXPECT_LE(d.Enthd.Mx1, 0);
    EXPECT_NEAR(d.Enthd.Mx2, 10, 1e-9);
    EXPECT_NEAR(d.Enthd.My2, 22, 1e-9);
}

// With one definition the only valid index is 0, so both -1 and 1 are refused. The refused calls
// must also leave the counts as they were, or the header would promise entries that do not exist.
TEST_F(JcfBuilding, BlockNumbersAndIndexesAreCheckedAgainstTheDefinitionCount) {
    TJcfData d;
    WithBlock(d);
    const int32_t n1 = d.Enthd.n1, blocks = d.EntBlockN;
    EXPECT_FALSE(d.AddEntBlock(0, 0, 0, 1, 1, 0, 0, d.EntBlockDefN, 0.0, 0.0, 1.0, 1.0, 0.0));
    EXPECT_FALSE(d.AddBlkLine(-1, 0, 0, 0, 1, 1, 0, 0, 0.0, 0.0, 1.0, 1.0));
    EXPECT_FALSE(d.AddBlkLine(1, 0, 0, 0, 1, 1, 0, 0, 0.0, 0.0, 1.0, 1.0));
    EXPECT_EQ(d.Enthd.n1, n1);
    EXPECT_EQ(d.EntBlockN, blocks);
    // A second definition of the same name takes a free variant and the next number.
    ASSERT_TRUE(d.AddBlkDef(0, 0, 0, 1, 1, 0, 0, 1, u"part"));
    EXPECT_EQ(d.Enthd.n2, 2);
    EXPECT_EQ(d.EntBlockDefN, 2);
    EXPECT_NE(d.EntBlockDef[1].strName, d.EntBlockDef[0].strName);
    EXPECT_EQ(d.GetBlkNumber(1), d.GetBlkNumber(0) + 1);
    // The first definition keeps the plain name, so a lookup by that name still finds index 0.
    EXPECT_EQ(d.GetBlkNo(u"part"), 0);
}

TEST_F(JcfBuilding, SxfDimensionIsWrittenAsSevenObjectsBelow420) {
    TJcfData d;
    d.DataDefaultSet();
    ASSERT_TRUE(d.AddEntSunpo(0, 0, 0, 1, 1, 0, 0, 0.0, 0.0, 10.0, 0.0, 1, 1, 0, 0, 0, 4.0, 1.0,
                              6.0, 2.0, 1.0, 1.0, 0.0, 0.0, u"font", u"10"));
    TEntJwwSunpo& s = d.EntSunpo[0];
    s.bSxfMode = 1;
    s.Ho1.start_y = -1;
    s.Te1.start_x = 3;
    s.Kt1.bKariten = 0;
    s.Kt2.bKariten = 0;
    ASSERT_TRUE(d.AddEntPost());

    struct Case {
        int32_t ver;
        int32_t entries, dims, lines, points;
    };
    // At version 300 the dimension, its two lines and its four points make 1 + 2 + 4 = 7 entries;
    // at 600 the parts stay inside the one entry. The second pass writes the same document, so it
    // also shows that the first did not split the dimension in memory.
    for (const Case& c : std::vector<Case>{{300, 7, 1, 2, 4}, {600, 1, 1, 0, 0}}) {
        const Text name = dir.Name("s.jcf");
        ASSERT_TRUE(d.FileOut(name, c.ver));
        TJcfData r;
        ASSERT_TRUE(r.FileIn(name)) << c.ver;
        EXPECT_EQ(r.Enthd.n1, c.entries) << c.ver;
        EXPECT_EQ(r.EntSunpoN, c.dims) << c.ver;
        EXPECT_EQ(r.EntLineN, c.lines) << c.ver;
        ASSERT_EQ(r.EntTenN, c.points) << c.ver;
        if (c.ver == 300) {
            EXPECT_EQ(r.EntLine[0].start_y, -1);
            EXPECT_EQ(r.EntTen[0].start_x, 3);
            // Kt1 and Kt2 hold 0 in memory, so the 1 read back for the last two points is not
            // simply copied from them.
            EXPECT_EQ(r.EntTen[2].bKariten, 1u);
            EXPECT_EQ(r.EntTen[3].bKariten, 1u);
        } else {
            EXPECT_EQ(r.EntSunpo[0].bSxfMode, 1);
            EXPECT_EQ(r.EntSunpo[0].Ho1.start_y, -1);
        }
    }
    // The same dimension held as version 400 goes out alone, without its SXF parts.
    d.Enthd.jwVer = 400;
    ASSERT_TRUE(d.FileOut(dir.Name("s.jcf"), 300));
    TJcfData r;
    ASSERT_TRUE(r.FileIn(dir.Name("s.jcf")));
    EXPECT_EQ(r.Enthd.n1, 1);
    EXPECT_EQ(r.EntSunpoN, 1);
}

TEST_F(JcfBuilding, ExplodedDocumentIsWrittenWithoutDefinitions) {
    TJcfData d;
    WithBlock(d);
    // Exploding replaces the insertion with a placed copy of the definition's line and drops the
    // definition, so the line now carries the coordinates (10, 20) to (10, 22) itself.
    ASSERT_TRUE(d.BlockExplode());
    EXPECT_EQ(d.EntBlockNum, 0);
    EXPECT_EQ(d.Enthd.n2, 0);
    ASSERT_EQ(d.EntLineN, 1);
    EXPECT_NEAR(d.EntLine[0].start_x, 10, 1e-9);
    EXPECT_NEAR(d.EntLine[0].end_y, 22, 1e-9);
    // The insertion's entry is emptied, not counted; the copy is written.
    ASSERT_TRUE(d.FileOut(dir.Name("x.jcf"), 600));
    TJcfData r;
    ASSERT_TRUE(r.FileIn(dir.Name("x.jcf")));
    EXPECT_EQ(r.Enthd.n1, 1);
    EXPECT_EQ(r.EntLineN, 1);
    EXPECT_EQ(r.EntBlockN, 0);
    EXPECT_EQ(r.Enthd.n2, 0);
}

TEST_F(JcfBuilding, MovingAndScalingLeaveTheHeadAlone) {
    TJcfData d;
    d.DataDefaultSet();
    d.Enthd.BasePoint_x = 1;
    ASSERT_TRUE(d.AddEntLine(0, 0, 0, 1, 1, 0, 0, 0.0, 0.0, 4.0, 4.0));
    // Puts real extents into the header first, so that the later comparison covers them as well as
    // the base point.
    ASSERT_TRUE(d.AddEntPost());
    const TEntJcfHeader before = d.Enthd;
    // The order shows in the numbers: (0 + 10) * 2 = 20 and (4 + 10) * 2 = 28, whereas scaling
    // first would give 10 and 18.
    d.MoveEntALL(10, 0);
    d.ScaleEntALL(0, 0, 2);
    EXPECT_EQ(d.Enthd, before);
    EXPECT_EQ(d.EntLine[0].start_x, 20);
    EXPECT_EQ(d.EntLine[0].end_x, 28);
}

} // namespace
} // namespace tarnuk
