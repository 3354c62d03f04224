// Rewriting a symbol file in pieces (TJwsData::FileRewrite): the file that reading it whole,
// editing the whole document and writing it gives, the same state left behind, without the
// figure ever being held whole; and nothing written for a file that changes while it is read.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "JwsFixture.h"
#include "core/Files.h"
#include "core/SharedState.h"
#include "docs/ArchiveRecords.h"
#include "docs/JwsData.h"
#include "platform/FileSystem.h"

namespace tarnuk {
namespace {

using testing::Att;
using testing::ExpectSameBytes;
using testing::FileBytes;
using testing::InsertAt;
using testing::LineAt;
using testing::PointAt;
using testing::StreamBuilder;
using testing::TempDir;
using testing::TextAt;

constexpr int32_t kPiece = TFigurePieces::kObjects;

// ---- the edit: group 7 and one unit to the right, for every record and every definition

void Move(TEntJwwAttr& att, double& x) {
    att.lGroup = 7;
    x += 1;
}
void Move(TEntJwwLine& e) {
    Move(e.att, e.start_x);
}
void Move(TEntJwwEnko& e) {
    Move(e.att, e.start_x);
}
void Move(TEntJwwTen& e) {
    Move(e.att, e.start_x);
}
void Move(TEntJwwMoji& e) {
    Move(e.att, e.start_x);
}
void Move(TEntJwwSunpo& e) {
    e.att.lGroup = 7;
    Move(e.Sen);
    Move(e.Moji);
}
void Move(TEntJwwSolid& e) {
    Move(e.att, e.start_x);
}
void Move(TEntJwwBlock& e) {
    Move(e.att, e.DPKijunTen_x);
}

void MoveRecords(const TEntityLists& l) {
    l.ForEachKind([](auto records) {
        for (auto& e : records)
            Move(e);
    });
}

void MoveDefinitions(std::span<TEntJwwBlockDef> defs) {
    for (TEntJwwBlockDef& d : defs) {
        d.att.lGroup = 7;
        MoveRecords(MemberLists(d));
    }
}

TRewriteEdit MoveEdit() {
    TRewriteEdit edit;
    edit.definitions = MoveDefinitions;
    edit.figure = MoveRecords;
    return edit;
}

// ---- files

// A figure of `objects` records of every kind in turn, each at its own x (its place in the
// creation order), and two definitions, the first inserting the second; written by our writer.
Text WriteFigure(const TempDir& dir, const std::string& name, int32_t objects, int32_t ver,
                 int32_t opt) {
    TJwsData d;
    d.DataDefaultSet();
    const auto add = [&](int32_t kind, int32_t& count) {
        d.EntNo.push_back({kind, count++});
        ++d.Enthd.n1;
    };
    for (int32_t i = 0; i < objects; ++i) {
        const double x = i;
        switch (i % 8) {
        case 0:
            d.EntLine.push_back(LineAt(x, 0, x, 1));
            add(EntTypeLine, d.EntLineN);
            break;
        case 1: {
            TEntJwwEnko arc;
            arc.att = Att(2);
            arc.start_x = x;
            arc.dHankei = 1;
            arc.dHenpeiRitsu = 1;
            d.EntEnko.push_back(arc);
            add(EntTypeEnko, d.EntEnkoN);
            break;
        }
        case 2:
        case 3:
            d.EntTen.push_back(PointAt(3, x, i % 8 == 3));
            add(EntTypeTen, d.EntTenN);
            break;
        case 4:
            d.EntMoji.push_back(TextAt(4, x, u"文字" + Text(1, char16_t(u'a' + i % 26))));
            add(EntTypeMoji, d.EntMojiN);
            break;
        case 5: {
            TEntJwwSunpo s;
            s.att = Att(5);
            s.Sen = LineAt(x, 0, x + 10, 0);
            s.Moji = TextAt(4, x + 4, u"10");
            s.bSxfMode = 1;
            s.Ho1 = LineAt(x, 0, x, -2);
            s.Te1 = PointAt(3, x, true);
            d.EntSunpo.push_back(s);
            add(EntTypeSunpo, d.EntSunpoN);
            break;
        }
        case 6:
            d.EntSolid.push_back(
                TEntJwwSolid{Att(6, 1, 10), x, 0, x + 1, 0, x + 1, 1, x, 1, 0x00FF00u});
            add(EntTypeSolid, d.EntSolidN);
            break;
        default:
            d.EntBlock.push_back(InsertAt(1, x, 0, 1, 1, 0.5));
            add(EntTypeBlock, d.EntBlockN);
            break;
        }
    }
    TEntJwwBlockDef outer;
    outer.att = Att(9);
    outer.nNumber = 1;
    outer.strName = u"外側";
    outer.mLine = {LineAt(0, 0, 1, 0)};
    outer.mLineN = 1;
    outer.mMoji = {TextAt(4, 1, u"部品の文字")};
    outer.mMojiN = 1;
    outer.mBlock = {InsertAt(2, 1, 1)};
    outer.mBlockN = 1;
    outer.mNo = {{EntTypeLine, 0}, {EntTypeMoji, 0}, {EntTypeBlock, 0}};
    outer.N = 3;
    TEntJwwBlockDef inner;
    inner.att = Att(10);
    inner.nNumber = 2;
    inner.strName = u"内側";
    inner.mTen = {PointAt(3, 2, true)};
    inner.mTenN = 1;
    inner.mNo = {{EntTypeTen, 0}};
    inner.N = 1;
    d.EntBlockDef = {outer, inner};
    d.EntBlockDefN = d.Enthd.n2 = 2;
    d.MakeBlockTree();
    d.SetFileOutOption(opt);
    const Text file = dir.Name(name);
    EXPECT_TRUE(d.FileOut(file, ver));
    return file;
}

// A figure laid out byte by byte: lines, code-page texts and insertions; `listEnd` is where
// its entity list ends. The object at `swapAt` may be a text for a line or a line for a text,
// and the line at 1000 moved by `shift`.
struct TLaidOut {
    Bytes bytes;
    size_t listEnd = 0;
};

TLaidOut LayOut(int32_t objects, int32_t swapAt = -1, double shift = 0) {
    StreamBuilder s(600);
    s.Count(objects);
    for (int32_t i = 0; i < objects; ++i) {
        if ((i % 5 == 2) != (i == swapAt)) {
            s.Text_(TextAt(4, i, u"字"));
        } else if (i % 5 == 4) {
            s.Block(InsertAt(1, i, 0));
        } else {
            s.Line(LineAt(i + (i == 1000 ? shift : 0), 0, i, 1));
        }
    }
    TLaidOut out;
    out.listEnd = 452 + s.W().Size();
    s.Count(1);
    s.BlockDef(1, u"部品", 1);
    s.Line(LineAt(0, 0, 1, 1));
    out.bytes = s.File();
    return out;
}

// ---- outcomes

// What an operation gave: its result, the file it left (none: not written) and the name of the
// file read last.
struct TOutcome {
    bool result = false;
    bool written = false;
    Bytes bytes;
    Text curFileName;
};

TOutcome Outcome(bool result, const Text& dst) {
    TOutcome o;
    o.result = result;
    o.written = FileThere(dst);
    if (o.written) o.bytes = FileBytes(dst);
    o.curFileName = CurFileName;
    std::error_code ec;
    std::filesystem::remove(ToPath(dst), ec);
    return o;
}

// The reference: the whole file read, the whole document edited (when `edit`), written.
TOutcome ReadEditWrite(const Text& src, const Text& dst, bool edit) {
    CurFileName = u"before";
    TJwsData d;
    bool ok = d.FileIn(src);
    if (ok) {
        if (edit) {
            MoveRecords(d.TopLevel(d.Enthd.n1));
            MoveDefinitions(d.BlockDefs());
        }
        d.SetFileOutOption(d.MojiEncode ? FileOutOptUnicode : 0);
        ok = d.FileOut(dst, d.Enthd.jwVer);
    }
    return Outcome(ok, dst);
}

TOutcome Rewritten(const Text& src, const Text& dst, const TRewriteEdit& edit,
                   const TFileReading& how = {}) {
    CurFileName = u"before";
    TJwsData d;
    const bool ok = d.FileRewrite(src, dst, edit, how);
    return Outcome(ok, dst);
}

void ExpectSameOutcome(const TOutcome& got, const TOutcome& want) {
    EXPECT_EQ(got.result, want.result);
    EXPECT_EQ(got.written, want.written);
    EXPECT_EQ(got.curFileName, want.curFileName);
    ExpectSameBytes(got.bytes, want.bytes);
}

class Rewrite : public ::testing::Test {
protected:
    void SetUp() override { InitJwwDefaults(); }
    TempDir dir;
};

// ---- the file written

TEST_F(Rewrite, WritesWhatTheWholeDocumentEditedWrites) {
    struct Source {
        const char* what;
        int32_t objects, ver, opt;
    };
    // The largest is past the step at which a reader gives back the bytes behind it: read whole,
    // they must stay for the second pass.
    const Source sources[] = {
        {"three pieces and more, UTF-16, 600", 3 * kPiece + 300, 600, FileOutOptUnicode},
        {"one piece, code page, 351", 300, 351, 0},
        {"no figure, 420", 0, 420, FileOutOptUnicode},
        {"past a megabyte, 700", 12 * kPiece, 700, FileOutOptUnicode},
    };
    struct Way {
        const char* what;
        TFileReading how;
    };
    const Way ways[] = {{"in pieces", {}},
                        {"whole", TFileReading::Whole()},
                        {"in pieces of 3 bytes", TFileReading::Pieces(3)},
                        {"in pieces of 1000 bytes", TFileReading::Pieces(1000)}};
    const Text dst = dir.Name("out.jws");
    for (const Source& s : sources) {
        SCOPED_TRACE(s.what);
        const Text src = WriteFigure(dir, "source.jws", s.objects, s.ver, s.opt);
        for (const bool edit : {true, false}) {
            SCOPED_TRACE(edit ? "edited" : "not edited");
            const TOutcome want = ReadEditWrite(src, dst, edit);
            ASSERT_TRUE(want.result);
            EXPECT_EQ(want.curFileName, src);
            for (const Way& w : ways) {
                // Pieces of 3 bytes take a read of the file each: not for the largest.
                if (w.how.piece == 3 && s.objects > 4 * kPiece) continue;
                SCOPED_TRACE(w.what);
                ExpectSameOutcome(Rewritten(src, dst, edit ? MoveEdit() : TRewriteEdit{}, w.how),
                                  want);
            }
        }
    }
}

// A record by its kind and its x.
using TKey = std::pair<int32_t, double>;
TKey KeyOf(const TEntJwwLine& e) {
    return {EntTypeLine, e.start_x};
}
TKey KeyOf(const TEntJwwEnko& e) {
    return {EntTypeEnko, e.start_x};
}
TKey KeyOf(const TEntJwwTen& e) {
    return {EntTypeTen, e.start_x};
}
TKey KeyOf(const TEntJwwMoji& e) {
    return {EntTypeMoji, e.start_x};
}
TKey KeyOf(const TEntJwwSunpo& e) {
    return {EntTypeSunpo, e.Sen.start_x};
}
TKey KeyOf(const TEntJwwSolid& e) {
    return {EntTypeSolid, e.start_x};
}
TKey KeyOf(const TEntJwwBlock& e) {
    return {EntTypeBlock, e.DPKijunTen_x};
}

// edit.figure sees the figure a piece at a time, never more of it than a piece in the
// document's arrays, in creation order and every record once; edit.definitions comes once,
// before the first piece.
TEST_F(Rewrite, GivesTheFigureInPiecesInCreationOrder) {
    const auto keys = [](const TConstEntityLists& l, std::vector<TKey>& out) {
        l.ForEach([&](const auto& e) { out.push_back(KeyOf(e)); });
    };
    for (const int32_t objects : {0, 1, kPiece - 1, kPiece, kPiece + 1, 2 * kPiece + 517}) {
        SCOPED_TRACE(std::to_string(objects) + " objects");
        const Text src = WriteFigure(dir, "source.jws", objects, 700, FileOutOptUnicode);
        TJwsData whole;
        ASSERT_TRUE(whole.FileIn(src));
        std::vector<TKey> want;
        keys(whole.Entities().ReadOnly(), want);
        ASSERT_EQ(want.size(), static_cast<size_t>(objects));

        std::vector<TKey> got;
        int definitionCalls = 0;
        bool definitionsFirst = true;
        TRewriteEdit edit;
        edit.definitions = [&](std::span<TEntJwwBlockDef> defs) {
            ++definitionCalls;
            EXPECT_EQ(defs.size(), whole.BlockDefCount());
        };
        edit.figure = [&](const TEntityLists& piece) {
            definitionsFirst = definitionsFirst && definitionCalls == 1;
            EXPECT_LE(piece.Entries().size(), static_cast<size_t>(kPiece));
            EXPECT_LE(piece.no.size(), static_cast<size_t>(kPiece));
            piece.ForEachArray([](const auto& array, int32_t) {
                EXPECT_LE(array.size(), static_cast<size_t>(kPiece));
            });
            keys(piece.ReadOnly(), got);
        };
        TJwsData d;
        ASSERT_TRUE(d.FileRewrite(src, dir.Name("out.jws"), edit));
        EXPECT_EQ(definitionCalls, 1);
        EXPECT_TRUE(definitionsFirst);
        EXPECT_EQ(got, want);
    }
}

// ---- a file that changes between the passes

// The second pass begins where the offsets of the pieces read go back.
TFileReading OnSecondPass(std::function<void(uint64_t)> act, bool& seen) {
    TFileReading how = TFileReading::Pieces(64);
    how.beforePiece = [act = std::move(act), &seen, last = uint64_t{0},
                       second = false](uint64_t at) mutable {
        second = second || at < last;
        last = at;
        if (!second) return;
        seen = true;
        act(at);
    };
    return how;
}

TEST_F(Rewrite, AFileThatChangesBetweenThePassesWritesNothing) {
    const TLaidOut file = LayOut(3 * kPiece);
    const std::filesystem::path src = dir.Path("source.jws");
    // Another figure written over it in place, no shorter than the file was; with `keepTimes`
    // its access and modification times put back as a copy that keeps times does.
    const auto overwrite = [&](const TLaidOut& other, bool keepTimes) {
        Bytes bytes = other.bytes;
        if (bytes.size() < file.bytes.size()) bytes.resize(file.bytes.size());
        testing::RewriteInPlace(src, bytes, keepTimes);
    };
    const auto cutTo = [&](size_t n) { std::filesystem::resize_file(src, n); };
    struct Case {
        const char* what;
        std::function<void(uint64_t)> act; // at each piece of the second pass
    };
    const auto once = [](std::function<void()> f) {
        return [f = std::move(f), done = false](uint64_t) mutable {
            if (!done) f();
            done = true;
        };
    };
    const size_t middle = file.listEnd / 2;
    const TLaidOut fewer = LayOut(3 * kPiece - 1);
    const TLaidOut lineForText = LayOut(3 * kPiece, 1002);
    const TLaidOut lineMoved = LayOut(3 * kPiece, -1, 0.5);
    ASSERT_LT(fewer.bytes.size(), file.bytes.size());
    ASSERT_LT(lineForText.bytes.size(), file.bytes.size());
    // The same size and the list ending in the same place: only the bytes tell.
    ASSERT_EQ(lineMoved.bytes.size(), file.bytes.size());
    ASSERT_EQ(lineMoved.listEnd, file.listEnd);
    const Case cases[] = {
        {"cut to its header", once([&] { cutTo(452); })},
        {"cut inside its list", once([&] { cutTo(middle); })},
        {"cut a byte before its list ends", once([&] { cutTo(file.listEnd - 1); })},
        {"cut where its list ends", once([&] { cutTo(file.listEnd); })},
        {"cut by its last byte", once([&] { cutTo(file.bytes.size() - 1); })},
        {"cut halfway through the second pass",
         [&, done = false](uint64_t at) mutable {
             if (done || at < middle) return;
             cutTo(at + 100);
             done = true;
         }},
        {"with an object more", once([&] { overwrite(LayOut(3 * kPiece + 1), false); })},
        {"with a text for a line", once([&] { overwrite(LayOut(3 * kPiece, 1000), false); })},
        {"with a line moved", once([&] { overwrite(lineMoved, false); })},
        {"with a line moved, times put back", once([&] { overwrite(lineMoved, true); })},
        {"with a line moved, times put back, halfway through the second pass",
         [&, done = false](uint64_t at) mutable {
             if (done || at < middle) return;
             overwrite(lineMoved, true);
             done = true;
         }},
        {"with an object fewer, size and times kept", once([&] { overwrite(fewer, true); })},
        {"with a line for a text, size and times kept",
         once([&] { overwrite(lineForText, true); })},
    };
    dir.Folder("out");
    const Text dst = dir.Name("out/rewritten.jws");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("source.jws", file.bytes);
        bool seen = false;
        TJwsData d;
        EXPECT_FALSE(d.FileRewrite(FromPath(src), dst, MoveEdit(), OnSecondPass(c.act, seen)));
        EXPECT_TRUE(seen);
        // No file, not even a temporary one.
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path("out")));
        std::filesystem::remove_all(dir.Path("out"));
        dir.Folder("out");
    }

    // An earlier file of that name stays as it was.
    dir.Write("source.jws", file.bytes);
    dir.Put("out/rewritten.jws", "earlier");
    bool seen = false;
    TJwsData d;
    EXPECT_FALSE(d.FileRewrite(FromPath(src), dst, MoveEdit(), OnSecondPass(cases[1].act, seen)));
    EXPECT_TRUE(seen);
    EXPECT_EQ(dir.Content("out/rewritten.jws"), "earlier");
}

