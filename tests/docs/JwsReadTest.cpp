/*
 * Checks reading .jws files into a TJwsData, from the signature and version check through the
 * header, the entity list and the block definitions to the block tree. Tests lay out a file with
 * StreamBuilder, write it into the fixture's temporary folder and read it back. The order in a
 * stream is fixed: header, entity count, entities, definition count, then each definition followed
 * by its members. A failed read returns false but keeps what it had read, so several tests check
 * the document's counts and lists after a failure too.
 */
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <vector>

#include "JwsFixture.h"
#include "core/SharedState.h"
#include "docs/JwsData.h"

namespace tarnuk {
namespace {

using testing::InsertAt;
using testing::JwsHeader;
using testing::LineAt;
using testing::StreamBuilder;
using testing::TempDir;

class JwsRead : public ::testing::Test {
protected:
    // The shared state belongs to the whole process and a test here overwrites it, so each test
    // starts by putting the defaults back.
    void SetUp() override { InitJwwDefaults(); }
    TempDir dir;
};

// The smallest complete file: the 452-byte header and two zero counts of two bytes each, for
// entities and definitions, 456 bytes in all.
Bytes WithVersion(int32_t ver) {
    StreamBuilder s(ver);
    s.Count(0);
    s.Count(0);
    return s.File();
}

// The range includes both ends: 230 and 700 pass, 229 and 701 do not. FileIn must give the same
// answer as FileCheck for each version.
TEST_F(JwsRead, FileCheckAcceptsSignatureAndVersions230To700) {
    struct Case {
        int32_t ver;
        bool ok;
    };
    for (const Case c : {Case{229, false}, Case{230, true}, Case{420, true}, Case{700, true},
                         Case{701, false}, Case{-1, false}}) {
        const Text name = dir.Write("v.jws", WithVersion(c.ver));
        TJwsData d;
        EXPECT_EQ(d.FileCheck(name), c.ok) << c.ver;
        EXPECT_EQ(d.FileIn(name), c.ok) << c.ver;
    }
}

TEST_F(JwsRead, FileCheckRejectsBadSignaturesAndShortFiles) {
    Bytes zeroInside = WithVersion(600);
    zeroInside[3] = 0; // "Jws" only
    Bytes lower = WithVersion(600);
    lower[0] = 'j';
    const Bytes good = WithVersion(600);
    // The version takes bytes 200 to 203, so 202 bytes hold the full signature but only half of
    // the number.
    const Bytes noVersion(good.begin(), good.begin() + 202);
    for (const Bytes& b : {zeroInside, lower, noVersion, Bytes{}}) {
        const Text name = dir.Write("bad.jws", b);
        TJwsData d;
        EXPECT_FALSE(d.FileCheck(name));
        EXPECT_FALSE(d.FileIn(name));
    }
    TJwsData d;
    EXPECT_FALSE(d.FileCheck(dir.Name("missing.jws")));
    EXPECT_FALSE(d.FileCheck(FromPath(dir.Path())));
}

TEST_F(JwsRead, HeaderFieldsAndLayerGroups) {
    Bytes b = JwsHeader(351, 12.5, -7.25);
    b.insert(b.end(), {0, 0, 0, 0});
    const Text name = dir.Write("h.jws", b);
    TJwsData d;
    // Both are set before the read to show that FileIn clears what the object held: the option
    // returns to 0 and the text types are emptied.
    d.FileOutOpt = 32;
    d.EntMoj.resize(10);
    ASSERT_TRUE(d.FileIn(name));
    EXPECT_EQ(d.Enthd.jwID, u"JwsData");
    EXPECT_EQ(d.Enthd.jwVer, 351);
    EXPECT_EQ(d.Enthd.BasePoint_x, 12.5);
    EXPECT_EQ(d.Enthd.BasePoint_y, -7.25);
    EXPECT_EQ(d.Enthd.dmy01, 10);
    EXPECT_EQ(d.Enthd.dmy06, 60);
    EXPECT_EQ(d.Enthd.dmy11, 0.5);
    EXPECT_EQ(d.Enthd.dmy16, 3.0);
    EXPECT_EQ(d.Enthd.Mx1, -1.0);
    EXPECT_EQ(d.Enthd.My2, 4.0);
    // The header gives a group nothing but its scale, 1.0 + g here, so group 4 gets 5.0; the other
    // members take the same values as after DataDefaultSet.
    ASSERT_EQ(d.EntLgrp.size(), 16u);
    for (int g = 0; g < 16; ++g)
        EXPECT_EQ(d.EntLgrp[g], (TEntJwwLayerGroup{2, 0, 1.0 + g, 0, u""}));
    EXPECT_TRUE(d.EntMoj.empty());
    EXPECT_EQ(d.FileOutOpt, 0);
    EXPECT_EQ(d.Enthd.n1, 0);
    EXPECT_EQ(d.Enthd.n2, 0);

    TJwsData h;
    EXPECT_TRUE(h.FileHeaderIn(name));
    EXPECT_EQ(h.Enthd.My2, 4.0);
}

// The cuts fall after the signature, after the version, among the layer group scales, and at the
// start of and inside the last double, which takes bytes 444 to 451.
TEST_F(JwsRead, TruncatedHeadersFail) {
    const Bytes full = WithVersion(600);
    // Cut anywhere inside the header, up to one byte short of its last double's end.
    for (size_t cut :
         {size_t{7}, size_t{204}, size_t{300}, size_t{444}, size_t{445}, size_t{451}}) {
        const Text name = dir.Write("t.jws", Bytes(full.begin(), full.begin() + cut));
        TJwsData d;
        EXPECT_FALSE(d.FileIn(name)) << cut;
        EXPECT_FALSE(d.FileHeaderIn(name)) << cut;
    }
    // The whole header is enough for the header; then the entity count is missing.
    const Text name = dir.Write("t.jws", Bytes(full.begin(), full.begin() + 452));
    TJwsData d;
    EXPECT_TRUE(d.FileHeaderIn(name));
    EXPECT_FALSE(d.FileIn(name));
}

// Pins down when the shared state changes: a missing file and a preview leave it alone, while
// FileIn resets it once the header has been read, even if the rest then fails.
TEST_F(JwsRead, LibraryStateIsSetAfterTheHeader) {
    const Text good = dir.Write("g.jws", WithVersion(600));
    Bytes noCount = JwsHeader(600);
    const Text bad = dir.Write("nocount.jws", noCount);

    CurFileName = u"before";
    MemoText = u"memo";
    MemoLine1 = u"1";
    MemoLine2 = u"2";
    DrawTimeText = u"3 : 00";
    DocPrintScale = 50;
    TJwsData d;
    EXPECT_FALSE(d.FileIn(dir.Name("missing.jws")));
    EXPECT_EQ(CurFileName, u"before");

    EXPECT_TRUE(d.FilePrevIn(good, 100));
    EXPECT_EQ(CurFileName, u"before");
    EXPECT_EQ(MemoText, u"memo");

    EXPECT_FALSE(d.FileIn(bad)); // fails at the entity count, after the state was set
    EXPECT_EQ(CurFileName, bad);
    EXPECT_TRUE(MemoText.empty());
    EXPECT_TRUE(MemoLine1.empty());
    EXPECT_TRUE(MemoLine2.empty());
    EXPECT_TRUE(DrawTimeText.empty());
    EXPECT_EQ(DocPrintScale, 1.0);
}

// The versions lie on both sides of 351, where the line record grows. EntNo keeps the order of
// creation as pairs of kind and index: the second line comes fifth in the list but has index 1
// among the lines, hence {1, 1}.
TEST_F(JwsRead, EveryKindReadsIntoItsArrayInCreationOrder) {
    for (int32_t ver : {230, 350, 351, 420, 600, 700}) {
        StreamBuilder s(ver);
        s.Count(7);
        s.Line(LineAt(0, 0, 10, 0));
        TEntJwwEnko arc;
        arc.att.nPenStyle = 1;
        arc.att.nPenColor = 2;
        arc.dHankei = 5;
        arc.dHenpeiRitsu = 1;
        arc.bZenEnFlg = 1;
        s.Arc(arc);
        TEntJwwTen pt;
        pt.att.nPenStyle = 1;
        pt.att.nPenColor = 1;
        pt.start_x = 3;
        s.Point(pt);
        TEntJwwMoji text;
        text.att.nPenStyle = 1;
        text.att.nPenColor = 1;
        text.str = u"文字";
        text.strFontName = u"ＭＳ ゴシック";
        text.dSizeX = text.dSizeY = 2.5;
        s.Text_(text, FileOutOptUnicode);
        s.Line(LineAt(1, 1, 2, 2));
        TEntJwwSolid solid;
        solid.att.nPenStyle = 1;
        solid.att.nPenColor = 10;
        solid.Color = 0x123456;
        s.Solid(solid);
        s.Block(InsertAt(3, 5, 5));
        s.Count(1);
        s.BlockDef(3, u"部品", 1);
        s.Line(LineAt(0, 0, 1, 0));
        const Text name = dir.Write("all.jws", s.File());

        TJwsData d;
        ASSERT_TRUE(d.FileIn(name)) << ver;
        EXPECT_EQ(d.Enthd.n1, 7);
        const TEntJwwNo order[7] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {1, 1}, {6, 0}, {7, 0}};
        ASSERT_EQ(d.EntNo.size(), 7u);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(d.EntNo[i], order[i]) << i;
        EXPECT_EQ(d.EntLineN, 2);
        EXPECT_EQ(d.EntLine.size(), 2u);
        EXPECT_EQ(d.EntLine[1].end_y, 2);
        EXPECT_EQ(d.EntEnko[0].dHankei, 5);
        EXPECT_EQ(d.EntTen[0].dBairitsu, 1.0);
        EXPECT_EQ(d.EntMoji[0].str, u"文字");
        EXPECT_TRUE(d.MojiEncode);
        EXPECT_EQ(d.EntSolid[0].Color, 0x123456u);
        EXPECT_EQ(d.EntBlock[0].nNumber, 3u);
        EXPECT_EQ(d.Enthd.n2, 1);
        EXPECT_EQ(d.EntBlockDefN, 1);
        EXPECT_EQ(d.EntBlockDef[0].strName, u"部品");
        // The definition numbers its members on its own: its line is {1, 0} although the document
        // already has two lines.
        EXPECT_EQ(d.EntBlockDef[0].N, 1);
        EXPECT_EQ(d.EntBlockDef[0].mLineN, 1);
        EXPECT_EQ(d.EntBlockDef[0].mNo[0], (TEntJwwNo{1, 0}));
        // The tree is built at the end of the read.
        EXPECT_EQ(d.EntBlockTreeN, 1);
        // One insertion of number 3 gives one tree entry, marks the definition as referenced and
        // counts it in EntBlockNum.
        EXPECT_TRUE(d.EntBlockDef[0].ref_flag);
        EXPECT_EQ(d.EntBlockNum, 1);
    }
}

// The arrays must end exactly as long as their counts, with no spare entries. The definition's
// 1200 members are 600 texts, then 600 lines, so the last member is the line with index 599.
TEST_F(JwsRead, ArraysAreCutToTheirCounts) {
    StreamBuilder s(600);
    s.Count(2500);
    for (int i = 0; i < 2500; ++i)
        s.Line(LineAt(i, 0, i, 1));
    s.Count(1);
    s.BlockDef(1, u"b", 1200);
    TEntJwwMoji text;
    text.att.nPenStyle = 1;
    text.att.nPenColor = 1;
    for (int i = 0; i < 600; ++i)
        s.Text_(text);
    for (int i = 0; i < 600; ++i)
        s.Line(LineAt(0, 0, 1, 1));
    const Text name = dir.Write("big.jws", s.File());
    TJwsData d;
    ASSERT_TRUE(d.FileIn(name));
    EXPECT_EQ(d.EntLineN, 2500);
    EXPECT_EQ(d.EntLine.size(), 2500u);
    EXPECT_EQ(d.EntLine[2499].start_x, 2499);
    const TEntJwwBlockDef& def = d.EntBlockDef[0];
    EXPECT_EQ(def.mMojiN, 600);
    EXPECT_EQ(def.mMoji.size(), 600u);
    EXPECT_EQ(def.mLine.size(), 600u);
    EXPECT_EQ(def.mNo.size(), 1200u);
    EXPECT_EQ(def.mNo[1199], (TEntJwwNo{1, 599}));
}

// Large lists take their arrays' room from the share of each kind read so far: a list whose
// kinds are mixed and one whose kinds come in runs both read back record for record, in order.
TEST_F(JwsRead, LargeListsReadWholeMixedOrInRuns) {
    // Three kinds make 36000 entities, still below 65535, so the count keeps its short two-byte
    // form.
    constexpr int kEach = 12000;
    TEntJwwMoji text;
    text.att.nPenStyle = 1;
    text.att.nPenColor = 1;
    TEntJwwTen pt;
    pt.att.nPenStyle = 1;
    pt.att.nPenColor = 1;
    for (const bool runs : {false, true}) {
        StreamBuilder s(600);
        s.Count(3 * kEach);
        std::vector<TEntJwwNo> order;
        const auto put = [&](int kind, int i) {
            if (kind == EntTypeLine) s.Line(LineAt(i, 0, i, 1));
            if (kind == EntTypeTen) {
                pt.start_x = i;
                s.Point(pt);
            }
            if (kind == EntTypeMoji) {
                text.str = u"t" + Text(1, char16_t(u'a' + i % 26));
                text.start_y = i;
                s.Text_(text);
            }
            order.push_back({kind, i});
        };
        for (int k = 0; k < 3 * kEach; ++k) {
            // Mixed, k = 4 gives the text with index 1; in runs, k = 12000 gives the text with
            // index 0. Either way the index counts up within its own kind, as the reader numbers
            // it.
            const int kind = runs ? std::array{1, 4, 3}[k / kEach] : std::array{1, 4, 3}[k % 3];
            put(kind, runs ? k % kEach : k / 3);
        }
        s.Count(0);
        const Text name = dir.Write("large.jws", s.File());

        TJwsData d;
        ASSERT_TRUE(d.FileIn(name)) << runs;
        ASSERT_EQ(d.EntNo.size(), order.size()) << runs;
        EXPECT_TRUE(std::equal(order.begin(), order.end(), d.EntNo.begin())) << runs;
        ASSERT_EQ(d.EntLine.size(), size_t{kEach}) << runs;
        ASSERT_EQ(d.EntMoji.size(), size_t{kEach}) << runs;
        ASSERT_EQ(d.EntTen.size(), size_t{kEach}) << runs;
        EXPECT_EQ(d.EntLineN, kEach);
        for (int i = 0; i < kEach; ++i) {
            ASSERT_EQ(d.EntLine[i].start_x, i) << runs << " " << i;
            ASSERT_EQ(d.EntMoji[i].start_y, i) << runs << " " << i;
            ASSERT_EQ(d.EntMoji[i].str, u"t" + Text(1, char16_t(u'a' + i % 26))) << runs;
            ASSERT_EQ(d.EntTen[i].start_x, i) << runs << " " << i;
        }
    }
}

// 70000 does not fit the two-byte count, so the stream holds 0xFFFF followed by the count in 32
// bits. The bytes checked at 452 and 453 are that marker.
TEST_F(JwsRead, LongEntityCountForm) {
    StreamBuilder s(600);
    s.Count(70000);
    for (int i = 0; i < 70000; ++i)
        s.Line(LineAt(i, 0, 0, 0));
    s.Count(0);
    const Bytes file = s.File();
    EXPECT_EQ(file[452], 0xFF);
    EXPECT_EQ(file[453], 0xFF);
    TJwsData d;
    ASSERT_TRUE(d.FileIn(dir.Write("long.jws", file)));
    EXPECT_EQ(d.Enthd.n1, 70000);
    EXPECT_EQ(d.EntNo.size(), 70000u);
    EXPECT_EQ(d.EntLineN, 70000);
}

// The third line has its tag but no record, so the read stops there with two lines counted. n1
// stays 5 because the 114 bytes after the header could hold six objects of 17 bytes, and the entry
// that was not filled is {0, 0}.
TEST_F(JwsRead, TruncationInsideTheEntityList) {
    StreamBuilder s(600);
    s.Count(5);
    s.Line(LineAt(1, 0, 0, 0));
    s.Line(LineAt(2, 0, 0, 0));
    s.Tag(EntTypeLine); // the third's tag, and the file ends
    const Text name = dir.Write("cut.jws", s.File());
    TJwsData d;
    EXPECT_FALSE(d.FileIn(name));
    EXPECT_EQ(d.EntLineN, 2);
    EXPECT_EQ(d.Enthd.n1, 5);
    EXPECT_EQ(d.EntNo.size(), 5u);
    EXPECT_EQ(d.EntNo[2], (TEntJwwNo{0, 0}));
}

TEST_F(JwsRead, DroppedObjectKeepsItsIndexAndItsEntryIsReused) {
    // The last object of the list gets no byte at all: it is dropped, the read goes on to the
    // definition count, which is missing too.
    StreamBuilder s(600);
    s.Count(2);
    s.Line(LineAt(1, 0, 0, 0));
    // Here the bare tag belongs to the last of the two announced objects, so nothing more is due
    // in the list. The dropped line is not counted in EntLineN.
    s.Tag(EntTypeLine);
    const Text name = dir.Write("drop.jws", s.File());
    TJwsData d;
    EXPECT_FALSE(d.FileIn(name));
    EXPECT_EQ(d.EntLineN, 1);
    EXPECT_EQ(d.EntNo[1], (TEntJwwNo{0, 0}));
}

TEST_F(JwsRead, TagsThatSelectNoClassArePassedOver) {
    StreamBuilder s(600);
    s.Count(2);
    s.Line(LineAt(1, 0, 0, 0));
    // The three stray tags must not use up the count of 2, or the second line would be lost. That
    // line's own tag is 0x8001, since index 1 is the line class.
    s.W().Put<uint16_t>(0x0001); // below 0x8000: no class
    s.W().Put<uint16_t>(0x8000); // index 0: no class received it
    s.W().Put<uint16_t>(0x8002); // index 2 was the first line object, not a class
    s.Line(LineAt(2, 0, 0, 0));
    s.Count(0);
    TJwsData d;
    ASSERT_TRUE(d.FileIn(dir.Write("skip.jws", s.File())));
    EXPECT_EQ(d.EntLineN, 2);
    EXPECT_EQ(d.EntLine[1].start_x, 2);
}

TEST_F(JwsRead, UnknownClassEndsTheReadKeepingWhatWasRead) {
    StreamBuilder s(600);
    s.Count(3);
    s.Block(InsertAt(1, 0, 0));
    // A new-class record built by hand: the 0xFFFF marker, the schema, the length of the name,
    // then a name the reader does not know.
    s.W().Put<uint16_t>(0xFFFF);
    s.W().Put<uint16_t>(600);
    s.W().Put<uint16_t>(9);
    s.W().PutBytes("CDataXxxx", 9);
    const Text name = dir.Write("unknown.jws", s.File());
    TJwsData d;
    EXPECT_FALSE(d.FileIn(name));
    EXPECT_EQ(d.EntBlockN, 1);
    EXPECT_EQ(d.EntBlockTreeN, 1); // built from what was read
    // The insertion names number 1 and no definition was read, so its tree entry has -1 for the
    // definition.
    EXPECT_EQ(d.EntBlockTree[0].defno, -1);
}

// A count that the rest of the file cannot hold makes no room beyond what the file could hold
// (every object takes at least 17 bytes); what arrives before the end is kept and the read fails.
TEST_F(JwsRead, CountsTheFileCannotHoldSizeNothingBeyondIt) {
    struct Case {
        const char* what;
        StreamBuilder stream;
        int32_t lines; // kept
    };
    Case cases[] = {
        {"4G entities", StreamBuilder(600), 0},
        {"100 entities, one there", StreamBuilder(600), 1},
        {"2G definitions", StreamBuilder(600), 0},
        {"50000 members", StreamBuilder(600), 0},
    };
    // 0xFFFF announces the 32-bit form. 0xFFFFFFFF would be -1 as an int32_t, hence the later
    // check that n1 is not negative.
    cases[0].stream.W().Put<uint16_t>(0xFFFF);
    cases[0].stream.W().Put<uint32_t>(0xFFFFFFFFu);
    cases[1].stream.Count(100);
    cases[1].stream.Line(LineAt(1, 0, 0, 0));
    cases[2].stream.Count(0);
    cases[2].stream.W().Put<uint16_t>(0xFFFF);
    cases[2].stream.W().Put<uint32_t>(0x7FFFFFFFu);
    cases[3].stream.Count(0);
    cases[3].stream.Count(1);
    cases[3].stream.BlockDef(1, u"b", 50000);
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes file = c.stream.File();
        // In the second case 63 bytes follow the header: 2 for the count, 14 for the new class and
        // 47 for the line. That makes room for at most 3 entries, although 100 are announced.
        const size_t room = (file.size() - 452) / 17;
        TJwsData d;
        EXPECT_FALSE(d.FileIn(dir.Write("count.jws", file)));
        EXPECT_LE(d.EntNo.size(), room);
        EXPECT_LE(d.EntBlockDef.size(), std::max<size_t>(room, 1));
        for (const TEntJwwBlockDef& b : d.EntBlockDef)
            EXPECT_LE(b.mNo.size(), room);
        EXPECT_EQ(d.EntLineN, c.lines);
        // The counts never announce entries the lists lack.
        EXPECT_GE(d.Enthd.n1, 0);
        EXPECT_LE(static_cast<size_t>(d.Enthd.n1), d.EntNo.size());
        EXPECT_GE(d.Enthd.n2, 0);
        EXPECT_LE(static_cast<size_t>(d.Enthd.n2), d.EntBlockDef.size());
        // The document is sound: it writes.
        EXPECT_TRUE(d.FileOut(dir.Name("count-out.jws"), 600));
    }
}

