// The four conversions of the old formats on their one driver: the same tables of rounding,
// snapping and dropping run through each, with the differences each conversion has.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "ConvertFixture.h"
#include "convert/EntityBuilders.h"
#include "convert/JwTrans.h"
#include "convert/OldToArchive.h"
#include "core/JwcTypes.h"
#include "core/JwwTypes.h"
#include "core/Numbers.h"
#include "docs/JcfData.h"
#include "docs/JwcData.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"
#include "docs/JwwData.h"

namespace tarnuk {
namespace {

// Builds small source documents in memory, converts them and compares the target's entity lists,
// headers and written bytes with worked values. Each TConversion row names a source, a target and
// whether the last rounding applies, and every OldConversion test runs once per row; the
// Conversions tests cover what only some conversions or the bare driver do. Both fixtures load the
// format defaults and hook their four documents to one TJwTrans before anything is converted.
// Settings and the curve counter stay in that object between runs of a test, so loops over cases
// empty the source and often set the options again.
struct TConversion {
    const char* name;
    bool fromJwk;
    bool toJws;
    // Every coordinate but radii ends on a multiple of 1e-12 (which also turns -0 into +0).
    bool finalE12;
};

const TConversion kConversions[] = {
    {"JwkToJws", true, true, false},
    {"JwkToJcf", true, false, false},
    {"JwcToJcf", false, false, false},
    {"JwcToJws", false, true, true},
};

// GoogleTest finds this overload by argument-dependent lookup; without it a failing parameter
// would be printed as raw bytes.
void PrintTo(const TConversion& c, std::ostream* os) {
    *os << c.name;
}

// -0 and +0 compare equal, so an EXPECT_EQ against 0 cannot tell them apart and the sign bit has
// to be read.
bool IsNegZero(double v) {
    return v == 0 && std::signbit(v);
}

class OldConversion : public ::testing::TestWithParam<TConversion> {
protected:
    void SetUp() override {
        InitJwcDefaults();
        InitJwwDefaults();
        jwc.DataDefaultSet(); // the tables at their full lengths
        t.P_JWK = &jwk;
        t.P_JWC = &jwc;
        t.P_JWS = &jws;
        t.P_JCF = &jcf;
        Settings(6, 0, 0, 6);
    }

    const TConversion& C() const { return GetParam(); }

    // keta is the number of decimals of the grid; marume 0 rounds halves away from zero and 1
    // truncates; lzero 1 keeps what has shrunk to nothing; seido gives the snap tolerance in
    // decimals, so 3 straightens a line that is off by 0.0004.
    void Settings(int32_t keta, int32_t marume, int32_t lzero, int32_t seido) {
        t.SetKeta(keta);
        t.SetMarume(marume);
        t.SetLenZero(lzero);
        t.SetSeido(seido);
    }

    // Calls f with the conversion's source document.
    template <class F>
    void Source(F&& f) {
        // Both calls are compiled whatever the row says, so f must be a generic lambda whose body
        // is valid for TJwkData and TJwcData alike.
        if (C().fromJwk)
            f(jwk);
        else
            f(jwc);
    }
    // The builders add to what is already there, so a case loop that skips this would see the
    // entities of earlier cases. The .jwc tables are filled again because emptying alone leaves a
    // source without its text types. The settings of t are not touched.
    void ClearSource() {
        jwk.DataInit();
        jwc.DataInit();
        jwc.DataDefaultSet();
    }

    // The four conditions exclude each other, so exactly one conversion runs. It reads the
    // document that Source filled and writes the one that Out reads.
    void Run() {
        if (C().fromJwk && C().toJws) t.JWKtoJWSobj();
        if (C().fromJwk && !C().toJws) t.JWKtoJCFobj();
        if (!C().fromJwk && !C().toJws) t.JWCtoJCFobj();
        if (!C().fromJwk && C().toJws) t.JWCtoJWSobj();
    }
    TEntityLists Out() { return C().toJws ? jws.Entities() : jcf.Entities(); }
    // A coordinate as the conversion leaves it.
    double Coord(double v) const { return C().finalE12 ? RoundE12(v) : v; }

