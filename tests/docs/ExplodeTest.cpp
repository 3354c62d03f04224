/*
 * Builds small drawings in memory, expands their block insertions into plain records, moves or
 * scales whole figures, and compares the results with values worked out by hand. The helpers
 * append each record to its kind array and to the creation-order list together, so the counts
 * agree before the code under test runs. The order of calls is defaults, definitions, insertions,
 * MakeBlockTree and then BlockExplode, which works from the tree. Single steps are also called
 * directly for array growth and full counters. A last group compares two ways of exploding through
 * a byte image of the document.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "JwsFixture.h"
#include "core/BlockMapping.h"
#include "core/TextMeasure.h"
#include "docs/JwsData.h"

namespace tarnuk {
namespace {

using testing::InsertAt;
using testing::LineAt;

constexpr double Pi = std::numbers::pi;

// Appends a record to an owner's kind array and its creation-order list.
template <class T>
void Put(std::vector<T>& array, int32_t& count, std::vector<TEntJwwNo>& no, int32_t& noN,
         int32_t kind, const T& e) {
    array.push_back(e);
    // The order entry takes the count before it is raised, so it names the index of the record
    // just pushed. With two lines present the third is entered as {kind, 2}.
    no.push_back({kind, count});
    ++count;
    ++noN;
}

// The reference points into the vector and is good only until the next AddDef, which may
// reallocate. Both definition counts are set from the vector's size, so calls can be chained
// without further bookkeeping.
TEntJwwBlockDef& AddDef(TJwsData& doc, uint32_t number, TEntJwwAttr att = {}) {
    TEntJwwBlockDef d;
    d.nNumber = number;
    d.att = att;
    d.strName = u"def";
    doc.EntBlockDef.push_back(d);
    doc.EntBlockDefN = doc.Enthd.n2 = static_cast<int32_t>(doc.EntBlockDef.size());
    return doc.EntBlockDef.back();
}

// Within a definition the order list mixes the kinds: N counts all members, while the number in
// each mNo entry counts within its own kind.
void DefLine(TEntJwwBlockDef& d, const TEntJwwLine& e) {
    Put(d.mLine, d.mLineN, d.mNo, d.N, EntTypeLine, e);
}
void DefArc(TEntJwwBlockDef& d, const TEntJwwEnko& e) {
    Put(d.mEnko, d.mEnkoN, d.mNo, d.N, EntTypeEnko, e);
}
void DefPoint(TEntJwwBlockDef& d, const TEntJwwTen& e) {
    Put(d.mTen, d.mTenN, d.mNo, d.N, EntTypeTen, e);
}
void DefText(TEntJwwBlockDef& d, const TEntJwwMoji& e) {
    Put(d.mMoji, d.mMojiN, d.mNo, d.N, EntTypeMoji, e);
}
void DefDim(TEntJwwBlockDef& d, const TEntJwwSunpo& e) {
    Put(d.mSunpo, d.mSunpoN, d.mNo, d.N, EntTypeSunpo, e);
}
void DefSolid(TEntJwwBlockDef& d, const TEntJwwSolid& e) {
    Put(d.mSolid, d.mSolidN, d.mNo, d.N, EntTypeSolid, e);
}
void DefBlock(TEntJwwBlockDef& d, const TEntJwwBlock& e) {
    Put(d.mBlock, d.mBlockN, d.mNo, d.N, EntTypeBlock, e);
}

// Enthd.n1 is to the top level what N is to a definition: the length of the order list over all
// kinds.
void TopLine(TJwsData& doc, const TEntJwwLine& e) {
    Put(doc.EntLine, doc.EntLineN, doc.EntNo, doc.Enthd.n1, EntTypeLine, e);
}
void TopBlock(TJwsData& doc, const TEntJwwBlock& e) {
    Put(doc.EntBlock, doc.EntBlockN, doc.EntNo, doc.Enthd.n1, EntTypeBlock, e);
}

// Fields besides the layers get nonzero values, so comparing whole attribute blocks shows a field
// lost on the way. The style stays a parameter because its bit 0x40 and the values 100 and up
// change how a record is exploded.
TEntJwwAttr Attr(uint16_t group, uint16_t layer, uint8_t style = 1) {
    TEntJwwAttr a;
    a.lGroup = 7;
    a.nPenStyle = style;
    a.nPenColor = 3;
    a.nPenWidth = 25;
    a.nGLayer = group;
    a.nLayer = layer;
    a.sFlg = 0x100;
    return a;
}

// The number is matched with a definition's nNumber, not with its place in EntBlockDef. The
// attribute block is set afterwards because the layers of the copies may come from it.
TEntJwwBlock Insert(uint32_t number, double x, double y, double sx, double sy, double rot,
                    TEntJwwAttr att) {
    TEntJwwBlock b = InsertAt(number, x, y, sx, sy, rot);
    b.att = att;
    return b;
}

// A document holding definition 1 with the given member, inserted once at top level.
template <class Member>
void OneInstance(TJwsData& doc, Member addMember, double x, double y, double sx, double sy,
                 double rot) {
    // The member has to be in the definition before the tree is built, and the reference stays
    // good because no second definition is added. Callers that change document settings do so
    // after this function and before exploding.
    doc.DataDefaultSet();
    TEntJwwBlockDef& d = AddDef(doc, 1);
    addMember(d);
    TopBlock(doc, Insert(1, x, y, sx, sy, rot, Attr(2, 3)));
    doc.MakeBlockTree();
}

// Success does not mean that the blocks are gone: without a tree the call returns true and leaves
// insertion, definition and order list as they were.
TEST(BlockExplode, EmptyTreeChangesNothing) {
    TJwsData doc;
    DefLine(AddDef(doc, 1), LineAt(0, 0, 1, 0));
    TopBlock(doc, Insert(1, 0, 0, 1, 1, 0, Attr(0, 0))); // the tree is never built
    EXPECT_TRUE(doc.BlockExplode());
    EXPECT_EQ(doc.EntBlockN, 1);
    EXPECT_EQ(doc.EntBlockDefN, 1);
    EXPECT_EQ(doc.Enthd.n2, 1);
    EXPECT_EQ(doc.EntBlockDef[0].mLineN, 1);
    EXPECT_EQ(doc.EntLineN, 0);
    EXPECT_TRUE(doc.EntLine.empty());
    EXPECT_EQ(doc.EntNo, (std::vector<TEntJwwNo>{{EntTypeBlock, 0}}));
    EXPECT_EQ(doc.Enthd.n1, 1);
}

TEST(BlockExplode, LineCopyTakesTheInsertionsLayersUnlessKept) {
    struct Case {
        uint8_t insertStyle;
        uint16_t group, layer;
    };
    // Bit 0x40 in the insertion's pen style lets the member keep its own layers, here 6 and 5.
    // Without it the copy takes the insertion's 2 and 3, and the rest of the attribute block stays
    // the member's in both cases.
    for (const Case& c : {Case{1, 2, 3}, Case{1 | 0x40, 6, 5}}) {
        SCOPED_TRACE(c.insertStyle);
        TJwsData doc;
        doc.DataDefaultSet();
        // A line that is already at top level makes the copy land at index 1, which shows that
        // copies are appended and existing records are left in place.
        TopLine(doc, LineAt(-1, -1, -2, -2));
        TEntJwwLine member = LineAt(0, 0, 1, 0);
        member.att = Attr(6, 5);
        DefLine(AddDef(doc, 1), member);
        TopBlock(doc, Insert(1, 10, 10, 2, 2, 0, Attr(2, 3, c.insertStyle)));
        doc.MakeBlockTree();

        ASSERT_TRUE(doc.BlockExplode());
        ASSERT_EQ(doc.EntLineN, 2);
        ASSERT_EQ(doc.EntLine.size(), 2u);
        const TEntJwwLine& l = doc.EntLine[1];
        // Member points are scaled and then moved: (0, 0) goes to (10, 10), and (1, 0) goes to (10
        // + 2 * 1, 10).
        EXPECT_DOUBLE_EQ(l.start_x, 10);
        EXPECT_DOUBLE_EQ(l.start_y, 10);
        EXPECT_DOUBLE_EQ(l.end_x, 12);
        EXPECT_DOUBLE_EQ(l.end_y, 10);
        TEntJwwAttr want = member.att;
        want.nGLayer = c.group;
        want.nLayer = c.layer;
        EXPECT_EQ(l.att, want);
        // The exploded insertion leaves a blank {0, 0} entry in the order list instead of closing
        // the gap. The total is therefore 3: the old line, the blank and the copy.
        EXPECT_EQ(doc.EntNo, (std::vector<TEntJwwNo>{{EntTypeLine, 0}, {0, 0}, {EntTypeLine, 1}}));
        EXPECT_EQ(doc.Enthd.n1, 3);
        EXPECT_EQ(doc.EntBlockN, 0);
        EXPECT_TRUE(doc.EntBlock.empty());
        EXPECT_EQ(doc.EntBlockDefN, 0);
        EXPECT_TRUE(doc.EntBlockDef.empty());
        EXPECT_EQ(doc.Enthd.n2, 0);
        EXPECT_EQ(doc.EntBlockTreeN, 0);
        EXPECT_TRUE(doc.EntBlockTree.empty());
        EXPECT_EQ(doc.EntBlockNum, 0);
        // Every array is cut back to its count.
        EXPECT_TRUE(doc.EntEnko.empty());
        EXPECT_TRUE(doc.EntSolid.empty());
    }
}

TEST(BlockExplode, CopiesFollowTheTreeAndUnreachedDefinitionsVanish) {
    TJwsData doc;
    doc.DataDefaultSet();
    // Each AddDef result is used up within its own statement, so it does not matter that the next
    // call may move the definitions.
    DefLine(AddDef(doc, 1), LineAt(0, 0, 1, 0));
    DefLine(AddDef(doc, 2), LineAt(0, 0, 0, 1));
    // Definition 3 is inserted only inside definition 4, which nothing inserts.
    DefLine(AddDef(doc, 3), LineAt(5, 5, 6, 6));
    DefBlock(AddDef(doc, 4), InsertAt(3, 0, 0));
    // The insertions name definition 2 before definition 1, so the result tells insertion order
    // from definition order. The starts come out as 100, 0 and 50.
    TopBlock(doc, Insert(2, 100, 0, 1, 1, 0, Attr(0, 0)));
    TopBlock(doc, Insert(1, 0, 0, 1, 1, 0, Attr(0, 0)));
    TopBlock(doc, Insert(1, 50, 0, 1, 1, 0, Attr(0, 0)));
    doc.MakeBlockTree();

    ASSERT_TRUE(doc.BlockExplode());
    ASSERT_EQ(doc.EntLineN, 3);
    // Tree order: the insertions in EntBlock order.
    EXPECT_DOUBLE_EQ(doc.EntLine[0].start_x, 100);
    EXPECT_DOUBLE_EQ(doc.EntLine[0].end_y, 1);
    EXPECT_DOUBLE_EQ(doc.EntLine[1].end_x, 1);
    EXPECT_DOUBLE_EQ(doc.EntLine[2].start_x, 50);
    // Three insertions leave three blanks, and the copies follow them. The line of definition 3
    // would start at 5, and it appears nowhere.
    EXPECT_EQ(doc.EntNo,
              (std::vector<TEntJwwNo>{
                  {0, 0}, {0, 0}, {0, 0}, {EntTypeLine, 0}, {EntTypeLine, 1}, {EntTypeLine, 2}}));
}

TEST(BlockExplode, NestedInstanceUsesTheAccumulatedTransformAndTheHoldersLayers) {
    struct Case {
        uint8_t holderStyle;
        uint16_t group, layer;
    };
    for (const Case& c : {Case{1, 7, 8}, Case{0x41, 1, 9}}) {
        SCOPED_TRACE(c.holderStyle);
        TJwsData doc;
        doc.DataDefaultSet();
        // The layers checked here belong to the definition that holds the nested insertion, 7 and
        // 8. The top insertion's 2 and 3 and the inner definition's 11 and 12 are different on
        // purpose, so a mix-up would show. With 0x41 the member keeps 1 and 9.
        DefBlock(AddDef(doc, 1, Attr(7, 8, c.holderStyle)), InsertAt(2, 5, 0));
        TEntJwwLine member = LineAt(0, 0, 1, 0);
        member.att = Attr(1, 9);
        DefLine(AddDef(doc, 2, Attr(11, 12)), member);
        TopBlock(doc, Insert(1, 10, 20, 2, 2, 0, Attr(2, 3)));
        doc.MakeBlockTree();
        // One entry stands for the top insertion and one for the insertion nested in it. Each
        // entry has its own accumulated transform.
        ASSERT_EQ(doc.EntBlockTreeN, 2);

        ASSERT_TRUE(doc.BlockExplode());
        ASSERT_EQ(doc.EntLineN, 1);
        const TEntJwwLine& l = doc.EntLine[0];
        // The inner origin (5, 0) passes through the outer scale and offset: 10 + 2 * 5 = 20. The
        // line's end adds 2 * 1 and gives 22, while y stays at the outer 20.
        EXPECT_DOUBLE_EQ(l.start_x, 20);
        EXPECT_DOUBLE_EQ(l.start_y, 20);
        EXPECT_DOUBLE_EQ(l.end_x, 22);
        EXPECT_DOUBLE_EQ(l.end_y, 20);
        EXPECT_EQ(l.att.nGLayer, c.group);
        EXPECT_EQ(l.att.nLayer, c.layer);
    }
}

TEST(BlockExplode, BrokenIndicesAndOtherKindsArePassedOver) {
    TJwsData doc;
    doc.DataDefaultSet();
    TEntJwwBlockDef& d = AddDef(doc, 1);
    DefLine(d, LineAt(0, 0, 1, 0));
    d.mNo.push_back({EntTypeLine, 5});  // past the line count
    d.mNo.push_back({EntTypeLine, -1}); // negative index
    d.mNo.push_back({EntTypeNone, 0});
    d.mNo.push_back({9, 0});
    // Five entries are listed and N claims eight, so the walk has to stop at the end of the list
    // as well as at N.
    d.N = static_cast<int32_t>(d.mNo.size()) + 3; // more than the list holds
    TopBlock(doc, Insert(1, 0, 0, 1, 1, 0, Attr(0, 0)));
    doc.MakeBlockTree();
    // The damaged entry goes in after MakeBlockTree, and EntBlockTreeN is raised by hand because
    // the explosion would not reach an entry beyond the count.
    doc.EntBlockTree.push_back(doc.EntBlockTree[0]);
    doc.EntBlockTree.back().defno = 42; // names no definition
    doc.EntBlockTreeN = 2;

    ASSERT_TRUE(doc.BlockExplode());
    // Just the first listed line is copied. The order total of 2 is the blanked insertion and that
    // copy, and nothing is entered for the skipped members.
    EXPECT_EQ(doc.EntLineN, 1);
    EXPECT_EQ(doc.Enthd.n1, 2);
}

TEST(BlockExplode, TextTakesTheDirectionOfItsMappedBox) {
    struct Case {
        const char* what;
        double rot, sx;
        uint16_t sFlg;
        double wantAngle, wantX, wantY, wantSpacing;
        uint32_t wantType;
    };
    // Any turn or scale in these cases changes type 10005 to 10000. Sizes are rounded after
    // mapping: 2.123456 gives 2.1235 unscaled and 4.246912, so 4.2469, at scale 2, and the spacing
    // 0.33333 gives 0.66666, so 0.6667.
    const Case cases[] = {
        // A pure translation keeps the type; the sizes come out rounded to 4 decimals and the
        // angle follows the box whatever degKakudo held.
        {"moved", 0, 1, 0, 0, 2.1235, 1.5, 0.3333, 10005},
        {"turned", Pi / 2, 1, 0, 90, 2.1235, 1.5, 0.3333, 10000},
        // Vertical writing: width and height are mapped exchanged, then exchanged back.
        {"vertical scaled", 0, 2, 0x20, 0, 4.2469, 3, 0.6667, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TEntJwwMoji t;
        t.att = Attr(0, 0);
        t.att.sFlg = c.sFlg;
        t.start_x = 1;
        t.start_y = 1;
        t.end_x = 5;
        t.end_y = 1;
        t.nMojiShu = 10005;
        t.dSizeX = 2.123456;
        t.dSizeY = 1.5;
        t.dKankaku = 0.33333;
        t.degKakudo = 45;
        t.strFontName = u"font";
        t.str = u"ab";
        TJwsData doc;
        OneInstance(
            doc, [&](TEntJwwBlockDef& d) { DefText(d, t); }, 0, 0, c.sx, c.sx, c.rot);
        ASSERT_TRUE(doc.BlockExplode());
        ASSERT_EQ(doc.EntMojiN, 1);
        const TEntJwwMoji& m = doc.EntMoji[0];
        EXPECT_NEAR(m.degKakudo, c.wantAngle, 1e-9);
        EXPECT_DOUBLE_EQ(m.dSizeX, c.wantX);
        EXPECT_DOUBLE_EQ(m.dSizeY, c.wantY);
        EXPECT_DOUBLE_EQ(m.dKankaku, c.wantSpacing);
        EXPECT_EQ(m.nMojiShu, c.wantType);
        EXPECT_EQ(m.str, u"ab");
        EXPECT_EQ(m.strFontName, u"font");
        EXPECT_EQ(m.att.sFlg, c.sFlg);
    }
}

TEST(BlockExplode, ImageReferenceFollowsTheInstance) {
    struct Case {
        const char16_t* str;
        double sx, rot;
        const char16_t* want;
    };
    // A reference with width and height gains the fields 0,0,1 and an angle only when the instance
    // is turned. With a width alone there is no angle in the result, even after a turn. In the
    // longest reference 350 + 90 = 440 becomes 80 and the seventh field is dropped. Bringing back
    // happens by a single 360, so 800 ends at 440 and -100 at 260.
    const Case cases[] = {
        {u"^@BMpic.bmp,30,20", 2, 0, u"^@BMpic.bmp,60,40"},
        {u"^@BMpic.bmp,30,20", 2, Pi / 2, u"^@BMpic.bmp,60,40,0,0,1,90"},
        {u"^@BMpic.bmp,30", 2, 0, u"^@BMpic.bmp,60"},
        {u"^@BMpic.bmp,30", 2, Pi / 2, u"^@BMpic.bmp,60"},
        // A clockwise quarter turn is a turn of 270 degrees.
        {u"^@BMpic.bmp,30,20", 1, -Pi / 2, u"^@BMpic.bmp,30,20,0,0,1,270"},
        // The rotation field goes past 360 and is brought back once.
        {u"^@BMa,10,10,0.5,0.25,2,350,7", 1, Pi / 2, u"^@BMa,10,10,0.5,0.25,2,80"},
        {u"^@BMa,10,10,0,0,1,280", 1, Pi / 2, u"^@BMa,10,10,0,0,1,10"},
        {u"^@BMa,10,10,0,0,1,-100", 1, 0, u"^@BMa,10,10,0,0,1,260"},
        {u"^@BMa,10,10,0,0,1,800", 1, 0, u"^@BMa,10,10,0,0,1,440"},
        // An unturned six-field reference keeps its form.
        {u"^@BMa,10,5,1,2,3,4", 3, 0, u"^@BMa,30,15,1,2,3,4"},
        // A zero width with a height measures against a width of 100.
        {u"^@BMa,0,5", 1, 0, u"^@BMa,100,5"},
        // Sizes come out at least 0.0001.
        {u"^@BMa,0.00001,0.00001", 1, 0, u"^@BMa,0.0001,0.0001"},
        {u"^@BMa,x", 1, 0, u"^@BMa,0.0001"},
    };
    for (const Case& c : cases) {
        // The case number comes from the element's address, so c has to stay a reference. A copy
        // would not lie in the array, and the subtraction would mean nothing.
        SCOPED_TRACE(&c - cases);
        TEntJwwMoji t;
        t.att = Attr(0, 0);
        t.start_x = 1;
        t.start_y = 1;
        t.end_x = 5;
        t.end_y = 1;
        t.nMojiShu = 1;
        t.dSizeX = 2;
        t.dSizeY = 2;
        t.dKankaku = 0.5;
        t.str = c.str;
        TJwsData doc;
        OneInstance(
            doc, [&](TEntJwwBlockDef& d) { DefText(d, t); }, 10, 10, c.sx, c.sx, c.rot);
        ASSERT_TRUE(doc.BlockExplode());
        ASSERT_EQ(doc.EntMojiN, 1);
        const TEntJwwMoji& m = doc.EntMoji[0];
        EXPECT_EQ(m.str, c.want);
        // An image's turn is written into its string, so the text itself is laid flat. Its end is
        // measured anew from the rewritten string and the mapped sizes, because the string may
        // have become longer or shorter.
        EXPECT_EQ(m.degKakudo, 0);
        EXPECT_EQ(m.end_y, m.start_y);
        EXPECT_DOUBLE_EQ(m.end_x, m.start_x + SjisTextWidth(m.str, m.dSizeX, m.dKankaku));
    }
}

// The mark alone is not enough; a comma has to follow the name. Otherwise the string is left as it
// is and the quarter turn goes into the text's angle.
TEST(BlockExplode, TextWithTheImageMarkButNoCommaIsAnOrdinaryText) {
    TEntJwwMoji t;
    t.start_x = 0;
    t.end_x = 2;
    t.dSizeX = t.dSizeY = 1;
    t.str = u"^@BMpic";
    TJwsData doc;
    OneInstance(
        doc, [&](TEntJwwBlockDef& d) { DefText(d, t); }, 0, 0, 1, 1, Pi / 2);
    ASSERT_TRUE(doc.BlockExplode());
    EXPECT_EQ(doc.EntMoji[0].str, u"^@BMpic");
    EXPECT_NEAR(doc.EntMoji[0].degKakudo, 90, 1e-9);
}

// A line of length 10 whose value text says "10", with the text box above its middle. The
// auxiliary lines and points are filled even when sxf is 0, so that zeroing them in the copy can
// be seen. The records have differing layers for the same reason.
TEntJwwSunpo Dimension(uint16_t textFlags, uint16_t sxf) {
    TEntJwwSunpo s;
    s.att = Attr(1, 1);
    s.Sen = LineAt(0, 0, 10, 0);
    s.Sen.att = Attr(0, 2);
    s.Moji.att = Attr(0, 3);
    // The flag that lets the value follow the line is read from the text's pen width, so the test
    // flags go there and not into sFlg.
    s.Moji.att.nPenWidth = textFlags;
    s.Moji.att.sFlg = 0;
    s.Moji.start_x = 4;
    s.Moji.start_y = 0.5;
    s.Moji.end_x = 6;
    s.Moji.end_y = 0.5;
    // Slightly off a four-decimal value, so the copy shows the rounding: 1.00001 becomes 1, and
    // 2.00002 at scale 2 becomes 2.
    s.Moji.dSizeX = 1.00001;
    s.Moji.dSizeY = 1;
    s.Moji.str = u"10";
    s.Moji.strFontName = u"f";
    s.bSxfMode = sxf;
    s.Ho1 = LineAt(0, 0, 0, 3);
    s.Ho2 = LineAt(10, 0, 10, 3);
    for (TEntJwwTen* p : {&s.Te1, &s.Te2, &s.Kt1, &s.Kt2}) {
        p->att = Attr(0, 4, 100);
        p->start_x = 1;
        p->start_y = 2;
        p->bKariten = 1;
        p->nCode = 3;
        p->radKaitenKaku = 0.25;
        p->dBairitsu = 1.5;
    }
    return s;
}

TEST(BlockExplode, DimensionValueFollowsOnlyARealChangeWithItsBitSet) {
    struct Case {
        const char* what;
        uint16_t flags;
        double sx, dx;
        double groupScale;
        uint16_t senGroup;
        const char16_t* want;
    };
    // A new value is the mapped length times the scale of the line's group: 10 * 2 * 2 = 40 with
    // group scale 2. It needs both bit 0x02 and a changed length, so a mere move leaves "10".
    // Group 20 has no table entry and counts with a factor of 1, which gives 20.
    const Case cases[] = {
        {"moved", 0x02, 1, 5, 1, 0, u"10"},
        {"scaled", 0x02, 2, 0, 1, 0, u"20"},
        {"scaled, bit clear", 0x00, 2, 0, 1, 0, u"10"},
        {"scaled, group scale 2", 0x02, 2, 0, 2, 0, u"40"},
        {"group without a table entry", 0x02, 2, 0, 1, 20, u"20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TEntJwwSunpo s = Dimension(c.flags, 0);
        s.Sen.att.nGLayer = c.senGroup;
        TJwsData doc;
        OneInstance(
            doc, [&](TEntJwwBlockDef& d) { DefDim(d, s); }, c.dx, 0, c.sx, c.sx, 0);
        // Set after OneInstance, which begins with the defaults. The entry is that of the line's
        // own group 0, although the copy itself goes to the insertion's group 2: the scale is
        // taken by the group the line had before its layers are replaced.
        doc.EntLgrp[0].adScale = c.groupScale;
        ASSERT_TRUE(doc.BlockExplode());
        ASSERT_EQ(doc.EntSunpoN, 1);
        const TEntJwwSunpo& e = doc.EntSunpo[0];
        EXPECT_EQ(e.Moji.str, c.want);
        EXPECT_DOUBLE_EQ(e.Sen.start_x, c.dx);
        EXPECT_DOUBLE_EQ(e.Sen.end_x, c.dx + 10 * c.sx);
        EXPECT_DOUBLE_EQ(e.Moji.dSizeX, 1.0 * c.sx);
        EXPECT_DOUBLE_EQ(e.Moji.dSizeY, 1.0 * c.sx);
        EXPECT_EQ(e.Moji.strFontName, u"f");
        if (c.sx == 1) {
            // Moved only: the text keeps its place relative to the line.
            EXPECT_DOUBLE_EQ(e.Moji.start_x, 4 + c.dx);
            EXPECT_DOUBLE_EQ(e.Moji.end_x, 6 + c.dx);
        }
    }
}

TEST(BlockExplode, DimensionPartsWithoutSxfAreZeroedAndLayersFollowTheRule) {
    TJwsData doc;
    OneInstance(
        doc, [&](TEntJwwBlockDef& d) { DefDim(d, Dimension(0, 0)); }, 0, 0, 1, 1, 0);
    ASSERT_TRUE(doc.BlockExplode());
    const TEntJwwSunpo& e = doc.EntSunpo[0];
    for (const TEntJwwLine* l : {&e.Ho1, &e.Ho2}) {
        EXPECT_EQ(l->start_x, 0);
        EXPECT_EQ(l->end_y, 0);
    }
    for (const TEntJwwTen* p : {&e.Te1, &e.Te2, &e.Kt1, &e.Kt2}) {
        EXPECT_EQ(p->start_x, 0);
        EXPECT_EQ(p->start_y, 0);
        EXPECT_EQ(p->bKariten, 0u);
        EXPECT_EQ(p->nCode, 0u);
        EXPECT_EQ(p->radKaitenKaku, 0);
        EXPECT_EQ(p->dBairitsu, 0);
        EXPECT_EQ(p->att.nPenStyle, 100); // the attribute block is kept
    }
    // The zeroed parts follow the layer rule too. Records that started on differing layers all end
    // on the insertion's 2 and 3.
    for (const TEntJwwAttr* a : {&e.att, &e.Sen.att, &e.Moji.att, &e.Ho1.att, &e.Ho2.att,
                                 &e.Te1.att, &e.Te2.att, &e.Kt1.att, &e.Kt2.att}) {
        EXPECT_EQ(a->nGLayer, 2);
        EXPECT_EQ(a->nLayer, 3);
    }
}

TEST(BlockExplode, SxfDimensionPartsAreMapped) {
    TJwsData doc;
    OneInstance(
        doc, [&](TEntJwwBlockDef& d) { DefDim(d, Dimension(0, 1)); }, 100, 0, 1, 1, Pi / 2);
    ASSERT_TRUE(doc.BlockExplode());
    const TEntJwwSunpo& e = doc.EntSunpo[0];
    EXPECT_EQ(e.bSxfMode, 1);
    // A quarter turn with offset (100, 0) takes (x, y) to (100 - y, x). So (10, 0) goes to (100,
    // 10), (10, 3) to (97, 10), and the points at (1, 2) to (98, 1).
    EXPECT_NEAR(e.Ho2.start_x, 100, 1e-12);
    EXPECT_NEAR(e.Ho2.start_y, 10, 1e-12);
    EXPECT_NEAR(e.Ho2.end_x, 97, 1e-12);
    for (const TEntJwwTen* p : {&e.Te1, &e.Te2, &e.Kt1, &e.Kt2}) {
        EXPECT_NEAR(p->start_x, 98, 1e-12);
        EXPECT_NEAR(p->start_y, 1, 1e-12);
        EXPECT_EQ(p->bKariten, 1u);
        EXPECT_EQ(p->nCode, 3u);
        // A point's own angle adds the turn of the instance, while its factor stays 1.5 because
        // both scales are 1.
        EXPECT_NEAR(p->radKaitenKaku, 0.25 + Pi / 2, 1e-12);
        EXPECT_EQ(p->dBairitsu, 1.5);
    }
}

TEST(BlockExplode, ArcsAndPoints) {
    TEntJwwEnko circle;
    circle.att = Attr(0, 0);
    circle.start_x = 1;
    circle.dHankei = 3;
    circle.dHenpeiRitsu = 1;
    circle.radEnkoKaku = 2 * Pi;
    circle.bZenEnFlg = 1;
    TEntJwwTen marker;
    marker.att = Attr(0, 0, 100);
    marker.nCode = 4;
    marker.radKaitenKaku = 0.1;
    marker.dBairitsu = 2;
    marker.bKariten = 1;
    // The two points differ in nothing but the style. Style 100 keeps the code, angle and factor,
    // and style 1 has them reset to 0, 0 and 1. The bKariten flag survives either way.
    TEntJwwTen plain = marker;
    plain.att.nPenStyle = 1;
    TJwsData doc;
    OneInstance(
        doc,
        [&](TEntJwwBlockDef& d) {
            DefArc(d, circle);
            DefPoint(d, marker);
            DefPoint(d, plain);
        },
        0, 0, 2, 1, 0);
    ASSERT_TRUE(doc.BlockExplode());
    // Unequal scales make the circle an ellipse.
    const TEntJwwEnko& a = doc.EntEnko[0];
    // The centre goes from 1 to 2. The radius becomes the longer half axis, 3 * 2 = 6, and the
    // ratio of the half axes is 3 / 6 = 0.5. A whole circle keeps start 0 and sweep 2 pi.
    EXPECT_DOUBLE_EQ(a.start_x, 2);
    EXPECT_NEAR(a.dHankei, 6, 1e-12);
    EXPECT_NEAR(a.dHenpeiRitsu, 0.5, 1e-12);
    EXPECT_EQ(a.radKaishiKaku, 0);
    EXPECT_EQ(a.radEnkoKaku, 2 * Pi);
    EXPECT_EQ(a.bZenEnFlg, 1u);
    const TEntJwwTen& m = doc.EntTen[0];
    EXPECT_EQ(m.nCode, 4u);
    EXPECT_DOUBLE_EQ(m.radKaitenKaku, 0.1);
    EXPECT_EQ(m.dBairitsu, 2);
    EXPECT_EQ(m.bKariten, 1u);
    const TEntJwwTen& p = doc.EntTen[1];
    EXPECT_EQ(p.nCode, 0u);
    EXPECT_EQ(p.radKaitenKaku, 0);
    EXPECT_EQ(p.dBairitsu, 1);
    EXPECT_EQ(p.bKariten, 1u);
    EXPECT_EQ(doc.EntNo,
              (std::vector<TEntJwwNo>{{0, 0}, {EntTypeEnko, 0}, {EntTypeTen, 0}, {EntTypeTen, 1}}));
}

// Solids of arc styles reuse the corner fields for other quantities, so the style has to be known
// before a field is read. What DPoint3_y stands for also depends on the style, hence the neutral
// name of the last parameter.
TEntJwwSolid SolidArc(uint8_t style, double start, double sweep, double variant) {
    TEntJwwSolid s;
    s.att = Attr(0, 0, style);
    s.start_x = 1;
    s.start_y = 0;
    s.end_x = 4;     // radius
    s.end_y = 1;     // flattening
    s.DPoint2_x = 0; // tilt
    s.DPoint2_y = start;
    s.DPoint3_x = sweep;
    s.DPoint3_y = variant;
    s.Color = 0x123456;
    return s;
}

TEST(BlockExplode, SolidArcsMapTheirAnglesUnlessWhole) {
    struct Case {
        uint8_t style;
        double sweep, variant;
        double wantStart, wantSweep, wantVariant;
    };
    // Under a mirror in x an arc from 0 sweeping pi/2 becomes the arc from 3 pi/2.
    const Case cases[] = {
        {101, Pi / 2, 0, 3 * Pi / 2, Pi / 2, 0},
        {101, Pi / 2, 100, 0, Pi / 2, 100},
        {101, Pi / 2, 100.7, 0, Pi / 2, 100.7},
        {111, Pi / 2, 5, 0, Pi / 2, 5},
        {111, Pi / 2, 0.5, 3 * Pi / 2, Pi / 2, 0.5},
        {105, 2 * Pi, 2, 0, 2 * Pi, 2},
        {105, Pi / 2, 2, 3 * Pi / 2, Pi / 2, 2},
        {106, 0, 2, 0, 0, 2},
        // A style without a rule of its own maps as a solid arc, its value kept.
        {103, Pi / 2, 7, 3 * Pi / 2, Pi / 2, 7},
    };
    for (const Case& c : cases) {
        // The style is a uint8_t, which a stream would print as a character; the cast makes it a
        // number in the failure message.
        SCOPED_TRACE(::testing::Message() << int(c.style) << " " << c.variant);
        TJwsData doc;
        OneInstance(
            doc, [&](TEntJwwBlockDef& d) { DefSolid(d, SolidArc(c.style, 0, c.sweep, c.variant)); },
            0, 0, -1, 1, 0);
        ASSERT_TRUE(doc.BlockExplode());
        const TEntJwwSolid& s = doc.EntSolid[0];
        EXPECT_DOUBLE_EQ(s.start_x, -1);
        EXPECT_NEAR(s.end_x, 4, 1e-12);
        EXPECT_NEAR(s.DPoint2_y, c.wantStart, 1e-12);
        EXPECT_NEAR(s.DPoint3_x, c.wantSweep, 1e-12);
        EXPECT_NEAR(s.DPoint3_y, c.wantVariant, 1e-12);
        EXPECT_EQ(s.Color, 0x123456u);
    }
}

TEST(BlockExplode, SolidCornersAndRingRadii) {
    // The corners run (0, 0), (1, 0), (1, 1), (0, 1) through start, end, DPoint2 and DPoint3.
    // Scales 1 and 2 with offset 10 turn them into (10, 0), (11, 0), (11, 2), (10, 2) in the same
    // fields.
    TEntJwwSolid quad;
    quad.att = Attr(0, 0, 1);
    quad.start_x = 0;
    quad.end_x = 1;
    quad.DPoint2_x = 1;
    quad.DPoint2_y = 1;
    quad.DPoint3_y = 1;
    // A ring of constant width: outer radii 4 and 3, inner radii 2 and 1.
    TEntJwwSolid ring = SolidArc(106, 0, 2 * Pi, 2);
    // The inner ellipse of style 106 has a flattening of its own, (3 - 2) / 2 = 0.5. Using the
    // outer 0.75 would make it 2 by 1.5, and stretching by 2 would then give an inner radius of 3
    // instead of 2.
    ring.end_y = 0.75;
    TEntJwwSolid ring105 = SolidArc(105, 0, 2 * Pi, 2);
    ring105.end_y = 0.5;
    TEntJwwSolid noInner = SolidArc(106, 0, 2 * Pi, 0);
    TJwsData doc;
    OneInstance(
        doc,
        [&](TEntJwwBlockDef& d) {
            DefSolid(d, quad);
            DefSolid(d, ring);
            DefSolid(d, ring105);
            DefSolid(d, noInner);
        },
        10, 0, 1, 2, 0);
    ASSERT_TRUE(doc.BlockExplode());
    const TEntJwwSolid& q = doc.EntSolid[0];
    EXPECT_EQ(q.start_x, 10);
    EXPECT_EQ(q.end_x, 11);
    EXPECT_EQ(q.end_y, 0);
    EXPECT_EQ(q.DPoint2_x, 11);
    EXPECT_EQ(q.DPoint2_y, 2);
    EXPECT_EQ(q.DPoint3_x, 10);
    EXPECT_EQ(q.DPoint3_y, 2);
    // Stretched by 2 in y: the inner ellipse 2 by 1 becomes a circle of radius 2, the outer
    // one 4 by 3 an ellipse with radius 6 across.
    EXPECT_NEAR(doc.EntSolid[1].DPoint3_y, 2, 1e-9);
    EXPECT_NEAR(doc.EntSolid[1].end_x, 6, 1e-9);
    // Style 105 takes the outer flattening for the inner ellipse: 2 by 1 again.
    EXPECT_NEAR(doc.EntSolid[2].DPoint3_y, 2, 1e-9);
    // No inner radius: nothing to divide by, and the inner radius stays 0.
    EXPECT_EQ(doc.EntSolid[3].DPoint3_y, 0);
    EXPECT_TRUE(std::isfinite(doc.EntSolid[3].end_x));
    EXPECT_TRUE(std::isfinite(doc.EntSolid[3].end_y));
}

TEST(BlockExplode, FailedStepKeepsWhatWasDoneAndTheBlocks) {
    TJwsData doc;
    doc.DataDefaultSet();
    TEntJwwBlockDef& d = AddDef(doc, 1);
    DefLine(d, LineAt(0, 0, 1, 0));
    DefPoint(d, TEntJwwTen{});
    TopBlock(doc, Insert(1, 0, 0, 1, 1, 0, Attr(0, 0)));
    doc.MakeBlockTree();
    // Spoiled only after the tree is built, so the failure comes in the middle of exploding: the
    // line before the point is already copied when the point is refused.
    doc.EntTenN = -1; // a point count that cannot grow

    EXPECT_FALSE(doc.BlockExplode());
    EXPECT_EQ(doc.EntLineN, 1);
    EXPECT_EQ(doc.EntLine.size(), 1000u); // the spare length stays
    // The insertion still counts and the copied line has been added. A caller that gets false
    // holds a document with both the block and part of its contents.
    EXPECT_EQ(doc.Enthd.n1, 2);
    // The order list may carry spare entries beyond Enthd.n1, so only a lower bound is checked.
    ASSERT_GE(doc.EntNo.size(), 2u);
    EXPECT_EQ(doc.EntNo[1], (TEntJwwNo{EntTypeLine, 0}));
    EXPECT_EQ(doc.EntTenN, -1);
    EXPECT_EQ(doc.EntBlockN, 1);
    EXPECT_EQ(doc.EntBlockDefN, 1);
    EXPECT_EQ(doc.Enthd.n2, 1);
    EXPECT_EQ(doc.EntBlockTreeN, 1);
    // The insertion's entry is blanked only once all copies have succeeded, so here it still names
    // the block.
    EXPECT_EQ(doc.EntNo[0], (TEntJwwNo{EntTypeBlock, 0}));
}

TEST(BlockExplode, DirectStepGrowsByThousands) {
    struct Case {
        int32_t count;
        size_t length;
        size_t wantLength;
    };
    // Growth sets the length to the next multiple of 1000 above the new count. It happens when the
    // array has no room or when the new count is itself such a multiple: 5 to 6 gives 1000, 999 to
    // 1000 gives 2000. The second reason can also shorten an array, as from 5000 to 2000.
    const Case cases[] = {
        {0, 0, 1000},       // nothing yet
        {5, 5, 1000},       // an array cut to its count is grown, not written past
        {5, 1005, 1005},    // spare room is used
        {999, 999, 2000},   // the count reaches a multiple of 1000
        {999, 5000, 2000},  // ... and the length is set to the next multiple above it
        {1000, 1500, 1500}, // past the multiple, the spare room is used
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        TJwsData doc;
        doc.EntLine.resize(c.length);
        doc.EntLineN = c.count;
        // The order list and the total have to match the line count, since the step appends to
        // both and the new entry is expected at index count.
        doc.EntNo.assign(static_cast<size_t>(c.count), TEntJwwNo{EntTypeLine, 0});
        doc.Enthd.n1 = c.count;
        // The numbers are the offset (1, 2) and an identity matrix, so the line runs from (1, 2)
        // to (2, 3). With false the copy takes the layers given last, 4 and 5.
        ASSERT_TRUE(doc.BlockExplodeLine(1, 2, 1, 0, 0, 1, LineAt(0, 0, 1, 1), false, 4, 5));
        EXPECT_EQ(doc.EntLineN, c.count + 1);
        EXPECT_EQ(doc.EntLine.size(), c.wantLength);
        EXPECT_EQ(doc.Enthd.n1, c.count + 1);
        EXPECT_GT(doc.EntNo.size(), static_cast<size_t>(c.count));
        EXPECT_EQ(doc.EntNo[static_cast<size_t>(c.count)], (TEntJwwNo{EntTypeLine, c.count}));
        const TEntJwwLine& l = doc.EntLine[static_cast<size_t>(c.count)];
        EXPECT_EQ(l.start_x, 1);
        EXPECT_EQ(l.end_y, 3);
        EXPECT_EQ(l.att.nGLayer, 4);
        EXPECT_EQ(l.att.nLayer, 5);
    }
}

// Two counters have to have room, the total and that of the kind. A full total refuses the line,
// and a full point count refuses the point although the total is 0. In both cases the other
// counter is left as it was, so the two cannot drift apart.
TEST(BlockExplode, DirectStepRefusesACountThatCannotGrow) {
    TArchiveBody body;
    int32_t ver = 600, n1 = INT32_MAX, n2 = 0;
    EXPECT_FALSE(body.BlockExplodeLine(TArchiveCounts{ver, n1, n2}, 0, 0, 1, 0, 0, 1,
                                       LineAt(0, 0, 1, 1), true, 0, 0));
    EXPECT_EQ(body.EntLineN, 0);
    EXPECT_EQ(n1, INT32_MAX);
    n1 = 0;
    body.EntTenN = INT32_MAX;
    EXPECT_FALSE(
        body.BlockExplodeTen(TArchiveCounts{ver, n1, n2}, 0, 0, 1, 0, 0, 1, {}, true, 0, 0));
    EXPECT_EQ(n1, 0);
}

// ---- the fast and the plain way

// Every field of the figure's records and lists, bit for bit (negative zero and NaN included).
class TFigureBits {
public:
    // The counts go in first, so documents of different size differ early. Records are then added
    // field by field, because copying a whole struct would take in its padding bytes, whose values
    // are not defined.
    explicit TFigureBits(const TJwsData& d) {
        Add(d.Enthd.n1, d.Enthd.n2, d.EntBlockDefN, d.EntBlockTreeN, d.EntBlockNum, d.EntBlockN);
        // Only the counted entries are compared, as the list may be longer than the total. It must
        // not be shorter, since first() requires that many elements.
        for (const TEntJwwNo& n : std::span(d.EntNo).first(static_cast<size_t>(d.Enthd.n1)))
            Add(n.EntType, n.EntNo);
        const TConstEntityLists l = d.FigureKinds();
        for (const TEntJwwLine& e : l.Lines())
            Add(e);
        for (const TEntJwwEnko& e : l.Arcs())
            Add(e.att, e.start_x, e.start_y, e.dHankei, e.radKaishiKaku, e.radEnkoKaku,
                e.radKatamukiKaku, e.dHenpeiRitsu, e.bZenEnFlg);
        for (const TEntJwwTen& e : l.Points())
            Add(e);
        for (const TEntJwwMoji& e : l.Texts())
            Add(e);
        for (const TEntJwwSunpo& e : l.Dimensions())
            Add(e.att, e.Sen, e.Moji, e.bSxfMode, e.Ho1, e.Ho2, e.Te1, e.Te2, e.Kt1, e.Kt2);
        for (const TEntJwwSolid& e : l.Solids())
            Add(e.att, e.start_x, e.start_y, e.end_x, e.end_y, e.DPoint2_x, e.DPoint2_y,
                e.DPoint3_x, e.DPoint3_y, e.Color);
    }
    const std::string& Bytes() const { return bytes_; }

private:
    template <class... T>
    void Add(const T&... v) {
        (One(v), ...);
    }
    // The constraint keeps record types out of the raw copy: they have to go through an overload
    // below that lists their fields.
    template <class T>
    requires std::is_arithmetic_v<T>
    void One(T v) {
        char b[sizeof v];
        std::memcpy(b, &v, sizeof v);
        bytes_.append(b, sizeof v);
    }
    void One(const Text& t) {
        // The length goes before the characters. Without it the neighbouring texts "ab" and "c"
        // would give the same bytes as "a" and "bc".
        One(t.size());
        for (const char16_t c : t)
            One(static_cast<uint16_t>(c));
    }
    void One(const TEntJwwAttr& a) {
        Add(a.lGroup, a.nPenStyle, a.nPenColor, a.nPenWidth, a.nLayer, a.nGLayer, a.sFlg);
    }
    void One(const TEntJwwLine& e) { Add(e.att, e.start_x, e.start_y, e.end_x, e.end_y); }
    void One(const TEntJwwTen& e) {
        Add(e.att, e.start_x, e.start_y, e.bKariten, e.nCode, e.radKaitenKaku, e.dBairitsu);
    }
    void One(const TEntJwwMoji& e) {
        Add(e.att, e.start_x, e.start_y, e.end_x, e.end_y, e.nMojiShu, e.dSizeX, e.dSizeY,
            e.dKankaku, e.degKakudo, e.strFontName, e.str);
    }

    std::string bytes_;
};

// Where two byte strings first differ, or "the same".
std::string FirstDifference(const std::string& a, const std::string& b) {
    if (a == b) return "the same";
    // With both ends given, strings of unequal length are compared only as far as the shorter
    // goes. If one is the start of the other, the reported position is the shorter one's size.
    const auto [i, j] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
           ", first difference at byte " + std::to_string(i - a.begin());
}

// One placement of the test definition: turn and scales of the top insertions and, when nested is
// set, those of the two insertions in the definition between. The inner values have no effect
// otherwise.
struct TWayCase {
    const char* what;
    double rot, sx, sy;
    bool nested;
    double innerRot, innerScale;
};

// A definition of texts and dimensions turned every way: the four axes, directions one unit in
// the last place apart (the kept sines and cosines are found by the exact bits of the angle),
// directions that share the place they are kept in, vertical writing, an image reference, value
// texts that follow the mapped line and ones that do not; inserted several times at the case's
// rotation and scales, directly or inside a second definition.
void TextsEveryWay(TJwsData& doc, const TWayCase& c) {
    doc.DataDefaultSet();
    // The definition the texts go into (AddDef may move the ones before).
    TEntJwwBlockDef* d = &AddDef(doc, 1);
    DefLine(*d, LineAt(0, 0, 3, 1));
    TEntJwwMoji t;
    t.att = Attr(0, 1);
    t.nMojiShu = 10003;
    t.dSizeX = 2.5;
    t.dSizeY = 1.75;
    t.dKankaku = 0.3;
    t.strFontName = u"font";
    t.str = u"文字ab";
    // Captures by reference on purpose: each call uses the sizes and string that t has at that
    // moment and the definition d points to at that moment. Changing either between calls
    // redirects the texts that follow.
    const auto text = [&](double x1, double y1, double x2, double y2, uint16_t flags = 0) {
        t.start_x = x1;
        t.start_y = y1;
        t.end_x = x2;
        t.end_y = y2;
        t.att.sFlg = flags;
        DefText(*d, t);
    };
    for (const auto& [dx, dy] : {std::pair{4.0, 0.0}, {0.0, 4.0}, {-4.0, 0.0}, {0.0, -4.0}})
        text(1, 2, 1 + dx, 2 + dy);
    // The x part is too small to move the angle away from pi/2 in a double, yet it is not zero, so
    // the box is not exactly upright.
    text(0, 0, 1e-300, 1);
    // Sizes halfway between two of four decimals: where the mapped size is rounded, a last bit
    // of a sine or cosine can decide which way. Pairs of directions a unit in the last place
    // apart, from the origin, where the mapped points keep the most bits.
    t.dSizeX = 1.00005;
    t.dSizeY = 0.50015;
    t.dKankaku = 0.00025;
    for (int k = 0; k < 40; ++k) {
        // y runs from 0.05 to 3.95 and stays below 5, so nextafter steps upwards each time. The
        // three texts differ from one another by one unit in y or in x.
        const double y = 0.1 * k + 0.05;
        text(0, 0, 4, y);
        text(0, 0, 4, std::nextafter(y, 5.0));
        text(0, 0, std::nextafter(4.0, 5.0), y);
    }
    // Spread evenly over a full turn. The sizes repeat with periods 7, 5 and 3, so neighbouring
    // directions meet different roundings, and every third text is written vertically.
    for (int k = 0; k < 150; ++k) {
        t.dSizeX = 1.00005 + 0.0001 * (k % 7);
        t.dSizeY = 0.50015 + 0.0001 * (k % 5);
        t.dKankaku = 0.00025 + 0.0001 * (k % 3);
        text(0.5 * k, -1, 0.5 * k + 4 * std::cos(k * 2 * Pi / 150),
             -1 + 4 * std::sin(k * 2 * Pi / 150), k % 3 == 0 ? 0x20 : 0);
    }
    t.str = u"^@BMpic.bmp,30,20";
    text(2, 2, 5, 3);
    for (const uint16_t flags : {0x00, 0x02}) {
        for (const uint16_t sxf : {0, 1}) {
            for (const double a : {0.0, Pi / 2, 0.3, 2.5}) {
                TEntJwwSunpo s = Dimension(flags, sxf);
                // The line and its text are turned together, with lengths 10, 4 and 6 kept. Two
                // flag values, two SXF modes and four angles make 16 dimensions in the definition.
                s.Sen = LineAt(0, 0, 10 * std::cos(a), 10 * std::sin(a));
                s.Moji.start_x = 4 * std::cos(a);
                s.Moji.start_y = 4 * std::sin(a) + 0.5;
                s.Moji.end_x = 6 * std::cos(a);
                s.Moji.end_y = 6 * std::sin(a) + 0.5;
                s.Moji.dSizeX = 1.00005;
                s.Moji.dSizeY = 0.75005;
                s.Moji.dKankaku = 0.00015;
                DefDim(*d, s);
            }
        }
    }
    uint32_t top = 1;
    if (c.nested) {
        // The old pointer may dangle after AddDef, so d is set again. From here the text helper
        // writes into definition 2.
        d = &AddDef(doc, 2, Attr(3, 4));
        DefBlock(*d, Insert(1, 7, -3, c.innerScale, c.innerScale, c.innerRot, Attr(0, 0)));
        // The second inner insertion is mirrored in y, so the nested cases include a mirror even
        // where the outer scales are positive.
        DefBlock(*d, Insert(1, -2, 5, c.innerScale, -c.innerScale, c.innerRot, Attr(0, 0)));
        t.str = u"outer";
        text(0, 0, 3, 1);
        top = 2;
    }
    // The turn 0 comes twice, so the second insertion meets exactly the same angles as the first
    // within one document.
    for (const double turn : {0.0, 0.0, 0.7, -2.9})
        TopBlock(doc, Insert(top, 10 * turn, 100, c.sx, c.sy, c.rot + turn, Attr(2, 3)));
    // ASSERT needs a function without a return value and leaves only this one. The caller carries
    // on, and its own checks run all the same.
    ASSERT_TRUE(doc.MakeBlockTree());
}

// The plain way is the reference: the fast way, before and after it has kept the sines and
// cosines of every text's directions (the second time, of the case before as well), gives the
// same document bit for bit.
TEST(BlockExplode, TheFastWayGivesThePlainWaysDocumentBitForBit) {
    const TWayCase cases[] = {
        {"moved only", 0, 1, 1, false, 0, 1},
        {"turned", Pi / 6, 1, 1, false, 0, 1},
        {"turned a whole turn less one unit", std::nextafter(2 * Pi, 0.0), 1, 1, false, 0, 1},
        {"turned by a hair", 1e-9, 1, 1, false, 0, 1},
        {"a quarter turn back, scaled", -Pi / 2, 3, 3, false, 0, 1},
        {"scaled unequally", 1.0, 2, 0.5, false, 0, 1},
        {"mirrored", 0.4, -1, 1, false, 0, 1},
        {"mirrored twice", 2.5, -3, -0.25, false, 0, 1},
        {"nested, moved only", 0, 1, 1, true, 0, 1},
        {"nested, turned twice", -1.1, -2, 0.7, true, 0.3, 1.5},
        {"nested, turns that cancel", 0.75, 1, 1, true, -0.75, 1},
    };
    // A fresh document is built for each run, because exploding uses up the insertions. EXPECT is
    // used here since ASSERT cannot stand in a function that returns a string.
    const auto exploded = [](const TWayCase& c, const TExplodeWay& way) {
        TJwsData doc;
        TextsEveryWay(doc, c);
        EXPECT_TRUE(doc.BlockExplode(way));
        EXPECT_GT(doc.EntMojiN, 150);
        // Four insertions of 16 dimensions give 64. When nested, each of them reaches the
        // definition twice, which gives 128.
        EXPECT_EQ(doc.EntSunpoN, c.nested ? 128 : 64);
        return TFigureBits(doc).Bytes();
    };
    for (const TWayCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string plain = exploded(c, TExplodeWay::Plain());
        EXPECT_EQ(FirstDifference(exploded(c, {}), plain), "the same");
        EXPECT_EQ(FirstDifference(exploded(c, {}), plain), "the same");
    }
}

// ---- moving and scaling

// A figure with one entity of every kind and a block definition, for moving and scaling.
void FillFigure(TJwsData& doc) {
    doc.DataDefaultSet();
    TopLine(doc, LineAt(1, 1, 2, 3));
    TEntJwwEnko arc;
    arc.start_x = 1;
    arc.start_y = 2;
    arc.dHankei = 3;
    arc.radKaishiKaku = 0.5;
    arc.dHenpeiRitsu = 0.5;
    Put(doc.EntEnko, doc.EntEnkoN, doc.EntNo, doc.Enthd.n1, EntTypeEnko, arc);
    TEntJwwTen ten;
    ten.start_x = 1;
    ten.start_y = 1;
    ten.dBairitsu = 1.5;
    ten.radKaitenKaku = 0.25;
    Put(doc.EntTen, doc.EntTenN, doc.EntNo, doc.Enthd.n1, EntTypeTen, ten);
    TEntJwwMoji moji;
    moji.start_x = 1;
    moji.start_y = 1;
    moji.end_x = 3;
    moji.end_y = 1;
    moji.dSizeX = 2.5;
    moji.dSizeY = 2;
    moji.dKankaku = 0.5;
    Put(doc.EntMoji, doc.EntMojiN, doc.EntNo, doc.Enthd.n1, EntTypeMoji, moji);
    for (uint16_t sxf : {0, 1})
        Put(doc.EntSunpo, doc.EntSunpoN, doc.EntNo, doc.Enthd.n1, EntTypeSunpo, Dimension(0, sxf));
    // One helper fills all three, and the style decides how the fields are read: as four corners
    // for 1, and as radius, flattening and angles for 101 and 106.
    for (uint8_t style : {1, 101, 106}) {
        TEntJwwSolid s = SolidArc(style, 0.5, 1, 2);
        s.DPoint2_x = 1;
        s.DPoint3_x = 1;
        Put(doc.EntSolid, doc.EntSolidN, doc.EntNo, doc.Enthd.n1, EntTypeSolid, s);
    }
    DefLine(AddDef(doc, 1), LineAt(0, 0, 1, 0));
    TopBlock(doc, Insert(1, 1, 1, 1, 3, 0.5, Attr(0, 0)));
    doc.MakeBlockTree();
    // Marker values in fields that hold neither points nor lengths of records. They are compared
    // after each operation.
    doc.Enthd.Mx1 = -7;
    doc.myMaxWx = 9;
}

// The parts that neither operation touches.
void ExpectUntouched(const TJwsData& doc) {
    // Members of a definition keep their coordinates because the insertion carries the change.
    // Altering both would apply it twice.
    EXPECT_EQ(doc.EntBlockDef[0].mLine[0], LineAt(0, 0, 1, 0));
    // The tree was built before the operation and still has the old position, so afterwards it no
    // longer agrees with the insertion in EntBlock.
    EXPECT_EQ(doc.EntBlockTree[0].x, 1);
    EXPECT_EQ(doc.Enthd.Mx1, -7);
    EXPECT_EQ(doc.myMaxWx, 9);
    // One line, one arc, one point, one text, two dimensions, three solids and one insertion make
    // 10. Neither operation adds or removes a record.
    EXPECT_EQ(doc.Enthd.n1, 10);
    EXPECT_EQ(doc.EntNo.size(), 10u);
}

TEST(MoveEntALL, MovesEveryPointOfTheFigure) {
    TJwsData doc;
    FillFigure(doc);
    doc.MoveEntALL(10, 20);
    EXPECT_EQ(doc.EntLine[0], LineAt(11, 21, 12, 23));
    EXPECT_EQ(doc.EntEnko[0].start_x, 11);
    EXPECT_EQ(doc.EntEnko[0].start_y, 22);
    EXPECT_EQ(doc.EntEnko[0].dHankei, 3);
    EXPECT_EQ(doc.EntTen[0].start_y, 21);
    EXPECT_EQ(doc.EntMoji[0].end_x, 13);
    EXPECT_EQ(doc.EntMoji[0].end_y, 21);
    const TEntJwwSunpo& plain = doc.EntSunpo[0];
    EXPECT_EQ(plain.Sen.end_x, 20);
    EXPECT_EQ(plain.Moji.start_y, 20.5);
    EXPECT_EQ(plain.Ho1.end_y, 3); // not an SXF dimension: its parts stay
    EXPECT_EQ(plain.Te1.start_x, 1);
    const TEntJwwSunpo& sxf = doc.EntSunpo[1];
    EXPECT_EQ(sxf.Ho1.end_y, 23);
    EXPECT_EQ(sxf.Ho2.start_x, 20);
    EXPECT_EQ(sxf.Kt2.start_x, 11);
    EXPECT_EQ(sxf.Kt2.start_y, 22);
    // For style 1 all four pairs are corners: (1, 0), (4, 1), (1, 0.5) and (1, 2), each moved by
    // (10, 20).
    const TEntJwwSolid& quad = doc.EntSolid[0];
    EXPECT_EQ(quad.start_x, 11);
    EXPECT_EQ(quad.end_y, 21);
    EXPECT_EQ(quad.DPoint2_x, 11);
    EXPECT_EQ(quad.DPoint3_y, 22);
    // A solid arc moves its centre only.
    const TEntJwwSolid& arc = doc.EntSolid[1];
    EXPECT_EQ(arc.start_x, 11);
    EXPECT_EQ(arc.start_y, 20);
    EXPECT_EQ(arc.end_x, 4);
    EXPECT_EQ(arc.end_y, 1);
    EXPECT_EQ(arc.DPoint2_x, 1);
    EXPECT_EQ(arc.DPoint2_y, 0.5);
    EXPECT_EQ(arc.DPoint3_y, 2);
    EXPECT_EQ(doc.EntBlock[0].DPKijunTen_x, 11);
    EXPECT_EQ(doc.EntBlock[0].DPKijunTen_y, 21);
    ExpectUntouched(doc);
}

TEST(ScaleEntALL, ScalesPointsAndLengthsButNotTextSizesOrAngles) {
    TJwsData doc;
    FillFigure(doc);
    doc.ScaleEntALL(0, 0, 2);
    EXPECT_EQ(doc.EntLine[0], LineAt(2, 2, 4, 6));
    EXPECT_EQ(doc.EntEnko[0].dHankei, 6);
    EXPECT_EQ(doc.EntEnko[0].radKaishiKaku, 0.5);
    EXPECT_EQ(doc.EntEnko[0].dHenpeiRitsu, 0.5);
    EXPECT_EQ(doc.EntTen[0].dBairitsu, 3);
    EXPECT_EQ(doc.EntTen[0].radKaitenKaku, 0.25);
    const TEntJwwMoji& m = doc.EntMoji[0];
    EXPECT_EQ(m.start_x, 2);
    EXPECT_EQ(m.start_y, 2);
    // The box ends are scaled as points, so the box grows from 2 to 4 wide while the character
    // sizes below stay the same.
    EXPECT_EQ(m.end_x, 6);
    EXPECT_EQ(m.end_y, 2);
    EXPECT_EQ(m.dSizeX, 2.5);
    EXPECT_EQ(m.dKankaku, 0.5);
    // The parts of a dimension without SXF are left alone here as well, so only the second
    // dimension's factor doubles.
    EXPECT_EQ(doc.EntSunpo[0].Te1.dBairitsu, 1.5);
    EXPECT_EQ(doc.EntSunpo[1].Te1.dBairitsu, 3);
    EXPECT_EQ(doc.EntSunpo[1].Moji.dSizeX, 1.00001);
    EXPECT_EQ(doc.EntSolid[0].end_x, 8); // a corner
    EXPECT_EQ(doc.EntSolid[1].end_x, 8);
    EXPECT_EQ(doc.EntSolid[1].end_y, 1);
    EXPECT_EQ(doc.EntSolid[1].DPoint3_y, 2); // a variant value, not a length
    // A ring's inner radius follows the outer one.
    EXPECT_EQ(doc.EntSolid[2].end_x, 8);
    EXPECT_EQ(doc.EntSolid[2].DPoint3_y, 4);
    // The insertion takes the factor into its own scales, 1 to 2 and 3 to 6, since the
    // definition's members are not touched.
    EXPECT_EQ(doc.EntBlock[0].dBairitsuX, 2);
    EXPECT_EQ(doc.EntBlock[0].dBairitsuY, 6);
    EXPECT_EQ(doc.EntBlock[0].radKaitenKaku, 0.5);
    ExpectUntouched(doc);
}

TEST(ScaleEntALL, ScalesAboutTheCentre) {
    TJwsData doc;
    TopLine(doc, LineAt(1, 1, 3, -1));
    doc.ScaleEntALL(1, -1, 0.5);
    // Each point keeps its direction from the centre (1, -1) at half the distance: (1, 1) goes to
    // (1, -1 + 2 * 0.5) and (3, -1) to (1 + 2 * 0.5, -1).
    EXPECT_EQ(doc.EntLine[0], LineAt(1, 0, 2, -1));
}

} // namespace
} // namespace tarnuk
