/*
 * Checks the conversion settings, the helpers that map single values, and the whole way from a
 * .jwk document to a .jws one. The conversion tests share a fixture whose small helpers append
 * source records and keep the header counts in step; each test then runs JWKtoJWSobj and looks at
 * the records in the target. The converter holds pointers to both documents, so these must be set
 * before a conversion. It also carries its settings and its curve counter from one conversion to
 * the next, while the target is built anew each time.
 */
#include "convert/JwTrans.h"

#include <gtest/gtest.h>

#include "TestFolder.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>

#include <unistd.h>

#include "core/JwcTypes.h"
#include "core/JwwTypes.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"
#include "platform/FileSystem.h"

namespace tarnuk {
namespace {

// Comparing with 0 holds for both zeros, so the sign bit has to tell them apart.
bool IsNegZero(double v) {
    return v == 0 && std::signbit(v);
}

TEST(JwTransSettings, StartValuesAndInverses) {
    TJwTrans t;
    EXPECT_EQ(t.Keta(), 1000.0);
    EXPECT_EQ(t.GetKeta(), 3);
    EXPECT_EQ(t.GetMarume(), 0);
    EXPECT_EQ(t.GetLenZero(), 0);
    // The tolerance starts at 0 although its digit count reads back as 6, so calling SetSeido(6)
    // does change the state: the tolerance becomes 0.000001000001.
    EXPECT_EQ(t.Seido(), 0.0);
    EXPECT_EQ(t.GetSeido(), 6);
    EXPECT_EQ(t.CurveNo(), 0);
    EXPECT_EQ(t.bkColor, 0);
    EXPECT_EQ(t.P_JWK, nullptr);

    struct Case {
        int32_t in;
        double keta;
        int32_t getKeta;
        double seido;
        int32_t getSeido;
    };
    // Digits are clamped to 0..6, so -3 acts as 0 and 9 as 6. The factor is 10 to the power n, the
    // tolerance 10 to the power -n plus 1e-12: for n = 3 that is 1000 and 0.001000000001.
    const Case cases[] = {
        {-3, 1, 0, 1.000000000001, 0},  {0, 1, 0, 1.000000000001, 0},
        {1, 10, 1, 0.100000000001, 1},  {3, 1000, 3, 0.001000000001, 3},
        {6, 1e6, 6, 0.000001000001, 6}, {9, 1e6, 6, 0.000001000001, 6},
    };
    for (const auto& c : cases) {
        t.SetKeta(c.in);
        t.SetSeido(c.in);
        EXPECT_EQ(t.Keta(), c.keta) << c.in;
        EXPECT_EQ(t.GetKeta(), c.getKeta) << c.in;
        EXPECT_DOUBLE_EQ(t.Seido(), c.seido) << c.in;
        EXPECT_EQ(t.GetSeido(), c.getSeido) << c.in;
    }
    // Both settings are switches: 5 and -1 are stored as 1.
    t.SetMarume(5);
    t.SetLenZero(-1);
    EXPECT_EQ(t.GetMarume(), 1);
    EXPECT_EQ(t.GetLenZero(), 1);
}

TEST(JwTransValues, RoundKetaInBothModes) {
    TJwTrans t;
    // With 0 digits the factor is 1, so the expected values are whole numbers.
    t.SetKeta(0);
    struct Case {
        float in;
        double round, trunc;
    };
    // Mode 0 rounds halves away from zero (2.5 to 3, -2.5 to -3); mode 1 cuts toward zero (-2.9 to
    // -2).
    const Case cases[] = {
        {2.5f, 3, 2}, {-2.5f, -3, -2}, {0.49f, 0, 0}, {2.9f, 3, 2}, {-2.9f, -3, -2}};
    for (const auto& c : cases) {
        t.SetMarume(0);
        EXPECT_EQ(t.RoundKeta(c.in), c.round) << c.in;
        t.SetMarume(1);
        EXPECT_EQ(t.RoundKeta(c.in), c.trunc) << c.in;
    }
    // A zero result carries the minus sign in both modes, even for an input of +0. Equality does
    // not see this, but the sign bit is part of a written double.
    for (int m : {0, 1}) {
        t.SetMarume(m);
        EXPECT_TRUE(IsNegZero(t.RoundKeta(0.0f)));
        EXPECT_TRUE(IsNegZero(t.RoundKeta(-0.2f)));
    }
    EXPECT_FALSE(std::signbit(t.RoundKeta(0.2f)) && t.RoundKeta(0.2f) != 0);
    t.SetMarume(0);
    t.SetKeta(6);
    EXPECT_EQ(t.RoundKeta(0.1f), 0.1); // the single 0.1 lies within half a step of 0.1
    EXPECT_EQ(TJwTrans::RoundByFactor(30.0f, 1e6), 30.0);
    // Rounding lets infinity through, so the conversion itself has to drop such entities.
    EXPECT_TRUE(std::isinf(t.RoundKeta(std::numeric_limits<float>::infinity())));
}

TEST(JwTransValues, PenColoursCurvesAndFlags) {
    // Colours 1 and 6 stay, 7 becomes 9, and values outside 1..7 fall back to 1.
    const int32_t colours[][2] = {{0, 1}, {1, 1}, {6, 6}, {7, 9}, {8, 1}, {255, 1}, {-1, 1}};
    for (const auto& c : colours)
        EXPECT_EQ(TJwTrans::JwcPenColor(c[0]), c[1]) << c[0];

    TJwTrans t;
    // 0x40 starts a curve, 0x80 continues the current one and 0 belongs to none without ending the
    // count. With both bits set, 0x80 wins: the last flag stays on curve 2.
    const uint8_t flags[] = {0x40, 0x80, 0x80, 0x00, 0x40, 0xC0};
    const int32_t expected[] = {1, 1, 1, 0, 2, 2};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(t.CurveNoFromFlag(flags[i]), expected[i]) << i;
    TJwTrans fresh;
    EXPECT_EQ(fresh.CurveNoFromFlag(0x80), 1); // continuing without a start begins curve 1
    // More starts than the counter allows: it stops at 5000 and later curves share that number.
    for (int i = 0; i < 6000; ++i)
        fresh.CurveNoFromFlag(0x40);
    EXPECT_EQ(fresh.CurveNoFromFlag(0x40), 5000);

    // Only bit 0x20 of the second argument and bits 0xB8 of the third get through, the latter
    // moved up eight bits. The next line clears just those bits and gets 0.
    EXPECT_EQ(TJwTrans::LineSFlg(0xFF, 0xFF, 0xFF), 0xB820);
    EXPECT_EQ(TJwTrans::LineSFlg(0xFF, 0xDF, 0x47), 0x0000);
    EXPECT_EQ(TJwTrans::ArcSFlg(0, 0xFF, 0), 0xF0);
    EXPECT_EQ(TJwTrans::TenSFlg(0xFF, 0), 0xF0);
    EXPECT_EQ(TJwTrans::MojiSFlg(0xFF, 0xFF), 0xFFF0);
}

class JwkToJws : public ::testing::Test {
protected:
    void SetUp() override {
        InitJwcDefaults();
        InitJwwDefaults();
        // Created here because fixture members are constructed before SetUp runs, which would be
        // ahead of InitJwcDefaults.
        jwk = std::make_unique<TJwkData>();
        trans.SetKeta(6);
        trans.SetMarume(0);
        trans.SetLenZero(0);
        trans.SetSeido(6);
        trans.P_JWK = jwk.get();
        trans.P_JWS = &jws;
    }

