// The batch's road of a .jws file: what it writes is what reading the file whole, giving every
// record the curve attribute and writing it gives, though the road lays out no block tree.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ConvertFixture.h"
#include "convert/CurveAttribute.h"
#include "convert/JwTrans.h"
#include "convert/SymbolFileRoad.h"
#include "core/Files.h"
#include "core/SharedState.h"
#include "docs/ArchiveRecords.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"
#include "docs/JwsFixture.h"

namespace tarnuk {
namespace {

using testing::Att;
using testing::ExpectSameBytes;
using testing::InsertAt;
using testing::LineAt;
using testing::PointAt;

TEntJwwBlockDef Definition(uint32_t number, std::vector<uint32_t> inserts) {
    TEntJwwBlockDef d;
    d.nNumber = number;
    d.strName = u"部品" + Text(1, static_cast<char16_t>(u'0' + number));
    d.mLine = {LineAt(0, 0, number, 1)};
    d.mLineN = 1;
    d.mNo = {{EntTypeLine, 0}};
    for (uint32_t n : inserts) {
        d.mNo.push_back({EntTypeBlock, d.mBlockN});
        d.mBlock.push_back(InsertAt(n, 1, 2, 0.5, 0.5, 0.3));
        ++d.mBlockN;
    }
    d.N = static_cast<int32_t>(d.mNo.size());
    return d;
}

// A figure of lines and insertions of nested definitions: one unreferenced, one holding
// itself, and, when `huge`, a nesting of 2^40 instances that no tree can lay out.
Text WriteSource(const testing::TempDir& dir, bool huge) {
    TJwsData doc;
    doc.DataDefaultSet();
    for (int i = 0; i < 20; ++i) {
        doc.EntLine.push_back(LineAt(i, 0, i, 5));
        doc.EntNo.push_back({EntTypeLine, doc.EntLineN++});
        doc.EntBlock.push_back(InsertAt(1 + i % 3, i, 10, 1, 1, i * 0.1));
        doc.EntNo.push_back({EntTypeBlock, doc.EntBlockN++});
    }
    doc.EntBlockDef = {Definition(1, {2, 2}), Definition(2, {3}), Definition(3, {}),
                       Definition(4, {1}), Definition(5, {5})};
    doc.EntBlock.push_back(InsertAt(5, 0, 0));
    doc.EntNo.push_back({EntTypeBlock, doc.EntBlockN++});
    if (huge) {
        for (uint32_t i = 0; i < 40; ++i)
            doc.EntBlockDef.push_back(
                Definition(100 + i, i + 1 < 40 ? std::vector<uint32_t>{101 + i, 101 + i}
                                               : std::vector<uint32_t>{}));
        doc.EntBlock.push_back(InsertAt(100, 0, 0));
        doc.EntNo.push_back({EntTypeBlock, doc.EntBlockN++});
    }
    doc.EntBlockDefN = doc.Enthd.n2 = static_cast<int32_t>(doc.EntBlockDef.size());
    doc.Enthd.n1 = static_cast<int32_t>(doc.EntNo.size());
    doc.MakeBlockTree();
    doc.SetFileOutOption(32);
    const Text name = dir.Name(huge ? "huge.jws" : "figure.jws");
    EXPECT_TRUE(doc.FileOut(name, 600));
    return name;
}

TEST(SymbolFileRoad, WritesWhatTheWholeReadingWrites) {
    InitJwwDefaults();
    testing::TempDir dir;
    for (const bool huge : {false, true}) {
        SCOPED_TRACE(huge ? "a tree too large" : "a tree that fits");
        const Text src = WriteSource(dir, huge);
        TJwsData whole;
        const bool read = whole.FileIn(src);
        EXPECT_EQ(read, !huge);
        EXPECT_EQ(whole.BlockTreeState == TBlockTreeState::TooLarge, huge);
        if (read) {
            EXPECT_GT(whole.EntBlockTreeN, 0);
            SetCurveAttribute(whole);
            whole.SetFileOutOption(whole.MojiEncode ? 32 : 0);
            ASSERT_TRUE(whole.FileOut(dir.Name("expected.jws"), whole.Enthd.jwVer));
        }

        TJwsData jws;
        TJwkData jwk;
        TJwTrans trans;
        const Text dst = dir.Name(huge ? "huge-out.jws" : "out.jws");
        EXPECT_EQ(ConvertSymbolFile(jws, jwk, trans, src, dst), read);
        EXPECT_TRUE(jws.BlockTreeLaidOut());
        if (read) {
            EXPECT_EQ(testing::FileBytes(dst), testing::FileBytes(dir.Name("expected.jws")));
            // What it wrote reads back, into the document the road read without nodes, with its
            // whole tree.
            ASSERT_TRUE(jws.FileIn(dst));
            EXPECT_TRUE(jws.BlockTreeLaidOut());
            EXPECT_EQ(jws.EntBlockTreeN, whole.EntBlockTreeN);
        }
    }
}

// An old symbol file of seven entities that its conversion keeps.
Text WriteSevenKeptJwk(const testing::TempDir& dir, const std::string& name) {
    TJwkData source;
    source.DataDefaultSet();
    AddSevenKept(source);
    const Text file = dir.Name(name);
    EXPECT_TRUE(source.FileOut(file));
    return file;
}

// An old symbol file whose scale text overflows single precision ("1E39" would be infinite)
// converts as at scale 1, every entity kept.
TEST(SymbolFileRoad, AnOldSymbolFileWithAScaleBeyondSinglePrecisionConvertsWhole) {
    InitJwcDefaults();
    InitJwwDefaults();
    testing::TempDir dir;
    const Text plain = WriteSevenKeptJwk(dir, "plain.jwk");
    // The header line ends in ",1" and a zero byte within its 200-byte block, blanks after it.
    Bytes bytes = testing::FileBytes(plain);
    constexpr std::string_view kEnd(",1\0", 3);
    const auto at = std::search(bytes.begin() + 198, bytes.begin() + 398, kEnd.begin(), kEnd.end());
    ASSERT_NE(at, bytes.begin() + 398);
    constexpr std::string_view kHuge(",1E39\0", 6);
    std::copy(kHuge.begin(), kHuge.end(), at);
    const Text huge = dir.Write("huge.jwk", bytes);

    TJwsData jws;
    TJwkData jwk;
    TJwTrans trans;
    ASSERT_TRUE(ConvertSymbolFile(jws, jwk, trans, plain, dir.Name("plain.jws")));
    ASSERT_TRUE(ConvertSymbolFile(jws, jwk, trans, huge, dir.Name("huge.jws")));
    EXPECT_EQ(testing::FileBytes(dir.Name("huge.jws")), testing::FileBytes(dir.Name("plain.jws")));
    TJwsData back;
    ASSERT_TRUE(back.FileIn(dir.Name("huge.jws")));
    EXPECT_EQ(back.Entities().noN, 7);
}

// ---- the streamed road beside the plain one

using testing::StreamBuilder;
using testing::TextAt;

TEntJwwSolid SolidAt(double x, bool filled) {
    return TEntJwwSolid{Att(8, 1, filled ? 10 : 3), x, 2, x + 3, 4, x + 5, 6, x + 7, 8,
                        filled ? 0x123456u : 0u};
}

TEntJwwSunpo DimensionAt(double x) {
    TEntJwwSunpo d;
    d.att = Att(7);
    d.Sen = TEntJwwLine{Att(7), x, -10, x + 100, -10};
    d.Moji = TextAt(5, x + 45, u"100");
    d.bSxfMode = 2;
    d.Ho1 = TEntJwwLine{Att(7), x, 0, x, -12};
    d.Ho2 = TEntJwwLine{Att(7), x + 100, 0, x + 100, -12};
    d.Te1 = PointAt(4, x + 1, true);
    d.Te2 = PointAt(4, x + 2, true);
    d.Kt1 = PointAt(4, x + 3, false);
    d.Kt2 = PointAt(4, x + 4, true);
    return d;
}

// Every kind of record at top level and in definitions: a line whose pen is downgraded below
// 420, an arc, a plain point and a marker, a text with a line code, a dimension with its SXF
// parts, solids with and without a fill colour, and insertions of a nesting of two definitions
// and of a definition that inserts itself.
void FillEveryKind(TJwsData& d) {
    d.DataDefaultSet();
    const auto add = [&](int32_t kind, int32_t& count) {
        d.EntNo.push_back({kind, count++});
        ++d.Enthd.n1;
    };
    d.EntLine.push_back(TEntJwwLine{Att(1, 40, 120), 1, 2, 3, 4});
    add(EntTypeLine, d.EntLineN);
    TEntJwwEnko arc;
    arc.att = Att(2);
    arc.start_x = 5;
    arc.dHankei = 7;
    arc.radEnkoKaku = 1.5;
    arc.dHenpeiRitsu = 0.75;
    d.EntEnko.push_back(arc);
    add(EntTypeEnko, d.EntEnkoN);
    d.EntTen.push_back(PointAt(4, 8, false));
    add(EntTypeTen, d.EntTenN);
    d.EntTen.push_back(PointAt(4, 9, true));
    add(EntTypeTen, d.EntTenN);
    d.EntMoji.push_back(TextAt(5, 11, u"曲線^m属性の見本"));
    add(EntTypeMoji, d.EntMojiN);
    d.EntSunpo.push_back(DimensionAt(0));
    add(EntTypeSunpo, d.EntSunpoN);
    d.EntSolid.push_back(SolidAt(1, true));
    add(EntTypeSolid, d.EntSolidN);
    d.EntSolid.push_back(SolidAt(2, false));
    add(EntTypeSolid, d.EntSolidN);
    d.EntBlock.push_back(InsertAt(1, 20, 30, 1.5, 2, 0.25));
    add(EntTypeBlock, d.EntBlockN);
    d.EntBlock.push_back(InsertAt(3, 40, 30));
    add(EntTypeBlock, d.EntBlockN);
    d.EntLine.push_back(LineAt(9, 8, 7, 6));
    add(EntTypeLine, d.EntLineN);

    TEntJwwBlockDef outer = Definition(1, {2});
    outer.att = Att(13);
    outer.mMoji = {TextAt(5, 3, u"部品の文字")};
    outer.mMojiN = 1;
    outer.mTen = {PointAt(4, 5, true), PointAt(4, 6, false)};
    outer.mTenN = 2;
    outer.mSunpo = {DimensionAt(50)};
    outer.mSunpoN = 1;
    outer.mSolid = {SolidAt(3, true)};
    outer.mSolidN = 1;
    outer.mNo.insert(
        outer.mNo.end(),
        {{EntTypeMoji, 0}, {EntTypeTen, 0}, {EntTypeTen, 1}, {EntTypeSunpo, 0}, {EntTypeSolid, 0}});
    outer.N = static_cast<int32_t>(outer.mNo.size());
    d.EntBlockDef = {outer, Definition(2, {}), Definition(3, {3})};
    d.EntBlockDefN = d.Enthd.n2 = 3;
    d.MakeBlockTree();
}

// The every-kind document as our writer writes it at `ver` with output options `opt`; a file of
// version 300 is laid out as one of 350 (both before the pen width) with 300 in its header.
Bytes EveryKindFile(int32_t ver, int32_t opt) {
    TJwsData d;
    FillEveryKind(d);
    d.SetFileOutOption(opt);
    Bytes bytes = WrittenBytes(d, ver == 300 ? 350 : ver);
    if (ver == 300) std::copy_n(reinterpret_cast<const uint8_t*>(&ver), 4, bytes.begin() + 200);
    return bytes;
}

// A record of each kind at top level (the dimension's text standing for a text of its own),
// strings in UTF-16, and a definition that inserts another: small enough to be cut everywhere.
// A read that fails leaves the arrays of the kinds it met with room for a thousand records,
// so the large record comes last.
Bytes SmallEveryKindFile() {
    TJwsData d;
    d.DataDefaultSet();
    const auto add = [&](int32_t kind, int32_t& count) {
        d.EntNo.push_back({kind, count++});
        ++d.Enthd.n1;
    };
    d.EntLine.push_back(LineAt(1, 2, 3, 4));
    add(EntTypeLine, d.EntLineN);
    TEntJwwEnko arc;
    arc.att = Att(2);
    arc.dHankei = 7;
    d.EntEnko.push_back(arc);
    add(EntTypeEnko, d.EntEnkoN);
    d.EntTen.push_back(PointAt(4, 9, true));
    add(EntTypeTen, d.EntTenN);
    d.EntSolid.push_back(SolidAt(1, true));
    add(EntTypeSolid, d.EntSolidN);
    d.EntBlock.push_back(InsertAt(1, 20, 30));
    add(EntTypeBlock, d.EntBlockN);
    TEntJwwSunpo dim = DimensionAt(0);
    dim.Moji.strFontName = u"ゴ";
    dim.Te2 = dim.Kt1 = dim.Kt2 = PointAt(4, 2, false);
    d.EntSunpo.push_back(dim);
    add(EntTypeSunpo, d.EntSunpoN);
    d.EntBlockDef = {Definition(1, {2}), Definition(2, {})};
    d.EntBlockDefN = d.Enthd.n2 = 2;
    d.MakeBlockTree();
    d.SetFileOutOption(FileOutOptUnicode);
    return WrittenBytes(d, 420);
}

// Figure texts in the code page; the file's only UTF-16 string is a member of a definition,
// which comes after the figure.
Bytes UnicodeOnlyInADefinition() {
    StreamBuilder s(600);
    s.Count(3);
    s.Text_(TextAt(5, 0, u"図形の文字"));
    s.Block(InsertAt(5, 1, 1));
    s.Text_(TextAt(5, 2, u"二つ目"));
    s.Count(1);
    s.BlockDef(5, u"部品", 1);
    s.Text_(TextAt(5, 3, u"定義の文字"), FileOutOptUnicode);
    return s.File();
}

// Three pieces and a few objects more. The first piece holds lines only, every other class
// first appears in the second; tags that select no class stand at the pieces' borders and
// between them.
Bytes SeveralPieces() {
    constexpr int32_t kPiece = TFigurePieces::kObjects;
    constexpr int32_t kObjects = 3 * kPiece + 7;
    StreamBuilder s(700);
    s.Count(kObjects);
    for (int32_t i = 0; i < kObjects; ++i) {
        if (i % kPiece == 0 || i % kPiece == kPiece - 1 || i == 1500) {
            s.W().Put<uint16_t>(0x0001); // below 0x8000
            s.W().Put<uint16_t>(0x8002); // the first object's index
            s.W().Put<uint16_t>(0x7FFF); // long form of an index no class has
            s.W().Put<uint32_t>(0x80000000u + 5000000u);
        }
        const double x = i;
        switch (i < kPiece + 10 ? 0 : i % 8) {
        case 0:
            s.Line(LineAt(x, 0, x, 1));
            break;
        case 1: {
            TEntJwwEnko arc;
            arc.att = Att(2);
            arc.start_x = x;
            arc.dHankei = 1;
            arc.dHenpeiRitsu = 1;
            arc.bZenEnFlg = 1;
            s.Arc(arc);
            break;
        }
        case 2:
            s.Point(PointAt(4, x, i % 16 == 2));
            break;
        case 3:
            s.Text_(TextAt(5, x, u"片" + Text(1, static_cast<char16_t>(u'a' + i % 26))));
            break;
        case 4:
            s.Solid(SolidAt(x, i % 16 == 4));
            break;
        case 5:
            s.Block(InsertAt(1 + (i / 8) % 2, x, 0));
            break;
        default:
            s.Line(LineAt(0, x, 1, x));
            break;
        }
    }
    s.Count(2);
    s.BlockDef(1, u"一", 1);
    s.Line(LineAt(0, 0, 1, 1));
    s.BlockDef(2, u"二", 2);
    s.Text_(TextAt(5, 0, u"二の文字"));
    s.Block(InsertAt(1, 0, 0));
    return s.File();
}

// 70000 lines, then the text class (its index past the short references' range, so that the
// second text refers to it in the long form) and an insertion: the entity count in its long form.
const Bytes& LongCount() {
    static const Bytes file = [] {
        constexpr int32_t kLines = 70000;
        StreamBuilder s(600);
        s.Count(kLines + 3);
        for (int32_t i = 0; i < kLines; ++i)
            s.Line(LineAt(i, 0, i, 1));
        s.Text_(TextAt(5, 1, u"長い"));
        s.Text_(TextAt(5, 2, u"一覧"));
        s.Block(InsertAt(1, 0, 0));
        s.Count(1);
        s.BlockDef(1, u"部品", 1);
        s.Line(LineAt(0, 0, 1, 1));
        return s.File();
    }();
    return file;
}

// Insertions of: a definition that inserts another, a definition that inserts itself, a
// number no definition carries, a number two definitions carry (the first is the one); and
// definitions no insertion reaches, one of them reached only from the other.
Bytes OddNesting() {
    StreamBuilder s(420);
    s.Count(7);
    s.Block(InsertAt(10, 0, 0));
    s.Block(InsertAt(30, 5, 5, 2, 2, 0.5));
    s.Block(InsertAt(99, 1, 1));
    s.Block(InsertAt(40, 2, 2));
    s.Line(LineAt(0, 0, 1, 1));
    s.Block(InsertAt(20, 3, 3, -1, 1));
    s.Line(LineAt(1, 1, 2, 2));
    s.Count(7);
    s.BlockDef(50, u"誰も挿さない", 2);
    s.Line(LineAt(0, 0, 5, 0));
    s.Block(InsertAt(60, 0, 0));
    s.BlockDef(10, u"外", 2);
    s.Line(LineAt(0, 0, 1, 0));
    s.Block(InsertAt(20, 1, 0));
    s.BlockDef(20, u"内", 1);
    s.Line(LineAt(0, 0, 0, 1));
    s.BlockDef(30, u"自分", 2);
    s.Line(LineAt(0, 0, 2, 0));
    s.Block(InsertAt(30, 1, 1));
    s.BlockDef(40, u"先の40", 1);
    s.Line(LineAt(0, 0, 3, 0));
    s.BlockDef(40, u"後の40", 2);
    s.Line(LineAt(0, 0, 4, 0));
    s.Line(LineAt(0, 0, 4, 4));
    s.BlockDef(60, u"50からだけ", 1);
    s.Line(LineAt(0, 0, 6, 0));
    return s.File();
}

// Forty definitions each inserting the next twice: 2^40 instances, past the tree's limits.
Bytes TreePastTheLimits() {
    StreamBuilder s(600);
    s.Count(2);
    s.Line(LineAt(0, 0, 1, 1));
    s.Block(InsertAt(100, 0, 0));
    s.Count(40);
    for (uint32_t i = 0; i < 40; ++i) {
        s.BlockDef(100 + i, u"段", i + 1 < 40 ? 3 : 1);
        s.Line(LineAt(0, 0, i, 1));
        if (i + 1 < 40) {
            s.Block(InsertAt(101 + i, 0, 0));
            s.Block(InsertAt(101 + i, 1, 0));
        }
    }
    return s.File();
}

// No figure, definitions only (one inserting the other): nothing reaches them.
Bytes DefinitionsOnly() {
    StreamBuilder s(351);
    s.Count(0);
    s.Count(2);
    s.BlockDef(1, u"一", 2);
    s.Line(LineAt(0, 0, 1, 1));
    s.Block(InsertAt(2, 0, 0));
    s.BlockDef(2, u"二", 1);
    s.Text_(TextAt(5, 0, u"文字"), FileOutOptUnicode);
    return s.File();
}

struct TRoadRun {
    bool result = false;
    bool written = false;
    Bytes bytes;
    Text curFileName;
};

TRoadRun RunRoad(const Text& src, const Text& dst, TRoadPath path) {
    TJwsData jws;
    TJwkData jwk;
    TJwTrans trans;
    CurFileName = u"before";
    TRoadRun run;
    run.result = ConvertSymbolFile(jws, jwk, trans, src, dst, path);
    run.curFileName = CurFileName;
    run.written = FileThere(dst);
    if (run.written) run.bytes = testing::FileBytes(dst);
    std::error_code ec;
    std::filesystem::remove(ToPath(dst), ec);
    return run;
}

// Both roads on src: the same result, the same file or none, the same file name left behind.
void ExpectSameRoads(const testing::TempDir& dir, const Text& src, bool reads) {
    const TRoadRun streamed = RunRoad(src, dir.Name("streamed.jws"), TRoadPath::Streamed);
    const TRoadRun plain = RunRoad(src, dir.Name("plain.jws"), TRoadPath::Plain);
    EXPECT_EQ(streamed.result, reads);
    EXPECT_EQ(plain.result, reads);
    EXPECT_EQ(streamed.written, reads);
    EXPECT_EQ(plain.written, reads);
    EXPECT_EQ(streamed.curFileName, plain.curFileName);
    ExpectSameBytes(streamed.bytes, plain.bytes);
}

struct TSourceCase {
    std::string name;
    std::function<Bytes()> file;
    bool reads;
};

std::vector<TSourceCase> SourceCases() {
    std::vector<TSourceCase> cases;
    for (const int32_t ver : {230, 300, 350, 351, 419, 420, 600, 700})
        for (const int32_t opt : {0, FileOutOptUnicode})
            cases.push_back({"every kind, version " + std::to_string(ver) +
                                 (opt != 0 ? ", UTF-16" : ", code page"),
                             [=] { return EveryKindFile(ver, opt); }, true});
    cases.push_back({"UTF-16 only inside a definition", UnicodeOnlyInADefinition, true});
    cases.push_back({"several pieces", SeveralPieces, true});
    cases.push_back({"the long entity count", [] { return LongCount(); }, true});
    cases.push_back({"odd nesting", OddNesting, true});
    cases.push_back({"a tree past the limits", TreePastTheLimits, false});
    cases.push_back({"definitions only", DefinitionsOnly, true});
    cases.push_back({"bytes after the definitions",
                     [] {
                         Bytes b = EveryKindFile(600, FileOutOptUnicode);
                         b.insert(b.end(), 9, 0xAB);
                         return b;
                     },
                     true});
    return cases;
}

TEST(SymbolFileRoad, StreamedAndPlainWriteTheSameBytes) {
    InitJwwDefaults();
    testing::TempDir dir;
    for (const TSourceCase& c : SourceCases()) {
        SCOPED_TRACE(c.name);
        ExpectSameRoads(dir, dir.Write("source.jws", c.file()), c.reads);
    }
}

// The figure goes out before the definitions, yet in UTF-16 when the file's only UTF-16 string
// is a definition's: the first pass has read them all.
TEST(SymbolFileRoad, AUnicodeDefinitionMakesTheWholeOutputUnicode) {
    InitJwwDefaults();
    testing::TempDir dir;
    const Text src = dir.Write("source.jws", UnicodeOnlyInADefinition());
    const Text dst = dir.Name("out.jws");
    TJwsData jws;
    TJwkData jwk;
    TJwTrans trans;
    ASSERT_TRUE(ConvertSymbolFile(jws, jwk, trans, src, dst));
    const Bytes out = testing::FileBytes(dst);
    const auto holds = [&](const Bytes& wanted) {
        return std::search(out.begin(), out.end(), wanted.begin(), wanted.end()) != out.end();
    };
    for (const Text& s : {Text(u"図形の文字"), Text(u"二つ目"), Text(u"部品")}) {
        Bytes utf16 = {0xFF, 0xFE, 0xFF, static_cast<uint8_t>(s.size())};
        for (const char16_t c : s) {
            utf16.push_back(static_cast<uint8_t>(c & 0xFF));
            utf16.push_back(static_cast<uint8_t>(c >> 8));
        }
        EXPECT_TRUE(holds(utf16));
    }
}

// Every prefix of a small file with every kind of record, from no byte on: neither road reads
// it whole, neither leaves a file.
TEST(SymbolFileRoad, NeitherRoadWritesACutFile) {
    InitJwwDefaults();
    testing::TempDir dir;
    const Bytes file = SmallEveryKindFile();
    ExpectSameRoads(dir, dir.Write("whole.jws", file), true);
    for (size_t n = 0; n < file.size(); ++n) {
        SCOPED_TRACE("cut to " + std::to_string(n) + " of " + std::to_string(file.size()));
        ExpectSameRoads(dir, dir.Write("cut.jws", Bytes(file.begin(), file.begin() + n)), false);
        if (::testing::Test::HasFailure()) return;
    }
}

} // namespace
} // namespace tarnuk

