#pragma once

// What the targets of the archive documents check: a written document reads back whole, with
// the same block tree when it was read whole, and writes the same bytes again; a bounded read
// with room for every object is the whole read; the plain explosion gives the fast one's document.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "FuzzSupport.h"
#include "core/TextUtil.h"
#include "docs/ArchiveBody.h"
#include "docs/ArchiveRecords.h"

namespace tarnuk::fuzz {

// The budgets of the bounded-read targets: none, a few, and more than any input holds.
inline constexpr int32_t kBudgets[] = {-1, 0,  1,  2,  3,  5,
                                       8,  13, 21, 34, 55, std::numeric_limits<int32_t>::max()};

// The same block tree: node for node the same level, parent and transform (bit for bit), bound to
// a definition of the same name (once cleaned) or to none; and as many definitions referenced.
inline bool SameTree(const TArchiveBody& a, const TArchiveBody& b) {
    if (a.EntBlockTreeN != b.EntBlockTreeN || a.EntBlockNum != b.EntBlockNum ||
        a.BlockTreeLaidOut() != b.BlockTreeLaidOut())
        return false;
    const auto same = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    for (size_t i = 0; i < static_cast<size_t>(a.EntBlockTreeN); ++i) {
        const TEntJwwBlockTree& x = a.EntBlockTree[i];
        const TEntJwwBlockTree& y = b.EntBlockTree[i];
        if (x.level != y.level || x.parent != y.parent || (x.defno >= 0) != (y.defno >= 0) ||
            !same(x.x, y.x) || !same(x.y, y.y) || !same(x.r1, y.r1) || !same(x.r2, y.r2) ||
            !same(x.r3, y.r3) || !same(x.r4, y.r4))
            return false;
        // Names as the writers write them (StripLineCodes): a name read from a written file is
        // the cleaned name of its source.
        if (x.defno >= 0 && StripLineCodes(a.EntBlockDef[static_cast<size_t>(x.defno)].strName) !=
                                StripLineCodes(b.EntBlockDef[static_cast<size_t>(y.defno)].strName))
            return false;
    }
    return true;
}

// The file `written`, written from `doc` read whole, reads back whole with the same tree: a
// writer that bound an insertion to a definition it did not name would change it.
template <class Doc>
void CheckTreeReadsBack(const Doc& doc, const Text& written) {
    static Doc back;
    if (!back.FileIn(written)) Fail("a file written from a document read whole does not read back");
    if (!SameTree(doc, back)) Fail("a written file reads back with another block tree");
    back.DataFree();
}

// Writes `doc`, read from a file with its header (whole or in part after it), as `first` in
// `ver`: the writer has no reason to refuse it, it must read back whole into `back`, and `back`
// written as `second` must give the same bytes.
template <class Doc>
void RoundTrip(Doc& doc, Doc& back, int32_t ver, const char* first, const char* second,
               bool readWhole) {
    RemoveFile(first);
    RemoveFile(second);
    const int32_t opt = doc.MojiEncode ? 32 : 0;
    doc.SetFileOutOption(opt);
    if (!doc.FileOut(FileName(first), ver)) Fail("FileOut refused a document read from a file");
    if (!back.FileIn(FileName(first))) Fail("the written file does not read back whole");
    if (readWhole && !SameTree(doc, back)) Fail("the written file reads back with another tree");
    back.SetFileOutOption(opt);
    if (!back.FileOut(FileName(second), ver)) Fail("a document read back whole is not written");
    if (FileBytes(PathOf(first)) != FileBytes(PathOf(second)))
        Fail("the second copy differs from the first");
}

inline bool SameLists(const std::vector<TEntJwwNo>& no1, int32_t n1, const int32_t (&c1)[7],
                      const std::vector<TEntJwwNo>& no2, int32_t n2, const int32_t (&c2)[7]) {
    if (n1 != n2 || no1 != no2) return false;
    for (size_t k = 0; k < 7; ++k)
        if (c1[k] != c2[k]) return false;
    return true;
}

// The counts and creation-order lists of two documents agree (the records themselves are
// compared through the bytes written: NaN coordinates compare unequal to themselves).
inline bool SameShape(const TArchiveBody& a, int32_t an1, int32_t an2, const TArchiveBody& b,
                      int32_t bn1, int32_t bn2) {
    const int32_t ca[7] = {a.EntLineN,  a.EntEnkoN,  a.EntTenN,  a.EntMojiN,
                           a.EntSunpoN, a.EntSolidN, a.EntBlockN};
    const int32_t cb[7] = {b.EntLineN,  b.EntEnkoN,  b.EntTenN,  b.EntMojiN,
                           b.EntSunpoN, b.EntSolidN, b.EntBlockN};
    if (!SameLists(a.EntNo, an1, ca, b.EntNo, bn1, cb)) return false;
    if (an2 != bn2 || a.EntBlockDefN != b.EntBlockDefN ||
        a.EntBlockDef.size() != b.EntBlockDef.size() || a.EntBlockTreeN != b.EntBlockTreeN ||
        a.EntBlockNum != b.EntBlockNum)
        return false;
    for (size_t i = 0; i < a.EntBlockDef.size(); ++i) {
        const TEntJwwBlockDef& x = a.EntBlockDef[i];
        const TEntJwwBlockDef& y = b.EntBlockDef[i];
        const int32_t cx[7] = {x.mLineN,  x.mEnkoN,  x.mTenN,  x.mMojiN,
                               x.mSunpoN, x.mSolidN, x.mBlockN};
        const int32_t cy[7] = {y.mLineN,  y.mEnkoN,  y.mTenN,  y.mMojiN,
                               y.mSunpoN, y.mSolidN, y.mBlockN};
        if (!SameLists(x.mNo, x.N, cx, y.mNo, y.N, cy) || x.strName != y.strName) return false;
    }
    return true;
}

// The entities that exploding `doc` copies (the members of every node's definition), counted up
// to one past `limit`.
inline int64_t ExplodedEntities(const TArchiveBody& doc, int64_t limit) {
    int64_t n = 0;
    for (size_t k = 0; k < BoundedCount(doc.EntBlockTree, doc.EntBlockTreeN) && n <= limit; ++k)
        if (const TEntJwwBlockDef* d = doc.DefinitionOf(doc.EntBlockTree[k]))
            MemberLists(*d).ForEachKind(
                [&](auto records) { n += static_cast<int64_t>(records.size()); });
    return n;
}

// The figure's records as the record layer writes them in the latest version, strings in UTF-16:
// every field that explosion sets.
inline Bytes FigureBytes(const TArchiveBody& b) {
    constexpr int32_t ver = 700;
    ByteWriter w;
    const auto text = [&](const TEntJwwMoji& m) {
        WriteEntMojiFixed(w, ver, m, m.dSizeX, m.dSizeY);
        WriteMfcString(w, m.strFontName, FileOutOptUnicode);
        WriteMfcString(w, m.str, FileOutOptUnicode);
    };
    const TConstEntityLists l = b.FigureKinds();
    for (const TEntJwwLine& e : l.Lines())
        WriteEntLine(w, ver, e);
    for (const TEntJwwEnko& e : l.Arcs())
        WriteEntEnko(w, ver, e);
    for (const TEntJwwTen& e : l.Points())
        WriteEntTen(w, ver, e);
    for (const TEntJwwMoji& e : l.Texts())
        text(e);
    for (const TEntJwwSunpo& e : l.Dimensions()) {
        WriteEntAttr(w, ver, e.att, EntTypeSunpo);
        WriteEntLine(w, ver, e.Sen);
        text(e.Moji);
        w.Put(e.bSxfMode);
        WriteEntLine(w, ver, e.Ho1);
        WriteEntLine(w, ver, e.Ho2);
        for (const TEntJwwTen* t : {&e.Te1, &e.Te2, &e.Kt1, &e.Kt2})
            WriteEntTen(w, ver, *t);
    }
    for (const TEntJwwSolid& e : l.Solids())
        WriteEntSolid(w, ver, e);
    return w.Take();
}

// `read` exploded the fast way and the plain way (TExplodeWay::Plain), each on a copy of its
// body and header: the same result and the same document (the same counts and lists, the same
// records). A tree whose explosion copies more than kMostCopies entities is left alone: a few
// kilobytes of nesting ask for millions.
template <class Doc>
void CheckExplosionWays(const Doc& read) {
    constexpr int64_t kMostCopies = int64_t{1} << 12;
    if (read.EntBlockTreeN == 0 || ExplodedEntities(read, kMostCopies) > kMostCopies) return;
    static Doc fast, plain;
    for (Doc* d : {&fast, &plain}) {
        static_cast<TArchiveBody&>(*d) = read;
        d->Enthd = read.Enthd;
    }
    const bool exploded = fast.BlockExplode();
    if (plain.BlockExplode(TExplodeWay::Plain()) != exploded ||
        !SameShape(fast, fast.Enthd.n1, fast.Enthd.n2, plain, plain.Enthd.n1, plain.Enthd.n2) ||
        FigureBytes(fast) != FigureBytes(plain))
        Fail("the plain explosion does not give the fast explosion's document");
    fast.DataFree();
    plain.DataFree();
}

// `doc` was read from `src` the default way with the result `ok`: read the plain way and in
// small pieces (`pieces`), the file gives the same result and the same document (the same counts
// and lists, the same bytes when written), and exploded it gives the same document both ways
// (CheckExplosionWays). `doc` is written with the options of its strings, which it keeps as they
// were.
template <class Doc>
void CheckReadingWays(const Text& src, Doc& doc, bool ok, const TFileReading& pieces,
                      int32_t (*writeVersion)(const Doc&)) {
    static Doc other;
    CheckExplosionWays(doc);
    const int32_t opt = doc.MojiEncode ? 32 : 0;
    const int32_t kept = doc.FileOutOpt;
    RemoveFile("way.out");
    doc.SetFileOutOption(opt);
    const bool written = doc.FileOut(FileName("way.out"), writeVersion(doc));
    doc.SetFileOutOption(kept);
    const std::vector<uint8_t> bytes = FileBytes(PathOf("way.out"));
    if (ok && written) CheckTreeReadsBack(doc, FileName("way.out"));
    for (const TFileReading& how : {WholeReading(), pieces}) {
        if (other.FileIn(src, how) != ok || other.MojiEncode != doc.MojiEncode ||
            !SameShape(doc, doc.Enthd.n1, doc.Enthd.n2, other, other.Enthd.n1, other.Enthd.n2))
            Fail("a read in another way does not give the same document");
        RemoveFile("other.out");
        other.SetFileOutOption(opt);
        if (other.FileOut(FileName("other.out"), writeVersion(other)) != written ||
            FileBytes(PathOf("other.out")) != bytes)
            Fail("a read in another way does not write as the default read");
        other.DataFree();
    }
}

// FilePrevIn with every budget of the table, after CheckReadingWays: it succeeds wherever FileIn
// does, and with a budget larger than any file holds it gives what FileIn gives: the same result,
// the same counts and lists, and the same bytes when written. `readsTail` tells a document whose
// FileIn reads a tail after the sections that a bounded read leaves alone: a tail cut short fails
// FileIn only.
template <class Doc>
void CheckBudgets(const Text& src, const TFileReading& pieces, int32_t (*writeVersion)(const Doc&),
                  bool (*readsTail)(const Doc&) = nullptr) {
    static Doc whole, part;
    const bool wholeOk = whole.FileIn(src);
    CheckReadingWays(src, whole, wholeOk, pieces, writeVersion);
    for (int32_t budget : kBudgets) {
        const bool ok = part.FilePrevIn(src, budget);
        if (wholeOk && !ok) Fail("a bounded read fails where the whole read succeeds");
        if (budget == std::numeric_limits<int32_t>::max()) {
            const bool onlyTheTailFailed = !wholeOk && ok && readsTail && readsTail(whole);
            if (ok != wholeOk && !onlyTheTailFailed)
                Fail("the largest budget does not give FileIn's result");
            if (!SameShape(whole, whole.Enthd.n1, whole.Enthd.n2, part, part.Enthd.n1,
                           part.Enthd.n2))
                Fail("the largest budget does not give FileIn's document");
            RemoveFile("whole.out");
            RemoveFile("part.out");
            const bool w1 = whole.FileOut(FileName("whole.out"), writeVersion(whole));
            const bool w2 = part.FileOut(FileName("part.out"), writeVersion(part));
            if (w1 != w2 || FileBytes(PathOf("whole.out")) != FileBytes(PathOf("part.out")))
                Fail("the largest budget does not write as FileIn's document");
        }
        part.DataFree();
    }
    whole.DataFree();
}

} // namespace tarnuk::fuzz
