/*
 * Writes documents with FileOut and judges the result twice: by bytes at known offsets and by
 * reading the file back with FileCheck and FileIn. Documents with entities are built with
 * DataDefaultSet, then the Add calls, then AddEntPost, and only then written. A write takes the
 * version as an argument and may change what goes into the file, such as version, definition
 * numbers or image texts, but the document in memory keeps its own values. A refused or failed
 * write must leave an earlier file as it was.
 */
#include <bit>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "JcfFixture.h"
#include "core/SharedState.h"
#include "docs/JcfData.h"

namespace tarnuk {
namespace {

using testing::TempDir;
using testing::Word;

class JcfWrite : public ::testing::Test {
protected:
    void SetUp() override { InitJwwDefaults(); }
    TempDir dir;

    // Leaves the file behind as w.jcf, which the tests read again under that name; a second call
    // replaces it. The EXPECT checks do not stop the test, so after a failed write the bytes may
    // be empty or from an earlier call.
    Bytes Written(TJcfData& d, int32_t ver) {
        const Text name = dir.Name("w.jcf");
        EXPECT_TRUE(d.FileOut(name, ver));
        Bytes b;
        EXPECT_TRUE(ReadFileBytes(name, b));
        return b;
    }
};

// Copied by memcpy because a byte buffer may not be read through a double pointer; at + 8 must not
// pass the end.
double DoubleAt(const Bytes& b, size_t at) {
    double v = 0;
    std::memcpy(&v, b.data() + at, 8);
    return v;
}

TEST_F(JcfWrite, EmptyDocumentIs148Bytes) {
    TJcfData d;
    d.DataDefaultSet();
    d.Enthd.BasePoint_x = -7.25;
    d.Enthd.BasePoint_y = 1e300;
    d.EntLgrp[15].adScale = 20;
    // Two 16-bit counts of 0 follow the 144-byte head, and without entities no version is stored.
    const Bytes b = Written(d, 600);
    ASSERT_EQ(b.size(), 148u);
    EXPECT_EQ(DoubleAt(b, 0), -7.25);
    EXPECT_EQ(DoubleAt(b, 8), 1e300);
    EXPECT_EQ(DoubleAt(b, 16), 1.0);
    // Scales start after the 16 bytes of the base point, so group 15 stands at 16 + 120 = 136, the
    // last 8 bytes of the head.
    EXPECT_EQ(DoubleAt(b, 16 + 8 * 15), 20.0);
    EXPECT_EQ(Word(b, 144), 0);
    EXPECT_EQ(Word(b, 146), 0);

    TJcfData r;
    EXPECT_TRUE(r.FileCheck(dir.Name("w.jcf")));
    ASSERT_TRUE(r.FileIn(dir.Name("w.jcf")));
    EXPECT_EQ(r.EntLgrp[15].adScale, 20.0);
    EXPECT_EQ(r.Enthd.BasePoint_x, -7.25);
}

TEST_F(JcfWrite, VersionRule) {
    struct Case {
        int32_t ver, schema;
    };
    // An asked version of 100 is raised to 230 and 300 becomes 351, while the other values go out
    // as asked, 900 included.
    const std::vector<Case> cases = {{100, 230}, {230, 230}, {231, 231}, {300, 351},
                                     {351, 351}, {420, 420}, {900, 900}};
    for (const Case& c : cases) {
        TJcfData d;
        d.DataDefaultSet();
        // One entity is needed here, since the version is written only in a class record.
        ASSERT_TRUE(d.AddEntLine(0, 0, 0, 1, 1, 0, 0, 0.0, 0.0, 1.0, 1.0));
        ASSERT_TRUE(d.AddEntPost());
        const Bytes b = Written(d, c.ver);
        EXPECT_EQ(Word(b, 144), 1) << c.ver;
        EXPECT_EQ(Word(b, 146), 0xFFFF) << c.ver;
        EXPECT_EQ(Word(b, 148), c.schema) << c.ver;
        EXPECT_EQ(d.Enthd.jwVer, 600) << "the document keeps its version";
        TJcfData r;
        // 900 is beyond the 700 that FileCheck accepts, yet FileIn reads the file.
        EXPECT_EQ(r.FileCheck(dir.Name("w.jcf")), c.schema <= 700) << c.ver;
        ASSERT_TRUE(r.FileIn(dir.Name("w.jcf"))) << c.ver;
        EXPECT_EQ(r.Enthd.jwVer, c.schema);
        EXPECT_EQ(r.EntLineN, 1);
    }
}

TEST_F(JcfWrite, RoundTripKeepsTheFigureAndRenumbersDefinitions) {
    TJcfData d;
    d.DataDefaultSet();
    d.Enthd.BasePoint_x = 10;
    ASSERT_TRUE(d.AddEntPre());
    ASSERT_TRUE(d.AddEntLine(5, 1, 2, 3, 2, 0, 0, 0.0, 0.0, 100.0, 50.0));
    ASSERT_TRUE(d.AddEntArc(0, 0, 0, 1, 1, 0, 0, 5.0, 5.0, 2.0, 1.0, 0.0, 90.0, 0.0));
    ASSERT_TRUE(d.AddEntMoji(0, 0, 0, 1, 1, 0, 0, 0, 1.0, 1.0, 3.0, 3.0, 0.0, 0.0, u"ＭＳ ゴシック",
                             u"文字"));
    // Three definitions: the first is never reached, the third only through the second.
    for (const char16_t* n : {u"unused", u"outer", u"inner"})
        ASSERT_TRUE(d.AddBlkDef(0, 0, 0, 1, 1, 0, 0, 1, n));
    ASSERT_TRUE(d.AddBlkLine(0, 0, 0, 0, 1, 1, 0, 0, 0.0, 0.0, 1.0, 1.0));
    ASSERT_TRUE(d.AddBlkBlock(1, 0, 0, 0, 1, 1, 0, 0, d.GetBlkNumber(2), 1.0, 1.0, 1.0, 1.0, 0.0));
    ASSERT_TRUE(d.AddBlkLine(2, 0, 0, 0, 1, 1, 0, 0, 0.0, 0.0, 2.0, 2.0));
    ASSERT_TRUE(d.AddEntBlock(0, 0, 0, 1, 1, 0, 0, d.GetBlkNumber(1), 20.0, 20.0, 1.0, 1.0, 0.0));
    // The definitions are closed first, then AddEntPost closes the document; EntBlockNum is 2
    // afterwards because "unused" has no insert.
    for (int32_t k = 0; k < 3; ++k)
        d.AddBlkDefPost(k);
    ASSERT_TRUE(d.AddEntPost());
    ASSERT_EQ(d.EntBlockNum, 2);

    const Bytes first = Written(d, 600);
    TJcfData r;
    ASSERT_TRUE(r.FileIn(dir.Name("w.jcf")));
    EXPECT_EQ(r.Enthd.jwVer, 600);
    EXPECT_EQ(r.Enthd.BasePoint_x, 10);
    EXPECT_EQ(r.Enthd.n1, d.Enthd.n1);
    ASSERT_EQ(r.EntLineN, 1);
    EXPECT_EQ(r.EntLine[0], d.EntLine[0]);
    ASSERT_EQ(r.EntEnkoN, 1);
    EXPECT_EQ(r.EntEnko[0], d.EntEnko[0]);
    ASSERT_EQ(r.EntMojiN, 1);
    EXPECT_EQ(r.EntMoji[0].str, u"文字");
    EXPECT_EQ(r.EntMoji[0].strFontName, u"ＭＳ ゴシック");
    // "unused" is left out, so "outer" takes number 0 and "inner" 1, and the inserts have to
    // follow: the one inside "outer" points to 1, the top-level one to 0.
    ASSERT_EQ(r.Enthd.n2, 2);
    EXPECT_EQ(r.EntBlockDef[0].nNumber, 0u);
    EXPECT_EQ(r.EntBlockDef[1].nNumber, 1u);
    EXPECT_EQ(r.EntBlockDef[0].mBlock[0].nNumber, 1u);
    EXPECT_EQ(r.EntBlock[0].nNumber, 0u);
    EXPECT_EQ(r.EntBlockTreeN, 2);
    EXPECT_EQ(r.Enthd.Mx1, d.Enthd.Mx1);
    EXPECT_EQ(r.Enthd.My2, d.Enthd.My2);

    // Written again, the read document gives the same bytes.
    const Text again = dir.Name("again.jcf");
    // The numbers 0 and 1 are already in their final order, so nothing is left to renumber and the
    // bytes match.
    ASSERT_TRUE(r.FileOut(again, 600));
    Bytes second;
    ASSERT_TRUE(ReadFileBytes(again, second));
    EXPECT_EQ(first, second);
}

TEST_F(JcfWrite, FailedWriteLeavesNoFileAndKeepsAnEarlierOne) {
    TJcfData good;
    good.DataDefaultSet();
    const Bytes earlier = Written(good, 600);

    // Without its 16 groups the head cannot be written.
    TJcfData bare;
    EXPECT_FALSE(bare.FileOut(dir.Name("w.jcf"), 600));
    Bytes now;
    ASSERT_TRUE(ReadFileBytes(dir.Name("w.jcf"), now));
    EXPECT_EQ(now, earlier);

    // A folder that does not exist, and a name that is a folder.
    EXPECT_FALSE(good.FileOut(dir.Name("no/such/folder/x.jcf"), 600));
    std::filesystem::create_directory(dir.Path() / "sub.jcf");
    EXPECT_FALSE(good.FileOut(dir.Name("sub.jcf"), 600));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "sub.jcf"));
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u) << "no temporary file is left behind";
}

