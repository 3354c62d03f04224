#include "docs/ArchiveBody.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <unordered_map>
#include <utility>

#include "core/Files.h"
#include "core/ImageText.h"
#include "core/TextUtil.h"
#include "docs/ArchiveRecords.h"

namespace tarnuk {

// ---- writing the object stream

namespace {

// Text sizes go out as their absolute values within 1e-10 .. 1e10; a NaN passes unchanged.
double ClampTextSize(double v) {
    v = std::fabs(v);
    if (v < 1e-10) v = 1e-10;
    if (v > 1e10) v = 1e10;
    return v;
}

// True when StripLineCodes would give the text back unchanged: no control characters, no "^m"
// and no backslash-n.
bool LineCodesFree(const Text& s) {
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c < 0x20) return false;
        if ((c == u'^' || c == u'\\') && i + 1 < s.size() && s[i + 1] == (c == u'^' ? u'm' : u'n'))
            return false;
    }
    return true;
}

// StripLineCodes(s), without a copy when it would change nothing: s itself, or the cleaned text
// in `scratch`.
const Text& Cleaned(const Text& s, Text& scratch) {
    if (LineCodesFree(s)) return s;
    scratch = StripLineCodes(s);
    return scratch;
}

constexpr int32_t kTextOptions = FileOutOptTextVar | FileOutOptTempPrefix | FileOutOptImageName;

// The text of a text entity as written: cleaned, then the output options in their fixed order.
Text TextForOutput(const Text& str, int32_t opt) {
    Text t = StripLineCodes(str);
    if (opt & FileOutOptTextVar) ExpandTextVar(t);
    if (opt & FileOutOptTempPrefix) t = CutTempMark(t);
    if (opt & FileOutOptImageName) t = ImageTextWithFileName(t);
    return t;
}

Text DimTextForOutput(const Text& str, int32_t opt) {
    Text t = StripLineCodes(str);
    if (opt & FileOutOptTextVar) ExpandTextVar(t);
    return t;
}

// Output number of each stored definition number, built once per write: a definition that the
// figure reaches gives its ref_no, one it does not reach its own number. A number that no
// definition carries gives `dangling`, the number of definitions written: no written definition
// carries it, so the insertion still names nothing when the file is read again (0 would bind it
// to the first definition written).
class TBlockNumbers {
public:
    TBlockNumbers(const std::vector<TEntJwwBlockDef>& defs, size_t count, uint32_t dangling)
        : dangling_(dangling) {
        map_.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            const TEntJwwBlockDef& d = defs[i];
            map_.emplace(d.nNumber, d.ref_flag ? static_cast<uint32_t>(d.ref_no) : d.nNumber);
        }
    }
    uint32_t Of(uint32_t n) const {
        const auto it = map_.find(n);
        return it == map_.end() ? dangling_ : it->second;
    }

private:
    std::unordered_map<uint32_t, uint32_t> map_;
    uint32_t dangling_;
};

class TSectionWriter {
public:
    TSectionWriter(ByteWriter& w, int32_t ver, int32_t docVer, int32_t opt,
                   const TBlockNumbers& numbers)
        : w_(w), ver_(ver), splitSxf_(ver < kVerSxf && docVer >= kVerSxf), opt_(opt),
          numbers_(numbers), tags_(ver) {}

    // Objects of a list: 1 per entry that names a record, 7 for a dimension that is split.
    int64_t CountObjects(const TConstEntityLists& l) const {
        int64_t n = 0;
        l.ForEach(TOverload{[&](const TEntJwwSunpo& s) { n += Split(s) ? 7 : 1; },
                            [&](const auto&) { ++n; }});
        return n;
    }

    void WriteObjects(const TConstEntityLists& l) {
        l.ForEach(TOverload{
            [&](const TEntJwwLine& e) { Object(EntTypeLine, [&] { WriteEntLine(w_, ver_, e); }); },
            [&](const TEntJwwEnko& e) { Object(EntTypeEnko, [&] { WriteEntEnko(w_, ver_, e); }); },
            [&](const TEntJwwTen& e) { Object(EntTypeTen, [&] { WriteEntTen(w_, ver_, e); }); },
            [&](const TEntJwwMoji& m) {
                Object(EntTypeMoji, [&] {
                    if (opt_ & kTextOptions)
                        WriteMoji(m, TextForOutput(m.str, opt_));
                    else
                        WriteMoji(m, Cleaned(m.str, text_));
                });
            },
            [&](const TEntJwwSunpo& e) { WriteSunpo(e); },
            [&](const TEntJwwSolid& e) {
                Object(EntTypeSolid, [&] { WriteEntSolid(w_, ver_, e); });
            },
            [&](const TEntJwwBlock& e) {
                Object(EntTypeBlock, [&] { WriteEntBlock(w_, ver_, e, numbers_.Of(e.nNumber)); });
            }});
    }

