/*
 * Builds dimension records through the five overloads of TJwsData::AddEntSunpo and compares what
 * lands in the document with expected values. A test takes DimArgs with its defaults, changes the
 * few fields it is about, calls one of the FormN wrappers on the fixture's document and reads the
 * newest record through Last(). The expected values lean on those defaults: OwnAttr repeats them
 * by hand, and the two ExpectAbsent helpers build on OwnAttr. The process-wide defaults also
 * count, so SetUp sets them before each test and the one test that changes them sets them again at
 * its end.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "docs/JwsData.h"

namespace tarnuk {
namespace {

// The angle checks use EXPECT_EQ, so a computed direction has to equal this double exactly.
constexpr double kPi = std::numbers::pi;

// Every argument of the five forms, with values that tell the parts apart.
struct DimArgs {
    // The first six values are repeated in OwnAttr as group, layer group, layer, colour, style and
    // width; change both together. They differ from each other, so two swapped arguments show up
    // in a comparison.
    int32_t cn = 9, lg = 2, ly = 3, co = 4, tp = 2, wd = 5, fl = 0;
    double px1 = 0, py1 = 0, px2 = 10, py2 = 0;
    int32_t co2 = 6, tp2 = 1, wd2 = 7, fl2 = 0, ms = 0;
    double px3 = 1, py3 = 1, px4 = 5, py4 = 1; // value text by its corners
    double px = 5, py = 1;                     // or by a reference point
    double pw = 4, ph = 3, pd = 1, pa = 0;
    Text pf = u"font", ps = u"10";
    // Only form 5 takes these. d1 is the gap left between a start point and its auxiliary line, d2
    // the length by which that line runs past the end of the dimension line.
    double d1 = 2, d2 = 3;
    // The ex values switch the optional parts: ex3 and ex4 the lines Ho1 and Ho2, ex5 and ex6 the
    // end points Te1 and Te2, ex7 and ex8 the start points Kt1 and Kt2. With 0 a part is absent
    // and its other arguments leave no trace. The co and wd values are distinct for each part, so
    // a mix-up of parts is visible.
    int32_t ex3 = 0, co3 = 101, tp3 = 3, wd3 = 11, fl3 = 0;
    double px5 = 0, py5 = -5, px6 = 0, py6 = 2;
    int32_t ex4 = 0, co4 = 102, tp4 = 4, wd4 = 12, fl4 = 0;
    double px7 = 10, py7 = -5, px8 = 10, py8 = 2;
    int32_t ex5 = 0, co5 = 103, tp5 = 5, wd5 = 13, fl5 = 0;
    double pb5 = 2;
    int32_t ex6 = 0, co6 = 104, tp6 = 6, wd6 = 14, fl6 = 0;
    double pb6 = 3;
    int32_t ex7 = 0, co7 = 105, tp7 = -3, wd7 = 15, fl7 = 0;
    double px9 = 0, py9 = -10, pb7 = 4;
    int32_t ex8 = 0, co8 = 106, tp8 = -4, wd8 = 16, fl8 = 0;
    double px10 = 10, py10 = -10, pb8 = 5;

    // Text by its two corners, without any auxiliary parts.
    bool Form1(TJwsData& d) const {
        return d.AddEntSunpo(cn, lg, ly, co, tp, wd, fl, px1, py1, px2, py2, co2, tp2, wd2, fl2, ms,
                             px3, py3, px4, py4, pw, ph, pd, pa, pf, ps);
    }
    // The same as form 1, but the text is placed by the reference point px, py. The overloads
    // differ only in their argument lists, so an argument added or dropped here can select another
    // one.
    bool Form2(TJwsData& d) const {
        return d.AddEntSunpo(cn, lg, ly, co, tp, wd, fl, px1, py1, px2, py2, co2, tp2, wd2, fl2, ms,
                             px, py, pw, ph, pd, pa, pf, ps);
    }
    // Text by corners, followed by the six optional parts with explicit ends for both auxiliary
    // lines.
    bool Form3(TJwsData& d) const {
        return d.AddEntSunpo(cn, lg, ly, co, tp, wd, fl, px1, py1, px2, py2, co2, tp2, wd2, fl2, ms,
                             px3, py3, px4, py4, pw, ph, pd, pa, pf, ps, ex3, co3, tp3, wd3, fl3,
                             px5, py5, px6, py6, ex4, co4, tp4, wd4, fl4, px7, py7, px8, py8, ex5,
                             co5, tp5, wd5, fl5, pb5, ex6, co6, tp6, wd6, fl6, pb6, ex7, co7, tp7,
                             wd7, fl7, px9, py9, pb7, ex8, co8, tp8, wd8, fl8, px10, py10, pb8);
    }
    bool Form4(TJwsData& d) const {
        return d.AddEntSunpo(cn, lg, ly, co, tp, wd, fl, px1, py1, px2, py2, co2, tp2, wd2, fl2, ms,
                             px, py, pw, ph, pd, pa, pf, ps, ex3, co3, tp3, wd3, fl3, px5, py5, px6,
                             py6, ex4, co4, tp4, wd4, fl4, px7, py7, px8, py8, ex5, co5, tp5, wd5,
                             fl5, pb5, ex6, co6, tp6, wd6, fl6, pb6, ex7, co7, tp7, wd7, fl7, px9,
                             py9, pb7, ex8, co8, tp8, wd8, fl8, px10, py10, pb8);
    }
    // Passes no px5 to py8: the auxiliary line ends are worked out from the start points, the ends
    // of the dimension line, and d1 and d2.
    bool Form5(TJwsData& d) const {
        return d.AddEntSunpo(cn, lg, ly, co, tp, wd, fl, px1, py1, px2, py2, co2, tp2, wd2, fl2, ms,
                             px, py, pw, ph, pd, pa, pf, ps, d1, d2, ex3, co3, tp3, wd3, fl3, ex4,
                             co4, tp4, wd4, fl4, ex5, co5, tp5, wd5, fl5, pb5, ex6, co6, tp6, wd6,
                             fl6, pb6, ex7, co7, tp7, wd7, fl7, px9, py9, pb7, ex8, co8, tp8, wd8,
                             fl8, px10, py10, pb8);
    }
    // For ex5 and ex6 the value 1 also selects the direction away from the other end.
    void AllPresent() { ex3 = ex4 = ex5 = ex6 = ex7 = ex8 = 1; }
};

class DimensionBuilding : public ::testing::Test {
protected:
    // The defaults outlive a single test, so they are set afresh before the document is prepared.
    void SetUp() override {
        InitJwwDefaults();
        doc.DataDefaultSet();
    }
    // EntSunpoN counts the records in use while the vector is longer, so back() would give an
    // unused record. Needs at least one dimension built; the tests assert the build first.
    const TEntJwwSunpo& Last() const { return doc.EntSunpo[doc.EntSunpoN - 1]; }

    TJwsData doc;
};

// The dimension's own attribute as the default arguments give it.
TEntJwwAttr OwnAttr() {
    // Holds only for a test that leaves cn, lg, ly, co, tp and wd at their defaults. The flags
    // stay 0x2000 even when fl is set, because fl goes to the line Sen and not to the dimension's
    // own attribute.
    TEntJwwAttr a;
    a.lGroup = 9;
    a.nGLayer = 2;
    a.nLayer = 3;
    a.nPenColor = 4;
    a.nPenStyle = 2;
    a.nPenWidth = 5;
    a.sFlg = 0x2000;
    return a;
}

// An absent line is still stored: it carries the dimension's own attribute and has both ends at
// zero, whatever coordinates were passed for it.
void ExpectAbsentLine(const TEntJwwLine& l, const char* name) {
    EXPECT_EQ(l.att, OwnAttr()) << name;
    EXPECT_EQ(l.start_x, 0.0) << name;
    EXPECT_EQ(l.start_y, 0.0) << name;
    EXPECT_EQ(l.end_x, 0.0) << name;
    EXPECT_EQ(l.end_y, 0.0) << name;
}

// Compares the whole record, so code, scale, angle and position must all be as in a
// default-constructed point. Only the attribute is filled in, with pen style 0 in place of the
// dimension's own 2.
void ExpectAbsentPoint(const TEntJwwTen& t, const char* name) {
    TEntJwwTen expected;
    expected.att = OwnAttr();
    expected.att.nPenStyle = 0;
    EXPECT_EQ(t, expected) << name;
}

TEST_F(DimensionBuilding, FormOneCarriesTheLineTheTextAndAbsentParts) {
    DimArgs a;
    a.lg = 16; // clamped to 0
    ASSERT_TRUE(a.Form1(doc));
    EXPECT_EQ(doc.EntSunpoN, 1);
    // Storage grows ahead of the count: one record is in use, 1000 are allocated.
    EXPECT_EQ(doc.EntSunpo.size(), 1000u);
    EXPECT_EQ(doc.EntNo[0], (TEntJwwNo{EntTypeSunpo, 0}));
    const TEntJwwSunpo& s = Last();
    // The clamped layer group has to reach the line, the text and the absent lines as well as the
    // dimension itself.
    TEntJwwAttr own = OwnAttr();
    own.nGLayer = 0;
    EXPECT_EQ(s.att, own);
    EXPECT_EQ(s.bSxfMode, 0u);
    EXPECT_EQ(s.Sen.att, own);
    EXPECT_EQ(s.Sen.end_x, 10.0);
    EXPECT_EQ(s.Moji.att.nPenColor, 6u);
    EXPECT_EQ(s.Moji.att.nPenStyle, 1u);
    EXPECT_EQ(s.Moji.att.nPenWidth, 7u);
    EXPECT_EQ(s.Moji.att.nGLayer, 0u);
    // 0x4010 is what the text carries with fl2 at 0, where the dimension and its line carry
    // 0x2000.
    EXPECT_EQ(s.Moji.att.sFlg, 0x4010u);
    EXPECT_EQ(s.Moji.start_x, 1.0);
    EXPECT_EQ(s.Moji.end_x, 5.0);
    EXPECT_EQ(s.Moji.str, u"10");
    EXPECT_EQ(s.Moji.strFontName, u"font");
    for (const TEntJwwLine* l : {&s.Ho1, &s.Ho2}) {
        EXPECT_EQ(l->att, own);
        EXPECT_EQ(l->end_y, 0.0);
    }
    for (const TEntJwwTen* t : {&s.Te1, &s.Te2, &s.Kt1, &s.Kt2}) {
        EXPECT_EQ(t->att.nPenStyle, 0u);
        EXPECT_EQ(t->att.nPenColor, 4u);
        EXPECT_EQ(t->att.sFlg, 0x2000u);
        EXPECT_EQ(t->dBairitsu, 0.0);
    }
}

TEST_F(DimensionBuilding, FormThreeWithNothingPresentIsFormOne) {
    DimArgs a;
    a.fl = 0x1F;
    a.fl2 = 0x0C;
    a.ms = 20004;
    // These two belong to absent end points. Form 1 does not receive them at all, so the records
    // can be equal only if form 3 ignores them.
    a.fl5 = 0x08;
    a.pb6 = 0;
    ASSERT_TRUE(a.Form1(doc));
    ASSERT_TRUE(a.Form3(doc));
    // Whole records are compared, so the line flags, text flags and text type given above must
    // also come out alike in both forms.
    EXPECT_EQ(doc.EntSunpo[0], doc.EntSunpo[1]);
    EXPECT_EQ(doc.EntSunpo[1].bSxfMode, 0u);
    ExpectAbsentLine(doc.EntSunpo[1].Ho1, "Ho1");
}

TEST_F(DimensionBuilding, OnlyTheFirstStartPointPresent) {
    DimArgs a;
    a.ex7 = 1;
    a.fl7 = 0x11;
    ASSERT_TRUE(a.Form3(doc));
    const TEntJwwSunpo& s = Last();
    // One present part is enough to set the mode; with none it stays 0.
    EXPECT_EQ(s.bSxfMode, 1u);
    EXPECT_EQ(s.Kt1.start_x, 0.0);
    EXPECT_EQ(s.Kt1.start_y, -10.0);
    // Set although fl7 lacks the bit 0x08: a start point is temporary without being asked.
    EXPECT_EQ(s.Kt1.bKariten, 1u);
    EXPECT_EQ(s.Kt1.radKaitenKaku, 0.0);
    // nCode is unsigned, so a negative marker code is stored as its two's complement, here
    // 4294967293 for -3.
    EXPECT_EQ(s.Kt1.nCode, static_cast<uint32_t>(-3));
    EXPECT_EQ(s.Kt1.att.nPenStyle, 100u);
    EXPECT_EQ(s.Kt1.att.nPenColor, 105u);
    EXPECT_EQ(s.Kt1.att.nPenWidth, 15u);
    // 0x0040 is the base of a present point; bit 0x01 of fl7 adds 0x0020 and bit 0x10 adds 0x0080.
    EXPECT_EQ(s.Kt1.att.sFlg, 0x0040u | 0x0020u | 0x0080u);
    EXPECT_EQ(s.Kt1.att.lGroup, 9u);
    EXPECT_EQ(s.Kt1.att.nLayer, 3u);
    EXPECT_EQ(s.Kt1.dBairitsu, 4.0);
    ExpectAbsentLine(s.Ho1, "Ho1");
    ExpectAbsentLine(s.Ho2, "Ho2");
    ExpectAbsentPoint(s.Te1, "Te1");
    ExpectAbsentPoint(s.Te2, "Te2");
    ExpectAbsentPoint(s.Kt2, "Kt2");
}

TEST_F(DimensionBuilding, EndPointsTurnAwayFromOrTowardsTheOtherEnd) {
    struct Case {
        int32_t ex5, ex6;
        double te1, te2;
    };
    // The line runs from (0, 0) to (10, 0). Away from the other end is left for Te1, pi, and right
    // for Te2, 0; the value 2 swaps them. The last row shows that -1 counts as present and turns
    // Te2 towards the other end, as 2 does.
    for (const Case& c : std::vector<Case>{{1, 1, kPi, 0}, {2, 2, 0, kPi}, {1, -1, kPi, kPi}}) {
        DimArgs a;
        a.ex5 = c.ex5;
        a.ex6 = c.ex6;
        ASSERT_TRUE(a.Form3(doc));
        const TEntJwwSunpo& s = Last();
        EXPECT_EQ(s.Te1.radKaitenKaku, c.te1) << c.ex5;
        EXPECT_EQ(s.Te2.radKaitenKaku, c.te2) << c.ex6;
        EXPECT_EQ(s.Te1.start_x, 0.0);
        EXPECT_EQ(s.Te2.start_x, 10.0);
        EXPECT_EQ(s.Te1.att.nPenColor, 103u);
        EXPECT_EQ(s.Te2.att.nPenWidth, 14u);
        EXPECT_EQ(s.Te1.bKariten, 0u);
    }
}

TEST_F(DimensionBuilding, MarkerCodesAndScalesOfTheAuxiliaryPoints) {
    struct Case {
        const char* name;
        int32_t tp5, fl5, tp7, fl7;
        double pb5;
        // The argument 5 group drives the end point Te1, the 7 group the start point Kt1. Expected
        // codes are signed here and cast when compared.
        int32_t code5, code7;
        uint8_t style5, style7;
        uint32_t temp5;
        double scale5;
    };
    // An end point keeps code 11 but turns 12 into 0; a start point keeps -3 but turns 5 and -8
    // into 0. A kept code goes with pen style 100, a code of 0 with style 1. The temporary bit
    // 0x08 drops the code on both kinds of point, and a scale of 0 is raised to 1.
    const std::vector<Case> cases = {
        {"kept", 5, 0, -3, 0, 2, 5, -3, 100, 100, 0, 2},
        {"start point refuses positive codes", 11, 0, 5, 0, 2, 11, 0, 100, 1, 0, 2},
        {"out of range", 12, 0, -8, 0, 2, 0, 0, 1, 1, 0, 2},
        {"temporary", 5, 0x08, -3, 0x08, 2, 0, 0, 1, 1, 1, 2},
        {"scale below the limit", 5, 0, -3, 0, 0, 5, -3, 100, 100, 0, 1},
    };
    for (const Case& c : cases) {
        DimArgs a;
        a.ex5 = 1;
        a.ex7 = 1;
        a.tp5 = c.tp5;
        a.fl5 = c.fl5;
        a.tp7 = c.tp7;
        a.fl7 = c.fl7;
        a.pb5 = c.pb5;
        ASSERT_TRUE(a.Form3(doc)) << c.name;
        const TEntJwwSunpo& s = Last();
        EXPECT_EQ(s.Te1.nCode, static_cast<uint32_t>(c.code5)) << c.name;
        EXPECT_EQ(s.Kt1.nCode, static_cast<uint32_t>(c.code7)) << c.name;
        EXPECT_EQ(s.Te1.att.nPenStyle, c.style5) << c.name;
        EXPECT_EQ(s.Kt1.att.nPenStyle, c.style7) << c.name;
        EXPECT_EQ(s.Te1.bKariten, c.temp5) << c.name;
        // Holds in each row, with or without the bit 0x08 in fl7, unlike Te1 just above.
        EXPECT_EQ(s.Kt1.bKariten, 1u) << c.name;
        EXPECT_EQ(s.Te1.dBairitsu, c.scale5) << c.name;
        // An absent point keeps scale 0 whatever its argument.
        EXPECT_EQ(s.Te2.dBairitsu, 0.0) << c.name;
    }
}

TEST_F(DimensionBuilding, FlagsOfTheLineTheTextAndTheParts) {
    struct Case {
        int32_t fl, fl2, fl3, fl5;
        uint16_t sen, moji, ho1, te1;
    };
    // Bits without a meaning for a part change nothing: 0x02 in all four, 0x20 for lines, 0x01 for
    // text. The bit that adds 0x0020 is 0x01 for lines and points but 0x04 for text. For a point,
    // 0x14 gives 0x0040 + 0x0010 + 0x0080 = 0x00D0, and 0x08 leaves the flags alone because it
    // marks the point temporary.
    const std::vector<Case> cases = {
        {0x02, 0x02, 0x02, 0x02, 0x2000, 0x4010, 0x2000, 0x0040},
        {0x01, 0x04, 0x01, 0x01, 0x2020, 0x4030, 0x2020, 0x0060},
        {0x1C, 0xFF8, 0x1C, 0x14, 0xB800, 0xFFD0, 0xB800, 0x00D0},
        {0x20, 0x01, 0x20, 0x08, 0x2000, 0x4010, 0x2000, 0x0040},
    };
    for (const Case& c : cases) {
        DimArgs a;
        a.ex3 = a.ex5 = 1;
        a.fl = c.fl;
        a.fl2 = c.fl2;
        a.fl3 = c.fl3;
        a.fl5 = c.fl5;
        ASSERT_TRUE(a.Form3(doc));
        const TEntJwwSunpo& s = Last();
        // fl reaches Sen only; the dimension's own flags do not move.
        EXPECT_EQ(s.att.sFlg, 0x2000u) << c.fl;
        EXPECT_EQ(s.Sen.att.sFlg, c.sen) << c.fl;
        EXPECT_EQ(s.Moji.att.sFlg, c.moji) << c.fl2;
        EXPECT_EQ(s.Ho1.att.sFlg, c.ho1) << c.fl3;
        EXPECT_EQ(s.Te1.att.sFlg, c.te1) << c.fl5;
        EXPECT_EQ(s.Ho2.att.sFlg, 0x2000u); // absent
    }
}

TEST_F(DimensionBuilding, PresentAuxiliaryLinesTakeTheirOwnAttributes) {
    // Differs from both the 10 passed below and the usual tp4 of 4, so a style of 2 on Ho2 can
    // only come from this fallback.
    JwwDefLtype = 2;
    DimArgs a;
    a.AllPresent();
    a.tp4 = 10; // not a line type
    ASSERT_TRUE(a.Form3(doc));
    const TEntJwwSunpo& s = Last();
    EXPECT_EQ(s.bSxfMode, 1u);
    EXPECT_EQ(s.Ho1.att.nPenColor, 101u);
    EXPECT_EQ(s.Ho1.att.nPenStyle, 3u);
    EXPECT_EQ(s.Ho1.att.nPenWidth, 11u);
    EXPECT_EQ(s.Ho1.att.lGroup, 9u);
    EXPECT_EQ(s.Ho1.start_y, -5.0);
    EXPECT_EQ(s.Ho1.end_y, 2.0);
    EXPECT_EQ(s.Ho2.att.nPenStyle, 2u);
    EXPECT_EQ(s.Ho2.start_x, 10.0);
    EXPECT_EQ(s.Kt2.start_x, 10.0);
    EXPECT_EQ(s.Kt2.start_y, -10.0);
    EXPECT_EQ(s.Kt2.nCode, static_cast<uint32_t>(-4));
    // JwwDefLtype outlives the fixture, so the defaults are set again for tests that do not run
    // this SetUp.
    InitJwwDefaults();
}

TEST_F(DimensionBuilding, AbsentAuxiliaryLineLosesItsEnds) {
    DimArgs a;
    a.ex4 = 1;
    ASSERT_TRUE(a.Form3(doc));
    // Ho1 was given the ends (0, -5) and (0, 2), but with ex3 at 0 they are dropped.
    ExpectAbsentLine(Last().Ho1, "Ho1");
    EXPECT_EQ(Last().Ho2.start_y, -5.0);
}

TEST_F(DimensionBuilding, FormFiveRunsTheAuxiliaryLinesFromTheStartPoints) {
    struct Case {
        const char* name;
        double px9, py9, px1, py1;
        double sx, sy, ex, ey;
    };
    // The line runs from the start point towards the dimension's end. In the first row that is
    // upwards from (0, -10) to (0, 0): it starts at -10 + 2 = -8 and stops at 0 + 3 = 3. When both
    // points coincide there is no direction and the line goes along positive x: 4 + 2 = 6 to 4 + 3
    // = 7.
    const std::vector<Case> cases = {
        {"below the end", 0, -10, 0, 0, 0, -8, 0, 3},
        {"start point on the end", 4, 0, 4, 0, 6, 0, 7, 0},
        {"to the left", 10, 5, 0, 5, 8, 5, -3, 5},
    };
    for (const Case& c : cases) {
        DimArgs a;
        a.ex3 = 1;
        a.px9 = c.px9;
        a.py9 = c.py9;
        a.px1 = c.px1;
        a.py1 = c.py1;
        ASSERT_TRUE(a.Form5(doc)) << c.name;
        const TEntJwwLine& l = Last().Ho1;
        // The ends come out of a calculation, so they are compared with a tolerance.
        EXPECT_NEAR(l.start_x, c.sx, 1e-12) << c.name;
        EXPECT_NEAR(l.start_y, c.sy, 1e-12) << c.name;
        EXPECT_NEAR(l.end_x, c.ex, 1e-12) << c.name;
        EXPECT_NEAR(l.end_y, c.ey, 1e-12) << c.name;
        ExpectAbsentLine(Last().Ho2, "Ho2 absent in form 5");
    }
}

TEST_F(DimensionBuilding, ReferencePointFormsPlaceTheTextAsTheTextOperationDoes) {
    for (int32_t ms : {0, 2, 20005}) {
        for (int32_t tp2 : {0, 5, 9}) {
            DimArgs a;
            a.ms = ms;
            a.tp2 = tp2;
            a.pa = 30;
            a.AllPresent();
            // The text operation serves as the reference: it gets the same text arguments, and its
            // record supplies the expected values. Text flags are left out of the comparison.
            ASSERT_TRUE(doc.AddEntMoji(a.cn, a.lg, a.ly, a.co2, a.tp2, a.wd2, a.fl2, a.ms, a.px,
                                       a.py, a.pw, a.ph, a.pd, a.pa, a.pf, a.ps));
            ASSERT_TRUE(a.Form2(doc));
            ASSERT_TRUE(a.Form4(doc));
            const TEntJwwMoji& text = doc.EntMoji[doc.EntMojiN - 1];
            // Relies on the call order above: form 2 was built last but one, form 4 last.
            const TEntJwwSunpo& form2 = doc.EntSunpo[doc.EntSunpoN - 2];
            const TEntJwwSunpo& form4 = doc.EntSunpo[doc.EntSunpoN - 1];
            for (const TEntJwwMoji* m : {&form2.Moji, &form4.Moji}) {
                EXPECT_EQ(m->start_x, text.start_x) << ms << " " << tp2;
                EXPECT_EQ(m->start_y, text.start_y) << ms << " " << tp2;
                EXPECT_EQ(m->end_x, text.end_x) << ms << " " << tp2;
                EXPECT_EQ(m->end_y, text.end_y) << ms << " " << tp2;
                EXPECT_EQ(m->dSizeX, text.dSizeX);
                EXPECT_EQ(m->nMojiShu, text.nMojiShu);
                EXPECT_EQ(m->att.nPenColor, text.att.nPenColor);
                EXPECT_EQ(m->att.nPenStyle, text.att.nPenStyle);
            }
            EXPECT_EQ(form4.bSxfMode, 1u);
        }
    }
}

TEST_F(DimensionBuilding, TextTypeOverridesBeforeMeasuring) {
    // Type 2: 2.5 x 2.5, no spacing, colour 1; "10" is two half-width characters: 2.5 long.
    DimArgs a;
    a.ms = 2;
    // Reference 5 is the middle of the text. With the type's sizes the start is 5 - 1.25 = 3.75
    // and 1 - 1.25 = -0.25, and the end is 6.25. The pw, ph and pd of DimArgs must not enter the
    // measuring, nor co2 the colour.
    a.tp2 = 5;
    ASSERT_TRUE(a.Form2(doc));
    const TEntJwwMoji& m = Last().Moji;
    EXPECT_NEAR(m.start_x, 5 - 1.25, 1e-12);
    EXPECT_NEAR(m.start_y, 1 - 1.25, 1e-12);
    EXPECT_NEAR(m.end_x, 5 + 1.25, 1e-12);
    EXPECT_EQ(m.dSizeY, 2.5);
    EXPECT_EQ(m.att.nPenColor, 1u);
    EXPECT_EQ(m.att.nPenStyle, 5u);
    EXPECT_EQ(m.nMojiShu, 2u);
}

} // namespace
} // namespace tarnuk
