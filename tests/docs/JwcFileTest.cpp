#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "JwsFixture.h"
#include "OldFormatBytes.h"
#include "core/ByteIO.h"
#include "core/JwcTypes.h"
#include "core/SharedState.h"
#include "docs/JwcData.h"
#include "platform/FileSystem.h"

namespace tarnuk {
namespace {

using testing::TempDir;

const std::string kId = "jw_cad(c)data.......a.f.m...............";
// Anything but "f" at index 22: the group scales are 16-bit whole numbers.
const std::string kWordId = "jw_cad(c)data.......a.x.m...............";

// A .jwc file laid out byte by byte.
class JwcBytes : public testing::TOldFormatBytes<JwcBytes> {
public:
    // Recognisable tables: virtual point i at (i, 100 + i) on layer byte i; text type i with
    // pen i, width 10 + i, height 20 + i, spacing 30 + i; group g with scale g + 0.5 (or the
    // word g + 1), search flag g, display flag 100 + g, write layer g * 16 + 1; layer l with
    // search flag l and display flag 255 - l.
    JwcBytes& Tables(bool singleScales) {
        for (int i = 0; i <= 100; ++i)
            w_.Put(static_cast<float>(i));
        for (int i = 0; i <= 100; ++i)
            w_.Put(static_cast<float>(100 + i));
        for (int i = 0; i <= 100; ++i)
            w_.Put(static_cast<uint8_t>(i));
        for (int base : {0, 10, 20, 30})
            for (int i = 0; i <= 10; ++i)
                w_.Put(static_cast<uint16_t>(base + i));
        for (int g = 0; g < 16; ++g) {
            if (singleScales)
                w_.Put(g + 0.5f);
            else
                w_.Put(static_cast<uint16_t>(g + 1));
        }
        for (int g = 0; g < 16; ++g)
            w_.Put(static_cast<uint8_t>(g));
        for (int l = 0; l < 256; ++l)
            w_.Put(static_cast<uint8_t>(l));
        for (int g = 0; g < 16; ++g)
            w_.Put(static_cast<uint8_t>(100 + g));
        for (int l = 0; l < 256; ++l)
            w_.Put(static_cast<uint8_t>(255 - l));
        for (int g = 0; g < 16; ++g)
            w_.Put(static_cast<uint8_t>(g * 16 + 1));
        return *this;
    }
    JwcBytes& Moji(float x1, float y1, float x2, float y2, uint16_t offset, uint16_t segment,
                   uint8_t no = 1, uint8_t lay = 0, uint8_t f1 = 0, uint8_t f2 = 0) {
        for (float v : {x1, y1, x2, y2})
            w_.Put(v);
        w_.Put(offset);
        w_.Put(segment);
        for (uint8_t b : {no, lay, f1, f2})
            w_.Put(b);
        return *this;
    }
    // 256 layer names of 8 bytes and 16 group names of 16 bytes, from the two lists (the rest
    // empty).
    JwcBytes& Names(const std::vector<std::string>& layers,
                    const std::vector<std::string>& groups) {
        for (size_t l = 0; l < 256; ++l)
            Field(l < layers.size() ? layers[l] : "", 8);
        for (size_t g = 0; g < 16; ++g)
            Field(g < groups.size() ? groups[g] : "", 16);
        return *this;
    }
};

using testing::Cut;

// Block 2 with the given counts (lines, arcs, texts, points, virtual points), paper code and
// drawing width, the other values those of a new drawing.
std::string Block2(const std::string& counts, int psize = 6, int drawWidth = 518) {
    return counts + ",3,2,2,1,1,0," + std::to_string(psize) +
           ",2,1,0,0,5,10,0,1,2,3,4,5,6,5,5,0,0,0," + std::to_string(drawWidth) + ",0";
}
const std::string kBlock3 =
    "0.5,0,3,15,0,1,0,0,0,1,0,0,0,0,0,0,0,0,0,1000,100,200,300,400,500,0,0,1";
std::string Block4(const std::string& addresses) {
    return addresses + ",0,0,1,0,0,1,0,0,1,0,0,1,0,0,1,36,-23.4500007629395,1.5,0,-1";
}

class JwcFile : public ::testing::Test {
protected:
    void SetUp() override { InitJwcDefaults(); }
    TempDir dir;
};

// 2 lines, 1 arc, 3 texts, the pool "AB", "図", "c\td" (10 bytes), 2 points and the names;
// paper code 6, so one file unit is one millimetre. Structural points: the tables at 800, the
// lines at 2421, the arc at 2465, the texts at 2497, the pool at 2569, the points at 2579, the
// layer names at 2603, the group names at 4651, the end at 4907.
Bytes SampleFile(bool singleScales = true) {
    return JwcBytes()
        .Block1(singleScales ? kId : kWordId, "memo\x01one", "two")
        .Values(Block2("2,1,3,2,2"))
        .Values(kBlock3)
        .Values(Block4("4000:0000,4000:000A"))
        .Tables(singleScales)
        .Line(1, 2, 3, 4, 2, 3, 0x12, 1, 2, 3)
        .Line(5, 6, 7, 8)
        .Arc(10, 20, 5, 5000, 30 * 65536, 90 * 65536, -45 * 65536, 3, 4, 0x21)
        .Moji(0, 0, 10, 0, 0, 0x4000, 3)
        .Moji(0, 5, 10, 5, 3, 0x4000, 4)
        // The same address written with another segment.
        .Moji(0, 9, 10, 9, 0x66, 0x3FFA, 10, 0x11, 7, 8)
        .Raw(std::string_view("AB\0\x90\x7D\0c\td\0", 10))
        .Ten(1, 1, 0x10, 2, 3, 4)
        .Ten(2, 2)
        .Names({"L0",
                "a\x01"
                "bcdefg",
                "\x83\x8C\x83\x43\x83\x84"},
               {"group0", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                std::string(16, 'g')})
        .Take();
}

TEST_F(JwcFile, HeaderValuesBlockByBlock) {
    struct Case {
        std::string name;
        std::string block2, block3, block4;
        bool zero3; // block 3 ends in a zero byte
        int32_t lines, arcs, mojis, vtens, psize, drawWidth, flgPthin;
        float mtDist, svScrnScl, hiTaka;
        int32_t adr1, adr2, flg25Dm;
        float dataUnit;
    };
    const Case cases[] = {
        {"defaults", Block2("2,1,3,2,2", 0), kBlock3, Block4("4000:0000,4000:000A"), true, 2, 1, 3,
         2, 0, 518, 0, 0, 1, 1.5f, 0x40000, 0x4000A, -1, static_cast<float>(1189.0L / 518)},
        // A blank after the last value makes it 0; a drawing width of 0 reads as 518.
        {"blank after the last",
         "1,2,3,4,5,3,2,2,1,1,0,2,2,1,0,0,5,10,0,1,2,3,4,5,6,5,5,0,0,0,297,7 ", kBlock3 + " ",
         Block4("0001:0002,0001:0012"), true, 1, 2, 3, 5, 2, 297, 0, 0, 0, 1.5f, 0x12, 0x22, -1,
         2.0f},
        {"width 0", Block2("0,0,0,0,0", 2, 0), kBlock3, Block4("0000:0000,0000:0000"), true, 0, 0,
         0, 0, 2, 518, 0, 0, 1, 1.5f, 0, 0, -1, static_cast<float>(594.0L / 518)},
        // Without a zero byte the last value runs into the blanks.
        {"no zero byte", Block2("0,0,0,0,0", 2, 297), kBlock3, Block4("0000:0000,0000:0000"), false,
         0, 0, 0, 0, 2, 297, 0, 0, 0, 1.5f, 0, 0, -1, 2.0f},
        // Values after a zero byte inside the block are read on; missing values are 0.
        {"zero inside", std::string("1,2\0,3", 6), "0,0.1", "ABCD-1234,zz", true, 1, 2, 3, 0, 0,
         518, 0, 0.1f, 0, 0, 0xABCD * 16 + 0x1234, 0, 0, static_cast<float>(1189.0L / 518)},
        // Paper codes without a size of their own give a unit of 1.
        {"paper 6", Block2("0,0,0,0,0", 6, 100), kBlock3, Block4("0000:0000,0000:0000"), true, 0, 0,
         0, 0, 6, 100, 0, 0, 1, 1.5f, 0, 0, -1, 1.0f},
        {"paper -1", Block2("0,0,0,0,0", -1, 100), kBlock3, Block4("0000:0000,0000:0000"), true, 0,
         0, 0, 0, -1, 100, 0, 0, 1, 1.5f, 0, 0, -1, 1.0f},
        {"paper 14", Block2("0,0,0,0,0", 14, 1000), kBlock3, Block4("0000:0000,0000:0000"), true, 0,
         0, 0, 0, 14, 1000, 0, 0, 1, 1.5f, 0, 0, -1, 100.0f},
        // Short addresses and hexadecimal letters.
        {"short addresses", Block2("0,0,0,0,0"), kBlock3, Block4("ffff:f,12"), true, 0, 0, 0, 0, 6,
         518, 0, 0, 1, 1.5f, 0xFFFF * 16 + 0xF, 0x12 * 16, -1, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Text name = dir.Write("h.jwc", JwcBytes()
                                                 .Block1(kId, "c1", "c2")
                                                 .Values(c.block2)
                                                 .Values(c.block3, c.zero3)
                                                 .Values(c.block4)
                                                 .Take());
        TJwcData d;
        ASSERT_TRUE(d.FileHeaderIn(name));
        const TEntJwcHeader& h = d.Enthd;
        EXPECT_EQ(h.jwID, Text(kId.begin(), kId.end()));
        EXPECT_TRUE(h.scaleF);
        EXPECT_EQ(h.comment1, u"c1");
        EXPECT_EQ(h.lineCount, c.lines);
        EXPECT_EQ(h.arcCount, c.arcs);
        EXPECT_EQ(h.mojiCount, c.mojis);
        EXPECT_EQ(h.vtenCount, c.vtens);
        EXPECT_EQ(h.psize, c.psize);
        EXPECT_EQ(h.drawWidth, c.drawWidth);
        EXPECT_EQ(h.flgPthin, c.flgPthin);
        EXPECT_EQ(h.mtDist, c.mtDist);
        EXPECT_EQ(h.svScrnScl, c.svScrnScl);
        EXPECT_EQ(h.hiTaka, c.hiTaka);
        EXPECT_EQ(h.sBufAdr1, c.adr1);
        EXPECT_EQ(h.sBufAdr2, c.adr2);
        EXPECT_EQ(h.flg25Dm, c.flg25Dm);
        EXPECT_EQ(h.dataUnit, c.dataUnit);
        EXPECT_TRUE(h.para.empty());
        EXPECT_TRUE(d.EntVten.empty()); // the header alone
    }
}

TEST_F(JwcFile, EveryHeaderFieldInItsPlace) {
    // Each value distinct, so that a field read from the wrong place shows.
    std::string b2, b3, b4 = "0001:0002,0003:0004";
    for (int i = 1; i <= 32; ++i)
        b2 += (i > 1 ? "," : "") + std::to_string(i);
    for (int i = 1; i <= 28; ++i)
        b3 += (i > 1 ? "," : "") + std::to_string(100 + i);
    for (int i = 3; i <= 22; ++i)
        b4 += "," + std::to_string(200 + i);
    const Text name =
        dir.Write("f.jwc", JwcBytes().Block1(kId).Values(b2).Values(b3).Values(b4).Take());
    TJwcData d;
    ASSERT_TRUE(d.FileHeaderIn(name));
    const TEntJwcHeader& h = d.Enthd;
    const std::vector<int32_t> ints2{h.lineCount, h.arcCount, h.mojiCount, h.tenCount, h.vtenCount,
                                     h.curFno,    h.curMfno,  h.curMlcol,  h.curMpcol};
    for (size_t i = 0; i < ints2.size(); ++i)
        EXPECT_EQ(ints2[i], static_cast<int32_t>(i + 1));
    EXPECT_EQ(h.wLayScale, 10.0f);
    EXPECT_EQ(h.wLayNo, 11);
    EXPECT_EQ(h.psize, 12);
    EXPECT_EQ(h.lcol, 13);
    EXPECT_EQ(h.ltyp, 14);
    EXPECT_EQ(h.plotOrgX, 15.0f);
    EXPECT_EQ(h.lpitch2, 18.0f);
    EXPECT_EQ(h.drawtime, 19);
    const std::array<int32_t, 7> pens{0, 20, 21, 22, 23, 24, 25};
    EXPECT_EQ(h.penWidth, pens);
    EXPECT_EQ(h.gridX, 26.0f);
    EXPECT_EQ(h.gridScale, 30.0f);
    EXPECT_EQ(h.drawWidth, 31);
    EXPECT_EQ(h.flgPthin, 32);
    EXPECT_EQ(h.mvDist, 101.0f);
    EXPECT_EQ(h.arAng, 104.0f);
    EXPECT_EQ(h.locMR, 105);
    EXPECT_EQ(h.mvKeta, 110);
    EXPECT_EQ(h.sOfsetXL, 111.0f);
    EXPECT_EQ(h.sOfsetYT, 116.0f);
    EXPECT_EQ(h.s1len, 117);
    EXPECT_EQ(h.sOrgYm, 119);
    EXPECT_EQ(h.dlinDistB, 120.0f);
    const std::array<float, 6> dlin{0, 121, 122, 123, 124, 125};
    EXPECT_EQ(h.dlinDist, dlin);
    EXPECT_EQ(h.svScrnOX, 126.0f);
    EXPECT_EQ(h.svScrnScl, 128.0f);
    EXPECT_EQ(h.sBufAdr1, 0x12);
    EXPECT_EQ(h.sBufAdr2, 0x34);
    EXPECT_EQ(h.subZm0X, 203.0f);
    EXPECT_EQ(h.subZm0S, 205.0f);
    EXPECT_EQ(h.subZm2Y, 210.0f);
    EXPECT_EQ(h.subZm4S, 217.0f);
    EXPECT_EQ(h.hiIdo, 218.0f);
    EXPECT_EQ(h.hiTaka, 220.0f);
    EXPECT_EQ(h.flgHok, 221);
    EXPECT_EQ(h.flg25Dm, 222);
    EXPECT_EQ(h.dataUnit, static_cast<float>(10000.0L / 31)); // paper code 12 over width 31
}

TEST_F(JwcFile, FileCheckWantsTheIdentificationInTheFirst20Bytes) {
    const Bytes full = SampleFile();
    Bytes zeroInside = full;
    zeroInside[19] = 0;
    struct Case {
        Bytes bytes;
        bool ok;
    };
    const Case cases[] = {
        {full, true},
        {Cut(full, 20), true},
        {Cut(full, 19), false},
        {Bytes{}, false},
        {zeroInside, false},
        {JwcBytes().Block1("jw_cad(c)data.......xyz").Take(), true},
        {JwcBytes().Block1("jw_cad(c)sym........").Take(), false},
        {JwcBytes().Block1("jw_cad(c)data......").Take(), false},
    };
    for (const Case& c : cases) {
        const Text name = dir.Write("c.jwc", c.bytes);
        TJwcData d;
        d.lineN = 7;
        EXPECT_EQ(d.FileCheck(name), c.ok) << c.bytes.size();
        EXPECT_EQ(d.lineN, 7);
    }
    TJwcData d;
    EXPECT_FALSE(d.FileCheck(dir.Name("missing.jwc")));
}

TEST_F(JwcFile, ReadsEveryTableRecordTheTextsAndTheNames) {
    for (bool singleScales : {true, false}) {
        SCOPED_TRACE(singleScales);
        const Text name = dir.Write("s.jwc", SampleFile(singleScales));
        TJwcData d;
        ASSERT_TRUE(d.FileIn(name));
        EXPECT_EQ(d.Enthd.scaleF, singleScales);
        ASSERT_EQ(d.EntVten.size(), 101u);
        for (size_t i = 0; i <= 100; ++i)
            EXPECT_EQ(d.EntVten[i], (TEntJwcVten{float(i), float(100 + i), uint8_t(i)}));
        ASSERT_EQ(d.EntMjtp.size(), 12u);
        for (uint16_t i = 0; i <= 10; ++i)
            EXPECT_EQ(d.EntMjtp[i],
                      (TEntJwcMojiType{i, uint16_t(10 + i), uint16_t(20 + i), uint16_t(30 + i)}));
        EXPECT_EQ(d.EntMjtp[11], TEntJwcMojiType{});
        ASSERT_EQ(d.EntLgrp.size(), 16u);
        for (size_t g = 0; g < 16; ++g) {
            const TEntJwcLayerGroup& e = d.EntLgrp[g];
            EXPECT_EQ(e.scale, singleScales ? g + 0.5f : float(g + 1));
            EXPECT_EQ(e.srchF, g);
            EXPECT_EQ(e.dispF, 100 + g);
            EXPECT_EQ(e.w_lay, g * 16 + 1);
        }
        ASSERT_EQ(d.EntLay.size(), 256u);
        for (size_t l = 0; l < 256; ++l) {
            EXPECT_EQ(d.EntLay[l].srchF, l);
            EXPECT_EQ(d.EntLay[l].dispF, 255 - l);
        }
        EXPECT_EQ(d.lineN, 2);
        EXPECT_EQ(d.arcN, 1);
        EXPECT_EQ(d.mojiN, 3);
        EXPECT_EQ(d.tenN, 2);
        EXPECT_EQ(d.EntLine[0], (TEntJwcLine{1, 2, 3, 4, 2, 3, 0x12, 1, 2, 3}));
        EXPECT_EQ(d.EntArc[0], (TEntJwcArc2{10, 20, 5, 0.5f, 30, 90, -45, 3, 4, 0x21, 0, 0, 0}));
        EXPECT_EQ(d.EntMoji[0].p, 0x40000);
        EXPECT_EQ(d.EntMoji[1].p, 0x40003);
        EXPECT_EQ(d.EntMoji[2].p, 0x40006);
        EXPECT_EQ(d.EntMoji[0].s, u"AB");
        EXPECT_EQ(d.EntMoji[1].s, u"図");
        EXPECT_EQ(d.EntMoji[2].s, u"cd");
        EXPECT_EQ(d.EntMoji[2].no, 10);
        EXPECT_EQ(d.EntMoji[2].lay, 0x11);
        EXPECT_EQ(d.EntMoji[2].flg2, 8);
        EXPECT_EQ(d.EntTen[0], (TEntJwcTen{1, 1, 0x10, 2, 3, 4}));
        EXPECT_EQ(d.EntLay[0].name, u"L0");
        EXPECT_EQ(d.EntLay[1].name, u"abcdefg"); // 8 bytes, no terminator, a control removed
        EXPECT_EQ(d.EntLay[2].name, u"レイヤ");
        EXPECT_EQ(d.EntLay[3].name, u"");
        EXPECT_EQ(d.EntLgrp[0].name, u"group0");
        EXPECT_EQ(d.EntLgrp[15].name, Text(16, u'g'));
    }
}

TEST_F(JwcFile, CoordinatesAreMultipliedByTheUnit) {
    // Paper code 2 over a width of 297: two millimetres per file unit.
    const Text name = dir.Write("u.jwc", JwcBytes()
                                             .Block1(kId)
                                             .Values(Block2("1,1,1,1,1", 2, 297))
                                             .Values(kBlock3)
                                             .Values(Block4("4000:0000,4000:0002"))
                                             .Tables(true)
                                             .Line(1, 2, 3, 4)
                                             .Arc(1, 2, 3, 2500, 65536, 0, 0)
                                             .Moji(1, 2, 3, 4, 0, 0x4000)
                                             .Raw(std::string_view("x\0", 2))
                                             .Ten(-1.5f, 0.25f)
                                             .Names({}, {})
                                             .Take());
    TJwcData d;
    ASSERT_TRUE(d.FileIn(name));
    EXPECT_EQ(d.Enthd.dataUnit, 2.0f);
    EXPECT_EQ(d.EntVten[3].x, 6.0f);
    EXPECT_EQ(d.EntVten[3].y, 206.0f);
    EXPECT_EQ(d.EntLine[0], (TEntJwcLine{2, 4, 6, 8, 1, 1, 0, 0, 0, 0}));
    // The radius is a length and scales; flattening and angles do not.
    EXPECT_EQ(d.EntArc[0], (TEntJwcArc2{2, 4, 6, 0.25f, 1, 0, 0, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(d.EntMoji[0].x2, 6.0f);
    EXPECT_EQ(d.EntMoji[0].s, u"x");
    EXPECT_EQ(d.EntTen[0].x, -3.0f);
    EXPECT_EQ(d.EntTen[0].y, 0.5f);
    // The group scales are not coordinates.
    EXPECT_EQ(d.EntLgrp[1].scale, 1.5f);
}

TEST_F(JwcFile, FileInSetsTheLibraryStateFromTheMemoLines) {
    struct Case {
        std::string c1, c2;
        Text memo1, memo2, memo;
    };
    const Case cases[] = {
        {"memo\x01one", "two", u"memoone", u"two", u"memoone\u3000two"},
        {"only", "", u"only", u"", u"only"},
    };
    for (const Case& c : cases) {
        Bytes bytes = SampleFile();
        JwcBytes first;
        first.Block1(kId, c.c1, c.c2);
        const Bytes block1 = first.Take();
        std::copy(block1.begin(), block1.end(), bytes.begin());
        const Text name = dir.Write("m.jwc", bytes);
        DrawTimeText = u"old";
        DocPrintScale = 5;
        TJwcData d;
        ASSERT_TRUE(d.FileIn(name));
        EXPECT_EQ(CurFileName, name);
        EXPECT_EQ(DrawTimeText, u"");
        EXPECT_EQ(MemoLine1, c.memo1);
        EXPECT_EQ(MemoLine2, c.memo2);
        EXPECT_EQ(MemoText, c.memo);
        EXPECT_EQ(DocPrintScale, 1.0);
        // The header keeps the memo lines as read, control characters included.
        EXPECT_EQ(d.Enthd.comment1.size(), c.c1.size());
    }
}

TEST_F(JwcFile, TruncationAtEachStructuralPoint) {
    const Bytes full = SampleFile();
    ASSERT_EQ(full.size(), 4907u);
    struct Case {
        size_t size;
        bool ok;
        bool header;   // all four blocks read
        bool entities; // the entity arrays have the header's lengths
        int32_t lines, arcs, mojis, tens;
        Text s0, s1, s2;
        Text lastGroup;
    };
    const Case cases[] = {
        {0, false, false, false, 0, 0, 0, 0, u"", u"", u"", u""},
        {100, false, false, false, 0, 0, 0, 0, u"", u"", u"", u""},
        {600, false, false, false, 0, 0, 0, 0, u"", u"", u"", u""},
        // The tables missing or complete, but no room for the records: nothing is allocated.
        {800, false, true, false, 0, 0, 0, 0, u"", u"", u"", u""},
        {2421, false, true, false, 0, 0, 0, 0, u"", u"", u"", u""},
        // Inside the first text: the record cut short is dropped.
        {2500, false, true, true, 2, 1, 0, 0, u"", u"", u"", u""},
        {2569, false, true, true, 2, 1, 3, 0, u"", u"", u"", u""}, // no pool
        // Half the pool: no text gets its string.
        {2574, false, true, true, 2, 1, 3, 0, u"", u"", u"", u""},
        {2579, false, true, true, 2, 1, 3, 0, u"AB", u"図", u"cd", u""},
        {2591, false, true, true, 2, 1, 3, 1, u"AB", u"図", u"cd", u""},
        {2603, false, true, true, 2, 1, 3, 2, u"AB", u"図", u"cd", u""}, // no names
        {4651, false, true, true, 2, 1, 3, 2, u"AB", u"図", u"cd", u""},
        // The last name cut short is not taken.
        {4900, false, true, true, 2, 1, 3, 2, u"AB", u"図", u"cd", u""},
        {4907, true, true, true, 2, 1, 3, 2, u"AB", u"図", u"cd", Text(16, u'g')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const Text name = dir.Write("t.jwc", Cut(full, c.size));
        TJwcData d;
        EXPECT_EQ(d.FileIn(name), c.ok);
        EXPECT_EQ(d.Enthd.mojiCount, c.size >= 400 ? 3 : 0);
        EXPECT_EQ(d.Enthd.sBufAdr2, c.header ? 0x4000A : 0x60000);
        EXPECT_EQ(d.Enthd.dataUnit, 1.0f);
        EXPECT_EQ(d.EntLgrp.size(), c.header ? 16u : 0u);
        EXPECT_EQ(d.EntLine.size(), c.entities ? 2u : 0u);
        EXPECT_EQ(d.EntMoji.size(), c.entities ? 3u : 0u);
        EXPECT_EQ(d.EntTen.size(), c.entities ? 2u : 0u);
        EXPECT_EQ(d.lineN, c.lines);
        EXPECT_EQ(d.arcN, c.arcs);
        EXPECT_EQ(d.mojiN, c.mojis);
        EXPECT_EQ(d.tenN, c.tens);
        if (c.size == 800) {
            EXPECT_EQ(d.EntVten[5], TEntJwcVten{}); // tables missing read as zeros
        }
        if (!c.entities) continue;
        EXPECT_EQ(d.EntVten[100].y, 200.0f);
        EXPECT_EQ(d.EntMoji[0].s, c.s0);
        EXPECT_EQ(d.EntMoji[1].s, c.s1);
        EXPECT_EQ(d.EntMoji[2].s, c.s2);
        if (c.mojis < 3) {
            EXPECT_EQ(d.EntMoji[2], TEntJwcMoji2{});
        }
        EXPECT_EQ(d.EntLgrp[15].name, c.lastGroup);
    }
}

// Behind the tables only the 2304 bytes of the names: whatever the counts say, no array gets
// more records than those bytes hold (a last one cut short counts as read), and the records read
// from them are kept.
TEST_F(JwcFile, CountsAndPoolsTheFileCannotHoldSizeNothingBeyondIt) {
    struct Case {
        std::string counts;
        std::string addresses;
        bool ok;
        bool preview; // FilePrevIn with a budget of 100
        int32_t lines, arcs, texts, points;
    };
    const Case cases[] = {
        // The names' bytes hold 104 whole lines and a cut one, which is dropped.
        {"2000000000,0,0,0,0", "4000:0000,4000:0000", false, true, 104, 0, 0, 0},
        {"0,2000000000,0,0,0", "4000:0000,4000:0000", false, false, 0, 72, 0, 0},
        {"0,0,2000000000,0,0", "4000:0000,4000:0000", false, false, 0, 0, 96, 0},
        {"0,0,0,2000000000,0", "4000:0000,4000:0000", false, true, 0, 0, 0, 192},
        // A pool of 1 MB takes the names' bytes; then the names get none.
        {"0,0,0,0,0", "0000:0000,FFFF:FFFF", false, false, 0, 0, 0, 0},
        {"-1,0,0,0,0", "4000:0000,4000:0000", false, false, 0, 0, 0, 0},
        {"0,0,-2147483648,0,0", "4000:0000,4000:0000", false, false, 0, 0, 0, 0},
        {"0,0,0,-1,0", "4000:0000,4000:0000", false, false, 0, 0, 0, 0},
        {"0,0,0,0,0", "4000:0000,4000:0000", true, true, 0, 0, 0, 0},
        // An end address before the start: no pool.
        {"0,0,0,0,0", "4000:0010,4000:0000", true, true, 0, 0, 0, 0},
        // Virtual-point counts are no array lengths.
        {"0,0,0,0,2000000000", "4000:0000,4000:0000", true, true, 0, 0, 0, 0},
    };
    constexpr size_t kNames = 256 * 8 + 16 * 16;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counts + " " + c.addresses);
        const Text name = dir.Write("big.jwc", JwcBytes()
                                                   .Block1(kId)
                                                   .Values(Block2(c.counts))
                                                   .Values(kBlock3)
                                                   .Values(Block4(c.addresses))
                                                   .Tables(true)
                                                   .Names({}, {})
                                                   .Take());
        TJwcData d;
        EXPECT_EQ(d.FileIn(name), c.ok);
        EXPECT_LE(d.EntLine.size(), (kNames + 21) / 22);
        EXPECT_LE(d.EntArc.size(), kNames / 32);
        EXPECT_LE(d.EntMoji.size(), kNames / 24);
        EXPECT_LE(d.EntTen.size(), kNames / 12);
        EXPECT_EQ(d.lineN, c.lines);
        EXPECT_EQ(d.arcN, c.arcs);
        EXPECT_EQ(d.mojiN, c.texts);
        EXPECT_EQ(d.tenN, c.points);
        EXPECT_EQ(d.EntVten.size(), 101u);
        // Every walk stays inside the arrays, whatever the header counts say.
        int32_t n[5];
        d.GetElementNum(-1, -1, n[0], n[1], n[2], n[3], n[4]);
        // (A record cut short leaves its zero entry in the room made for the count.)
        EXPECT_EQ(size_t(n[0] + n[1] + n[2] + n[4]),
                  d.EntLine.size() + d.EntArc.size() + d.EntMoji.size() + d.EntTen.size());
        EXPECT_EQ(n[3], c.counts.ends_with("2000000000") ? 100 : 0); // bounded by the table
        d.GetMinMaxZahyo();
        d.MoveEntALL(1, 1);
        d.ScaleEntALL(0, 0, 2);
        EXPECT_EQ(d.FilePrevIn(name, 100), c.preview);
    }
}

TEST_F(JwcFile, TextAddressesOutsideThePoolGiveEmptyTexts) {
    // Pool at 0x100 .. 0x106: "a\tb\0cd" without a zero byte at its end.
    const Text name = dir.Write("p.jwc", JwcBytes()
                                             .Block1(kId)
                                             .Values(Block2("0,0,7,0,0"))
                                             .Values(kBlock3)
                                             .Values(Block4("0010:0000,0010:0006"))
                                             .Tables(true)
                                             .Moji(0, 0, 1, 0, 0x100, 0)
                                             .Moji(0, 0, 1, 0, 0x104, 0)
                                             .Moji(0, 0, 1, 0, 0xFF, 0)
                                             .Moji(0, 0, 1, 0, 0x106, 0)
                                             .Moji(0, 0, 1, 0, 0xFFFF, 0xFFFF)
                                             .Moji(0, 0, 1, 0, 0, 0x10)
                                             .Moji(0, 0, 1, 0, 1, 0x10)
                                             .Raw(std::string_view("a\tb\0cd", 6))
                                             .Names({}, {})
                                             .Take());
    TJwcData d;
    ASSERT_TRUE(d.FileIn(name));
    const Text expected[] = {u"ab", u"cd", u"", u"", u"", u"ab", u"b"};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(d.EntMoji[i].s, expected[i]) << i;
}

TEST_F(JwcFile, PreviewBudgets) {
    const Text name = dir.Write("prev.jwc", SampleFile());
    struct Case {
        int32_t zMaxN;
        int32_t lines, arcs, mojis, tens;
        bool pool, names;
    };
    const Case cases[] = {
        {-1, 0, 0, 0, 0, false, false}, {0, 1, 0, 0, 0, false, false},
        {2, 2, 1, 0, 0, false, false},  {5, 2, 1, 3, 0, false, false},
        {6, 2, 1, 3, 1, true, false},   {7, 2, 1, 3, 2, true, false},
        {8, 2, 1, 3, 2, true, true},    {1000, 2, 1, 3, 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zMaxN);
        CurFileName = u"unchanged";
        TJwcData d;
        EXPECT_TRUE(d.FilePrevIn(name, c.zMaxN));
        EXPECT_EQ(CurFileName, u"unchanged");
        EXPECT_EQ(d.lineN, c.lines);
        EXPECT_EQ(d.arcN, c.arcs);
        EXPECT_EQ(d.mojiN, c.mojis);
        EXPECT_EQ(d.tenN, c.tens);
        EXPECT_EQ(d.EntLine.size(), static_cast<size_t>(c.lines));
        EXPECT_EQ(d.EntArc.size(), static_cast<size_t>(c.arcs));
        EXPECT_EQ(d.EntMoji.size(), static_cast<size_t>(c.mojis));
        EXPECT_EQ(d.EntTen.size(), static_cast<size_t>(c.tens));
        if (c.mojis) {
            EXPECT_EQ(d.EntMoji[1].s, c.pool ? u"図" : u"");
        }
        EXPECT_EQ(d.EntLay[0].name, c.names ? u"L0" : u"");
        // The tables are read whatever the budget; the header keeps the file's counts.
        EXPECT_EQ(d.EntVten[7].x, 7.0f);
        EXPECT_EQ(d.Enthd.lineCount, 2);
        EXPECT_EQ(d.Enthd.tenCount, 2);
    }
}

TEST_F(JwcFile, PreviewOfATruncatedFileCutsToWhatWasRead) {
    const Text name = dir.Write("pt.jwc", Cut(SampleFile(), 2500));
    TJwcData d;
    EXPECT_FALSE(d.FilePrevIn(name, 100));
    EXPECT_EQ(d.EntLine.size(), 2u);
    EXPECT_EQ(d.EntArc.size(), 1u);
    EXPECT_TRUE(d.EntMoji.empty()); // the text cut short is dropped
    EXPECT_TRUE(d.EntTen.empty());
}

// A small document and, laid out by hand, the bytes it must give.
TEST_F(JwcFile, WritesTheLayoutByteForByte) {
    TJwcData d;
    d.DataDefaultSet();
    TEntJwcHeader& h = d.Enthd;
    h.comment1 = u"memo";
    h.comment2 = Text(31, u'c') + u"図"; // the double-byte character does not fit
    h.psize = 2;
    h.drawWidth = 297;
    h.dataUnit = 2; // two millimetres per file unit
    h.mtDist = 0.1f;
    h.vtenCount = 1;
    h.lineCount = 99; // the header's counts are not what is written
    d.EntVten[0] = {6, 8, 3};
    d.EntVten[1] = {2, 4, 0x11};
    d.EntMjtp[3].penNo = 9;       // written as the default colour, kept in the table
    d.EntMjtp[11] = {7, 7, 7, 7}; // not in the file
    d.EntLgrp[1].scale = 0.25f;
    d.EntLgrp[0].name = Text(15, u'g') + u"図";
    d.EntLgrp[15].name = u"図面";
    d.EntLay[0].name = u"A\x01"
                       u"B";
    d.EntLay[255].name = u"12345678";
    d.EntLine = {TEntJwcLine{2, -4, 6, 8, 10, 9, 0x35, 1, 2, 3}};
    d.EntArc = {TEntJwcArc2{2, 4, 6, 0.5f, 30.5f, 90, -45, 2, 0, 0x10, 4, 5, 6}};
    d.EntMoji = {TEntJwcMoji2{0, 2, 4, 6, 99, 11, 0x02, 11, 12, u"a\tbc"},
                 TEntJwcMoji2{8, 10, 12, 14, 0, 2, 0x03, 13, 14, u""},
                 TEntJwcMoji2{0, 0, 2, 0, 0, 3, 0, 0, 0, u"^@BM%temp%x"}};
    d.EntTen = {TEntJwcTen{14, 16, 0x01, 7, 9, 10}};
    d.lineN = d.arcN = d.tenN = 1;
    d.mojiN = 3;
    const Text name = dir.Name("exact.jwc");
    ASSERT_TRUE(d.FileOut(name));

    JwcBytes e;
    e.Block1(kId, "memo", std::string(31, 'c'))
        .Values("1,1,3,1,1,3,2,2,1,1,0,2,2,1,0,0,5,10,0,1,2,3,4,5,6,5,5,0,0,0,297,0")
        .Values("0.5,0.100000001490116,3,15,0,1,0,0,0,1,0,0,0,0,0,0,0,0,0,1000,100,200,300,400,"
                "500,0,0,1")
        // Texts of 3, 0 and 5 bytes: the pool ends at 0x40000 + 4 + 1 + 6.
        .Values(Block4("4000:0000,4000:000B"));
    for (float x : {3.0f, 1.0f})
        e.Put(x);
    for (int i = 2; i <= 100; ++i)
        e.Put(0.0f);
    for (float y : {4.0f, 2.0f})
        e.Put(y);
    for (int i = 2; i <= 100; ++i)
        e.Put(0.0f);
    e.Put<uint8_t>(3).Put<uint8_t>(0x11);
    for (int i = 2; i <= 100; ++i)
        e.Put<uint8_t>(0);
    for (uint16_t pen : {1, 1, 1, 1, 2, 3, 3, 4, 4, 5, 5}) // pens 0 and 9 as colour 1
        e.Put(pen);
    for (uint16_t wh : {0, 20, 25, 30, 40, 50, 60, 70, 80, 90, 100})
        e.Put(wh);
    for (uint16_t wh : {0, 20, 25, 30, 40, 50, 60, 70, 80, 90, 100})
        e.Put(wh);
    for (uint16_t sp : {0, 0, 0, 5, 5, 5, 10, 10, 10, 10, 10})
        e.Put(sp);
    for (int g = 0; g < 16; ++g)
        e.Put(g == 1 ? 0.25f : 1.0f);
    for (int i = 0; i < 16 + 256 + 16 + 256; ++i)
        e.Put<uint8_t>(1);
    for (int g = 0; g < 16; ++g)
        e.Put(static_cast<uint8_t>(g * 16));
    ASSERT_EQ(e.Size(), 2421u);
    // Colour 9 and line type 10 are written as the defaults; coordinates are halved.
    e.Line(1, -2, 3, 4, 1, 1, 0x35, 1, 2, 3)
        .Arc(1, 2, 3, 5000, 1998848, 5898240, -2949120, 2, 1, 0x10, 4, 5, 6)
        .Moji(0, 1, 2, 3, 0, 0x4000, 11, 0x02, 11, 12)
        .Moji(4, 5, 6, 7, 4, 0x4000, 2, 0x03, 13, 14)
        .Moji(0, 0, 1, 0, 5, 0x4000, 3, 0, 0, 0)
        .Raw(std::string_view("abc\0\0^@BMx\0", 11))
        .Ten(7, 8, 0x01, 1, 9, 10);
    std::vector<std::string> layers(256);
    layers[0] = "AB";
    layers[255] = "12345678";
    std::vector<std::string> groups(16);
    groups[0] = std::string(15, 'g');
    groups[15] = "\x90\x7D\x96\xCA";
    e.Names(layers, groups);
    const Bytes expected = e.Take();

    Bytes written;
    ASSERT_TRUE(ReadFileBytes(name, written));
    ASSERT_EQ(written.size(), 2421u + 22 + 32 + 72 + 11 + 12 + 2048 + 256);
    EXPECT_EQ(written, expected);

    // The document takes the cleaned texts and names and the pool's end, and nothing else.
    EXPECT_EQ(h.sBufAdr2, 0x4000B);
    EXPECT_EQ(h.lineCount, 99);
    EXPECT_EQ(d.EntMoji[0].s, u"abc");
    EXPECT_EQ(d.EntMoji[2].s, u"^@BMx");
    EXPECT_EQ(d.EntMoji[0].p, 99);
    EXPECT_EQ(d.EntLay[0].name, u"AB");
    EXPECT_EQ(d.EntLine[0].col, 9);
    EXPECT_EQ(d.EntTen[0].col, 7);
    EXPECT_EQ(d.EntMjtp[3].penNo, 9);
}

TEST_F(JwcFile, GroupScalesAsWholeNumbersFollowScaleF) {
    TJwcData d;
    d.DataDefaultSet();
    d.Enthd.jwID = Text(kWordId.begin(), kWordId.end());
    d.Enthd.scaleF = false;
    const float scales[16] = {2.5f,   3.5f, -1.0f, 65536.0f, 65537.4f, NAN,  INFINITY, 1e30f,
                              100.0f, 0.5f, 1.5f,  7.0f,     8.0f,     9.0f, 10.0f,    11.0f};
    for (size_t g = 0; g < 16; ++g)
        d.EntLgrp[g].scale = scales[g];
    const Text name = dir.Name("w.jwc");
    ASSERT_TRUE(d.FileOut(name));
    Bytes written;
    ASSERT_TRUE(ReadFileBytes(name, written));
    ASSERT_EQ(written.size(), 2389u + 2048 + 256);
    // Halves to even, the low 16 bits; what has no whole number is 0.
    const uint16_t words[16] = {2, 4, 0xFFFF, 0, 1, 0, 0, 0, 100, 0, 2, 7, 8, 9, 10, 11};
    for (size_t g = 0; g < 16; ++g) {
        const size_t at = 1797 + 2 * g;
        EXPECT_EQ(written[at] | written[at + 1] << 8, words[g]) << g;
    }
    TJwcData back;
    ASSERT_TRUE(back.FileIn(name));
    EXPECT_FALSE(back.Enthd.scaleF);
    EXPECT_EQ(back.EntLgrp[0].scale, 2.0f);
    EXPECT_EQ(back.EntLgrp[2].scale, 65535.0f);
    EXPECT_EQ(back.EntLgrp[15].w_lay, 240);
}

TEST_F(JwcFile, RoundTrip) {
    TJwcData d;
    d.DataDefaultSet();
    TEntJwcHeader& h = d.Enthd;
    h.comment1 = u"一行目";
    h.comment2 = u"second";
    h.wLayScale = 0.1f;
    h.plotOrgY = -1e-7f;
    h.gridScale = 3.4e38f;
    h.drawtime = -5;
    h.penWidth[6] = 123456;
    h.dlinDist[3] = 1.0f / 3;
    h.flgHok = 7;
    for (size_t i = 0; i <= 100; ++i)
        d.EntVten[i] = {static_cast<float>(i) * 1.25f, -static_cast<float>(i), uint8_t(i)};
    h.vtenCount = 100;
    for (size_t g = 0; g < 16; ++g) {
        d.EntLgrp[g] = {0.5f + g, uint8_t(g), uint8_t(2 * g), uint8_t(g * 16 + 3),
                        u"グループ" + Text(1, char16_t(u'A' + g))};
    }
    for (size_t l = 0; l < 256; ++l)
        d.EntLay[l] = {uint8_t(l & 1), uint8_t(l & 3), l % 7 ? u"" : u"層" + Text(1, u'a')};
    for (int i = 0; i < 250; ++i)
        d.EntLine.push_back({i * 0.1f, -float(i), i * 3.25f, 1e6f, uint8_t(1 + i % 9),
                             uint8_t(1 + i % 6), uint8_t(i), uint8_t(i % 3), uint8_t(i % 5),
                             uint8_t(i % 7)});
    d.EntArc = {{10, 20, 30, 0.25f, -30.5f, 720, 12.125f, 5, 4, 0x23, 1, 2, 3},
                {0, 0, 1, 1, 0, 360, 0, 1, 1, 0, 0, 0, 0}};
    d.EntTen = {{-3.5f, 4.75f, 0x45, 6, 0xA0, 0}};
    d.EntMoji = {{0, 0, 10, 5, 0, 3, 0x12, 0xF0, 0xD7, u"文字と text"},
                 {1, 1, 2, 2, 0, 10, 0, 0, 0, u""},
                 {1, 1, 2, 2, 0, 10, 0, 0, 0, u"\x01\x02"}};
    d.lineN = h.lineCount = 250;
    d.arcN = h.arcCount = 2;
    d.tenN = h.tenCount = 1;
    d.mojiN = h.mojiCount = 3;
    const Text name = dir.Name("rt.jwc");
    ASSERT_TRUE(d.FileOut(name));

    TJwcData back;
    ASSERT_TRUE(back.FileIn(name));
    EXPECT_EQ(back.Enthd, d.Enthd);
    EXPECT_EQ(back.Enthd.sBufAdr2, 0x40000 + 12 + 1 + 1);
    // Text type 0 comes back with the default colour as its pen; the rest as it was.
    std::vector<TEntJwcMojiType> types = d.EntMjtp;
    types[0].penNo = 1;
    EXPECT_EQ(back.EntMjtp, types);
    EXPECT_EQ(back.EntLgrp, d.EntLgrp);
    EXPECT_EQ(back.EntLay, d.EntLay);
    ASSERT_EQ(back.lineN, 250);
    ASSERT_EQ(back.arcN, 2);
    ASSERT_EQ(back.mojiN, 3);
    ASSERT_EQ(back.tenN, 1);
    // Coordinates go through dividing and multiplying by 1189 / 518.
    const auto near = [](float a, float b) {
        EXPECT_NEAR(a, b, std::fabs(b) * 3e-7 + 1e-30) << a << " " << b;
    };
    for (size_t i = 0; i <= 100; ++i) {
        near(back.EntVten[i].x, d.EntVten[i].x);
        near(back.EntVten[i].y, d.EntVten[i].y);
        EXPECT_EQ(back.EntVten[i].lay, d.EntVten[i].lay);
    }
    for (size_t i = 0; i < 250; ++i) {
        TEntJwcLine a = back.EntLine[i], b = d.EntLine[i];
        near(a.x1, b.x1);
        near(a.y2, b.y2);
        a.x1 = b.x1, a.y1 = b.y1, a.x2 = b.x2, a.y2 = b.y2;
        EXPECT_EQ(a, b);
    }
    for (size_t i = 0; i < 2; ++i) {
        TEntJwcArc2 a = back.EntArc[i], b = d.EntArc[i];
        near(a.r, b.r);
        near(a.y, b.y);
        a.x = b.x, a.y = b.y, a.r = b.r;
        EXPECT_EQ(a, b);
    }
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.EntMoji[i].s, d.EntMoji[i].s);
        EXPECT_EQ(back.EntMoji[i].no, d.EntMoji[i].no);
        EXPECT_EQ(back.EntMoji[i].flg2, d.EntMoji[i].flg2);
        near(back.EntMoji[i].x2, d.EntMoji[i].x2);
    }
    EXPECT_EQ(back.EntMoji[0].s, u"文字と text");
    EXPECT_EQ(back.EntMoji[2].s, u"");
    near(back.EntTen[0].x, -3.5f);
    EXPECT_EQ(back.EntTen[0].col, 6);
}

TEST_F(JwcFile, PoolAddressesTheFormatCannotHoldWriteNothing) {
    struct Case {
        int32_t sBufAdr1;
        size_t textBytes; // one text of this many bytes
        bool ok;
        int32_t sBufAdr2;
    };
    const Case cases[] = {
        {0x40000, 0xFFFE, true, 0x4FFFF},
        {0x40000, 0xFFFF, false, 0x50000}, // the end's offset would need five digits
        {0x40005, 0xFFF9, true, 0x4FFFF},
        {0xFFFFF, 0, true, 0x100000},
        {0x100000, 0, false, 0x100001}, // a segment of five digits
        {-16, 0, false, -15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sBufAdr1);
        TJwcData d;
        d.DataDefaultSet();
        d.Enthd.sBufAdr1 = c.sBufAdr1;
        d.EntMoji = {TEntJwcMoji2{0, 0, 1, 0, 0, 1, 0, 0, 0, Text(c.textBytes, u'x')}};
        d.mojiN = 1;
        const Text name = dir.Name("a.jwc");
        std::filesystem::remove(ToPath(name));
        EXPECT_EQ(d.FileOut(name), c.ok);
        EXPECT_EQ(std::filesystem::exists(ToPath(name)), c.ok);
        EXPECT_EQ(d.Enthd.sBufAdr2, c.sBufAdr2);
        if (!c.ok) continue;
        TJwcData back;
        ASSERT_TRUE(back.FileIn(name));
        EXPECT_EQ(back.Enthd.sBufAdr1, c.sBufAdr1);
        EXPECT_EQ(back.EntMoji[0].s.size(), c.textBytes);
    }
}

TEST_F(JwcFile, WritesWhatTheArraysHoldAndZerosForMissingTables) {
    // An emptied document has no tables: they are written as zeros (pens as the default
    // colour), and it reads back with full tables.
    TJwcData d;
    d.Enthd.jwID = Text(kId.begin(), kId.end());
    d.Enthd.psize = 6; // one millimetre per file unit when read back
    d.EntTen.resize(200);
    d.EntTen[0] = {1, 2, 0, 1, 0, 0};
    d.tenN = 1;
    d.lineN = 5; // more than the array holds: the writer stops at the array
    const Text name = dir.Name("few.jwc");
    ASSERT_TRUE(d.FileOut(name));
    EXPECT_TRUE(d.EntLgrp.empty()); // the document's tables are not lengthened
    Bytes written;
    ASSERT_TRUE(ReadFileBytes(name, written));
    ASSERT_EQ(written.size(), 2421u + 12 + 2048 + 256);
    EXPECT_EQ(written[1709], 1); // text type 0's pen
    TJwcData back;
    ASSERT_TRUE(back.FileIn(name));
    EXPECT_EQ(back.Enthd.lineCount, 0);
    EXPECT_EQ(back.Enthd.tenCount, 1);
    EXPECT_EQ(back.EntLgrp.size(), 16u);
    EXPECT_EQ(back.EntLgrp[3], TEntJwcLayerGroup{});
    EXPECT_EQ(back.EntTen[0].y, 2.0f);
}

TEST_F(JwcFile, FailedWritesLeaveNoFileAndRemoveNothing) {
    TJwcData d;
    d.DataDefaultSet();
    d.EntLine = {TEntJwcLine{0, 0, 1, 1, 1, 1, 0, 0, 0, 0}};
    d.lineN = 1;
    const Text missing = FromPath(dir.Path() / "no" / "x.jwc");
    EXPECT_FALSE(d.FileOut(missing));
    EXPECT_FALSE(std::filesystem::exists(ToPath(missing)));
    std::filesystem::create_directory(dir.Path() / "folder.jwc");
    EXPECT_FALSE(d.FileOut(dir.Name("folder.jwc")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "folder.jwc"));
    const Text name = dir.Write("old.jwc", Bytes(1000, 0xAA));
    ASSERT_TRUE(d.FileOut(name));
    TJwcData back;
    EXPECT_TRUE(back.FileIn(name));
    EXPECT_EQ(back.lineN, 1);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
}

} // namespace
} // namespace tarnuk
