// The record copies between the archive documents: the copy in memory against its source, the
// copy written with the target's writer and read back with its reader, and the header of each
// pair.

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <utility>

#include "ConvertFixture.h"
#include "convert/JwTrans.h"
#include "core/ImageText.h"
#include "core/JwcTypes.h"
#include "core/JwwTypes.h"
#include "docs/EntityLists.h"
#include "docs/JcfData.h"
#include "docs/JwsData.h"
#include "docs/JwwData.h"

namespace tarnuk {
namespace {

TEntJwwAttr Attr(uint32_t group, uint16_t colour, uint16_t layer = 3, uint16_t glayer = 5) {
    // Colour 999 and layer values above 15 are kept as they stand by the copies.
    return TEntJwwAttr{group, 2, colour, 7, layer, glayer, 0x1234};
}

// Texts of every form of the image mark.
const Text kTexts[] = {
    u"^@BM%temp%a.bmp,100,50",         // mark cut, sizes kept
    u"^@BM%TEMP%a.bmp,100,50",         // other case: unchanged
    u"^@BMa.bmp,100,50",               // no mark: unchanged
    u"^@BM%temp%",                     // mark alone
    u"^@BM%temp%..\\..\\win\\x.jpg,1", // a path: only the file name stays
    u"^@BM%temp%C:x.jpg,1,2,3",        // a drive: only the file name stays
    u"x^@BM%temp%a.bmp,1",             // the mark not at the start: unchanged
    u"部品",
};

// A body with every kind at top level and in definitions, three definitions of which two are
// referenced (one nested in the other), and spare records behind every count. With `wild`, values
// the writers would change: colours and layers out of range, an exploded creation-order entry,
// arcs listed out of index order.
template <class Doc>
void FillBody(Doc& d, bool wild = true) {
    d.DataInit();
    d.DataDefaultSet();
    for (size_t g = 0; g < d.EntLgrp.size(); ++g) {
        d.EntLgrp[g].adScale = 1.0 + static_cast<double>(g) * 0.5;
        d.EntLgrp[g].anGLay = 3;
        d.EntLgrp[g].anWriteLay = 4;
        d.EntLgrp[g].anGLayProtect = 2;
        d.EntLgrp[g].aStrGLayName = u"group";
    }
    d.MojiEncode = true;
    d.FileOutOpt = 0x1F;
    d.FontNames = {u"font"};
    d.FontNameN = 1;
    d.BindImage = {TBindImageType{u"a.bmp", 10, true}};
    d.BindImageN = 1;

    const auto fill = [wild](TEntityLists l, uint32_t inner) {
        l.line = {TEntJwwLine{wild ? Attr(1, 999) : Attr(1, 9), 1, 2, 3, 4},
                  TEntJwwLine{wild ? Attr(2, 3, 31, 40) : Attr(2, 3, 15, 15), -1, -2, 5, 6},
                  TEntJwwLine{Attr(9, 9), 99, 99, 99, 99}};
        l.lineN = 2;
        l.enko = {TEntJwwEnko{Attr(0, 4), 5, 6, 7, 0.5, 1.5, -0.25, 0.75, 0},
                  TEntJwwEnko{Attr(0, 4), 0, 0, 1, 0, 6.283185307179586, 0, 1, 1}};
        l.enkoN = 2;
        TEntJwwAttr marker = Attr(0, 5);
        marker.nPenStyle = 100;
        l.ten = {TEntJwwTen{marker, 8, 9, 1, 7, 45, 2.5}};
        l.tenN = 1;
        for (const Text& s : kTexts) {
            TEntJwwMoji m{Attr(0, 6), 1, 1, 11, 1, 3, 2.5, 3.5, 0.5, 12.25, u"ＭＳ 明朝", s};
            l.moji.push_back(m);
        }
        l.mojiN = static_cast<int32_t>(l.moji.size());
        l.moji.push_back(TEntJwwMoji{}); // spare
        TEntJwwSunpo dim;
        dim.att = Attr(0, 2);
        dim.bSxfMode = 1;
        dim.Sen = TEntJwwLine{Attr(0, 2), 0, 0, 100, 0};
        dim.Moji = TEntJwwMoji{Attr(0, 2), 40, 1, 60, 1, 3, 2.5, 2.5, 0, 0, u"f", u"^@BM%temp%d,1"};
        dim.Ho1 = TEntJwwLine{Attr(0, 1), 0, 0, 0, -5};
        dim.Ho2 = TEntJwwLine{Attr(0, 1), 100, 0, 100, -5};
        marker.nPenColor = 1;
        dim.Te1 = TEntJwwTen{marker, 0, 0, 0, 3, 0, 1};
        dim.Te2 = TEntJwwTen{marker, 100, 0, 0, 3, 0, 1};
        dim.Kt1 = TEntJwwTen{marker, 0, -5, 0, 4, 0, 1};
        dim.Kt2 = TEntJwwTen{marker, 100, -5, 0, 4, 0, 1};
        l.sunpo = {dim};
        l.sunpoN = 1;
        l.solid = {TEntJwwSolid{Attr(0, 10), 0, 0, 1, 0, 1, 1, 0, 1, 0x123456},
                   TEntJwwSolid{Attr(0, 7), 0, 0, 5, 0.5, 0, 0, 6.28, 101, 0}};
        l.solidN = 2;
        l.block.clear();
        if (inner != 0) l.block.push_back(TEntJwwBlock{Attr(0, 1), 10, 20, 2, 3, 0.5, inner});
        l.blockN = static_cast<int32_t>(l.block.size());
        l.block.push_back(TEntJwwBlock{}); // spare

        l.no.clear();
        for (int32_t i = 0; i < l.lineN; ++i)
            l.no.push_back({EntTypeLine, i});
        l.no.push_back({EntTypeSunpo, 0});
        l.no.push_back({EntTypeEnko, wild ? 1 : 0});
        l.no.push_back({EntTypeEnko, wild ? 0 : 1});
        l.no.push_back({EntTypeTen, 0});
        for (int32_t i = 0; i < l.mojiN; ++i)
            l.no.push_back({EntTypeMoji, i});
        l.no.push_back({EntTypeSolid, 0});
        l.no.push_back({EntTypeSolid, 1});
        if (wild) l.no.push_back({0, 3}); // an exploded entry
        if (inner != 0) l.no.push_back({EntTypeBlock, 0});
        l.noN = static_cast<int32_t>(l.no.size());
        l.no.push_back({EntTypeLine, 2}); // spare
    };

    fill(d.Entities(), 5);
    const auto def = [&](uint32_t number, const char16_t* name, uint32_t inner) {
        TEntJwwBlockDef b;
        b.att = Attr(0, 2);
        b.nNumber = number;
        b.bRefferd = 1;
        b.dtime = 1234567;
        b.strName = name;
        fill(MemberLists(b), inner);
        d.EntBlockDef.push_back(std::move(b));
    };
    def(5, u"outer", 7);
    def(7, u"inner", 0);
    def(9, u"unused", 0);
    d.EntBlockDefN = d.Enthd.n2 = 3;
    d.EntBlockDef.push_back(TEntJwwBlockDef{}); // spare
    ASSERT_TRUE(d.MakeBlockTree());
    d.EntBlockTree.push_back(TEntJwwBlockTree{}); // spare
}

// Record by record: got holds exactly the records in use of want, texts with the image mark cut,
// block insertions numbered by `number`.
void ExpectSameLists(const TConstEntityLists& want, const TConstEntityLists& got,
                     const std::function<uint32_t(uint32_t)>& number) {
    ExpectSameRecords(want.Entries(), got.Entries());
    ExpectSameRecords(want.Lines(), got.Lines());
    ExpectSameRecords(want.Arcs(), got.Arcs());
    ExpectSameRecords(want.Points(), got.Points());
    ExpectSameRecords(want.Dimensions(), got.Dimensions());
    ExpectSameRecords(want.Solids(), got.Solids());
    ASSERT_EQ(want.Texts().size(), got.Texts().size());
    for (size_t i = 0; i < want.Texts().size(); ++i) {
        TEntJwwMoji m = want.Texts()[i];
        m.str = CutTempMarkToFileName(m.str);
        EXPECT_EQ(got.Texts()[i], m) << i;
    }
    ASSERT_EQ(want.Blocks().size(), got.Blocks().size());
    for (size_t i = 0; i < want.Blocks().size(); ++i) {
        TEntJwwBlock b = want.Blocks()[i];
        b.nNumber = number(b.nNumber);
        EXPECT_EQ(got.Blocks()[i], b) << i;
    }
}

// The copy in memory: the whole body, arrays at exactly their counts, the tree and its marks as
// the source has them; nothing of what the copies leave out.
template <class Source, class Target>
void ExpectCopied(const Source& src, const Target& dst) {
    const auto same = [](uint32_t n) { return n; };
    ExpectSameLists(src.Entities(), dst.Entities(), same);
    EXPECT_EQ(dst.Enthd.n1, src.Enthd.n1);
    EXPECT_EQ(dst.EntNo.size(), static_cast<size_t>(src.Enthd.n1));
    dst.Entities().ForEachArray([](const auto& array, int32_t count) {
        EXPECT_EQ(array.size(), static_cast<size_t>(count));
    });
    ASSERT_EQ(dst.EntBlockDef.size(), 3u);
    EXPECT_EQ(dst.EntBlockDefN, 3);
    EXPECT_EQ(dst.Enthd.n2, 3);
    for (size_t i = 0; i < 3; ++i) {
        const TEntJwwBlockDef& a = src.EntBlockDef[i];
        const TEntJwwBlockDef& b = dst.EntBlockDef[i];
        EXPECT_EQ(b.att, a.att);
        EXPECT_EQ(b.nNumber, a.nNumber);
        EXPECT_EQ(b.bRefferd, a.bRefferd);
        EXPECT_EQ(b.dtime, a.dtime);
        EXPECT_EQ(b.strName, a.strName);
        EXPECT_EQ(b.ref_flag, a.ref_flag) << i;
        EXPECT_EQ(b.ref_no, a.ref_no) << i;
        ExpectSameLists(MemberLists(a), MemberLists(b), same);
        MemberLists(b).ForEachArray([](const auto& array, int32_t count) {
            EXPECT_EQ(array.size(), static_cast<size_t>(count));
        });
        EXPECT_EQ(b.mNo.size(), static_cast<size_t>(b.N));
    }
    EXPECT_TRUE(dst.EntBlockDef[0].ref_flag);
    EXPECT_TRUE(dst.EntBlockDef[1].ref_flag);
    EXPECT_FALSE(dst.EntBlockDef[2].ref_flag);
    ASSERT_EQ(dst.EntBlockTreeN, src.EntBlockTreeN);
    ASSERT_EQ(dst.EntBlockTree.size(), static_cast<size_t>(src.EntBlockTreeN));
    for (size_t i = 0; i < dst.EntBlockTree.size(); ++i)
        EXPECT_EQ(dst.EntBlockTree[i], src.EntBlockTree[i]) << i;
    EXPECT_EQ(dst.EntBlockNum, src.EntBlockNum);

    EXPECT_EQ(dst.Enthd.jwVer, 420);
    ASSERT_EQ(dst.EntLgrp.size(), 16u);
    for (size_t g = 0; g < 16; ++g)
        EXPECT_EQ(dst.EntLgrp[g], (TEntJwwLayerGroup{0, 0, src.EntLgrp[g].adScale, 0, Text()}))
            << g;
    EXPECT_TRUE(dst.EntMoj.empty());
    EXPECT_TRUE(dst.FontNames.empty());
    EXPECT_EQ(dst.FontNameN, 0);
    EXPECT_FALSE(dst.MojiEncode);
    EXPECT_EQ(dst.FileOutOpt, 0);
    EXPECT_TRUE(dst.BindImage.empty());
    EXPECT_EQ(dst.BindImageN, 0);
}

// The copy written by the target's writer and read back by its reader, against the source: the
// writer leaves out the unreferenced definition and numbers the others by their output numbers.
template <class Source, class Target>
void ExpectRoundTrip(const Source& src, Target& dst) {
    TTempFolder dir;
    const Text name = dir.File("copy");
    ASSERT_TRUE(dst.FileOut(name, dst.Enthd.jwVer));
    Target back;
    ASSERT_TRUE(back.FileIn(name));
    EXPECT_EQ(back.Enthd.jwVer, 420);
    EXPECT_EQ(back.Enthd.BasePoint_x, dst.Enthd.BasePoint_x);
    EXPECT_EQ(back.Enthd.BasePoint_y, dst.Enthd.BasePoint_y);
    for (size_t g = 0; g < 16; ++g)
        EXPECT_EQ(back.EntLgrp[g].adScale, src.EntLgrp[g].adScale) << g;
    const auto number = [&](uint32_t n) { return src.ChangeBlockNo(n); };
    ExpectSameLists(src.Entities(), std::as_const(back).Entities(), number);
    ASSERT_EQ(back.BlockDefs().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const TEntJwwBlockDef& a = src.EntBlockDef[i];
        const TEntJwwBlockDef& b = back.EntBlockDef[i];
        EXPECT_EQ(b.nNumber, src.ChangeBlockNo(a.nNumber));
        EXPECT_EQ(b.att, a.att);
        EXPECT_EQ(b.strName, a.strName);
        ExpectSameLists(MemberLists(a), MemberLists(b), number);
    }
    EXPECT_EQ(back.EntBlockTreeN, src.EntBlockTreeN);
}

class RecordCopy : public ::testing::Test {
protected:
    void SetUp() override {
        InitJwwDefaults();
        t.P_JWS = &jws;
        t.P_JWW = &jww;
        t.P_JCF = &jcf;
    }

