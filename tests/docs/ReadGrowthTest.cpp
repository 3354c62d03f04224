#include <gtest/gtest.h>

#include "JwsFixture.h"
#include "docs/JwsData.h"

namespace tarnuk {
namespace {

using testing::LineAt;
using testing::StreamBuilder;
using testing::TempDir;

// A list whose read completes is cut to its counts; a read that ends in a failure leaves the list
// it was in at the lengths of growing by whole steps: 1000 entries, 500 for the texts and
// dimensions of a block definition. A dropped object's entry counts as made.
TEST(ReadGrowth, AFailedReadLeavesItsListInWholeSteps) {
    struct Case {
        int32_t lines;
        bool droppedTail; // the file ends right after a line's tag
        size_t length;
    };
    const Case cases[] = {
        {3, false, 1000},    {3, true, 1000},    {999, true, 1000},
        {1000, false, 1000}, {1000, true, 2000},
    };
    TempDir dir;
    for (const Case& c : cases) {
        StreamBuilder s(600);
        s.Count(c.lines + 5);
        for (int32_t i = 0; i < c.lines; ++i)
            s.Line(LineAt(i, 0, i, 1));
        if (c.droppedTail) s.Tag(EntTypeLine);
        TJwsData d;
        EXPECT_FALSE(d.FileIn(dir.Write("cut.jws", s.File())));
        const std::string what = std::to_string(c.lines) + (c.droppedTail ? " and a tag" : "");
        EXPECT_EQ(d.EntLineN, c.lines) << what;
        ASSERT_EQ(d.EntLine.size(), c.length) << what;
        EXPECT_EQ(d.EntLine[static_cast<size_t>(c.lines) - 1].start_x, c.lines - 1) << what;
        for (size_t i = static_cast<size_t>(c.lines); i < d.EntLine.size(); ++i)
            ASSERT_EQ(d.EntLine[i], TEntJwwLine{}) << what << ": entry " << i;
        EXPECT_TRUE(d.EntMoji.empty()) << what;
    }
}

TEST(ReadGrowth, AFailedReadInADefinitionLeavesItsArraysInWholeSteps) {
    StreamBuilder s(600);
    s.Count(0);
    s.Count(1);
    s.BlockDef(1, u"b", 10);
    TEntJwwMoji text;
    text.att.nPenStyle = 1;
    text.att.nPenColor = 1;
    text.str = u"文字";
    for (int i = 0; i < 3; ++i)
        s.Text_(text);
    s.Line(LineAt(0, 0, 1, 1));
    s.Tag(EntTypeMoji); // the file ends before the text's record
    TempDir dir;
    TJwsData d;
    EXPECT_FALSE(d.FileIn(dir.Write("cut.jws", s.File())));
    ASSERT_EQ(d.EntBlockDefN, 1);
    const TEntJwwBlockDef& def = d.EntBlockDef[0];
    EXPECT_EQ(def.mMojiN, 3);
    EXPECT_EQ(def.mMoji.size(), 500u);
    EXPECT_EQ(def.mMoji[2].str, u"文字");
    EXPECT_EQ(def.mMoji[3], TEntJwwMoji{});
    EXPECT_EQ(def.mLineN, 1);
    EXPECT_EQ(def.mLine.size(), 1000u);
    EXPECT_TRUE(def.mEnko.empty());
    EXPECT_TRUE(def.mSunpo.empty());
}

} // namespace
} // namespace tarnuk