    // Appends a line of type 1 and colour 2. The byte 0x35 holds the group in its high half and
    // the layer in its low half: group 3, layer 5.
    void Line(float x1, float y1, float x2, float y2, uint8_t flg2 = 0) {
        TEntJwcLine l{x1, y1, x2, y2, 1, 2, 0x35, 0, flg2, 0};
        jwk->EntLine.push_back(l);
        // The conversion goes by the header count, so a record pushed without raising it would be
        // ignored.
        jwk->Enthd.lineCount = jwk->lineN = static_cast<int32_t>(jwk->EntLine.size());
    }
    // Centre (1, 2), angles in degrees, no flattening or tilt. Colour 7 shows the pen mapping, as
    // it arrives as 9.
    void Arc(float r, float st, float et) {
        TEntJwcArc2 a{1, 2, r, 1, st, et, 0, 1, 7, 0, 0, 0, 0};
        jwk->EntArc.push_back(a);
        jwk->Enthd.arcCount = jwk->arcN = static_cast<int32_t>(jwk->EntArc.size());
    }
    void Text_(float x1, float y1, float x2, float y2, const Text& s, uint8_t no = 2) {
        TEntJwcMoji2 m;
        m.x1 = x1;
        m.y1 = y1;
        m.x2 = x2;
        m.y2 = y2;
        m.no = no;
        m.s = s;
        jwk->EntMoji.push_back(m);
        jwk->Enthd.mojiCount = jwk->mojiN = static_cast<int32_t>(jwk->EntMoji.size());
    }
    void Point(float x, float y) {
        jwk->EntTen.push_back(TEntJwcTen{x, y, 0x21, 3, 0xFF, 0});
        jwk->Enthd.tenCount = jwk->tenN = static_cast<int32_t>(jwk->EntTen.size());
    }