TEST_F(JwsRead, BlockDefinitionsWithLongTimesAndFailures) {
    StreamBuilder s(600);
    s.Count(0);
    s.Count(2);
    // The high bit of the time says that eight more bytes follow. The reader drops the bit,
    // leaving 1, and must pass over those bytes, or the second definition would be read from the
    // wrong place.
    s.BlockDef(7, u"a", 0, 0x80000001u);
    s.BlockDef(8, u"b", 1);
    s.Line(LineAt(0, 0, 1, 1));
    TJwsData d;
    ASSERT_TRUE(d.FileIn(dir.Write("defs.jws", s.File())));
    EXPECT_EQ(d.EntBlockDef[0].dtime, 1u);
    EXPECT_EQ(d.EntBlockDef[1].nNumber, 8u);
    EXPECT_EQ(d.EntBlockDef[1].strName, u"b");
    EXPECT_EQ(d.EntBlockDef[1].mLineN, 1);

    // The second definition's record gets no byte: the whole read fails, n2 as announced.
    StreamBuilder t(600);
    t.Count(0);
    t.Count(2);
    t.BlockDef(7, u"a", 0);
    t.Tag(EntTypeBlockDef);
    TJwsData e;
    EXPECT_FALSE(e.FileIn(dir.Write("defs2.jws", t.File())));
    EXPECT_EQ(e.Enthd.n2, 2);
    EXPECT_EQ(e.EntBlockDefN, 2);
    EXPECT_EQ(e.EntBlockDef[0].nNumber, 7u);
    EXPECT_EQ(e.EntBlockDef[1].nNumber, 0u);
}

