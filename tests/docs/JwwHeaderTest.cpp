/*
 * Drives TJwwData's header reader and writer through files in a temporary folder and compares the
 * documents and bytes that come out. Some tests start from bytes laid by JwwHeaderLayout, so
 * reader and writer are checked against something neither of them produced. Others take a default
 * document, change a few fields, write it and read it back, which shows what the writer adjusts
 * and what the reader derives. The last ones expect false for damaged headers and for tables of
 * the wrong length. InitJwwDefaults runs before each test body, ahead of any document made there.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include "JwsFixture.h"
#include "JwwFixture.h"
#include "core/SharedState.h"
#include "docs/JwwData.h"

namespace tarnuk {
namespace {

using testing::JwwHeaderLayout;
using testing::TempDir;

// A failed read is recorded but does not stop the test; the caller then compares whatever was
// read.
Bytes ReadAll(const Text& name) {
    Bytes b;
    EXPECT_TRUE(ReadFileBytes(name, b));
    return b;
}

// Compares whole tables without stopping at the first difference, so one run shows which tables
// are wrong. The version is printed because the callers loop over many.
void ExpectSameDocumentHead(const TJwwData& a, const TJwwData& b, int32_t ver) {
    EXPECT_EQ(a.Enthd, b.Enthd) << ver;
    EXPECT_EQ(a.EntLgrp, b.EntLgrp) << ver;
    EXPECT_EQ(a.EntLay, b.EntLay) << ver;
    EXPECT_EQ(a.EntCol, b.EntCol) << ver;
    EXPECT_EQ(a.EntLtp1, b.EntLtp1) << ver;
    EXPECT_EQ(a.EntLtp2, b.EntLtp2) << ver;
    EXPECT_EQ(a.EntLtp3, b.EntLtp3) << ver;
    EXPECT_EQ(a.EntColS, b.EntColS) << ver;
    EXPECT_EQ(a.EntLtpS, b.EntLtpS) << ver;
    EXPECT_EQ(a.EntMoj, b.EntMoj) << ver;
}

class JwwHeader : public ::testing::Test {
protected:
    void SetUp() override { InitJwwDefaults(); }

    // Writes d as version ver and reads the header back into a new document.
    void WriteAndRead(TJwwData& d, int32_t ver, TJwwData& back) {
        // A failing ASSERT leaves only this helper, not the test that called it, so the caller's
        // checks still run, on a document that may not have been filled. The file name is the same
        // each time, and a later call replaces the earlier file.
        const Text name = dir.Name("h.jww");
        ASSERT_TRUE(d.FileOut(name, ver));
        ASSERT_TRUE(back.FileHeaderIn(name));
    }

    TempDir dir;
};

// Every version gate, both ways: the reader takes each laid field into its place (and leaves the
// fields a version lacks at their emptied values), and the writer lays the same bytes again.
TEST_F(JwwHeader, EveryVersionGateReadsAndWritesTheLaidBytes) {
    // The list holds the versions on both sides of each gate, such as 222 and 223 or 599 and 600.
    // 220 and 700 are the ends of the accepted range, since 219 and 701 are refused further down.
    // A new gate needs its own pair here and a matching condition in the layout.
    for (int32_t ver :
         {220, 222, 223, 224, 225, 229, 230, 231, 299, 300, 419, 420, 421, 599, 600, 700}) {
        // Made anew for each version, so that fields the layout leaves out hold emptied values and
        // nothing from the round before.
        TJwwData expect;
        const JwwHeaderLayout layout(ver, expect);
        const Text name = dir.Write("in.jww", layout.EmptyFile());

        TJwwData d;
        ASSERT_TRUE(d.FileHeaderIn(name)) << ver;
        ExpectSameDocumentHead(d, expect, ver);
        // The laid strings are all ASCII, so nothing may mark the document as holding Unicode
        // strings, not even at version 700.
        EXPECT_FALSE(d.MojiEncode);

        const Text out = dir.Name("out.jww");
        // Writes the expected document and not the one just read, so a mistake of the reader
        // cannot hide or cause one of the writer.
        ASSERT_TRUE(expect.FileOut(out, ver)) << ver;
        EXPECT_EQ(ReadAll(out), layout.EmptyFile()) << ver;
    }
}

// Checks literal values. The expected document of the test above gets its emptied values from the
// same class as the one read, so a changed default would pass unnoticed there.
TEST_F(JwwHeader, OlderVersionsLeaveTheirMissingFieldsEmpty) {
    TJwwData expect;
    const JwwHeaderLayout layout(220, expect);
    TJwwData d;
    ASSERT_TRUE(d.FileHeaderIn(dir.Write("old.jww", layout.EmptyFile())));
    // Version 220 holds zoom entries 0 to 3 only.
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(d.Enthd.dZoomJumpBairitsu[i], 1.0);
    // All eight are checked, because nZoomJumpGLay is missing altogether before 231.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(d.Enthd.nZoomJumpGLay[i], -1);
    EXPECT_EQ(d.Enthd.nMojiBG, 0);
    EXPECT_EQ(d.Enthd.lnDrawTime, 0);
    EXPECT_EQ(d.Enthd.dEye_V_Ichi_3, 0.0);
    EXPECT_EQ(d.Enthd.SolidColor, 0);
    EXPECT_EQ(d.Enthd.dTenkuuZuEnkoR, 0.0);
    EXPECT_EQ(d.EntColS.size(), 257u);
    EXPECT_TRUE(d.EntColS[5].astrUDColorName.empty());
    EXPECT_EQ(d.EntLtpS[5], TEntJwwLineTypeExNo{});
    // The laid value is a plain 3, and before 600 all of it belongs to the print switch.
    EXPECT_EQ(d.Enthd.nPrtDpi, 0);
    EXPECT_EQ(d.Enthd.nPrtDispOnlyNonDraw, 3);
}

TEST_F(JwwHeader, LineWidthSettingDerivesItsTwoFields) {
    struct Case {
        int32_t stored;
        bool haba100;
        int32_t bak;
    };
    // From -401 down to -500 the derived value is the stored one plus 400, so -450 gives -50. From
    // -201 down to -300 it is -200 minus the stored one, so -250 gives 50. The other values below
    // -100 tried here give -100. The flag is set below -100 only: -100 and 5 leave it clear and
    // are carried over as they are.
    const Case cases[] = {{-450, true, -50},  {-401, true, -1},    {-500, true, -100},
                          {-250, true, 50},   {-201, true, 1},     {-300, true, 100},
                          {-150, true, -100}, {-101, true, -100},  {-350, true, -100},
                          {-501, true, -100}, {-100, false, -100}, {5, false, 5}};
    for (const Case& c : cases) {
        TJwwData d;
        d.DataDefaultSet();
        d.Enthd.nMaxDrawWid = c.stored;
        TJwwData back;
        // Version 600 keeps these widths as they are; at 420 the writer would turn -300 into -101
        // and the case would test something else.
        WriteAndRead(d, 600, back);
        EXPECT_EQ(back.Enthd.nMaxDrawWid, c.stored);
        EXPECT_EQ(back.Enthd.bSenHaba100, c.haba100) << c.stored;
        EXPECT_EQ(back.Enthd.nMaxDrawWidBak, c.bak) << c.stored;
    }
}

// The writer's normalisations apply to what is written; the document keeps its values.
TEST_F(JwwHeader, WriterNormalisesValuesOnTheWayOut) {
    // set prepares a default document before it is written, and check looks at the document read
    // back. set runs twice for each case, on two documents that must come out equal, so it may
    // depend on nothing but its argument.
    struct Case {
        const char* what;
        int32_t ver;
        std::function<void(TJwwData&)> set;
        std::function<void(const TJwwData&)> check;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"line width -300 as 420", 420, [](TJwwData& d) { d.Enthd.nMaxDrawWid = -300; },
         [](const TJwwData& b) { EXPECT_EQ(b.Enthd.nMaxDrawWid, -101); }},
        {"line width -300 as 421", 421, [](TJwwData& d) { d.Enthd.nMaxDrawWid = -300; },
         [](const TJwwData& b) { EXPECT_EQ(b.Enthd.nMaxDrawWid, -300); }},
        {"print value 21 as 600", 600,
         [](TJwwData& d) {
             // Written as 2 * 10 + 1 = 21, which the reader splits into 21 / 10 = 2 and 21 % 10 =
             // 1.
             d.Enthd.nPrtDpi = 2;
             d.Enthd.nPrtDispOnlyNonDraw = 1;
         },
         [](const TJwwData& b) {
             EXPECT_EQ(b.Enthd.nPrtDpi, 2);
             EXPECT_EQ(b.Enthd.nPrtDispOnlyNonDraw, 1);
         }},
        {"print value 1 as 599", 599,
         [](TJwwData& d) {
             // Before 600 there is no room for the resolution: only the 1 is written, and the 2 is
             // lost from the file.
             d.Enthd.nPrtDpi = 2;
             d.Enthd.nPrtDispOnlyNonDraw = 1;
         },
         [](const TJwwData& b) {
             EXPECT_EQ(b.Enthd.nPrtDpi, 0);
             EXPECT_EQ(b.Enthd.nPrtDispOnlyNonDraw, 1);
         }},
        {"resolution 0 as 600 gives 1", 600,
         [](TJwwData& d) {
             // The resolution counts as at least 1, so 11 is written instead of 1.
             d.Enthd.nPrtDpi = 0;
             d.Enthd.nPrtDispOnlyNonDraw = 1;
         },
         [](const TJwwData& b) {
             EXPECT_EQ(b.Enthd.nPrtDpi, 1);
             EXPECT_EQ(b.Enthd.nPrtDispOnlyNonDraw, 1);
         }},
        {"print value -7 splits truncating", 599,
         [](TJwwData& d) { d.Enthd.nPrtDispOnlyNonDraw = -7; },
         [](const TJwwData& b) {
             // Division in C++ truncates towards zero, so -7 gives 0 and -7. Rounding down would
             // give -1 and 3.
             EXPECT_EQ(b.Enthd.nPrtDpi, 0);
             EXPECT_EQ(b.Enthd.nPrtDispOnlyNonDraw, -7);
         }},
        // A file's packed value -8 reads as resolution 0 and switch -8: written as 2, it would
        // read back as 0 and 2, and be written as 12 the next time.
        {"a print switch outside 0..9 as 600 goes out as 0", 600,
         [](TJwwData& d) {
             d.Enthd.nPrtDpi = 0;
             d.Enthd.nPrtDispOnlyNonDraw = -8;
         },
         [](const TJwwData& b) {
             // The resolution is raised to 1 and the switch replaced by 0, so 10 is written, and
             // that value reads back the same from then on.
             EXPECT_EQ(b.Enthd.nPrtDpi, 1);
             EXPECT_EQ(b.Enthd.nPrtDispOnlyNonDraw, 0);
         }},
        {"a huge resolution wraps instead of overflowing", 600,
         [](TJwwData& d) {
             d.Enthd.nPrtDpi = std::numeric_limits<int32_t>::max();
             d.Enthd.nPrtDispOnlyNonDraw = 9;
         },
         [](const TJwwData& b) {
             // Unsigned arithmetic wraps at 2^32: 10 * 0x7FFFFFFF leaves 0xFFFFFFF6, and adding 9
             // gives 0xFFFFFFFF. So p is -1 and the resolution expected is 0.
             const int32_t p = static_cast<int32_t>(9u + 10u * 0x7FFFFFFFu);
             EXPECT_EQ(b.Enthd.nPrtDpi, p / 10);
         }},
        {"pens", 600,
         [](TJwwData& d) {
             // Each entry breaks one rule. Widths are held to 1..16 on screen and 1..500 in print,
             // radii to 0.1..10, and the colours -1 and 0x1000000, just outside 24 bits, become 0.
             // Only the print colour of entry 0 is forced to white.
             d.EntCol[0].aPrtPenColor = 0;
             d.EntCol[1].anPenWidth = 0;
             d.EntCol[2].anPenWidth = 17;
             d.EntCol[3].aPenColor = -1;
             d.EntCol[4].aPrtPenColor = 0x1000000;
             d.EntCol[5].anPrtPenWidth = 900;
             d.EntCol[6].anPrtPenWidth = 0;
             d.EntCol[7].adPrtTenHankei = 0.05;
             d.EntCol[8].adPrtTenHankei = 11;
             d.EntCol[9].adPrtTenHankei = std::numeric_limits<double>::quiet_NaN();
         },
         [](const TJwwData& b) {
             EXPECT_EQ(b.EntCol[0].aPrtPenColor, 0xFFFFFF);
             EXPECT_EQ(b.EntCol[1].anPenWidth, 1);
             EXPECT_EQ(b.EntCol[2].anPenWidth, 16);
             EXPECT_EQ(b.EntCol[3].aPenColor, 0);
             EXPECT_EQ(b.EntCol[4].aPrtPenColor, 0);
             EXPECT_EQ(b.EntCol[5].anPrtPenWidth, 500);
             EXPECT_EQ(b.EntCol[6].anPrtPenWidth, 1);
             EXPECT_EQ(b.EntCol[7].adPrtTenHankei, 0.1);
             EXPECT_EQ(b.EntCol[8].adPrtTenHankei, 10.0);
             // NaN compares unequal to itself, so EXPECT_EQ could not be used here.
             EXPECT_TRUE(std::isnan(b.EntCol[9].adPrtTenHankei));
         }},
        {"named colours", 600,
         [](TJwwData& d) {
             // Entry 20 lies in the range where the print colour follows the screen colour; entry
             // 5 lies below 17 and keeps its own. A name made only of ordinary and ideographic
             // spaces counts as missing, just like an empty one.
             d.EntColS[20].astrUDColorName.clear();
             d.EntColS[20].aPenColor = 0x123456;
             d.EntColS[20].aPrtPenColor = 0x654321;
             d.EntColS[5].astrUDColorName = u" \u3000 ";
             d.EntColS[5].aPrtPenColor = 0x654321;
         },
         [](const TJwwData& b) {
             EXPECT_EQ(b.EntColS[20].astrUDColorName, u"Color_20");
             EXPECT_EQ(b.EntColS[20].aPrtPenColor, 0x123456);
             EXPECT_EQ(b.EntColS[5].astrUDColorName, u"Color_5");
             EXPECT_EQ(b.EntColS[5].aPrtPenColor, 0x654321);
         }},
        {"named line types", 600,
         [](TJwwData& d) {
             // The odd count 3 and the too large 10 make the writer replace the pattern, and for
             // entry 20 its name "mine" goes too. Entry 22 has a good count and only lacks a name,
             // so only the name is filled in. Entry 5 shows that a low entry keeps its odd count
             // and its name.
             d.EntLtpS[20].anUDLTypeSegment = 3;
             d.EntLtpS[20].astrUDLTypeName = u"mine";
             d.EntLtpS[21].anUDLTypeSegment = 10;
             d.EntLtpS[22].anUDLTypeSegment = 8;
             d.EntLtpS[22].astrUDLTypeName.clear();
             d.EntLtpS[5].anUDLTypeSegment = 3;
             d.EntLtpS[7].alLType = 0;
         },
         [](const TJwwData& b) {
             const TEntJwwLineTypeExNo& t = b.EntLtpS[20];
             EXPECT_EQ(static_cast<uint32_t>(t.alLType), 0xC3C3C3C3u);
             EXPECT_EQ(t.anTokushuSenUintDot, 8);
             EXPECT_EQ(t.anTokushuSenPich, 1);
             EXPECT_EQ(t.anPrtTokushuSenPich, 8);
             EXPECT_EQ(t.astrUDLTypeName, u"LType_20");
             EXPECT_EQ(t.anUDLTypeSegment, 2);
             // The initialiser names two of the ten pitches; the other eight are zero and are
             // compared as well.
             EXPECT_EQ(t.aadUDLTypePitch, (std::array<double, 10>{1.0, 1.0}));
             EXPECT_EQ(b.EntLtpS[21].anUDLTypeSegment, 2);
             EXPECT_EQ(b.EntLtpS[22].astrUDLTypeName, u"LType_22");
             EXPECT_EQ(b.EntLtpS[22].anUDLTypeSegment, 8);
             EXPECT_EQ(b.EntLtpS[5].anUDLTypeSegment, 3);
             EXPECT_EQ(b.EntLtpS[5].astrUDLTypeName, u"long dashed double-dotted");
             EXPECT_EQ(b.EntLtpS[7].alLType, -1);
         }},
        {"text sizes", 600,
         [nan](TJwwData& d) {
             // Sizes lose their sign and are held between 1e-10 and 1e10, with -0.0 treated as
             // zero. adMojiD and dMojiKankaku may be negative and pass unchanged.
             d.EntMoj[0].adMojiX = -2;
             d.EntMoj[1].adMojiY = 0;
             d.EntMoj[2].adMojiX = 1e11;
             d.EntMoj[3].adMojiX = nan;
             d.EntMoj[4].adMojiD = -7;
             d.Enthd.dMojiSizeX = -0.0;
             d.Enthd.dMojiSizeY = -4;
             d.Enthd.dMojiKankaku = -1;
         },
         [](const TJwwData& b) {
             EXPECT_EQ(b.EntMoj[0].adMojiX, 2.0);
             EXPECT_EQ(b.EntMoj[1].adMojiY, 1e-10);
             EXPECT_EQ(b.EntMoj[2].adMojiX, 1e10);
             EXPECT_EQ(b.EntMoj[3].adMojiX, 3.0); // NaN written, repaired when read
             EXPECT_EQ(b.EntMoj[4].adMojiD, -7.0);
             EXPECT_EQ(b.Enthd.dMojiSizeX, 1e-10);
             EXPECT_EQ(b.Enthd.dMojiSizeY, 4.0);
             EXPECT_EQ(b.Enthd.dMojiKankaku, -1.0);
         }},
        {"strings", 600,
         [](TJwwData& d) {
             // Layer and group names lose control characters and the typed sequences ^m and
             // backslash-n, which leaves "abcd" of the first one. A name emptied in this way
             // becomes one space, while a name that was empty from the start stays empty, as the
             // laid headers show. The memo keeps its line breaks and control characters.
             d.Enthd.strMemo = u"one\r\ntwo\x01";
             d.EntLay[3].aStrLayName = u"a\nb^mc\\nd";
             d.EntLay[4].aStrLayName = u"\n";
             d.EntLgrp[2].aStrGLayName = u"g\tx";
         },
         [](const TJwwData& b) {
             EXPECT_EQ(b.Enthd.strMemo, u"one\r\ntwo\x01");
             EXPECT_EQ(b.EntLay[3].aStrLayName, u"abcd");
             EXPECT_EQ(b.EntLay[4].aStrLayName, u" ");
             EXPECT_EQ(b.EntLgrp[2].aStrGLayName, u"gx");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TJwwData d;
        d.DataDefaultSet();
        c.set(d);
        // A twin prepared in the same way and not written; comparing d with it shows that FileOut
        // adjusts copies of the values and not the document itself.
        TJwwData kept;
        kept.DataDefaultSet();
        c.set(kept);
        TJwwData back;
        WriteAndRead(d, c.ver, back);
        c.check(back);
        EXPECT_EQ(back.Enthd.jwVer, c.ver);
        // Nothing but the signature changes in the document written.
        for (size_t i = 0; i < 10; ++i) {
            // Compared bit for bit: a NaN radius is kept as it is.
            EXPECT_EQ(d.EntCol[i].aPrtPenColor, kept.EntCol[i].aPrtPenColor);
            EXPECT_EQ(d.EntCol[i].anPenWidth, kept.EntCol[i].anPenWidth);
            EXPECT_EQ(std::bit_cast<uint64_t>(d.EntCol[i].adPrtTenHankei),
                      std::bit_cast<uint64_t>(kept.EntCol[i].adPrtTenHankei));
        }
        EXPECT_EQ(d.EntLtpS, kept.EntLtpS);
        EXPECT_EQ(d.EntColS, kept.EntColS);
        EXPECT_EQ(d.Enthd.nMaxDrawWid, kept.Enthd.nMaxDrawWid);
        EXPECT_EQ(d.Enthd.strMemo, kept.Enthd.strMemo);
    }
}

TEST_F(JwwHeader, UnicodeStringsMarkTheDocument) {
    TJwwData d;
    d.DataDefaultSet();
    d.SetFileOutOption(0x20);
    d.EntLay[0].aStrLayName = u"\u58c1"; // a character outside the code page's single bytes
    TJwwData back;
    WriteAndRead(d, 700, back);
    // back is a new document, so the mark can only come from the strings in the file.
    EXPECT_TRUE(back.MojiEncode);
    EXPECT_EQ(back.EntLay[0].aStrLayName, u"\u58c1");
}

TEST_F(JwwHeader, SignatureVersionAndTruncationFailures) {
    TJwwData expect;
    const JwwHeaderLayout layout(700, expect);
    const Bytes header = layout.Bytes_();
    struct Case {
        const char* what;
        Bytes bytes;
        bool ok;
    };
    Bytes badSig = header;
    // Byte 7 is the dot that ends the eight-byte signature.
    badSig[7] = 0;
    Bytes v219 = header, v701 = header;
    // The version is stored low byte first from offset 8: 700 is BC 02, 701 is BD 02 and 219 is DB
    // 00. The two bytes above are zero already and need no change.
    v219[8] = 219 & 0xFF;
    v219[9] = 0;
    v701[8] = 701 & 0xFF;
    v701[9] = 701 >> 8;
    // The first case has no object section behind the header and still succeeds, so FileHeaderIn
    // must not depend on anything after the header.
    const Case cases[] = {
        {"whole header", header, true},
        {"cut three bytes into the last double", Bytes(header.begin(), header.end() - 5), false},
        {"cut one byte short", Bytes(header.begin(), header.end() - 1), false},
        {"cut just before the last double", Bytes(header.begin(), header.end() - 8), false},
        {"signature without its dot", badSig, false},
        {"version 219", v219, false},
        {"version 701", v701, false},
    };
    for (const Case& c : cases) {
        TJwwData d;
        EXPECT_EQ(d.FileHeaderIn(dir.Write("t.jww", c.bytes)), c.ok) << c.what;
    }
    // Every shorter cut fails, wherever it falls.
    for (size_t n = 0; n + 8 <= header.size(); n += 7) {
        TJwwData d;
        EXPECT_FALSE(d.FileHeaderIn(dir.Write("t.jww", Bytes(header.begin(), header.begin() + n))))
            << n;
    }
}

TEST_F(JwwHeader, WriterNeedsEveryTableAtItsSize) {
    // One round for each table, with the ninth in the default branch; a new table needs another
    // case and a higher bound.
    for (int table = 0; table < 9; ++table) {
        TJwwData d;
        d.DataDefaultSet();
        switch (table) {
        case 0:
            d.EntLgrp.pop_back();
            break;
        case 1:
            d.EntLay.pop_back();
            break;
        case 2:
            d.EntCol.pop_back();
            break;
        case 3:
            d.EntLtp1.pop_back();
            break;
        case 4:
            d.EntLtp2.pop_back();
            break;
        case 5:
            d.EntLtp3.pop_back();
            break;
        case 6:
            d.EntMoj.pop_back();
            break;
        case 7:
            d.EntColS.pop_back();
            break;
        default:
            d.EntLtpS.pop_back();
            break;
        }
        // The refusal must leave an earlier file of that name as it was, so the target may not be
        // emptied before the tables have been checked.
        const Text name = dir.Write("keep.jww", Bytes{1, 2, 3});
        EXPECT_FALSE(d.FileOut(name, 600)) << table;
        EXPECT_EQ(ReadAll(name), (Bytes{1, 2, 3})) << table;
    }
}

} // namespace
} // namespace tarnuk