    TJwTrans trans;
    std::unique_ptr<TJwkData> jwk;
    TJwsData jws;
};

TEST_F(JwkToJws, HeaderAndScale) {
    // Coordinates are divided by the scale: 1000 / 50 = 20 and 500 / 50 = 10.
    jwk->Enthd.scale = 50;
    jwk->myMinWx = -1;
    jwk->myMaxWy = 7;
    Line(0, 0, 1000, 500);
    trans.JWKtoJWSobj();
    EXPECT_EQ(jws.Enthd.jwID, u"JwsData");
    EXPECT_EQ(jws.Enthd.jwVer, 420);
    ASSERT_EQ(jws.EntLgrp.size(), 16u);
    EXPECT_EQ(jws.EntLgrp[5].adScale, 50.0);
    EXPECT_EQ(jws.EntLgrp[5].anGLay, 0);
    EXPECT_EQ(jws.Enthd.Mx1, -1);
    EXPECT_EQ(jws.Enthd.My2, 7);
    EXPECT_TRUE(jws.EntMoj.empty());
    ASSERT_EQ(jws.EntLineN, 1);
    const TEntJwwLine& l = jws.EntLine[0];
    EXPECT_TRUE(IsNegZero(l.start_x));
    EXPECT_TRUE(IsNegZero(l.start_y));
    EXPECT_EQ(l.end_x, 20);
    EXPECT_EQ(l.end_y, 10);
    EXPECT_EQ(l.att, (TEntJwwAttr{0, 1, 2, 0, 5, 3, 0}));
}

TEST_F(JwkToJws, LinesSnapCollapseAndKeep) {
    // The grid step is 0.000001. An x extent of 0.0000001 is below half a step, so both ends get
    // the same x; 0.0000008 below rounds up to a full step.
    Line(0, 0, 0.0000001f, 5);          // nearly vertical: snapped
    Line(0, 0, 0.0000003f, 0.0000003f); // collapses: dropped
    Line(0, 0, 0.0000008f, 0);          // kept on the grid
    Line(0.0000004f, 0, -0.0000004f,
         0); // both ends round to zero, but the extent reaches half a step
    trans.JWKtoJWSobj();
    ASSERT_EQ(jws.EntLineN, 3);
    EXPECT_EQ(jws.EntLine[0].end_x, jws.EntLine[0].start_x);
    EXPECT_EQ(jws.EntLine[0].end_y, 5);
    EXPECT_EQ(jws.EntLine[1].end_x, 0.000001);
    EXPECT_EQ(jws.EntLine[1].end_y, jws.EntLine[1].start_y);
    EXPECT_NEAR(jws.EntLine[2].start_x, 0.0000004, 1e-12);
    EXPECT_NEAR(jws.EntLine[2].end_x, -0.0000004, 1e-12);
    // A line kept although its ends round to the same point goes on a finer grid of 1e-12 instead,
    // or it would have no length.
    EXPECT_EQ(jws.EntLine[2].start_x, std::round(jws.EntLine[2].start_x * 1e12) / 1e12);

    // With this setting the collapsed line stays too. The result is 4 and not 7 because the target
    // is refilled, not appended to.
    trans.SetLenZero(1);
    trans.JWKtoJWSobj();
    EXPECT_EQ(jws.EntLineN, 4);
}

TEST_F(JwkToJws, ArcSweepsAndFullCircles) {
    // The sweep is end minus start, brought into one turn: 30 to 30 gives a full circle, 350 to 10
    // gives -340 + 360 = 20, and 10 to 350 gives 340.
    Arc(5, 30, 30);
    Arc(5, 350, 10);
    Arc(5, 10, 350);
    Arc(0, 0, 90);                                     // radius 0: dropped
    Arc(5, 0, 1e30f);                                  // a huge sweep never hangs the normalisation
    Arc(5, 0, std::numeric_limits<float>::infinity()); // dropped
    Arc(5, 0, std::numeric_limits<float>::quiet_NaN()); // dropped
    trans.JWKtoJWSobj();
    ASSERT_EQ(jws.EntEnkoN, 4);
    EXPECT_EQ(jws.EntEnko[0].bZenEnFlg, 1u);
    EXPECT_DOUBLE_EQ(jws.EntEnko[0].radEnkoKaku, 2 * std::numbers::pi);
    EXPECT_DOUBLE_EQ(jws.EntEnko[0].radKaishiKaku, std::numbers::pi / 6);
    EXPECT_DOUBLE_EQ(jws.EntEnko[1].radEnkoKaku, 20 * std::numbers::pi / 180);
    EXPECT_DOUBLE_EQ(jws.EntEnko[1].radKaishiKaku, 350 * std::numbers::pi / 180); // not normalised
    EXPECT_DOUBLE_EQ(jws.EntEnko[2].radEnkoKaku, 340 * std::numbers::pi / 180);
    EXPECT_EQ(jws.EntEnko[2].bZenEnFlg, 0u);
    EXPECT_EQ(jws.EntEnko[0].att, (TEntJwwAttr{0, 1, 9, 0, 0, 0, 0}));
    EXPECT_GE(jws.EntEnko[3].radEnkoKaku, 0);
    EXPECT_LE(jws.EntEnko[3].radEnkoKaku, 2 * std::numbers::pi + 1e-9);

    // Keeping zero sizes brings back only the arc of radius 0, at its place in source order; the
    // infinite and NaN sweeps are still dropped.
    trans.SetLenZero(1);
    trans.JWKtoJWSobj();
    EXPECT_EQ(jws.EntEnkoN, 5);
    EXPECT_EQ(jws.EntEnko[3].dHankei, 0);
}

TEST_F(JwkToJws, TextsTakeSizesAnglesAndScaledImages) {
    jwk->Enthd.scale = 2;
    Text_(0, 0, 10, -0.0007f, u"abc"); // 359.996 degrees becomes 0
    // The %temp% mark is removed and the picture's size is divided by the scale, 100,50 to 50,25.
    // The values after the size are not scaled, and a name without a size stays as it is.
    Text_(0, 0, 0, 10, u"^@BM%temp%a.bmp,100,50");
    Text_(0, 0, 10, 0, u"^@BMa.bmp,100,50,1,2,3");
    Text_(0, 0, 10, 0, u"^@BMa.bmp");
    Text_(0, 0, 10, 0, u"x", 12); // no such row: the empty row
    Text_(0, 0, 10, 0, u"y", 255);
    trans.JWKtoJWSobj();
    ASSERT_EQ(jws.EntMojiN, 6);
    const TEntJwwMoji& m = jws.EntMoji[0];
    EXPECT_EQ(m.degKakudo, 0);
    EXPECT_EQ(m.dSizeX, 2.5);
    EXPECT_EQ(m.dSizeY, 2.5);
    EXPECT_EQ(m.dKankaku, 0.5);
    EXPECT_EQ(m.nMojiShu, 2u);
    EXPECT_EQ(m.strFontName, u"ＭＳ ゴシック");
    EXPECT_EQ(m.att, (TEntJwwAttr{0, 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(jws.EntMoji[1].degKakudo, 90);
    EXPECT_EQ(jws.EntMoji[1].str, u"^@BMa.bmp,50,25");
    EXPECT_EQ(jws.EntMoji[2].str, u"^@BMa.bmp,50,25,1,2,3");
    EXPECT_EQ(jws.EntMoji[3].str, u"^@BMa.bmp");
    for (int i : {4, 5}) {
        EXPECT_EQ(jws.EntMoji[i].dSizeX, 0) << i;
        EXPECT_EQ(jws.EntMoji[i].att.nPenColor, 1) << i;
    }
}

TEST_F(JwkToJws, CreationOrderAndCurvesAcrossConversions) {
    Line(0, 0, 1, 0, 0x40);
    // A dropped line takes no index, and its flag 0 does not end the curve, so the line after it
    // still continues curve 1.
    Line(0, 0, 0, 0); // dropped
    Line(0, 1, 1, 1, 0x80);
    Arc(1, 0, 90);
    Text_(0, 0, 1, 0, u"t");
    Point(1, 1);
    Point(2, 2);
    trans.JWKtoJWSobj();
    EXPECT_EQ(jws.Enthd.n1, 6);
    // Each entry is a kind (1 line, 2 arc, 3 point, 4 text) and an index within that kind. Texts
    // come before points although their kind number is higher.
    const TEntJwwNo order[6] = {{1, 0}, {1, 1}, {2, 0}, {4, 0}, {3, 0}, {3, 1}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(jws.EntNo[i], order[i]) << i;
    EXPECT_EQ(jws.EntLine[0].att.lGroup, 1u);
    EXPECT_EQ(jws.EntLine[1].att.lGroup, 1u);
    EXPECT_EQ(jws.EntTen[0].att, (TEntJwwAttr{0, 1, 3, 0, 1, 2, 0xF0}));
    EXPECT_EQ(jws.EntTen[0].dBairitsu, 1.0);
    // The next file's curves continue the numbering.
    trans.JWKtoJWSobj();
    EXPECT_EQ(jws.EntLine[0].att.lGroup, 2u);
}

TEST_F(JwkToJws, WalksStayWithinTheArrays) {
    Line(0, 0, 1, 1);
    jwk->Enthd.lineCount = 1000; // more than the array holds
    jwk->Enthd.tenCount = -5;
    Point(1, 1);
    // Set again because Point() has just put the true count back. A negative count means no
    // points, and a count that is too large ends at the array.
    jwk->Enthd.tenCount = -5;
    trans.JWKtoJWSobj();
    EXPECT_EQ(jws.EntLineN, 1);
    EXPECT_EQ(jws.EntTenN, 0);
}

TEST_F(JwkToJws, NonFiniteValuesNeverReachTheOutput) {
    // 1e30 / 2e-14 is 5e43, beyond the largest single of about 3.4e38, so it becomes infinite and
    // the entity is dropped.
    jwk->Enthd.scale = 2e-14f; // the scaled values overflow single precision
    Line(0, 0, 1e30f, 1);
    Point(1e30f, 0);
    Point(0, 0);
    trans.JWKtoJWSobj();
    EXPECT_EQ(jws.EntLineN, 0);
    ASSERT_EQ(jws.EntTenN, 1);
    EXPECT_EQ(jws.EntTen[0].start_x, 0);
}

TEST_F(JwkToJws, FreeingConversionGivesTheSameDocumentAndEmptiesTheSource) {
    jwk->Enthd.scale = 4;
    jwk->myMinWx = -2;
    jwk->myMaxWy = 9;
    Line(0, 0, 100, 0, 0x40);
    Line(0, 0, 0, 0); // dropped: a spare record behind the count
    Line(0, 1, 1, 1, 0x80);
    Arc(20, 0, 180);
    Arc(0, 0, 90); // dropped
    Text_(0, 0, 30, 0, u"部品");
    Text_(0, 0, 0, 10, u"^@BM%temp%a.bmp,100,50");
    Point(5, 5);
    Point(6, 7);

    TJwsData whole;
    trans.P_JWS = &whole;
    // The plain conversion has to run first, since the freeing one leaves nothing in the source to
    // convert.
    trans.JWKtoJWSobj();
    EXPECT_EQ(jwk->EntLine.size(), 3u); // the plain conversion leaves its source as it was

    // A second converter, so that its curve numbers also start at 0; with the first one the groups
    // would differ from those in whole.
    TJwTrans freeing;
    freeing.SetKeta(6);
    freeing.SetMarume(0);
    freeing.SetLenZero(0);
    freeing.SetSeido(6);
    freeing.P_JWK = jwk.get();
    freeing.P_JWS = &jws;
    freeing.JWKtoJWSobjAndFree();

    EXPECT_EQ(jws.Enthd, whole.Enthd);
    EXPECT_EQ(jws.EntLgrp, whole.EntLgrp);
    EXPECT_EQ(jws.EntNo, whole.EntNo);
    EXPECT_EQ(jws.EntLine, whole.EntLine);
    EXPECT_EQ(jws.EntEnko, whole.EntEnko);
    EXPECT_EQ(jws.EntMoji, whole.EntMoji);
    EXPECT_EQ(jws.EntTen, whole.EntTen);
    EXPECT_EQ(jws.EntLineN, 2);
    // The array keeps the size of the source, one record of it unused, so the comparisons above
    // cover the spare records as well.
    EXPECT_EQ(jws.EntEnko.size(), 2u);
    EXPECT_EQ(freeing.CurveNo(), trans.CurveNo());

    EXPECT_TRUE(jwk->EntLine.empty());
    EXPECT_TRUE(jwk->EntArc.empty());
    EXPECT_TRUE(jwk->EntMoji.empty());
    EXPECT_TRUE(jwk->EntTen.empty());
    EXPECT_TRUE(jwk->EntMjtp.empty());
    EXPECT_EQ(jwk->Enthd.lineCount, 0);
    EXPECT_EQ(jwk->lineN, 0);
}

TEST_F(JwkToJws, ConvertedFileWritesAndReadsBack) {
    jwk->Enthd.scale = 10;
    Line(0, 0, 100, 0, 0x40);
    Arc(20, 0, 180);
    Text_(0, 0, 30, 0, u"部品");
    Point(5, 5);
    // At scale 10 the line end 100 becomes 10, the radius 20 becomes 2 and the point 5 becomes
    // 0.5, which is what the file must give back.
    trans.JWKtoJWSobj();
    const testing::TTestFolder dir;
    const Text out = dir.Name("out.jws");
    ASSERT_TRUE(jws.FileOut(out, jws.Enthd.jwVer));
    TJwsData back;
    ASSERT_TRUE(back.FileIn(out));
    EXPECT_EQ(back.Enthd.jwVer, 420);
    EXPECT_EQ(back.Enthd.n1, 4);
    EXPECT_EQ(back.EntLine[0].end_x, 10);
    EXPECT_EQ(back.EntEnko[0].dHankei, 2);
    EXPECT_EQ(back.EntMoji[0].str, u"部品");
    EXPECT_EQ(back.EntTen[0].start_x, 0.5);
}

} // namespace
} // namespace tarnuk
