/*
 * Builds the documents the benchmarks measure and supplies the runs and figures around them. A
 * seeded generator makes entities, which go through one shared append step into the lists of a
 * document or block definition, and the library's own writers then put the result in a per-process
 * scratch folder. The other half times work on such files: a plain byte copy, the conversion road
 * with its three reusable objects, child processes, and this process's memory. The scratch path
 * and the one-time library defaults are static state, so both are set up on first use, and
 * RemoveScratch comes last.
 */
#include "BenchSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <stdexcept>

#include "convert/BatchFile.h"
#include "convert/CurveAttribute.h"
#include "convert/JwTrans.h"
#include "convert/SymbolFileRoad.h"
#include "core/Files.h"
#include "core/JwcTypes.h"
#include "core/JwwTypes.h"
#include "core/NumberText.h"
#include "core/SharedState.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"
#include "platform/FileSystem.h"

// POSIX leaves this declaration to the program. RunProgram hands it to the child, so variables set
// earlier in this process, such as QT_QPA_PLATFORM, reach the programs it starts.
extern char** environ;

namespace tarnuk::bench {

// ---- scratch folder

namespace {

// The one shared path, empty as long as no folder exists. Scratch and RemoveScratch both take it
// by reference and read emptiness as "not created".
std::filesystem::path& ScratchPath() {
    static std::filesystem::path path;
    return path;
}

} // namespace

const std::filesystem::path& Scratch() {
    std::filesystem::path& p = ScratchPath();
    if (p.empty()) {
        // The process id keeps two benchmark programs running at the same time out of each other's
        // folder.
        p = std::filesystem::temp_directory_path() / ("tarnuk-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
    }
    return p;
}

// Does nothing when no folder was made. The error_code overload keeps a failed removal from
// throwing at the end of a run, and clearing the path lets a later Scratch() create the folder
// again. References obtained from Scratch() see the emptied path.
void RemoveScratch() {
    std::filesystem::path& p = ScratchPath();
    if (p.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(p, ec);
    p.clear();
}

Text ScratchName(const std::string& file) {
    return FromPath(Scratch() / file);
}

void InitLibrary() {
    // A static initialised by a lambda runs its body once, even with several threads calling, so
    // every entry point here can call InitLibrary without resetting defaults.
    static const bool done = [] {
        InitJwwDefaults();
        InitJwcDefaults();
        return true;
    }();
    (void)done;
}

// ---- generated documents

namespace {

// A small deterministic generator, so that every run measures the same documents.
class TRandom {
public:
    // A xorshift state of zero would yield zero forever; the +1 makes seed 0 start from state 1.
    // The multiplication spreads neighbouring seeds far apart.
    explicit TRandom(uint32_t seed) : s_(seed * 2654435761u + 1) {}
    uint32_t Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    // The divisor is 2^32, so the factor runs from 0 to just below 1.
    double Real(double lo, double hi) { return lo + (hi - lo) * (Next() / 4294967296.0); }
    // n must not be 0, as the remainder would then divide by zero; callers with a variable n check
    // it first.
    uint32_t Below(uint32_t n) { return Next() % n; }

private:
    uint32_t s_;
};

// Full-width, half-width and mixed strings exercise different character widths and encodings. The
// last one holds Hangul, which Shift-JIS cannot represent, so writing in a Japanese code page also
// meets characters outside it.
const std::array<const char16_t*, 10> kTexts = {
    u"平面図",         u"配管系統図 1階",           u"ＡＢＣ寸法 100",
    u"図面番号 A-101", u"電気設備 コンセント(2口)", u"Note: 寸法はmm単位",
    u"給水管 φ20",     u"排水 勾配1/100",           u"ｶﾞｽ栓 ﾊﾝｶｸ",
    u"Größe € 한국",
};
const std::array<const char16_t*, 3> kFonts = {u"ＭＳ ゴシック", u"ＭＳ 明朝", u"Arial"};

// Takes five numbers from the generator on each call. Adding, removing or reordering a draw here
// or in the Make functions changes every later entity of the document, and with it the comparison
// with earlier measurements.
TEntJwwAttr Attr(TRandom& r, uint8_t style) {
    TEntJwwAttr a;
    a.lGroup = r.Below(3);
    a.nPenStyle = style;
    a.nPenColor = static_cast<uint16_t>(1 + r.Below(9));
    a.nPenWidth = static_cast<uint16_t>(r.Below(2) ? 0 : 25);
    a.nLayer = static_cast<uint16_t>(r.Below(16));
    a.nGLayer = static_cast<uint16_t>(r.Below(16));
    a.sFlg = 0;
    return a;
}

TEntJwwLine MakeLine(TRandom& r) {
    TEntJwwLine e;
    e.att = Attr(r, static_cast<uint8_t>(1 + r.Below(9)));
    e.start_x = r.Real(0, 10000);
    e.start_y = r.Real(0, 10000);
    e.end_x = e.start_x + r.Real(-500, 500);
    e.end_y = e.start_y + r.Real(-500, 500);
    return e;
}

TEntJwwEnko MakeArc(TRandom& r) {
    TEntJwwEnko e;
    e.att = Attr(r, static_cast<uint8_t>(1 + r.Below(9)));
    e.start_x = r.Real(0, 10000);
    e.start_y = r.Real(0, 10000);
    e.dHankei = r.Real(1, 300);
    // Half of the arcs are full circles. Of the others about a third are flattened to 0.5, and
    // about a quarter are tilted.
    if (r.Below(2)) {
        e.bZenEnFlg = 1;
        e.radEnkoKaku = 2 * std::numbers::pi;
        e.dHenpeiRitsu = 1;
    } else {
        e.radKaishiKaku = r.Real(0, 6.28);
        e.radEnkoKaku = r.Real(0.1, 3);
        e.dHenpeiRitsu = r.Below(3) ? 1.0 : 0.5;
        e.radKatamukiKaku = r.Below(4) ? 0.0 : r.Real(0, 3.14);
    }
    return e;
}

TEntJwwTen MakePoint(TRandom& r) {
    TEntJwwTen e;
    // Drawn before the attributes because it decides the pen style: one point in four gets style
    // 100 together with a code from 1 to 20, a rotation and a scale of 1.5.
    const bool marker = r.Below(4) == 0;
    e.att = Attr(r, marker ? 100 : 1);
    e.start_x = r.Real(0, 10000);
    e.start_y = r.Real(0, 10000);
    e.bKariten = r.Below(5) == 0;
    if (marker) {
        e.nCode = 1 + r.Below(20);
        e.radKaitenKaku = r.Real(0, 6.28);
        e.dBairitsu = 1.5;
    } else {
        e.dBairitsu = 1;
    }
    return e;
}

TEntJwwMoji MakeText(TRandom& r, const Text& str) {
    TEntJwwMoji e;
    e.att = Attr(r, static_cast<uint8_t>(1 + r.Below(9)));
    e.start_x = r.Real(0, 10000);
    e.start_y = r.Real(0, 10000);
    e.dSizeX = e.dSizeY = 2.5 + r.Below(4);
    // The end point allows one full dSizeX per UTF-16 unit, whether the character is full-width or
    // half-width.
    e.end_x = e.start_x + e.dSizeX * static_cast<double>(str.size());
    e.end_y = e.start_y;
    e.nMojiShu = 1 + r.Below(10);
    e.dKankaku = 0.5;
    e.degKakudo = r.Below(4) ? 0.0 : 90.0;
    e.strFontName = kFonts[r.Below(kFonts.size())];
    e.str = str;
    return e;
}

// The appended index makes the strings differ from each other, so a document does not consist of
// ten repeated texts.
Text TextOf(TRandom& r, int64_t i) {
    return Text(kTexts[r.Below(kTexts.size())]) + u" " + IntToText(static_cast<int32_t>(i));
}

TEntJwwSunpo MakeDimension(TRandom& r) {
    TEntJwwSunpo e;
    e.att = Attr(r, 1);
    e.Sen = MakeLine(r);
    // MakeLine draws its own attributes; they are overwritten so that the dimension and its line
    // agree.
    e.Sen.att = e.att;
    const double len = std::hypot(e.Sen.end_x - e.Sen.start_x, e.Sen.end_y - e.Sen.start_y);
    // The text is the line's length to one decimal: 123.456 becomes 1234.56, rounds to 1235 and
    // gives 123.5.
    e.Moji = MakeText(r, RealToText(std::round(len * 10) / 10));
    e.bSxfMode = static_cast<uint16_t>(r.Below(2));
    e.Ho1 = MakeLine(r);
    e.Ho2 = MakeLine(r);
    // The extra lines and points are filled whatever bSxfMode is, so both modes carry the same
    // amount of generated data.
    for (TEntJwwTen* t : {&e.Te1, &e.Te2, &e.Kt1, &e.Kt2})
        *t = MakePoint(r);
    return e;
}

TEntJwwSolid MakeSolid(TRandom& r) {
    TEntJwwSolid e;
    // One solid in six takes pen style 101, where the point fields hold a radius, a ratio and
    // angles instead of corners.
    const uint32_t shape = r.Below(6);
    e.att = Attr(r, shape == 0 ? 101 : 1);
    // Pen colour 10 goes together with a 24-bit value in Color; the other solids keep the colour
    // from Attr and leave Color alone.
    if (r.Below(3) == 0) {
        e.att.nPenColor = 10;
        e.Color = r.Next() & 0xFFFFFF;
    }
    e.start_x = r.Real(0, 10000);
    e.start_y = r.Real(0, 10000);
    if (shape == 0) { // a whole solid ellipse
        e.end_x = r.Real(1, 100);
        e.end_y = 1;
        e.DPoint3_x = 2 * std::numbers::pi;
        e.DPoint3_y = 100;
    } else {
        // The corners run round an upright rectangle. Start (10, 20) with width 5 and height 7
        // gives (10, 20), (15, 20), (15, 27) and (10, 27).
        e.end_x = e.start_x + r.Real(1, 100);
        e.end_y = e.start_y;
        e.DPoint2_x = e.end_x;
        e.DPoint2_y = e.end_y + r.Real(1, 100);
        e.DPoint3_x = e.start_x;
        e.DPoint3_y = e.DPoint2_y;
    }
    return e;
}

// `number` is matched with a definition's nNumber, which counts from 1, not with its index in
// EntBlockDef.
TEntJwwBlock MakeInsertion(TRandom& r, uint32_t number) {
    TEntJwwBlock e;
    e.att = Attr(r, 1);
    e.DPKijunTen_x = r.Real(0, 10000);
    e.DPKijunTen_y = r.Real(0, 10000);
    e.dBairitsuX = e.dBairitsuY = r.Below(2) ? 1.0 : 0.5;
    e.radKaitenKaku = r.Below(2) ? 0.0 : r.Real(0, 6.28);
    e.nNumber = number;
    return e;
}

// Appends to one owner's lists (the document's or a definition's) and its creation order.
template <class T>
void Add(const TEntityLists& l, std::vector<T>& array, int32_t& count, int32_t kind, T e) {
    // The order entry records the kind and the element's index in its own array. That index is the
    // count before the increment, so count must equal the array's size on entry; the three updates
    // belong together.
    array.push_back(std::move(e));
    l.no.push_back({kind, count++});
    ++l.noN;
}

// Per 20 entities: 8 lines, 2 arcs, 2 points, 4 texts, 1 dimension, 2 solids, 1 insertion (of
// which only every fifth stays one).
constexpr std::array<int32_t, 20> kMix = {
    EntTypeLine, EntTypeLine,  EntTypeMoji, EntTypeEnko,  EntTypeLine,  EntTypeTen,  EntTypeLine,
    EntTypeMoji, EntTypeSolid, EntTypeLine, EntTypeBlock, EntTypeSunpo, EntTypeLine, EntTypeMoji,
    EntTypeEnko, EntTypeLine,  EntTypeTen,  EntTypeSolid, EntTypeMoji,  EntTypeLine,
};

// `i` only feeds the text strings and `blockNumber` only insertions, so callers pass 0 for the
// other kinds. A kind without a case adds nothing.
void AddMixed(const TEntityLists& l, TRandom& r, int64_t i, int32_t kind, uint32_t blockNumber) {
    switch (kind) {
    case EntTypeLine:
        Add(l, l.line, l.lineN, kind, MakeLine(r));
        break;
    case EntTypeEnko:
        Add(l, l.enko, l.enkoN, kind, MakeArc(r));
        break;
    case EntTypeTen:
        Add(l, l.ten, l.tenN, kind, MakePoint(r));
        break;
    case EntTypeMoji:
        Add(l, l.moji, l.mojiN, kind, MakeText(r, TextOf(r, i)));
        break;
    case EntTypeSunpo:
        Add(l, l.sunpo, l.sunpoN, kind, MakeDimension(r));
        break;
    case EntTypeSolid:
        Add(l, l.solid, l.solidN, kind, MakeSolid(r));
        break;
    case EntTypeBlock:
        Add(l, l.block, l.blockN, kind, MakeInsertion(r, blockNumber));
        break;
    }
}

} // namespace

void FillJwsDocument(TJwsData& d, int64_t entities, int32_t defs, uint32_t seed, bool blocks) {
    InitLibrary();
    TRandom r(seed);
    // The document may have been used before; its old content goes before defaults and new
    // entities come in.
    d.DataFree();
    d.DataDefaultSet();
    const size_t n = static_cast<size_t>(entities);
    d.EntNo.reserve(n);
    d.EntLine.reserve(n * 8 / 20 + 1);
    d.EntMoji.reserve(n * 4 / 20 + 1);

    d.Enthd.n1 = 0;
    const TEntityLists top = d.Entities();
    // Below three definitions this is 0, and a request for a document full of blocks falls back to
    // the ordinary mix, since the levels would have no members.
    const uint32_t third = static_cast<uint32_t>(defs) / 3;
    for (int64_t i = 0; i < entities; ++i) {
        const int32_t kind = kMix[static_cast<size_t>(i % kMix.size())];
        if (blocks && third > 0) {
            // Places 7, 15, 23 and so on become insertions, which makes 12,500 of 100,000
            // entities. The mix's own insertion places turn into lines, so the proportion stays
            // exactly one in eight.
            if (i % 8 == 7)
                AddMixed(top, r, i, EntTypeBlock, 1 + r.Below(third));
            else
                AddMixed(top, r, i, kind == EntTypeBlock ? EntTypeLine : kind, 0);
            continue;
        }
        // One entity in a hundred is an insertion, the other places of the mix take lines;
        // without definitions an insertion would refer to nothing.
        const bool insertion = defs > 0 && (i / static_cast<int64_t>(kMix.size())) % 5 == 0;
        // Place 10 of each group of 20 is the insertion. Entity 10 lies in group 0 and stays one,
        // 30, 50, 70 and 90 become lines, and 110 in group 5 is an insertion again.
        if (kind == EntTypeBlock && !insertion)
            AddMixed(top, r, i, EntTypeLine, 0);
        else
            AddMixed(top, r, i, kind, defs > 0 ? 1 + r.Below(static_cast<uint32_t>(defs)) : 0);
    }
    d.Enthd.n1 = static_cast<int32_t>(d.EntNo.size());

    // Definitions: the first half each insert two of the third quarter, which each insert one of
    // the last quarter, which insert nothing.
    d.EntBlockDef.resize(static_cast<size_t>(defs));
    const uint32_t half = static_cast<uint32_t>(defs) / 2,
                   quarter = static_cast<uint32_t>(defs) / 4;
    for (int32_t k = 0; k < defs; ++k) {
        TEntJwwBlockDef& b = d.EntBlockDef[static_cast<size_t>(k)];
        b.att = Attr(r, 1);
        // Numbers are index plus one; the insertion formulas below count on it.
        b.nNumber = static_cast<uint32_t>(k) + 1;
        b.dtime = static_cast<uint32_t>(k) + 1;
        b.strName = u"部品-" + IntToText(k + 1);
        const TEntityLists m = MemberLists(b);
        for (int32_t kind : {EntTypeLine, EntTypeLine, EntTypeLine, EntTypeEnko, EntTypeTen,
                             EntTypeMoji, EntTypeSolid, EntTypeLine})
            AddMixed(m, r, k, kind, 0);
        if (k % 8 == 0) AddMixed(m, r, k, EntTypeSunpo, 0);
        const uint32_t u = static_cast<uint32_t>(k);
        // With 47 definitions third is 15: numbers 1 to 15 insert from 16 to 30, and those insert
        // from 31 to 47, where room is 17. One top-level insertion thus places 1 + 2 + 4
        // instances. Targets always have a higher number than the definition holding them, so no
        // block can contain itself.
        if (blocks && third > 0) {
            const uint32_t next = u < third ? third : 2 * third;
            const uint32_t room = u < third ? third : static_cast<uint32_t>(defs) - 2 * third;
            if (u < 2 * third) {
                AddMixed(m, r, k, EntTypeBlock, next + 1 + (2 * u) % room);
                AddMixed(m, r, k, EntTypeBlock, next + 1 + (2 * u + 1) % room);
            }
        } else if (quarter > 0 && u < half) {
            // With 40 definitions half is 20 and quarter 10: number 1 inserts 21 and 22, number 21
            // inserts 31, and 31 to 40 insert nothing. Here too the references only go upwards,
            // and the remainder keeps them within defs.
            AddMixed(m, r, k, EntTypeBlock, half + 1 + (2 * u) % quarter);
            AddMixed(m, r, k, EntTypeBlock, half + 1 + (2 * u + 1) % quarter);
        } else if (quarter > 0 && u < half + quarter) {
            AddMixed(m, r, k, EntTypeBlock, half + quarter + 1 + u % quarter);
        }
        // Taken from the order list after the last member was added, as the nested insertions
        // above count too.
        b.N = static_cast<int32_t>(b.mNo.size());
    }
    d.EntBlockDefN = defs;
    d.Enthd.n2 = defs;
    d.Enthd.Mx1 = d.Enthd.My1 = 0;
    d.Enthd.Mx2 = d.Enthd.My2 = 10000;
    // Comes last, when all definitions, their members and the counts are in place.
    d.MakeBlockTree();
}

namespace {

uint64_t FileSize(const Text& name) {
    return static_cast<uint64_t>(std::filesystem::file_size(ToPath(name)));
}

} // namespace

uint64_t WriteJwsFile(const Text& name, int64_t entities, int32_t defs, bool utf16, uint32_t seed,
                      bool blocks) {
    auto doc = std::make_unique<TJwsData>();
    FillJwsDocument(*doc, entities, defs, seed, blocks);
    // The option is set before FileOut, which writes with it.
    doc->SetFileOutOption(utf16 ? 32 : 0);
    if (!doc->FileOut(name, 600)) throw std::runtime_error("cannot write the .jws file");
    return FileSize(name);
}

Text LongText(int64_t characters) {
    static constexpr char16_t kCycle[] = u"Tarnuk draws long texts 0123456789 ";
    // Leaves out the literal's terminating zero, which would otherwise appear inside the text. The
    // cycle is 35 characters, so character 35 is the "T" again.
    constexpr size_t kCycleLength = std::size(kCycle) - 1;
    Text t;
    t.reserve(static_cast<size_t>(characters));
    for (int64_t i = 0; i < characters; ++i)
        t.push_back(kCycle[static_cast<size_t>(i) % kCycleLength]);
    return t;
}

TEntJwwMoji LongTextEntity(int64_t characters) {
    InitLibrary();
    TEntJwwMoji e;
    e.att.nPenStyle = 1;
    e.att.nPenColor = 2;
    e.end_x = 100;
    e.dSizeX = e.dSizeY = 3;
    e.dKankaku = 0.5;
    e.nMojiShu = 1;
    e.strFontName = u"ＭＳ ゴシック";
    e.str = LongText(characters);
    return e;
}

uint64_t WriteLongTextFile(const Text& name, int64_t characters) {
    auto doc = std::make_unique<TJwsData>();
    doc->DataDefaultSet();
    doc->EntMoji.push_back(LongTextEntity(characters));
    // Same bookkeeping as Add, by hand: the entry gets index 0 and the count becomes 1.
    doc->EntNo.push_back({EntTypeMoji, doc->EntMojiN++});
    doc->Enthd.n1 = static_cast<int32_t>(doc->EntNo.size());
    doc->MakeBlockTree();
    doc->SetFileOutOption(0);
    if (!doc->FileOut(name, 600)) throw std::runtime_error("cannot write the .jws file");
    return FileSize(name);
}

uint64_t WriteJwkFile(const Text& name, int64_t records, uint32_t seed) {
    InitLibrary();
    TRandom r(seed);
    auto doc = std::make_unique<TJwkData>();
    doc->DataDefaultSet();
    // The records have to be added between AddEntPre and AddEntPost, and the file is written after
    // both.
    doc->AddEntPre();
    // Per 20 records: 12 lines, 3 arcs, 2 points, 3 texts.
    for (int64_t i = 0; i < records; ++i) {
        const int64_t k = i % 20;
        const int32_t lg = static_cast<int32_t>(r.Below(16)),
                      ly = static_cast<int32_t>(r.Below(16));
        const int32_t co = static_cast<int32_t>(1 + r.Below(6));
        const int32_t fl = static_cast<int32_t>(r.Below(8) == 0 ? 0x40 : 0);
        const double x = r.Real(0, 10000), y = r.Real(0, 10000);
        if (k < 12) {
            // Some lines nearly vertical or horizontal, for the snapping.
            const double dx = k == 3 ? 1e-7 : r.Real(-500, 500);
            const double dy = k == 4 ? 1e-7 : r.Real(-500, 500);
            doc->AddEntLine(lg, ly, co, static_cast<int32_t>(1 + r.Below(9)), fl, x, y, x + dx,
                            y + dy);
        } else if (k < 15) {
            const bool full = r.Below(2);
            // A full circle has equal start and end angles of 0 and ratio 1.0; a partial arc has
            // ratio 0.5 and spans 10 to 180 degrees, so its end may exceed 360.
            const double start = full ? 0 : r.Real(0, 360);
            doc->AddEntArc(lg, ly, co, static_cast<int32_t>(1 + r.Below(9)), 0, x, y,
                           r.Real(1, 300), full ? 1.0 : 0.5, start,
                           full ? start : start + r.Real(10, 180), r.Below(4) ? 0 : 30);
        } else if (k < 17) {
            doc->AddEntTen(lg, ly, co, 0, x, y);
        } else {
            const Text s = TextOf(r, i);
            doc->AddEntMoji(lg, ly, static_cast<int32_t>(1 + r.Below(10)), 0, x, y,
                            x + 3.0 * static_cast<double>(s.size()), y, s);
        }
    }
    doc->AddEntPost();
    if (!doc->FileOut(name)) throw std::runtime_error("cannot write the .jwk file");
    return FileSize(name);
}

// ---- the yardstick

void CopyFileBytes(const std::filesystem::path& from, const std::filesystem::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) throw std::runtime_error("copy: cannot open the source");
    struct stat st {};
    ::fstat(in, &st);
    const size_t size = static_cast<size_t>(st.st_size);
    // Plain new[] leaves the bytes uninitialised, so the yardstick does not pay for zeroing them.
    // An empty file still gets one byte of buffer; both loops are then skipped and an empty target
    // is created.
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[size > 0 ? size : 1]);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(in, buffer.get() + done, size - done);
        // A call interrupted by a signal is repeated. Any other error or an early end of file
        // leaves the loop, and the count check at the end turns that into an exception.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(in);
    ::unlink(to.c_str());
    // The old target was unlinked first, so O_EXCL makes sure the bytes go to a new file rather
    // than over an existing one's blocks.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) throw std::runtime_error("copy: cannot create the target");
    size_t written = 0;
    while (written < done) {
        const ssize_t n = ::write(out, buffer.get() + written, done - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    ::close(out);
    if (written != done || done != size) throw std::runtime_error("copy: short read or write");
}

// ---- the road

TRoad::TRoad() {
    InitLibrary();
    JWS = std::make_unique<TJwsData>();
    JWK = std::make_unique<TJwkData>();
    JWT = std::make_unique<TJwTrans>();
}

// Defined here because the header only forward-declares the three classes, and unique_ptr needs
// the complete types to delete them.
TRoad::~TRoad() = default;

bool RunProc1(TRoad& road, const Text& src, const Text& dst, TRoadPath path) {
    return ConvertSymbolFile(*road.JWS, *road.JWK, *road.JWT, src, dst, path);
}

// The lambda supplies the road objects, which ConvertBatchFile does not get itself, and passes on
// the placement chosen for the output. Only the converted flag of the result is kept.
bool BatchOneFile(TRoad& road, const Text& src, const Text& destFolder, TTakenNames& taken) {
    return ConvertBatchFile(src, destFolder, taken,
                            [&](const Text& from, const Text& to, const TPlacement& placement) {
                                return ConvertSymbolFile(*road.JWS, *road.JWK, *road.JWT, from, to,
                                                         TRoadPath::Streamed, placement);
                            })
        .converted;
}

// ---- memory

namespace {

// `field` must include the colon, since the key is read up to the next blank. The file gives
// kilobytes: "VmRSS: 2048 kB" returns 2097152. A missing field or unreadable file gives 0.
uint64_t StatusField(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == field) {
            uint64_t kb = 0;
            in >> kb;
            return kb * 1024;
        }
        in.ignore(1 << 20, '\n');
    }
    return 0;
}

} // namespace

uint64_t PeakRss() {
    return StatusField("VmHWM:");
}

uint64_t CurrentRss() {
    return StatusField("VmRSS:");
}

bool ResetPeakRss() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    // The stream buffers the write, so a refusal by the kernel only shows after the flush; a
    // failed open ends up as false here too.
    return static_cast<bool>(out.flush());
}

