/*
 * Adds entities to a document one at a time and checks what is stored: array growth, the creation
 * order, attributes, geometry and the header box. The fixture's helpers fix most arguments so that
 * each test varies just the few it examines, and the result is read from the last record in use.
 * Arrays may be longer than their counts while records are being added, so the counts decide what
 * is valid. AddEntPre makes room before a series of additions, and AddEntPost trims the arrays,
 * rebuilds the block tree and then measures the extents.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "core/SharedState.h"
#include "docs/JwsData.h"

namespace tarnuk {
namespace {

constexpr double kPi = std::numbers::pi;

// Every test gets a fresh document filled with the default settings. The document is a member, so
// the helpers and the lambdas in the case tables all work on the same one.
class EntityBuilding : public ::testing::Test {
protected:
    // The shared defaults are set first, because some tests change them and they outlive a single
    // document. DataDefaultSet then gives the document the text types that the text tests rely on.
    void SetUp() override {
        InitJwwDefaults();
        doc.DataDefaultSet();
    }

    // Group 7, pen width 3 and the ends (1, 2) and (3, 4) are fixed, and several tests expect
    // exactly these values.
    bool Line(int32_t lg = 0, int32_t ly = 0, int32_t co = 1, int32_t tp = 1, int32_t fl = 0) {
        return doc.AddEntLine(7, lg, ly, co, tp, 3, fl, 1.0, 2.0, 3.0, 4.0);
    }
    // A failed ASSERT_TRUE leaves just this helper: the failure is recorded, but the calling test
    // goes on with fewer lines than it asked for.
    void Lines(int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            ASSERT_TRUE(Line());
    }
    // A text by its box, 10 by 20 wide, at angle 30 (degrees).
    bool Text(int32_t ms, int32_t tp = 1, int32_t fl = 0, int32_t co = 2) {
        // Eight numbers before the strings select the form that takes both ends of the box. The
        // next helper passes six and gets the form that works the ends out from a reference point.
        return doc.AddEntMoji(0, 0, 0, co, tp, 0, fl, ms, 1.0, 2.0, 3.0, 4.0, 10.0, 20.0, 0.5, 30.0,
                              u"ＭＳ ゴシック", u"abc");
    }
    // A text placed by a reference point: "AB" (half-width) with width 4, height 3, spacing 1.
    bool TextAt(int32_t tp, double pa, int32_t fl = 0, int32_t ms = 0) {
        return doc.AddEntMoji(0, 0, 0, 1, tp, 0, fl, ms, 100.0, 50.0, 4.0, 3.0, 1.0, pa, u"f",
                              u"AB");
    }
    // The count picks the record, since the array's last element may be unused room. At least one
    // text must exist, and the reference holds only until another text is added, which may move
    // the array.
    const TEntJwwMoji& LastText() const { return doc.EntMoji[doc.EntMojiN - 1]; }
    const TEntJwwSolid& LastSolid() const { return doc.EntSolid[doc.EntSolidN - 1]; }

    TJwsData doc;
};

// ---- growth

TEST_F(EntityBuilding, FirstRecordOfAnEmptiedDocumentGivesRoomForAThousand) {
    ASSERT_TRUE(Line());
    // The size is room and EntLineN is the number of lines in use. The creation order EntNo grows
    // in the same steps but counts records of every kind.
    EXPECT_EQ(doc.EntLine.size(), 1000u);
    EXPECT_EQ(doc.EntLineN, 1);
    EXPECT_EQ(doc.Enthd.n1, 1);
    EXPECT_EQ(doc.EntNo.size(), 1000u);
    EXPECT_EQ(doc.EntNo[0], (TEntJwwNo{EntTypeLine, 0}));

    Lines(999);
    EXPECT_EQ(doc.EntLine.size(), 1000u);
    // The first 1000 lines fill the room exactly, so it is the next one that adds another thousand
    // to both arrays.
    ASSERT_TRUE(Line()); // the 1001st
    EXPECT_EQ(doc.EntLine.size(), 2000u);
    EXPECT_EQ(doc.EntNo.size(), 2000u);
    EXPECT_EQ(doc.EntNo[1000], (TEntJwwNo{EntTypeLine, 1000}));
}

TEST_F(EntityBuilding, CreationOrderFollowsEveryKind) {
    ASSERT_TRUE(Line());
    ASSERT_TRUE(doc.AddEntTen(0, 0, 0, 1, 0, 0, 0, 1.0, 1.0, 0.0, 1.0));
    ASSERT_TRUE(Line());
    ASSERT_TRUE(doc.AddEntSolid(0, 0, 0, 1, 1, 0, 0, 0, 0.0, 0.0, 1.0, 1.0));
    ASSERT_TRUE(doc.AddEntArc(0, 0, 0, 1, 1, 0, 0, 0.0, 0.0, 1.0, 1.0, 0.0, 90.0, 0.0));
    ASSERT_TRUE(Text(0));
    // Each entry names a kind and an index within that kind. The second line is therefore
    // {EntTypeLine, 1} although it is the third record, and the total in Enthd.n1 is the sum over
    // the kinds.
    const std::vector<TEntJwwNo> expected = {{EntTypeLine, 0},  {EntTypeTen, 0},  {EntTypeLine, 1},
                                             {EntTypeSolid, 0}, {EntTypeEnko, 0}, {EntTypeMoji, 0}};
    ASSERT_EQ(doc.Enthd.n1, 6);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(doc.EntNo[i], expected[i]) << i;
}

TEST_F(EntityBuilding, PreGivesALoadedDocumentRoomOnTopOfItsCounts) {
    Lines(5);
    ASSERT_TRUE(Text(0));
    ASSERT_TRUE(doc.AddEntPost());
    ASSERT_EQ(doc.EntLine.size(), 5u);

    // A thousand places are added on top of each count: 5 lines give 1005, 1 text gives 1001, no
    // arcs give 1000, and the creation order with its 6 entries gives 1006.
    ASSERT_TRUE(doc.AddEntPre());
    EXPECT_EQ(doc.EntLine.size(), 1005u);
    EXPECT_EQ(doc.EntMoji.size(), 1001u);
    EXPECT_EQ(doc.EntEnko.size(), 1000u);
    EXPECT_EQ(doc.EntNo.size(), 1006u);
    Lines(995);
    EXPECT_EQ(doc.EntLine.size(), 1005u); // 1000 lines
    // Growth here goes by the count, not by the room left. At 1000 lines the array is set to 2000
    // although 5 places were still free, and the 999 lines that follow fill it exactly.
    ASSERT_TRUE(Line());                  // the 1001st grows by its own rule
    EXPECT_EQ(doc.EntLine.size(), 2000u);
    Lines(999);
    EXPECT_EQ(doc.EntLineN, 2000);
    EXPECT_EQ(doc.EntLine.size(), 2000u);
}

TEST_F(EntityBuilding, AppendingToATrimmedDocumentWithoutPreGrowsTheArray) {
    Lines(5);
    ASSERT_TRUE(doc.AddEntPost());
    ASSERT_EQ(doc.EntLine.size(), 5u);
    ASSERT_EQ(doc.EntNo.size(), 5u);
    // The count 5 is not at a thousand step, so the array has to grow because it is full. Only a
    // lower bound is checked, which leaves the amount of growth open.
    ASSERT_TRUE(Line());
    EXPECT_EQ(doc.EntLineN, 6);
    EXPECT_GE(doc.EntLine.size(), 6u);
    EXPECT_GE(doc.EntNo.size(), 6u);
    EXPECT_EQ(doc.EntNo[5], (TEntJwwNo{EntTypeLine, 5}));
    EXPECT_EQ(doc.EntLine[5].start_x, 1.0);
}

TEST_F(EntityBuilding, FullCountsRefuseWithEveryCountKept) {
    ASSERT_TRUE(Line());
    // The limit is reached by forcing the counter, as so many records could not be built here. No
    // record may be looked up through a forced count, because the array behind it is still small.
    doc.Enthd.n1 = std::numeric_limits<int32_t>::max();
    EXPECT_FALSE(Line());
    EXPECT_EQ(doc.EntLineN, 1);
    EXPECT_EQ(doc.Enthd.n1, std::numeric_limits<int32_t>::max());

    // The total is put back so that the second refusal can only come from the line count. Both
    // counters are checked each time, since raising one without the other would break the creation
    // order.
    doc.Enthd.n1 = 1;
    doc.EntLineN = std::numeric_limits<int32_t>::max();
    EXPECT_FALSE(Line());
    EXPECT_EQ(doc.EntLineN, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(doc.Enthd.n1, 1);
}

// ---- attributes

TEST_F(EntityBuilding, LayersOutsideTheRangeBecomeZero) {
    struct Case {
        int32_t lg, ly;
        uint16_t gLayer, layer;
    };
    // Layers and layer groups are accepted from 0 to 15. The check sees the whole 32-bit value:
    // 0x10005 becomes 0, whereas cutting it to 16 bits first would have let 5 through.
    for (const Case& c :
         std::vector<Case>{{16, -1, 0, 0}, {15, 15, 15, 15}, {-1, 16, 0, 0}, {0x10005, 3, 0, 3}}) {
        ASSERT_TRUE(Line(c.lg, c.ly));
        const TEntJwwLine& l = doc.EntLine[doc.EntLineN - 1];
        EXPECT_EQ(l.att.nGLayer, c.gLayer) << c.lg;
        EXPECT_EQ(l.att.nLayer, c.layer) << c.ly;
        EXPECT_EQ(l.att.lGroup, 7u);
        EXPECT_EQ(l.att.nPenWidth, 3u);
    }
}

TEST_F(EntityBuilding, ColoursAndLineTypesPassTheValidators) {
    // Defaults other than the usual ones make a replaced value visible: 5 and 2 in the results
    // show that the validator stepped in.
    JwwDefColor = 5;
    JwwDefLtype = 2;
    struct Case {
        int32_t co, tp;
        uint16_t colour;
        uint8_t style;
    };
    // Unlike layers, colours and line types are cut to their field before the check: 0x10003
    // becomes colour 3 and 0x105 becomes style 5. Colours 11, 0 and -1 fall back to 5, and styles
    // 10, 20 and 0 fall back to 2, while 10, 101, 356 and styles 31 and 62 are kept.
    const std::vector<Case> cases = {
        {11, 1, 5, 1}, {10, 1, 10, 1},         {356, 62, 356, 62}, {101, 10, 101, 2},
        {1, 20, 1, 2}, {0x10003, 0x105, 3, 5}, {0, 0, 5, 2},       {-1, 31, 5, 31},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Line(0, 0, c.co, c.tp));
        ASSERT_TRUE(doc.AddEntArc(0, 0, 0, c.co, c.tp, 0, 0, 0.0, 0.0, 1.0, 1.0, 0.0, 90.0, 0.0));
        for (const TEntJwwAttr& a :
             {doc.EntLine[doc.EntLineN - 1].att, doc.EntEnko[doc.EntEnkoN - 1].att}) {
            EXPECT_EQ(a.nPenColor, c.colour) << c.co;
            EXPECT_EQ(a.nPenStyle, c.style) << c.tp;
        }
    }
    // These defaults are shared by the whole process, so they are put back for tests that run
    // later.
    InitJwwDefaults();
}

TEST_F(EntityBuilding, BuildingFlagsBecomeEachKindsOwnBits) {
    struct Case {
        const char* kind;
        std::function<bool(int32_t)> add;
        std::function<uint16_t()> flags;
        std::vector<std::pair<int32_t, uint16_t>> bits; // fl -> sFlg
    };
    // The same building flag means different things to different kinds: 0x08 gives 0x8000 on a
    // line, 0x1000 on a solid and no bit on an arc or a point. Each table ends with flags that
    // must leave sFlg at 0, so unknown bits cannot leak into the stored field.
    const std::vector<Case> cases = {
        {"line",
         [&](int32_t fl) { return Line(0, 0, 1, 1, fl); },
         [&] { return doc.EntLine[doc.EntLineN - 1].att.sFlg; },
         {{0x01, 0x0020},
          {0x02, 0x2000},
          {0x04, 0x0800},
          {0x08, 0x8000},
          {0x10, 0x1000},
          {0x20, 0},
          {0xFE0, 0}}},
        {"arc",
         [&](int32_t fl) {
             return doc.AddEntArc(0, 0, 0, 1, 1, 0, fl, 0.0, 0.0, 1.0, 1.0, 0.0, 90.0, 0.0);
         },
         [&] { return doc.EntEnko[doc.EntEnkoN - 1].att.sFlg; },
         {{0x01, 0x0020}, {0x02, 0x0040}, {0x04, 0x0010}, {0x08, 0}, {0x10, 0x0080}, {0x20, 0}}},
        {"point",
         [&](int32_t fl) { return doc.AddEntTen(0, 0, 0, 1, 0, 0, fl, 0.0, 0.0, 0.0, 1.0); },
         [&] { return doc.EntTen[doc.EntTenN - 1].att.sFlg; },
         {{0x01, 0x0020}, {0x02, 0x0040}, {0x04, 0x0010}, {0x08, 0}, {0x10, 0x0080}, {0x20, 0}}},
        {"text",
         [&](int32_t fl) { return Text(0, 1, fl); },
         [&] { return LastText().att.sFlg; },
         {{0x001, 0},
          {0x002, 0x4010},
          {0x004, 0x0020},
          {0x008, 0x0040},
          {0x010, 0x0080},
          {0x020, 0x0100},
          {0x040, 0x0200},
          {0x080, 0x0400},
          {0x100, 0x1000},
          {0x200, 0x8000},
          {0x400, 0x2000},
          {0x800, 0x0800},
          {0x1000, 0}}},
        {"solid",
         [&](int32_t fl) { return doc.AddEntSolid(0, 0, 0, 1, 1, 0, fl, 0, 0.0, 0.0, 1.0, 1.0); },
         [&] { return LastSolid().att.sFlg; },
         {{0x01, 0x0020}, {0x02, 0x2000}, {0x04, 0x0800}, {0x08, 0x1000}, {0x10, 0}, {0x20, 0}}},
        {"solid arc",
         [&](int32_t fl) {
             return doc.AddEntSolidA(0, 0, 0, 1, 0, fl, 0, 0.0, 0.0, 1.0, 1.0, 0.0);
         },
         [&] { return LastSolid().att.sFlg; },
         {{0x01, 0x0020}, {0x02, 0x2000}, {0x04, 0x0800}, {0x08, 0x1000}, {0x10, 0}}},
    };
    for (const Case& c : cases) {
        uint16_t all = 0;
        int32_t allFl = 0;
        for (const auto& [fl, bits] : c.bits) {
            ASSERT_TRUE(c.add(fl)) << c.kind;
            EXPECT_EQ(c.flags(), bits) << c.kind << " fl " << fl;
            all |= bits;
            allFl |= fl;
        }
        // All flags together must give exactly the union of the single results, which shows that
        // no flag hides or alters another.
        ASSERT_TRUE(c.add(allFl)) << c.kind;
        EXPECT_EQ(c.flags(), all) << c.kind << " all flags";
    }
}

// ---- lines, arcs, points

TEST_F(EntityBuilding, LineKeepsItsEnds) {
    ASSERT_TRUE(Line());
    const TEntJwwLine& l = doc.EntLine[0];
    EXPECT_EQ(l.start_x, 1.0);
    EXPECT_EQ(l.start_y, 2.0);
    EXPECT_EQ(l.end_x, 3.0);
    EXPECT_EQ(l.end_y, 4.0);
}

TEST_F(EntityBuilding, ArcAnglesAreStoredInRadiansInExtendedPrecision) {
    // The angles are given in degrees as start, sweep and tilt: 90, 30 and 15 become pi/2, pi/6
    // and pi/12.
    ASSERT_TRUE(doc.AddEntArc(0, 0, 0, 1, 1, 0, 0, 5.0, 6.0, 7.0, 0.5, 90.0, 30.0, 15.0));
    const TEntJwwEnko& e = doc.EntEnko[0];
    EXPECT_EQ(e.start_x, 5.0);
    EXPECT_EQ(e.start_y, 6.0);
    EXPECT_EQ(e.dHankei, 7.0);
    EXPECT_EQ(e.dHenpeiRitsu, 0.5);
    EXPECT_EQ(e.radKaishiKaku, kPi / 2);
    // (30 / 180) * pi in double precision would give 0.52359877559829882.
    EXPECT_EQ(e.radEnkoKaku, 0.52359877559829893);
    EXPECT_EQ(e.radKatamukiKaku, 0.26179938779914946);
    EXPECT_EQ(e.bZenEnFlg, 0u);
}

TEST_F(EntityBuilding, FullCircleFlagIgnoresTheGivenAngles) {
    // Flag 0x08 turns the record into a full circle: the given 45 and 10 degrees are replaced by a
    // start of 0 and a sweep of 2 pi, and bZenEnFlg is set. The flag leaves no bit in sFlg.
    ASSERT_TRUE(doc.AddEntArc(0, 0, 0, 1, 1, 0, 0x08, 0.0, 0.0, 1.0, 1.0, 45.0, 10.0, 0.0));
    const TEntJwwEnko& e = doc.EntEnko[0];
    EXPECT_EQ(e.radKaishiKaku, 0.0);
    EXPECT_EQ(e.radEnkoKaku, 2 * kPi);
    EXPECT_EQ(e.bZenEnFlg, 1u);
}

TEST_F(EntityBuilding, PointMarkerCodesScalesAndTemporaryPoints) {
    struct Case {
        int32_t tp, fl;
        double pb;
        int32_t code;
        uint8_t style;
        uint32_t temporary;
        double scale;
    };
    // Marker codes from -7 to 11 are kept, and 12 and -8 just outside become 0. A code other than
    // 0 brings style 100, and code 0 brings style 1. Flag 0x08 makes a temporary point and drops
    // the code 5 it was given. Scales of 0, 1e-11 and -5 are all replaced by 1.
    const std::vector<Case> cases = {
        {12, 0, 2.0, 0, 1, 0, 2.0},    {-7, 0, 2.0, -7, 100, 0, 2.0}, {11, 0, 1.0, 11, 100, 0, 1.0},
        {-8, 0, 1.0, 0, 1, 0, 1.0},    {5, 0x08, 1.0, 0, 1, 1, 1.0},  {0, 0, 0.0, 0, 1, 0, 1.0},
        {3, 0, 1e-11, 3, 100, 0, 1.0}, {3, 0, -5.0, 3, 100, 0, 1.0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(doc.AddEntTen(0, 0, 0, 11, c.tp, 4, c.fl, 8.0, 9.0, 90.0, c.pb));
        const TEntJwwTen& t = doc.EntTen[doc.EntTenN - 1];
        // The field is unsigned, so a negative code such as -7 is stored in its wrapped form, and
        // the expected value is converted the same way.
        EXPECT_EQ(t.nCode, static_cast<uint32_t>(c.code)) << c.tp;
        EXPECT_EQ(t.att.nPenStyle, c.style) << c.tp;
        EXPECT_EQ(t.bKariten, c.temporary) << c.tp;
        EXPECT_EQ(t.dBairitsu, c.scale) << c.pb;
        EXPECT_EQ(t.att.nPenColor, 1u); // colour 11 is invalid
        EXPECT_EQ(t.radKaitenKaku, kPi / 2);
        EXPECT_EQ(t.start_x, 8.0);
        EXPECT_EQ(t.start_y, 9.0);
    }
}

// ---- texts

TEST_F(EntityBuilding, TextTypeReplacesSizesAndColour) {
    // Text type 3 of the defaults: 3 x 3, spacing 0.5, colour 2.
    struct Case {
        int32_t ms;
        uint32_t stored;
        bool typed;
    };
    // The last four digits name the text type and the rest is kept: 20003 is type 3 with 20000 on
    // top. A type outside 1 to 10 is removed and the rest stays, so 20011 gives 20000 and 123456
    // gives 120000. The remainder of a negative number is negative, so -20005 leaves -20000 and
    // counts as untyped.
    const std::vector<Case> cases = {
        {3, 3, true},
        {20003, 20003, true},
        {20011, 20000, false},
        {0, 0, false},
        {10, 10, true},
        {11, 0, false},
        {-3, 0, false},
        {-20005, static_cast<uint32_t>(-20000), false},
        {123456, 120000, false},
    };
    for (const Case& c : cases) {
        // Colour 7 is passed in, so a typed text shows the table's colour and an untyped one shows
        // 7.
        ASSERT_TRUE(Text(c.ms, 1, 0, 7));
        const TEntJwwMoji& m = LastText();
        EXPECT_EQ(m.nMojiShu, c.stored) << c.ms;
        if (c.typed) {
            // Types count from 1 and the table from 0: 20003 reads entry 2. The index is valid
            // only for the cases marked as typed.
            const TEntJwwMojiType& t = doc.EntMoj[static_cast<size_t>(c.ms % 10000 - 1)];
            EXPECT_EQ(m.dSizeX, t.adMojiX) << c.ms;
            EXPECT_EQ(m.dSizeY, t.adMojiY) << c.ms;
            EXPECT_EQ(m.dKankaku, t.adMojiD) << c.ms;
            EXPECT_EQ(m.att.nPenColor, static_cast<uint16_t>(t.anMojiCol)) << c.ms;
        } else {
            EXPECT_EQ(m.dSizeX, 10.0) << c.ms;
            EXPECT_EQ(m.dSizeY, 20.0) << c.ms;
            EXPECT_EQ(m.dKankaku, 0.5) << c.ms;
            EXPECT_EQ(m.att.nPenColor, 7u) << c.ms;
        }
    }
}

TEST_F(EntityBuilding, TextTypeMissingFromTheTableKeepsTheGivenValues) {
    // Without a table the type number is still stored, but sizes, spacing and colour stay as
    // given. The reference-point form must accept such a type too, since it needs sizes to measure
    // the text.
    doc.DataInit(); // no text types
    ASSERT_TRUE(Text(3, 1, 0, 7));
    const TEntJwwMoji& m = LastText();
    EXPECT_EQ(m.nMojiShu, 3u);
    EXPECT_EQ(m.dSizeX, 10.0);
    EXPECT_EQ(m.dSizeY, 20.0);
    EXPECT_EQ(m.att.nPenColor, 7u);
    ASSERT_TRUE(TextAt(5, 0.0, 0, 10));
}

TEST_F(EntityBuilding, TextKeepsItsBoxAngleInDegreesAndStrings) {
    struct Case {
        int32_t tp;
        uint8_t style;
    };
    // Styles 1 to 9 are kept as the text's reference point, and 0, 10 and -1 become 1.
    for (const Case& c : std::vector<Case>{{0, 1}, {10, 1}, {9, 9}, {5, 5}, {-1, 1}}) {
        ASSERT_TRUE(Text(0, c.tp, 0x01, 300));
        const TEntJwwMoji& m = LastText();
        EXPECT_EQ(m.att.nPenStyle, c.style) << c.tp;
        EXPECT_EQ(m.att.sFlg, 0u);
        EXPECT_EQ(m.att.nPenColor, 300u);
        EXPECT_EQ(m.start_x, 1.0);
        EXPECT_EQ(m.start_y, 2.0);
        EXPECT_EQ(m.end_x, 3.0);
        EXPECT_EQ(m.end_y, 4.0);
        // Texts keep their angle in degrees as given, whereas arcs, points and insertions store
        // radians.
        EXPECT_EQ(m.degKakudo, 30.0);
        EXPECT_EQ(m.strFontName, u"ＭＳ ゴシック");
        EXPECT_EQ(m.str, u"abc");
    }
}

TEST_F(EntityBuilding, ReferencePointPlacesTheTextBox) {
    // "AB": two half-width characters of width 4 with half the spacing between them: 4.5 long,
    // 3 high. As a column (vertical writing) each character counts in full: 3 + 1 + 3 = 7 long,
    // 4 (the width) across.
    struct Case {
        int32_t tp;
        double pa;
        int32_t fl;
        double sx, sy, ex, ey;
    };
    // The start is the reference point moved back by the text's extent. Point 5 is the middle: 100
    // - 2.25 = 97.75 and 50 - 1.5 = 48.5. Point 9 is the far top: 95.5 and 47. For the column, 100
    // - 3.5 = 96.5 and 50 - 2 = 48. Start and end share one y at angle 0, because the box holds
    // the base line and not the height. At 90 degrees the length 4.5 runs along y.
    const std::vector<Case> cases = {
        {1, 0, 0, 100, 50, 104.5, 50},     {5, 0, 0, 97.75, 48.5, 102.25, 48.5},
        {9, 0, 0, 95.5, 47, 100, 47},      {3, 0, 0, 95.5, 50, 100, 50},
        {0, 0, 0, 100, 50, 104.5, 50},     {1, 90, 0, 100, 50, 100, 54.5},
        {5, 0, 0x04, 96.5, 48, 103.5, 48}, {12, 0, 0, 100, 50, 104.5, 50},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(TextAt(c.tp, c.pa, c.fl));
        const TEntJwwMoji& m = LastText();
        EXPECT_NEAR(m.start_x, c.sx, 1e-12) << c.tp << " " << c.pa;
        EXPECT_NEAR(m.start_y, c.sy, 1e-12) << c.tp << " " << c.pa;
        EXPECT_NEAR(m.end_x, c.ex, 1e-12) << c.tp << " " << c.pa;
        EXPECT_NEAR(m.end_y, c.ey, 1e-12) << c.tp << " " << c.pa;
        EXPECT_EQ(m.att.nPenStyle, (c.tp >= 1 && c.tp <= 9) ? c.tp : 1);
        EXPECT_EQ(m.degKakudo, c.pa);
        EXPECT_EQ(m.dSizeX, 4.0);
    }
}

TEST_F(EntityBuilding, ReferencePointMeasuresWithTheTextTypesSizes) {
    // Type 2: 2.5 x 2.5, no spacing, colour 1: "AB" is 2.5 long.
    ASSERT_TRUE(TextAt(5, 0.0, 0, 2));
    const TEntJwwMoji& m = LastText();
    EXPECT_NEAR(m.start_x, 100 - 1.25, 1e-12);
    EXPECT_NEAR(m.start_y, 50 - 1.25, 1e-12);
    EXPECT_NEAR(m.end_x, 100 + 1.25, 1e-12);
    EXPECT_EQ(m.dSizeX, 2.5);
    EXPECT_EQ(m.dKankaku, 0.0);
    EXPECT_EQ(m.nMojiShu, 2u);
}

// ---- solids

TEST_F(EntityBuilding, SolidFillColourOnlyWithColourTen) {
    struct Case {
        int32_t co, fc;
        uint32_t color;
    };
    // A fill colour is stored only with colour 10 and only from 0 to 0xFFFFFF, otherwise 0 is
    // stored. The comparison uses the full value: 0x1000A would be 10 after cutting to 16 bits,
    // yet its fill colour is dropped.
    const std::vector<Case> cases = {
        {10, 0x123456, 0x123456}, {10, 0x1000000, 0},       {10, -1, 0},
        {1, 0x123456, 0},         {10, 0xFFFFFF, 0xFFFFFF}, {0x1000A, 0x123456, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(
            doc.AddEntSolid(0, 0, 0, c.co, 1, 0, 0, c.fc, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0));
        EXPECT_EQ(LastSolid().Color, c.color) << c.co << " " << c.fc;
    }
}

TEST_F(EntityBuilding, SolidFormsLayOutTheirCorners) {
    using Corners = std::vector<double>;
    auto corners = [&] {
        const TEntJwwSolid& s = LastSolid();
        return Corners{s.start_x,   s.start_y,   s.end_x,     s.end_y,
                       s.DPoint2_x, s.DPoint2_y, s.DPoint3_x, s.DPoint3_y};
    };
    ASSERT_TRUE(doc.AddEntSolid(0, 0, 0, 1, 1, 0, 0, 0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0));
    EXPECT_EQ(corners(), (Corners{1, 2, 3, 4, 5, 6, 7, 8}));
    // With two points, both remaining corners repeat the second one. With three, the fourth corner
    // repeats the first, which closes the triangle. All four corners are thus filled in each form.
    ASSERT_TRUE(doc.AddEntSolid(0, 0, 0, 1, 1, 0, 0, 0, 1.0, 2.0, 3.0, 4.0));
    EXPECT_EQ(corners(), (Corners{1, 2, 3, 4, 3, 4, 3, 4}));
    ASSERT_TRUE(doc.AddEntSolid(0, 0, 0, 1, 1, 0, 0, 0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0));
    EXPECT_EQ(corners(), (Corners{1, 2, 3, 4, 5, 6, 1, 2}));
}

TEST_F(EntityBuilding, SolidStylesAboveHundredSkipTheLineTypeCheck) {
    struct Case {
        int32_t tp;
        uint8_t style;
    };
    // Up to 100 a style goes through the line type check, which turns 10 and 100 into 1. From 101
    // on it is stored as given, since those values mark shapes and not line types.
    for (const Case& c : std::vector<Case>{{10, 1}, {100, 1}, {101, 101}, {200, 200}, {5, 5}}) {
        ASSERT_TRUE(doc.AddEntSolid(0, 0, 0, 0, c.tp, 0, 0, 0, 0.0, 0.0, 1.0, 1.0));
        EXPECT_EQ(LastSolid().att.nPenStyle, c.style) << c.tp;
        EXPECT_EQ(LastSolid().att.nPenColor, 1u) << c.tp; // colour 0 is invalid either way
    }
}

TEST_F(EntityBuilding, SolidArcsHoldTheirShape) {
    using Fields = std::vector<double>;
    struct Case {
        const char* name;
        std::function<bool()> add;
        uint8_t style;
        Fields fields;
    };
    // Arc-shaped solids reuse the corner fields: centre, radius, flatness, tilt, start, sweep and
    // a last value that depends on the form. The tilt comes before the start here, while AddEntArc
    // takes it last. In the C form, 1, 2 and 3 give last values 0, 5 and -1, and 7 ignores the
    // start and sweep to store a whole circle with 100. The D form takes one extra number, 1.5,
    // and keeps it in that last field.
    const std::vector<Case> cases = {
        {"whole", [&] { return doc.AddEntSolidA(0, 0, 0, 1, 0, 0, 0, 1.0, 2.0, 3.0, 0.5, 90.0); },
         111, Fields{1, 2, 3, 0.5, kPi / 2, 0, 2 * kPi, 100}},
        {"sector",
         [&] {
             return doc.AddEntSolidA(0, 0, 0, 1, 0, 0, 0, 1.0, 2.0, 3.0, 0.5, 0.0, 90.0, 180.0);
         },
         111, Fields{1, 2, 3, 0.5, 0, kPi / 2, kPi, 0}},
        {"C 1",
         [&] {
             return doc.AddEntSolidC(0, 0, 0, 1, 1, 0, 0, 0, 1.0, 2.0, 3.0, 0.5, 0.0, 90.0, 180.0);
         },
         101, Fields{1, 2, 3, 0.5, 0, kPi / 2, kPi, 0}},
        {"C 2",
         [&] {
             return doc.AddEntSolidC(0, 0, 0, 1, 2, 0, 0, 0, 1.0, 2.0, 3.0, 0.5, 0.0, 90.0, 180.0);
         },
         101, Fields{1, 2, 3, 0.5, 0, kPi / 2, kPi, 5}},
        {"C 3",
         [&] {
             return doc.AddEntSolidC(0, 0, 0, 1, 3, 0, 0, 0, 1.0, 2.0, 3.0, 0.5, 0.0, 90.0, 180.0);
         },
         101, Fields{1, 2, 3, 0.5, 0, kPi / 2, kPi, -1}},
        {"C 7",
         [&] {
             return doc.AddEntSolidC(0, 0, 0, 1, 7, 0, 0, 0, 1.0, 2.0, 3.0, 0.5, 180.0, 90.0,
                                     180.0);
         },
         101, Fields{1, 2, 3, 0.5, kPi, 0, 2 * kPi, 100}},
        {"D 2",
         [&] {
             return doc.AddEntSolidD(0, 0, 0, 1, 2, 0, 0, 0, 1.0, 2.0, 3.0, 1.5, 0.5, 0.0, 90.0,
                                     180.0);
         },
         106, Fields{1, 2, 3, 0.5, 0, kPi / 2, kPi, 1.5}},
        {"D 1",
         [&] {
             return doc.AddEntSolidD(0, 0, 0, 1, 1, 0, 0, 0, 1.0, 2.0, 3.0, 1.5, 0.5, 0.0, 90.0,
                                     180.0);
         },
         105, Fields{1, 2, 3, 0.5, 0, kPi / 2, kPi, 1.5}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.add()) << c.name;
        const TEntJwwSolid& s = LastSolid();
        EXPECT_EQ(s.att.nPenStyle, c.style) << c.name;
        EXPECT_EQ((Fields{s.start_x, s.start_y, s.end_x, s.end_y, s.DPoint2_x, s.DPoint2_y,
                          s.DPoint3_x, s.DPoint3_y}),
                  c.fields)
            << c.name;
        // Whatever its shape, the record is still a solid in the creation order, and the newest
        // entry must point at the newest solid.
        EXPECT_EQ(doc.EntNo[doc.Enthd.n1 - 1], (TEntJwwNo{EntTypeSolid, doc.EntSolidN - 1}));
    }
}

// ---- block insertions

class BlockInsertBuilding : public EntityBuilding {
protected:
    // The base set-up has to run first, as it resets the document. The two definitions then take
    // indexes 0 and 1, the only numbers that Insert can accept.
    void SetUp() override {
        EntityBuilding::SetUp();
        ASSERT_TRUE(doc.AddBlkDef(0, 0, 0, 1, 1, 0, 0, 1, u"A"));
        ASSERT_TRUE(doc.AddBlkDef(0, 0, 0, 1, 1, 0, 0, 1, u"B"));
    }
    bool Insert(int32_t bn, int32_t tp = 1, int32_t fl = 0, double sx = 2, double sy = 3) {
        return doc.AddEntBlock(4, 0, 0, 1, tp, 0, fl, bn, 10.0, 20.0, sx, sy, 90.0);
    }
    const TEntJwwBlock& LastBlock() const { return doc.EntBlock[doc.EntBlockN - 1]; }
};

TEST_F(BlockInsertBuilding, NumberOutsideTheDefinitionsChangesNothing) {
    // 2 is the first number past the definitions. A refusal must come before any change: the array
    // stays empty, without even the usual room for a thousand. The definitions themselves do not
    // count in Enthd.n1.
    for (int32_t bn : {2, -1, 1000}) {
        EXPECT_FALSE(Insert(bn)) << bn;
        EXPECT_EQ(doc.EntBlockN, 0);
        EXPECT_EQ(doc.Enthd.n1, 0);
        EXPECT_TRUE(doc.EntBlock.empty());
    }
    EXPECT_TRUE(Insert(1));
}

TEST_F(BlockInsertBuilding, InsertionKeepsPointScalesAndRotation) {
    struct Case {
        double sx, sy, storedX, storedY;
    };
    // A scale too close to 0 becomes 1 whatever its sign, as 1e-11 and -1e-11 show. A real
    // negative scale such as -2 is kept, unlike for points, where -5 becomes 1.
    for (const Case& c : std::vector<Case>{{2, 3, 2, 3}, {0, -2, 1, -2}, {1e-11, -1e-11, 1, 1}}) {
        ASSERT_TRUE(Insert(1, 1, 0, c.sx, c.sy));
        const TEntJwwBlock& b = LastBlock();
        EXPECT_EQ(b.dBairitsuX, c.storedX) << c.sx;
        EXPECT_EQ(b.dBairitsuY, c.storedY) << c.sy;
        EXPECT_EQ(b.DPKijunTen_x, 10.0);
        EXPECT_EQ(b.DPKijunTen_y, 20.0);
        EXPECT_EQ(b.radKaitenKaku, kPi / 2);
        EXPECT_EQ(b.nNumber, 1u);
        EXPECT_EQ(b.att.lGroup, 4u);
    }
}

TEST_F(BlockInsertBuilding, FlagsAndTheLineTypeBitOfAnInsertion) {
    struct Case {
        int32_t tp, fl;
        uint8_t style;
        uint16_t sFlg;
    };
    // Flag 0x10 goes into the pen style as bit 0x40, after the line type check: style 10 first
    // becomes 1 and then 0x41. The other four flags go into sFlg, and together they give 0x0020 +
    // 0x2000 + 0x0800 + 0x1000 = 0x3820.
    const std::vector<Case> cases = {{1, 0x10, 0x41, 0},           {1, 0x08, 1, 0x1000},
                                     {1, 0x01, 1, 0x0020},         {1, 0x02, 1, 0x2000},
                                     {1, 0x04, 1, 0x0800},         {10, 0x10, 0x41, 0},
                                     {62, 0x1F, 62 | 0x40, 0x3820}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Insert(0, c.tp, c.fl));
        EXPECT_EQ(LastBlock().att.nPenStyle, c.style) << c.tp << " " << c.fl;
        EXPECT_EQ(LastBlock().att.sFlg, c.sFlg) << c.tp << " " << c.fl;
    }
}

// ---- closing the bracket

TEST_F(EntityBuilding, PostOnAnEmptyDocumentKeepsTheHeaderBoxAndEmptiesTheTree) {
    doc.Enthd.Mx1 = -1;
    doc.Enthd.My1 = -2;
    doc.Enthd.Mx2 = 3;
    doc.Enthd.My2 = 4;
    doc.EntBlockTree.resize(2);
    doc.EntBlockTreeN = 2;
    doc.EntBlockNum = 2;
    // With nothing to measure, the box already in the header has to survive. The leftover tree and
    // its counts must still be cleared, or they would describe instances that no longer exist.
    EXPECT_TRUE(doc.AddEntPost());
    EXPECT_EQ(doc.Enthd.Mx1, -1);
    EXPECT_EQ(doc.Enthd.My1, -2);
    EXPECT_EQ(doc.Enthd.Mx2, 3);
    EXPECT_EQ(doc.Enthd.My2, 4);
    EXPECT_EQ(doc.EntBlockTreeN, 0);
    EXPECT_EQ(doc.EntBlockNum, 0);
}

TEST_F(EntityBuilding, PostTrimsAndStoresTheExtents) {
    ASSERT_TRUE(doc.AddEntPre());
    ASSERT_TRUE(doc.AddEntLine(0, 0, 0, 1, 1, 0, 0, -5.0, 2.0, 30.0, 40.0));
    ASSERT_TRUE(doc.AddEntTen(0, 0, 0, 1, 0, 0, 0, 1.0, -7.0, 0.0, 1.0));
    ASSERT_TRUE(doc.AddBlkDef(0, 0, 0, 1, 1, 0, 0, 1, u"D"));
    ASSERT_TRUE(doc.AddBlkLine(0, 0, 0, 0, 1, 1, 0, 0, 0.0, 0.0, 1.0, 1.0));
    EXPECT_TRUE(doc.AddEntPost());
    // Just the line and the point are counted: the line inside the definition belongs to that
    // definition's own mNo. The room made for kinds that were never added is given back, so the
    // text array ends up empty.
    EXPECT_EQ(doc.EntNo.size(), 2u);
    EXPECT_EQ(doc.EntLine.size(), 1u);
    EXPECT_EQ(doc.EntTen.size(), 1u);
    EXPECT_TRUE(doc.EntMoji.empty());
    EXPECT_EQ(doc.EntBlockDef[0].mLine.size(), 1u);
    EXPECT_EQ(doc.EntBlockDef[0].mNo.size(), 1u);
    // The base point (0, 0) starts the box.
    EXPECT_EQ(doc.Enthd.Mx1, -5.0);
    EXPECT_EQ(doc.Enthd.My1, -7.0);
    EXPECT_EQ(doc.Enthd.Mx2, 30.0);
    EXPECT_EQ(doc.Enthd.My2, 40.0);
    // The measured box is left in the shared extents as well as in the header.
    EXPECT_EQ(ExtMaxX, 30.0);
}

// The header box is measured on the rebuilt tree: the bracket's own new instance counts at once,
// and a second bracket changes nothing.
TEST_F(EntityBuilding, HeaderBoxCountsTheBracketsNewBlockInstances) {
    ASSERT_TRUE(doc.AddBlkDef(0, 0, 0, 1, 1, 0, 0, 1, u"D"));
    ASSERT_TRUE(doc.AddBlkLine(0, 0, 0, 0, 1, 1, 0, 0, 0.0, 0.0, 1.0, 1.0));
    // The definition's line ends at (1, 1), so the instance at (50, 60) reaches (51, 61). The
    // lower corner stays at (0, 0) because of the base point.
    ASSERT_TRUE(doc.AddEntBlock(0, 0, 0, 1, 1, 0, 0, 0, 50.0, 60.0, 1.0, 1.0, 0.0));
    // The second round adds nothing between AddEntPre and AddEntPost, so any difference would come
    // from the bracket itself.
    for (int bracket = 0; bracket < 2; ++bracket) {
        if (bracket > 0) {
            ASSERT_TRUE(doc.AddEntPre());
        }
        ASSERT_TRUE(doc.AddEntPost());
        EXPECT_EQ(doc.EntBlockTreeN, 1);
        EXPECT_EQ(doc.Enthd.Mx1, 0.0) << bracket;
        EXPECT_EQ(doc.Enthd.My1, 0.0) << bracket;
        EXPECT_EQ(doc.Enthd.Mx2, 51.0) << bracket;
        EXPECT_EQ(doc.Enthd.My2, 61.0) << bracket;
    }
}

} // namespace
} // namespace tarnuk