namespace tarnuk {
namespace {

// A name that another program takes after the batch chose it, while the source is read and the
// result written, stays as that program left it: the result goes to the next name, on every
// road; with no next name the conversion fails and leaves nothing.
TEST(SymbolFileRoad, AResultWhoseNameIsTakenWhileItIsWrittenGoesToTheNextName) {
    InitJwcDefaults();
    InitJwwDefaults();
    testing::TempDir dir;
    const Text jwk = WriteSevenKeptJwk(dir, "source.jwk");
    const Text jws = dir.Write("source.jws", SeveralPieces());
    struct TCase {
        const char* what;
        Text src;
        TRoadPath path;
    };
    const TCase cases[] = {
        {"symbol file, streamed", jws, TRoadPath::Streamed},
        {"symbol file, plain", jws, TRoadPath::Plain},
        {"old symbol file", jwk, TRoadPath::Streamed},
    };
    for (const TCase& c : cases) {
        for (const bool nextName : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (nextName ? "" : ", no next name"));
            TJwsData doc;
            TJwkData jwkDoc;
            TJwTrans trans;
            const Text expected = dir.Name("expected.jws");
            ASSERT_TRUE(ConvertSymbolFile(doc, jwkDoc, trans, c.src, expected, c.path));

            testing::TempDir out;
            TFileReading how = TFileReading::Pieces(64);
            int pieces = 0;
            // Taken at the last piece of the source the road reads: for the streamed road, while
            // the result is written.
            int last = 0;
            how.beforePiece = [&](uint64_t) { ++last; };
            ASSERT_TRUE(ConvertSymbolFile(doc, jwkDoc, trans, c.src, out.Name("probe.jws"), c.path,
                                          {}, how));
            how.beforePiece = [&](uint64_t) {
                if (++pieces == last) out.Put("out.jws", "theirs");
            };
            Text placed = u"unset";
            TPlacement placement;
            placement.atTaken = AtTaken::Keep;
            placement.placed = &placed;
            placement.next = [&](const Text&) { return nextName ? out.Name("out~1.jws") : Text(); };
            EXPECT_EQ(ConvertSymbolFile(doc, jwkDoc, trans, c.src, out.Name("out.jws"), c.path,
                                        placement, how),
                      nextName);
            EXPECT_EQ(pieces, last);
            EXPECT_EQ(out.Content("out.jws"), "theirs");
            if (nextName) {
                EXPECT_EQ(placed, out.Name("out~1.jws"));
                EXPECT_EQ(testing::FileBytes(out.Name("out~1.jws")), testing::FileBytes(expected));
            } else {
                EXPECT_EQ(placed, u"unset");
            }
            std::filesystem::remove(ToPath(out.Name("probe.jws")));
            size_t entries = 0;
            for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(out.Path()))
                ++entries;
            EXPECT_EQ(entries, nextName ? 2u : 1u);
        }
    }
}

} // namespace
} // namespace tarnuk
