/*
 * Builds small and random drawings in memory and checks the bounding box that GetMinMaxZahyo()
 * leaves in the shared ExtMin and ExtMax values and in the document's own copies. The basic
 * fixture rebuilds the block tree before each measurement and compares the result with hand-worked
 * boxes. The two derived fixtures compare the measurement with itself: cut into pieces against one
 * walk, and with pruning against computing every sample, both on the bits of nine doubles. The
 * extents and DrawScale outlive a document, so those fixtures set them before each run.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "JwsFixture.h"
#include "core/SharedState.h"
#include "docs/JwsData.h"

namespace tarnuk {
namespace {

using testing::InsertAt;
using testing::LineAt;

// Lowest corner first, then highest, in the order in which Measure() returns the extents.
struct Box {
    double x1, y1, x2, y2;
};

class Extents : public ::testing::Test {
protected:
    // The defaults put the base point at (0, 0), and the base point belongs to the box. That is
    // why many expected boxes below reach the origin although no entity does.
    void SetUp() override { doc.DataDefaultSet(); }

    // The tree has to be rebuilt first, because block instances are measured from its nodes and a
    // test may have changed EntBlock since the last call. The exact comparisons hold the
    // document's copies to the shared extents.
    Box Measure() {
        doc.MakeBlockTree();
        doc.GetMinMaxZahyo();
        EXPECT_EQ(doc.myMinWx, ExtMinX);
        EXPECT_EQ(doc.myMinWy, ExtMinY);
        EXPECT_EQ(doc.myMaxWx, ExtMaxX);
        EXPECT_EQ(doc.myMaxWy, ExtMaxY);
        return {ExtMinX, ExtMinY, ExtMaxX, ExtMaxY};
    }

    // The default tolerance of 0 asks for equal values, which suits coordinates that are taken
    // over unchanged. Boxes that pass through sine and cosine need a small allowance.
    void ExpectBox(const Box& want, double tol = 0) {
        const Box got = Measure();
        EXPECT_NEAR(got.x1, want.x1, tol);
        EXPECT_NEAR(got.y1, want.y1, tol);
        EXPECT_NEAR(got.x2, want.x2, tol);
        EXPECT_NEAR(got.y2, want.y2, tol);
    }

    // The count is a field of its own and does not follow the array, so each of these helpers
    // raises it together with the push. A test that clears an array has to reset its count as
    // well.
    void Line(const TEntJwwLine& l) {
        doc.EntLine.push_back(l);
        ++doc.EntLineN;
    }
    void Arc(const TEntJwwEnko& a) {
        doc.EntEnko.push_back(a);
        ++doc.EntEnkoN;
    }
    void Text_(const TEntJwwMoji& m) {
        doc.EntMoji.push_back(m);
        ++doc.EntMojiN;
    }
    void Solid(const TEntJwwSolid& s) {
        doc.EntSolid.push_back(s);
        ++doc.EntSolidN;
    }

    TJwsData doc;
};

// With no entities the box is the base point alone, and a box without width or height is widened
// by 10 on each side: 3 - 10 = -7 and 4 + 10 = 14.
TEST_F(Extents, BasePointStartsTheBoxAndASinglePointIsWidened) {
    doc.Enthd.BasePoint_x = 3;
    doc.Enthd.BasePoint_y = 4;
    ExpectBox({-7, -6, 13, 14});
}

// A box that is flat in one direction keeps its zero height, unlike the single point above. An x
// of -2e8 is clamped to -1e8, while the point at 1e12 is dropped altogether: were it clamped, the
// last box would reach 1e8 instead of being the widened base point.
TEST_F(Extents, FlatBoxesAndClamps) {
    Line(LineAt(0, 0, 100, 0));
    ExpectBox({0, 0, 100, 0});
    doc.EntLine[0] = LineAt(-2e8, 5, 10, 5);
    ExpectBox({-1e8, 0, 10, 5});
    doc.EntLine.clear();
    doc.EntLineN = 0;
    TEntJwwTen far;
    far.start_x = 1e12;
    doc.EntTen.push_back(far);
    doc.EntTenN = 1;
    ExpectBox({-10, -10, 10, 10});
}

// The half axes are 10 and 10 * 0.5 = 5. A tilt of a quarter turn lays the long one along y, hence
// 5 in x and 10 in y.
TEST_F(Extents, FullEllipsesAddOnlyTheirAxisEnds) {
    TEntJwwEnko e;
    e.dHankei = 10;
    e.dHenpeiRitsu = 0.5;
    e.radKatamukiKaku = std::numbers::pi / 2;
    e.bZenEnFlg = 1;
    e.radKaishiKaku = 1; // plays no part
    e.radEnkoKaku = 0.1;
    Arc(e);
    ExpectBox({-5, -10, 5, 10}, 1e-12);
    doc.EntEnko[0].radKatamukiKaku = std::numbers::pi / 4;
    // At 45 degrees the long axis ends at 10 * sqrt(0.5), about 7.07, in x and y. The curve itself
    // bulges out to about 7.91, so this value holds only while the four axis ends are what is
    // measured.
    const double d = 10 * std::sqrt(0.5);
    ExpectBox({-d, -d, d, d}, 1e-12);
}

// The quarter arc about (10, 0) runs from (11, 0) to (10, 1). The base point is moved to x = 10,
// onto the edge of that box, since at the origin it would pull the left side to 0.
TEST_F(Extents, ArcsAreSampledFromTheirStart) {
    TEntJwwEnko e;
    e.start_x = 10;
    e.dHankei = 1;
    e.dHenpeiRitsu = 1;
    e.radKaishiKaku = 0;
    e.radEnkoKaku = std::numbers::pi / 2;
    Arc(e);
    doc.Enthd.BasePoint_x = 10;
    ExpectBox({10, 0, 11, 1}, 1e-12);
}

TEST_F(Extents, TextsAndImageReferences) {
    struct Case {
        double x1, y1, x2, y2;
        Text str;
        Box box;
    };
    // An image reference grows the box from the text's start by the two sizes after the name: (5,
    // 5) plus 30 and 20 gives (35, 25). If the second size is missing the first serves for both,
    // giving (35, 35), and without sizes the text's own ends count. Text whose ends coincide, or
    // lie just 0.01 apart in both directions, adds nothing, which leaves the widened base point.
    const Case cases[] = {
        {5, 5, 5, 5, u"^@BMa.png,30,20", {-10, -10, 10, 10}}, // start and end coincide
        {0, 0, 0.01, 0.01, u"x", {-10, -10, 10, 10}},         // the empty marker box
        {0, 0, 0.02, 0.01, u"x", {0, 0, 0.02, 0.01}},
        {5, 5, 20, 7, u"^@BMa.png,30,20", {0, 0, 35, 25}},
        {5, 5, 20, 7, u"^@BMa.png,30", {0, 0, 35, 35}},
        {5, 5, 20, 7, u"^@BMa.png", {0, 0, 20, 7}},
    };
    // The text is replaced on each pass, because one left over from an earlier case would widen
    // the later boxes.
    for (const auto& c : cases) {
        doc.EntMoji.clear();
        doc.EntMojiN = 0;
        TEntJwwMoji m;
        m.start_x = c.x1;
        m.start_y = c.y1;
        m.end_x = c.x2;
        m.end_y = c.y2;
        m.str = c.str;
        Text_(m);
        ExpectBox(c.box);
    }
}

// The first box takes the dimension line up to x = 50 and the text up to y = 4. Setting bSxfMode
// brings in Ho1 and Ho2, which stretch y to -100 and 200, while x stays at 50 in spite of Te1 at
// 1000.
TEST_F(Extents, DimensionsCountTheirAuxiliaryLinesOnlyWithSxfParts) {
    TEntJwwSunpo s;
    s.Sen = LineAt(0, 0, 50, 0);
    s.Moji.start_x = 20;
    s.Moji.start_y = 1;
    s.Moji.end_x = 30;
    s.Moji.end_y = 4;
    s.Ho1 = LineAt(0, -100, 0, 0);
    s.Ho2 = LineAt(50, 0, 50, 200);
    s.Te1.start_x = 1000; // points never count
    doc.EntSunpo.push_back(s);
    doc.EntSunpoN = 1;
    ExpectBox({0, 0, 50, 4});
    doc.EntSunpo[0].bSxfMode = 1;
    ExpectBox({0, -100, 50, 200});
}

// The plain solid contributes its four corners; the lower edge of 0 comes from the base point, as
// the lowest corner has y = 1.
TEST_F(Extents, SolidsAndSolidArcs) {
    TEntJwwSolid quad;
    quad.att.nPenStyle = 1;
    quad.start_x = 1;
    quad.start_y = 1;
    quad.end_x = 4;
    quad.end_y = 1;
    quad.DPoint2_x = 4;
    quad.DPoint2_y = 3;
    quad.DPoint3_x = -2;
    quad.DPoint3_y = 3;
    Solid(quad);
    ExpectBox({-2, 0, 4, 3});

    // A quarter solid arc of radius 1 about (10, 10) from 0: variant 0 adds the centre, 5 only
    // samples, -1 the crossing of the end tangents (11, 11), 100 the whole ellipse.
    struct Case {
        double variant;
        Box box;
    };
    for (const Case c : {Case{0, {10, 10, 11, 11}}, Case{5, {10, 10, 11, 11}},
                         Case{-1, {10, 10, 11, 11}}, Case{100, {9, 9, 11, 11}}}) {
        doc.EntSolid.clear();
        doc.EntSolidN = 0;
        // (10.5, 10.5) lies inside every expected box, so the base point cannot hide a wrong edge.
        doc.Enthd.BasePoint_x = doc.Enthd.BasePoint_y = 10.5;
        // With pen style 101 the corner fields carry an arc: start is the centre, end_x the
        // radius, end_y the flattening, DPoint2_x the tilt, DPoint2_y the start angle, DPoint3_x
        // the sweep and DPoint3_y the variant.
        TEntJwwSolid arc;
        arc.att.nPenStyle = 101;
        arc.start_x = arc.start_y = 10;
        arc.end_x = 1;
        arc.end_y = 1;
        arc.DPoint2_y = 0;
        arc.DPoint3_x = std::numbers::pi / 2;
        arc.DPoint3_y = c.variant;
        Solid(arc);
        const Box got = Measure();
        EXPECT_NEAR(got.x1, c.box.x1, 1e-9) << c.variant;
        EXPECT_NEAR(got.y1, c.box.y1, 1e-9) << c.variant;
        EXPECT_NEAR(got.x2, c.box.x2, 1e-9) << c.variant;
        EXPECT_NEAR(got.y2, c.box.y2, 1e-9) << c.variant;
    }
}

// Definition 1 holds a line and an insertion of definition 2 at (0, 5). The scale of 2 also acts
// on the nested position, so it lands at (10 + 0 * 2, 10 + 5 * 2) = (10, 20), and the inner line
// of length 1 becomes 2 long.
TEST_F(Extents, BlockInstancesThroughTheTree) {
    TEntJwwBlockDef d;
    d.nNumber = 1;
    d.att.nGLayer = 3;
    d.mLine = {LineAt(0, 0, 1, 0)};
    d.mLineN = 1;
    TEntJwwBlockDef inner;
    inner.nNumber = 2;
    inner.mLine = {LineAt(0, 0, 0, 1)};
    inner.mLineN = 1;
    d.mBlock = {InsertAt(2, 0, 5)};
    d.mBlockN = 1;
    doc.EntBlockDef = {d, inner};
    // The array's count and the header's n2 both give the number of definitions and are kept
    // equal.
    doc.EntBlockDefN = doc.Enthd.n2 = 2;
    TEntJwwBlock b = InsertAt(1, 10, 10, 2, 2);
    b.att.nGLayer = 7;
    TEntJwwBlock missing = InsertAt(9, -50, -50);
    missing.att.nGLayer = 20; // no such group: scale 1
    doc.EntBlock = {b, missing};
    doc.EntBlockN = 2;
    doc.Enthd.BasePoint_x = doc.Enthd.BasePoint_y = 11;
    doc.EntLgrp[7].adScale = 50;
    doc.EntLgrp[3].adScale = 20;
    // A value that neither group has, so that the later checks prove the measurement wrote
    // DrawScale.
    DrawScale = 0;
    // Instance of 1 adds (10, 10), (12, 10); its nested 2 at (10, 20) adds (10, 20), (10, 22).
    ExpectBox({10, 10, 12, 22});
    // Group 3 belongs to definition 1, not to the instance, whose group 7 would give 50. The
    // nested node also comes after the missing one, which would otherwise have left 1 here.
    EXPECT_EQ(DrawScale, 20.0); // the last node is the nested one: its holder's group
    doc.EntBlock.erase(doc.EntBlock.begin());
    doc.EntBlockN = 1;
    ExpectBox({1, 1, 21, 21}); // the missing definition adds nothing
    EXPECT_EQ(DrawScale, 1.0); // and its group has no table entry
}

// A large document is measured in pieces on several threads; the pieces' boxes taken in in order
// must give, bit for bit, the box of one walk: of equal values (0 and -0) the first stays, a NaN
// point sets the minima to the clamp, points past the guard change nothing, and the leftover
// library-wide extents (NaN too) are grown as by one walk.
class ExtentsInPieces : public Extents {
protected:
    // A piece size no document can reach, so the whole drawing is walked as one piece.
    static constexpr size_t OneWalk = SIZE_MAX;

    // Runs one measurement from the given leftover extents and returns the results as bit
    // patterns. Comparing doubles would take 0 and -0 for equal and a NaN for different from
    // itself, and both matter here. The block tree is not rebuilt, so a caller that places blocks
    // has to call MakeBlockTree() before this.
    std::array<uint64_t, 9> MeasureWith(size_t pieceSize, const std::array<double, 4>& start,
                                        bool pruned = true) {
        ExtMinX = start[0];
        ExtMinY = start[1];
        ExtMaxX = start[2];
        ExtMaxY = start[3];
        // No group is given this scale, so a run that failed to set DrawScale would not pass by
        // inheriting the value of the run before it.
        DrawScale = -5;
        doc.GetMinMaxZahyo({pruned, pieceSize});
        std::array<uint64_t, 9> bits{};
        const double v[9] = {ExtMinX,     ExtMinY,     ExtMaxX,     ExtMaxY,  doc.myMinWx,
                             doc.myMinWy, doc.myMaxWx, doc.myMaxWy, DrawScale};
        for (size_t i = 0; i < bits.size(); ++i)
            bits[i] = std::bit_cast<uint64_t>(v[i]);
        return bits;
    }

    // By the round: ordinary values with a few odd ones (far, past the guard, NaN, infinite),
    // or only zeros of both signs beside 1 or -1, so that the box ends on a zero.
    double Value() {
        static const double odd[] = {-2e8,
                                     3e8,
                                     6e11,
                                     -6e11,
                                     std::numeric_limits<double>::quiet_NaN(),
                                     std::numeric_limits<double>::infinity()};
        const int k = std::uniform_int_distribution<int>(0, 299)(rng);
        // In round kind 0 six of 300 draws, 2 percent, are odd values. Kind 1 yields 0, -0 or 1,
        // so the minimum is a zero whose sign depends on which came first; the default kind, with
        // -1, does the same for the maximum.
        switch (mode) {
        case 0:
            if (k < 6) return odd[k];
            return std::uniform_real_distribution<double>(-100, 100)(rng);
        case 1:
            return k % 3 == 0 ? 0.0 : k % 3 == 1 ? -0.0 : 1.0;
        default:
            return k % 3 == 0 ? 0.0 : k % 3 == 1 ? -0.0 : -1.0;
        }
    }

    // Up to `most` entities of every figure kind, with odd values among ordinary ones.
    template <class Def>
    void Fill(Def& lines, int32_t& lineN, auto& arcs, int32_t& arcN, auto& points, int32_t& pointN,
              auto& solids, int32_t& solidN, int most) {
        const auto count = [&] { return std::uniform_int_distribution<int>(0, most)(rng); };
        lines.resize(count());
        for (auto& e : lines)
            e = LineAt(Value(), Value(), Value(), Value());
        arcs.resize(count());
        for (auto& e : arcs) {
            e.start_x = Value();
            e.start_y = Value();
            // Outside mode 0 the radius is zero, which keeps the samples on the centre. A real
            // radius would push the box past the zeros that those rounds are meant to end on.
            e.dHankei = mode == 0 ? std::uniform_real_distribution<double>(0, 50)(rng) : 0.0;
            e.dHenpeiRitsu = 0.5;
            e.radEnkoKaku = 2;
            e.bZenEnFlg = count() % 2;
        }
        points.resize(count());
        for (auto& e : points) {
            e.start_x = Value();
            e.start_y = Value();
        }
        solids.resize(count());
        for (auto& e : solids) {
            e.start_x = Value();
            e.end_y = Value();
            e.DPoint3_x = Value();
        }
        // Counts above and below the arrays.
        lineN = static_cast<int32_t>(lines.size()) + count() % 3;
        arcN = static_cast<int32_t>(arcs.size());
        // An empty array with an odd draw gives -1, so negative counts are among the inputs too.
        pointN = static_cast<int32_t>(points.size()) - count() % 2;
        solidN = static_cast<int32_t>(solids.size());
    }

    std::mt19937 rng{20261216};
    int mode = 0;
};

// Each round fills a new random document, measures it once as a single walk and holds the other
// ways of measuring to that result. The generator has a fixed seed, so a failing round number can
// be reproduced.
TEST_F(ExtentsInPieces, GiveTheBoxOfOneWalkBitForBit) {
    for (int round = 0; round < 200; ++round) {
        doc.DataDefaultSet();
        mode = round % 3;
        Fill(doc.EntLine, doc.EntLineN, doc.EntEnko, doc.EntEnkoN, doc.EntTen, doc.EntTenN,
             doc.EntSolid, doc.EntSolidN, 40);
        doc.EntBlockDef.resize(3);
        for (size_t k = 0; k < doc.EntBlockDef.size(); ++k) {
            TEntJwwBlockDef& d = doc.EntBlockDef[k];
            d.nNumber = static_cast<uint32_t>(k + 1);
            Fill(d.mLine, d.mLineN, d.mEnko, d.mEnkoN, d.mTen, d.mTenN, d.mSolid, d.mSolidN, 6);
        }
        doc.EntBlockDef[0].mBlock = {InsertAt(2, 1, 1), InsertAt(3, -1, 0, -1, 1)};
        doc.EntBlockDef[0].mBlockN = 2;
        doc.EntBlockDefN = doc.Enthd.n2 = 3;
        doc.EntBlock.clear();
        for (int b = std::uniform_int_distribution<int>(0, 30)(rng); b > 0; --b) {
            // Mostly mirrored copies, since the y scale is the opposite of the x scale; every
            // seventh takes a scale from Value(), which may be zero, infinite or NaN.
            const double scale = b % 7 == 0 ? Value() : b % 2 ? 1 : -1;
            TEntJwwBlock insert =
                InsertAt(static_cast<uint32_t>(b % 5), Value(), Value(), scale, -scale, b * 0.3);
            // The insertion numbers b % 5 include 0 and 4, which no definition has, so nodes
            // without a definition are mixed in among the real ones.
            insert.att.nGLayer = static_cast<uint8_t>(b % 20);
            doc.EntBlock.push_back(insert);
        }
        doc.EntBlockN = static_cast<int32_t>(doc.EntBlock.size());
        doc.EntLgrp[3].adScale = 7;
        ASSERT_TRUE(doc.MakeBlockTree());
        // A base point past the guard or NaN starts nothing: the leftover extents are grown.
        doc.Enthd.BasePoint_x = Value();
        doc.Enthd.BasePoint_y = Value();
        // The leftover extents are drawn from the ordinary and odd values in every round, whatever
        // kind of values filled the document.
        mode = 0;
        std::array<double, 4> start = {Value(), Value(), Value(), Value()};
        // Every fourth round makes sure that the leftover extents matter: the NaN base point
        // leaves them in place, and one of them, in turn the lowest or the highest x, is NaN
        // itself.
        if (round % 4 == 0) {
            doc.Enthd.BasePoint_x = std::numeric_limits<double>::quiet_NaN();
            start[round % 8 == 0 ? 0 : 2] = std::numeric_limits<double>::quiet_NaN();
        }
        const auto one = MeasureWith(OneWalk, start);
        // The unpruned walk is checked first, so that a difference in pruning is not mistaken for
        // one in joining pieces.
        ASSERT_EQ(MeasureWith(OneWalk, start, false), one) << "round " << round << ", every sample";
        // The small sizes make the most joins, and each join is a place where the wrong one of two
        // equal zeros could win.
        for (const size_t pieceSize : {size_t{1}, size_t{2}, size_t{7}, size_t{50}})
            ASSERT_EQ(MeasureWith(pieceSize, start), one)
                << "round " << round << ", pieces of " << pieceSize;
    }
}

// The measurement computes exactly only the samples that estimates cannot rule out as
// extremes. Arc by arc and instance by instance, over awkward values, the box must be bit for bit
// the box of computing every sample.
class ExtentsPruned : public ExtentsInPieces {
protected:
    // The box of the document alone: no base point, the leftover extents a box of nothing.
    std::array<uint64_t, 9> Alone(bool pruned) {
        doc.Enthd.BasePoint_x = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        return MeasureWith(OneWalk, {std::nan(""), std::nan(""), -inf, -inf}, pruned);
    }

    // A failed ASSERT leaves just this function, which is why the loops in the tests ask
    // HasFatalFailure() after each case.
    void ExpectSameBox(const std::string& what) { ASSERT_EQ(Alone(true), Alone(false)) << what; }

    // One arc at top level, then the same arc as the only member of a definition placed by each
    // transform: once (its list made for the node) and twice (one list for both).
    void CheckArc(const TEntJwwEnko& arc, const std::string& what) {
        doc.DataDefaultSet();
        Arc(arc);
        ExpectSameBox(what + " at top level");
        doc.EntEnko.clear();
        doc.EntEnkoN = 0;
        TEntJwwBlockDef d;
        d.nNumber = 1;
        d.mEnko = {arc};
        d.mEnkoN = 1;
        doc.EntBlockDef = {d};
        doc.EntBlockDefN = doc.Enthd.n2 = 1;
        for (const auto& [x, y, sx, sy, rot] : Transforms()) {
            for (const int32_t copies : {1, 2}) {
                doc.EntBlock.assign(static_cast<size_t>(copies), InsertAt(1, x, y, sx, sy, rot));
                doc.EntBlockN = copies;
                ASSERT_TRUE(doc.MakeBlockTree());
                ExpectSameBox(what + " placed at " + std::to_string(x) + ", " + std::to_string(y) +
                              " scales " + std::to_string(sx) + ", " + std::to_string(sy) +
                              " turned " + std::to_string(rot) + ", " + std::to_string(copies) +
                              " instances");
            }
        }
        doc.EntBlock.clear();
        doc.EntBlockN = 0;
    }

    struct TPlace {
        double x, y, sx, sy, rot;
    };
    // Covers mirroring, uneven scales, quarter and half turns, scales that shrink an arc to almost
    // nothing or to zero, including -0, and scales, positions or angles that are huge, infinite or
    // NaN. The quarter and half turns matter because rotated samples can then tie or nearly tie.
    static std::vector<TPlace> Transforms() {
        const double q = std::numbers::pi / 2, inf = std::numeric_limits<double>::infinity();
        return {{0, 0, 1, 1, 0},           {-0.0, 0, -1, 1, 0},     {5, -7, 2, 0.5, 0.7},
                {0, 0, 1, 1, q},           {1e3, 1e3, 1, 1, 2 * q}, {0, 0, 1e-300, 1e-300, 0.1},
                {0, 0, 1e12, -1e12, 1},    {0, 0, 0, 0, 0},         {0, 0, -0.0, 1, 0},
                {4.9e11, 0, 1, 1, 0},      {1e8, -1e8, 3, 3, 1e6},  {0, 0, inf, 1, 0},
                {std::nan(""), 0, 1, 1, 0}};
    }
};

TEST_F(ExtentsPruned, ArcsAndTheirInstancesGiveTheBoxOfEverySample) {
    const double pi = std::numbers::pi, q = pi / 2, inf = std::numeric_limits<double>::infinity();
    struct TArcCase {
        const char* what;
        double cx, cy, r, f, tilt, start, sweep;
    };
    // Sweeps are chosen with 72 steps per arc in mind: 72 * q makes each step a quarter turn, so
    // the same few points repeat and many samples tie. For the guard, 5e11 - 10 with radius 20
    // reaches 5e11 + 10, so part of the circle is past it, while 5e11 - 30 reaches just 5e11 - 10.
    const TArcCase cases[] = {
        {"ordinary", 10, 20, 5, 1, 0, 0.3, 2},
        {"flattened and tilted", -3, 4, 7, 0.4, 0.9, -1, 4},
        {"all zeros", 0, 0, 0, 0, 0, 0, 0},
        {"zeros of both signs", -0.0, -0.0, -0.0, 1, -0.0, 0, 2 * pi},
        {"zero radius, off centre", 3, -0.0, 0, 1, 0, 0, 2 * pi},
        {"flattening 0", 1, 1, 5, 0, 0.2, 0, 2 * pi},
        {"negative radius and flattening", 0, 0, -5, -2, 0, 1, 3},
        {"steps of a quarter turn", 0, 0, 1, 1, 0, 0, 72 * q},
        {"steps of a quarter turn, tilted a quarter", 2, 2, 3, 0.5, q, q, -72 * q},
        {"steps of a half turn", -0.0, 0, 1, 1, 0, -pi, 72 * pi},
        {"whole turn", 0, 0, 1, 1, 0, 0, 2 * pi},
        {"tiny sweep", 5, 5, 100, 1, 0, 1, 1e-15},
        {"no sweep", 5, 5, 100, 1, 0, 1, 0},
        {"tiny radius", 0, 0, 1e-300, 1, 0, 0, 2},
        {"subnormal radius", 0, 0, 5e-324, 1, 0, 0.5, 6},
        {"tiny radius, far centre", 1e7, -1e7, 1e-9, 1, 0, 0, 6},
        {"huge radius", 0, 0, 1e11, 1, 0, 0, 2 * pi},
        {"radius past the guard", 0, 0, 1e12, 1, 0, 0, 2 * pi},
        {"centre at the guard", 5e11 - 10, 0, 20, 1, 0, 0, 2 * pi},
        {"just inside the guard", 5e11 - 30, -5e11 + 30, 20, 1, 0, 0, 2 * pi},
        {"past the clamp", 2e8, -2e8, 5, 1, 0, 0, 2 * pi},
        {"far angles", 0, 0, 1, 1, 0, 9.9e5, 100},
        {"angles past the estimates' reach", 0, 0, 1, 1, 0, 1e6, 1e6},
        {"angles past the fast sine", 0, 0, 1, 1, 1e9, 2e7, 3},
        {"large tilt", 1, 2, 3, 4, 1e6, 0, 1},
        {"NaN radius", 0, 0, std::nan(""), 1, 0, 0, 1},
        {"NaN start", 0, 0, 1, 1, 0, std::nan(""), 1},
        {"infinite sweep", 0, 0, 1, 1, 0, 0, inf},
        {"infinite flattening", 0, 0, 1, inf, 0, 0, 1},
        {"NaN tilt", 0, 0, 1, 1, std::nan(""), 0, 1},
    };
    for (const TArcCase& c : cases) {
        TEntJwwEnko arc;
        arc.start_x = c.cx;
        arc.start_y = c.cy;
        arc.dHankei = c.r;
        arc.dHenpeiRitsu = c.f;
        arc.radKatamukiKaku = c.tilt;
        arc.radKaishiKaku = c.start;
        arc.radEnkoKaku = c.sweep;
        CheckArc(arc, c.what);
        if (HasFatalFailure()) return;
    }
    // Many more at every scale.
    std::mt19937 random(7);
    const auto uniform = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(random);
    };
    // Draws the exponent evenly and the sign at random, so that small sizes come up as often as
    // large ones; a uniform draw up to 1e9 would hardly ever give a value near 1.
    const auto magnitude = [&](double lo, double hi) {
        return (uniform(0, 1) < 0.5 ? -1 : 1) * std::pow(10.0, uniform(lo, hi));
    };
    for (int i = 0; i < 300; ++i) {
        TEntJwwEnko arc;
        arc.start_x = magnitude(-3, 9);
        arc.start_y = i % 5 == 0 ? 0.0 : magnitude(-3, 9);
        arc.dHankei = magnitude(-6, 8);
        arc.dHenpeiRitsu = i % 3 == 0 ? 1.0 : magnitude(-3, 1);
        arc.radKatamukiKaku = i % 4 == 0 ? 0.0 : uniform(-10, 10);
        arc.radKaishiKaku = uniform(-100, 100);
        arc.radEnkoKaku = i % 7 == 0 ? magnitude(-12, 1) : uniform(-20, 20);
        CheckArc(arc, "random arc " + std::to_string(i));
        if (HasFatalFailure()) return;
    }
    // Arcs whose extremes in x lie half a step between two samples, so that the two samples tie
    // or differ in a last bit.
    for (int i = 0; i < 300; ++i) {
        TEntJwwEnko arc;
        arc.start_x = i % 3 == 0 ? 0.0 : magnitude(-2, 6);
        arc.start_y = magnitude(-2, 6);
        arc.dHankei = magnitude(-3, 6);
        arc.dHenpeiRitsu = i % 2 == 0 ? 1.0 : uniform(0.1, 3);
        const double step = uniform(0.001, 0.08);
        // Sample k lies at (k - 36.5) * step from the extreme, so samples 36 and 37 sit half a
        // step to either side of it. The largest step gives 36.5 * 0.08 = 2.92, less than pi,
        // which keeps the opposite extreme out of the arc.
        arc.radKaishiKaku = (i % 4 < 2 ? 0.0 : std::numbers::pi) - 36.5 * step;
        arc.radEnkoKaku = 72 * step;
        CheckArc(arc, "arc of two extremes " + std::to_string(i));
        if (HasFatalFailure()) return;
    }
}

TEST_F(ExtentsPruned, SolidArcsAndMixedDefinitionsGiveTheBoxOfEverySample) {
    const double pi = std::numbers::pi;
    struct TSolidCase {
        uint8_t style;
        double cx, cy, r, f, tilt, start, sweep, variant;
    };
    // The third row has a sweep of 0 but variant 100, so it still stands for a whole ellipse.
    const TSolidCase cases[] = {
        {101, 10, 10, 5, 1, 0, 0, 2, 0},           {101, 10, 10, 5, 0.5, 1, 0.2, 2, -1},
        {101, -3, 2, 8, 1, 0.4, 1, 0, 100},        {111, 0, 0, 3, 2, pi / 2, 0, 1, 100},
        {105, 1, 1, 10, 1, 0, pi, pi / 2, 4},      {106, 0, 0, 1e-300, 1, 0, 0, 2 * pi, 0},
        {101, 0, 0, -0.0, 1, -0.0, 0, 36 * pi, 0},
    };
    for (const TSolidCase& c : cases) {
        TEntJwwSolid e;
        e.att.nPenStyle = c.style;
        e.start_x = c.cx;
        e.start_y = c.cy;
        e.end_x = c.r;
        e.end_y = c.f;
        e.DPoint2_x = c.tilt;
        e.DPoint2_y = c.start;
        e.DPoint3_x = c.sweep;
        e.DPoint3_y = c.variant;
        doc.DataDefaultSet();
        Solid(e);
        ExpectSameBox("solid arc of style " + std::to_string(c.style) + " at top level");
        if (HasFatalFailure()) return;
    }
    // A definition of every kind, nested under a turned and scaled one, placed many times: the
    // shared list, the lists made per node, and nodes whose definitions take turns.
    std::mt19937 random(11);
    for (int round = 0; round < 40; ++round) {
        doc.DataDefaultSet();
        doc.EntBlockDef.resize(3);
        for (size_t k = 0; k < 3; ++k) {
            TEntJwwBlockDef& d = doc.EntBlockDef[k];
            d.nNumber = static_cast<uint32_t>(k + 1);
            // Seeding per round and definition makes each fill repeatable on its own, independent
            // of how many values earlier fills drew.
            rng.seed(static_cast<uint32_t>(round * 3 + k));
            Fill(d.mLine, d.mLineN, d.mEnko, d.mEnkoN, d.mTen, d.mTenN, d.mSolid, d.mSolidN, 6);
            // Fill() leaves the start angle and tilt alone, so they are varied here to move the
            // extremes to different samples.
            for (TEntJwwEnko& a : d.mEnko) {
                a.radKaishiKaku = std::uniform_real_distribution<double>(-7, 7)(random);
                a.radKatamukiKaku = std::uniform_real_distribution<double>(-1, 1)(random);
            }
        }
        doc.EntBlockDef[0].mBlock = {InsertAt(2, 1, 1, 0.5, 2, 0.3), InsertAt(3, -1, 0, -1, 1)};
        doc.EntBlockDef[0].mBlockN = 2;
        doc.EntBlockDefN = doc.Enthd.n2 = 3;
        // The twelve insertions cycle through definitions 1, 2 and 3, four of each. Every copy of
        // 1 brings a nested 2 and 3, so those two are placed eight times each, under different
        // transforms.
        for (int b = 0; b < 12; ++b)
            doc.EntBlock.push_back(InsertAt(static_cast<uint32_t>(1 + b % 3),
                                            std::uniform_real_distribution<double>(-50, 50)(random),
                                            b * 3.0, b % 2 ? 1.5 : -1, 1, b * 0.7));
        doc.EntBlockN = static_cast<int32_t>(doc.EntBlock.size());
        ASSERT_TRUE(doc.MakeBlockTree());
        ExpectSameBox("round " + std::to_string(round));
        if (HasFatalFailure()) return;
    }
}

} // namespace
} // namespace tarnuk
