/*
 * Checks a drawing document of line, arc, text and point records from its creation to its
 * measuring, counting, moving and scaling, then the number and text conversions used for stored
 * fields. Additions write into arrays that have spare room and raise running counts; AddEntPost
 * then cuts the arrays and copies the counts to the header. The walks over the records go by the
 * header counts, so a test calls AddEntPost first or sets those counts by hand. Text types,
 * default colour and default line type are global, as are the measured extents, so the fixture
 * resets the defaults around each test.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/JwcTypes.h"
#include "core/SharedState.h"
#include "docs/JwkData.h"
#include "docs/OldFormatEntities.h"
#include "docs/OldFormatRecords.h"

namespace tarnuk {
namespace {

// Row 0 and row 11 stay zero; the ten text types sit at 1 to 10, so a type number indexes this
// table directly while the global JwcTextTypes starts at 0. JwcTextTypes[0] therefore lands in row
// 1.
const std::vector<TEntJwcMojiType> kDefaultRows = {
    {0, 0, 0, 0},    {1, 20, 20, 0},  {1, 25, 25, 5},    {2, 30, 30, 5},
    {2, 40, 40, 5},  {3, 50, 50, 10}, {3, 60, 60, 10},   {4, 70, 70, 10},
    {4, 80, 80, 10}, {5, 90, 90, 10}, {5, 100, 100, 10}, {0, 0, 0, 0},
};

// Compares the bytes, because == takes 0.0 and -0.0 as equal and no NaN as equal to itself.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Tests that change JwcTextTypes, JwcDefColor or JwcDefLtype must use this fixture, or the changed
// values would leak into later tests.
class JwkDoc : public ::testing::Test {
protected:
    // Runs before the body constructs a TJwkData, which matters because the constructor reads the
    // text type defaults.
    void SetUp() override { InitJwcDefaults(); }
    void TearDown() override { InitJwcDefaults(); }
};

// ---- life cycle

TEST_F(JwkDoc, CreateBuildsTheTextTypesFromTheDefaults) {
    TJwkData d;
    EXPECT_EQ(d.EntMjtp, kDefaultRows);
    EXPECT_EQ(d.Enthd.scale, 1.0f);
    EXPECT_EQ(d.Enthd.dispScale, 1.0f);
    EXPECT_TRUE(d.Enthd.jwID.empty());

    // Sizes are millimetres times 10, halves to even; the pen's low 16 bits; values a u16 field
    // cannot take are clamped.
    JwcTextTypes[0] = {0x10005, 2.25, 2.35, -1};
    // The awkward values: pen -1 keeps its low 16 bits as 0xFFFF, NaN becomes 0, 1e9 is clamped to
    // 65535, and 0.04 mm is 0.4 tenths, which rounds to 0.
    JwcTextTypes[1] = {-1, std::nan(""), 1e9, 0.04};
    d.DataInit();
    EXPECT_EQ(d.EntMjtp[1], (TEntJwcMojiType{5, 22, 24, 0}));
    EXPECT_EQ(d.EntMjtp[2], (TEntJwcMojiType{0xFFFF, 0, 65535, 0}));
    EXPECT_EQ(d.EntMjtp[11], TEntJwcMojiType{});
}

// No AddEntPost is called here, so the line array still has its spare room when DataFree drops it
// together with the running count.
TEST_F(JwkDoc, DataFreeEmptiesTheTextTypesAndDataInitRebuildsThem) {
    TJwkData d;
    d.AddEntLine(0, 0, 1, 1, 0, 0, 0, 1, 1);
    d.DataFree();
    EXPECT_TRUE(d.EntMjtp.empty());
    EXPECT_TRUE(d.EntLine.empty());
    EXPECT_EQ(d.lineN, 0);
    d.DataInit();
    EXPECT_EQ(d.EntMjtp, kDefaultRows);
}

// DataDefaultSet resets header settings and text types only. Both counts, the running one and the
// header's, must survive it, or the walks would lose the records already added.
TEST_F(JwkDoc, DataDefaultSetKeepsEntitiesAndCounts) {
    TJwkData d;
    JwcTextTypes[4].pen = 6; // the fixed table does not follow the defaults
    d.AddEntLine(0, 0, 1, 1, 0, 0, 0, 1, 1);
    d.AddEntPost();
    d.Enthd.scale = 3;
    d.Enthd.strSpace = 9;
    d.Enthd.comment1 = Text(3, u'x');
    d.DataDefaultSet();
    EXPECT_EQ(d.lineN, 1);
    EXPECT_EQ(d.Enthd.lineCount, 1);
    EXPECT_EQ(d.EntLine.size(), 1u);
    // Twelve characters of name padded with 27 dots give the 39 checked on the next line.
    EXPECT_EQ(d.Enthd.jwID, u"jw_cad(c)sym...........................");
    EXPECT_EQ(d.Enthd.jwID.size(), 39u);
    EXPECT_EQ(d.Enthd.scale, 1.0f);
    EXPECT_EQ(d.Enthd.strSpace, 0);
    EXPECT_TRUE(d.Enthd.comment1.empty());
    EXPECT_EQ(d.EntMjtp, kDefaultRows);
}

// The extents are a measured result and not part of the document's defaults, so neither call may
// touch them.
TEST_F(JwkDoc, DataInitLeavesTheExtents) {
    TJwkData d;
    d.myMinWx = -1;
    d.myMaxWy = 7;
    d.DataInit();
    d.DataFree();
    EXPECT_EQ(d.myMinWx, -1);
    EXPECT_EQ(d.myMaxWy, 7);
}

// ---- building

TEST_F(JwkDoc, FlagBitsOfTheAddingOperations) {
    enum Kind { Line, Arc, Moji, Ten };
    // One call's fl argument and the flag bytes expected in the stored record. Single-bit rows pin
    // each mapping; combined rows show that the bits add up, as for a text with 0x3FF: 0x40 + 0x01
    // + 0x02 + 0x04 + 0x10 + 0x80 = 0xD7 in flg2.
    struct Case {
        Kind kind;
        int32_t fl;
        uint8_t flg1, flg2, flg3;
    };
    // Bits without a meaning for a kind must leave no trace: a line ignores all above 0x3F, an arc
    // and a point ignore 0x2C, and a text ignores 0x01 and 0x400.
    const Case cases[] = {
        {Line, 0x01, 0, 0x20, 0},    {Line, 0x02, 0, 0, 0x20},  {Line, 0x04, 0, 0x40, 0},
        {Line, 0x08, 0, 0x80, 0},    {Line, 0x10, 0, 0, 0x90},  {Line, 0x20, 0, 0, 0x40},
        {Line, 0x3F, 0, 0xE0, 0xF0}, {Line, ~0x3F, 0, 0, 0},    {Arc, 0x01, 0, 0x20, 0},
        {Arc, 0x02, 0, 0x40, 0},     {Arc, 0x10, 0, 0x80, 0},   {Arc, 0x2C, 0, 0, 0},
        {Arc, -1, 0, 0xE0, 0},       {Moji, 0x01, 0, 0, 0},     {Moji, 0x02, 0x10, 0x40, 0},
        {Moji, 0x04, 0x20, 0, 0},    {Moji, 0x08, 0x40, 0, 0},  {Moji, 0x10, 0x80, 0, 0},
        {Moji, 0x20, 0, 0x01, 0},    {Moji, 0x40, 0, 0x02, 0},  {Moji, 0x80, 0, 0x04, 0},
        {Moji, 0x100, 0, 0x10, 0},   {Moji, 0x200, 0, 0x80, 0}, {Moji, 0x3FF, 0xF0, 0xD7, 0},
        {Moji, 0x400, 0, 0, 0},      {Ten, 0x01, 0x20, 0, 0},   {Ten, 0x02, 0x40, 0, 0},
        {Ten, 0x10, 0x80, 0, 0},     {Ten, 0x2C, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kind << " " << c.fl);
        TJwkData d;
        // Zeroed because the text and point branches read no third byte; their rows expect 0
        // there.
        uint8_t f1 = 0, f2 = 0, f3 = 0;
        switch (c.kind) {
        case Line:
            // ASSERT rather than EXPECT, since a refused addition may leave the array empty and
            // the reads of element 0 below would run past its end.
            ASSERT_TRUE(d.AddEntLine(0, 0, 1, 1, c.fl, 0, 0, 1, 1));
            f1 = d.EntLine[0].flg1;
            f2 = d.EntLine[0].flg2;
            f3 = d.EntLine[0].flg3;
            break;
        case Arc:
            ASSERT_TRUE(d.AddEntArc(0, 0, 1, 1, c.fl, 0, 0, 1, 1, 0, 90, 0));
            f1 = d.EntArc[0].flg1;
            f2 = d.EntArc[0].flg2;
            f3 = d.EntArc[0].flg3;
            break;
        case Moji:
            ASSERT_TRUE(d.AddEntMoji(0, 0, 1, c.fl, 0, 0, 1, 0, u"a"));
            f1 = d.EntMoji[0].flg1;
            f2 = d.EntMoji[0].flg2;
            break;
        case Ten:
            ASSERT_TRUE(d.AddEntTen(0, 0, 1, c.fl, 0, 0));
            f1 = d.EntTen[0].flg1;
            f2 = d.EntTen[0].flg2;
            break;
        }
        EXPECT_EQ(f1, c.flg1);
        EXPECT_EQ(f2, c.flg2);
        EXPECT_EQ(f3, c.flg3);
    }
}

TEST_F(JwkDoc, AddingValidatesLayersColoursLineTypesAndTextTypes) {
    JwcDefColor = 3;
    JwcDefLtype = 2;
    TJwkData d;
    // Group 16 and layer -1 are each replaced by 0, colour 7 by the default colour 3, and line
    // type 10 by the default line type 2. The next call shows values that are kept: colour 6 and
    // line type 18.
    ASSERT_TRUE(d.AddEntLine(16, -1, 7, 10, 0, 1, 2, 3, 4));
    ASSERT_TRUE(d.AddEntLine(3, 5, 6, 18, 0, 0.1, 0, 0, 0));
    ASSERT_TRUE(d.AddEntLine(1, 1, 0x105, 0x10B, 0, 0, 0, 0, 0)); // low bytes 5 and 11
    EXPECT_EQ(d.EntLine[0], (TEntJwcLine{1, 2, 3, 4, 2, 3, 0, 0, 0, 0}));
    // Group and layer share one byte, the group in the high four bits: 3 * 16 + 5 = 53. Both must
    // lie in 0 to 15 to fit.
    EXPECT_EQ(d.EntLine[1].lay, 3 * 16 + 5);
    EXPECT_EQ(d.EntLine[1].col, 6);
    EXPECT_EQ(d.EntLine[1].typ, 18);
    EXPECT_EQ(d.EntLine[1].x1, 0.1f);
    EXPECT_EQ(d.EntLine[2].col, 5);
    EXPECT_EQ(d.EntLine[2].typ, 11);

    // Group and layer 15 are the highest accepted and fill the byte. Colour 0 and line type 19 lie
    // just outside their ranges, and a tilt of 1e40 exceeds single precision.
    ASSERT_TRUE(d.AddEntArc(15, 15, 0, 19, 0, 1, 2, 3, 0.5, 370, -10, 1e40));
    const TEntJwcArc2& a = d.EntArc[0];
    EXPECT_EQ(a.lay, 0xFF);
    EXPECT_EQ(a.col, 3);
    EXPECT_EQ(a.typ, 2);
    EXPECT_EQ(a.st, 370.0f); // degrees as given
    EXPECT_EQ(a.et, -10.0f);
    EXPECT_EQ(a.tt, std::numeric_limits<float>::infinity());

    ASSERT_TRUE(d.AddEntTen(2, 16, 9, 0, 1, 2));
    // Group and layer are checked separately: layer 16 falls back to 0 while group 2 is kept,
    // which gives 0x20.
    EXPECT_EQ(d.EntTen[0], (TEntJwcTen{1, 2, 0x20, 3, 0, 0}));

    struct MojiCase {
        int32_t mn;
        uint8_t no;
    };
    // Text types 1 to 10 are kept and all others become 10, so the number is always a valid row of
    // EntMjtp.
    for (const MojiCase c : {MojiCase{0, 10}, MojiCase{1, 1}, MojiCase{10, 10}, MojiCase{11, 10},
                             MojiCase{-3, 10}, MojiCase{5, 5}}) {
        TJwkData m;
        ASSERT_TRUE(m.AddEntMoji(1, 2, c.mn, 0, 0, 0, 1, 0, u"a\tb"));
        EXPECT_EQ(m.EntMoji[0].no, c.no) << c.mn;
        EXPECT_EQ(m.EntMoji[0].lay, 0x12);
        EXPECT_EQ(m.EntMoji[0].p, 0);
        EXPECT_EQ(m.EntMoji[0].s, u"a\tb"); // unchanged until written
    }
}

TEST_F(JwkDoc, ArraysGrowBy200AndAreCutByAddEntPost) {
    TJwkData d;
    ASSERT_TRUE(d.AddEntLine(0, 0, 1, 1, 0, 0, 0, 1, 1));
    EXPECT_EQ(d.EntLine.size(), 200u);
    // The first x is the loop index, so that a record can be recognised after the array has grown
    // and been cut. Starting at 1 counts the line added above.
    for (int i = 1; i < 200; ++i)
        ASSERT_TRUE(d.AddEntLine(0, 0, 1, 1, 0, i, 0, 1, 1));
    EXPECT_EQ(d.EntLine.size(), 200u);
    ASSERT_TRUE(d.AddEntLine(0, 0, 1, 1, 0, 200, 0, 1, 1)); // the 201st
    EXPECT_EQ(d.EntLine.size(), 400u);
    EXPECT_EQ(d.lineN, 201);
    EXPECT_EQ(d.Enthd.lineCount, 0); // the header counts follow at the end
    ASSERT_TRUE(d.AddEntPost());
    EXPECT_EQ(d.EntLine.size(), 201u);
    EXPECT_EQ(d.Enthd.lineCount, 201);
    EXPECT_EQ(d.EntLine[200].x1, 200.0f);

    // AddEntPre makes room for 200 more of each kind.
    ASSERT_TRUE(d.AddEntPre());
    EXPECT_EQ(d.EntLine.size(), 401u);
    EXPECT_EQ(d.EntArc.size(), 200u);
    ASSERT_TRUE(d.AddEntPost());
    EXPECT_EQ(d.EntLine.size(), 201u);
    EXPECT_TRUE(d.EntArc.empty());

    // Without AddEntPre the cut arrays have no room; the addition makes its own.
    ASSERT_TRUE(d.AddEntLine(0, 0, 1, 1, 0, 7, 7, 8, 8));
    EXPECT_EQ(d.lineN, 202);
    // A lower bound only, because just the room for the new record is required here, not a certain
    // step.
    EXPECT_GE(d.EntLine.size(), 202u);
    EXPECT_EQ(d.EntLine[201].x1, 7.0f);
    EXPECT_EQ(d.EntLine[200].x1, 200.0f);

    // Record counts a caller set out of range: a negative one starts again at 0, a full one
    // refuses.
    TJwkData e;
    e.tenN = -4;
    ASSERT_TRUE(e.AddEntTen(0, 0, 1, 0, 1, 1));
    EXPECT_EQ(e.tenN, 1);
    // One more record would overflow the signed 32-bit count, so the addition must fail and leave
    // the count as it was.
    e.tenN = std::numeric_limits<int32_t>::max();
    EXPECT_FALSE(e.AddEntTen(0, 0, 1, 0, 1, 1));
    EXPECT_EQ(e.tenN, std::numeric_limits<int32_t>::max());
}

TEST_F(JwkDoc, AddEntPostMeasuresAndSetsTheDisplayScale) {
    TJwkData d;
    d.Enthd.scale = 2;
    // Coordinates are stored multiplied by the scale: 200 and 80 at scale 2 are 100 and 40 in
    // world units. The box also takes in the origin, so its minimum is 0 and not 50 and 25. Its
    // larger side is 100, and 100 / 100 gives the display scale 1.
    ASSERT_TRUE(d.AddEntLine(0, 0, 1, 1, 0, 100, 50, 200, 80));
    ASSERT_TRUE(d.AddEntPost());
    EXPECT_EQ(d.myMinWx, 0);
    EXPECT_EQ(d.myMinWy, 0);
    EXPECT_EQ(d.myMaxWx, 100);
    EXPECT_EQ(d.myMaxWy, 40);
    EXPECT_EQ(d.Enthd.dispScale, 1.0f);

    // Nothing to measure: the display scale stays.
    TJwkData empty;
    empty.Enthd.dispScale = 0.25f;
    // A marker value: it would be overwritten if AddEntPost measured a document without records.
    ExtMinX = 123;
    ASSERT_TRUE(empty.AddEntPost());
    EXPECT_EQ(empty.Enthd.dispScale, 0.25f);
    EXPECT_EQ(ExtMinX, 123);

    // 100 over the larger side of a small box.
    TJwkData tiny;
    ASSERT_TRUE(tiny.AddEntTen(0, 0, 1, 0, 0.5, 0.25));
    ASSERT_TRUE(tiny.AddEntPost());
    EXPECT_EQ(tiny.Enthd.dispScale, 200.0f);
}

// ---- extents

TEST_F(JwkDoc, Extents) {
    // A document to build and the box expected in world units. The origin belongs to the box even
    // when no record touches it, which is why many rows have a 0 on one side.
    struct Case {
        const char* what;
        void (*fill)(TJwkData&);
        double minX, minY, maxX, maxY;
    };
    const Case cases[] = {
        {"empty: the origin widened", [](TJwkData&) {}, -10, -10, 10, 10},
        {"a line, scale 2",
         [](TJwkData& d) {
             d.Enthd.scale = 2;
             d.AddEntLine(0, 0, 1, 1, 0, 100, 50, 200, 80);
         },
         0, 0, 100, 40},
        {"full circle with flattening",
         [](TJwkData& d) { d.AddEntArc(0, 0, 1, 1, 0, 0, 0, 10, 0.5, 0, 360, 0); }, -10, -5, 10, 5},
        {"end equals start is a full circle",
         [](TJwkData& d) { d.AddEntArc(0, 0, 1, 1, 0, 100, 100, 10, 1, 30, 30, 0); }, 0, 0, 110,
         110},
        {"a text whose ends coincide adds nothing",
         [](TJwkData& d) { d.AddEntMoji(0, 0, 1, 0, 50, 50, 50, 50, u"x"); }, -10, -10, 10, 10},
        {"a text", [](TJwkData& d) { d.AddEntMoji(0, 0, 1, 0, -5, 2, 30, 3, u"x"); }, -5, 0, 30, 3},
        {"a point", [](TJwkData& d) { d.AddEntTen(0, 0, 1, 0, 30, -20); }, 0, -20, 30, 0},
        {"beyond 5e11 ignored, beyond 1e8 clamped",
         [](TJwkData& d) {
             // The rejected point must not bring in its y either: the highest y stays 2, not 5.
             // The line's -3e8 is below the ignore limit, so it is kept but cut to -1e8.
             d.AddEntTen(0, 0, 1, 0, 1e12, 5);
             d.AddEntLine(0, 0, 1, 1, 0, -3e8, 1, 4, 2);
         },
         -1e8, 0, 4, 2},
        {"non-finite coordinates ignored",
         [](TJwkData& d) {
             d.AddEntTen(0, 0, 1, 0, std::nan(""), 5);
             d.AddEntArc(0, 0, 1, 1, 0, 0, 0, 1, 1, std::nan(""), 90, 0);
             // 1e300 becomes infinity in single precision. Were this arc taken as a full circle of
             // radius 1, the minimum would be -1 instead of 0.
             d.AddEntArc(0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 1e300, 0);
             d.AddEntLine(0, 0, 1, 1, 0, 1, 1, 2, 3);
         },
         0, 0, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TJwkData d;
        c.fill(d);
        d.AddEntPost();
        // Measured again by hand because AddEntPost skips the measuring for the empty document,
        // whose row expects the widened origin.
        d.GetMinMaxZahyo();
        EXPECT_NEAR(ExtMinX, c.minX, 1e-9);
        EXPECT_NEAR(ExtMinY, c.minY, 1e-9);
        EXPECT_NEAR(ExtMaxX, c.maxX, 1e-9);
        EXPECT_NEAR(ExtMaxY, c.maxY, 1e-9);
        // The document keeps its own copy of the global extents, and both must agree after
        // measuring.
        EXPECT_EQ(d.myMinWx, ExtMinX);
        EXPECT_EQ(d.myMinWy, ExtMinY);
        EXPECT_EQ(d.myMaxWx, ExtMaxX);
        EXPECT_EQ(d.myMaxWy, ExtMaxY);
    }
}

TEST_F(JwkDoc, ArcExtentPointsFollowTheSweep) {
    struct Case {
        float st, et, tt;
        int32_t points;
        double minX, minY, maxX, maxY; // with the centre at the origin, radius 1
    };
    const double s10 = std::sin(10 * M_PI / 180);
    const double c10 = std::cos(10 * M_PI / 180);
    // A part arc yields its two ends plus the quarter points in its sweep, so 10 to 350 gives 2 +
    // 3 = 5. A full circle yields just its four axis ends.
    const Case cases[] = {
        // 350 to 10: the two ends and the 0-degree point, none of 90, 180, 270.
        {350, 10, 0, 3, c10, -s10, 1, s10}, {-10, 10, 0, 3, c10, -s10, 1, s10},
        {10, 350, 0, 5, -1, -1, c10, 1}, // 90, 180 and 270, not 0
        {0, 90, 0, 3, 0, 0, 1, 1},       // 0 through the start itself, 90 by the sweep
        {720, 1080, 0, 4, -1, -1, 1, 1}, // a full circle after wrapping
        {0, 360, 90, 4, -1, -1, 1, 1},      {90, 90.5f, 0, 3, -0.0087, 0.99996, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.st << " " << c.et);
        TEntJwcArc2 a;
        a.r = 1;
        a.h = 1;
        a.st = c.st;
        a.et = c.et;
        a.tt = c.tt;
        const TJwcArcPoints p = JwcArcExtentPoints(a);
        EXPECT_EQ(p.n, c.points);
        // Seeds outside the unit circle, so the first point replaces all four. The origin is not
        // added here, unlike in the document's extents.
        double minX = 2, minY = 2, maxX = -2, maxY = -2;
        for (int32_t k = 0; k < p.n; ++k) {
            minX = std::min(minX, p.x[k]);
            minY = std::min(minY, p.y[k]);
            maxX = std::max(maxX, p.x[k]);
            maxY = std::max(maxY, p.y[k]);
        }
        EXPECT_NEAR(minX, c.minX, 1e-4);
        EXPECT_NEAR(minY, c.minY, 1e-4);
        EXPECT_NEAR(maxX, c.maxX, 1e-4);
        EXPECT_NEAR(maxY, c.maxY, 1e-4);
    }

    // A tilted ellipse turns its axis ends: radius 10, flattening 0.5, tilt 90.
    TEntJwcArc2 e{0, 0, 10, 0.5f, 0, 360, 90, 1, 1, 0, 0, 0, 0};
    TJwkData d;
    d.EntArc = {e};
    // The array is filled directly, so the header count must be set too, or the walk would see no
    // arcs.
    d.Enthd.arcCount = 1;
    d.GetMinMaxZahyo();
    // The half axes are 10 and 10 * 0.5 = 5. A tilt of 90 degrees lays the long one along y.
    EXPECT_NEAR(ExtMinX, -5, 1e-12);
    EXPECT_NEAR(ExtMaxX, 5, 1e-12);
    EXPECT_NEAR(ExtMinY, -10, 1e-12);
    EXPECT_NEAR(ExtMaxY, 10, 1e-12);

    // Infinite angles end at once and add only what is finite.
    for (float bad : {std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity(), std::nanf("")}) {
        TEntJwcArc2 b = e;
        b.st = bad;
        EXPECT_LE(JwcArcExtentPoints(b).n, 2);
        b = e;
        b.et = bad;
        EXPECT_LE(JwcArcExtentPoints(b).n, 2);
    }
}

// WrapDegrees must match the repeated steps of 360 to the last bit, including their rounding:
// -1e-15 + 360 rounds to 360, and the second loop then takes it to 0. A result of 360 itself would
// break the range below 360.
TEST_F(JwkDoc, WrapDegreesGivesWhatTheLoopsGive) {
    const auto loop = [](double a) {
        while (a < 0)
            a += 360;
        while (a >= 360)
            a -= 360;
        return a;
    };
    for (double a : {0.0, -0.0, 1e-30, -1e-30, -1e-15, -1e-12, 359.99999999999994, 360.0, -360.0,
                     -720.0, 370.0, -10.0, -1234.567, 98765.4321, double(-0.1f), double(1e7f),
                     -33333333.3, 719.9999999999999, -359.99999999999994}) {
        const double w = WrapDegrees(a);
        EXPECT_TRUE(SameBits(w, loop(a))) << a << " " << w << " " << loop(a);
        EXPECT_TRUE(w >= 0 && w < 360) << a;
    }
    // Magnitudes the loops would never finish: the exact remainder.
    EXPECT_EQ(WrapDegrees(0x1p60), std::fmod(0x1p60, 360.0));
    // fmod keeps the sign of its first argument, so a negative remainder needs one more turn to
    // fall in range.
    EXPECT_EQ(WrapDegrees(-0x1p60), std::fmod(-0x1p60, 360.0) + 360.0);
    EXPECT_TRUE(std::isnan(WrapDegrees(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(WrapDegrees(-std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(WrapDegrees(std::nan(""))));
}

// ---- counts

TEST_F(JwkDoc, CountsByLayerColourAndType) {
    TJwkData d;
    d.AddEntLine(0, 3, 1, 1, 0, 0, 0, 1, 1);
    d.AddEntLine(2, 3, 2, 2, 0, 0, 0, 1, 1);
    d.AddEntLine(2, 4, 2, 1, 0, 0, 0, 1, 1);
    d.AddEntArc(2, 3, 2, 2, 0, 0, 0, 1, 1, 0, 90, 0);
    d.AddEntTen(5, 3, 1, 0, 0, 0);
    d.AddEntTen(2, 0, 2, 0, 0, 0);
    d.AddEntMoji(2, 3, 2, 0, 0, 0, 1, 0, u"a");
    d.AddEntMoji(0, 0, 1, 0, 0, 0, 1, 0, u"b");
    d.AddEntPost();
    struct Case {
        // In a layer row, -1 stands for any group or any layer. A colour or type row uses only a.
        int32_t which, a, b; // 0 layer (a group, b layer), 1 colour a, 2 type a
        int32_t n1, n2, n3, n5;
    };
    // Layer 16 finds nothing, though group 0 layer 0 holds a text: a query does not replace a bad
    // number by 0 as an addition does. Texts are not counted by colour, and points not by type;
    // for texts the type is the text type number.
    const Case cases[] = {
        {0, -1, -1, 3, 1, 2, 2}, {0, -1, 3, 2, 1, 1, 1}, {0, 2, -1, 2, 1, 1, 1},
        {0, 2, 3, 1, 1, 0, 1},   {0, 7, -1, 0, 0, 0, 0}, {0, 0, 16, 0, 0, 0, 0},
        {1, 2, 0, 2, 1, 1, 0},   {1, 1, 0, 1, 0, 1, 0},  {1, 6, 0, 0, 0, 0, 0},
        {2, 1, 0, 2, 0, 0, 1},   {2, 2, 0, 1, 1, 0, 1},  {2, 3, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.which << " " << c.a << " " << c.b);
        // Starting from -9 shows that each output is written, zeros included.
        int32_t n1 = -9, n2 = -9, n3 = -9, n4 = -9, n5 = -9;
        if (c.which == 0) d.GetElementNum(c.a, c.b, n1, n2, n3, n4, n5);
        if (c.which == 1) d.GetElementCNum(c.a, n1, n2, n3, n4, n5);
        if (c.which == 2) d.GetElementTNum(c.a, n1, n2, n3, n4, n5);
        EXPECT_EQ(n1, c.n1);
        EXPECT_EQ(n2, c.n2);
        EXPECT_EQ(n3, c.n3);
        EXPECT_EQ(n4, 0);
        EXPECT_EQ(n5, c.n5);
    }
}

// Counts and arrays can be set independently, so each walk must stop at the smaller one and treat
// a negative count as 0. Otherwise it would read past the array or touch records beyond the count.
TEST_F(JwkDoc, WalksStopAtTheShorterOfCountAndArray) {
    TJwkData d;
    d.EntLine = {TEntJwcLine{1, 1, 2, 2, 1, 1, 0, 0, 0, 0}};
    d.EntArc = {TEntJwcArc2{5, 5, 1, 1, 0, 360, 0, 1, 1, 0, 0, 0, 0}};
    d.EntTen = {TEntJwcTen{3, 3, 0, 1, 0, 0}, TEntJwcTen{1e6, 0, 0, 1, 0, 0}};
    d.EntMoji = {TEntJwcMoji2{}};
    d.Enthd.lineCount = 1000; // longer than the array
    d.Enthd.arcCount = -3;    // negative: none
    d.Enthd.tenCount = 1;     // shorter than the array
    d.Enthd.mojiCount = std::numeric_limits<int32_t>::max();
    int32_t n1, n2, n3, n4, n5;
    d.GetElementNum(-1, -1, n1, n2, n3, n4, n5);
    EXPECT_EQ(n1, 1);
    EXPECT_EQ(n2, 0);
    EXPECT_EQ(n3, 1);
    EXPECT_EQ(n5, 1);
    d.GetMinMaxZahyo();
    EXPECT_EQ(ExtMaxX, 3); // neither the arc nor the second point
    d.MoveEntALL(1, 1);
    // The counted point goes from 3 to 4 by the move and to 8 by the scaling. The arc and the
    // second point keep their coordinates.
    d.ScaleEntALL(0, 0, 2);
    EXPECT_EQ(d.EntArc[0].x, 5);
    EXPECT_EQ(d.EntTen[1].x, 1e6f);
    EXPECT_EQ(d.EntTen[0].x, 8);
    EXPECT_EQ(d.EntLine[0].x2, 6);
}

// ---- moving and scaling

TEST_F(JwkDoc, MoveIsInWorldUnits) {
    TJwkData d;
    d.Enthd.scale = 50;
    d.AddEntLine(0, 0, 1, 1, 0, 0.1, 0, 10, 20);
    d.AddEntArc(0, 0, 1, 1, 0, 5, 6, 7, 0.5, 10, 20, 30);
    d.AddEntTen(0, 0, 1, 0, -1, -2);
    d.AddEntMoji(0, 0, 3, 0, 1, 2, 3, 4, u"m");
    d.AddEntPost();
    // World distances are multiplied by the scale of 50 before they are added, so stored x grows
    // by 50 and y falls by 25. Radius, flattening and angles do not depend on position and stay.
    d.MoveEntALL(1, -0.5);
    EXPECT_EQ(d.EntLine[0],
              (TEntJwcLine{static_cast<float>(double(0.1f) + 50), -25, 60, -5, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(d.EntArc[0], (TEntJwcArc2{55, -19, 7, 0.5f, 10, 20, 30, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(d.EntTen[0].x, 49);
    EXPECT_EQ(d.EntTen[0].y, -27);
    EXPECT_EQ(d.EntMoji[0].x1, 51);
    EXPECT_EQ(d.EntMoji[0].y2, -21);
    EXPECT_EQ(d.EntMoji[0].no, 3);
}

TEST_F(JwkDoc, ScaleIsAboutACentreInStoredUnits) {
    TJwkData d;
    d.Enthd.scale = 50; // not applied to the centre
    d.AddEntLine(0, 0, 1, 1, 0, 0, 0, 10, 20);
    d.AddEntArc(0, 0, 1, 1, 0, 12, 14, 3, 0.5, 10, 20, 30);
    d.AddEntTen(0, 0, 1, 0, 10, 10);
    d.AddEntMoji(0, 0, 3, 0, 11, 9, 13, 9, u"m");
    d.AddEntPost();
    // Each coordinate becomes centre + (value - centre) * factor: y 20 gives 10 + 10 * 2 = 30. The
    // radius is only multiplied, while flattening and angles stay.
    d.ScaleEntALL(10, 10, 2);
    EXPECT_EQ(d.EntLine[0], (TEntJwcLine{-10, -10, 10, 30, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(d.EntArc[0], (TEntJwcArc2{14, 18, 6, 0.5f, 10, 20, 30, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(d.EntTen[0].x, 10);
    EXPECT_EQ(d.EntMoji[0].x1, 12);
    EXPECT_EQ(d.EntMoji[0].x2, 16);
    EXPECT_EQ(d.EntMoji[0].y1, 8);
    // A negative factor mirrors and leaves a negative radius; a huge one overflows to infinity.
    d.ScaleEntALL(0, 0, -1);
    EXPECT_EQ(d.EntArc[0].r, -6);
    EXPECT_EQ(d.EntLine[0].x1, 10);
    d.ScaleEntALL(0, 0, 1e300);
    EXPECT_EQ(d.EntArc[0].r, -std::numeric_limits<float>::infinity());
}

// ---- single precision and the fixed-point fields

TEST(OldFormatFields, SingleConversionRoundsAndOverflowsToInfinity) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(ToSingle(0.1), 0.1f);
    EXPECT_EQ(ToSingle(1e300), inf);
    EXPECT_EQ(ToSingle(-1e300), -inf);
    // Just under half a step above FLT_MAX, so it rounds down. The next value is exactly half a
    // step above, and that tie goes to infinity.
    EXPECT_EQ(ToSingle(double(FLT_MAX) * (1 + 0x1p-25)), FLT_MAX);
    EXPECT_EQ(ToSingle(0x1.ffffffp+127), inf);
    EXPECT_EQ(ToSingle(-0x1.fffffep+127), -FLT_MAX);
    EXPECT_EQ(ToSingle(1e4000L), inf);
    EXPECT_EQ(ToSingle(1.0L + 0x1p-24L), 1.0f); // a tie goes to even
    EXPECT_TRUE(std::isnan(ToSingle(std::nan(""))));
    EXPECT_TRUE(std::signbit(ToSingle(-0.0)));
}

TEST(OldFormatFields, FixedPointFields) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Flat {
        float h;
        uint16_t field;
    };
    for (const Flat c :
         {Flat{0.5f, 5000}, Flat{1, 10000}, Flat{0, 0}, Flat{7, 4464}, Flat{-0.5f, 60536},
          Flat{1e30f, 0}, Flat{inf, 0}, Flat{std::nanf(""), 0}}) {
        EXPECT_EQ(JwcFlatteningField(c.h), c.field) << c.h;
    }
    struct Angle {
        float deg;
        int32_t field;
    };
    for (const Angle c :
         {Angle{90, 90 * 65536}, Angle{-45, -45 * 65536}, Angle{0x1p-17f, 0}, // 0.5 to even
          Angle{3 * 0x1p-17f, 2}, Angle{5 * 0x1p-17f, 2}, Angle{-3 * 0x1p-17f, -2},
          Angle{32768, std::numeric_limits<int32_t>::max()},
          Angle{-32768, std::numeric_limits<int32_t>::min()},
          Angle{1e10f, std::numeric_limits<int32_t>::max()},
          Angle{inf, std::numeric_limits<int32_t>::max()},
          Angle{-inf, std::numeric_limits<int32_t>::min()}, Angle{std::nanf(""), 0}}) {
        EXPECT_EQ(JwcAngleField(c.deg), c.field) << c.deg;
    }
    EXPECT_EQ(JwcFlatteningValue(5000), 0.5f);
    EXPECT_EQ(JwcAngleValue(90 * 65536), 90.0f);
    EXPECT_EQ(JwcAngleValue(1), 0x1p-16f);
}

TEST(OldFormatFields, SplitParaText) {
    struct Case {
        Text text;
        int32_t count;
        std::vector<Text> items;
    };
    // The result has exactly count items: surplus ones are dropped and missing ones become "0". An
    // empty item between commas stays empty, but nothing after a last comma counts as missing.
    // Spaces are kept.
    const Case cases[] = {
        {u"1,2,3", 3, {u"1", u"2", u"3"}}, {u"1,2", 4, {u"1", u"2", u"0", u"0"}},
        {u"1,2,3,4", 2, {u"1", u"2"}},     {u"1,,3", 3, {u"1", u"", u"3"}},
        {u"1,2,", 3, {u"1", u"2", u"0"}},  {u"", 2, {u"", u"0"}},
        {u" a , b", 2, {u" a ", u" b"}},   {u"1,2", 0, {}},
    };
    for (const Case& c : cases) {
        // Filled beforehand to show that old contents are replaced, even when the count is 0.
        std::vector<Text> para{u"stale"};
        SplitJwcParaText(c.text, c.count, para);
        EXPECT_EQ(para, c.items);
    }
}

} // namespace
} // namespace tarnuk