    TJwTrans t;
    TJwkData jwk;
    TJwcData jwc;
    TJwsData jws;
    TJcfData jcf;
};

// The row's name becomes the end of the test name, as in
// Each/OldConversion.ImageReferences/JwkToJws, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Each, OldConversion, ::testing::ValuesIn(kConversions),
                         [](const auto& info) { return std::string(info.param.name); });

// A line is snapped, put on the grid and then tested for having collapsed to a point. A collapsed
// line survives if lzero is 1 or if its source extent is at least half a grid step, and then it
// keeps its ungridded ends, on multiples of 1e-12 in every conversion.
TEST_P(OldConversion, LinesRoundSnapAndDrop) {
    struct Case {
        const char* what;
        int32_t keta, marume, lzero, seido;
        float x1, y1, x2, y2;
        bool kept;
        double ex1, ey1, ex2, ey2;
    };
    // Worked at 6 digits, where half a step is 0.0000005: ends at 0 and 0.0000004 both round to 0
    // and the extent is too short, so the line goes; ends at 0.0000004 and -0.0000004 also round
    // to 0, but they lie 0.0000008 apart, so it stays. Snapping needs one difference smaller than
    // the other, which is why dx = dy is left alone.
    const Case cases[] = {
        {"nearly vertical within the tolerance", 6, 0, 0, 3, 0, 0, 0.0004f, 5, true, 0, 0, 0, 5},
        {"dx = dy: no snap", 6, 0, 0, 3, 0, 0, 0.0004f, 0.0004f, true, 0, 0, 0.0004, 0.0004},
        {"snapped vertical", 6, 0, 0, 6, 0, 0, 0.0000009f, 10, true, 0, 0, 0, 10},
        {"snapped horizontal", 6, 0, 0, 6, 0, 0, 10, 0.0000009f, true, 0, 0, 10, 0},
        {"half away from zero", 0, 0, 0, 0, 2.5f, -2.5f, 7.5f, 0.49f, true, 3, -3, 8, 0},
        {"truncated", 0, 1, 0, 0, 2.9f, -2.9f, 7.9f, 0.9f, true, 2, -2, 7, 0},
        {"onto the grid", 6, 0, 0, 6, 0, 0, 0.0000008f, 0, true, 0, 0, 0.000001, 0},
        {"collapses: dropped", 6, 0, 0, 6, 0, 0, 0.0000004f, 0, false, 0, 0, 0, 0},
        {"collapses, kept unrounded", 6, 0, 1, 6, 0, 0, 0.0000004f, 0, true, 0, 0,
         RoundE12(0.0000004f), 0},
        {"collapses, extent reaches half a step", 6, 0, 0, 6, 0.0000004f, 0, -0.0000004f, 0, true,
         RoundE12(0.0000004f), 0, RoundE12(-0.0000004f), 0},
        {"collapses at 3 digits: dropped", 3, 0, 0, 3, 10.0001f, 5, 10.0003f, 5, false, 0, 0, 0, 0},
        {"collapses at 3 digits, kept", 3, 0, 1, 3, 10.0001f, 5, 10.0003f, 5, true,
         RoundE12(10.0001f), 5, RoundE12(10.0003f), 5},
        {"truncates to a point, extent kept", 3, 1, 0, 3, 0, 0.0001f, 0, 0.0009f, true, 0,
         RoundE12(0.0001f), 0, RoundE12(0.0009f)},
        {"equal ends: dropped", 6, 0, 0, 6, 3, 4, 3, 4, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ClearSource();
        Settings(c.keta, c.marume, c.lzero, c.seido);
        Source([&](auto& d) { AddLine(d, c.x1, c.y1, c.x2, c.y2); });
        Run();
        const TEntityLists out = Out();
        // The array keeps a record even for a dropped line, so only the count tells whether
        // line[0] means anything; the assertion stops the test before a stale record is compared.
        ASSERT_EQ(out.lineN, c.kept ? 1 : 0) << c.what;
        EXPECT_EQ(out.line.size(), 1u) << c.what; // sized from the source's count
        EXPECT_EQ(out.noN, out.lineN) << c.what;
        if (!c.kept) continue;
        const TEntJwwLine& l = out.line[0];
        EXPECT_EQ(l.start_x, Coord(c.ex1)) << c.what;
        EXPECT_EQ(l.start_y, Coord(c.ey1)) << c.what;
        EXPECT_EQ(l.end_x, Coord(c.ex2)) << c.what;
        EXPECT_EQ(l.end_y, Coord(c.ey2)) << c.what;
    }
}

TEST_P(OldConversion, NegativeZeroOnlyWithoutTheLastRounding) {
    Source([](auto& d) {
        AddLine(d, 0, -0.0000002f, 5, 5);
        AddPoint(d, 0, -0.0000003f);
        AddArc(d, 0, 0, 1, 0, 90);
    });
    Run();
    const TEntityLists out = Out();
    ASSERT_EQ(out.lineN, 1);
    // The list mixes plain zeros with tiny negatives on purpose: grid rounding turns a source +0
    // into -0 just as it does -0.0000002. Rounding to multiples of 1e-12 clears the sign, so only
    // the row with finalE12 gives +0.
    for (double v : {out.line[0].start_x, out.line[0].start_y, out.ten[0].start_x,
                     out.ten[0].start_y, out.enko[0].start_x}) {
        EXPECT_EQ(v, 0);
        EXPECT_EQ(IsNegZero(v), !C().finalE12);
    }
}

// The sweep is end minus start, moved by whole turns until it lies above 0 and at most 360: 300 to
// 30 gives -270 + 360 = 90, and 0 to -1000 gives -1000 + 3 * 360 = 80. Equal angles therefore make
// a full circle, not an empty arc. The start angle is kept as given, even when negative.
TEST_P(OldConversion, ArcSweepsRadiiAndDrops) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        int32_t keta, marume, lzero;
        float r, st, et;
        bool kept;
        double start, sweep;
        uint32_t full;
        double radius;
    };
    // Radii follow the rule of collapsed lines: at 3 digits half a step is 0.0005, so 0.0004
    // rounds to 0 and is dropped, while 0.0008 truncates to 0 but is large enough to stay at its
    // unrounded value. With lzero 1 even a radius of 0 is kept.
    const Case cases[] = {
        {"equal angles: full circle", 6, 0, 0, 5, 10, 10, true, 10, 360, 1, 5},
        {"0 to 360: full circle", 6, 0, 0, 5, 0, 360, true, 0, 360, 1, 5},
        {"0 to 720: full circle", 6, 0, 0, 5, 0, 720, true, 0, 360, 1, 5},
        {"300 to 30", 6, 0, 0, 5, 300, 30, true, 300, 90, 0, 5},
        {"30 to 300", 6, 0, 0, 5, 30, 300, true, 30, 270, 0, 5},
        {"350 to 10, start kept", 6, 0, 0, 5, 350, 10, true, 350, 20, 0, 5},
        {"negative start kept", 6, 0, 0, 5, -30, 45, true, -30, 75, 0, 5},
        {"several turns back", 6, 0, 0, 5, 0, -1000, true, 0, 80, 0, 5},
        {"radius 0: dropped", 6, 0, 0, 0, 0, 90, false, 0, 0, 0, 0},
        {"radius 0 kept", 6, 0, 1, 0, 0, 90, true, 0, 90, 0, 0},
        {"radius rounds to 0: dropped", 3, 0, 0, 0.0004f, 0, 90, false, 0, 0, 0, 0},
        {"small radius onto the grid", 3, 0, 0, 0.0006f, 0, 90, true, 0, 90, 0, 0.001},
        {"radius truncates to 0, kept unrounded", 3, 1, 0, 0.0008f, 0, 90, true, 0, 90, 0,
         static_cast<double>(0.0008f)},
        {"infinite end angle: dropped", 6, 0, 0, 5, 0, inf, false, 0, 0, 0, 0},
        {"NaN start angle: dropped", 6, 0, 0, 5, nan, 90, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ClearSource();
        Settings(c.keta, c.marume, c.lzero, 6);
        Source([&](auto& d) { AddArc(d, 1, 2, c.r, c.st, c.et); });
        Run();
        const TEntityLists out = Out();
        ASSERT_EQ(out.enkoN, c.kept ? 1 : 0) << c.what;
        if (!c.kept) continue;
        const TEntJwwEnko& a = out.enko[0];
        EXPECT_EQ(a.radKaishiKaku, DegToRad(c.start)) << c.what;
        EXPECT_EQ(a.radEnkoKaku, DegToRad(c.sweep)) << c.what;
        EXPECT_EQ(a.bZenEnFlg, c.full) << c.what;
        EXPECT_EQ(a.dHankei, c.radius) << c.what; // radii never take the last rounding
        EXPECT_EQ(a.start_x, Coord(1)) << c.what;
    }

    // A sweep too large for the loops still ends within one turn.
    ClearSource();
    // At 1e30 taking away 360 leaves a double unchanged, so repeated subtraction would never
    // finish. The exact angle means nothing at this size, so only its range is checked.
    Source([](auto& d) { AddArc(d, 0, 0, 5, 0, 1e30f); });
    Run();
    ASSERT_EQ(Out().enkoN, 1);
    EXPECT_GE(Out().enko[0].radEnkoKaku, 0);
    EXPECT_LE(Out().enko[0].radEnkoKaku, DegToRad(360));
}

// The angle comes from the direction of the text's start to its end, counted from 0 up to but not
// including 360, so (10, -10) gives 315 and a direction just short of a full turn gives 0. Sizes,
// spacing and colour come from the row of the type table.
TEST_P(OldConversion, TextAnglesTypesAndSizes) {
    struct Case {
        float x2, y2;
        uint8_t no;
        double angle, sizeX, spacing;
        uint16_t colour;
    };
    const Case cases[] = {
        {10, 10, 3, 45, 3, 0.5, 2},
        {-10, 0, 3, 180, 3, 0.5, 2},
        {10, -10, 3, 315, 3, 0.5, 2},
        {10, -0.0007f, 3, 0, 3, 0.5, 2}, // 359.996 degrees
        {0, 10, 10, 90, 10, 1, 5},
        // Types 0 and 11 are empty rows; types past the table take an empty row too.
        {10, 0, 0, 0, 0, 0, 1},
        {10, 0, 11, 0, 0, 0, 1},
        {10, 0, 12, 0, 0, 0, 1},
        {10, 0, 255, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        ClearSource();
        Source([&](auto& d) { AddText(d, 0, 0, c.x2, c.y2, u"t", c.no, 0x4A, 0xF5, 0x12); });
        Run();
        const TEntityLists out = Out();
        ASSERT_EQ(out.mojiN, 1) << int(c.no);
        const TEntJwwMoji& m = out.moji[0];
        EXPECT_EQ(m.degKakudo, c.angle) << c.x2 << "," << c.y2;
        // The type number is carried over unchanged even when it lies past the table, although its
        // sizes then come from an empty row.
        EXPECT_EQ(m.nMojiShu, c.no);
        EXPECT_DOUBLE_EQ(m.dSizeX, c.sizeX) << int(c.no);
        EXPECT_DOUBLE_EQ(m.dSizeY, c.sizeX) << int(c.no);
        EXPECT_DOUBLE_EQ(m.dKankaku, c.spacing) << int(c.no);
        // The layer byte 0x4A splits into layer 10 from the low half and group 4 from the high
        // half. Of the two flag bytes 0x12 becomes the upper one, and 0xF5 loses its low half to
        // give 0xF0.
        EXPECT_EQ(m.att, (TEntJwwAttr{0, 1, c.colour, 1, 10, 4, 0x12F0})) << int(c.no);
        EXPECT_EQ(m.strFontName, u"ＭＳ ゴシック");
    }
}

// A text counts as an image reference only if it begins with exactly ^@BM; lower case or a leading
// character leaves it as it is. In a reference %temp% is removed, and the first two numbers are
// divided by the .jwk scale, so 100,50 becomes 50,25 at scale 2 while later numbers stay.
TEST_P(OldConversion, ImageReferences) {
    struct Case {
        const char16_t* in;
        const char16_t* fromJwk; // at scale 2
        const char16_t* fromJwc;
    };
    const Case cases[] = {
        {u"^@BM%temp%a.bmp,100,50", u"^@BMa.bmp,50,25", u"^@BMa.bmp,100,50"},
        {u"^@BMa.bmp,100", u"^@BMa.bmp,50", u"^@BMa.bmp,100"},
        {u"^@BMa.bmp,100,50,1,2,3,4,5,6,7", u"^@BMa.bmp,50,25,1,2,3,4,5,6,7",
         u"^@BMa.bmp,100,50,1,2,3,4,5,6,7"},
        {u"^@BM%temp%", u"^@BM", u"^@BM"},
        {u"^@BMa.bmp", u"^@BMa.bmp", u"^@BMa.bmp"},
        {u"^@bm%temp%a.bmp,100,50", u"^@bm%temp%a.bmp,100,50", u"^@bm%temp%a.bmp,100,50"},
        {u"x^@BM%temp%a.bmp,100,50", u"x^@BM%temp%a.bmp,100,50", u"x^@BM%temp%a.bmp,100,50"},
    };
    // Set for every row; a .jwc source does not read it, so its numbers must come out undivided.
    jwk.Enthd.scale = 2;
    Source([&](auto& d) {
        for (const Case& c : cases)
            AddText(d, 0, 0, 10, 0, c.in);
    });
    Run();
    const TEntityLists out = Out();
    ASSERT_EQ(out.mojiN, static_cast<int32_t>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(out.moji[i].str, C().fromJwk ? cases[i].fromJwk : cases[i].fromJwc) << i;
}

// Entities are numbered by kind, not in the order they were added: lines, arcs, texts, then
// points, with kind codes 1, 2, 4 and 3. The second number is the index among the kept ones, so
// the line after the dropped one is {1, 1}.
TEST_P(OldConversion, CreationOrderAttributesAndSpareRoom) {
    Source([](auto& d) {
        AddLine(d, 0, 0, 1, 0, 0x40, 7, 0x35, 3, 0xFF, 0xFF);
        AddLine(d, 0, 0, 0, 0, 0x40); // dropped, but starts a curve
        AddLine(d, 0, 1, 1, 1, 0x80, 9);
        AddArc(d, 0, 0, 1, 0, 90, 1, 0, 4, 0x12, 0xFF);
        AddText(d, 0, 0, 1, 0, u"t");
        AddPoint(d, 1, 1);
        AddPoint(d, 2, 2);
        AddPoint(d, 3, 3);
    });
    Run();
    const TEntityLists out = Out();
    const TEntJwwNo order[] = {{1, 0}, {1, 1}, {2, 0}, {4, 0}, {3, 0}, {3, 1}, {3, 2}};
    ASSERT_EQ(out.noN, 7);
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(out.no[i], order[i]) << i;
    // Room is made for all 3 + 1 + 1 + 3 source entities, while noN counts the 7 that were kept.
    EXPECT_EQ(out.no.size(), 8u);
    EXPECT_EQ(out.line.size(), 3u);
    EXPECT_EQ(out.lineN, 2);
    EXPECT_EQ(out.line[0].att, (TEntJwwAttr{1, 3, 9, 0, 5, 3, 0xB800}));
    // The curve number is 2 because the dropped line with 0x40 had already started a new curve,
    // and 0x80 continues the current one. Colour 9 falls back to 1 here, whereas colour 7 in the
    // first line becomes 9.
    EXPECT_EQ(out.line[1].att, (TEntJwwAttr{2, 1, 1, 0, 5, 3, 0}));
    EXPECT_EQ(out.enko[0].att, (TEntJwwAttr{0, 1, 4, 0, 2, 1, 0xF0}));
    EXPECT_EQ(out.ten[0].att, (TEntJwwAttr{0, 1, 3, 0, 1, 2, 0xF0}));
    EXPECT_EQ(out.ten[0].bKariten, 0u);
    EXPECT_EQ(out.ten[0].dBairitsu, 1.0);
    EXPECT_EQ(out.ten[2].start_x, Coord(3));
}

// The counter belongs to t and no conversion resets it, so the same single curve gets 1 in the
// first run and 2 in the second. A test that compares curve numbers must therefore know how many
// curves were converted before.
TEST_P(OldConversion, CurveNumbersRunOnAcrossConversions) {
    Source([](auto& d) { AddLine(d, 0, 0, 1, 0, 0x40); });
    Run();
    Run();
    EXPECT_EQ(Out().line[0].att.lGroup, 2u);
    // And on into the other conversions of the same engine.
    ClearSource();
    AddLine(jwk, 0, 0, 1, 0, 0x40);
    t.JWKtoJCFobj();
    EXPECT_EQ(jcf.EntLine[0].att.lGroup, 3u);
    AddLine(jwc, 0, 0, 1, 0, 0x40);
    t.JWCtoJWSobj();
    EXPECT_EQ(jws.EntLine[0].att.lGroup, 4u);
}

TEST_P(OldConversion, CountsBeyondTheArraysAreBounded) {
    // Each count must be bounded by its array before the counts are added up: two of them are the
    // largest int32_t, so a plain sum would overflow. The negative point count is taken as 0 even
    // though the array holds a point.
    Source([](auto& d) {
        AddLine(d, 0, 0, 1, 1);
        AddPoint(d, 1, 1);
        AddText(d, 0, 0, 1, 0, u"t");
        d.Enthd.lineCount = 1000000; // a partial read leaves counts above the arrays
        d.Enthd.tenCount = -5;
        d.Enthd.mojiCount = std::numeric_limits<int32_t>::max();
        d.Enthd.arcCount = std::numeric_limits<int32_t>::max();
    });
    Run();
    const TEntityLists out = Out();
    EXPECT_EQ(out.lineN, 1);
    EXPECT_EQ(out.line.size(), 1u);
    EXPECT_EQ(out.enko.size(), 0u);
    EXPECT_EQ(out.mojiN, 1);
    EXPECT_EQ(out.tenN, 0);
    EXPECT_EQ(out.noN, 2);
    EXPECT_EQ(out.no.size(), 2u);
}

TEST_P(OldConversion, NonFiniteValuesAreDropped) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One bad coordinate is enough to drop an entity, whatever its kind. The finite point at the
    // end shows that the rest of the list is still converted.
    Source([&](auto& d) {
        AddLine(d, 0, 0, inf, 1);
        AddLine(d, nan, 0, 1, 1);
        AddArc(d, inf, 0, 1, 0, 90);
        AddText(d, 0, nan, 1, 0, u"t");
        AddPoint(d, inf, 0);
        AddPoint(d, 0, 0);
    });
    Run();
    const TEntityLists out = Out();
    EXPECT_EQ(out.lineN, 0);
    EXPECT_EQ(out.enkoN, 0);
    EXPECT_EQ(out.mojiN, 0);
    EXPECT_EQ(out.tenN, 1);
}

// The target written and read back holds exactly the kept entities: the writers go by the
// counts, not by the arrays, which keep spare records for the dropped ones.
TEST_P(OldConversion, WritesAndReadsBackWithoutTheDropped) {
    Source([](auto& d) {
        AddLine(d, 0, 0, 0, 0); // dropped
        AddLine(d, 1, 2, 3, 4, 0x40);
        AddArc(d, 0, 0, 0, 0, 90); // dropped
        AddArc(d, 5, 5, 2, 0, 180);
        AddText(d, 1, 1, 1, 1, u"dropped");
        AddText(d, 0, 0, 30, 0, u"部品");
        AddPoint(d, 5, 5);
    });
    // Only a .jwc source has these virtual points, which explains the extra point and the extra
    // record expected for it below. The entry used is 1, since entry 0 is never read as a point.
    jwc.EntVten[1] = {7, 8, 0};
    jwc.Enthd.vtenCount = 1;
    Run();
    TTempFolder dir;
    const Text name = dir.File("out");
    const TEntityLists out = Out();
    const int32_t points = C().fromJwk ? 1 : 2;
    ASSERT_EQ(out.noN, 3 + points);
    ASSERT_EQ(out.no.size(), 7u + (C().fromJwk ? 0 : 1));
    // The two target types have no common type here, so the checks are a generic lambda. A failing
    // ASSERT inside it leaves only the lambda, and the base point is still compared afterwards.
    const auto check = [&](auto& back) {
        const auto in = back.Entities();
        ASSERT_EQ(in.noN, 3 + points);
        EXPECT_EQ(in.lineN, 1);
        EXPECT_EQ(in.enkoN, 1);
        EXPECT_EQ(in.mojiN, 1);
        EXPECT_EQ(in.tenN, points);
        for (int32_t i = 0; i < in.noN; ++i)
            EXPECT_EQ(in.no[static_cast<size_t>(i)], out.no[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(in.line[0].end_y, 4);
        EXPECT_EQ(in.line[0].att.lGroup, 1u);
        EXPECT_EQ(in.enko[0].dHankei, 2);
        EXPECT_EQ(in.moji[0].str, u"部品");
        EXPECT_EQ(in.ten[0].start_x, 5);
        if (points == 2) {
            EXPECT_EQ(in.ten[1].start_y, 8);
            EXPECT_EQ(in.ten[1].bKariten, 1u);
        }
        EXPECT_EQ(back.Enthd.jwVer, 420);
        EXPECT_EQ(back.EntLgrp.size(), 16u);
    };
    if (C().toJws) {
        ASSERT_TRUE(jws.FileOut(name, jws.Enthd.jwVer));
        TJwsData back;
        ASSERT_TRUE(back.FileIn(name));
        check(back);
        EXPECT_EQ(back.Enthd.BasePoint_x, jws.Enthd.BasePoint_x);
    } else {
        ASSERT_TRUE(jcf.FileOut(name, jcf.Enthd.jwVer));
        TJcfData back;
        ASSERT_TRUE(back.FileIn(name));
        check(back);
        EXPECT_EQ(back.Enthd.BasePoint_x, jcf.Enthd.BasePoint_x);
    }
}

// ---- what the conversions do beyond the entity mapping

class Conversions : public ::testing::Test {
protected:
    // Rounding mode and zero-length handling are not set, so these tests run on the defaults of
    // TJwTrans.
    void SetUp() override {
        InitJwcDefaults();
        InitJwwDefaults();
        jwc.DataDefaultSet();
        t.SetKeta(6);
        t.SetSeido(6);
        t.P_JWK = &jwk;
        t.P_JWC = &jwc;
        t.P_JWS = &jws;
        t.P_JCF = &jcf;
    }

    TJwTrans t;
    TJwkData jwk;
    TJwcData jwc;
    TJwsData jws;
    TJcfData jcf;
};

TEST_F(Conversions, JwkToJcfHeader) {
    // Coordinates are divided by the scale, so the line's end at 10 becomes 5, and all 16 layer
    // groups take the scale 2.
    jwk.Enthd.scale = 2;
    jwk.myMinWx = -5; // extents are not copied into a .jcf target
    jcf.myMinWx = 42; // nor are the target's own touched
    AddLine(jwk, 0, 0, 10, 0);
    t.JWKtoJCFobj();
    EXPECT_EQ(jcf.Enthd.jwVer, 420);
    EXPECT_EQ(jcf.Enthd.BasePoint_x, 0);
    EXPECT_EQ(jcf.Enthd.Mx1, 0);
    EXPECT_EQ(jcf.Enthd.n2, 0);
    EXPECT_EQ(jcf.myMinWx, 42);
    ASSERT_EQ(jcf.EntLgrp.size(), 16u);
    for (const TEntJwwLayerGroup& g : jcf.EntLgrp)
        EXPECT_EQ(g, (TEntJwwLayerGroup{0, 0, 2.0, 0, u""}));
    EXPECT_EQ(jcf.EntLine[0].end_x, 5);
    EXPECT_TRUE(jcf.EntMoj.empty());
}

// A scale that is not a finite number above the reader's floor converts as the reader would
// have read it: as 1.0, every entity kept, the header and the groups as at scale 1.
TEST_F(Conversions, UnusableJwkScalesConvertAsScaleOne) {
    // The extents are computed after the entities are added, since the .jws header is filled from
    // them.
    const auto fill = [](TJwkData& d, float scale) {
        d.DataInit();
        d.Enthd.scale = scale;
        AddSevenKept(d);
        d.GetMinMaxZahyo();
    };
    const auto converted = [&](float scale, bool toJws) {
        fill(jwk, scale);
        if (toJws) {
            t.JWKtoJWSobj();
            // Comparing whole written files covers header, groups and entities at once. An entity
            // that starts a curve would break this, as its number rises with each conversion.
            return WrittenBytes(jws, 420);
        }
        t.JWKtoJCFobj();
        return WrittenBytes(jcf, 420);
    };
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // NaN fails every comparison and infinity passes a plain lower bound, so a single test against
    // the floor would not catch all of these.
    const float unusable[] = {0.0f,  -0.0f, std::numeric_limits<float>::quiet_NaN(), kInf, -kInf,
                              -2.0f, 1e-15f};
    for (const bool toJws : {true, false}) {
        const Bytes want = converted(1.0f, toJws);
        EXPECT_EQ((toJws ? jws.Entities() : jcf.Entities()).noN, 7);
        for (const float scale : unusable) {
            SCOPED_TRACE(::testing::Message() << (toJws ? "to .jws" : "to .jcf") << ", " << scale);
            EXPECT_EQ(converted(scale, toJws), want);
            EXPECT_EQ((toJws ? jws.Entities() : jcf.Entities()).noN, 7);
        }
    }
    // The floor itself is still a scale.
    fill(jwk, 2e-14f);
    t.JWKtoJWSobj();
    EXPECT_EQ(jws.EntLgrp[0].adScale, static_cast<double>(2e-14f));
}

TEST_F(Conversions, JwcHeadersBasePointsAndGroupScales) {
    jwc.EntLgrp[3].scale = 50;
    jwc.EntLgrp[15].scale = 0.5f;
    jwc.myMinWx = -10;
    jwc.myMinWy = 4;
    jwc.myMaxWx = 30;
    jwc.myMaxWy = 5;
    struct Case {
        int32_t psize;
        double bx, by;
    };
    // The .jcf base point is half the paper size: 420 x 297 for size 3 gives 210 and 148.5. Sizes
    // without an entry, here 5 and -1, are treated as size 0.
    for (const Case& c : {Case{0, 594.5, 420.5}, Case{3, 210, 148.5}, Case{5, 594.5, 420.5},
                          Case{14, 50000, 35366}, Case{-1, 594.5, 420.5}}) {
        jwc.Enthd.psize = c.psize;
        t.JWCtoJCFobj();
        EXPECT_EQ(jcf.Enthd.BasePoint_x, c.bx) << c.psize;
        EXPECT_EQ(jcf.Enthd.BasePoint_y, c.by) << c.psize;
    }
    EXPECT_EQ(jcf.Enthd.Mx2, 0);
    EXPECT_EQ(jcf.Enthd.jwVer, 420);
    EXPECT_EQ(jcf.Enthd.n1, 0);
    t.JWCtoJWSobj();
    EXPECT_EQ(jws.Enthd.jwID, u"JwsData");
    EXPECT_EQ(jws.Enthd.jwVer, 420);
    // The .jws base point is the middle of the drawing's extents instead: (-10 + 30) / 2 = 10 and
    // (4 + 5) / 2 = 4.5.
    EXPECT_EQ(jws.Enthd.BasePoint_x, 10);
    EXPECT_EQ(jws.Enthd.BasePoint_y, 4.5);
    EXPECT_EQ(jws.Enthd.Mx1, -10);
    EXPECT_EQ(jws.Enthd.My2, 5);
    for (const auto* groups : {&jcf.EntLgrp, &jws.EntLgrp}) {
        ASSERT_EQ(groups->size(), 16u);
        EXPECT_EQ((*groups)[0], (TEntJwwLayerGroup{0, 0, 1.0, 0, u""}));
        EXPECT_EQ((*groups)[3].adScale, 50);
        EXPECT_EQ((*groups)[15].adScale, 0.5);
    }
}

TEST_F(Conversions, JwcVirtualPointsFollowThePoints) {
    AddPoint(jwc, 1, 1);
    // Given a value that would stand out, so that reading the table from 0 would spoil the checks
    // below.
    jwc.EntVten[0] = {99, 99, 0}; // entry 0 is no point
    jwc.EntVten[1] = {2, 3, 0x52};
    jwc.EntVten[2] = {4.0000004f, 5, 0};
    jwc.Enthd.vtenCount = 2;
    AddLine(jwc, 0, 0, 1, 0);
    for (bool toJws : {false, true}) {
        if (toJws)
            t.JWCtoJWSobj();
        else
            t.JWCtoJCFobj();
        const TEntityLists out = toJws ? jws.Entities() : jcf.Entities();
        ASSERT_EQ(out.tenN, 3);
        const TEntJwwNo order[] = {{1, 0}, {3, 0}, {3, 1}, {3, 2}};
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(out.no[i], order[i]) << i;
        const TEntJwwTen& v = out.ten[1];
        EXPECT_EQ(v.att, (TEntJwwAttr{0, 1, 2, 0, 2, 5, 0}));
        EXPECT_EQ(v.bKariten, 1u);
        EXPECT_EQ(v.nCode, 0u);
        EXPECT_EQ(v.dBairitsu, 1.0);
        EXPECT_EQ(v.start_x, 2);
        EXPECT_EQ(out.ten[2].start_x, 4);
        EXPECT_EQ(out.ten[0].bKariten, 0u);
    }
}

TEST_F(Conversions, JwcVirtualPointCountIsBoundedByTheTable) {
    AddPoint(jwc, 1, 1);
    struct Case {
        int32_t count;
        size_t tableEntries;
        int32_t points;
    };
    // The table holds entries 0..100; entry 0 is none.
    for (const Case& c : {Case{-7, 101, 1}, Case{0, 101, 1}, Case{100, 101, 101},
                          Case{500, 101, 101}, Case{3, 0, 1}, Case{3, 1, 1}, Case{3, 3, 3}}) {
        jwc.EntVten.assign(c.tableEntries, TEntJwcVten{});
        jwc.Enthd.vtenCount = c.count;
        t.JWCtoJCFobj();
        EXPECT_EQ(jcf.EntTenN, c.points) << c.count << " of " << c.tableEntries;
        EXPECT_EQ(jcf.EntTen.size(), static_cast<size_t>(c.points)) << c.count;
        EXPECT_EQ(jcf.EntNo.size(), static_cast<size_t>(c.points)) << c.count;
    }
}

TEST_F(Conversions, JwcTextTypesAreTheSources) {
    // Sizes and spacing are stored in tenths, so 12, 34 and 5 become 1.2, 3.4 and 0.5; colour 7
    // becomes 9.
    jwc.EntMjtp[2] = {7, 12, 34, 5};
    AddText(jwc, 0, 0, 1, 0, u"a", 2);
    t.JWCtoJCFobj();
    const TEntJwwMoji& m = jcf.EntMoji[0];
    EXPECT_EQ(m.att.nPenColor, 9);
    EXPECT_DOUBLE_EQ(m.dSizeX, 1.2);
    EXPECT_DOUBLE_EQ(m.dSizeY, 3.4);
    EXPECT_DOUBLE_EQ(m.dKankaku, 0.5);

    // A source without its tables (emptied only): empty text types, groups at scale 1.
    TJwcData bare;
    AddText(bare, 0, 0, 1, 0, u"a", 2);
    bare.Enthd.vtenCount = 3;
    t.P_JWC = &bare;
    t.JWCtoJWSobj();
    ASSERT_EQ(jws.EntMojiN, 1);
    EXPECT_EQ(jws.EntMoji[0].dSizeX, 0);
    EXPECT_EQ(jws.EntMoji[0].att.nPenColor, 1);
    EXPECT_EQ(jws.EntMoji[0].nMojiShu, 2u);
    EXPECT_EQ(jws.EntTenN, 0);
    EXPECT_EQ(jws.EntLgrp[7].adScale, 1.0);
}

TEST_F(Conversions, JwsTargetHoldsMultiplesOf1e12) {
    t.SetKeta(6);
    AddLine(jwc, 0.1f, 0.2f, 12.345678f, -7.654321f);
    AddArc(jwc, 0.3f, 0.7f, 0.1f, 0, 90);
    AddText(jwc, 0.1f, 0.1f, 5.5f, 3.3f, u"t");
    AddPoint(jwc, 1.1f, -2.2f);
    t.JWCtoJWSobj();
    t.JWCtoJCFobj();
    // A value already on a multiple of 1e-12 is unchanged by another rounding, which makes this a
    // test without a tolerance.
    const auto onE12 = [](double v) { return RoundE12(v) == v; };
    for (double v : {jws.EntLine[0].start_x, jws.EntLine[0].end_y, jws.EntEnko[0].start_x,
                     jws.EntEnko[0].start_y, jws.EntMoji[0].end_x, jws.EntTen[0].start_y}) {
        EXPECT_TRUE(onE12(v)) << v;
    }
    // The .jcf target keeps what the grid gave; both agree to within the last rounding.
    EXPECT_EQ(jws.EntLine[0].end_x, RoundE12(jcf.EntLine[0].end_x));
    // Exact equality across the two targets shows that the last rounding touches neither the
    // radius nor the text angle.
    EXPECT_EQ(jws.EntEnko[0].dHankei, jcf.EntEnko[0].dHankei);
    EXPECT_EQ(jws.EntMoji[0].degKakudo, jcf.EntMoji[0].degKakudo);
}

// The driver serves a drawing target too: the origin moved after rounding, then every coordinate
// on multiples of 1e-12; written and read back without the dropped line.
TEST_F(Conversions, DriverMovesTheOriginIntoADrawing) {
    AddLine(jwc, 0, 0, 0, 0); // dropped
    AddLine(jwc, 0, 0, 100, 0);
    AddArc(jwc, 210, 148.5f, 5, 0, 360);
    AddText(jwc, 210, 148.5f, 220, 158.5f, u"t", 3);
    jwc.EntVten[1] = {210, 148.5f, 0};
    jwc.Enthd.vtenCount = 1;
    TJwwData jww;
    jww.DataDefaultSet();
    // The driver is called directly with its options filled in by hand, so what the other tests
    // get from the named conversions has to be stated here, including the text types and the
    // virtual points.
    TOldConversion c;
    c.textTypes = jwc.EntMjtp;
    c.virtualPoints = true;
    c.moveOrigin = true;
    c.moveX = -210; // half of the 420 x 297 paper
    c.moveY = -148.5;
    c.roundE12 = true;
    ConvertOldEntities(t, jwc, jww, c);
    // The count is taken after dropping: one line, the arc, the text and the virtual point.
    ASSERT_EQ(jww.Enthd.n1, 4);
    EXPECT_EQ(jww.EntLine[0].start_x, -210);
    EXPECT_EQ(jww.EntLine[0].start_y, -148.5);
    EXPECT_EQ(jww.EntLine[0].end_x, -110);
    const TEntJwwEnko& a = jww.EntEnko[0];
    EXPECT_EQ(a.bZenEnFlg, 1u);
    EXPECT_EQ(a.dHankei, 5);
    EXPECT_FALSE(std::signbit(a.start_x)); // 0 after the last rounding
    EXPECT_EQ(jww.EntMoji[0].start_x, 0);
    // Both ends of the text move by the same amount, so its direction of (10, 10) and the angle of
    // 45 survive the shift.
    EXPECT_EQ(jww.EntMoji[0].degKakudo, 45);
    EXPECT_EQ(jww.EntTen[0].start_y, 0);
    EXPECT_EQ(jww.EntTen[0].bKariten, 1u);

    TTempFolder dir;
    const Text name = dir.File("out.jww");
    ASSERT_TRUE(jww.FileOut(name, 420));
    TJwwData back;
    ASSERT_TRUE(back.FileIn(name));
    EXPECT_EQ(back.Enthd.n1, 4);
    EXPECT_EQ(back.EntLineN, 1);
    EXPECT_EQ(back.EntLine[0].end_x, -110);
    EXPECT_EQ(back.EntTenN, 1);
}

} // namespace
} // namespace tarnuk
