/*
 * Checks writing a TJwsData to a .jws file, both in its exact bytes and by reading the file back.
 * The fixture holds a document with the defaults set, and its Add helpers keep arrays, counts and
 * lists in step. Write returns the file's bytes, and Reread returns a second document read from
 * the file, so what the writer cleans, clamps, splits or leaves out shows against the original.
 * Tests that add definitions call MakeBlockTree before writing, since the insertions decide which
 * definitions go out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "JwsFixture.h"
#include "core/SharedState.h"
#include "core/TextUtil.h"
#include "docs/JwsData.h"
#include "platform/FileSystem.h"

namespace tarnuk {
namespace {

using testing::InsertAt;
using testing::LineAt;
using testing::TempDir;

class JwsWrite : public ::testing::Test {
protected:
    void SetUp() override {
        InitJwwDefaults();
        // Gives the document its 16 layer groups; without them FileOut refuses to write.
        doc.DataDefaultSet();
    }

    // Uses EXPECT because GoogleTest's ASSERT macros return without a value, which a function
    // returning Bytes cannot do.
    Bytes Write(int32_t ver) {
        const Text name = dir.Name("out.jws");
        EXPECT_TRUE(doc.FileOut(name, ver));
        Bytes b;
        EXPECT_TRUE(ReadFileBytes(name, b));
        return b;
    }

    // The index put into EntNo is the count before the increment: the third line gets index 2. The
    // array, EntLineN, EntNo and n1 must grow together, since an entry that points outside its
    // array is not written.
    void AddLine(const TEntJwwLine& l) {
        doc.EntLine.push_back(l);
        doc.EntNo.push_back({EntTypeLine, doc.EntLineN++});
        ++doc.Enthd.n1;
    }
    void AddText(const TEntJwwMoji& m) {
        doc.EntMoji.push_back(m);
        doc.EntNo.push_back({EntTypeMoji, doc.EntMojiN++});
        ++doc.Enthd.n1;
    }
    void AddBlock(const TEntJwwBlock& b) {
        doc.EntBlock.push_back(b);
        doc.EntNo.push_back({EntTypeBlock, doc.EntBlockN++});
        ++doc.Enthd.n1;
    }
    void AddSunpo(const TEntJwwSunpo& s) {
        doc.EntSunpo.push_back(s);
        doc.EntNo.push_back({EntTypeSunpo, doc.EntSunpoN++});
        ++doc.Enthd.n1;
    }
    // Definitions have no entry in the creation-order list, only their array and two counts, which
    // are kept equal here.
    void AddDef(TEntJwwBlockDef d) {
        doc.EntBlockDef.push_back(std::move(d));
        doc.Enthd.n2 = ++doc.EntBlockDefN;
    }

    // The written version must lie between 230 and 700, or the read back fails. round.jws stays in
    // the folder, so a test can still compare its bytes.
    std::unique_ptr<TJwsData> Reread(int32_t ver) {
        const Text name = dir.Name("round.jws");
        EXPECT_TRUE(doc.FileOut(name, ver));
        auto back = std::make_unique<TJwsData>();
        EXPECT_TRUE(back->FileIn(name));
        return back;
    }

    TempDir dir;
    TJwsData doc;
};

TEntJwwMoji TextOf(const Text& str) {
    TEntJwwMoji m;
    m.att.nPenStyle = 1;
    m.att.nPenColor = 1;
    m.dSizeX = m.dSizeY = 2.5;
    m.str = str;
    m.start_x = 1;
    m.end_x = 5;
    return m;
}

// The bytes are the 452-byte header and two zero counts. The scale of layer group 3 sits at 220 +
// 3 * 8 = 244, and dmy06 at 348 + 5 * 4 = 368.
TEST_F(JwsWrite, EmptyDocumentIs456Bytes) {
    doc.Enthd.BasePoint_x = 1.5;
    doc.EntLgrp[3].adScale = 50;
    const Bytes b = Write(600);
    ASSERT_EQ(b.size(), 456u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 7), "JwsData");
    for (size_t i = 7; i < 200; ++i)
        ASSERT_EQ(b[i], '.') << i;
    int32_t ver;
    std::memcpy(&ver, &b[200], 4);
    EXPECT_EQ(ver, 600);
    double v;
    std::memcpy(&v, &b[204], 8);
    EXPECT_EQ(v, 1.5);
    std::memcpy(&v, &b[220 + 3 * 8], 8);
    EXPECT_EQ(v, 50);
    int32_t dmy;
    std::memcpy(&dmy, &b[348 + 5 * 4], 4);
    EXPECT_EQ(dmy, 6);
    std::memcpy(&v, &b[372], 8);
    EXPECT_EQ(v, 1.0);
    EXPECT_EQ(Bytes(b.begin() + 452, b.end()), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(doc.Enthd.jwID, u"JwsData");
}

TEST_F(JwsWrite, VersionsAreNormalised) {
    struct Case {
        int32_t in, out;
        size_t lineSize;
    };
    // Versions below 230 are raised to 230 and 300 becomes 351; the others here go out as given.
    // The bytes are checked directly because 800 is beyond what the reader accepts.
    for (const Case c : {Case{0, 230, 45}, Case{100, 230, 45}, Case{230, 230, 45},
                         Case{299, 299, 45}, Case{300, 351, 47}, Case{301, 301, 45},
                         Case{350, 350, 45}, Case{351, 351, 47}, Case{800, 800, 47}}) {
        doc.DataInit();
        doc.DataDefaultSet();
        AddLine(LineAt(0, 0, 1, 1));
        const Bytes b = Write(c.in);
        int32_t ver;
        std::memcpy(&ver, &b[200], 4);
        EXPECT_EQ(ver, c.out) << c.in;
        // count, new-class record (with the schema), the line, definition count
        uint16_t schema;
        std::memcpy(&schema, &b[456], 2);
        EXPECT_EQ(schema, static_cast<uint16_t>(c.out)) << c.in;
        // The 14 bytes are the marker, the schema and the name length at 2 bytes each, then the 8
        // letters of CDataSen. For 351 the sum is 452 + 2 + 14 + 47 + 2 = 517.
        EXPECT_EQ(b.size(), 452 + 2 + 14 + c.lineSize + 2) << c.in;
    }
}

// Classes and objects share one running index. CDataSen is 1, the first two lines are 2 and 3, and
// CDataMoji takes 4. A later line still refers to class 1 as 0x8001, stored low byte first.
TEST_F(JwsWrite, ClassTagsAndTheRunningIndex) {
    AddLine(LineAt(0, 0, 1, 0));
    AddLine(LineAt(0, 0, 2, 0));
    AddText(TextOf(u"a"));
    AddLine(LineAt(0, 0, 3, 0));
    const Bytes b = Write(351);
    size_t at = 452;
    auto expect = [&](const Bytes& want, const char* what) {
        ASSERT_LE(at + want.size(), b.size()) << what;
        EXPECT_EQ(Bytes(b.begin() + at, b.begin() + at + want.size()), want) << what;
        at += want.size();
    };
    expect({4, 0}, "count");
    Bytes sen = {0xFF, 0xFF, 0x5F, 0x01, 0x08, 0x00};
    for (char c : std::string("CDataSen"))
        sen.push_back(c);
    expect(sen, "new class CDataSen");
    at += 47;
    expect({0x01, 0x80}, "reference to class 1");
    at += 47;
    Bytes moji = {0xFF, 0xFF, 0x5F, 0x01, 0x09, 0x00};
    for (char c : std::string("CDataMoji"))
        moji.push_back(c);
    expect(moji, "new class CDataMoji");
    at += 83 + 1 + 2; // fixed part, empty font name, "a"
    expect({0x01, 0x80}, "reference to class 1 again");
    at += 47;
    expect({0, 0}, "definition count");
    EXPECT_EQ(at, b.size());
}

TEST_F(JwsWrite, InvalidEntriesAreNeitherCountedNorWritten) {
    AddLine(LineAt(0, 0, 1, 0));
    // Four entries that name no entity: kind 0, an index past the lines, a negative index, and
    // kind 9. With the next line the header claims 6 entities, yet the file must say 2.
    doc.EntNo.push_back({0, 0});
    doc.EntNo.push_back({EntTypeLine, 5});
    doc.EntNo.push_back({EntTypeLine, -1});
    doc.EntNo.push_back({9, 0});
    doc.Enthd.n1 += 4;
    AddLine(LineAt(0, 0, 2, 0));
    const Bytes b = Write(600);
    EXPECT_EQ(b[452], 2);
    // The second line refers to class 1: the skipped entries took no index.
    EXPECT_EQ(b[454 + 14 + 47], 0x01);
    EXPECT_EQ(b[454 + 14 + 47 + 1], 0x80);
    auto back = Reread(600);
    EXPECT_EQ(back->EntLineN, 2);
}

// Definition 40 is never inserted, so 41, inserted only by 40, stays out as well. 42 is inserted
// in the drawing and 43 inside 42, so these two are written. They are renumbered from 0 and the
// insertions follow: 42 becomes 0 and 43 becomes 1.
TEST_F(JwsWrite, OnlyReferencedDefinitionsAreWrittenRenumbered) {
    TEntJwwBlockDef d0, d1, d2, d3;
    d0.nNumber = 40;
    d0.strName = u"unused";
    d1.nNumber = 41;
    d1.strName = u"nested only in an unused one";
    d0.mBlock = {InsertAt(41, 0, 0)};
    d0.mBlockN = 1;
    d0.mNo = {{EntTypeBlock, 0}};
    d0.N = 1;
    d2.nNumber = 42;
    d2.strName = u"inserted";
    d2.mBlock = {InsertAt(43, 1, 1)};
    d2.mBlockN = 1;
    d2.mNo = {{EntTypeBlock, 0}};
    d2.N = 1;
    d3.nNumber = 43;
    d3.strName = u"nested";
    AddDef(d0);
    AddDef(d1);
    AddDef(d2);
    AddDef(d3);
    AddBlock(InsertAt(42, 5, 5));
    doc.MakeBlockTree();
    auto back = Reread(600);
    ASSERT_EQ(back->EntBlockDefN, 2);
    EXPECT_EQ(back->EntBlockDef[0].strName, u"inserted");
    EXPECT_EQ(back->EntBlockDef[0].nNumber, 0u);
    ASSERT_EQ(back->EntBlockDef[0].mBlockN, 1);
    EXPECT_EQ(back->EntBlockDef[0].mBlock[0].nNumber, 1u);
    EXPECT_EQ(back->EntBlockDef[1].strName, u"nested");
    EXPECT_EQ(back->EntBlockDef[1].nNumber, 1u);
    EXPECT_EQ(back->EntBlock[0].nNumber, 0u);
    EXPECT_EQ(back->EntBlockTreeN, 2);
}

// A definition's name is written cleaned, the codes that the removal joins too: the file read
// back binds its insertion to the cleaned name, and writing it again gives the same bytes.
TEST_F(JwsWrite, DefinitionNamesAreCleanedOnceForAll) {
    // In x^^mmy, taking out the inner ^m leaves x^my, whose ^m must go too. Stopping after one
    // pass would leave a code for the second write to remove, and the bytes would differ.
    for (const Text& name : {Text(u"l^mel4"), Text(u"x^^mmy"), Text(u"\\\\nn")}) {
        doc.DataInit();
        doc.DataDefaultSet();
        TEntJwwBlockDef d;
        d.nNumber = 1;
        d.strName = name;
        AddDef(d);
        AddBlock(InsertAt(1, 0, 0));
        doc.MakeBlockTree();
        auto back = Reread(600);
        ASSERT_EQ(back->EntBlockDefN, 1);
        EXPECT_EQ(back->EntBlockDef[0].strName, StripLineCodes(name));
        ASSERT_EQ(back->EntBlockTreeN, 1);
        EXPECT_EQ(back->EntBlockTree[0].defno, 0);
        Bytes first, again;
        ASSERT_TRUE(ReadFileBytes(dir.Name("round.jws"), first));
        ASSERT_TRUE(back->FileOut(dir.Name("again.jws"), 600));
        ASSERT_TRUE(ReadFileBytes(dir.Name("again.jws"), again));
        EXPECT_EQ(again, first);
    }
}

TEST_F(JwsWrite, DefinitionCountMatchesTheDefinitionsWritten) {
    TEntJwwBlockDef d;
    d.nNumber = 1;
    AddDef(d);
    AddBlock(InsertAt(1, 0, 0));
    doc.MakeBlockTree();
    // If the header's 5 were written, the reader would look for four more definitions and fail.
    doc.Enthd.n2 = 5;    // a header that claims more definitions than exist
    doc.EntBlockNum = 3; // and a stale referenced count
    auto back = Reread(600);
    EXPECT_EQ(back->EntBlockDefN, 1);
    // Nothing follows the definition section.
    Bytes b;
    ASSERT_TRUE(ReadFileBytes(dir.Name("round.jws"), b));
    TJwsData again;
    ASSERT_TRUE(again.FileIn(dir.Name("round.jws")));
}

// Setting bSxfMode brings in two lines and four points besides the dimension's own line and text.
// Kt2 gets pen style 100, a code and a scale, so it can be told from the other points.
TEntJwwSunpo SxfDimension() {
    TEntJwwSunpo s;
    s.att.nPenStyle = 1;
    s.att.nPenColor = 1;
    s.Sen = LineAt(0, 0, 100, 0);
    s.Moji = TextOf(u"100");
    s.bSxfMode = 1;
    s.Ho1 = LineAt(0, -5, 0, 0);
    s.Ho2 = LineAt(100, -5, 100, 0);
    for (TEntJwwTen* t : {&s.Te1, &s.Te2, &s.Kt1, &s.Kt2}) {
        t->att.nPenStyle = 1;
        t->att.nPenColor = 1;
    }
    s.Te2.start_x = 100;
    s.Kt2.att.nPenStyle = 100;
    s.Kt2.nCode = 3;
    s.Kt2.dBairitsu = 2;
    return s;
}

// Splitting needs a document of at least 420, a target below 420 and bSxfMode set. The dimension
// then becomes 1 + 2 + 4 = 7 entities: itself, its two lines and its four points, with Kt2 last.
TEST_F(JwsWrite, SxfDimensionsAreSplitBelow420) {
    doc.Enthd.jwVer = 420;
    AddSunpo(SxfDimension());
    auto old = Reread(351);
    EXPECT_EQ(old->Enthd.n1, 7);
    EXPECT_EQ(old->EntSunpoN, 1);
    EXPECT_EQ(old->EntLineN, 2);
    EXPECT_EQ(old->EntTenN, 4);
    EXPECT_EQ(old->EntLine[1].start_x, 100);
    EXPECT_EQ(old->EntTen[0].bKariten, 0u);
    // The split marks the last two points with bKariten, which SxfDimension does not set.
    EXPECT_EQ(old->EntTen[2].bKariten, 1u);
    EXPECT_EQ(old->EntTen[3].bKariten, 1u);
    EXPECT_EQ(old->EntTen[3].nCode, 3u);
    const TEntJwwNo order[7] = {{5, 0}, {1, 0}, {1, 1}, {3, 0}, {3, 1}, {3, 2}, {3, 3}};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(old->EntNo[i], order[i]);

    auto now = Reread(420);
    EXPECT_EQ(now->Enthd.n1, 1);
    EXPECT_EQ(now->EntSunpo[0].Ho2.start_x, 100);
    EXPECT_EQ(now->EntSunpo[0].Kt2.nCode, 3u);

    // A document older than 420, or a dimension without SXF parts, is never split.
    doc.Enthd.jwVer = 351;
    EXPECT_EQ(Reread(351)->Enthd.n1, 1);
    doc.Enthd.jwVer = 600;
    doc.EntSunpo[0].bSxfMode = 0;
    EXPECT_EQ(Reread(351)->Enthd.n1, 1);
}

TEST_F(JwsWrite, TextSizesAreClamped) {
    struct Case {
        double in, out;
    };
    // The size written is the magnitude, held between 1e-10 and 1e10: -5 gives 5 and 0 gives
    // 1e-10. dSizeY gets the opposite sign and must come out the same.
    for (const Case c :
         {Case{0, 1e-10}, Case{-5, 5}, Case{1e12, 1e10}, Case{2.5, 2.5}, Case{-1e-20, 1e-10}}) {
        doc.DataInit();
        doc.DataDefaultSet();
        TEntJwwMoji m = TextOf(u"x");
        m.dSizeX = c.in;
        m.dSizeY = -c.in;
        AddText(m);
        auto back = Reread(600);
        EXPECT_EQ(back->EntMoji[0].dSizeX, c.out) << c.in;
        EXPECT_EQ(back->EntMoji[0].dSizeY, c.out) << c.in;
        EXPECT_EQ(doc.EntMoji[0].dSizeX, c.in); // the document keeps its values
    }
}

TEST_F(JwsWrite, TextsAreCleanedAndPassTheOutputOptions) {
    struct Case {
        int32_t opt;
        Text in;
        Text text;
        Text dimText;
    };
    // Bit 0x08 takes %temp% out of an image path, and bit 0x01 cuts the path down to the file
    // name, but only when a comma follows. Neither touches the text of a dimension, while line
    // codes are removed from both. A lone line break becomes one space, and an empty text stays
    // empty.
    const Text image = u"^@BM%temp%\\sub\\pic.jpg,0,0,10,10";
    const Case cases[] = {
        {0x09, image, u"^@BMpic.jpg,0,0,10,10", image},
        {0x08, image, u"^@BM\\sub\\pic.jpg,0,0,10,10", image},
        {0x01, u"^@BM/a/b/c.png,5", u"^@BMc.png,5", u"^@BM/a/b/c.png,5"},
        {0x01, u"^@BM/a/b/c.png", u"^@BM/a/b/c.png", u"^@BM/a/b/c.png"},
        {0x00, u"A^mB", u"AB", u"AB"},
        {0x00, u"A\\nB", u"AB", u"AB"},
        {0x00, u"A^^mmB", u"AB", u"AB"}, // a code that the removal joins goes too
        {0x00, u"\n", u" ", u" "},
        {0x00, u"", u"", u""},
        {0x10, u"%%name", u"%%name", u"%%name"}, // text variables are off
    };
    for (const auto& c : cases) {
        doc.DataInit();
        doc.DataDefaultSet();
        AddText(TextOf(c.in));
        TEntJwwSunpo s = SxfDimension();
        s.Moji.str = c.in;
        AddSunpo(s);
        doc.SetFileOutOption(c.opt);
        auto back = Reread(600);
        EXPECT_EQ(back->EntMoji[0].str, c.text) << c.opt;
        EXPECT_EQ(back->EntSunpo[0].Moji.str, c.dimText) << c.opt;
        EXPECT_EQ(doc.EntMoji[0].str, c.in);
    }
}

TEST_F(JwsWrite, TextVariablesAreExpandedWhenSwitchedOn) {
    TextVarEnabled = 1;
    TextVarList = {{u"%%name", u"値^m"}};
    TextVarCount = 1;
    AddText(TextOf(u"%%name"));
    TEntJwwSunpo s = SxfDimension();
    s.Moji.str = u"%%name";
    AddSunpo(s);
    doc.SetFileOutOption(0x10);
    auto back = Reread(600);
    // The value is inserted after the cleaning, as the list holds it.
    EXPECT_EQ(back->EntMoji[0].str, u"値^m");
    EXPECT_EQ(back->EntSunpo[0].Moji.str, u"値^m");
    // The text variables are shared by the whole process, so they are put back for the tests that
    // follow.
    InitJwwDefaults();
}

// Option 0x20 stores strings as UTF-16. Without it a character that the code page lacks becomes a
// question mark, and the emoji, though two UTF-16 units, gives only one.
TEST_F(JwsWrite, Utf16OptionKeepsCharactersOutsideTheCodePage) {
    const Text text = u"\u00E9\U0001F600部品";
    AddText(TextOf(text));
    TEntJwwBlockDef d;
    d.nNumber = 1;
    d.strName = u"\u00E9";
    AddDef(d);
    AddBlock(InsertAt(1, 0, 0));
    doc.MakeBlockTree();
    doc.SetFileOutOption(0x20);
    auto back = Reread(600);
    EXPECT_EQ(back->EntMoji[0].str, text);
    EXPECT_EQ(back->EntBlockDef[0].strName, u"\u00E9");
    EXPECT_TRUE(back->MojiEncode);
    doc.SetFileOutOption(0);
    EXPECT_EQ(Reread(600)->EntMoji[0].str, u"??部品");
}

TEST_F(JwsWrite, EveryKindRoundTripsInEveryForm) {
    TEntJwwEnko arc;
    arc.att = {3, 2, 5, 20, 1, 2, 0x100};
    arc.start_x = 1;
    arc.dHankei = 2;
    arc.radEnkoKaku = 1.5;
    arc.dHenpeiRitsu = 0.5;
    doc.EntEnko.push_back(arc);
    doc.EntNo.push_back({EntTypeEnko, doc.EntEnkoN++});
    TEntJwwTen pt;
    pt.att = {0, 100, 3, 0, 0, 0, 0};
    pt.nCode = 4;
    pt.radKaitenKaku = 0.5;
    pt.dBairitsu = 3;
    doc.EntTen.push_back(pt);
    doc.EntNo.push_back({EntTypeTen, doc.EntTenN++});
    TEntJwwSolid solid;
    solid.att = {0, 1, 10, 0, 0, 0, 0};
    solid.Color = 0xABCDEF;
    solid.DPoint3_y = 9;
    doc.EntSolid.push_back(solid);
    doc.EntNo.push_back({EntTypeSolid, doc.EntSolidN++});
    // The three entities above were added by hand without touching n1, so it is set here; AddText
    // and AddLine then bring it to 5.
    doc.Enthd.n1 = 3;
    AddText(TextOf(u"文字"));
    AddLine(LineAt(-1, -2, 3, 4));
    for (int32_t ver : {230, 350, 351, 420, 600, 700}) {
        auto back = Reread(ver);
        ASSERT_EQ(back->Enthd.n1, 5) << ver;
        EXPECT_EQ(back->EntEnko[0].dHenpeiRitsu, 0.5);
        // Files below 351 do not keep the pen width, so 20 comes back as 0.
        EXPECT_EQ(back->EntEnko[0].att.nPenWidth, ver >= 351 ? 20 : 0);
        EXPECT_EQ(back->EntTen[0].nCode, 4u);
        EXPECT_EQ(back->EntSolid[0].Color, 0xABCDEFu);
        EXPECT_EQ(back->EntMoji[0].str, u"文字");
        EXPECT_EQ(back->EntLine[0], LineAt(-1, -2, 3, 4));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(back->EntNo[i], doc.EntNo[i]);
    }
}

// A failed write must leave the target as it was: absent, holding its old bytes, or still a
// folder.
TEST_F(JwsWrite, FailuresLeaveNoFileAndKeepAnEarlierOne) {
    TJwsData d;
    EXPECT_FALSE(d.FileOut(dir.Name("no-groups.jws"), 600)); // fewer than 16 layer groups
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "no-groups.jws"));

    const Text existing = dir.Write("keep.jws", Bytes{1, 2, 3});
    EXPECT_FALSE(d.FileOut(existing, 600));
    Bytes b;
    ASSERT_TRUE(ReadFileBytes(existing, b));
    EXPECT_EQ(b, (Bytes{1, 2, 3}));

    EXPECT_FALSE(doc.FileOut(dir.Name("missing/folder/x.jws"), 600));
    std::filesystem::create_directory(dir.Path() / "folder.jws");
    EXPECT_FALSE(doc.FileOut(dir.Name("folder.jws"), 600));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "folder.jws"));

    // A creation-order list shorter than its count.
    doc.Enthd.n1 = 3;
    EXPECT_FALSE(doc.FileOut(existing, 600));
    ASSERT_TRUE(ReadFileBytes(existing, b));
    EXPECT_EQ(b, (Bytes{1, 2, 3}));
    // Only our own file is in the folder: no temporaries left behind.
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 2u);

    // With the count right again the same document writes over keep.jws, replacing its 3 bytes
    // with the 456 of an empty document.
    doc.Enthd.n1 = 0;
    EXPECT_TRUE(doc.FileOut(existing, 600));
    ASSERT_TRUE(ReadFileBytes(existing, b));
    EXPECT_EQ(b.size(), 456u);
}

} // namespace
} // namespace tarnuk