// The head read takes the entity count only after 16 scales greater than 0, so a document with
// any other scale is not written: no file is created and an earlier file keeps its bytes. A scale
// the read passes, however odd, is written as it stands.
TEST_F(JcfWrite, RefusesAScaleTheHeadReadStopsAt) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        size_t group;
        double scale;
        bool written;
    };
    const std::vector<Case> cases = {
        {3, 0.0, false},  {0, -0.0, false}, {15, -1.0, false}, {7, nan, false},
        {3, -inf, false}, {3, inf, true},   {3, 5e-324, true},
    };
    const auto files = [](const TempDir& d) {
        size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(d.Path()))
            n += e.is_regular_file() ? 1 : 0;
        return n;
    };
    for (const Case& c : cases) {
        TJcfData d;
        d.DataDefaultSet();
        // The point proves that the read went past the head, since EntTenN becomes 1 only after
        // the scales were accepted.
        ASSERT_TRUE(d.AddEntTen(0, 0, 0, 1, 0, 0, 0, 1.0, 2.0, 0.0, 1.0));
        ASSERT_TRUE(d.AddEntPost());
        d.EntLgrp[c.group].adScale = c.scale;

        TempDir fresh;
        const Text name = fresh.Name("new.jcf");
        EXPECT_EQ(d.FileOut(name, 420), c.written) << c.scale;
        EXPECT_EQ(files(fresh), c.written ? 1u : 0u) << c.scale;
        if (c.written) {
            TJcfData r;
            EXPECT_TRUE(r.FileCheck(name));
            ASSERT_TRUE(r.FileIn(name));
            EXPECT_EQ(r.EntTenN, 1);
            EXPECT_EQ(r.EntLgrp[c.group].adScale, c.scale);
        }

        const Bytes earlier = {1, 2, 3};
        const Text old = fresh.Write("old.jcf", earlier);
        EXPECT_EQ(d.FileOut(old, 420), c.written) << c.scale;
        if (!c.written) {
            Bytes now;
            ASSERT_TRUE(ReadFileBytes(old, now));
            EXPECT_EQ(now, earlier) << c.scale;
            EXPECT_EQ(files(fresh), 1u) << "no temporary file is left behind";
        }
        // Compares bits, because NaN is not equal to itself and -0.0 equals 0.0.
        EXPECT_EQ(std::bit_cast<uint64_t>(d.EntLgrp[c.group].adScale),
                  std::bit_cast<uint64_t>(c.scale))
            << "the document keeps its scale";
    }
}

