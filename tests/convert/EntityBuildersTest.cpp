#include "convert/EntityBuilders.h"

#include <gtest/gtest.h>

#include <numbers>

#include "core/JwwTypes.h"
#include "docs/JcfData.h"
#include "docs/JwsData.h"
#include "docs/JwwData.h"

namespace tarnuk {
namespace {

// The builders are one set over the three archive targets.
template <class Target>
class EntityBuilders : public ::testing::Test {
protected:
    // Room for n records of each kind and 4n creation-order entries.
    void Size(size_t n) {
        doc.EntNo.assign(4 * n, TEntJwwNo{});
        doc.EntLine.assign(n, TEntJwwLine{});
        doc.EntEnko.assign(n, TEntJwwEnko{});
        doc.EntTen.assign(n, TEntJwwTen{});
        doc.EntMoji.assign(n, TEntJwwMoji{});
    }

    Target doc;
    TEntityBuilder<Target> build{doc};
    TEntityParams p;
};

using Targets = ::testing::Types<TJwsData, TJcfData, TJwwData>;
TYPED_TEST_SUITE(EntityBuilders, Targets);

TYPED_TEST(EntityBuilders, AppendInCallOrderAtTheCounts) {
    this->Size(3);
    this->doc.Enthd.n2 = 7;
    EXPECT_TRUE(this->build.AddLine(this->p));
    EXPECT_TRUE(this->build.AddEnko(this->p));
    EXPECT_TRUE(this->build.AddLine(this->p));
    EXPECT_TRUE(this->build.AddMoji(this->p));
    EXPECT_TRUE(this->build.AddTen(this->p));
    EXPECT_TRUE(this->build.AddLine(this->p));
    const TEntJwwNo order[] = {{1, 0}, {2, 0}, {1, 1}, {4, 0}, {3, 0}, {1, 2}};
    ASSERT_EQ(this->doc.Enthd.n1, 6);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(this->doc.EntNo[i], order[i]) << i;
    EXPECT_EQ(this->doc.EntLineN, 3);
    EXPECT_EQ(this->doc.EntEnkoN, 1);
    // Nothing else of the target moves: no array grows, the definition count stays.
    EXPECT_EQ(this->doc.EntNo.size(), 12u);
    EXPECT_EQ(this->doc.EntLine.size(), 3u);
    EXPECT_EQ(this->doc.Enthd.n2, 7);
}

TYPED_TEST(EntityBuilders, FieldsFromTheParameters) {
    this->Size(2);
    TEntityParams& p = this->p;
    p.attr = {99, 70000, 300, -1, 0x12345, 17, 3, 0x1F0F0};
    p.num = {1.5, -2.5, 5, 90, 360, -45, 0.5, 1.0};
    this->build.AddEnko(p);
    const TEntJwwEnko& a = this->doc.EntEnko[0];
    // Cut to the fields' widths: 300 is 44 in 8 bits, -1 is 0xFFFF in 16.
    EXPECT_EQ(a.att, (TEntJwwAttr{70000, 44, 0xFFFF, 0x2345, 17, 3, 0xF0F0}));
    EXPECT_EQ(a.start_x, 1.5);
    EXPECT_EQ(a.start_y, -2.5);
    EXPECT_EQ(a.dHankei, 5);
    EXPECT_EQ(a.radKaishiKaku, std::numbers::pi / 2);
    EXPECT_EQ(a.radEnkoKaku, 2 * std::numbers::pi);
    EXPECT_EQ(a.radKatamukiKaku, -std::numbers::pi / 4);
    EXPECT_EQ(a.dHenpeiRitsu, 0.5);
    EXPECT_EQ(a.bZenEnFlg, 1u);

    p.num = {3, 4, 0.5, 2.5, 90, 2};
    this->build.AddTen(p);
    const TEntJwwTen& t = this->doc.EntTen[0];
    EXPECT_EQ(t.bKariten, 0u); // halves to even
    EXPECT_EQ(t.nCode, 2u);
    EXPECT_EQ(t.radKaitenKaku, 90); // stored as given
    EXPECT_EQ(t.dBairitsu, 2);

    p.font = u"ＭＳ ゴシック";
    p.text = u"文字";
    for (double type : {2.5, 3.5}) {
        p.num = {0, 1, 2, 3, type, 2.5, 3, 0.5, 45};
        this->build.AddMoji(p);
    }
    const TEntJwwMoji& m = this->doc.EntMoji[0];
    EXPECT_EQ(m.nMojiShu, 2u);
    EXPECT_EQ(this->doc.EntMoji[1].nMojiShu, 4u);
    EXPECT_EQ(m.end_y, 3);
    EXPECT_EQ(m.dSizeX, 2.5);
    EXPECT_EQ(m.dKankaku, 0.5);
    EXPECT_EQ(m.degKakudo, 45); // stays in degrees
    EXPECT_EQ(m.strFontName, u"ＭＳ ゴシック");
    EXPECT_EQ(m.str, u"文字");
}

TYPED_TEST(EntityBuilders, WithoutRoomNothingChanges) {
    this->Size(1);
    EXPECT_TRUE(this->build.AddLine(this->p));
    EXPECT_FALSE(this->build.AddLine(this->p)); // the line array is full
    this->doc.EntNo.resize(1);
    EXPECT_FALSE(this->build.AddTen(this->p)); // the creation order is full
    EXPECT_EQ(this->doc.EntLineN, 1);
    EXPECT_EQ(this->doc.EntTenN, 0);
    EXPECT_EQ(this->doc.Enthd.n1, 1);
}

} // namespace
} // namespace tarnuk
