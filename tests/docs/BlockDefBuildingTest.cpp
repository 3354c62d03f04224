/*
 * Checks how block definitions are built in a TJwsData: naming and numbering, filling with
 * members, nesting, and a trip through a file. AddBlkDef appends a definition, the AddBlk calls
 * put members into one picked by its index, and AddEntPre and AddEntPost open and close the lists
 * around that work. Insertions name the definition they place by number, and that nesting later
 * becomes the block tree. Results are read straight from the document's public lists and counters,
 * which have to stay in step with each other.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "JwsFixture.h"
#include "docs/JwsData.h"

namespace tarnuk {
namespace {

// GoogleTest builds a new fixture object for each test, so no test sees definitions that another
// one added.
class BlockDefBuilding : public ::testing::Test {
protected:
    // The global defaults are set again before the document is filled, so a test that changes
    // JwwDefColor and stops early does not affect the next one.
    void SetUp() override {
        InitJwwDefaults();
        doc.DataDefaultSet();
    }
    // Adds a definition with plain attributes. The bf value picks the digit that ends the stored
    // name, and a name that already carries a tail makes it irrelevant.
    bool Def(const Text& name, int32_t bf = 1) {
        return doc.AddBlkDef(0, 0, 0, 1, 1, 0, 0, bf, name);
    }
    // Needs at least one definition, since a count of 0 would index -1. Do not keep the reference
    // across another Def call, because growing the list may move its elements.
    const TEntJwwBlockDef& LastDef() const { return doc.EntBlockDef[doc.EntBlockDefN - 1]; }
    // Adds the same line to definition bdn each time, so tests that use it can look at counts and
    // list sizes alone.
    bool Line(int32_t bdn) { return doc.AddBlkLine(bdn, 0, 0, 0, 1, 1, 0, 0, 1.0, 2.0, 3.0, 4.0); }

    TJwsData doc;
};

// ---- names and numbers

TEST_F(BlockDefBuilding, NamesGetTheKindTailAndAFreeVariant) {
    struct Step {
        Text name;
        int32_t bf;
        Text stored;
    };
    // The steps build on each other, so their order matters. A bf outside 1 to 4 is stored as 4,
    // as 0, 5 and -1 show. A name that already has a tail starting with @@sfig, in any letter
    // case, keeps it as written. Uniqueness is judged on the part before the tail and is case
    // sensitive: Door, DOOR and door live side by side, while the second Door becomes Door~1. A
    // taken WALL~1 gets a further suffix, WALL~1~1, instead of counting on to another WALL
    // variant.
    const std::vector<Step> steps = {
        {u"WALL", 0, u"WALL@@SfigorgFlag@@4"},
        {u"WALL", 2, u"WALL~1@@SfigorgFlag@@2"},
        {u"WALL", 1, u"WALL~2@@SfigorgFlag@@1"},
        {u"Door@@sfig", 3, u"Door@@sfig"},
        {u"DOOR@@SfigorgFlag@@1", 1, u"DOOR@@SfigorgFlag@@1"},
        {u"door", 5, u"door@@SfigorgFlag@@4"},
        {u"Door", -1, u"Door~1@@SfigorgFlag@@4"},
        {u"WALL~1@@SFIGx", 1, u"WALL~1~1@@SFIGx"},
        {u"", 2, u"@@SfigorgFlag@@2"},
    };
    uint32_t number = 0;
    for (const Step& s : steps) {
        ASSERT_TRUE(Def(s.name, s.bf));
        EXPECT_EQ(LastDef().strName, s.stored);
        // The comparison uses the value before the increment. The first definition is thus
        // expected to have number 0, and the lines below then expect a count of 1.
        EXPECT_EQ(LastDef().nNumber, number++);
        EXPECT_EQ(doc.EntBlockDefN, static_cast<int32_t>(number));
        EXPECT_EQ(doc.Enthd.n2, static_cast<int32_t>(number));
        EXPECT_EQ(doc.EntBlockDef.size(), number); // no spare room
    }
}

TEST_F(BlockDefBuilding, LookupComparesBaseNamesCaseSensitively) {
    // The stored name is WALL@@SfigorgFlag@@4, yet the lookups below find it by the bare name and
    // with a different tail, because the tail is cut from both sides before comparing.
    ASSERT_TRUE(Def(u"WALL", 4));
    ASSERT_TRUE(Def(u"A~1"));
    struct Case {
        Text name;
        int32_t index;
    };
    // Only the tail marker ignores case: WALL@@sFiG finds index 0, but wall finds nothing. A
    // prefix such as WAL is no match, and A does not find A~1, since a variant suffix belongs to
    // the base name. A miss gives -1.
    const std::vector<Case> cases = {
        {u"WALL", 0},       {u"WALL@@SfigorgFlag@@3", 0},
        {u"WALL@@sFiG", 0}, {u"wall", -1},
        {u"WAL", -1},       {u"A~1", 1},
        {u"A", -1},         {u"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc.GetBlkNo(c.name), c.index) << std::string(c.name.begin(), c.name.end());
}

// GetBlkName proposes a name without reserving it, so asking twice for A gives the same answer
// until a definition takes it.
TEST_F(BlockDefBuilding, FreeNamesSkipTheTakenVariants) {
    ASSERT_TRUE(Def(u"A~1"));
    EXPECT_EQ(doc.GetBlkName(u"A"), u"A");
    ASSERT_TRUE(Def(u"A"));
    // A and A~1 are both taken now, the second one by a definition that was given that name
    // directly, so the search moves on to A~2.
    EXPECT_EQ(doc.GetBlkName(u"A"), u"A~2");
    // The variant suffix goes in front of the tail, and the caller's tail is kept unchanged.
    EXPECT_EQ(doc.GetBlkName(u"A@@SFIGtail"), u"A~2@@SFIGtail");
    EXPECT_EQ(doc.GetBlkName(u"B"), u"B");
}

// New numbers are one more than the largest in use, not the count or the last number plus one.
// That keeps them unique when existing numbers have gaps or are out of order.
TEST_F(BlockDefBuilding, NumbersFollowTheLargestNumber) {
    ASSERT_TRUE(Def(u"A"));
    ASSERT_TRUE(Def(u"B"));
    // With 5 and 2 in place, the next number is 6. The count would have given 2, which is taken,
    // and the last number plus one would have given 3.
    doc.EntBlockDef[0].nNumber = 5;
    doc.EntBlockDef[1].nNumber = 2;
    ASSERT_TRUE(Def(u"C"));
    EXPECT_EQ(LastDef().nNumber, 6u);
    // Read as signed, this value would be negative, the largest number would remain 6 and D would
    // get 7.
    doc.EntBlockDef[1].nNumber = 0x80000000u; // compared unsigned
    ASSERT_TRUE(Def(u"D"));
    EXPECT_EQ(LastDef().nNumber, 0x80000001u);
    // GetBlkNumber takes an index and returns the number as a signed value, so large numbers come
    // out negative. A result below zero is therefore not proof of a bad index, although -1 is what
    // a bad index gives.
    EXPECT_EQ(doc.GetBlkNumber(3), static_cast<int32_t>(0x80000001u));
    EXPECT_EQ(doc.GetBlkNumber(0), 5);
    EXPECT_EQ(doc.GetBlkNumber(-1), -1);
    EXPECT_EQ(doc.GetBlkNumber(doc.EntBlockDefN), -1);
}

TEST_F(BlockDefBuilding, DefinitionTakesItsAttributeAndFlags) {
    // Set to a value other than the one passed in, so that the replacement of the invalid colour
    // 11 by the default can be seen as a 3 in the first case.
    JwwDefColor = 3;
    struct Case {
        int32_t lg, ly, co, tp, fl;
        TEntJwwAttr att;
    };
    // The expected attribute lists ly before lg, the reverse of the argument order: 1 and 2 go in,
    // 2 and 1 come out. The first case has both out of range, 16 and -1, and both become 0, while
    // 15 is still accepted. The flag bits 0x01, 0x02, 0x04 and 0x08 turn into 0x0020, 0x2000,
    // 0x0800 and 0x1000, and the higher bits in 0x1F0 are dropped.
    const std::vector<Case> cases = {
        {16, -1, 11, 1, 0x01, {8, 1, 3, 9, 0, 0, 0x0020}},
        {15, 15, 356, 62, 0x02, {8, 62, 356, 9, 15, 15, 0x2000}},
        {1, 2, 5, 3, 0x04, {8, 3, 5, 9, 2, 1, 0x0800}},
        {1, 2, 5, 3, 0x08, {8, 3, 5, 9, 2, 1, 0x1000}},
        {1, 2, 5, 3, 0x1F0, {8, 3, 5, 9, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(doc.AddBlkDef(8, c.lg, c.ly, c.co, c.tp, 9, c.fl, 1, u"X"));
        const TEntJwwBlockDef& d = LastDef();
        EXPECT_EQ(d.att, c.att) << c.fl;
        // From here on the checks cover the state of a new definition: no members, no member lists
        // allocated, and not yet referred to, which ref_no shows as -1.
        EXPECT_EQ(d.bRefferd, 0u);
        EXPECT_EQ(d.dtime, 0u);
        EXPECT_EQ(d.N, 0);
        EXPECT_TRUE(d.mNo.empty());
        EXPECT_FALSE(d.ref_flag);
        EXPECT_EQ(d.ref_no, -1);
    }
    // JwwDefColor outlives this test, so it is put back here.
    InitJwwDefaults();
}

TEST_F(BlockDefBuilding, FullDefinitionCountRefuses) {
    ASSERT_TRUE(Def(u"A"));
    // The count is raised by hand while the list still holds one element. The refusal has to come
    // before the count is used to walk the list or is increased, which would overflow.
    doc.EntBlockDefN = std::numeric_limits<int32_t>::max();
    EXPECT_FALSE(Def(u"B"));
    // A refused definition leaves the header count and the list as they were.
    EXPECT_EQ(doc.Enthd.n2, 1);
    EXPECT_EQ(doc.EntBlockDef.size(), 1u);
}

// ---- members

TEST_F(BlockDefBuilding, MembersGrowInStepsOfFiveHundred) {
    ASSERT_TRUE(Def(u"A"));
    ASSERT_TRUE(Line(0));
    // The reference stays valid through this test because no further definition is added. Growing
    // the member lists does not move the definition itself.
    const TEntJwwBlockDef& d = doc.EntBlockDef[0];
    // The size of a member list is its capacity, and mLineN tells how many entries are in use.
    // Reading up to size() would include unused records.
    EXPECT_EQ(d.mLine.size(), 500u);
    EXPECT_EQ(d.mLineN, 1);
    EXPECT_EQ(d.N, 1);
    EXPECT_EQ(d.mNo.size(), 500u);
    EXPECT_EQ(d.mNo[0], (TEntJwwNo{EntTypeLine, 0}));
    // Room is made per type when its first member arrives, so a definition made of lines has no
    // arc storage.
    EXPECT_TRUE(d.mEnko.empty());
    // Starts at 1 because one line is already there. The loop fills the remaining 499 places
    // without causing growth.
    for (int i = 1; i < 500; ++i)
        ASSERT_TRUE(Line(0));
    EXPECT_EQ(d.mLine.size(), 500u);
    ASSERT_TRUE(Line(0)); // the 501st
    EXPECT_EQ(d.mLine.size(), 1000u);
    EXPECT_EQ(d.mNo.size(), 1000u);
    // The document's own lists are untouched.
    EXPECT_EQ(doc.Enthd.n1, 0);
    EXPECT_EQ(doc.EntLineN, 0);
    EXPECT_TRUE(doc.EntNo.empty());

    // Cuts the lists down to the used length, here from 1000 to 501.
    doc.AddBlkDefPost(0);
    EXPECT_EQ(d.mLine.size(), 501u);
    EXPECT_EQ(d.mNo.size(), 501u);
    // These calls have no result to check. It is enough that an index just past the end and a
    // negative one return normally.
    doc.AddBlkDefPost(1); // no such definition
    doc.AddBlkDefPost(-1);

    // Reopened without AddEntPre, the definition still takes members.
    ASSERT_TRUE(Line(0));
    EXPECT_EQ(d.mLineN, 502);
    EXPECT_GE(d.mLine.size(), 502u);
    // Indices start at 0, so the 502nd line is entry 501 in both lists.
    EXPECT_EQ(d.mNo[501], (TEntJwwNo{EntTypeLine, 501}));
}

TEST_F(BlockDefBuilding, PreGivesEveryDefinitionRoom) {
    ASSERT_TRUE(Def(u"A"));
    ASSERT_TRUE(Line(0));
    ASSERT_TRUE(Line(0));
    ASSERT_TRUE(Def(u"B"));
    // Trims the lists to their used length, which gives the next step a known starting point of 2
    // lines.
    ASSERT_TRUE(doc.AddEntPost());
    ASSERT_EQ(doc.EntBlockDef[0].mLine.size(), 2u);
    ASSERT_TRUE(doc.AddEntPre());
    // AddEntPre adds 500 places to what is in use, so 2 lines give 502. Lists that were empty, in
    // either definition, get 500.
    EXPECT_EQ(doc.EntBlockDef[0].mLine.size(), 502u);
    EXPECT_EQ(doc.EntBlockDef[0].mNo.size(), 502u);
    EXPECT_EQ(doc.EntBlockDef[0].mSolid.size(), 500u);
    EXPECT_EQ(doc.EntBlockDef[1].mBlock.size(), 500u);
}

TEST_F(BlockDefBuilding, InvalidDefinitionIndexChangesNothing) {
    ASSERT_TRUE(Def(u"A"));
    // One call for each kind of record, with otherwise usable arguments. The insertion places
    // definition 0, which exists, so that bdn is the reason for the refusal.
    const std::vector<std::function<bool(int32_t)>> adds = {
        [&](int32_t bdn) { return Line(bdn); },
        [&](int32_t bdn) {
            return doc.AddBlkMoji(bdn, 0, 0, 0, 1, 5, 0, 0, 0, 1.0, 1.0, 2.0, 2.0, 0.0, 0.0, u"",
                                  u"x");
        },
        [&](int32_t bdn) {
            return doc.AddBlkSunpo(bdn, 0, 0, 0, 1, 1, 0, 0, 0.0, 0.0, 1.0, 0.0, 1, 1, 0, 0, 0, 0.0,
                                   0.0, 2.0, 2.0, 0.0, 0.0, u"", u"1");
        },
        [&](int32_t bdn) {
            return doc.AddBlkSolidA(bdn, 0, 0, 0, 1, 0, 0, 0, 0.0, 0.0, 1.0, 1.0, 0.0);
        },
        [&](int32_t bdn) {
            return doc.AddBlkBlock(bdn, 0, 0, 0, 1, 1, 0, 0, 0, 0.0, 0.0, 1.0, 1.0, 0.0);
        },
    };
    // With one definition present, 1 is the first index past the end. A check written with > in
    // place of >= would let it through.
    for (int32_t bdn : {1, -1, 1000}) {
        for (const auto& add : adds)
            EXPECT_FALSE(add(bdn)) << bdn;
    }
    const TEntJwwBlockDef& d = doc.EntBlockDef[0];
    EXPECT_EQ(d.N, 0);
    EXPECT_TRUE(d.mNo.empty());
    EXPECT_TRUE(d.mLine.empty());
    EXPECT_EQ(doc.Enthd.n1, 0);
}

// Every AddBlk operation builds the record of its AddEnt twin.
TEST_F(BlockDefBuilding, MembersAreTheRecordsOfTheTopLevelOperations) {
    ASSERT_TRUE(Def(u"A"));
    ASSERT_TRUE(Def(u"B"));
    // The second definition is used so that code which ignored bdn and wrote to definition 0 would
    // be noticed. It also lets the insertion case place definition 0 without forming a cycle.
    const int32_t bdn = 1;
    struct Case {
        const char* name;
        std::function<bool()> top, member;
    };
    // Invalid colours, line types and layers, flags and a text type on the way.
    const std::vector<Case> cases = {
        {"line", [&] { return doc.AddEntLine(1, 16, 2, 11, 10, 3, 0x1F, 1.0, 2.0, 3.0, 4.0); },
         [&] { return doc.AddBlkLine(bdn, 1, 16, 2, 11, 10, 3, 0x1F, 1.0, 2.0, 3.0, 4.0); }},
        {"arc",
         [&] {
             return doc.AddEntArc(1, 2, 3, 4, 5, 6, 0x08, 1.0, 2.0, 3.0, 0.5, 10.0, 20.0, 30.0);
         },
         [&] {
             return doc.AddBlkArc(bdn, 1, 2, 3, 4, 5, 6, 0x08, 1.0, 2.0, 3.0, 0.5, 10.0, 20.0,
                                  30.0);
         }},
        {"point", [&] { return doc.AddEntTen(1, 2, 3, 4, -7, 6, 0x15, 1.0, 2.0, 45.0, 0.0); },
         [&] { return doc.AddBlkTen(bdn, 1, 2, 3, 4, -7, 6, 0x15, 1.0, 2.0, 45.0, 0.0); }},
        {"text box",
         [&] {
             return doc.AddEntMoji(1, 2, 3, 4, 12, 6, 0x7FF, 20003, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0,
                                   7.0, 8.0, u"f", u"text");
         },
         [&] {
             return doc.AddBlkMoji(bdn, 1, 2, 3, 4, 12, 6, 0x7FF, 20003, 1.0, 2.0, 3.0, 4.0, 5.0,
                                   6.0, 7.0, 8.0, u"f", u"text");
         }},
        {"text at a point",
         [&] {
             return doc.AddEntMoji(1, 2, 3, 4, 6, 6, 0x04, 1, 10.0, 20.0, 5.0, 6.0, 7.0, 30.0, u"f",
                                   u"縦書き");
         },
         [&] {
             return doc.AddBlkMoji(bdn, 1, 2, 3, 4, 6, 6, 0x04, 1, 10.0, 20.0, 5.0, 6.0, 7.0, 30.0,
                                   u"f", u"縦書き");
         }},
        {"dimension 1",
         [&] {
             return doc.AddEntSunpo(1, 2, 3, 4, 5, 6, 0x1F, 0.0, 0.0, 10.0, 0.0, 7, 8, 9, 0x06, 3,
                                    1.0, 1.0, 5.0, 1.0, 2.0, 2.0, 0.0, 0.0, u"f", u"10");
         },
         [&] {
             return doc.AddBlkSunpo(bdn, 1, 2, 3, 4, 5, 6, 0x1F, 0.0, 0.0, 10.0, 0.0, 7, 8, 9, 0x06,
                                    3, 1.0, 1.0, 5.0, 1.0, 2.0, 2.0, 0.0, 0.0, u"f", u"10");
         }},
        {"dimension 2",
         [&] {
             return doc.AddEntSunpo(1, 2, 3, 4, 5, 6, 0, 0.0, 0.0, 10.0, 0.0, 7, 5, 9, 0, 0, 5.0,
                                    1.0, 2.0, 2.0, 0.0, 15.0, u"f", u"10");
         },
         [&] {
             return doc.AddBlkSunpo(bdn, 1, 2, 3, 4, 5, 6, 0, 0.0, 0.0, 10.0, 0.0, 7, 5, 9, 0, 0,
                                    5.0, 1.0, 2.0, 2.0, 0.0, 15.0, u"f", u"10");
         }},
        {"dimension 3",
         [&] {
             return doc.AddEntSunpo(1, 2, 3, 4, 5, 6, 0, 0.0, 0.0, 10.0, 0.0, 7, 8, 9, 0, 0, 1.0,
                                    1.0, 5.0, 1.0, 2.0, 2.0, 0.0, 0.0, u"f", u"10", 1, 1, 1, 1, 1,
                                    0.0, -5.0, 0.0, 1.0, 0, 2, 2, 2, 2, 10.0, -5.0, 10.0, 1.0, 1, 3,
                                    3, 3, 3, 0.0, 2, 4, 4, 4, 4, 2.0, 1, 5, -5, 5, 5, 0.0, -10.0,
                                    3.0, 0, 6, 6, 6, 6, 10.0, -10.0, 4.0);
         },
         [&] {
             return doc.AddBlkSunpo(bdn, 1, 2, 3, 4, 5, 6, 0, 0.0, 0.0, 10.0, 0.0, 7, 8, 9, 0, 0,
                                    1.0, 1.0, 5.0, 1.0, 2.0, 2.0, 0.0, 0.0, u"f", u"10", 1, 1, 1, 1,
                                    1, 0.0, -5.0, 0.0, 1.0, 0, 2, 2, 2, 2, 10.0, -5.0, 10.0, 1.0, 1,
                                    3, 3, 3, 3, 0.0, 2, 4, 4, 4, 4, 2.0, 1, 5, -5, 5, 5, 0.0, -10.0,
                                    3.0, 0, 6, 6, 6, 6, 10.0, -10.0, 4.0);
         }},
        {"dimension 4",
         [&] {
             return doc.AddEntSunpo(1, 2, 3, 4, 5, 6, 0, 0.0, 0.0, 10.0, 0.0, 7, 2, 9, 0, 4, 5.0,
                                    1.0, 2.0, 2.0, 0.0, 0.0, u"f", u"10", 0, 1, 1, 1, 1, 0.0, -5.0,
                                    0.0, 1.0, 1, 2, 2, 2, 2, 10.0, -5.0, 10.0, 1.0, 0, 3, 3, 3, 3,
                                    0.0, 1, 4, 4, 4, 4, 2.0, 0, 5, -5, 5, 5, 0.0, -10.0, 3.0, 1, 6,
                                    6, 6, 6, 10.0, -10.0, 4.0);
         },
         [&] {
             return doc.AddBlkSunpo(bdn, 1, 2, 3, 4, 5, 6, 0, 0.0, 0.0, 10.0, 0.0, 7, 2, 9, 0, 4,
                                    5.0, 1.0, 2.0, 2.0, 0.0, 0.0, u"f", u"10", 0, 1, 1, 1, 1, 0.0,
                                    -5.0, 0.0, 1.0, 1, 2, 2, 2, 2, 10.0, -5.0, 10.0, 1.0, 0, 3, 3,
                                    3, 3, 0.0, 1, 4, 4, 4, 4, 2.0, 0, 5, -5, 5, 5, 0.0, -10.0, 3.0,
                                    1, 6, 6, 6, 6, 10.0, -10.0, 4.0);
         }},
        {"dimension 5",
         [&] {
             return doc.AddEntSunpo(1, 2, 3, 4, 5, 6, 0, 0.0, 0.0, 10.0, 0.0, 7, 8, 9, 0, 0, 5.0,
                                    1.0, 2.0, 2.0, 0.0, 0.0, u"f", u"10", 1.5, 2.5, 1, 1, 1, 1, 1,
                                    1, 2, 2, 2, 2, 1, 3, 3, 3, 3, 0.0, 1, 4, 4, 4, 4, 2.0, 1, 5, -5,
                                    5, 5, 0.0, -10.0, 3.0, 1, 6, 6, 6, 6, 10.0, -10.0, 4.0);
         },
         [&] {
             return doc.AddBlkSunpo(bdn, 1, 2, 3, 4, 5, 6, 0, 0.0, 0.0, 10.0, 0.0, 7, 8, 9, 0, 0,
                                    5.0, 1.0, 2.0, 2.0, 0.0, 0.0, u"f", u"10", 1.5, 2.5, 1, 1, 1, 1,
                                    1, 1, 2, 2, 2, 2, 1, 3, 3, 3, 3, 0.0, 1, 4, 4, 4, 4, 2.0, 1, 5,
                                    -5, 5, 5, 0.0, -10.0, 3.0, 1, 6, 6, 6, 6, 10.0, -10.0, 4.0);
         }},
        {"solid 4",
         [&] {
             return doc.AddEntSolid(1, 2, 3, 10, 200, 6, 0x0F, 0x123456, 1.0, 2.0, 3.0, 4.0, 5.0,
                                    6.0, 7.0, 8.0);
         },
         [&] {
             return doc.AddBlkSolid(bdn, 1, 2, 3, 10, 200, 6, 0x0F, 0x123456, 1.0, 2.0, 3.0, 4.0,
                                    5.0, 6.0, 7.0, 8.0);
         }},
        {"solid 2", [&] { return doc.AddEntSolid(1, 2, 3, 10, 10, 6, 0, -5, 1.0, 2.0, 3.0, 4.0); },
         [&] { return doc.AddBlkSolid(bdn, 1, 2, 3, 10, 10, 6, 0, -5, 1.0, 2.0, 3.0, 4.0); }},
        {"solid 3",
         [&] { return doc.AddEntSolid(1, 2, 3, 4, 5, 6, 0, 7, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0); },
         [&] {
             return doc.AddBlkSolid(bdn, 1, 2, 3, 4, 5, 6, 0, 7, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0);
         }},
        {"solid arc whole",
         [&] { return doc.AddEntSolidA(1, 2, 3, 10, 6, 0, 99, 1.0, 2.0, 3.0, 0.5, 30.0); },
         [&] { return doc.AddBlkSolidA(bdn, 1, 2, 3, 10, 6, 0, 99, 1.0, 2.0, 3.0, 0.5, 30.0); }},
        {"solid arc sector",
         [&] {
             return doc.AddEntSolidA(1, 2, 3, 4, 6, 0, 99, 1.0, 2.0, 3.0, 0.5, 30.0, 45.0, 90.0);
         },
         [&] {
             return doc.AddBlkSolidA(bdn, 1, 2, 3, 4, 6, 0, 99, 1.0, 2.0, 3.0, 0.5, 30.0, 45.0,
                                     90.0);
         }},
        {"solid arc C",
         [&] {
             return doc.AddEntSolidC(1, 2, 3, 4, 9, 6, 0, 99, 1.0, 2.0, 3.0, 0.5, 30.0, 45.0, 90.0);
         },
         [&] {
             return doc.AddBlkSolidC(bdn, 1, 2, 3, 4, 9, 6, 0, 99, 1.0, 2.0, 3.0, 0.5, 30.0, 45.0,
                                     90.0);
         }},
        {"solid arc D",
         [&] {
             return doc.AddEntSolidD(1, 2, 3, 4, 2, 6, 0, 99, 1.0, 2.0, 3.0, 1.5, 0.5, 30.0, 45.0,
                                     90.0);
         },
         [&] {
             return doc.AddBlkSolidD(bdn, 1, 2, 3, 4, 2, 6, 0, 99, 1.0, 2.0, 3.0, 1.5, 0.5, 30.0,
                                     45.0, 90.0);
         }},
        {"insertion",
         [&] { return doc.AddEntBlock(1, 2, 3, 4, 5, 6, 0x1F, 0, 1.0, 2.0, 0.0, -2.0, 90.0); },
         [&] {
             return doc.AddBlkBlock(bdn, 1, 2, 3, 4, 5, 6, 0x1F, 0, 1.0, 2.0, 0.0, -2.0, 90.0);
         }},
    };
    // Both sides are added in the same order, which is why entry i of a member list can be
    // compared with entry i of the document's list.
    for (const Case& c : cases) {
        ASSERT_TRUE(c.top()) << c.name;
        ASSERT_TRUE(c.member()) << c.name;
    }
    const TEntJwwBlockDef& d = doc.EntBlockDef[bdn];
    // These checks come first because the loops below index the member lists with the document's
    // counts. Equal mNo entries also cover the types whose own counts are not compared, since each
    // entry holds a type and its index.
    ASSERT_EQ(d.N, doc.Enthd.n1);
    for (int32_t i = 0; i < d.N; ++i)
        ASSERT_EQ(d.mNo[i], doc.EntNo[i]) << i;
    ASSERT_EQ(d.mLineN, doc.EntLineN);
    ASSERT_EQ(d.mSunpoN, doc.EntSunpoN);
    ASSERT_EQ(d.mSolidN, doc.EntSolidN);
    for (int32_t i = 0; i < doc.EntLineN; ++i)
        EXPECT_EQ(d.mLine[i], doc.EntLine[i]);
    for (int32_t i = 0; i < doc.EntEnkoN; ++i)
        EXPECT_EQ(d.mEnko[i], doc.EntEnko[i]);
    for (int32_t i = 0; i < doc.EntTenN; ++i)
        EXPECT_EQ(d.mTen[i], doc.EntTen[i]);
    for (int32_t i = 0; i < doc.EntMojiN; ++i)
        EXPECT_EQ(d.mMoji[i], doc.EntMoji[i]) << i;
    for (int32_t i = 0; i < doc.EntSunpoN; ++i)
        EXPECT_EQ(d.mSunpo[i], doc.EntSunpo[i]) << i;
    for (int32_t i = 0; i < doc.EntSolidN; ++i)
        EXPECT_EQ(d.mSolid[i], doc.EntSolid[i]) << i;
    for (int32_t i = 0; i < doc.EntBlockN; ++i)
        EXPECT_EQ(d.mBlock[i], doc.EntBlock[i]);
    // Spot checks that the records are not the same by accident.
    EXPECT_EQ(d.mEnko[0].bZenEnFlg, 1u);
    // The text box case comes first among the texts and passes 20003, which must arrive unchanged.
    EXPECT_EQ(d.mMoji[0].nMojiShu, 20003u);
    // Index 2 is the case named dimension 3. Its first group is present and has -5.0 as its second
    // coordinate. The next line does the same for the second group of dimension 4, which starts at
    // 10.0.
    EXPECT_EQ(d.mSunpo[2].Ho1.start_y, -5.0);
    EXPECT_EQ(d.mSunpo[3].Ho2.start_x, 10.0);
    EXPECT_EQ(d.mSunpo[4].bSxfMode, 1u);
    EXPECT_EQ(d.mSolid[0].Color, 0x123456u);
}

// ---- nested insertions

TEST_F(BlockDefBuilding, InsertionRangeAndCycles) {
    for (const char16_t* name : {u"A", u"B", u"C"})
        ASSERT_TRUE(Def(name));
    // Inserts definition number bn into the definition at index bdn. Here A, B and C have numbers
    // 0, 1 and 2, equal to their indices.
    auto insert = [&](int32_t bdn, int32_t bn) {
        return doc.AddBlkBlock(bdn, 0, 0, 0, 1, 1, 0, 0, bn, 0.0, 0.0, 1.0, 1.0, 0.0);
    };
    EXPECT_FALSE(insert(0, 3)); // no such number
    EXPECT_FALSE(insert(0, -1));
    EXPECT_FALSE(insert(0, 0)); // A in A
    EXPECT_TRUE(insert(0, 1));  // B in A
    EXPECT_TRUE(insert(1, 2));  // C in B
    // The check has to follow the whole chain. C is not among A's direct insertions at this point,
    // but it is reached through B.
    EXPECT_FALSE(insert(2, 0)); // A in C: A holds B holds C
    EXPECT_FALSE(insert(1, 0)); // A in B
    // Placing C in A both directly and through B is allowed, as a shared definition is not a
    // cycle.
    EXPECT_TRUE(insert(0, 2));  // C in A as well
    // The counts match the three accepted calls. The refused ones left nothing behind, so C still
    // has no members.
    EXPECT_EQ(doc.EntBlockDef[0].mBlockN, 2);
    EXPECT_EQ(doc.EntBlockDef[1].mBlockN, 1);
    EXPECT_EQ(doc.EntBlockDef[2].mBlockN, 0);
    EXPECT_EQ(doc.EntBlockDef[2].N, 0);

    // A cycle brought in by other means does not stop the check.
    TEntJwwBlock loop;
    // Makes C insert B while B already inserts C. Both the list and its count are set by hand,
    // which bypasses the check in AddBlkBlock.
    loop.nNumber = 1;
    doc.EntBlockDef[2].mBlock = {loop};
    doc.EntBlockDef[2].mBlockN = 1;
    EXPECT_FALSE(insert(2, 0));
    ASSERT_TRUE(Def(u"D"));
    // D is not reachable from A, so the search never meets its target and runs into the loop of B
    // and C. It must notice definitions it has already visited, or it would not end.
    EXPECT_TRUE(insert(3, 0));
}

TEST_F(BlockDefBuilding, PostBuildsTheTreeOfTheBuiltNesting) {
    ASSERT_TRUE(doc.AddEntPre());
    ASSERT_TRUE(Def(u"INNER"));
    ASSERT_TRUE(Line(0));
    ASSERT_TRUE(Def(u"OUTER"));
    // OUTER holds INNER at (5, 0), an offset in OUTER's own coordinates.
    ASSERT_TRUE(doc.AddBlkBlock(1, 0, 0, 0, 1, 1, 0, 0, 0, 5.0, 0.0, 1.0, 1.0, 0.0));
    doc.AddBlkDefPost(1);
    ASSERT_TRUE(Def(u"UNUSED"));
    // This top-level insertion is what puts blocks into the tree. It places OUTER at (10, 20),
    // turned by 90 degrees, and UNUSED is left without any insertion.
    ASSERT_TRUE(doc.AddEntBlock(0, 0, 0, 1, 1, 0, 0, 1, 10.0, 20.0, 1.0, 1.0, 90.0));
    ASSERT_TRUE(doc.AddEntPost());
    ASSERT_EQ(doc.EntBlockTreeN, 2);
    // The outer block comes first and the inner one names it by its tree index, so parents precede
    // their children here although INNER was defined first.
    EXPECT_EQ(doc.EntBlockTree[0].defno, 1);
    EXPECT_EQ(doc.EntBlockTree[1].defno, 0);
    EXPECT_EQ(doc.EntBlockTree[1].parent, 0);
    // The offset (5, 0) turned by 90 degrees is (0, 5), and adding (10, 20) gives (10, 25). The
    // tolerance is there because the cosine of 90 degrees is not exactly zero in floating point.
    EXPECT_NEAR(doc.EntBlockTree[1].x, 10.0, 1e-12);
    EXPECT_NEAR(doc.EntBlockTree[1].y, 25.0, 1e-12);
    EXPECT_EQ(doc.EntBlockNum, 2);
    // An unused definition stays in the list, which still has 3 entries, but keeps ref_no at -1.
    EXPECT_EQ(doc.EntBlockDef[2].ref_no, -1);
    EXPECT_EQ(doc.EntBlockDef.size(), 3u);
    EXPECT_EQ(doc.EntBlockDef[1].mBlock.size(), 1u);
}

TEST_F(BlockDefBuilding, BuiltDocumentWritesAndReadsBack) {
    // This is a type from the project's own testing namespace. GoogleTest's TempDir is a function,
    // which is why the fixture class spells its base with leading colons.
    testing::TempDir dir;
    ASSERT_TRUE(doc.AddEntPre());
    ASSERT_TRUE(Def(u"PART"));
    ASSERT_TRUE(Line(0));
    ASSERT_TRUE(
        doc.AddBlkMoji(0, 0, 0, 0, 2, 1, 0, 0, 3, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, u"f", u"部品"));
    ASSERT_TRUE(doc.AddBlkSunpo(0, 0, 0, 0, 1, 1, 0, 0, 0.0, 0.0, 10.0, 0.0, 1, 5, 0, 0, 0, 5.0,
                                1.0, 2.0, 2.0, 0.0, 0.0, u"f", u"10"));
    ASSERT_TRUE(doc.AddEntLine(0, 1, 2, 3, 4, 5, 0, 1.0, 2.0, 30.0, 40.0));
    ASSERT_TRUE(doc.AddEntArc(0, 0, 0, 1, 1, 0, 0x08, 0.0, 0.0, 5.0, 1.0, 0.0, 0.0, 0.0));
    ASSERT_TRUE(doc.AddEntSolidC(0, 0, 0, 10, 2, 0, 0, 0xFF, 0.0, 0.0, 2.0, 1.0, 0.0, 0.0, 90.0));
    ASSERT_TRUE(doc.AddEntBlock(0, 0, 0, 1, 1, 0, 0, 0, 50.0, 60.0, 2.0, 2.0, 0.0));
    // Closes the lists before writing, so that they hold the used records without spare places.
    ASSERT_TRUE(doc.AddEntPost());

    const Text name = dir.Name("built.jws");
    ASSERT_TRUE(doc.FileOut(name, 600));
    // A separate object does the reading, so nothing left in doc can hide a value that was not
    // written.
    TJwsData back;
    ASSERT_TRUE(back.FileIn(name));
    EXPECT_EQ(back.Enthd.n1, doc.Enthd.n1);
    // The counts are asserted before the first element is read, since a failed read could leave
    // the list empty.
    ASSERT_EQ(back.EntLineN, 1);
    EXPECT_EQ(back.EntLine[0], doc.EntLine[0]);
    ASSERT_EQ(back.EntEnkoN, 1);
    EXPECT_EQ(back.EntEnko[0], doc.EntEnko[0]);
    ASSERT_EQ(back.EntSolidN, 1);
    EXPECT_EQ(back.EntSolid[0], doc.EntSolid[0]);
    ASSERT_EQ(back.EntBlockN, 1);
    EXPECT_EQ(back.EntBlock[0], doc.EntBlock[0]);
    ASSERT_EQ(back.EntBlockDefN, 1);
    const TEntJwwBlockDef& d = back.EntBlockDef[0];
    // Def was called without bf, so its default of 1 shows up at the end of the name.
    EXPECT_EQ(d.strName, u"PART@@SfigorgFlag@@1");
    ASSERT_EQ(d.N, 3);
    EXPECT_EQ(d.mLine[0], doc.EntBlockDef[0].mLine[0]);
    EXPECT_EQ(d.mMoji[0], doc.EntBlockDef[0].mMoji[0]);
    // The writer gives the absent points of a dimension the point style 1.
    TEntJwwSunpo dim = doc.EntBlockDef[0].mSunpo[0];
    for (TEntJwwTen* t : {&dim.Te1, &dim.Te2, &dim.Kt1, &dim.Kt2})
        t->att.nPenStyle = 1;
    EXPECT_EQ(d.mSunpo[0], dim);
    EXPECT_EQ(back.Enthd.Mx1, doc.Enthd.Mx1);
    EXPECT_EQ(back.Enthd.My2, doc.Enthd.My2);
}

} // namespace
} // namespace tarnuk