// ---- what is left behind

// The library-wide state as FileIn leaves it, whatever becomes of the read.
TEST_F(Rewrite, LeavesTheLibraryStateAsFileInDoes) {
    const TLaidOut file = LayOut(2 * kPiece);
    Bytes wrongVersion = file.bytes;
    wrongVersion[200] = 0xE5; // 229
    wrongVersion[201] = 0;
    struct Case {
        const char* what;
        Bytes bytes; // none: no file
        bool reads;
    };
    const Case cases[] = {
        {"no file", {}, false},
        {"a version before 230", wrongVersion, false},
        {"cut inside the list", Bytes(file.bytes.begin(), file.bytes.begin() + file.listEnd / 2),
         false},
        {"whole", file.bytes, true},
    };
    const Text src = dir.Name("source.jws");
    const Text dst = dir.Name("out.jws");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        std::filesystem::remove(dir.Path("source.jws"), ec);
        if (!c.bytes.empty()) dir.Write("source.jws", c.bytes);
        const auto setState = [] {
            CurFileName = u"before";
            MemoText = MemoLine1 = MemoLine2 = u"memo";
            DrawTimeText = u"3 : 00";
            DocPrintScale = 50;
        };
        setState();
        TJwsData whole;
        EXPECT_EQ(whole.FileIn(src), c.reads);
        const Text curFileName = CurFileName, memo = MemoText, time = DrawTimeText;
        const double scale = DocPrintScale;
        setState();
        TJwsData d;
        EXPECT_EQ(d.FileRewrite(src, dst, MoveEdit()), c.reads);
        EXPECT_EQ(FileThere(dst), c.reads);
        EXPECT_EQ(CurFileName, curFileName);
        EXPECT_EQ(MemoText, memo);
        EXPECT_EQ(MemoLine1, memo);
        EXPECT_EQ(MemoLine2, memo);
        EXPECT_EQ(DrawTimeText, time);
        EXPECT_EQ(DocPrintScale, scale);
        std::filesystem::remove(ToPath(dst), ec);
    }
}