// Entities and members draw on one budget. At 3 the lines use it up and no definition is read; at
// 4 the definition comes with one member, at 5 with both. Running out is not a failure, so the
// call returns true even for 0.
TEST_F(JwsRead, PreviewReadsAtMostABudgetOfTags) {
    StreamBuilder s(600);
    s.Count(3);
    for (int i = 0; i < 3; ++i)
        s.Line(LineAt(i, 0, 0, 0));
    s.Count(1);
    s.BlockDef(1, u"b", 2);
    s.Line(LineAt(0, 0, 1, 1));
    s.Line(LineAt(0, 0, 1, 1));
    const Text name = dir.Write("prev.jws", s.File());
    struct Case {
        int32_t budget;
        int32_t lines, defs, members;
    };
    for (const Case c : {Case{0, 0, 0, 0}, Case{2, 2, 0, 0}, Case{3, 3, 0, 0}, Case{4, 3, 1, 1},
                         Case{5, 3, 1, 2}, Case{100, 3, 1, 2}}) {
        TJwsData d;
        EXPECT_TRUE(d.FilePrevIn(name, c.budget)) << c.budget;
        EXPECT_EQ(d.EntLineN, c.lines) << c.budget;
        // n1 keeps the count from the file however few lines were read, while n2 follows the
        // definitions read.
        EXPECT_EQ(d.Enthd.n1, 3);
        EXPECT_EQ(d.Enthd.n2, c.defs) << c.budget;
        if (c.defs) {
            EXPECT_EQ(d.EntBlockDef[0].mLineN, c.members) << c.budget;
        }
    }
}

} // namespace
} // namespace tarnuk