// ---- figures and program runs

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    // An odd count takes the middle value, an even one the mean of the two middle ones: 1, 2, 4,
    // 10 has m = 2 and gives (2 + 4) / 2 = 3.
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Divides two medians instead of taking the median of paired ratios, so the vectors may differ in
// length. 2, 4, 9 over 1, 2, 3 gives 4 / 2 = 2.
double MedianRatio(const std::vector<double>& a, const std::vector<double>& b) {
    const double d = Median(b);
    return d > 0 ? Median(a) / d : 0;
}

std::filesystem::path ProgramFolder() {
    std::vector<char> buf(4096);
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    // readlink adds no terminating zero, so the returned length bounds the string. On failure the
    // folder is empty, and names joined to it are relative to the current directory.
    const std::string self = n > 0 ? std::string(buf.data(), static_cast<size_t>(n)) : "";
    return std::filesystem::path(self).parent_path();
}

TProgramRun RunProgram(const std::string& exe, const std::vector<std::string>& args) {
    std::vector<std::string> all = args;
    all.insert(all.begin(), exe);
    // The pointers refer to the strings in `all`, which must stay unchanged until the child is
    // started.
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    TProgramRun run;
    // Started before the spawn, so the elapsed time includes creating the process and loading the
    // program.
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return run;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.faults = static_cast<uint64_t>(usage.ru_minflt + usage.ru_majflt);
    // A child ended by a signal or with a nonzero code still has its times filled in; callers have
    // to look at ok before using them.
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

} // namespace tarnuk::bench