TEST_F(JcfWrite, ImageOptionsChangeTextsButNotDimensionTexts) {
    struct Case {
        int32_t opt;
        Text in, out;
    };
    // With 0x09 the %temp% mark and the folders a/b both go, while the tail ,10,20 stays; 0x08
    // removes the mark from a bare file name; 0x01 leaves a path without the mark as it is.
    const std::vector<Case> cases = {
        {0x09, u"^@BM%temp%a/b/img.png,10,20", u"^@BMimg.png,10,20"},
        {0x01, u"^@BM/a/b/img.png", u"^@BM/a/b/img.png"},
        {0x08, u"^@BM%temp%x.png,5", u"^@BMx.png,5"},
        {0x00, u"^@BM%temp%x.png,5", u"^@BM%temp%x.png,5"},
    };
    for (const Case& c : cases) {
        TJcfData d;
        d.DataDefaultSet();
        ASSERT_TRUE(d.AddEntMoji(0, 0, 0, 1, 1, 0, 0, 0, 0.0, 0.0, 1.0, 0.0, 1.0, 1.0, 0.0, 0.0,
                                 u"f", c.in));
        // The dimension carries the same text as the plain one and must come back unchanged under
        // each option.
        ASSERT_TRUE(d.AddEntSunpo(0, 0, 0, 1, 1, 0, 0, 0.0, 0.0, 10.0, 0.0, 1, 1, 0, 0, 0, 4.0, 1.0,
                                  6.0, 2.0, 1.0, 1.0, 0.0, 0.0, u"f", c.in));
        ASSERT_TRUE(d.AddEntPost());
        d.SetFileOutOption(c.opt);
        ASSERT_TRUE(d.FileOut(dir.Name("i.jcf"), 600));
        EXPECT_EQ(d.EntMoji[0].str, c.in) << "the document keeps its text";
        TJcfData r;
        ASSERT_TRUE(r.FileIn(dir.Name("i.jcf")));
        ASSERT_EQ(r.EntMojiN, 1);
        EXPECT_EQ(r.EntMoji[0].str, c.out) << c.opt;
        EXPECT_EQ(r.EntSunpo[0].Moji.str, c.in) << c.opt;
    }
}

// 64 and -1 both become 0, so a value out of range is neither cut to the limit nor masked: -1
// masked with 63 would give 63.
TEST_F(JcfWrite, SetFileOutOptionKeeps0To63) {
    TJcfData d;
    for (auto [in, out] :
         std::vector<std::pair<int32_t, int32_t>>{{63, 63}, {64, 0}, {-1, 0}, {8, 8}}) {
        d.SetFileOutOption(in);
        EXPECT_EQ(d.FileOutOpt, out) << in;
    }
}

} // namespace
} // namespace tarnuk