    void WriteBlockDef(const TEntJwwBlockDef& d, const TConstEntityLists& members) {
        tags_.WriteTag(w_, EntTypeBlockDef);
        WriteEntAttr(w_, ver_, d.att, EntTypeBlockDef);
        w_.Put(numbers_.Of(d.nNumber));
        w_.Put(d.bRefferd);
        w_.Put(d.dtime);
        WriteMfcString(w_, Cleaned(d.strName, text_), opt_);
        WriteMfcCount(w_, static_cast<int32_t>(CountObjects(members)));
        tags_.CountObject();
        WriteObjects(members);
    }

private:
    bool Split(const TEntJwwSunpo& s) const { return splitSxf_ && s.bSxfMode != 0; }

    template <class F>
    void Object(int32_t kind, F body) {
        tags_.WriteTag(w_, kind);
        body();
        tags_.CountObject();
    }

    void WriteMoji(const TEntJwwMoji& m, const Text& str) {
        WriteEntMojiFixed(w_, ver_, m, ClampTextSize(m.dSizeX), ClampTextSize(m.dSizeY));
        WriteMfcString(w_, Cleaned(m.strFontName, font_), opt_);
        WriteMfcString(w_, str, opt_);
    }

    void WriteSunpo(const TEntJwwSunpo& s) {
        Object(EntTypeSunpo, [&] {
            WriteEntAttr(w_, ver_, s.att, EntTypeSunpo);
            WriteEntLine(w_, ver_, s.Sen);
            if (opt_ & FileOutOptTextVar)
                WriteMoji(s.Moji, DimTextForOutput(s.Moji.str, opt_));
            else
                WriteMoji(s.Moji, Cleaned(s.Moji.str, text_));
            if (ver_ >= kVerSxf) {
                w_.Put(s.bSxfMode);
                WriteEntLine(w_, ver_, s.Ho1);
                WriteEntLine(w_, ver_, s.Ho2);
                for (const TEntJwwTen* t : {&s.Te1, &s.Te2, &s.Kt1, &s.Kt2})
                    WriteEntTen(w_, ver_, *t);
            }
        });
        if (!Split(s)) return;
        // Below 420 the SXF parts of a newer dimension follow it as objects of their own.
        Object(EntTypeLine, [&] { WriteEntLine(w_, ver_, s.Ho1); });
        Object(EntTypeLine, [&] { WriteEntLine(w_, ver_, s.Ho2); });
        Object(EntTypeTen, [&] { WriteEntTen(w_, ver_, s.Te1); });
        Object(EntTypeTen, [&] { WriteEntTen(w_, ver_, s.Te2); });
        Object(EntTypeTen, [&] { WriteEntTen(w_, ver_, s.Kt1, 1); });
        Object(EntTypeTen, [&] { WriteEntTen(w_, ver_, s.Kt2, 1); });
    }

    ByteWriter& w_;
    int32_t ver_;
    bool splitSxf_;
    int32_t opt_;
    const TBlockNumbers& numbers_;
    TArchiveTagWriter tags_;
    Text text_, font_; // cleaned texts, when cleaning changes them
};

// At least the bytes that the lists' objects take when written: the fixed parts at their
// largest, a tag each, and a string at its largest (10 bytes of marker and length, then 2 bytes
// per unit in either encoding). Only a guess for the buffer: a low one costs a reallocation.
size_t StringBound(const Text& s) {
    return 10 + 2 * s.size();
}

size_t OutputBound(const TConstEntityLists& l) {
    constexpr size_t kTag = 16, kAttr = 15, kLine = kAttr + 32, kPoint = kAttr + 40;
    constexpr size_t kText = kAttr + 68;
    size_t n = 6;
    l.ForEach(TOverload{[&](const TEntJwwLine&) { n += kTag + kLine; },
                        [&](const TEntJwwEnko&) { n += kTag + kAttr + 60; },
                        [&](const TEntJwwTen&) { n += kTag + kPoint; },
                        [&](const TEntJwwMoji& m) {
                            n += kTag + kText + StringBound(m.strFontName) + StringBound(m.str);
                        },
                        [&](const TEntJwwSunpo& s) {
                            // The dimension with its SXF parts, and those parts again as objects of
                            // their own.
                            const TEntJwwMoji& m = s.Moji;
                            n += kTag + kAttr + kLine + kText + StringBound(m.strFontName) +
                                 StringBound(m.str) + 2 + 2 * (2 * kLine + 4 * kPoint) + 6 * kTag;
                        },
                        [&](const TEntJwwSolid&) { n += kTag + kAttr + 68; },
                        [&](const TEntJwwBlock&) { n += kTag + kAttr + 44; }});
    return n;
}

