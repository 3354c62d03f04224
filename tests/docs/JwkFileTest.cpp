#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>

#include "JwsFixture.h"
#include "OldFormatBytes.h"
#include "core/ByteIO.h"
#include "core/JwcTypes.h"
#include "core/SharedState.h"
#include "docs/JwkData.h"
#include "platform/FileSystem.h"

namespace tarnuk {
namespace {

using testing::TempDir;

const std::string kId = "jw_cad(c)sym" + std::string(27, '.');

// A .jwk file laid out byte by byte: two 200-byte header blocks, then the records and the pool.
class JwkBytes : public testing::TOldFormatBytes<JwkBytes> {
public:
    // The header line, a zero byte (unless left out), blanks up to byte 398 and a line feed.
    JwkBytes& Block2(std::string_view line, bool zero = true) { return Values(line, zero); }
    JwkBytes& Moji(float x1, float y1, float x2, float y2, int32_t p, uint8_t no = 1,
                   uint8_t lay = 0, uint8_t f1 = 0, uint8_t f2 = 0) {
        for (float v : {x1, y1, x2, y2})
            w_.Put(v);
        w_.Put(p);
        for (uint8_t b : {no, lay, f1, f2})
            w_.Put(b);
        return *this;
    }
};

using testing::Cut;

class JwkFile : public ::testing::Test {
protected:
    void SetUp() override { InitJwcDefaults(); }
    TempDir dir;
};

// 2 lines, 1 arc, 3 points, 2 texts and the pool "AB", "図" (6 bytes): 566 bytes in all. The
// structural points: header blocks at 0 and 200, lines at 400, the arc at 444, points at 476,
// texts at 512, the pool at 560.
Bytes SampleFile() {
    return JwkBytes()
        .Block1(kId, "memo\x01one", "two")
        .Block2("2,1,3,2,0,0,1,6,1")
        .Line(1, 2, 3, 4, 2, 3, 0x12, 1, 2, 3)
        .Line(5, 6, 7, 8)
        .Arc(10, 20, 5, 5000, 30 * 65536, 90 * 65536, -45 * 65536, 3, 4, 0x21)
        .Ten(1, 1)
        .Ten(2, 2)
        .Ten(3, 3)
        .Moji(0, 0, 10, 0, 0, 3)
        .Moji(0, 5, 10, 5, 3, 4)
        .Raw(std::string_view("AB\0\x90\x7D\0", 6))
        .Take();
}

TEST_F(JwkFile, HeaderLineValues) {
    struct Case {
        std::string line;
        bool zero;
        int32_t lines, arcs, tens, mojis;
        float org_x, org_y, dispScale;
        int32_t strSpace;
        float scale;
    };
    const Case cases[] = {
        {"3,1,0,2,0,0,1,20,50", true, 3, 1, 0, 2, 0, 0, 1, 20, 50},
        // Blanks between the last value and the zero byte make it invalid: scale 0, then 1.
        {"3,1,0,2,0,0,1,20,50   ", true, 3, 1, 0, 2, 0, 0, 1, 20, 1},
        // No zero byte at all: the last value runs into the blanks and the line feed.
        {"3,1,0,2,0,0,1,20,50", false, 3, 1, 0, 2, 0, 0, 1, 20, 1},
        // Missing values are 0.
        {"3,1", true, 3, 1, 0, 0, 0, 0, 0, 0, 1},
        {"", true, 0, 0, 0, 0, 0, 0, 0, 0, 1},
        {"1,,3,4,0,0,1,0,", true, 1, 0, 3, 4, 0, 0, 1, 0, 1},
        // Values beyond the ninth are ignored; leading blanks and hexadecimal are numbers.
        {" 5,$10,0x1f,-2,0.5,-0.25,2.5,7,0.1,99,98", true, 5, 16, 31, -2, 0.5f, -0.25f, 2.5f, 7,
         0.1f},
        // Zero, negative and tiny scales become 1; a blank inside a value makes it 0.
        {"1,2,3,4,5,6,7,8,0", true, 1, 2, 3, 4, 5, 6, 7, 8, 1},
        {"1,2,3,4,5,6,7,8,-2", true, 1, 2, 3, 4, 5, 6, 7, 8, 1},
        {"1,2,3,4,5,6,7,8,1e-15", true, 1, 2, 3, 4, 5, 6, 7, 8, 1},
        // A scale beyond single precision would be infinite.
        {"1,2,3,4,5,6,7,8,1E39", true, 1, 2, 3, 4, 5, 6, 7, 8, 1},
        {"1,2,3,4,5,6,7,8,-1E39", true, 1, 2, 3, 4, 5, 6, 7, 8, 1},
        {"1,2,3,4,5,6,7,8,3E38", true, 1, 2, 3, 4, 5, 6, 7, 8, 3e38f},
        {"1, 2 ,3,4,5,6,7,8,2e-14", true, 1, 0, 3, 4, 5, 6, 7, 8, 2e-14f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Text name =
            dir.Write("h.jwk", JwkBytes().Block1(kId, "c1", "c2").Block2(c.line, c.zero).Take());
        TJwkData d;
        ASSERT_TRUE(d.FileHeaderIn(name));
        const TEntJwkHeader& h = d.Enthd;
        EXPECT_EQ(h.jwID, Text(u"jw_cad(c)sym") + Text(27, u'.'));
        EXPECT_EQ(h.comment1, u"c1");
        EXPECT_EQ(h.comment2, u"c2");
        EXPECT_EQ(h.lineCount, c.lines);
        EXPECT_EQ(h.arcCount, c.arcs);
        EXPECT_EQ(h.tenCount, c.tens);
        EXPECT_EQ(h.mojiCount, c.mojis);
        EXPECT_EQ(h.org_x, c.org_x);
        EXPECT_EQ(h.org_y, c.org_y);
        EXPECT_EQ(h.dispScale, c.dispScale);
        EXPECT_EQ(h.strSpace, c.strSpace);
        EXPECT_EQ(h.scale, c.scale);
        EXPECT_TRUE(h.para.empty());
        EXPECT_EQ(d.lineN, 0); // the header alone
        EXPECT_TRUE(d.EntLine.empty());
    }
}

TEST_F(JwkFile, FileCheckWantsTheIdentificationInTheFirst20Bytes) {
    const Bytes full = SampleFile();
    struct Case {
        Bytes bytes;
        bool ok;
    };
    Bytes zeroInside = full;
    zeroInside[19] = 0;
    Bytes other = full;
    other[9] = 'X';
    const Case cases[] = {
        {full, true},           {Cut(full, 20), true},
        {Cut(full, 100), true}, {Cut(full, 19), false},
        {Bytes{}, false},       {zeroInside, false},
        {other, false},         {JwkBytes().Block1("jw_cad(c)data.......").Take(), false},
    };
    for (const Case& c : cases) {
        const Text name = dir.Write("c.jwk", c.bytes);
        TJwkData d;
        d.lineN = 7;
        EXPECT_EQ(d.FileCheck(name), c.ok) << c.bytes.size();
        EXPECT_EQ(d.lineN, 7); // the document is not touched
    }
    TJwkData d;
    EXPECT_FALSE(d.FileCheck(dir.Name("missing.jwk")));
    EXPECT_FALSE(d.FileCheck(FromPath(dir.Path())));
}

TEST_F(JwkFile, ReadsEveryRecordAndThePool) {
    const Text name = dir.Write("s.jwk", SampleFile());
    TJwkData d;
    ASSERT_TRUE(d.FileIn(name));
    EXPECT_EQ(d.lineN, 2);
    EXPECT_EQ(d.arcN, 1);
    EXPECT_EQ(d.tenN, 3);
    EXPECT_EQ(d.mojiN, 2);
    EXPECT_EQ(d.Enthd.strSpace, 6);
    EXPECT_EQ(d.EntLine[0], (TEntJwcLine{1, 2, 3, 4, 2, 3, 0x12, 1, 2, 3}));
    // The fixed-point fields come back in single precision; the bytes as read, unvalidated.
    EXPECT_EQ(d.EntArc[0], (TEntJwcArc2{10, 20, 5, 0.5f, 30, 90, -45, 3, 4, 0x21, 0, 0, 0}));
    EXPECT_EQ(d.EntTen[2], (TEntJwcTen{3, 3, 0, 1, 0, 0}));
    EXPECT_EQ(d.EntMoji[0].s, u"AB");
    EXPECT_EQ(d.EntMoji[0].no, 3);
    EXPECT_EQ(d.EntMoji[1].s, u"図");
    EXPECT_EQ(d.EntMoji[1].p, 3);
}

TEST_F(JwkFile, FileInSetsTheLibraryStateFromTheMemoLines) {
    struct Case {
        std::string c1, c2;
        Text memo1, memo2, memo;
    };
    const Case cases[] = {
        {"memo\x01one", "two", u"memoone", u"two", u"memoone\u3000two"},
        {"only", "", u"only", u"", u"only"},
    };
    for (const Case& c : cases) {
        const Text name =
            dir.Write("m.jwk", JwkBytes().Block1(kId, c.c1, c.c2).Block2("0,0,0,0").Take());
        DrawTimeText = u"old";
        DocPrintScale = 5;
        TJwkData d;
        ASSERT_TRUE(d.FileIn(name));
        EXPECT_EQ(CurFileName, name);
        EXPECT_EQ(DrawTimeText, u"");
        EXPECT_EQ(MemoLine1, c.memo1);
        EXPECT_EQ(MemoLine2, c.memo2);
        EXPECT_EQ(MemoText, c.memo);
        EXPECT_EQ(DocPrintScale, 1.0);
        // The header fields themselves stay as read, control characters included.
        EXPECT_EQ(d.Enthd.comment1.size(), c.c1.size());
    }
}

TEST_F(JwkFile, TruncationAtEachStructuralPoint) {
    const Bytes full = SampleFile();
    struct Case {
        size_t size;
        bool ok;
        bool headerRead;          // the header counts hold the file's values
        size_t tenSize, mojiSize; // entries of the point and text arrays
        int32_t lines, arcs, tens, mojis;
        Text s0, s1;
    };
    const Case cases[] = {
        {0, false, false, 0, 0, 0, 0, 0, 0, u"", u""},
        {100, false, false, 0, 0, 0, 0, 0, 0, u"", u""}, // no second block
        {200, false, false, 0, 0, 0, 0, 0, 0, u"", u""},
        {250, false, false, 0, 0, 0, 0, 0, 0, u"", u""}, // the second block cut short
        {400, false, true, 0, 0, 0, 0, 0, 0, u"", u""},  // no room for any record
        // Inside the first line, which is dropped: 11 bytes make room for one record of each
        // kind, not for the header's counts.
        {411, false, true, 1, 1, 0, 0, 0, 0, u"", u""},
        {494, false, true, 3, 2, 2, 1, 1, 0, u"", u""}, // inside the second point
        {512, false, true, 3, 2, 2, 1, 3, 0, u"", u""}, // no text record
        {536, false, true, 3, 2, 2, 1, 3, 1, u"", u""}, // one text record
        {560, false, true, 3, 2, 2, 1, 3, 2, u"", u""}, // no pool
        {563, false, true, 3, 2, 2, 1, 3, 2, u"", u""}, // the pool cut short: no strings
        {566, true, true, 3, 2, 2, 1, 3, 2, u"AB", u"図"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const Text name = dir.Write("t.jwk", Cut(full, c.size));
        TJwkData d;
        EXPECT_EQ(d.FileIn(name), c.ok);
        EXPECT_EQ(d.Enthd.jwID.empty(), c.size == 0);
        if (c.size >= 100) {
            EXPECT_EQ(d.Enthd.comment2, u"two");
        }
        EXPECT_EQ(d.Enthd.lineCount, c.headerRead ? 2 : 0);
        EXPECT_EQ(d.Enthd.mojiCount, c.headerRead ? 2 : 0);
        EXPECT_EQ(d.EntTen.size(), c.tenSize);
        EXPECT_EQ(d.EntMoji.size(), c.mojiSize);
        EXPECT_EQ(d.lineN, c.lines);
        EXPECT_EQ(d.arcN, c.arcs);
        EXPECT_EQ(d.tenN, c.tens);
        EXPECT_EQ(d.mojiN, c.mojis);
        if (c.tenSize < 3) continue;
        EXPECT_EQ(d.EntLine[1], (TEntJwcLine{5, 6, 7, 8, 1, 1, 0, 0, 0, 0}));
        EXPECT_EQ(d.EntArc[0].tt, -45.0f);
        // Records not read are zero, and so is a record cut short.
        for (size_t i = static_cast<size_t>(c.tens); i < 3; ++i)
            EXPECT_EQ(d.EntTen[i], TEntJwcTen{});
        if (c.mojis < 2) {
            EXPECT_EQ(d.EntMoji[1], TEntJwcMoji2{});
        }
        EXPECT_EQ(d.EntMoji[0].s, c.s0);
        EXPECT_EQ(d.EntMoji[1].s, c.s1);
    }
}

TEST_F(JwkFile, ARecordCutShortIsDropped) {
    const Text name = dir.Write("cut.jwk", Cut(SampleFile(), 494));
    TJwkData d;
    EXPECT_FALSE(d.FileIn(name));
    EXPECT_EQ(d.tenN, 1);
    EXPECT_EQ(d.EntTen[0].x, 1.0f);
    // Of the second point x and two bytes of y arrived; none of it is kept.
    EXPECT_EQ(d.EntTen[1], TEntJwcTen{});
}

// Two bytes after the header: whatever the counts say, no array gets more than the one record
// that they begin, which is cut and dropped; only a pool that the two bytes fill reads whole.
TEST_F(JwkFile, CountsAndPoolSizesTheFileCannotHoldSizeNothingBeyondIt) {
    struct Case {
        std::string line;
        bool ok;
        int32_t lines, arcs, tens, mojis;
    };
    const Case cases[] = {
        {"2000000000,0,0,0,0,0,1,0,1", false, 0, 0, 0, 0},
        {"0,2000000000,0,0,0,0,1,0,1", false, 0, 0, 0, 0},
        {"0,0,2000000000,0,0,0,1,0,1", false, 0, 0, 0, 0},
        {"0,0,0,2000000000,0,0,1,0,1", false, 0, 0, 0, 0},
        {"0,0,0,0,0,0,1,2000000000,1", false, 0, 0, 0, 0}, // a pool the file cannot hold
        {"0,0,0,0,0,0,1,3,1", false, 0, 0, 0, 0},
        {"1,0,0,0,0,0,1,0,1", false, 0, 0, 0, 0}, // a line cut short
        {"0,0,0,0,0,0,1,2,1", true, 0, 0, 0, 0},
        // A negative count counts as 0; the header keeps it.
        {"-5,-1,-7,-2147483648,0,0,1,-3,1", true, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Text name =
            dir.Write("big.jwk",
                      JwkBytes().Block1(kId).Block2(c.line).Raw(std::string_view("A\0", 2)).Take());
        TJwkData d;
        EXPECT_EQ(d.FileIn(name), c.ok);
        EXPECT_LE(d.EntLine.size() + d.EntArc.size() + d.EntTen.size() + d.EntMoji.size(), 1u);
        EXPECT_EQ(d.lineN, c.lines);
        EXPECT_EQ(d.arcN, c.arcs);
        EXPECT_EQ(d.tenN, c.tens);
        EXPECT_EQ(d.mojiN, c.mojis);
        int32_t n[5];
        d.GetElementNum(-1, -1, n[0], n[1], n[2], n[3], n[4]);
        // Every walk stays inside the arrays; a record cut short leaves its zero entry.
        EXPECT_EQ(size_t(n[0] + n[1] + n[2] + n[3] + n[4]),
                  d.EntLine.size() + d.EntArc.size() + d.EntTen.size() + d.EntMoji.size());
        d.GetMinMaxZahyo();
        d.MoveEntALL(1, 1);
        d.ScaleEntALL(0, 0, 2);
        EXPECT_EQ(d.FilePrevIn(name, 100), c.ok);
    }
}

TEST_F(JwkFile, PoolOffsetsOutsideThePoolGiveEmptyTexts) {
    const Text name = dir.Write("p.jwk", JwkBytes()
                                             .Block1(kId)
                                             .Block2("0,0,0,7,0,0,1,6,1")
                                             .Moji(0, 0, 1, 0, 0)
                                             .Moji(0, 0, 1, 0, 4)
                                             .Moji(0, 0, 1, 0, -1)
                                             .Moji(0, 0, 1, 0, 6)
                                             .Moji(0, 0, 1, 0, 2000000000)
                                             .Moji(0, 0, 1, 0, 0)
                                             .Moji(0, 0, 1, 0, 1)
                                             .Raw(std::string_view("a\tb\0cd", 6))
                                             .Take());
    TJwkData d;
    ASSERT_TRUE(d.FileIn(name));
    // The second text runs to the end of the pool, which has no zero byte after it. Texts may
    // share their bytes: the last two take the first text's string and its tail.
    const Text expected[] = {u"ab", u"cd", u"", u"", u"", u"ab", u"b"};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(d.EntMoji[i].s, expected[i]) << i;
}

TEST_F(JwkFile, PreviewBudgets) {
    TJwkData src;
    src.DataDefaultSet();
    src.AddEntPre();
    src.AddEntLine(0, 0, 1, 1, 0, 0, 0, 1, 1);
    src.AddEntLine(0, 0, 1, 1, 0, 2, 2, 3, 3);
    src.AddEntArc(0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 90, 0);
    src.AddEntMoji(0, 0, 1, 0, 0, 0, 5, 0, u"文字");
    src.AddEntPost();
    const Text name = dir.Name("prev.jwk");
    ASSERT_TRUE(src.FileOut(name));

    struct Case {
        int32_t zMaxN;
        int32_t lines, arcs, mojis;
        bool pool;
    };
    const Case cases[] = {
        {-1, 0, 0, 0, false}, {0, 1, 0, 0, false}, {1, 2, 0, 0, false},   {2, 2, 1, 0, false},
        {3, 2, 1, 1, false},  {4, 2, 1, 1, true},  {1000, 2, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zMaxN);
        CurFileName = u"unchanged";
        TJwkData d;
        EXPECT_TRUE(d.FilePrevIn(name, c.zMaxN));
        EXPECT_EQ(CurFileName, u"unchanged");
        EXPECT_EQ(d.lineN, c.lines);
        EXPECT_EQ(d.arcN, c.arcs);
        EXPECT_EQ(d.mojiN, c.mojis);
        EXPECT_EQ(d.EntLine.size(), static_cast<size_t>(c.lines));
        EXPECT_EQ(d.EntArc.size(), static_cast<size_t>(c.arcs));
        EXPECT_EQ(d.EntMoji.size(), static_cast<size_t>(c.mojis));
        if (c.mojis) {
            EXPECT_EQ(d.EntMoji[0].s, c.pool ? u"文字" : u"");
        }
        // The header counts keep the file's values; the walks stop at what was read.
        EXPECT_EQ(d.Enthd.lineCount, 2);
        EXPECT_EQ(d.Enthd.mojiCount, 1);
        int32_t n1, n2, n3, n4, n5;
        d.GetElementNum(-1, -1, n1, n2, n3, n4, n5);
        EXPECT_EQ(n1, c.lines);
        EXPECT_EQ(n2, c.arcs);
        EXPECT_EQ(n5, c.mojis);
        d.MoveEntALL(1, 1);
        d.ScaleEntALL(0, 0, 2);
        d.GetMinMaxZahyo();
        EXPECT_EQ(d.WalkLineCount(), c.lines);
    }
}

TEST_F(JwkFile, PreviewOfATruncatedFileCutsToWhatWasRead) {
    const Text name = dir.Write("pt.jwk", Cut(SampleFile(), 494));
    TJwkData d;
    EXPECT_FALSE(d.FilePrevIn(name, 100));
    EXPECT_EQ(d.EntLine.size(), 2u);
    EXPECT_EQ(d.EntTen.size(), 1u); // the point cut short is dropped
    EXPECT_TRUE(d.EntMoji.empty());
    EXPECT_EQ(d.Enthd.tenCount, 3);
}

// Lays out by hand the bytes that a small document must give, field by field.
TEST_F(JwkFile, WritesTheLayoutByteForByte) {
    TJwkData d;
    d.DataDefaultSet();
    d.Enthd.comment1 = Text(31, u'c') + u"図"; // the double-byte character does not fit
    d.Enthd.comment2 = u"メモ";
    d.Enthd.org_x = 0.1f;
    d.Enthd.dispScale = 0.5f;
    d.Enthd.scale = 2;
    d.EntLine = {TEntJwcLine{1.5f, -2, 3, 4, 10, 9, 0x35, 1, 2, 3}};
    d.EntArc = {TEntJwcArc2{1, 2, 3, 0.5f, 30.5f, 90, -45, 2, 0, 0x10, 4, 5, 6}};
    d.EntTen = {TEntJwcTen{7, 8, 0x01, 7, 9, 10}};
    d.EntMoji = {TEntJwcMoji2{0, 1, 2, 3, 99, 11, 0x02, 11, 12, u"^@BM%temp%a.bmp,10"},
                 TEntJwcMoji2{4, 5, 6, 7, 0, 2, 0x03, 13, 14, u"x\t図"}};
    d.lineN = d.arcN = d.tenN = 1;
    d.mojiN = 2;
    const Text name = dir.Name("exact.jwk");
    ASSERT_TRUE(d.FileOut(name));

    JwkBytes e;
    e.Block1(kId, std::string(31, 'c'), "\x83\x81\x83\x82")
        .Block2("1,1,1,2,0.100000001490116,0,0.5,17,2")
        // Colour 9 and line type 10 are written as the defaults.
        .Line(1.5f, -2, 3, 4, 1, 1, 0x35, 1, 2, 3)
        .Arc(1, 2, 3, 5000, 1998848, 5898240, -2949120, 2, 1, 0x10, 4, 5, 6)
        .Ten(7, 8, 0x01, 1, 9, 10)
        .Moji(0, 1, 2, 3, 0, 11, 0x02, 11, 12)
        .Moji(4, 5, 6, 7, 13, 2, 0x03, 13, 14)
        .Raw(std::string_view("^@BMa.bmp,10\0x\x90\x7D\0", 17));
    const Bytes expected = e.Take();
    Bytes written;
    ASSERT_TRUE(ReadFileBytes(name, written));
    ASSERT_EQ(written.size(), 400u + 22 + 32 + 12 + 48 + 17);
    EXPECT_EQ(written, expected);

    // The document keeps its own colours, and takes the prepared texts, offsets and pool size.
    EXPECT_EQ(d.EntLine[0].col, 9);
    EXPECT_EQ(d.EntTen[0].col, 7);
    EXPECT_EQ(d.EntMoji[0].s, u"^@BMa.bmp,10");
    EXPECT_EQ(d.EntMoji[1].s, u"x図");
    EXPECT_EQ(d.EntMoji[0].p, 0);
    EXPECT_EQ(d.EntMoji[1].p, 13);
    EXPECT_EQ(d.Enthd.strSpace, 17);
}

TEST_F(JwkFile, WritesOnlyTheRecordsHeldAndNoPoolWithoutTexts) {
    TJwkData d;
    d.DataDefaultSet();
    d.AddEntPre(); // arrays longer than the counts
    d.AddEntTen(0, 0, 1, 0, 1, 2);
    d.lineN = 5; // more than the array holds: the writer stops at the array
    d.EntLine.resize(1);
    const Text name = dir.Name("few.jwk");
    ASSERT_TRUE(d.FileOut(name));
    Bytes written;
    ASSERT_TRUE(ReadFileBytes(name, written));
    EXPECT_EQ(written.size(), 400u + 22 + 12);
    TJwkData back;
    ASSERT_TRUE(back.FileIn(name));
    EXPECT_EQ(back.Enthd.lineCount, 1);
    EXPECT_EQ(back.Enthd.tenCount, 1);
    EXPECT_EQ(back.Enthd.strSpace, 0);
}

TEST_F(JwkFile, RoundTrip) {
    TJwkData d;
    d.DataDefaultSet();
    d.Enthd.comment1 = u"一行目";
    d.Enthd.comment2 = u"second";
    d.Enthd.org_x = 0.1f;
    d.Enthd.org_y = -1e-7f;
    d.Enthd.scale = 50;
    ASSERT_TRUE(d.AddEntPre());
    for (int i = 0; i < 250; ++i)
        ASSERT_TRUE(d.AddEntLine(i % 16, i % 17, i % 7, i % 20, i, i * 0.1, -i, i * 3.25, 1e6));
    ASSERT_TRUE(d.AddEntArc(2, 3, 4, 5, 0x13, 10, 20, 30, 0.25, -30.5, 720, 12.125));
    ASSERT_TRUE(d.AddEntArc(0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 360, 0));
    ASSERT_TRUE(d.AddEntTen(4, 5, 6, 0x13, -3.5, 4.75));
    ASSERT_TRUE(d.AddEntMoji(1, 2, 3, 0x3FF, 0, 0, 10, 5, u"文字と text"));
    ASSERT_TRUE(d.AddEntMoji(0, 0, 10, 0, 1, 1, 2, 2, u""));
    ASSERT_TRUE(d.AddEntMoji(0, 0, 10, 0, 1, 1, 2, 2, u"\x01\x02"));
    ASSERT_TRUE(d.AddEntPost());
    const Text name = dir.Name("rt.jwk");
    ASSERT_TRUE(d.FileOut(name));

    TJwkData back;
    ASSERT_TRUE(back.FileIn(name));
    EXPECT_EQ(back.Enthd, d.Enthd);
    EXPECT_EQ(back.EntLine, d.EntLine);
    EXPECT_EQ(back.EntArc, d.EntArc);
    EXPECT_EQ(back.EntTen, d.EntTen);
    EXPECT_EQ(back.EntMoji, d.EntMoji);
    EXPECT_EQ(back.lineN, 250);
    EXPECT_EQ(back.mojiN, 3);

    // Written again, the file is the same.
    const Text again = dir.Name("rt2.jwk");
    ASSERT_TRUE(back.FileOut(again));
    Bytes a, b;
    ASSERT_TRUE(ReadFileBytes(name, a));
    ASSERT_TRUE(ReadFileBytes(again, b));
    EXPECT_EQ(a, b);
}

// The reader gives back the bytes of the records it has passed every MiB: a file of several
// MiB of every kind, each kind crossing such a step, reads back record for record, the pool
// behind them included.
TEST_F(JwkFile, ALargeFileReadsBackWhole) {
    TJwkData d;
    d.DataDefaultSet();
    ASSERT_TRUE(d.AddEntPre());
    for (int i = 0; i < 120000; ++i)
        ASSERT_TRUE(d.AddEntLine(i % 16, i % 17, 1 + i % 6, 1 + i % 9, 0, i, -i, i + 0.5, 7));
    for (int i = 0; i < 40000; ++i)
        ASSERT_TRUE(d.AddEntArc(i % 16, 0, 2, 1, 0, i, i, 1 + i % 50, 1, i % 360, 400, 0));
    for (int i = 0; i < 100000; ++i)
        ASSERT_TRUE(d.AddEntTen(0, i % 16, 3, 0, -i, i));
    for (int i = 0; i < 50000; ++i)
        ASSERT_TRUE(d.AddEntMoji(0, 0, 1 + i % 10, 0, i, 0, i + 10, 0,
                                 u"文字" + std::u16string(1, char16_t(u'a' + i % 26))));
    ASSERT_TRUE(d.AddEntPost());
    const Text name = dir.Name("large.jwk");
    ASSERT_TRUE(d.FileOut(name));

    TJwkData back;
    ASSERT_TRUE(back.FileIn(name));
    EXPECT_EQ(back.Enthd, d.Enthd);
    EXPECT_EQ(back.EntLine, d.EntLine);
    EXPECT_EQ(back.EntArc, d.EntArc);
    EXPECT_EQ(back.EntTen, d.EntTen);
    EXPECT_EQ(back.EntMoji, d.EntMoji);
}

TEST_F(JwkFile, FailedWritesLeaveNoFileAndRemoveNothing) {
    TJwkData d;
    d.DataDefaultSet();
    d.AddEntLine(0, 0, 1, 1, 0, 0, 0, 1, 1);
    d.AddEntPost();
    // No such folder: nothing is created.
    const Text missing = FromPath(dir.Path() / "no" / "x.jwk");
    EXPECT_FALSE(d.FileOut(missing));
    EXPECT_FALSE(std::filesystem::exists(ToPath(missing)));
    // A folder under the name cannot be written and stays.
    std::filesystem::create_directory(dir.Path() / "folder.jwk");
    EXPECT_FALSE(d.FileOut(dir.Name("folder.jwk")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "folder.jwk"));
    // An existing file is replaced.
    const Text name = dir.Write("old.jwk", Bytes(1000, 0xAA));
    ASSERT_TRUE(d.FileOut(name));
    TJwkData back;
    EXPECT_TRUE(back.FileIn(name));
    EXPECT_EQ(back.lineN, 1);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1u); // no temporary file left behind
}

} // namespace
} // namespace tarnuk