    TJwTrans t;
    TJwsData jws;
    TJwwData jww;
    TJcfData jcf;
};

TEST_F(RecordCopy, JwsToJcf) {
    FillBody(jws);
    jws.Enthd.BasePoint_x = 100;
    jws.Enthd.BasePoint_y = 50;
    jws.Enthd.jwVer = 230;
    jws.Enthd.Mx1 = 7;
    jcf.myMinWx = -3; // not the target's DataInit's: kept
    t.JWStoJCFobj();
    ExpectCopied(jws, jcf);
    EXPECT_EQ(jcf.Enthd.BasePoint_x, 100);
    EXPECT_EQ(jcf.Enthd.BasePoint_y, 50);
    EXPECT_EQ(jcf.Enthd.Mx1, 0); // no extents until they are computed
    EXPECT_EQ(jcf.Enthd.My2, 0);
    EXPECT_EQ(jcf.myMinWx, -3);
    FillBody(jws, false);
    t.JWStoJCFobj();
    ExpectRoundTrip(jws, jcf);
}

TEST_F(RecordCopy, JwwToJcf) {
    FillBody(jww);
    t.JWWtoJCFobj();
    ExpectCopied(jww, jcf);
    EXPECT_EQ(jcf.Enthd.BasePoint_x, 0);
    EXPECT_EQ(jcf.Enthd.BasePoint_y, 0);
    EXPECT_EQ(jcf.Enthd.Mx2, 0);
    FillBody(jww, false);
    t.JWWtoJCFobj();
    ExpectRoundTrip(jww, jcf);
}

TEST_F(RecordCopy, JwwToJws) {
    FillBody(jww);
    // Stale extents: the copy takes what the drawing last stored, without computing them.
    jww.myMinWx = -1;
    jww.myMinWy = -2;
    jww.myMaxWx = 3;
    jww.myMaxWy = 4;
    jws.DataDefaultSet(); // dmy fields set: emptied by the copy
    jws.Enthd.BasePoint_x = 9;
    t.JWWtoJWSobj();
    ExpectCopied(jww, jws);
    EXPECT_EQ(jws.Enthd.jwID, u"JwsData");
    EXPECT_EQ(jws.Enthd.BasePoint_x, 0);
    EXPECT_EQ(jws.Enthd.BasePoint_y, 0);
    EXPECT_EQ(jws.Enthd.Mx1, -1);
    EXPECT_EQ(jws.Enthd.My1, -2);
    EXPECT_EQ(jws.Enthd.Mx2, 3);
    EXPECT_EQ(jws.Enthd.My2, 4);
    EXPECT_EQ(jws.Enthd.dmy01, 0);
    EXPECT_EQ(jws.Enthd.dmy16, 0);
    FillBody(jww, false);
    t.JWWtoJWSobj();
    ExpectRoundTrip(jww, jws);
}

// The image mark of texts, top level and in definitions; dimension texts keep theirs.
TEST_F(RecordCopy, ImageMarkOfTexts) {
    FillBody(jww);
    t.JWWtoJCFobj();
    const Text want[] = {
        u"^@BMa.bmp,100,50", u"^@BM%TEMP%a.bmp,100,50", u"^@BMa.bmp,100,50",   u"^@BM",
        u"^@BMx.jpg,1",      u"^@BMx.jpg,1,2,3",        u"x^@BM%temp%a.bmp,1", u"部品",
    };
    for (const std::vector<TEntJwwMoji>* texts : {&jcf.EntMoji, &jcf.EntBlockDef[1].mMoji}) {
        ASSERT_EQ(texts->size(), std::size(want));
        for (size_t i = 0; i < std::size(want); ++i)
            EXPECT_EQ((*texts)[i].str, want[i]) << i;
    }
    EXPECT_EQ(jcf.EntSunpo[0].Moji.str, u"^@BM%temp%d,1");
}

// The tree and the marks are copied as they stand, not rebuilt: a stale tree stays stale.
TEST_F(RecordCopy, TreeAndMarksAreCopiedNotRebuilt) {
    FillBody(jws);
    jws.EntBlockTree[0].x = 12345;
    jws.EntBlockDef[2].ref_flag = true; // as if referenced
    jws.EntBlockDef[2].ref_no = 77;
    jws.EntBlockNum = 3;
    jws.BlockTreeState = TBlockTreeState::TooLarge;
    t.JWStoJCFobj();
    EXPECT_EQ(jcf.EntBlockTree[0].x, 12345);
    EXPECT_TRUE(jcf.EntBlockDef[2].ref_flag);
    EXPECT_EQ(jcf.EntBlockDef[2].ref_no, 77);
    EXPECT_EQ(jcf.EntBlockNum, 3);
    EXPECT_EQ(jcf.BlockTreeState, TBlockTreeState::TooLarge);
}

// The target is independent: changing it leaves the source as it was.
TEST_F(RecordCopy, TargetOwnsItsRecords) {
    FillBody(jww);
    t.JWWtoJWSobj();
    jws.EntLine[0].start_x = 777;
    jws.EntBlockDef[0].mLine[0].start_x = 777;
    jws.EntBlockDef[0].mNo.clear();
    EXPECT_EQ(jww.EntLine[0].start_x, 1);
    EXPECT_EQ(jww.EntBlockDef[0].mLine[0].start_x, 1);
    EXPECT_FALSE(jww.EntBlockDef[0].mNo.empty());
}

// A source whose group table is short gives scale 1.0 for the missing groups; counts past their
// arrays, or negative, copy only the records there are.
TEST_F(RecordCopy, ShortTablesAndCountsPastTheArrays) {
    FillBody(jww);
    jww.EntLgrp.resize(3);
    jww.EntLineN = 50;
    jww.EntEnkoN = -4;
    jww.Enthd.n1 = 1000;
    jww.EntBlockDefN = 9;
    jww.EntBlockTreeN = 1000;
    t.JWWtoJCFobj();
    ASSERT_EQ(jcf.EntLgrp.size(), 16u);
    EXPECT_EQ(jcf.EntLgrp[2].adScale, 2.0);
    for (size_t g = 3; g < 16; ++g)
        EXPECT_EQ(jcf.EntLgrp[g].adScale, 1.0) << g;
    EXPECT_EQ(jcf.EntLineN, 3);
    EXPECT_EQ(jcf.EntLine.size(), 3u);
    EXPECT_EQ(jcf.EntEnkoN, 0);
    EXPECT_TRUE(jcf.EntEnko.empty());
    EXPECT_EQ(jcf.Enthd.n1, static_cast<int32_t>(jww.EntNo.size()));
    EXPECT_EQ(jcf.EntBlockDefN, 4);
    EXPECT_EQ(jcf.EntBlockTreeN, static_cast<int32_t>(jww.EntBlockTree.size()));
}

} // namespace
} // namespace tarnuk
