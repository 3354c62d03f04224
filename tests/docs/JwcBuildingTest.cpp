/*
 * Builds TJwcData documents in memory and checks the records, extents, counts, moves and scalings
 * made on them; no file is read or written. The Add calls turn wide arguments into packed bytes
 * and single-precision numbers and append them to arrays with spare room, until AddEntPost cuts
 * the arrays and puts their lengths in the header. The extents walk those header counts, so a
 * document has to be closed before GetMinMaxZahyo. Virtual points differ: they are numbered from 1
 * and counted in the header at once. Extents are kept both in the document and in the shared Ext
 * values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/JwcTypes.h"
#include "core/SharedState.h"
#include "docs/JwcData.h"

namespace tarnuk {
namespace {

// Googletest makes a new fixture, and so a new d, for each test; the shared defaults are set
// first, then the document's.
class JwcBuild : public ::testing::Test {
protected:
    void SetUp() override {
        InitJwcDefaults();
        d.DataDefaultSet();
    }
    TJwcData d;
};

// The layer byte holds group * 16 + layer, and either part falls to 0 outside 0..15: 3 and 5 give
// 0x35, 16 and -1 give 0. Of colour and line type the low byte counts, so 0x105 gives 5 and 0x10B
// gives 11. The colours 0, 7 and -1 become 1, and so do the line types 0, 10 and 19.
TEST_F(JwcBuild, LayersColoursAndLineTypesAreChecked) {
    struct Case {
        int32_t lg, ly, co, tp;
        uint8_t lay, col, typ;
    };
    const Case cases[] = {
        {3, 5, 2, 4, 0x35, 2, 4}, {16, -1, 7, 10, 0, 1, 1},       {15, 15, 6, 18, 0xFF, 6, 18},
        {-1, 16, 0, 0, 0, 1, 1},  {0, 0, 0x105, 0x10B, 0, 5, 11}, {2, 3, 1, 19, 0x23, 1, 1},
        {0, 0, -1, 9, 0, 1, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lg << " " << c.ly << " " << c.co << " " << c.tp);
        TJwcData doc;
        ASSERT_TRUE(doc.AddEntLine(c.lg, c.ly, c.co, c.tp, 0, 1, 2, 3, 4));
        ASSERT_TRUE(doc.AddEntArc(c.lg, c.ly, c.co, c.tp, 0, 1, 2, 3, 0.5, 10, 20, 30));
        ASSERT_TRUE(doc.AddEntTen(c.lg, c.ly, c.co, 0, 1, 2));
        ASSERT_TRUE(doc.AddEntMoji(c.lg, c.ly, 1, 0, 1, 2, 3, 4, u"s"));
        EXPECT_EQ(doc.EntLine[0], (TEntJwcLine{1, 2, 3, 4, c.typ, c.col, c.lay, 0, 0, 0}));
        EXPECT_EQ(doc.EntArc[0],
                  (TEntJwcArc2{1, 2, 3, 0.5f, 10, 20, 30, c.typ, c.col, c.lay, 0, 0, 0}));
        EXPECT_EQ(doc.EntTen[0], (TEntJwcTen{1, 2, c.lay, c.col, 0, 0}));
        EXPECT_EQ(doc.EntMoji[0].lay, c.lay);
    }
}

// The argument fl is a set of bits that each builder spreads over its own flag bytes. The same bit
// lands in different places: 0x002 sets 0x20 in flg3 of a line, 0x40 in flg2 of an arc, and bits
// in both flg1 and flg2 of a text.
TEST_F(JwcBuild, FlagBitsOfEachBuilder) {
    struct Case {
        int32_t fl;
        uint8_t line2, line3, arc2, moji1, moji2, ten1;
    };
    // 0x400 is mapped to nothing. The last row, with all bits set, is the union of the rows above
    // it: for moji2, 0x40, 0x01, 0x02, 0x04, 0x10 and 0x80 add up to 0xD7.
    const Case cases[] = {
        {0x001, 0x20, 0, 0x20, 0, 0, 0x20},
        {0x002, 0, 0x20, 0x40, 0x10, 0x40, 0x40},
        {0x004, 0x40, 0, 0, 0x20, 0, 0},
        {0x008, 0x80, 0, 0, 0x40, 0, 0},
        {0x010, 0, 0x90, 0x80, 0x80, 0, 0x80},
        {0x020, 0, 0x40, 0, 0, 0x01, 0},
        {0x040, 0, 0, 0, 0, 0x02, 0},
        {0x080, 0, 0, 0, 0, 0x04, 0},
        {0x100, 0, 0, 0, 0, 0x10, 0},
        {0x200, 0, 0, 0, 0, 0x80, 0},
        {0x400, 0, 0, 0, 0, 0, 0},
        {-1, 0xE0, 0xF0, 0xE0, 0xF0, 0xD7, 0xE0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fl);
        TJwcData doc;
        ASSERT_TRUE(doc.AddEntLine(0, 0, 1, 1, c.fl, 0, 0, 1, 1));
        ASSERT_TRUE(doc.AddEntArc(0, 0, 1, 1, c.fl, 0, 0, 1, 1, 0, 90, 0));
        ASSERT_TRUE(doc.AddEntMoji(0, 0, 1, c.fl, 0, 0, 1, 0, u""));
        ASSERT_TRUE(doc.AddEntTen(0, 0, 1, c.fl, 0, 0));
        EXPECT_EQ(doc.EntLine[0].flg1, 0);
        EXPECT_EQ(doc.EntLine[0].flg2, c.line2);
        EXPECT_EQ(doc.EntLine[0].flg3, c.line3);
        EXPECT_EQ(doc.EntArc[0].flg1, 0);
        EXPECT_EQ(doc.EntArc[0].flg2, c.arc2);
        EXPECT_EQ(doc.EntArc[0].flg3, 0);
        EXPECT_EQ(doc.EntMoji[0].flg1, c.moji1);
        EXPECT_EQ(doc.EntMoji[0].flg2, c.moji2);
        EXPECT_EQ(doc.EntTen[0].flg1, c.ten1);
        EXPECT_EQ(doc.EntTen[0].flg2, 0);
    }
}

TEST_F(JwcBuild, TextTypesOutsideOneToTenBecomeTen) {
    for (int32_t mn : {0, 11, -1, 256}) {
        ASSERT_TRUE(d.AddEntMoji(0, 0, mn, 0, 0, 0, 1, 0, u"x"));
        // The array has spare entries after the last text, so the newest one is found by mojiN and
        // not by the array's end.
        EXPECT_EQ(d.EntMoji[static_cast<size_t>(d.mojiN - 1)].no, 10) << mn;
    }
    ASSERT_TRUE(d.AddEntMoji(0, 0, 1, 0, 0.1, 0, 1, 0, u"^@BM%temp%a"));
    const TEntJwcMoji2& m = d.EntMoji[4];
    EXPECT_EQ(m.no, 1);
    EXPECT_EQ(m.p, 0);
    EXPECT_EQ(m.s, u"^@BM%temp%a"); // cleaned only when written
    EXPECT_EQ(m.x1, 0.1f);
}

TEST_F(JwcBuild, ArraysGrowBy200AndAddEntPostCutsThem) {
    struct Step {
        int32_t added;
        size_t length;
    };
    // Room grows in steps of 200 and only when it is needed: the 200th record still fits, the
    // 201st makes 400.
    const Step steps[] = {{1, 200}, {200, 200}, {201, 400}, {400, 400}, {401, 600}};
    int32_t added = 0;
    for (const Step& s : steps) {
        while (added < s.added) {
            // x1 carries the running number, so the check of record 400 further down shows that it
            // landed in its slot and survived the cut.
            ASSERT_TRUE(d.AddEntLine(0, 0, 1, 1, 0, added, 0, 0, 0));
            ASSERT_TRUE(d.AddEntArc(0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 360, 0));
            ASSERT_TRUE(d.AddEntMoji(0, 0, 1, 0, 0, 0, 1, 0, u""));
            ASSERT_TRUE(d.AddEntTen(0, 0, 1, 0, 0, 0));
            ++added;
        }
        EXPECT_EQ(d.EntLine.size(), s.length) << s.added;
        EXPECT_EQ(d.EntArc.size(), s.length);
        EXPECT_EQ(d.EntMoji.size(), s.length);
        EXPECT_EQ(d.EntTen.size(), s.length);
    }
    d.Enthd.vtenCount = 3;
    d.myMinWx = 5;
    ASSERT_TRUE(d.AddEntPost());
    for (size_t n : {d.EntLine.size(), d.EntArc.size(), d.EntMoji.size(), d.EntTen.size()})
        EXPECT_EQ(n, 401u);
    EXPECT_EQ(d.Enthd.lineCount, 401);
    EXPECT_EQ(d.Enthd.arcCount, 401);
    EXPECT_EQ(d.Enthd.mojiCount, 401);
    EXPECT_EQ(d.Enthd.tenCount, 401);
    EXPECT_EQ(d.Enthd.vtenCount, 3);
    EXPECT_EQ(d.myMinWx, 5);
    EXPECT_EQ(d.EntLine[400].x1, 400.0f);

    // AddEntPre makes room for 200 more of each; adding then needs no growth.
    ASSERT_TRUE(d.AddEntPre());
    EXPECT_EQ(d.EntLine.size(), 601u);
    EXPECT_EQ(d.EntMoji.size(), 601u);
    ASSERT_TRUE(d.AddEntLine(0, 0, 1, 1, 0, 0, 0, 0, 0));
    EXPECT_EQ(d.EntLine.size(), 601u);
}

TEST_F(JwcBuild, AddingAfterTheArraysWereCutStillWorks) {
    ASSERT_TRUE(d.AddEntLine(0, 0, 1, 1, 0, 1, 1, 2, 2));
    ASSERT_TRUE(d.AddEntPost());
    ASSERT_EQ(d.EntLine.size(), 1u);
    // Without AddEntPre the array has no room for the record: it is made.
    ASSERT_TRUE(d.AddEntLine(0, 0, 1, 1, 0, 3, 3, 4, 4));
    EXPECT_EQ(d.lineN, 2);
    EXPECT_EQ(d.EntLine[1].x1, 3.0f);
    EXPECT_EQ(d.EntLine[0].x1, 1.0f);
}

TEST_F(JwcBuild, VirtualPointsFillEntriesOneToHundred) {
    for (int32_t i = 1; i <= 100; ++i) {
        ASSERT_TRUE(d.AddEntVten(i % 16, 15, i, -i)) << i;
        EXPECT_EQ(d.Enthd.vtenCount, i);
    }
    // Group and layer share one byte: for point 100 the group is 100 % 16 = 4, which gives 4 * 16
    // + 15 = 79.
    EXPECT_EQ(d.EntVten[100], (TEntJwcVten{100, -100, 4 * 16 + 15}));
    EXPECT_EQ(d.EntVten[0], TEntJwcVten{});
    // Entries 1 to 100 are taken by now, so the next point is refused and the count stays as it
    // was.
    EXPECT_FALSE(d.AddEntVten(0, 0, 1, 1));
    EXPECT_EQ(d.Enthd.vtenCount, 100);
    // Layers outside 0..15 become 0.
    d.Enthd.vtenCount = 0;
    ASSERT_TRUE(d.AddEntVten(16, -1, 0.1, 2));
    EXPECT_EQ(d.EntVten[1], (TEntJwcVten{0.1f, 2, 0}));

    struct Case {
        int32_t count;
        size_t table;
        bool ok;
        int32_t after;
    };
    // The count is set by hand, so the builder has to judge count and table length together. With
    // 5 in use the new number is 6, which needs a table of 7 entries. A count below 0 is taken as
    // 0. The largest int32_t must be refused before 1 is added, as that sum would overflow.
    const Case cases[] = {
        {0, 0, false, 0}, // an emptied document has no table
        {5, 6, false, 5}, // no entry 6
        {5, 7, true, 6},
        {-3, 101, true, 1}, // none in use: the point becomes number 1
        {std::numeric_limits<int32_t>::max(), 101, false, std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        TJwcData doc;
        doc.EntVten.resize(c.table);
        doc.Enthd.vtenCount = c.count;
        EXPECT_EQ(doc.AddEntVten(1, 2, 3, 4), c.ok);
        EXPECT_EQ(doc.Enthd.vtenCount, c.after);
        if (c.ok) {
            EXPECT_EQ(doc.EntVten[static_cast<size_t>(c.after)], (TEntJwcVten{3, 4, 0x12}));
        }
        if (c.table) {
            EXPECT_EQ(doc.EntVten[0], TEntJwcVten{});
        }
    }
}

struct Box {
    double minX, minY, maxX, maxY;
};

// Checks the shared Ext values within tol and the document's copies against them exactly. With tol
// 0 the first check is exact as well.
void ExpectBox(const TJwcData& doc, const Box& b, double tol = 0) {
    EXPECT_NEAR(ExtMinX, b.minX, tol);
    EXPECT_NEAR(ExtMinY, b.minY, tol);
    EXPECT_NEAR(ExtMaxX, b.maxX, tol);
    EXPECT_NEAR(ExtMaxY, b.maxY, tol);
    EXPECT_EQ(doc.myMinWx, ExtMinX);
    EXPECT_EQ(doc.myMinWy, ExtMinY);
    EXPECT_EQ(doc.myMaxWx, ExtMaxX);
    EXPECT_EQ(doc.myMaxWy, ExtMaxY);
}

TEST_F(JwcBuild, ExtentsByWhatTheDocumentHolds) {
    const double s10 = std::sin(10 * M_PI / 180) * 10;
    struct Case {
        const char* name;
        void (*fill)(TJwcData&);
        Box before;
        Box after;
        double tol;
    };
    // Each case presets the shared box, because a document that starts no box of its own goes on
    // from the earlier values. The tilted circle has half axes 10 and 5; turned by 90 degrees they
    // swap, so x reaches 5 to each side of 1 and y 10 to each side of 2. A box of a single point
    // is widened by 10 to each side: x 3 becomes -7 to 13.
    const Case cases[] = {
        {"whole circle",
         [](TJwcData& x) { x.AddEntArc(0, 0, 1, 1, 0, 0, 0, 10, 0.5, 0, 360, 0); },
         {-99, -99, 99, 99},
         {-10, -5, 10, 5},
         1e-6},
        // The two ends and the point at 0 degrees, none of 90, 180, 270.
        {"arc over 0",
         [](TJwcData& x) { x.AddEntArc(0, 0, 1, 1, 0, 0, 0, 10, 1, 350, 10, 0); },
         {-99, -99, 99, 99},
         {0, -s10, 10, s10}, // the centre started the box
         1e-5},
        {"tilted circle",
         [](TJwcData& x) { x.AddEntArc(0, 0, 1, 1, 0, 1, 2, 10, 0.5, 0, 360, 90); },
         {-99, -99, 99, 99},
         {-4, -8, 6, 12},
         1e-5},
        {"one point",
         [](TJwcData& x) { x.AddEntTen(0, 0, 1, 0, 3, 4); },
         {-99, -99, 99, 99},
         {-7, -6, 13, 14},
         0},
        // The box starts at virtual point 1; entry 0 and entries past the count are none.
        {"virtual points only",
         [](TJwcData& x) {
             x.EntVten[0] = {100, 100, 0};
             x.AddEntVten(0, 0, 1, 1);
             x.AddEntVten(0, 0, 5, -2);
             x.EntVten[3] = {-100, -100, 0};
         },
         {-99, -99, 99, 99},
         {1, -2, 5, 1},
         0},
        {"line starts it",
         [](TJwcData& x) {
             x.AddEntLine(0, 0, 1, 1, 0, 1, 2, 3, 4);
             x.AddEntTen(0, 0, 1, 0, -1, -1);
             // Start and end coincide, so this text is not counted; otherwise maxX would be 7
             // instead of 3.
             x.AddEntMoji(0, 0, 1, 0, 7, 7, 7, 7, u"degenerate");
             x.AddEntMoji(0, 0, 1, 0, 0, 8, 1, 8, u"");
         },
         {-99, -99, 99, 99},
         {-1, -1, 3, 8},
         0},
        // A degenerate first text starts nothing: the box grows from what it held.
        {"degenerate first text",
         [](TJwcData& x) {
             x.AddEntMoji(0, 0, 1, 0, 0, 0, 0, 0, u"");
             x.AddEntMoji(0, 0, 1, 0, 1, 1, 200, 2, u"");
         },
         {-50, -50, 50, 50},
         {-50, -50, 200, 50},
         0},
        // Nothing at all: the previous values, widened when they are one point.
        {"empty", [](TJwcData&) {}, {5, 5, 5, 5}, {-5, -5, 15, 15}, 0},
        {"empty box", [](TJwcData&) {}, {1, 2, 3, 4}, {1, 2, 3, 4}, 0},
        // Beyond +-5e11 a point is ignored; the box is clamped to +-1e8.
        {"guard and clamp",
         [](TJwcData& x) {
             x.AddEntLine(0, 0, 1, 1, 0, -1e9, 2, 1e9, 3);
             // Only the end at 1e12 is dropped; the other end at 1, 1 counts and gives the lower y
             // of 1.
             x.AddEntLine(0, 0, 1, 1, 0, 1e12, 0, 1, 1);
         },
         {-99, -99, 99, 99},
         {-1e8, 1, 1e8, 3},
         0},
        // Non-finite angles and positions take part in nothing and end.
        {"not finite",
         [](TJwcData& x) {
             // The centre 0, 0 still counts, which is where the lower corner of the expected box
             // comes from; only the angles are unusable.
             x.AddEntArc(0, 0, 1, 1, 0, 0, 0, 1, 1, NAN, 10, 0);
             x.AddEntArc(0, 0, 1, 1, 0, 0, 0, 1, 1, 0, INFINITY, 0);
             x.AddEntArc(0, 0, 1, 1, 0, 0, 0, 1, 1, -INFINITY, 1e30, NAN);
             x.AddEntTen(0, 0, 1, 0, NAN, 3);
             x.AddEntTen(0, 0, 1, 0, 4, 5);
         },
         {-99, -99, 99, 99},
         {0, 0, 4, 5},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TJwcData doc;
        doc.DataDefaultSet();
        c.fill(doc);
        doc.AddEntPost();
        ExtMinX = c.before.minX;
        ExtMinY = c.before.minY;
        ExtMaxX = c.before.maxX;
        ExtMaxY = c.before.maxY;
        doc.GetMinMaxZahyo();
        ExpectBox(doc, c.after, c.tol);
    }
}

TEST_F(JwcBuild, ExtentsWalkTheHeaderCountsWithinTheArrays) {
    d.AddEntLine(0, 0, 1, 1, 0, 0, 0, 1, 1);
    d.AddEntLine(0, 0, 1, 1, 0, 50, 50, 60, 60);
    d.AddEntPost();
    d.Enthd.lineCount = 1; // the second line is not walked
    d.GetMinMaxZahyo();
    ExpectBox(d, {0, 0, 1, 1});
    d.Enthd.lineCount = 1000; // more than the array: the walk stops at the array
    d.Enthd.vtenCount = 1000;
    d.GetMinMaxZahyo();
    ExpectBox(d, {0, 0, 60, 60});
    // Negative counts walk nothing, as in an empty document, so the preset point 0, 0 is widened
    // by 10.
    d.Enthd.lineCount = -4;
    d.Enthd.vtenCount = -4;
    ExtMinX = ExtMinY = ExtMaxX = ExtMaxY = 0;
    d.GetMinMaxZahyo();
    ExpectBox(d, {-10, -10, 10, 10});
}

TEST_F(JwcBuild, PaperSizeOfTheHeaderCode) {
    struct Case {
        int32_t psize;
        double w, h;
    };
    // Code -7 is answered with the same size as code 6, so a code out of range still yields a
    // usable sheet.
    for (const Case& c :
         {Case{6, 1189, 841}, Case{12, 10000, 7073}, Case{3, 420, 297}, Case{-7, 1189, 841}}) {
        d.Enthd.psize = c.psize;
        double w = 0, h = 0;
        d.GetPaperSize(w, h);
        EXPECT_EQ(w, c.w) << c.psize;
        EXPECT_EQ(h, c.h) << c.psize;
    }
}

TEST_F(JwcBuild, CountsByLayerColourAndType) {
    d.AddEntLine(1, 2, 3, 4, 0, 0, 0, 1, 1);
    d.AddEntLine(1, 3, 3, 5, 0, 0, 0, 1, 1);
    d.AddEntLine(2, 2, 4, 4, 0, 0, 0, 1, 1);
    d.AddEntArc(1, 2, 3, 4, 0, 0, 0, 1, 1, 0, 90, 0);
    d.AddEntArc(0, 0, 4, 4, 0, 0, 0, 1, 1, 0, 90, 0);
    d.AddEntTen(1, 2, 3, 0, 0, 0);
    d.AddEntTen(1, 2, 4, 0, 0, 0);
    d.AddEntTen(5, 5, 4, 0, 0, 0);
    d.AddEntMoji(1, 2, 4, 0, 0, 0, 1, 0, u"");
    d.AddEntMoji(2, 3, 5, 0, 0, 0, 1, 0, u"");
    d.AddEntVten(1, 2, 0, 0);
    d.AddEntVten(1, 3, 0, 0);
    d.AddEntVten(2, 2, 0, 0);
    // 0x12 is group 1, layer 2, a pair asked for below, so a wrongly counted entry would raise the
    // expected 1.
    d.EntVten[0].lay = 0x12; // entry 0 is no virtual point
    d.EntVten[4].lay = 0x12; // past the count
    d.AddEntPost();
    // Spare entries past the counts are never counted.
    d.EntLine.resize(10, TEntJwcLine{0, 0, 0, 0, 4, 3, 0x12, 0, 0, 0});

    struct Case {
        int which; // 0 by layer, 1 by colour, 2 by type
        int32_t a, b;
        // In the order of the out parameters: lines, arcs, points, virtual points, texts.
        int32_t n[5];
    };
    // -1 stands for any group or any layer. By colour, texts and virtual points report 0; by type,
    // points and virtual points do. Type 4 finds two lines and two arcs by line type and one text
    // by text type.
    const Case cases[] = {
        {0, -1, -1, {3, 2, 3, 3, 2}},
        {0, 1, 2, {1, 1, 2, 1, 1}},
        {0, 1, -1, {2, 1, 2, 2, 1}},
        {0, -1, 2, {2, 1, 2, 2, 1}},
        {0, 5, 5, {0, 0, 1, 0, 0}},
        {0, 7, -1, {0, 0, 0, 0, 0}},
        {1, 3, 0, {2, 1, 1, 0, 0}},
        {1, 4, 0, {1, 1, 2, 0, 0}},
        {1, 9, 0, {0, 0, 0, 0, 0}},
        // By type: lines and arcs by line type, texts by text type, never points.
        {2, 4, 0, {2, 2, 0, 0, 1}},
        {2, 5, 0, {1, 0, 0, 0, 1}},
        {2, 1, 0, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.which << " " << c.a << " " << c.b);
        // -9 reveals an output that was not written, even where 0 is expected.
        int32_t n[5] = {-9, -9, -9, -9, -9};
        if (c.which == 0) d.GetElementNum(c.a, c.b, n[0], n[1], n[2], n[3], n[4]);
        if (c.which == 1) d.GetElementCNum(c.a, n[0], n[1], n[2], n[3], n[4]);
        if (c.which == 2) d.GetElementTNum(c.a, n[0], n[1], n[2], n[3], n[4]);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(n[k], c.n[k]) << k;
    }
}

TEST_F(JwcBuild, MovingFormsEachSumInExtendedPrecision) {
    d.AddEntLine(0, 0, 1, 1, 0, 1, 2, 3, 4);
    d.AddEntArc(0, 0, 1, 1, 0, 1, 2, 3, 0.5, 10, 20, 30);
    d.AddEntMoji(0, 0, 1, 0, 1, 2, 3, 4, u"t");
    d.AddEntTen(0, 0, 1, 0, 1, 2);
    d.AddEntVten(0, 0, 1, 2);
    d.EntVten[0] = {1, 2, 0};
    d.EntVten[2] = {1, 2, 0}; // past the count
    d.AddEntPost();
    // 1 + 2^-24 + 2^-60 lies just above the midpoint between 1 and the next single: kept in
    // extended precision it rounds up, in double it would be the midpoint and round to 1.
    const double dx = 0x1p-24 + 0x1p-60;
    d.MoveEntALL(dx, 10);
    const float up = 1.0f + 0x1p-23f;
    // x2 stays 3: singles just above 3 are 2^-22 apart, so a dx of about 2^-24 is less than half a
    // step and is rounded away.
    EXPECT_EQ(d.EntLine[0], (TEntJwcLine{up, 12, 3, 14, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(d.EntArc[0], (TEntJwcArc2{up, 12, 3, 0.5f, 10, 20, 30, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(d.EntMoji[0].x1, up);
    EXPECT_EQ(d.EntMoji[0].y2, 14.0f);
    EXPECT_EQ(d.EntTen[0].x, up);
    EXPECT_EQ(d.EntVten[1], (TEntJwcVten{up, 12, 0}));
    EXPECT_EQ(d.EntVten[0], (TEntJwcVten{1, 2, 0}));
    EXPECT_EQ(d.EntVten[2], (TEntJwcVten{1, 2, 0}));
    // Beyond the single range a sum becomes an infinity, not undefined.
    d.MoveEntALL(1e300, -1e300);
    EXPECT_EQ(d.EntLine[0].x1, INFINITY);
    EXPECT_EQ(d.EntLine[0].y1, -INFINITY);
}

TEST_F(JwcBuild, ScalingMirrorsWithANegativeFactor) {
    d.AddEntLine(0, 0, 1, 1, 0, 1, 2, 3, 4);
    d.AddEntArc(0, 0, 1, 1, 0, 1, 2, 3, 0.5, 10, 20, 30);
    d.AddEntMoji(5, 0, 7, 0, 1, 2, 3, 4, u"t");
    d.AddEntTen(0, 0, 1, 0, 1, 2);
    d.AddEntVten(0, 0, 3, 4);
    d.AddEntPost();
    // The first two arguments are the fixed point and the third is the factor: y 2 becomes 1 + (2
    // - 1) * -1 = 0 and y 4 becomes -2. The radius is multiplied too and so turns negative, while
    // flatness and angles stay.
    d.ScaleEntALL(1, 1, -1);
    EXPECT_EQ(d.EntLine[0], (TEntJwcLine{1, 0, -1, -2, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(d.EntArc[0], (TEntJwcArc2{1, 0, -3, 0.5f, 10, 20, 30, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(d.EntMoji[0].x1, 1.0f);
    EXPECT_EQ(d.EntMoji[0].y2, -2.0f);
    EXPECT_EQ(d.EntMoji[0].no, 7);
    EXPECT_EQ(d.EntTen[0].y, 0.0f);
    EXPECT_EQ(d.EntVten[1], (TEntJwcVten{-1, -2, 0}));
    // Works on the result of the first call: the radius goes from -3 to -1.5 and x2 from -1 to
    // -0.5.
    d.ScaleEntALL(0, 0, 0.5);
    EXPECT_EQ(d.EntArc[0].r, -1.5f);
    EXPECT_EQ(d.EntLine[0].x2, -0.5f);
    EXPECT_EQ(d.EntVten[1].y, -1.0f);
}

} // namespace
} // namespace tarnuk
