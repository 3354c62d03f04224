/*
 * Fills documents of five kinds, calls their SetGAttLayer and checks the mode, scale and two
 * labels that land in the layer table behind the global GAtt. Table entry i stands for layer i %
 * 16 of group i / 16, so 37 is layer 5 of group 2. The fixture builds and scrambles a table and
 * points GAtt at it before a test body runs; the test then edits the document's groups and layers,
 * prepares the table and reads it back. One table serves all calls within a test, so a later call
 * must overwrite what an earlier one left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "core/GraAtt.h"
#include "core/JwcTypes.h"
#include "core/JwwTypes.h"
#include "core/SharedState.h"
#include "docs/JcfData.h"
#include "docs/JwcData.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"
#include "docs/JwwData.h"

namespace tarnuk {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Indexed by group or layer number, so the index must stay within 0 to 15.
const char16_t* const kHex = u"0123456789ABCDEF";

// The quotient picks the digit, so i must lie in 0 to 255: 37 gives "[2] ". The trailing space
// belongs to the label even when no name follows.
Text GroupHead(int32_t i) {
    return Text(u"[") + kHex[i / 16] + u"] ";
}
// The remainder picks the digit: 37 gives "(5) " and 48 gives "(0) ".
Text LayerHead(int32_t i) {
    return Text(u"(") + kHex[i % 16] + u") ";
}

// Every layer of the table differs from what a reset gives, so that a layer the preparation
// leaves alone shows.
void Scramble(TGraAtt& g) {
    // Mode 3 is also what WithoutATableNothingHappens reads back to show that nothing was written.
    for (int32_t i = 0; i < TGraAtt::kLayerEntries; ++i)
        g.SetLayer(i, 3, 7.5, u"old", u"old");
}

// Mode, scale and bare labels of every layer as the reset gives them.
::testing::AssertionResult AllReset(const TGraAtt& g) {
    // Stops at the first layer that differs and names it. Comparing the scale exactly is sound
    // because 1.0 has an exact double form.
    for (int32_t i = 0; i < TGraAtt::kLayerEntries; ++i) {
        const TGraAtt::TLayerEntry& e = g.Layers[static_cast<size_t>(i)];
        if (e.Mode != 1 || e.Scale != 1.0 || e.GroupLabel != GroupHead(i) ||
            e.LayerLabel != LayerHead(i))
            return ::testing::AssertionFailure() << "layer " << i << " is not as reset";
    }
    return ::testing::AssertionSuccess();
}

// Owns the table through the unique_ptr, while GAtt only borrows the raw pointer. A test may
// therefore clear GAtt and still inspect the table.
class LayerPreparation : public ::testing::Test {
protected:
    void SetUp() override {
        InitJwwDefaults();
        InitJwcDefaults();
        table = std::make_unique<TGraAtt>();
        Scramble(*table);
        GAtt = table.get();
    }
    // GoogleTest runs TearDown before it destroys the fixture, so GAtt is cleared while the table
    // still exists and no later test finds a dangling pointer.
    void TearDown() override { GAtt = nullptr; }

    const TGraAtt::TLayerEntry& At(int32_t i) const {
        return table->Layers[static_cast<size_t>(i)];
    }

    std::unique_ptr<TGraAtt> table;
};

// The two symbol-body documents read the same group scales in the same way.
template <class Doc>
class ArchiveGroupScales : public LayerPreparation {};
using ArchiveDocs = ::testing::Types<TJwsData, TJcfData>;
// Each typed test below runs once for TJwsData and once for TJcfData, so it may use only members
// that both have.
TYPED_TEST_SUITE(ArchiveGroupScales, ArchiveDocs);

TYPED_TEST(ArchiveGroupScales, DefaultGroupsGiveTheResetTable) {
    TypeParam d;
    d.DataDefaultSet();
    d.SetGAttLayer();
    // The explicit this-> is required: the fixture is a base class that depends on the type
    // parameter, and its members are not found by plain name.
    EXPECT_TRUE(AllReset(*this->table));
    EXPECT_EQ(this->At(255).GroupLabel, u"[F] ");
}

TYPED_TEST(ArchiveGroupScales, EachGroupGivesItsReciprocalToItsSixteenLayers) {
    TypeParam d;
    d.DataDefaultSet();
    // Distinct scales per group make a wrong group index visible: layer 31 must get 1/2 and layer
    // 32 must get 1/3.
    for (int32_t g = 0; g < 16; ++g)
        d.EntLgrp[static_cast<size_t>(g)].adScale = g + 1;
    // Replaces the 4 that the loop gave group 3, so layers 48 to 63 expect 1/50.
    d.EntLgrp[3].adScale = 50;
    d.SetGAttLayer();
    for (int32_t i = 0; i < 256; ++i) {
        const int32_t g = i / 16;
        SCOPED_TRACE(i);
        EXPECT_EQ(this->At(i).Mode, 1);
        EXPECT_EQ(this->At(i).Scale, g == 3 ? 1.0 / 50 : 1.0 / (g + 1));
        EXPECT_EQ(this->At(i).GroupLabel, GroupHead(i));
        EXPECT_EQ(this->At(i).LayerLabel, LayerHead(i));
    }
    // IEEE division rounds to the nearest double, so 1.0 / 50 equals the literal 0.02 and the
    // exact comparison holds.
    EXPECT_EQ(this->At(48).Scale, 0.02);
    // The document itself is left as it was.
    EXPECT_EQ(d.EntLgrp[3].adScale, 50);
}

TYPED_TEST(ArchiveGroupScales, UnusableScalesGiveOneAndShortTablesTheReset) {
    // 0 and a subnormal have no finite reciprocal; negative, infinite and NaN scales give none
    // that the table can hold.
    const double bad[] = {0.0, -0.0, -2.0, 4.9e-324, kInf, -kInf, kNaN};
    TypeParam d;
    d.DataDefaultSet();
    // Value k goes to group k and thus governs layers k * 16 to k * 16 + 15. The seven values fill
    // groups 0 to 6.
    for (size_t k = 0; k < std::size(bad); ++k)
        d.EntLgrp[k].adScale = bad[k];
    // A usable scale in the last group shows that the bad ones before it do not end the walk:
    // layer 255 must get 1/4.
    d.EntLgrp[15].adScale = 4.0;
    d.SetGAttLayer();
    for (size_t k = 0; k < std::size(bad); ++k) {
        SCOPED_TRACE(k);
        for (int32_t i = static_cast<int32_t>(k) * 16; i < static_cast<int32_t>(k) * 16 + 16; ++i)
            ASSERT_EQ(this->At(i).Scale, 1.0);
    }
    EXPECT_EQ(this->At(255).Scale, 0.25);

    // Groups the document does not hold keep the reset's scale.
    d.EntLgrp.resize(2);
    d.EntLgrp[1].adScale = 8.0;
    d.SetGAttLayer();
    // Layer 31 is the last one of group 1 and layer 32 the first one without a group. Layer 255
    // held 0.25 from the call before, so 1.0 there shows that the old value was cleared.
    EXPECT_EQ(this->At(31).Scale, 0.125);
    EXPECT_EQ(this->At(32).Scale, 1.0);
    EXPECT_EQ(this->At(255).Scale, 1.0);

    TypeParam empty;
    empty.DataInit();
    empty.SetGAttLayer();
    EXPECT_TRUE(AllReset(*this->table));
}

// The old symbol document has one scale for the whole drawing.
TEST_F(LayerPreparation, JwkScaleGoesToEveryLayer) {
    struct Case {
        float scale;
        double want;
    };
    const Case cases[] = {
        {0.5f, 2.0},
        {1.0f, 1.0},
        {0.1f, 1.0 / static_cast<double>(0.1f)}, // widened from single, not 10
        {0.0f, 1.0},
        {-4.0f, 1.0},
        {std::numeric_limits<float>::infinity(), 1.0},
        {std::numeric_limits<float>::quiet_NaN(), 1.0},
    };
    // One document serves all rows, and only its header scale changes between them.
    TJwkData d;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        // Several rows expect 1.0. Without scrambling again, the value left by the row before
        // could pass for the result of this one.
        Scramble(*table);
        // The field is single precision. The value nearest to 0.1 is slightly above it, so its
        // reciprocal in double is about 9.99999985, and the expected value is computed by the same
        // widening.
        d.Enthd.scale = c.scale;
        d.SetGAttLayer();
        for (int32_t i = 0; i < 256; ++i) {
            ASSERT_EQ(At(i).Mode, 1);
            ASSERT_EQ(At(i).Scale, c.want);
            ASSERT_EQ(At(i).GroupLabel, GroupHead(i));
            ASSERT_EQ(At(i).LayerLabel, LayerHead(i));
        }
    }
}

TEST_F(LayerPreparation, JwwModeFromGroupAndLayerState) {
    // Each row gives the state of a group, the state of a layer and the mode expected from the two
    // together.
    struct Case {
        int32_t group, layer, mode;
    };
    const Case cases[] = {
        {0, 2, 3}, {0, 1, 3}, {0, 3, 3}, {2, 0, 3},  {1, 0, 3},  // a 0 hides
        {2, 1, 2}, {1, 2, 2}, {1, 1, 2}, {1, 3, 2},              // else a 1 dims
        {2, 2, 1}, {3, 3, 1}, {2, 3, 1}, {5, -1, 1}, {-7, 9, 1}, // the rest count as neither
    };
    TJwwData d;
    d.DataDefaultSet();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.group << " " << c.layer);
        // Every group and every layer gets the state of the row, so all 256 entries must agree and
        // nothing carries over from the row before.
        for (TEntJwwLayerGroup& g : d.EntLgrp)
            g.anGLay = c.group;
        for (TEntJwwLayer& l : d.EntLay)
            l.aanLay = c.layer;
        d.SetGAttLayer();
        for (int32_t i = 0; i < 256; ++i)
            ASSERT_EQ(table->LayerMode(i), c.mode) << "layer " << i;
    }
}

TEST_F(LayerPreparation, JwwHiddenGroupHidesAllItsLayersOthersKeepTheirOwn) {
    TJwwData d;
    d.DataDefaultSet();
    // State 2 is neither 0 nor 1, so by itself it leaves a layer at mode 1.
    for (TEntJwwLayer& l : d.EntLay)
        l.aanLay = 2;
    d.EntLgrp[4].anGLay = 0;
    d.EntLay[4 * 16 + 3].aanLay = 3; // the layer's state does not save it
    // Layers 87 and 104 lie in groups left at their default state, so their own 1 and 0 give modes
    // 2 and 3 without touching their neighbours.
    d.EntLay[5 * 16 + 7].aanLay = 1;
    d.EntLay[6 * 16 + 8].aanLay = 0;
    d.SetGAttLayer();
    for (int32_t i = 0; i < 256; ++i) {
        int32_t want = 1;
        if (i / 16 == 4 || i == 6 * 16 + 8) want = 3;
        if (i == 5 * 16 + 7) want = 2;
        ASSERT_EQ(At(i).Mode, want) << "layer " << i;
    }
}

TEST_F(LayerPreparation, JwwScalesAndNamesGoIntoTheLabels) {
    TJwwData d;
    d.DataDefaultSet();
    d.EntLgrp[2].aStrGLayName = u"平面";
    d.EntLgrp[2].adScale = 100;
    d.EntLgrp[3].adScale = 0;
    // Entry 37 is 2 * 16 + 5, so its labels join the heads "[2] " and "(5) " with the names of
    // group 2 and of this layer.
    d.EntLay[37].aStrLayName = u"壁";
    d.SetGAttLayer();
    EXPECT_EQ(At(37).GroupLabel, u"[2] 平面");
    EXPECT_EQ(At(37).LayerLabel, u"(5) 壁");
    EXPECT_EQ(At(37).Scale, 0.01);
    // An empty name leaves the bare label.
    EXPECT_EQ(At(38).GroupLabel, u"[2] 平面");
    EXPECT_EQ(At(38).LayerLabel, u"(6) ");
    EXPECT_EQ(At(16).GroupLabel, u"[1] ");
    // Group 3 has scale 0, which has no reciprocal, so its first layer falls back to 1.0.
    EXPECT_EQ(At(48).Scale, 1.0);
    // The heads are added only in the table; the name in the document stays bare.
    EXPECT_EQ(d.EntLay[37].aStrLayName, u"壁");
}

TEST_F(LayerPreparation, JwwMissingEntriesImposeNothing) {
    TJwwData d;
    d.DataInit();
    d.SetGAttLayer();
    EXPECT_TRUE(AllReset(*table));

    // Two groups and twenty layers: group 0 hidden, group 1 dimmed; layers past the table follow
    // their group alone, groups past it are drawn normally at scale 1.
    d.DataDefaultSet();
    d.EntLgrp.resize(2);
    d.EntLgrp[0].anGLay = 0;
    d.EntLgrp[1].anGLay = 1;
    d.EntLgrp[1].adScale = 5;
    d.EntLgrp[1].aStrGLayName = u"G1";
    // Entries 0 to 19 remain, so group 1 keeps layer entries for 16 to 19 only. Layer 17 gets a
    // name, while layer 25 has no entry and takes everything from its group.
    d.EntLay.resize(20);
    d.EntLay[17].aStrLayName = u"L";
    d.SetGAttLayer();
    for (int32_t i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        // Layers 20 to 31 have no entry of their own and still get mode 2, because a missing layer
        // adds no state to that of group 1.
        EXPECT_EQ(At(i).Mode, i < 16 ? 3 : i < 32 ? 2 : 1);
        EXPECT_EQ(At(i).Scale, i >= 16 && i < 32 ? 0.2 : 1.0);
    }
    EXPECT_EQ(At(17).LayerLabel, u"(1) L");
    EXPECT_EQ(At(25).GroupLabel, u"[1] G1");
    EXPECT_EQ(At(25).LayerLabel, u"(9) ");
    EXPECT_EQ(At(40).GroupLabel, u"[2] ");
}

TEST_F(LayerPreparation, JwcModeFromBitZeroOfTheFlags) {
    struct Case {
        uint8_t gSrch, gDisp, lSrch, lDisp;
        int32_t mode;
    };
    // Mode 3 results when bit 0 of either display flag is clear, otherwise mode 2 when bit 0 of
    // either search flag is clear, otherwise mode 1. 0xFE has every bit but that one and so counts
    // as off, while 0x81 and 0x11 count as on.
    const Case cases[] = {
        {1, 1, 1, 1, 1},    {0xFF, 0x03, 0x81, 0x11, 1}, // only bit 0 counts
        {1, 1, 0, 1, 2},    {0, 1, 1, 1, 2},
        {1, 1, 0xFE, 1, 2}, {1, 0, 1, 1, 3},
        {1, 1, 1, 0, 3},    {0, 0, 0, 0, 3},
        {1, 0xFE, 1, 1, 3}, {0, 1, 1, 0, 3}, // not displayed wins over not searchable
    };
    TJwcData d;
    d.DataDefaultSet();
    for (const Case& c : cases) {
        // The flags are converted to int because a stream prints a uint8_t as a character.
        SCOPED_TRACE(::testing::Message() << int(c.gSrch) << " " << int(c.gDisp) << " "
                                          << int(c.lSrch) << " " << int(c.lDisp));
        for (TEntJwcLayerGroup& g : d.EntLgrp) {
            g.srchF = c.gSrch;
            g.dispF = c.gDisp;
        }
        for (TEntJwcLayer& l : d.EntLay) {
            l.srchF = c.lSrch;
            l.dispF = c.lDisp;
        }
        d.SetGAttLayer();
        for (int32_t i = 0; i < 256; ++i)
            ASSERT_EQ(table->LayerMode(i), c.mode) << "layer " << i;
    }
}

TEST_F(LayerPreparation, JwcPerLayerModesScalesAndNames) {
    TJwcData d;
    d.DataDefaultSet();
    d.EntLgrp[1].dispF = 0; // hidden even with the layers' flags set
    d.EntLay[2 * 16 + 4].srchF = 0;
    d.EntLay[3 * 16 + 5].dispF = 0;
    d.EntLgrp[2].scale = 0.1f;
    d.EntLgrp[2].name = u"詳細";
    // Scales of zero and below give no usable reciprocal, so layers 48 and 64, the first of groups
    // 3 and 4, expect 1.0.
    d.EntLgrp[3].scale = 0.0f;
    d.EntLgrp[4].scale = -1.0f;
    d.EntLay[2 * 16 + 4].name = u"寸法";
    d.SetGAttLayer();
    for (int32_t i = 0; i < 256; ++i) {
        int32_t want = 1;
        if (i / 16 == 1 || i == 3 * 16 + 5) want = 3;
        if (i == 2 * 16 + 4) want = 2;
        ASSERT_EQ(At(i).Mode, want) << "layer " << i;
    }
    // Layer 36 is 2 * 16 + 4. The expected scale widens 0.1f first, as the table value comes from
    // a single-precision field.
    EXPECT_EQ(At(36).Scale, 1.0 / static_cast<double>(0.1f));
    EXPECT_EQ(At(36).GroupLabel, u"[2] 詳細");
    EXPECT_EQ(At(36).LayerLabel, u"(4) 寸法");
    EXPECT_EQ(At(37).LayerLabel, u"(5) ");
    EXPECT_EQ(At(48).Scale, 1.0);
    EXPECT_EQ(At(64).Scale, 1.0);
    EXPECT_EQ(At(0).Scale, 1.0);

    // An emptied document gets the reset table.
    d.DataInit();
    // Modes, scales and names from the call before are still in the table, so this also checks
    // that they are wiped.
    d.SetGAttLayer();
    EXPECT_TRUE(AllReset(*table));
}

// The table is shared: preparing a second document replaces every layer of the first.
TEST_F(LayerPreparation, SecondDocumentReplacesTheFirstOnesLayers) {
    TJwwData w;
    w.DataDefaultSet();
    for (TEntJwwLayerGroup& g : w.EntLgrp) {
        g.anGLay = 0;
        g.adScale = 3;
        g.aStrGLayName = u"g";
    }
    w.SetGAttLayer();
    // Confirms that the first document really reached the table, as otherwise the reset check at
    // the end would prove nothing about replacing it.
    ASSERT_EQ(table->LayerMode(200), 3);

    TJwsData s;
    s.DataDefaultSet();
    s.SetGAttLayer();
    EXPECT_TRUE(AllReset(*table));
}

TEST_F(LayerPreparation, WithoutATableNothingHappens) {
    // Only the global pointer is cleared. The fixture still owns the table, which is why it can be
    // read after the calls.
    GAtt = nullptr;
    TJwsData s;
    s.DataDefaultSet();
    TJcfData f;
    f.DataDefaultSet();
    TJwwData w;
    w.DataDefaultSet();
    TJwkData k;
    TJwcData c;
    c.DataDefaultSet();
    s.SetGAttLayer();
    f.SetGAttLayer();
    w.SetGAttLayer();
    k.SetGAttLayer();
    c.SetGAttLayer();
    // A default document would have set mode 1 here, so a remaining 3 shows that no call reached
    // the table by another way.
    EXPECT_EQ(table->LayerMode(0), 3); // still as scrambled
}

} // namespace
} // namespace tarnuk