// The definitions that WriteSections writes: of the first of EntBlockDefN, hd.n2 and the array,
// those marked. False when one of them does not hold what its counts announce.
bool DefinitionsToWrite(const TArchiveBody& body, TArchiveCounts hd, size_t& defCount,
                        size_t& written) {
    // Never trust the header's definition count beyond the definitions that exist.
    defCount =
        std::min({static_cast<size_t>(std::max(hd.n2, 0)),
                  static_cast<size_t>(std::max(body.EntBlockDefN, 0)), body.EntBlockDef.size()});
    written = 0;
    for (size_t i = 0; i < defCount; ++i) {
        if (!body.EntBlockDef[i].ref_flag) continue;
        if (!MemberLists(body.EntBlockDef[i]).Backed()) return false;
        ++written;
    }
    return true;
}

void WriteDefinitions(TSectionWriter& out, ByteWriter& w, const std::vector<TEntJwwBlockDef>& defs,
                      size_t defCount, size_t written) {
    WriteMfcCount(w, static_cast<int32_t>(written));
    for (size_t i = 0; i < defCount; ++i)
        if (defs[i].ref_flag) out.WriteBlockDef(defs[i], MemberLists(defs[i]));
}

} // namespace

bool TArchiveBody::WriteSections(ByteWriter& w, TArchiveCounts hd, int32_t ver) {
    const TConstEntityLists top = std::as_const(*this).TopLevel(hd.n1);
    // A list that announces records it lacks is not written.
    if (!top.Backed()) return false;
    size_t defCount = 0, written = 0;
    if (!DefinitionsToWrite(*this, hd, defCount, written)) return false;

    // Room for the whole stream at once: growing the buffer step by step would copy it again and
    // again. Room that is not written is never touched.
    size_t bound = w.Size() + OutputBound(top) + 6;
    for (size_t i = 0; i < defCount; ++i)
        if (EntBlockDef[i].ref_flag)
            bound += 43 + StringBound(EntBlockDef[i].strName) +
                     OutputBound(MemberLists(std::as_const(EntBlockDef[i])));
    try {
        w.Reserve(bound);
    } catch (const std::bad_alloc&) {
        // Without the room the buffer grows as it goes.
    }

    const TBlockNumbers numbers(EntBlockDef, defCount, static_cast<uint32_t>(written));
    TSectionWriter out(w, ver, hd.jwVer, FileOutOpt, numbers);
    const int64_t objects = out.CountObjects(top);
    if (objects > INT32_MAX) return false;
    WriteMfcCount(w, static_cast<int32_t>(objects));
    out.WriteObjects(top);
    WriteDefinitions(out, w, EntBlockDef, defCount, written);
    return true;
}

int64_t TArchiveBody::ObjectsWritten(const TConstEntityLists& l, int32_t ver, int32_t docVer) {
    ByteWriter none;
    const TBlockNumbers numbers({}, 0, 0);
    return TSectionWriter(none, ver, docVer, 0, numbers).CountObjects(l);
}

bool TArchiveBody::WriteSectionsInPieces(
    ByteWriter& w, TArchiveCounts hd, int32_t ver, int64_t objects,
    const std::function<bool(const std::function<void(const TConstEntityLists&)>&)>& figure) {
    if (objects < 0 || objects > INT32_MAX) return false;
    size_t defCount = 0, written = 0;
    if (!DefinitionsToWrite(*this, hd, defCount, written)) return false;
    const TBlockNumbers numbers(EntBlockDef, defCount, static_cast<uint32_t>(written));
    TSectionWriter out(w, ver, hd.jwVer, FileOutOpt, numbers);
    WriteMfcCount(w, static_cast<int32_t>(objects));
    int64_t given = 0;
    const bool whole = figure([&](const TConstEntityLists& piece) {
        given += out.CountObjects(piece);
        out.WriteObjects(piece);
    });
    // The count went out first: pieces that do not add up to it would make a damaged stream.
    if (!whole || given != objects) return false;
    WriteDefinitions(out, w, EntBlockDef, defCount, written);
    return true;
}

} // namespace tarnuk