namespace tarnuk {
namespace {

// Every prefix of a file with every kind of record, nested definitions and UTF-16 strings: the read
// never fails worse than false, and what it keeps is consistent.
TEST_F(JwsRead, EveryPrefixOfAFileReadsSafely) {
    // The two versions give line records of different length, 45 bytes at 350 and 47 at 420, so
    // the cuts fall at different places in the records.
    for (int32_t ver : {350, 420}) {
        StreamBuilder s(ver);
        s.Count(4);
        s.Line(LineAt(0, 0, 10, 0));
        TEntJwwMoji text;
        text.att.nPenStyle = 1;
        text.att.nPenColor = 1;
        text.str = u"\u00E9文字";
        s.Text_(text, FileOutOptUnicode);
        TEntJwwTen marker;
        marker.att.nPenStyle = 100;
        marker.att.nPenColor = 1;
        s.Point(marker);
        s.Block(InsertAt(1, 5, 5));
        s.Count(2);
        s.BlockDef(1, u"外", 2);
        s.Block(InsertAt(2, 1, 1));
        s.Line(LineAt(0, 0, 1, 1));
        s.BlockDef(2, u"内", 1, 0x80000000u);
        s.Line(LineAt(0, 0, 2, 2));
        const Bytes file = s.File();
        {
            TJwsData whole;
            // The complete file must read, or the loop below would prove nothing. Its two tree
            // entries are the insertion of 1 and the insertion of 2 inside definition 1.
            ASSERT_TRUE(whole.FileIn(dir.Write("whole.jws", file)));
            ASSERT_EQ(whole.EntBlockTreeN, 2);
        }
        for (size_t cut = 0; cut < file.size(); ++cut) {
            const Text name = dir.Write("prefix.jws", Bytes(file.begin(), file.begin() + cut));
            TJwsData d;
            const bool ok = d.FileIn(name);
            // Only a cut inside the very last record can still read as complete.
            if (cut + 47 < file.size()) {
                // The 47 bytes are the last line's record at 420, or its 45-byte record and 2-byte
                // tag at 350. With more than that missing the read must fail.
                EXPECT_FALSE(ok) << ver << " cut " << cut;
            }
            ASSERT_GE(d.Enthd.n1, 0);
            ASSERT_LE(static_cast<size_t>(d.Enthd.n1), d.EntNo.size());
            // Whatever the cut, an entry for a line or an insertion must point to an entity that
            // was counted, not past the ones read.
            for (int32_t i = 0; i < d.Enthd.n1; ++i) {
                const TEntJwwNo& e = d.EntNo[static_cast<size_t>(i)];
                if (e.EntType == EntTypeLine) {
                    ASSERT_LT(e.EntNo, d.EntLineN);
                }
                if (e.EntType == EntTypeBlock) {
                    ASSERT_LT(e.EntNo, d.EntBlockN);
                }
            }
            ASSERT_LE(static_cast<size_t>(d.EntLineN), d.EntLine.size());
            ASSERT_EQ(d.Enthd.n2, d.EntBlockDefN);
            ASSERT_LE(static_cast<size_t>(d.EntBlockTreeN), d.EntBlockTree.size());
            d.GetMinMaxZahyo();
            // Writing needs 16 layer groups, so it may fail only where the cut left fewer.
            EXPECT_TRUE(d.FileOut(dir.Name("again.jws"), d.Enthd.jwVer) || d.EntLgrp.size() < 16);
        }
    }
}

} // namespace
} // namespace tarnuk
