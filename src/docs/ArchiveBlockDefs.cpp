// Block-definition building on the archive documents: names with their figure-kind tail, new
// definitions, and the entities appended inside a definition.

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "core/NumberText.h"
#include "core/TextUtil.h"
#include "docs/ArchiveBuild.h"

namespace tarnuk {

using namespace building;

namespace {

// A name's figure-kind tail starts at the first "@@SFIG", in any letter case.
int32_t TailStart(const Text& name) {
    // UpperText works unit by unit and keeps the length, so a position found in the upper-cased
    // copy is valid in `name` itself. The tail that AddBlkDef writes, "@@SfigorgFlag@@", is found
    // here because its upper-case form begins with "@@SFIG".
    return TextIndexOf(u"@@SFIG", UpperText(name));
}

// Cuts the tail off: "Door@@SfigorgFlag@@4" gives "Door", and a name without a tail comes back
// whole. A name that starts with the tail has an empty base.
Text BaseName(const Text& name) {
    const int32_t i = TailStart(name);
    return i >= 0 ? TextPart(name, 0, i) : name;
}

// The index of the first definition whose base name is `base`; -1 when none.
int32_t FindBase(const TArchiveBody& doc, const Text& base) {
    // The tail of each stored name is cut before comparing, so `base` must come without one; a
    // name passed with its tail would match nothing. The result is a position in EntBlockDef, not
    // an nNumber.
    for (size_t i = 0; i < doc.BlockDefCount(); ++i)
        if (BaseName(doc.EntBlockDef[i].strName) == base) return static_cast<int32_t>(i);
    return -1;
}

// True when an insertion of definition number `number` inside definition `bdn` would make a
// definition hold itself: the definition that the number names (the first that carries it, as
// the block-insertion tree finds it) is `bdn` or reaches `bdn` through its own insertions.
// Nesting that a read brought in is walked once per definition, so a cycle already there ends
// the walk too.
bool WouldNestItself(const TArchiveBody& doc, int32_t bdn, uint32_t number) {
    // Depth-first walk over the definitions reachable from `number`, working on indexes. With bdn
    // = 0 and number 2, where definition 2 inserts 1 and 1 inserts 0, `open` holds 2, then 1, then
    // 0, and the pop of 0 returns true.
    const size_t count = doc.BlockDefCount();
    std::unordered_map<uint32_t, size_t> byNumber;
    // emplace leaves an entry already present alone, so of several definitions with the same
    // number the one with the lowest index is kept.
    for (size_t i = 0; i < count; ++i)
        byNumber.emplace(doc.EntBlockDef[i].nNumber, i);
    const auto first = byNumber.find(number);
    // A number that no definition carries leads nowhere, so there is nothing to walk.
    if (first == byNumber.end()) return false;
    // Indexes are marked when they are pushed, not when they are popped. A definition inserted
    // several times, or from several places, therefore enters `open` once.
    std::vector<bool> seen(count, false);
    std::vector<size_t> open{first->second};
    seen[first->second] = true;
    while (!open.empty()) {
        const size_t k = open.back();
        open.pop_back();
        // The start is tested here too, so a definition that inserts its own number is caught on
        // the first pop.
        if (k == static_cast<size_t>(bdn)) return true;
        const TEntJwwBlockDef& d = doc.EntBlockDef[k];
        // mBlock is indexed up to this count, so it must never exceed the length of the array,
        // whatever mBlockN says.
        const size_t nested = BoundedCount(d.mBlock, d.mBlockN);
        for (size_t l = 0; l < nested; ++l) {
            const auto it = byNumber.find(d.mBlock[l].nNumber);
            // Insertions whose number has no definition are passed over, as are definitions
            // already queued or visited.
            if (it == byNumber.end() || seen[it->second]) continue;
            seen[it->second] = true;
            open.push_back(it->second);
        }
    }
    return false;
}

// Sets the length to `count` and asks for the spare capacity to be released. A negative count
// empties the array; a count above the present length lengthens it with value-initialised
// elements, which is the case that can run out of memory.
template <class T>
void CutTo(std::vector<T>& array, int32_t count) {
    array.resize(static_cast<size_t>(std::max<int32_t>(count, 0)));
    array.shrink_to_fit();
}

} // namespace

// ---- names and numbers

int32_t TArchiveBody::GetBlkNo(const Text& ps) const {
    // The tail of `ps` plays no part in the lookup, so "Door@@SfigorgFlag@@1" and
    // "Door@@SfigorgFlag@@4" find the same definition. The result is an index, the kind of value
    // the AddBlk methods take as `bdn`; GetBlkNumber turns it into the definition's number.
    return FindBase(*this, BaseName(ps));
}

// Index and number are separate things: the number is the stored nNumber, which need not equal the
// position in the array. -1 answers an index outside the array.
int32_t TArchiveBody::GetBlkNumber(int32_t bdn) const {
    if (bdn < 0 || static_cast<size_t>(bdn) >= BlockDefCount()) return -1;
    return static_cast<int32_t>(EntBlockDef[static_cast<size_t>(bdn)].nNumber);
}

// Returns `ps` unchanged while its base name is free, otherwise the first free variant, with the
// mark set before the tail. When "Door" and "Door~1" exist, "Door@@SfigorgFlag@@4" becomes
// "Door~2@@SfigorgFlag@@4". Nothing is reserved: the same call gives the same answer until a
// definition with that name is added.
Text TArchiveBody::GetBlkName(const Text& ps) const {
    if (GetBlkNo(ps) == -1) return ps;
    // Base and tail are cut from `ps` at the same position, so the tail is carried over in its own
    // letter case and not in the upper case used for the search.
    const int32_t i = TailStart(ps);
    const Text base = i >= 0 ? TextPart(ps, 0, i) : ps;
    const Text tail = i >= 0 ? TextFrom(ps, i) : Text();
    // At most as many variants can be taken as there are definitions, so the search ends.
    for (int32_t n = 1;; ++n) {
        // The variant is tested without the tail because FindBase compares base names. The tail is
        // joined on only once a free one is found.
        const Text variant = base + u"~" + IntToText(n);
        if (FindBase(*this, variant) == -1) return variant + tail;
    }
}

// ---- definitions

bool TArchiveBody::AddBlkDef(TArchiveCounts hd, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                             int32_t tp, int32_t wd, int32_t fl, int32_t bf, const Text& ps) {
    // Both counts are raised by one at the end. Checking them first means that neither increment
    // can overflow and that a refusal leaves the document untouched.
    if (EntBlockDefN >= std::numeric_limits<int32_t>::max() ||
        hd.n2 >= std::numeric_limits<int32_t>::max())
        return false;
    return Guarded([&] {
        // Kinds outside 1 to 4 are stored as 4: "Door" with bf = 7 becomes "Door@@SfigorgFlag@@4".
        if (bf < 1 || bf > 4) bf = 4;
        Text name = ps;
        // A name that already has a tail keeps it, and `bf` is then ignored.
        if (TailStart(name) < 0) name += u"@@SfigorgFlag@@" + IntToText(bf);
        // From here on the base name differs from that of every definition in the document, so a
        // later GetBlkNo on the stored name finds this record.
        name = GetBlkName(name);

        // The first definition gets number 0, later ones the largest number plus one: 0, 1 and 5
        // are followed by 6, and the gap at 2 is not filled.
        uint32_t number = 0;
        const size_t count = BlockDefCount();
        if (count > 0) {
            uint32_t largest = 0;
            for (size_t i = 0; i < count; ++i)
                largest = std::max(largest, EntBlockDef[i].nNumber);
            number = largest + 1;
            // Past the largest number the count would wrap to a number already taken: then the
            // smallest free number is taken (fewer than 2^31 definitions leave one free).
            if (largest == std::numeric_limits<uint32_t>::max()) {
                // Works on a sorted copy, so the definitions keep their order. For the numbers 0,
                // 1, 1, 3 and 4294967295 the candidate goes from 0 to 1 to 2, the repeated 1
                // changes nothing, and 3 ends the loop with 2 as the free number.
                std::vector<uint32_t> taken(count);
                for (size_t i = 0; i < count; ++i)
                    taken[i] = EntBlockDef[i].nNumber;
                std::sort(taken.begin(), taken.end());
                number = 0;
                for (const uint32_t t : taken) {
                    // In sorted order, a value above the candidate proves that the candidate
                    // itself does not occur.
                    if (t > number) break;
                    if (t == number) ++number;
                }
            }
        }

        // The record is completed as a local before the array is touched, so a failure while it is
        // being built leaves no half-filled definition behind.
        TEntJwwBlockDef d;
        d.att = MakeAttr(cn, lg, ly, co, tp, wd);
        CheckJwwColorLtype(d.att.nPenColor, d.att.nPenStyle);
        // The flags are rebuilt from the four low bits of `fl` alone, and whatever MakeAttr put in
        // sFlg is dropped. With fl = 0x05 the result is 0x0020 | 0x0800 = 0x0820; higher bits of
        // `fl` have no effect.
        d.att.sFlg = 0;
        if (fl & 0x01) d.att.sFlg |= 0x0020;
        if (fl & 0x02) d.att.sFlg |= 0x2000;
        if (fl & 0x04) d.att.sFlg |= 0x0800;
        if (fl & 0x08) d.att.sFlg |= 0x1000;
        d.nNumber = number;
        d.bRefferd = 0;
        d.dtime = 0;
        d.strName = std::move(name);
        d.N = 0;
        d.ref_flag = false;
        d.ref_no = -1;

        // The array of definitions has no spare room: it grows by exactly this record.
        const int32_t newCount = std::max<int32_t>(EntBlockDefN, 0) + 1;
        // Growing the array can move the records, so a pointer obtained from DefinitionAt before
        // this call must not be used after it. A negative EntBlockDefN counts as 0, which makes
        // the new record the only one.
        EntBlockDef.resize(static_cast<size_t>(newCount));
        EntBlockDef[static_cast<size_t>(newCount - 1)] = std::move(d);
        // The count follows the array only after the record is in its place, so it never covers a
        // slot that has not been filled.
        EntBlockDefN = newCount;
        ++hd.n2;
        return true;
    });
}

// Cuts the member arrays of one definition to the counts kept beside them and releases the room
// left over, so its place is after the last entity has been appended. An index without a
// definition is ignored.
void TArchiveBody::AddBlkDefPost(int32_t bdn) {
    TEntJwwBlockDef* d = DefinitionAt(*this, bdn);
    if (d == nullptr) return;
    const TEntityLists l = MemberLists(*d);
    // An exception ends the pass at the array that caused it; the arrays after that one keep their
    // present length and room.
    try {
        // The `no` array is cut separately from the arrays that ForEachArray visits, with its own
        // count noN.
        CutTo(l.no, l.noN);
        l.ForEachArray([](auto& array, int32_t count) { CutTo(array, count); });
    } catch (const std::exception&) {
        // Only a count above the array's length asks for memory here; the arrays stay usable.
    }
}

// ---- entities inside a definition

bool TArchiveBody::AddBlkLine(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                              int32_t tp, int32_t wd, int32_t fl, double px1, double py1,
                              double px2, double py2) {
    // The AddBlk methods that append directly share this pattern: find the definition, return
    // false without one, then build the entity and append it to the definition's own lists instead
    // of the document's. The pointer stays good throughout, because appending grows arrays inside
    // the definition and not EntBlockDef.
    TEntJwwBlockDef* d = DefinitionAt(*this, bdn);
    if (d == nullptr) return false;
    return Guarded([&] {
        return Append(MemberBuildLists(*d),
                      MakeLine(cn, lg, ly, co, tp, wd, fl, px1, py1, px2, py2));
    });
}

bool TArchiveBody::AddBlkArc(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                             int32_t tp, int32_t wd, int32_t fl, double px, double py, double pr,
                             double ph, double psa, double pda, double pka) {
    TEntJwwBlockDef* d = DefinitionAt(*this, bdn);
    if (d == nullptr) return false;
    return Guarded([&] {
        return Append(MemberBuildLists(*d),
                      MakeArc(cn, lg, ly, co, tp, wd, fl, px, py, pr, ph, psa, pda, pka));
    });
}

bool TArchiveBody::AddBlkTen(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                             int32_t tp, int32_t wd, int32_t fl, double px, double py, double pa,
                             double pb) {
    TEntJwwBlockDef* d = DefinitionAt(*this, bdn);
    if (d == nullptr) return false;
    return Guarded([&] {
        return Append(MemberBuildLists(*d), MakeTen(cn, lg, ly, co, tp, wd, fl, px, py, pa, pb));
    });
}

// The text is stored in the definition, but MakeMoji is handed EntMoj of the document; a
// definition brings no such data of its own.
bool TArchiveBody::AddBlkMoji(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                              int32_t tp, int32_t wd, int32_t fl, int32_t ms, double px1,
                              double py1, double px2, double py2, double pw, double ph, double pd,
                              double pa, const Text& pf, const Text& ps) {
    TEntJwwBlockDef* d = DefinitionAt(*this, bdn);
    if (d == nullptr) return false;
    return Guarded([&] {
        return Append(MemberBuildLists(*d), MakeMoji(EntMoj, cn, lg, ly, co, tp, wd, fl, ms, px1,
                                                     py1, px2, py2, pw, ph, pd, pa, pf, ps));
    });
}

// Takes one point instead of two: PlaceText works out the end points x1, y1 and x2, y2, and the
// two-point overload does the appending. The index is checked first so that no placing is done for
// a definition that does not exist.
bool TArchiveBody::AddBlkMoji(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                              int32_t tp, int32_t wd, int32_t fl, int32_t ms, double px, double py,
                              double pw, double ph, double pd, double pa, const Text& pf,
                              const Text& ps) {
    if (DefinitionAt(*this, bdn) == nullptr) return false;
    return Guarded([&] {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        PlaceText(EntMoj, co, tp, fl, ms, px, py, pw, ph, pd, pa, ps, x1, y1, x2, y2);
        return AddBlkMoji(bdn, cn, lg, ly, co, tp, wd, fl, ms, x1, y1, x2, y2, pw, ph, pd, pa, pf,
                          ps);
    });
}

// The dimension line and its text are built as one entity sharing cn, lg and ly, while the
// remaining attributes are given separately for each. The null pointer at the end stands for a
// dimension without the additional parts.
bool TArchiveBody::AddBlkSunpo(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                               int32_t tp, int32_t wd, int32_t fl, double px1, double py1,
                               double px2, double py2, int32_t co2, int32_t tp2, int32_t wd2,
                               int32_t fl2, int32_t ms, double px3, double py3, double px4,
                               double py4, double pw, double ph, double pd, double pa,
                               const Text& pf, const Text& ps) {
    TEntJwwBlockDef* d = DefinitionAt(*this, bdn);
    if (d == nullptr) return false;
    return Guarded([&] {
        // These structures are filled by position, so the order of the values must match the order
        // of their fields. Two swapped neighbours of the same type would still compile.
        const TDimLineArgs line{co, tp, wd, fl, px1, py1, px2, py2};
        const TDimTextArgs text{co2, tp2, wd2, fl2, ms, px3, py3, px4, py4, pw, ph, pd, pa, pf, ps};
        return Append(MemberBuildLists(*d), MakeSunpo(EntMoj, cn, lg, ly, line, text, nullptr));
    });
}

// As the overload with two text points, except that PlaceDimText derives them from the single
// point px, py.
bool TArchiveBody::AddBlkSunpo(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                               int32_t tp, int32_t wd, int32_t fl, double px1, double py1,
                               double px2, double py2, int32_t co2, int32_t tp2, int32_t wd2,
                               int32_t fl2, int32_t ms, double px, double py, double pw, double ph,
                               double pd, double pa, const Text& pf, const Text& ps) {
    TEntJwwBlockDef* d = DefinitionAt(*this, bdn);
    if (d == nullptr) return false;
    return Guarded([&] {
        const TDimLineArgs line{co, tp, wd, fl, px1, py1, px2, py2};
        const TDimTextArgs text =
            PlaceDimText(EntMoj, co2, tp2, wd2, fl2, ms, px, py, pw, ph, pd, pa, pf, ps);
        return Append(MemberBuildLists(*d), MakeSunpo(EntMoj, cn, lg, ly, line, text, nullptr));
    });
}

bool TArchiveBody::AddBlkSunpo(
    int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl,
    double px1, double py1, double px2, double py2, int32_t co2, int32_t tp2, int32_t wd2,
    int32_t fl2, int32_t ms, double px3, double py3, double px4, double py4, double pw, double ph,
    double pd, double pa, const Text& pf, const Text& ps, int32_t ex3, int32_t co3, int32_t tp3,
    int32_t wd3, int32_t fl3, double px5, double py5, double px6, double py6, int32_t ex4,
    int32_t co4, int32_t tp4, int32_t wd4, int32_t fl4, double px7, double py7, double px8,
    double py8, int32_t ex5, int32_t co5, int32_t tp5, int32_t wd5, int32_t fl5, double pb5,
    int32_t ex6, int32_t co6, int32_t tp6, int32_t wd6, int32_t fl6, double pb6, int32_t ex7,
    int32_t co7, int32_t tp7, int32_t wd7, int32_t fl7, double px9, double py9, double pb7,
    int32_t ex8, int32_t co8, int32_t tp8, int32_t wd8, int32_t fl8, double px10, double py10,
    double pb8) {
    TEntJwwBlockDef* d = DefinitionAt(*this, bdn);
    if (d == nullptr) return false;
    return Guarded([&] {
        const TDimLineArgs line{co, tp, wd, fl, px1, py1, px2, py2};
        const TDimTextArgs text{co2, tp2, wd2, fl2, ms, px3, py3, px4, py4, pw, ph, pd, pa, pf, ps};
        // The groups differ in shape: ex3 and ex4 come with two points, ex5 and ex6 with just a pb
        // value, ex7 and ex8 with one point and a pb value. A value put in the wrong group shifts
        // the ones behind it.
        const TDimParts parts{{ex3, co3, tp3, wd3, fl3, px5, py5, px6, py6},
                              {ex4, co4, tp4, wd4, fl4, px7, py7, px8, py8},
                              {ex5, co5, tp5, wd5, fl5, pb5},
                              {ex6, co6, tp6, wd6, fl6, pb6},
                              {ex7, co7, tp7, wd7, fl7, px9, py9, pb7},
                              {ex8, co8, tp8, wd8, fl8, px10, py10, pb8}};
        return Append(MemberBuildLists(*d), MakeSunpo(EntMoj, cn, lg, ly, line, text, &parts));
    });
}

bool TArchiveBody::AddBlkSunpo(
    int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl,
    double px1, double py1, double px2, double py2, int32_t co2, int32_t tp2, int32_t wd2,
    int32_t fl2, int32_t ms, double px, double py, double pw, double ph, double pd, double pa,
    const Text& pf, const Text& ps, int32_t ex3, int32_t co3, int32_t tp3, int32_t wd3, int32_t fl3,
    double px5, double py5, double px6, double py6, int32_t ex4, int32_t co4, int32_t tp4,
    int32_t wd4, int32_t fl4, double px7, double py7, double px8, double py8, int32_t ex5,
    int32_t co5, int32_t tp5, int32_t wd5, int32_t fl5, double pb5, int32_t ex6, int32_t co6,
    int32_t tp6, int32_t wd6, int32_t fl6, double pb6, int32_t ex7, int32_t co7, int32_t tp7,
    int32_t wd7, int32_t fl7, double px9, double py9, double pb7, int32_t ex8, int32_t co8,
    int32_t tp8, int32_t wd8, int32_t fl8, double px10, double py10, double pb8) {
    // Checked before the text is placed, and once more by the overload that does the appending.
    if (DefinitionAt(*this, bdn) == nullptr) return false;
    return Guarded([&] {
        const TDimTextArgs text =
            PlaceDimText(EntMoj, co2, tp2, wd2, fl2, ms, px, py, pw, ph, pd, pa, pf, ps);
        // The co, tp, end points, pw, ph and pd passed on are those of the placed text, not the
        // arguments, so whatever PlaceDimText settles for them reaches the entity. The wd2, fl2,
        // ms, pa, pf and ps go through as the caller gave them.
        return AddBlkSunpo(bdn, cn, lg, ly, co, tp, wd, fl, px1, py1, px2, py2, text.co, text.tp,
                           wd2, fl2, ms, text.x1, text.y1, text.x2, text.y2, text.pw, text.ph,
                           text.pd, pa, pf, ps, ex3, co3, tp3, wd3, fl3, px5, py5, px6, py6, ex4,
                           co4, tp4, wd4, fl4, px7, py7, px8, py8, ex5, co5, tp5, wd5, fl5, pb5,
                           ex6, co6, tp6, wd6, fl6, pb6, ex7, co7, tp7, wd7, fl7, px9, py9, pb7,
                           ex8, co8, tp8, wd8, fl8, px10, py10, pb8);
    });
}

// Takes the distances d1 and d2 in place of the four end points of the ex3 and ex4 lines, derives
// those points, and leaves everything else, including the check of `bdn`, to the overload that
// accepts them.
bool TArchiveBody::AddBlkSunpo(
    int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t fl,
    double px1, double py1, double px2, double py2, int32_t co2, int32_t tp2, int32_t wd2,
    int32_t fl2, int32_t ms, double px, double py, double pw, double ph, double pd, double pa,
    const Text& pf, const Text& ps, double d1, double d2, int32_t ex3, int32_t co3, int32_t tp3,
    int32_t wd3, int32_t fl3, int32_t ex4, int32_t co4, int32_t tp4, int32_t wd4, int32_t fl4,
    int32_t ex5, int32_t co5, int32_t tp5, int32_t wd5, int32_t fl5, double pb5, int32_t ex6,
    int32_t co6, int32_t tp6, int32_t wd6, int32_t fl6, double pb6, int32_t ex7, int32_t co7,
    int32_t tp7, int32_t wd7, int32_t fl7, double px9, double py9, double pb7, int32_t ex8,
    int32_t co8, int32_t tp8, int32_t wd8, int32_t fl8, double px10, double py10, double pb8) {
    double px5 = 0, py5 = 0, px6 = 0, py6 = 0, px7 = 0, py7 = 0, px8 = 0, py8 = 0;
    // The pairing matters: px9, py9 belongs with the first end of the dimension line and yields
    // the ex3 line, px10, py10 with the second end and yields the ex4 line. Both use the same d1
    // and d2.
    AuxLineFromStart(px9, py9, px1, py1, d1, d2, px5, py5, px6, py6);
    AuxLineFromStart(px10, py10, px2, py2, d1, d2, px7, py7, px8, py8);
    // Overloads are told apart by the number of arguments, since int32_t and double convert into
    // each other. Swapped arguments in this list would therefore compile without an error.
    return AddBlkSunpo(bdn, cn, lg, ly, co, tp, wd, fl, px1, py1, px2, py2, co2, tp2, wd2, fl2, ms,
                       px, py, pw, ph, pd, pa, pf, ps, ex3, co3, tp3, wd3, fl3, px5, py5, px6, py6,
                       ex4, co4, tp4, wd4, fl4, px7, py7, px8, py8, ex5, co5, tp5, wd5, fl5, pb5,
                       ex6, co6, tp6, wd6, fl6, pb6, ex7, co7, tp7, wd7, fl7, px9, py9, pb7, ex8,
                       co8, tp8, wd8, fl8, px10, py10, pb8);
}

bool TArchiveBody::AddBlkSolid(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                               int32_t tp, int32_t wd, int32_t fl, int32_t fc, double px1,
                               double py1, double px2, double py2, double px3, double py3,
                               double px4, double py4) {
    TEntJwwBlockDef* d = DefinitionAt(*this, bdn);
    if (d == nullptr) return false;
    return Guarded([&] {
        return Append(MemberBuildLists(*d), MakeSolid(cn, lg, ly, co, tp, wd, fl, fc, px1, py1, px2,
                                                      py2, px3, py3, px4, py4));
    });
}

// Two-point form: the second point also fills the third and fourth corners, so the figure has no
// area and reduces to the segment between the points.
bool TArchiveBody::AddBlkSolid(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                               int32_t tp, int32_t wd, int32_t fl, int32_t fc, double px1,
                               double py1, double px2, double py2) {
    return AddBlkSolid(bdn, cn, lg, ly, co, tp, wd, fl, fc, px1, py1, px2, py2, px2, py2, px2, py2);
}

// Three-point form: the fourth corner repeats the first. The points (0,0), (4,0), (4,3) are passed
// on as (0,0), (4,0), (4,3), (0,0), a triangle whose closing side has no length.
bool TArchiveBody::AddBlkSolid(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                               int32_t tp, int32_t wd, int32_t fl, int32_t fc, double px1,
                               double py1, double px2, double py2, double px3, double py3) {
    return AddBlkSolid(bdn, cn, lg, ly, co, tp, wd, fl, fc, px1, py1, px2, py2, px3, py3, px1, py1);
}

namespace {

// Common end of the AddBlkSolidA, AddBlkSolidC and AddBlkSolidD methods, which differ only in how
// they compute `arc`. That computation happens in the caller's argument list, before the index is
// checked and outside Guarded.
bool AddBlkSolidArc(TArchiveBody& doc, int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                    int32_t wd, int32_t fl, int32_t fc, const TSolidArc& arc) {
    TEntJwwBlockDef* d = DefinitionAt(doc, bdn);
    if (d == nullptr) return false;
    return Guarded([&] {
        return Append(MemberBuildLists(*d), MakeSolidArc(cn, lg, ly, co, wd, fl, fc, arc));
    });
}

} // namespace

// Takes no psa or pda, as SolidArcFull describes the whole figure; the overload with those two
// values goes through SolidArcSector.
bool TArchiveBody::AddBlkSolidA(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                                int32_t wd, int32_t fl, int32_t fc, double px, double py, double pr,
                                double ph, double pka) {
    return AddBlkSolidArc(*this, bdn, cn, lg, ly, co, wd, fl, fc,
                          SolidArcFull(px, py, pr, ph, pka));
}

bool TArchiveBody::AddBlkSolidA(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                                int32_t wd, int32_t fl, int32_t fc, double px, double py, double pr,
                                double ph, double pka, double psa, double pda) {
    return AddBlkSolidArc(*this, bdn, cn, lg, ly, co, wd, fl, fc,
                          SolidArcSector(px, py, pr, ph, pka, psa, pda));
}

// Here `tp` goes to SolidArcC together with the geometry. It is not passed on as a pen attribute,
// as it is in AddBlkLine, and AddBlkSolidArc has no parameter for it.
bool TArchiveBody::AddBlkSolidC(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                                int32_t tp, int32_t wd, int32_t fl, int32_t fc, double px,
                                double py, double pr, double ph, double pka, double psa,
                                double pda) {
    return AddBlkSolidArc(*this, bdn, cn, lg, ly, co, wd, fl, fc,
                          SolidArcC(tp, px, py, pr, ph, pka, psa, pda));
}

// Same path as AddBlkSolidC with one more measure, `pri`, which only SolidArcD receives.
bool TArchiveBody::AddBlkSolidD(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                                int32_t tp, int32_t wd, int32_t fl, int32_t fc, double px,
                                double py, double pr, double pri, double ph, double pka, double psa,
                                double pda) {
    return AddBlkSolidArc(*this, bdn, cn, lg, ly, co, wd, fl, fc,
                          SolidArcD(tp, px, py, pr, pri, ph, pka, psa, pda));
}

bool TArchiveBody::AddBlkBlock(int32_t bdn, int32_t cn, int32_t lg, int32_t ly, int32_t co,
                               int32_t tp, int32_t wd, int32_t fl, int32_t bn, double px, double py,
                               double pbx, double pby, double pa) {
    TEntJwwBlockDef* d = DefinitionAt(*this, bdn);
    // The lower bound also keeps the conversion of `bn` to uint32_t below from turning a negative
    // value into a huge number.
    if (d == nullptr || bn < 0 || bn >= EntBlockDefN) return false;
    return Guarded([&] {
        // A definition that holds itself has no finite figure.
        if (WouldNestItself(*this, bdn, static_cast<uint32_t>(bn))) return false;
        // Reached only when the nesting test has passed, so a refused insertion leaves the
        // definition's lists as they were.
        return Append(MemberBuildLists(*d),
                      MakeBlock(cn, lg, ly, co, tp, wd, fl, bn, px, py, pbx, pby, pa));
    });
}

} // namespace tarnuk
