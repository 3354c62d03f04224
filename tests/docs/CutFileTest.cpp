#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "JwsFixture.h"
#include "TestFolder.h"
#include "core/JwcTypes.h"
#include "core/JwwTypes.h"
#include "docs/ArchiveRecords.h"
#include "docs/EntityLists.h"
#include "docs/JcfData.h"
#include "docs/JwcData.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"
#include "docs/JwwData.h"
#include "platform/FileSystem.h"

// Files of every kind, as our own writers write them, cut short anywhere: no cut file reads as
// whole. FileIn gives false and keeps only records that arrived whole, each as in the whole
// file; a bounded read (FilePrevIn) is whole exactly when its budget ends before the cut. The one
// place where a shorter file is whole: a .jww file from version 700 that ends where its image
// tail would begin (older writers wrote no tail); a bounded read of a .jww reads no tail at all.

namespace tarnuk {
namespace {

testing::TTestFolder& Dir() {
    static testing::TTestFolder dir;
    return dir;
}

using testing::Att;
using testing::FileBytes;
using testing::TextAt;

// ---- archive documents (.jws, .jww, .jcf)

TEntJwwTen Marker(uint32_t group, double x) {
    TEntJwwTen t;
    t.att = Att(group, 100, 3);
    t.start_x = x;
    t.start_y = -x;
    t.bKariten = 1;
    t.nCode = 4;
    t.radKaitenKaku = 0.5;
    t.dBairitsu = 2;
    return t;
}

// Every kind of record with every field set, in the entity list and in two definitions, the
// first inserting the second. `images` texts refer to bound images.
template <class Doc>
void FillArchive(Doc& d, const std::vector<Text>& images = {}) {
    d.DataDefaultSet();
    const auto add = [&](int32_t kind, int32_t& count) {
        d.EntNo.push_back({kind, count++});
        ++d.Enthd.n1;
    };
    d.EntLine.push_back(TEntJwwLine{Att(1), 1, 2, 3, 4});
    add(EntTypeLine, d.EntLineN);
    TEntJwwEnko arc;
    arc.att = Att(2);
    arc.start_x = 5;
    arc.start_y = 6;
    arc.dHankei = 7;
    arc.radKaishiKaku = 0.5;
    arc.radEnkoKaku = 1.5;
    arc.radKatamukiKaku = 0.25;
    arc.dHenpeiRitsu = 0.75;
    arc.bZenEnFlg = 0;
    d.EntEnko.push_back(arc);
    add(EntTypeEnko, d.EntEnkoN);
    TEntJwwTen plain;
    plain.att = Att(3);
    plain.start_x = 8;
    plain.start_y = 9;
    plain.dBairitsu = 1;
    d.EntTen.push_back(plain);
    add(EntTypeTen, d.EntTenN);
    d.EntTen.push_back(Marker(4, 10));
    add(EntTypeTen, d.EntTenN);
    d.EntMoji.push_back(TextAt(5, 11, u"曲線属性の見本"));
    add(EntTypeMoji, d.EntMojiN);
    for (size_t i = 0; i < images.size(); ++i) {
        d.EntMoji.push_back(TextAt(6, 12, u"^@BM%temp%" + images[i] + u",10,10,0,0,1,0"));
        add(EntTypeMoji, d.EntMojiN);
    }
    TEntJwwSunpo dim;
    dim.att = Att(7);
    dim.Sen = TEntJwwLine{Att(7), 0, -10, 100, -10};
    dim.Moji = TextAt(7, 45, u"100");
    dim.bSxfMode = 2;
    dim.Ho1 = TEntJwwLine{Att(7), 0, 0, 0, -12};
    dim.Ho2 = TEntJwwLine{Att(7), 100, 0, 100, -12};
    dim.Te1 = Marker(7, 1);
    dim.Te2 = Marker(7, 2);
    dim.Kt1 = Marker(7, 3);
    dim.Kt2 = Marker(7, 4);
    d.EntSunpo.push_back(dim);
    add(EntTypeSunpo, d.EntSunpoN);
    d.EntSolid.push_back(TEntJwwSolid{Att(8, 1, 10), 1, 2, 3, 4, 5, 6, 7, 8, 0x123456});
    add(EntTypeSolid, d.EntSolidN);
    d.EntSolid.push_back(TEntJwwSolid{Att(9), 8, 7, 6, 5, 4, 3, 2, 1, 0});
    add(EntTypeSolid, d.EntSolidN);
    d.EntBlock.push_back(TEntJwwBlock{Att(10), 20, 30, 1.5, 2, 0.25, 1});
    add(EntTypeBlock, d.EntBlockN);

    TEntJwwBlockDef inner;
    inner.att = Att(11);
    inner.nNumber = 2;
    inner.strName = u"内側";
    inner.mLine = {TEntJwwLine{Att(12), -2, 0, 2, 0}};
    inner.mLineN = 1;
    inner.mNo = {{EntTypeLine, 0}};
    inner.N = 1;
    TEntJwwBlockDef outer;
    outer.att = Att(13);
    outer.nNumber = 1;
    outer.strName = u"部品";
    outer.mLine = {TEntJwwLine{Att(14), 0, -2, 0, 2}};
    outer.mLineN = 1;
    outer.mMoji = {TextAt(15, 3, u"部品の文字")};
    outer.mMojiN = 1;
    outer.mTen = {Marker(16, 5)};
    outer.mTenN = 1;
    outer.mBlock = {TEntJwwBlock{Att(17), 1, 1, 1, 1, 0, 2}};
    outer.mBlockN = 1;
    outer.mNo = {{EntTypeLine, 0}, {EntTypeMoji, 0}, {EntTypeTen, 0}, {EntTypeBlock, 0}};
    outer.N = 4;
    d.EntBlockDef = {outer, inner};
    d.EntBlockDefN = d.Enthd.n2 = 2;
    d.MakeBlockTree();
}

// Each kind's records in use, in the entity list or in a definition: those kept are the whole
// file's.
template <class T>
void ExpectLeadingRecords(std::span<const T> got, std::span<const T> whole, const char* what) {
    ASSERT_LE(got.size(), whole.size()) << what;
    for (size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i], whole[i]) << what << " " << i;
}

void ExpectLeadingLists(const TConstEntityLists& got, const TConstEntityLists& whole) {
    ExpectLeadingRecords(got.Lines(), whole.Lines(), "lines");
    ExpectLeadingRecords(got.Arcs(), whole.Arcs(), "arcs");
    ExpectLeadingRecords(got.Points(), whole.Points(), "points");
    ExpectLeadingRecords(got.Texts(), whole.Texts(), "texts");
    ExpectLeadingRecords(got.Dimensions(), whole.Dimensions(), "dimensions");
    ExpectLeadingRecords(got.Solids(), whole.Solids(), "solids");
    ExpectLeadingRecords(got.Blocks(), whole.Blocks(), "insertions");
}

template <class Doc>
void ExpectLeadingPart(const Doc& got, const Doc& whole) {
    ExpectLeadingLists(got.Entities(), whole.Entities());
    ASSERT_LE(got.EntBlockDef.size(), whole.EntBlockDef.size());
    for (size_t k = 0; k < got.EntBlockDef.size(); ++k) {
        const TEntJwwBlockDef& g = got.EntBlockDef[k];
        const TEntJwwBlockDef& w = whole.EntBlockDef[k];
        // A definition the file ended before or inside is empty.
        if (g.strName.empty() && g.N == 0) continue;
        ASSERT_EQ(g.att, w.att);
        ASSERT_EQ(g.nNumber, w.nNumber);
        ASSERT_EQ(g.strName, w.strName);
        ExpectLeadingLists(MemberLists(g), MemberLists(w));
    }
}

// The records in use of every kind, at top level and in every definition.
template <class Doc>
size_t Entities(const Doc& d) {
    size_t n = 0;
    const auto count = [&](auto records) { n += records.size(); };
    d.Entities().ForEachKind(count);
    for (const TEntJwwBlockDef& b : d.EntBlockDef)
        MemberLists(b).ForEachKind(count);
    return n;
}

// Two reads of the same bytes gave the same document.
template <class Doc>
void ExpectSameDocument(const Doc& a, const Doc& b) {
    ASSERT_EQ(a.Enthd.n1, b.Enthd.n1);
    ASSERT_EQ(a.Enthd.n2, b.Enthd.n2);
    ASSERT_EQ(a.EntNo, b.EntNo);
    ASSERT_EQ(Entities(a), Entities(b));
    ASSERT_EQ(a.EntBlockDef.size(), b.EntBlockDef.size());
    ExpectLeadingPart(a, b);
    ExpectLeadingPart(b, a);
}

// The ways of reading that a cut file is read in beside the default one: whole (the plain way)
// at every cut, and in pieces of 3 bytes, which cut fields and strings everywhere, at every fifth
// (so the cuts fall at every place within a piece).
std::vector<TFileReading> WaysAt(size_t n) {
    if (n % 5 != 0) return {TFileReading::Whole()};
    return {TFileReading::Whole(), TFileReading::Pieces(3)};
}

// The file cut to n bytes read in the other ways gives what the default read gave: the same
// result and the same document.
template <class Doc, class Prepare>
void ExpectEveryWayTheSame(const Text& name, size_t n, bool result, const Doc& got,
                           Prepare prepare) {
    for (const TFileReading& how : WaysAt(n)) {
        SCOPED_TRACE(how.whole ? "read whole" : "read in pieces of 3 bytes");
        Doc d;
        prepare(d);
        ASSERT_EQ(d.FileIn(name, how), result);
        ExpectSameDocument(d, got);
    }
}

constexpr int32_t kBudgets[] = {0, 3, 1000};

// Cuts below `everyFrom` that are taken: every 13th. A drawing's header is checked once, after
// its last field, so a sample of cuts covers it, while each read of a cut past it reads the
// whole header again.
constexpr size_t kSampleStep = 13;

// Calls check(name, n, every) with the file `name` cut to n bytes, for every n short of the
// file's length from `everyFrom` on (`every` true) and a sample of those below it, longest first
// (one file, shortened in place).
template <class Check>
void ForEachCut(const Bytes& file, size_t everyFrom, Check check) {
    const Text name = Dir().Write("cut", file);
    const std::filesystem::path path = Dir().Path("cut");
    for (size_t n = file.size(); n-- > 0;) {
        const bool every = n >= everyFrom;
        if (!every && n % kSampleStep != 0) continue;
        std::filesystem::resize_file(path, n);
        SCOPED_TRACE("cut to " + std::to_string(n) + " of " + std::to_string(file.size()));
        check(name, n, every);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// Per budget and cut length, whether the bounded read was whole (-1: not tried): once a cut
// reads whole, every longer one does.
void ExpectPreviewsWholeFromSomeLength(const std::vector<std::vector<int8_t>>& whole) {
    for (size_t b = 0; b < whole.size(); ++b) {
        int8_t before = 0;
        for (size_t n = 0; n < whole[b].size(); ++n) {
            if (whole[b][n] < 0) continue;
            ASSERT_TRUE(!before || whole[b][n]) << "budget " << kBudgets[b] << ", cut to " << n;
            before = whole[b][n];
        }
    }
}

// Cuts `file` short of its end: everywhere from `everyFrom` on, with the bounded reads too, and
// below it a sample, read whole only. `wholeAt` is the one shorter length that reads whole, or
// the whole file's length when none does (no cut is that long); `previewWholeFrom` the length
// from which every bounded read is whole (the whole file's length, or where a tail begins that
// bounded reads do not read).
template <class Doc, class Prepare>
void ExpectEveryCutIncomplete(const Bytes& file, size_t wholeAt, size_t previewWholeFrom,
                              Prepare prepare, size_t everyFrom = 0) {
    const Text name = Dir().Write("whole", file);
    Doc whole;
    prepare(whole);
    ASSERT_TRUE(whole.FileIn(name));
    std::vector<Doc> previews(std::size(kBudgets));
    for (size_t b = 0; b < std::size(kBudgets); ++b) {
        prepare(previews[b]);
        ASSERT_TRUE(previews[b].FilePrevIn(name, kBudgets[b]));
    }
    std::vector<std::vector<int8_t>> previewWhole(std::size(kBudgets),
                                                  std::vector<int8_t>(file.size(), -1));
    ForEachCut(file, everyFrom, [&](const Text& cut, size_t n, bool every) {
        const bool readsWhole = n == wholeAt;
        Doc d;
        prepare(d);
        ASSERT_EQ(d.FileIn(cut), readsWhole);
        ExpectLeadingPart(d, whole);
        if (!every) return;
        ExpectEveryWayTheSame(cut, n, readsWhole, d, prepare);
        for (size_t b = 0; b < std::size(kBudgets) && !::testing::Test::HasFatalFailure(); ++b) {
            SCOPED_TRACE("budget " + std::to_string(kBudgets[b]));
            Doc p;
            prepare(p);
            const bool ok = p.FilePrevIn(cut, kBudgets[b]);
            previewWhole[b][n] = ok;
            if (n >= previewWholeFrom) {
                ASSERT_TRUE(ok);
            }
            ExpectLeadingPart(p, whole);
            // A bounded read that is whole holds what the same read of the whole file holds.
            if (ok) {
                ASSERT_EQ(Entities(p), Entities(previews[b]));
            }
        }
    });
    ExpectPreviewsWholeFromSomeLength(previewWhole);
}

template <class Doc>
Bytes WriteArchive(Doc& d, int32_t ver) {
    const Text name = Dir().Name("written");
    EXPECT_TRUE(d.FileOut(name, ver));
    return FileBytes(name);
}

const auto kNoPreparation = [](auto&) {};

// The version families, one test each (they take a while under the sanitizers): 13-byte
// attributes, 15-byte ones, dimensions with their parts, UTF-16 strings.
struct VersionCase {
    int32_t ver;
    int32_t options;
};
std::string VersionName(const ::testing::TestParamInfo<VersionCase>& i) {
    return "v" + std::to_string(i.param.ver) + (i.param.options ? "_utf16" : "");
}

template <class Doc>
void ExpectNoCutReadsWhole(const VersionCase& c) {
    InitJwwDefaults();
    Doc d;
    FillArchive(d);
    d.SetFileOutOption(c.options);
    const Bytes file = WriteArchive(d, c.ver);
    ExpectEveryCutIncomplete<Doc>(file, file.size(), file.size(), kNoPreparation);
}

class CutSymbolFile : public ::testing::TestWithParam<VersionCase> {};

TEST_P(CutSymbolFile, NoCutReadsWhole) {
    ExpectNoCutReadsWhole<TJwsData>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Versions, CutSymbolFile,
                         ::testing::Values(VersionCase{230, 0}, VersionCase{300, 0},
                                           VersionCase{420, 0}, VersionCase{600, 0},
                                           VersionCase{700, FileOutOptUnicode}),
                         VersionName);

class CutJcfFile : public ::testing::TestWithParam<VersionCase> {};

TEST_P(CutJcfFile, NoCutReadsWhole) {
    ExpectNoCutReadsWhole<TJcfData>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Versions, CutJcfFile,
                         ::testing::Values(VersionCase{230, 0}, VersionCase{420, 0},
                                           VersionCase{600, FileOutOptUnicode}),
                         VersionName);

struct DrawingCase {
    int32_t ver;
    bool withImages;
    bool readImages; // reading with the list kept (else the tail is read over)
    bool every;      // every cut past the header (the object section is the symbol file's, cut
                     // everywhere in every version there), else a sample
};
class CutDrawingFile : public ::testing::TestWithParam<DrawingCase> {};

TEST_P(CutDrawingFile, NoCutReadsWholeButAtTheImageTail) {
    InitJwwDefaults();
    const DrawingCase c = GetParam();
    const Text images = FromPath(Dir().Path()) + u"/images/";
    Dir().Folder("images");
    Dir().Write("images/a.png", Bytes{1, 2, 3, 4, 5});
    Dir().Write("images/b.bmp", Bytes{6, 7});
    {
        TJwwData d;
        FillArchive(d, c.withImages ? std::vector<Text>{u"a.png", u"b.bmp"} : std::vector<Text>{});
        d.BindImageFolder = images;
        d.BindImageExr = c.withImages;
        d.BindImage = {{u"a.png", 0, false}, {u"b.bmp", 0, false}};
        d.BindImageN = 2;
        const Bytes file = WriteArchive(d, c.ver);
        // The tail: the count, then per image its name (a length byte and 5 bytes), its size and
        // its bytes.
        const size_t tail = c.ver < 700 ? 0 : 4 + (c.withImages ? (6 + 4 + 5) + (6 + 4 + 2) : 0);
        const size_t tailAt = file.size() - tail;
        // The header ends where an empty drawing's object section (two empty counts) begins.
        TJwwData empty;
        empty.DataDefaultSet();
        const size_t headerEnd = WriteArchive(empty, c.ver).size() - 4 - (c.ver < 700 ? 0 : 4);
        // A cut at the tail reads whole; before version 700 there is no tail and tailAt is the
        // file's length, which no cut reaches.
        ExpectEveryCutIncomplete<TJwwData>(
            file, tailAt, tailAt, [&](TJwwData& r) { r.BindImageExr = c.readImages; },
            c.every ? headerEnd : file.size());
        if (c.readImages) {
            TJwwData r;
            r.BindImageExr = true;
            ASSERT_TRUE(r.FileIn(Dir().Write("whole", file)));
            EXPECT_EQ(r.BindImageN, 2);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Versions, CutDrawingFile,
    ::testing::Values(DrawingCase{220, false, false, false}, DrawingCase{300, false, false, true},
                      DrawingCase{351, false, false, false}, DrawingCase{420, false, false, false},
                      DrawingCase{600, false, false, false}, DrawingCase{700, false, false, true},
                      DrawingCase{700, true, false, true}, DrawingCase{700, true, true, true}),
    [](const ::testing::TestParamInfo<DrawingCase>& i) {
        return "v" + std::to_string(i.param.ver) + (i.param.withImages ? "_images" : "") +
               (i.param.readImages ? "_listed" : "");
    });

// ---- old-format documents (.jwk, .jwc)

template <class Doc>
void FillOld(Doc& d) {
    d.DataDefaultSet();
    ASSERT_TRUE(d.AddEntPre());
    for (int32_t i = 1; i <= 3; ++i)
        ASSERT_TRUE(d.AddEntLine(1, 0, 2, 3, 0, i, 2, 3, 4));
    ASSERT_TRUE(d.AddEntArc(1, 0, 2, 3, 0, 5, 6, 7, 0.5, 10, 80, 30));
    ASSERT_TRUE(d.AddEntTen(1, 0, 2, 0, 8, 9));
    ASSERT_TRUE(d.AddEntTen(1, 0, 3, 0, 10, 11));
    ASSERT_TRUE(d.AddEntMoji(1, 0, 2, 0, 1, 2, 9, 2, u"文字"));
    ASSERT_TRUE(d.AddEntMoji(1, 0, 3, 0, 4, 5, 12, 5, u"AB"));
    if constexpr (requires { d.AddEntVten(1, 0, 0.0, 0.0); }) {
        ASSERT_TRUE(d.AddEntVten(1, 2, 13, 14));
    }
    ASSERT_TRUE(d.AddEntPost());
}

template <class T>
void ExpectLeadingOld(const std::vector<T>& got, int32_t n, const std::vector<T>& whole,
                      const char* what) {
    ASSERT_LE(size_t(n), whole.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        if (i < size_t(n)) {
            ASSERT_EQ(got[i], whole[i]) << what << " " << i;
        } else {
            ASSERT_EQ(got[i], T{}) << what << " " << i; // not read, or cut and dropped
        }
    }
}

template <class Doc>
void ExpectLeadingOldPart(const Doc& got, const Doc& whole) {
    ExpectLeadingOld(got.EntLine, got.lineN, whole.EntLine, "lines");
    ExpectLeadingOld(got.EntArc, got.arcN, whole.EntArc, "arcs");
    ExpectLeadingOld(got.EntTen, got.tenN, whole.EntTen, "points");
    // Texts: their records as in the whole file, their strings all or none.
    ASSERT_LE(size_t(got.mojiN), whole.EntMoji.size());
    bool strings = false;
    for (int32_t i = 0; i < got.mojiN; ++i)
        strings = strings || !got.EntMoji[size_t(i)].s.empty();
    for (size_t i = 0; i < got.EntMoji.size(); ++i) {
        TEntJwcMoji2 expected = i < size_t(got.mojiN) ? whole.EntMoji[i] : TEntJwcMoji2{};
        if (!strings) expected.s.clear();
        ASSERT_EQ(got.EntMoji[i], expected) << "text " << i;
    }
    if constexpr (requires { got.EntLgrp[0].name; }) {
        for (size_t g = 0; g < got.EntLgrp.size(); ++g)
            if (!got.EntLgrp[g].name.empty()) {
                ASSERT_EQ(got.EntLgrp[g].name, whole.EntLgrp[g].name);
            }
    }
}

template <class Doc>
void ExpectSameOld(const Doc& a, const Doc& b) {
    ASSERT_EQ(a.lineN, b.lineN);
    ASSERT_EQ(a.arcN, b.arcN);
    ASSERT_EQ(a.tenN, b.tenN);
    ASSERT_EQ(a.mojiN, b.mojiN);
    ASSERT_EQ(a.EntLine, b.EntLine);
    ASSERT_EQ(a.EntArc, b.EntArc);
    ASSERT_EQ(a.EntTen, b.EntTen);
    ASSERT_EQ(a.EntMoji, b.EntMoji);
    if constexpr (requires { a.EntLgrp[0].name; }) {
        ASSERT_EQ(a.EntLgrp.size(), b.EntLgrp.size());
        for (size_t g = 0; g < a.EntLgrp.size(); ++g)
            ASSERT_EQ(a.EntLgrp[g].name, b.EntLgrp[g].name);
    }
}

template <class Doc>
void ExpectEveryOldCutIncomplete(const Bytes& file) {
    const Text name = Dir().Write("whole", file);
    Doc whole;
    ASSERT_TRUE(whole.FileIn(name));
    std::vector<std::vector<int8_t>> previewWhole(std::size(kBudgets),
                                                  std::vector<int8_t>(file.size(), -1));
    ForEachCut(file, 0, [&](const Text& cut, size_t n, bool) {
        Doc d;
        ASSERT_FALSE(d.FileIn(cut));
        ExpectLeadingOldPart(d, whole);
        for (const TFileReading& how : WaysAt(n)) {
            SCOPED_TRACE(how.whole ? "read whole" : "read in pieces of 3 bytes");
            Doc other;
            ASSERT_FALSE(other.FileIn(cut, how));
            ExpectSameOld(other, d);
        }
        for (size_t b = 0; b < std::size(kBudgets) && !::testing::Test::HasFatalFailure(); ++b) {
            SCOPED_TRACE("budget " + std::to_string(kBudgets[b]));
            Doc p;
            const bool ok = p.FilePrevIn(cut, kBudgets[b]);
            previewWhole[b][n] = ok;
            // At most budget + 1 records; a preview that reads every record is the whole file.
            if (kBudgets[b] >= 1000) {
                ASSERT_FALSE(ok);
            }
            ExpectLeadingOldPart(p, whole);
        }
    });
    ExpectPreviewsWholeFromSomeLength(previewWhole);
}

TEST(CutFile, OldSymbolFiles) {
    InitJwcDefaults();
    TJwkData d;
    FillOld(d);
    const Text name = Dir().Name("written.jwk");
    ASSERT_TRUE(d.FileOut(name));
    ExpectEveryOldCutIncomplete<TJwkData>(FileBytes(name));
}

TEST(CutFile, OldDrawingFilesWithBothScaleWidths) {
    InitJwcDefaults();
    for (bool singleScales : {true, false}) {
        SCOPED_TRACE(singleScales ? "single scales" : "whole-number scales");
        TJwcData d;
        FillOld(d);
        if (!singleScales) {
            d.Enthd.jwID[22] = u'x';
            d.Enthd.scaleF = 0;
        }
        d.EntLgrp[15].name = u"最後の組";
        d.EntLay[3].name = u"層";
        const Text name = Dir().Name("written.jwc");
        ASSERT_TRUE(d.FileOut(name));
        ExpectEveryOldCutIncomplete<TJwcData>(FileBytes(name));
    }
}

// ---- a file cut short by another program while it is read

// Reads `file` in pieces of 16 bytes while it is cut to each length of `cuts` as its second piece
// is read: the read fails, with or without the bytes it never got to, and keeps only records
// that arrived whole, each as in the whole file. A cut at the length that would read whole (a
// .jww that ends where its image tail begins) fails too.
// With `growBack`, the file is grown again to its bytes as the piece after the cut is read (when
// the read gets that far): the read ends at the cut all the same.
template <class Doc, class Prepare, class Expect>
void ExpectEveryCutWhileReadFails(const Bytes& file, const std::vector<size_t>& cuts,
                                  Prepare prepare, Expect expectLeading, bool growBack = false) {
    const Text name = Dir().Write("whole", file);
    Doc whole;
    prepare(whole);
    ASSERT_TRUE(whole.FileIn(name));
    for (const size_t n : cuts) {
        SCOPED_TRACE("cut to " + std::to_string(n) + " of " + std::to_string(file.size()));
        const Text cut = Dir().Write("cut", file);
        bool done = false;
        TFileReading how = TFileReading::Pieces(16);
        how.beforePiece = [&](uint64_t at) {
            if (at == 0) return;
            if (done) {
                if (growBack) testing::RewriteInPlace(Dir().Path("cut"), file, false);
                growBack = false;
                return;
            }
            std::filesystem::resize_file(Dir().Path("cut"), n);
            done = true;
        };
        Doc d;
        prepare(d);
        EXPECT_FALSE(d.FileIn(cut, how));
        EXPECT_TRUE(done);
        expectLeading(d, whole);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

std::vector<size_t> CutsOf(size_t size, std::initializer_list<size_t> also = {}) {
    std::vector<size_t> cuts(also);
    for (size_t n = 0; n < size; n += 11)
        cuts.push_back(n);
    cuts.push_back(size - 1);
    return cuts;
}

TEST(CutWhileRead, ArchiveFilesFail) {
    InitJwwDefaults();
    {
        TJwsData d;
        FillArchive(d);
        const Bytes file = WriteArchive(d, 600);
        ExpectEveryCutWhileReadFails<TJwsData>(file, CutsOf(file.size()), kNoPreparation,
                                               [](auto& a, auto& b) { ExpectLeadingPart(a, b); });
    }
    {
        TJcfData d;
        FillArchive(d);
        const Bytes file = WriteArchive(d, 420);
        ExpectEveryCutWhileReadFails<TJcfData>(file, CutsOf(file.size()), kNoPreparation,
                                               [](auto& a, auto& b) { ExpectLeadingPart(a, b); });
    }
}

// Cut and grown again to its bytes before the next piece: the read still ends at the cut.
TEST(CutWhileRead, ArchiveFilesCutAndGrownAgainFail) {
    InitJwwDefaults();
    TJwsData d;
    FillArchive(d);
    const Bytes file = WriteArchive(d, 600);
    for (const bool growBack : {false, true}) {
        SCOPED_TRACE(growBack ? "grown again" : "left cut");
        ExpectEveryCutWhileReadFails<TJwsData>(
            file, CutsOf(file.size()), kNoPreparation,
            [](auto& a, auto& b) { ExpectLeadingPart(a, b); }, growBack);
    }
}

// A version-700 drawing (FillArchive's records) that embeds the images, in their order, read
// from files written into the test folder's folder `sub`.
Bytes DrawingEmbedding(const std::string& sub,
                       const std::vector<std::pair<std::string, Bytes>>& images) {
    Dir().Folder(sub);
    std::vector<Text> names;
    for (const auto& [name, bytes] : images) {
        Dir().Write(sub + "/" + name, bytes);
        names.emplace_back(name.begin(), name.end());
    }
    TJwwData d;
    FillArchive(d, names);
    d.BindImageFolder = FromPath(Dir().Path(sub)) + u"/";
    d.BindImageExr = true;
    for (const Text& name : names)
        d.BindImage.push_back({name, 0, false});
    d.BindImageN = static_cast<int32_t>(names.size());
    return WriteArchive(d, 700);
}

// A drawing with its images extracted as it is read: a cut anywhere fails, also where a file
// without a tail would end, and leaves no image written in part (nor a temporary file).
TEST(CutWhileRead, DrawingFilesFailAndLeaveNoPartialImage) {
    InitJwwDefaults();
    const Bytes a(300, 0xA1), b(40, 0xB2);
    const Bytes file = DrawingEmbedding("images", {{"a.png", a}, {"b.bmp", b}});
    const size_t tailAt = file.size() - (4 + (6 + 4 + 300) + (6 + 4 + 40));
    const Text out = FromPath(Dir().Path()) + u"/out/";
    Dir().Folder("out");
    ExpectEveryCutWhileReadFails<TJwwData>(
        file, CutsOf(file.size(), {tailAt}),
        [&](TJwwData& r) {
            r.BindImageFolder = out;
            r.BindImageExp = true;
        },
        [&](TJwwData& got, TJwwData& whole) {
            ExpectLeadingPart(got, whole);
            for (const auto& entry : std::filesystem::directory_iterator(Dir().Path("out"))) {
                const std::string f = entry.path().filename().string();
                ASSERT_TRUE(f == "a.png" || f == "b.bmp") << f;
                EXPECT_EQ(FileBytes(FromPath(entry.path())), f == "a.png" ? a : b);
                std::filesystem::remove(entry.path());
            }
        });
}

TEST(CutWhileRead, OldFormatFilesFail) {
    InitJwcDefaults();
    const auto leading = [](auto& got, auto& whole) { ExpectLeadingOldPart(got, whole); };
    {
        TJwkData d;
        FillOld(d);
        const Text name = Dir().Name("written.jwk");
        ASSERT_TRUE(d.FileOut(name));
        const Bytes file = FileBytes(name);
        ExpectEveryCutWhileReadFails<TJwkData>(file, CutsOf(file.size()), kNoPreparation, leading);
    }
    {
        TJwcData d;
        FillOld(d);
        const Text name = Dir().Name("written.jwc");
        ASSERT_TRUE(d.FileOut(name));
        const Bytes file = FileBytes(name);
        ExpectEveryCutWhileReadFails<TJwcData>(file, CutsOf(file.size()), kNoPreparation, leading);
    }
}

// ---- a file rewritten in place by another program while it is read

// A file rewritten at the same size between two pieces, as an editor saving in place or a copy
// over it does, with its times left new or put back (`cp -p`): the read fails, in pieces and
// whole (the plain way checks its own reads). Left alone, the same read is whole.
template <class Doc, class Prepare>
void ExpectARewriteWhileReadFails(const Bytes& file, const Bytes& other, Prepare prepare) {
    ASSERT_EQ(other.size(), file.size());
    ASSERT_NE(other, file);
    {
        const Text name = Dir().Write("other", other);
        Doc d;
        prepare(d);
        ASSERT_TRUE(d.FileIn(name)); // the other version reads whole on its own
    }
    const std::filesystem::path path = Dir().Path("rewritten");
    struct Way {
        const char* what;
        TFileReading how;
    };
    const Way ways[] = {{"in pieces of 16", TFileReading::Pieces(16)},
                        {"in pieces of 200", TFileReading::Pieces(200)},
                        {"whole", TFileReading::Whole()}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // Left alone, the read is whole; the pieces it reads are those a rewrite comes before:
        // the second, one in the middle, the last (read whole: the read after the bytes).
        std::vector<uint64_t> pieces;
        {
            const Text name = Dir().Write("rewritten", file);
            TFileReading how = way.how;
            how.beforePiece = [&](uint64_t at) { pieces.push_back(at); };
            Doc d;
            prepare(d);
            ASSERT_TRUE(d.FileIn(name, how));
            ASSERT_GE(pieces.size(), 2u);
        }
        for (const uint64_t before : {pieces[1], pieces[pieces.size() / 2], pieces.back()}) {
            for (const bool keepTimes : {false, true}) {
                SCOPED_TRACE("before the piece at " + std::to_string(before) +
                             (keepTimes ? ", times put back" : ", times left new"));
                const Text name = Dir().Write("rewritten", file);
                bool done = false;
                TFileReading how = way.how;
                how.beforePiece = [&](uint64_t at) {
                    if (done || at != before) return;
                    testing::RewriteInPlace(path, other, keepTimes);
                    done = true;
                };
                Doc d;
                prepare(d);
                EXPECT_FALSE(d.FileIn(name, how));
                EXPECT_TRUE(done);
                if (::testing::Test::HasFatalFailure()) return;
            }
        }
    }
}

// The other version of an archive file: the same records with one line moved, the same size.
template <class Doc>
Bytes ArchiveWithALineMoved(Doc& d, int32_t ver) {
    d.EntLine[0].start_x += 100;
    return WriteArchive(d, ver);
}

TEST(RewrittenWhileRead, ArchiveFilesFail) {
    InitJwwDefaults();
    {
        SCOPED_TRACE(".jws");
        TJwsData d;
        FillArchive(d);
        const Bytes file = WriteArchive(d, 600);
        ExpectARewriteWhileReadFails<TJwsData>(file, ArchiveWithALineMoved(d, 600), kNoPreparation);
    }
    {
        SCOPED_TRACE(".jww");
        TJwwData d;
        FillArchive(d);
        const Bytes file = WriteArchive(d, 700);
        ExpectARewriteWhileReadFails<TJwwData>(file, ArchiveWithALineMoved(d, 700), kNoPreparation);
    }
    {
        SCOPED_TRACE(".jcf");
        TJcfData d;
        FillArchive(d);
        const Bytes file = WriteArchive(d, 420);
        ExpectARewriteWhileReadFails<TJcfData>(file, ArchiveWithALineMoved(d, 420), kNoPreparation);
    }
}

// A drawing rewritten in place (the same size, times left new or put back) while one of its
// images is extracted: that image replaces nothing, so the earlier file of its name stays byte
// for byte and no temporary file is left; an image read whole before the rewrite stays; the
// read fails.
TEST(RewrittenWhileRead, AnImageReadMeanwhileReplacesNoEarlierFile) {
    InitJwwDefaults();
    const Bytes a(1000, 0xA1);
    Bytes big(size_t{1} << 20);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i * 7 + i / 251);
    const Bytes file = DrawingEmbedding("versions", {{"a.png", a}, {"b.png", big}});
    for (uint8_t& b : big)
        b = static_cast<uint8_t>(~b);
    const Bytes other = DrawingEmbedding("versions", {{"a.png", a}, {"b.png", big}});
    ASSERT_EQ(other.size(), file.size());
    // b.png's bytes end the file.
    ASSERT_TRUE(std::equal(big.begin(), big.end(), other.end() - static_cast<long>(big.size())));
    const size_t bigAt = file.size() - big.size();

    Dir().Folder("kept");
    const Text kept = FromPath(Dir().Path("kept")) + u"/";
    const Bytes earlier{0xEE, 0xEE, 0xEE};
    const std::filesystem::path path = Dir().Path("rewritten");
    for (const size_t piece : {size_t{4096}, TFileReading::kPiece}) {
        for (const bool keepTimes : {false, true}) {
            SCOPED_TRACE("pieces of " + std::to_string(piece) +
                         (keepTimes ? ", times put back" : ", times left new"));
            std::filesystem::remove_all(Dir().Path("kept"));
            Dir().Folder("kept");
            Dir().Write("kept/a.png", earlier);
            Dir().Write("kept/b.png", earlier);
            const Text name = Dir().Write("rewritten", file);
            bool done = false;
            TFileReading how = TFileReading::Pieces(piece);
            // The rewrite comes before the first piece that begins inside b.png's bytes.
            how.beforePiece = [&](uint64_t at) {
                if (done || at <= bigAt) return;
                testing::RewriteInPlace(path, other, keepTimes);
                done = true;
            };
            TJwwData r;
            r.BindImageFolder = kept;
            r.BindImageExp = true;
            EXPECT_FALSE(r.FileIn(name, how));
            EXPECT_TRUE(done);
            EXPECT_EQ(FileBytes(kept + u"a.png"), a);
            EXPECT_EQ(FileBytes(kept + u"b.png"), earlier);
            size_t files = 0;
            for (const auto& entry : std::filesystem::directory_iterator(Dir().Path("kept"))) {
                const std::string f = entry.path().filename().string();
                EXPECT_TRUE(f == "a.png" || f == "b.png") << f;
                ++files;
            }
            EXPECT_EQ(files, 2u);
        }
    }
}

TEST(RewrittenWhileRead, OldFormatFilesFail) {
    InitJwcDefaults();
    const auto versions = [](auto& d, const std::string& name) {
        const Text file = Dir().Name(name);
        EXPECT_TRUE(d.FileOut(file));
        const Bytes first = FileBytes(file);
        d.EntLine[0].x1 += 100;
        EXPECT_TRUE(d.FileOut(file));
        return std::pair{first, FileBytes(file)};
    };
    {
        SCOPED_TRACE(".jwk");
        TJwkData d;
        FillOld(d);
        const auto [file, other] = versions(d, "written.jwk");
        ExpectARewriteWhileReadFails<TJwkData>(file, other, kNoPreparation);
    }
    {
        SCOPED_TRACE(".jwc");
        TJwcData d;
        FillOld(d);
        const auto [file, other] = versions(d, "written.jwc");
        ExpectARewriteWhileReadFails<TJwcData>(file, other, kNoPreparation);
    }
}

} // namespace
} // namespace tarnuk
