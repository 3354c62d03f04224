/*
 * Puts .jcf files together in memory, writes them to a temporary folder and checks how TJcfData
 * reads them. FileCheck judges a file without touching the document, FileHeaderIn takes the head,
 * the entity count and the version, and FileIn or the budgeted FilePrevIn go on to entities and
 * definitions. The version has no place in the head; it is found in the first class record, so its
 * position depends on the counts in front of it. FileIn also sets CurFileName and the Ext extents,
 * which are shared beyond the document.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "JcfFixture.h"
#include "core/SharedState.h"
#include "docs/JcfData.h"

namespace tarnuk {
namespace {

using testing::InsertAt;
using testing::JcfFile;
using testing::JcfHead;
using testing::LineAt;
using testing::StreamBuilder;
using testing::TempDir;
using testing::Word;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// CurFileName and the Ext box outlive a single document, so SetUp runs InitJwwDefaults before each
// test.
class JcfRead : public ::testing::Test {
protected:
    void SetUp() override { InitJwwDefaults(); }
    TempDir dir;
};

// Two lines at the top level, version `ver`.
Bytes TwoLines(int32_t ver, const Bytes& head = JcfHead()) {
    StreamBuilder s(ver);
    s.Count(2);
    s.Line(LineAt(1, 2, 3, 4));
    s.Line(LineAt(-5, 0, 0, 6));
    s.Count(0);
    return JcfFile(s, head);
}

// Every group but g gets scale 1, so a refusal can be put down to the one value v; g counts from 0
// and must stay below 16.
std::array<double, 16> ScalesWith(size_t g, double v) {
    std::array<double, 16> a;
    a.fill(1.0);
    a[g] = v;
    return a;
}

// The base point takes 16 bytes and the scales 128, so the count stands at byte 144, the class tag
// at 146 and the schema word at 148.
TEST_F(JcfRead, FileLaidOutByteByByte) {
    // Head, count 1, a new-class record for "CDataSen" (tag, schema 600, name), a line body, and
    // an empty definition section.
    ByteWriter w;
    w.Put(-1.5);
    w.Put(2.5);
    for (int g = 0; g < 16; ++g)
        w.Put(0.5 * (g + 1));
    w.Put<uint16_t>(1);
    w.Put<uint16_t>(0xFFFF);
    w.Put<uint16_t>(600);
    w.Put<uint16_t>(8);
    w.PutBytes("CDataSen", 8);
    // Attribute block of version 600: group, style, colour, width, layer, layer group, flags.
    w.Put<uint32_t>(7);
    w.Put<uint8_t>(1);
    w.Put<uint16_t>(2);
    w.Put<uint16_t>(0);
    w.Put<uint16_t>(3);
    w.Put<uint16_t>(4);
    w.Put<uint16_t>(0);
    for (double v : {10.0, 20.0, 30.0, 40.0})
        w.Put(v);
    w.Put<uint16_t>(0);
    const Text name = dir.Write("a.jcf", w.Data());

    TJcfData d;
    EXPECT_TRUE(d.FileCheck(name));
    ASSERT_TRUE(d.FileIn(name));
    EXPECT_EQ(d.Enthd.jwVer, 600);
    EXPECT_EQ(d.Enthd.BasePoint_x, -1.5);
    EXPECT_EQ(d.Enthd.BasePoint_y, 2.5);
    ASSERT_EQ(d.EntLgrp.size(), 16u);
    for (int g = 0; g < 16; ++g) {
        // The file stores nothing but the scale of a group, so anGLay 2 and the empty name are set
        // by the read itself.
        EXPECT_EQ(d.EntLgrp[g].adScale, 0.5 * (g + 1));
        EXPECT_EQ(d.EntLgrp[g].anGLay, 2);
        EXPECT_TRUE(d.EntLgrp[g].aStrGLayName.empty());
    }
    EXPECT_TRUE(d.EntMoj.empty());
    EXPECT_EQ(d.Enthd.n1, 1);
    EXPECT_EQ(d.Enthd.n2, 0);
    ASSERT_EQ(d.EntLineN, 1);
    EXPECT_EQ(d.EntLine[0].att.lGroup, 7);
    EXPECT_EQ(d.EntLine[0].att.nPenColor, 2);
    EXPECT_EQ(d.EntLine[0].att.nLayer, 3);
    EXPECT_EQ(d.EntLine[0].att.nGLayer, 4);
    EXPECT_EQ(d.EntLine[0].end_y, 40.0);
    EXPECT_EQ(d.EntNo[0].EntType, EntTypeLine);
    // The extents were taken after the read: base point and the line, in group 0's scale.
    EXPECT_LT(d.Enthd.Mx1, d.Enthd.Mx2);
    EXPECT_EQ(d.Enthd.Mx1, ExtMinX);
    EXPECT_EQ(d.Enthd.My2, ExtMaxY);
    EXPECT_EQ(CurFileName, name);
}

// Accepted schema words run from 220 to 700, both ends included, and the 16 scales must be greater
// than 0. The base point is not judged, so NaN passes there.
TEST_F(JcfRead, FileCheckLooksAtScalesAndTheFirstSchemaWord) {
    struct Case {
        const char* what;
        Bytes file;
        bool ok;
    };
    Bytes cut = TwoLines(600);
    cut.resize(147);
    const std::vector<Case> cases = {
        {"version 600", TwoLines(600), true},
        {"version 220", TwoLines(220), true},
        {"version 700", TwoLines(700), true},
        {"version 219", TwoLines(219), false},
        {"version 701", TwoLines(701), false},
        {"147 bytes", cut, false},
        {"base point NaN and negative", TwoLines(600, JcfHead(kNaN, -3)), true},
        {"scale 0", TwoLines(600, JcfHead(0, 0, ScalesWith(15, 0))), false},
        {"scale NaN", TwoLines(600, JcfHead(0, 0, ScalesWith(3, kNaN))), false},
        {"scale negative", TwoLines(600, JcfHead(0, 0, ScalesWith(0, -1))), false},
    };
    for (const Case& c : cases) {
        const Text name = dir.Write("c.jcf", c.file);
        TJcfData d;
        // Sets jwVer to 600 first; a check that stored the file's 220 or 701 in the document would
        // then show.
        d.DataDefaultSet();
        EXPECT_EQ(d.FileCheck(name), c.ok) << c.what;
        EXPECT_EQ(d.Enthd.jwVer, 600) << c.what << ": the document is not touched";
    }
    TJcfData d;
    EXPECT_FALSE(d.FileCheck(dir.Name("missing.jcf")));
}

TEST_F(JcfRead, FileWithoutClassRecordsChecksAndReads) {
    // The writer's file of an empty document: head, entity count 0, definition count 0.
    Bytes file = JcfHead();
    // Two 16-bit counts of 0 bring the file to 148 bytes. With no class record there is no schema
    // word, hence the expected version 0 below.
    file.insert(file.end(), {0, 0, 0, 0});
    const Text name = dir.Write("e.jcf", file);
    TJcfData d;
    EXPECT_TRUE(d.FileCheck(name));
    ASSERT_TRUE(d.FileIn(name));
    EXPECT_EQ(d.Enthd.n1, 0);
    EXPECT_EQ(d.Enthd.n2, 0);
    EXPECT_EQ(d.Enthd.jwVer, 0);
    EXPECT_EQ(d.EntLgrp.size(), 16u);
}

TEST_F(JcfRead, WithoutEntitiesTheVersionComesFromTheDefinitionSection) {
    StreamBuilder s(400);
    // A count of 0 is followed at once by the definition count at byte 146, so the first class tag
    // moves to 148 and the schema word to 150.
    s.Count(0);
    s.Count(1);
    s.BlockDef(5, u"B", 1);
    s.Line(LineAt(0, 0, 1, 1));
    const Text name = dir.Write("d.jcf", JcfFile(s));
    TJcfData d;
    EXPECT_TRUE(d.FileCheck(name));
    ASSERT_TRUE(d.FileIn(name));
    EXPECT_EQ(d.Enthd.jwVer, 400);
    ASSERT_EQ(d.Enthd.n2, 1);
    EXPECT_EQ(d.EntBlockDef[0].mLineN, 1);
}

TEST_F(JcfRead, ShortFilesFailAndLeaveTheDocumentEmpty) {
    for (size_t size : {size_t{0}, size_t{100}, size_t{147}}) {
        Bytes file = TwoLines(600);
        file.resize(size);
        const Text name = dir.Write("s.jcf", file);
        TJcfData d;
        EXPECT_FALSE(d.FileIn(name)) << size;
        EXPECT_TRUE(d.EntLgrp.empty()) << size;
        EXPECT_EQ(d.Enthd.n1, 0);
        EXPECT_FALSE(d.FileHeaderIn(name)) << size;
        EXPECT_TRUE(d.EntLgrp.empty()) << size;
    }
    // A head that ends before its schema word.
    for (size_t size : {size_t{148}, size_t{149}}) {
        // The schema word fills bytes 148 and 149, so 150 bytes are the least that show a version.
        Bytes file = TwoLines(600);
        file.resize(size);
        const Text name = dir.Write("s.jcf", file);
        TJcfData d;
        EXPECT_FALSE(d.FileCheck(name)) << size;
        EXPECT_FALSE(d.FileHeaderIn(name)) << size;
        EXPECT_FALSE(d.FileIn(name)) << size;
    }
    TJcfData d;
    EXPECT_FALSE(d.FileIn(dir.Name("missing.jcf")));
    EXPECT_EQ(d.EntBlockTreeN, 0);
}

// Such a head is read, but nothing behind it: a read of the file is not whole, at any length.
TEST_F(JcfRead, ScaleNotGreaterThanZeroReadsTheHeadAloneAndIsNotWhole) {
    // -0.0 equals 0 and NaN > 0 is false, so the four values fail a test for greater than 0.
    for (double bad : {0.0, -0.0, -2.0, kNaN}) {
        SCOPED_TRACE(bad);
        const Bytes file = TwoLines(420, JcfHead(4, 5, ScalesWith(7, bad)));
        const Text name = dir.Write("z.jcf", file);
        TJcfData d;
        ASSERT_TRUE(d.FileHeaderIn(name));
        EXPECT_EQ(d.EntLgrp.size(), 16u);
        EXPECT_EQ(d.Enthd.n1, 0);
        EXPECT_EQ(d.Enthd.jwVer, 0);
        EXPECT_EQ(d.Enthd.BasePoint_x, 4);
        EXPECT_FALSE(d.FileCheck(name));
        EXPECT_FALSE(d.FileIn(name));
        // What the reading left stays.
        EXPECT_EQ(d.Enthd.BasePoint_x, 4);
        EXPECT_EQ(d.Enthd.n1, 0);
        EXPECT_EQ(d.EntLineN, 0);
        EXPECT_EQ(d.Enthd.n2, 0);
        EXPECT_FALSE(d.FilePrevIn(name, 10));
        for (size_t size = 148; size < file.size(); ++size) {
            const Text cut = dir.Write(
                "cut.jcf", Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size)));
            EXPECT_FALSE(TJcfData().FileIn(cut)) << size;
        }
    }
}

TEST_F(JcfRead, VersionsOutsideTheCheckedRangeAreReadWithTheirLayouts) {
    // FileCheck refuses 219 and 701, but FileIn does not apply that range.
    for (int32_t ver : {219, 350, 351, 701}) {
        const Text name = dir.Write("v.jcf", TwoLines(ver));
        TJcfData d;
        ASSERT_TRUE(d.FileIn(name)) << ver;
        EXPECT_EQ(d.Enthd.jwVer, ver);
        ASSERT_EQ(d.EntLineN, 2) << ver;
        // The second line is the proof of the record layout: had the first been read with a wrong
        // length, this one would start at a wrong byte.
        EXPECT_EQ(d.EntLine[1].start_x, -5) << ver;
        EXPECT_EQ(d.EntLine[1].end_y, 6) << ver;
    }
}

TEST_F(JcfRead, LongCountFormPutsTheVersionAtByte152) {
    // The 32-bit count form, hand-laid for a count of 1.
    StreamBuilder s(450);
    s.Line(LineAt(1, 1, 2, 2));
    s.Count(0);
    Bytes file = JcfHead();
    // 0xFFFF in the short count announces a 32-bit count, low byte first. The field grows from 2
    // to 6 bytes, which moves the tag to 144 + 6 = 150 and the schema word to 152.
    file.insert(file.end(), {0xFF, 0xFF, 1, 0, 0, 0});
    file.insert(file.end(), s.W().Data().begin(), s.W().Data().end());
    ASSERT_EQ(Word(file, 150), 0xFFFF);
    ASSERT_EQ(Word(file, 152), 450);
    const Text name = dir.Write("l.jcf", file);
    TJcfData d;
    EXPECT_TRUE(d.FileCheck(name));
    ASSERT_TRUE(d.FileHeaderIn(name));
    EXPECT_EQ(d.Enthd.jwVer, 450);
    EXPECT_EQ(d.Enthd.n1, 1);
    ASSERT_TRUE(d.FileIn(name));
    EXPECT_EQ(d.EntLineN, 1);
}

TEST_F(JcfRead, UnknownClassNameStopsTheReadAndKeepsWhatCameBefore) {
    StreamBuilder s(600);
    s.Count(3);
    s.Line(LineAt(0, 0, 1, 1));
    s.Block(InsertAt(1, 5, 5));
    s.W().Put<uint16_t>(0xFFFF);
    s.W().Put<uint16_t>(600);
    s.W().Put<uint16_t>(9);
    s.W().PutBytes("CDataXxxx", 9);
    // Zeros after the name keep the stream from ending there, so it is the unknown class that
    // stops the read and not a missing byte.
    s.W().PutFill(0, 40);
    const Text name = dir.Write("u.jcf", JcfFile(s));
    TJcfData d;
    EXPECT_FALSE(d.FileIn(name));
    EXPECT_EQ(d.EntLineN, 1);
    EXPECT_EQ(d.EntBlockN, 1);
    // The tree and the extents are still built from what was read.
    EXPECT_EQ(d.EntBlockTreeN, 1);
    EXPECT_LE(d.Enthd.Mx1, 0);
    EXPECT_GE(d.Enthd.Mx2, 1);
}

TEST_F(JcfRead, EveryTruncationReadsSafely) {
    StreamBuilder s(600);
    s.Count(2);
    s.Line(LineAt(0, 0, 1, 1));
    s.Block(InsertAt(3, 5, 5));
    s.Count(1);
    s.BlockDef(3, u"def", 1);
    s.Line(LineAt(2, 2, 3, 3));
    const Bytes full = JcfFile(s);
    // Starts inside the head and ends with the whole file. From 148 bytes on, the result for a cut
    // file is left open; only the counts are bounded by what the full file holds.
    for (size_t size = 140; size <= full.size(); ++size) {
        Bytes file(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size));
        const Text name = dir.Write("t.jcf", file);
        TJcfData d;
        const bool ok = d.FileIn(name);
        if (size == full.size()) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(d.EntBlockNum, 1);
        }
        if (size < 148) {
            EXPECT_FALSE(ok) << size;
        }
        EXPECT_LE(d.EntLineN, 1) << size;
        EXPECT_LE(d.Enthd.n2, 1) << size;
    }
}

TEST_F(JcfRead, BoundedRead) {
    StreamBuilder s(600);
    s.Count(2);
    s.Line(LineAt(0, 0, 1, 1));
    s.Block(InsertAt(3, 5, 5));
    s.Count(1);
    s.BlockDef(3, u"def", 2);
    s.Line(LineAt(2, 2, 3, 3));
    s.Line(LineAt(4, 4, 5, 5));
    const Text name = dir.Write("b.jcf", JcfFile(s, JcfHead(100, 200)));

    CurFileName = u"untouched";
    TJcfData zero;
    // A budget of 0 still succeeds: n1 keeps the count from the file, while the entries of EntNo
    // stay at type 0.
    ASSERT_TRUE(zero.FilePrevIn(name, 0));
    EXPECT_EQ(zero.Enthd.n1, 2);
    EXPECT_EQ(zero.EntLineN + zero.EntBlockN, 0);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(zero.EntNo[i].EntType, 0);
    EXPECT_EQ(zero.Enthd.n2, 0);
    // The extents come from the base point alone.
    EXPECT_LE(zero.Enthd.Mx1, 100);
    EXPECT_GE(zero.Enthd.Mx2, 100);
    EXPECT_LE(zero.Enthd.My1, 200);
    EXPECT_GE(zero.Enthd.My2, 200);

    // A budget that ends inside the definition: it keeps what was read of it.
    TJcfData part;
    // Two top-level entities and one line of the definition use up the budget of 3; the definition
    // record itself costs nothing.
    ASSERT_TRUE(part.FilePrevIn(name, 3));
    ASSERT_EQ(part.Enthd.n2, 1);
    EXPECT_EQ(part.EntBlockDef[0].mLineN, 1);

    TJcfData all, full;
    ASSERT_TRUE(all.FilePrevIn(name, 1000));
    // Has to come before FileIn, which sets CurFileName.
    EXPECT_EQ(CurFileName, u"untouched");
    ASSERT_TRUE(full.FileIn(name));
    EXPECT_EQ(all.Enthd, full.Enthd);
    EXPECT_EQ(all.EntLineN, full.EntLineN);
    EXPECT_EQ(all.EntBlockN, full.EntBlockN);
    EXPECT_EQ(all.EntBlockDef[0].mLineN, 2);
    EXPECT_EQ(all.EntBlockTreeN, full.EntBlockTreeN);
}

TEST_F(JcfRead, CountsBeyondWhatTheFileHoldsAreRefused) {
    StreamBuilder s(600);
    // Far above what a file of this size can hold. FileHeaderIn reports it as it stands, while
    // FileIn must bring n1 down to the entries it really made room for, fewer than 1000.
    s.Count(0x7FFFFFF0);
    s.Line(LineAt(0, 0, 1, 1));
    const Text name = dir.Write("h.jcf", JcfFile(s));
    TJcfData d;
    ASSERT_TRUE(d.FileHeaderIn(name));
    EXPECT_EQ(d.Enthd.n1, 0x7FFFFFF0);
    EXPECT_FALSE(d.FileIn(name));
    EXPECT_LT(d.EntNo.size(), 1000u);
    EXPECT_EQ(static_cast<size_t>(d.Enthd.n1), d.EntNo.size());
}

} // namespace
} // namespace tarnuk