// The document keeps the header and the edited definitions with their marks, and no figure.
TEST_F(Rewrite, LeavesTheHeaderAndTheEditedDefinitions) {
    const Text src = WriteFigure(dir, "source.jws", 2 * kPiece + 5, 600, FileOutOptUnicode);
    TJwsData whole;
    ASSERT_TRUE(whole.FileIn(src, {}, TBlockTreeNodes::MarksOnly));
    MoveDefinitions(whole.BlockDefs());

    TJwsData d;
    ASSERT_TRUE(d.FileRewrite(src, dir.Name("out.jws"), MoveEdit()));
    TEntJwsHeader header = whole.Enthd;
    header.n1 = 0;
    EXPECT_EQ(d.Enthd, header);
    EXPECT_EQ(d.EntLgrp, whole.EntLgrp);
    EXPECT_EQ(d.EntBlockDefN, whole.EntBlockDefN);
    EXPECT_EQ(d.EntBlockDef, whole.EntBlockDef);
    EXPECT_EQ(d.EntBlockNum, whole.EntBlockNum);
    EXPECT_TRUE(d.MojiEncode);
    EXPECT_EQ(d.FileOutOpt, FileOutOptUnicode);
    d.Entities().ForEachKind([](auto records) { EXPECT_TRUE(records.empty()); });
    EXPECT_TRUE(d.Entities().Entries().empty());
    EXPECT_EQ(d.EntBlockTreeN, 0);
    EXPECT_EQ(d.BlockTreeState, TBlockTreeState::MarksOnly);
    EXPECT_FALSE(d.BlockTreeLaidOut());
}

TEST_F(Rewrite, ADestinationInAMissingFolderWritesNothing) {
    const Text src = WriteFigure(dir, "source.jws", 100, 600, 0);
    TJwsData d;
    EXPECT_FALSE(d.FileRewrite(src, dir.Name("missing/out.jws"), MoveEdit()));
    EXPECT_FALSE(std::filesystem::exists(dir.Path("missing")));
    EXPECT_EQ(CurFileName, src);
}

} // namespace
} // namespace tarnuk
