// Font names, element counts and the bound-image list.

#include "docs/ArchiveBody.h"

#include <algorithm>
#include <array>
#include <climits>
#include <utility>
#include <vector>

#include "core/Files.h"
#include "core/TextUtil.h"

namespace tarnuk {

namespace {

// The name under which a font is looked up and stored: at most three leading "@" (the mark of
// a vertical-writing font) removed.
Text FontKey(const Text& s) {
    // The bound on from is tested before s[from] is read, so an empty name gives an empty key. The
    // limit holds per name: "@@@@A" loses three marks and is kept as "@A".
    size_t from = 0;
    while (from < 3 && from < s.size() && s[from] == u'@')
        ++from;
    return s.substr(from);
}

} // namespace

// Searches the filled part of the list from the front and returns a zero-based index, or -1 when
// the name is absent. Only the wanted name is stripped here; the entries were stripped when
// GetFontNames stored them, so "@X" and "X" give the same index.
int32_t TArchiveBody::GetFontNamesIndex(const Text& s) const {
    const Text key = FontKey(s);
    const size_t n = BoundedCount(FontNames, FontNameN);
    for (size_t i = 0; i < n; ++i)
        if (FontNames[i] == key) return static_cast<int32_t>(i);
    return -1;
}

// Rebuilds the list from nothing: the figure's texts first, then its dimension texts, then the
// same for each block definition. Names stand in the order of their first appearance. A definition
// is visited once, however many instances place it.
void TArchiveBody::GetFontNames() {
    FontNameN = 0;
    // These slots are working room. While the list grows, FontNameN alone tells how many of them
    // hold a name, and GetFontNamesIndex depends on it being up to date.
    FontNames.assign(100, Text());
    const auto take = [&](const Text& name) {
        // The search strips the name itself, so "@X" is not added a second time after "X".
        if (GetFontNamesIndex(name) != -1) return;
        ++FontNameN;
        // Room is added before the store, so slot FontNameN - 1 exists each time. With the 100th
        // name FontNameN becomes 100, the list grows to 200 slots and the name goes into slot 99.
        if (FontNameN % 100 == 0) FontNames.resize(FontNames.size() + 100);
        FontNames[static_cast<size_t>(FontNameN - 1)] = FontKey(name);
    };
    const auto takeAll = [&](const TConstEntityLists& l) {
        for (const TEntJwwMoji& e : l.Texts())
            take(e.strFontName);
        for (const TEntJwwSunpo& e : l.Dimensions())
            take(e.Moji.strFontName);
    };
    takeAll(FigureKinds());
    for (const TEntJwwBlockDef& d : std::as_const(*this).BlockDefs())
        takeAll(MemberLists(d));
    // Drops the unused slots, so the list's size equals FontNameN again; without any fonts it ends
    // up empty.
    FontNames.resize(static_cast<size_t>(FontNameN));
}

// ---- element counts

namespace {

// Counters in 64 bits (instances multiply a definition's elements), handed out saturated.
// n[0..7] are n1 .. n8, s[0..7] ns1 .. ns8.
struct TTally {
    // By index: lines, arcs, points whose bKariten is not 1, points whose bKariten is 1, texts,
    // dimensions, solids, block instances.
    std::array<int64_t, 8> n{};
    // The parts of dimensions: text, main line, Ho1, Ho2, Te1, Te2, Kt1, Kt2.
    std::array<int64_t, 8> s{};

    void Add(const TTally& o) {
        for (size_t i = 0; i < 8; ++i) {
            n[i] += o.n[i];
            s[i] += o.s[i];
        }
    }
};

// Only the upper end is clamped, as the tallies start at zero and only grow: 3,000,000,000 is
// handed out as 2,147,483,647.
int32_t Saturated(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

// A point code as tested by type: a negative code counts 20 higher.
int64_t PointType(uint32_t code) {
    // The stored code is unsigned, so it has to pass through int32_t to get its sign back:
    // 0xFFFFFFFF becomes -1 and is tested as 19.
    const int64_t c = static_cast<int32_t>(code);
    return c < 0 ? c + 20 : c;
}

// A text type as tested by type: modulo 100 with the sign of the (signed) type.
int32_t TextType(uint32_t type) {
    // The remainder keeps the sign of the left operand: 205 gives 5, and -105 gives -5, not 95.
    return static_cast<int32_t>(type) % 100;
}

// What each count operation tests. An element matches on its own values, except where
// GetElementNum tests a block instance's elements on the instance's layers.
struct TLayerTest {
    int32_t group, layer;
    // The two values are tested independently, and -1 lets either one match anything: group 2 with
    // layer -1 takes every layer of group 2.
    bool Attr(const TEntJwwAttr& a) const {
        return (group == -1 || a.nGLayer == group) && (layer == -1 || a.nLayer == layer);
    }
    bool Point(const TEntJwwTen& e) const { return Attr(e.att); }
    bool Text_(const TEntJwwMoji& e) const { return Attr(e.att); }
    // The parts of dimensions have no counters in GetElementNum.
    bool DimText(const TEntJwwMoji&) const { return false; }
    bool DimLine(const TEntJwwLine&) const { return false; }
    bool DimPoint(const TEntJwwTen&) const { return false; }
};

// Goes by pen colour throughout. The parts of a dimension are tested on their own attributes,
// which may differ from those of the dimension that holds them.
struct TColorTest {
    int32_t color;
    bool Attr(const TEntJwwAttr& a) const { return a.nPenColor == color; }
    bool Point(const TEntJwwTen& e) const { return Attr(e.att); }
    bool Text_(const TEntJwwMoji& e) const { return Attr(e.att); }
    bool DimText(const TEntJwwMoji& e) const { return Attr(e.att); }
    bool DimLine(const TEntJwwLine& e) const { return Attr(e.att); }
    bool DimPoint(const TEntJwwTen& e) const { return Attr(e.att); }
};

// One number is compared with a different field for each kind of element. Type 5 matches a line of
// pen style 5, a text of type 5 or 105, and a point of code 5 or -15.
struct TTypeTest {
    int32_t type;
    bool Attr(const TEntJwwAttr& a) const { return a.nPenStyle == type; }
    bool Point(const TEntJwwTen& e) const { return PointType(e.nCode) == type; }
    bool Text_(const TEntJwwMoji& e) const { return TextType(e.nMojiShu) == type; }
    bool DimText(const TEntJwwMoji& e) const { return TextType(e.nMojiShu) == type; }
    bool DimLine(const TEntJwwLine& e) const { return Attr(e.att); }
    bool DimPoint(const TEntJwwTen& e) const { return Point(e); }
};

// Everything matches: a definition's elements when the instance's layers decide for all.
struct TAnyTest {
    bool Attr(const TEntJwwAttr&) const { return true; }
    bool Point(const TEntJwwTen&) const { return true; }
    bool Text_(const TEntJwwMoji&) const { return true; }
    bool DimText(const TEntJwwMoji&) const { return true; }
    bool DimLine(const TEntJwwLine&) const { return true; }
    bool DimPoint(const TEntJwwTen&) const { return true; }
};

// Goes through each list once and adds the test results as 0 or 1. With withBlocks false, as used
// for definitions, n[7] stays 0, which is why the callers hand out only seven element counts for
// instances.
template <class Test>
TTally Count(const Test& t, const TConstEntityLists& l, bool withBlocks) {
    TTally c;
    for (const TEntJwwLine& e : l.Lines())
        c.n[0] += t.Attr(e.att);
    for (const TEntJwwEnko& e : l.Arcs())
        c.n[1] += t.Attr(e.att);
    // The value of bKariten picks the counter: exactly 1 goes to n[3], anything else to n[2].
    for (const TEntJwwTen& e : l.Points())
        c.n[e.bKariten == 1 ? 3 : 2] += t.Point(e);
    for (const TEntJwwMoji& e : l.Texts())
        c.n[4] += t.Text_(e);
    for (const TEntJwwSunpo& e : l.Dimensions()) {
        c.n[5] += t.Attr(e.att);
        c.s[0] += t.DimText(e.Moji);
        c.s[1] += t.DimLine(e.Sen);
        // Without the mode a dimension has just its text and main line. ReadEntSunpo fills the
        // other parts with copied attributes for older files, so counting them would report parts
        // the drawing does not have.
        if (e.bSxfMode == 0) continue;
        c.s[2] += t.DimLine(e.Ho1);
        c.s[3] += t.DimLine(e.Ho2);
        c.s[4] += t.DimPoint(e.Te1);
        c.s[5] += t.DimPoint(e.Te2);
        c.s[6] += t.DimPoint(e.Kt1);
        c.s[7] += t.DimPoint(e.Kt2);
    }
    for (const TEntJwwSolid& e : l.Solids())
        c.n[6] += t.Attr(e.att);
    if (withBlocks)
        for (const TEntJwwBlock& e : l.Blocks())
            c.n[7] += t.Attr(e.att);
    return c;
}

// The figure's counts and those of the tree's instances. Each definition is counted once per
// way of testing; its instances then add those counts. `byNode(node)` gives, for one instance,
// nullptr to test the elements on their own values, or otherwise whether the instance's own
// values match (then every element counts or none).
// Nothing is counted (false) when the tree is not laid out whole.
template <class Test, class ByNode>
bool CountAll(const TArchiveBody& b, const Test& test, const ByNode& byNode, TTally& figure,
              TTally& instances) {
    // Both tallies are cleared before the early return, so a caller that gets false still hands
    // out zeros.
    figure = TTally{};
    instances = TTally{};
    if (!b.BlockTreeLaidOut()) return false;
    figure = Count(test, b.FigureKinds(), true);
    const size_t defCount = b.BlockDefCount();
    // One call can need both ways of testing for the same definition, so each has its own bit and
    // its own stored tally.
    std::vector<int8_t> done(defCount, 0); // bit 1: own counts, bit 2: all counts
    std::vector<TTally> own(defCount), all(defCount);
    for (size_t k = 0; k < BoundedCount(b.EntBlockTree, b.EntBlockTreeN); ++k) {
        const TEntJwwBlockTree& node = b.EntBlockTree[k];
        // A node that names no existing definition is passed over; it does not make the call fail.
        if (node.defno < 0 || static_cast<size_t>(node.defno) >= defCount) continue;
        const size_t d = static_cast<size_t>(node.defno);
        const int32_t decision = byNode(node); // -1: own values, 0: none, 1: all
        if (decision == 0) continue;
        if (decision < 0) {
            // The definition is scanned at its first use only; later nodes add the stored tally.
            // With 3 matching lines and 4 nodes, n[0] grows by 12 after a single scan.
            if (!(done[d] & 1)) own[d] = Count(test, MemberLists(b.EntBlockDef[d]), false);
            done[d] |= 1;
            instances.Add(own[d]);
        } else {
            if (!(done[d] & 2)) all[d] = Count(TAnyTest{}, MemberLists(b.EntBlockDef[d]), false);
            done[d] |= 2;
            instances.Add(all[d]);
        }
    }
    return true;
}

} // namespace

// Counts by layer group lay1 and layer lay2, where -1 stands for any. Instances are decided as a
// whole where possible: a matching instance of a definition with 10 lines adds 10 to n1a, whatever
// layers those lines carry. Every output is written even when the result is false.
bool TArchiveBody::GetElementNum(int32_t lay1, int32_t lay2, int32_t& n1, int32_t& n2, int32_t& n3,
                                 int32_t& n4, int32_t& n5, int32_t& n6, int32_t& n7, int32_t& n8,
                                 int32_t& n1a, int32_t& n2a, int32_t& n3a, int32_t& n4a,
                                 int32_t& n5a, int32_t& n6a, int32_t& n7a) const {
    const TLayerTest test{lay1, lay2};
    // An instance's elements lie on the instance's layers unless bit 0x40 of its pen style
    // keeps their own.
    const auto byNode = [&](const TEntJwwBlockTree& node) -> int32_t {
        if (node.att.nPenStyle & 0x40) return -1;
        return test.Attr(node.att) ? 1 : 0;
    };
    TTally f, a;
    const bool counted = CountAll(*this, test, byNode, f, a);
    // The pointers let the outputs be filled by index, so their order has to follow that of
    // TTally::n.
    int32_t* plain[] = {&n1, &n2, &n3, &n4, &n5, &n6, &n7, &n8};
    int32_t* inst[] = {&n1a, &n2a, &n3a, &n4a, &n5a, &n6a, &n7a};
    for (size_t i = 0; i < 8; ++i)
        *plain[i] = Saturated(f.n[i]);
    for (size_t i = 0; i < 7; ++i)
        *inst[i] = Saturated(a.n[i]);
    return counted;
}

namespace {

// The common part of the colour and type counts. The decision is -1 for every node, so an
// instance's own colour or style has no influence and the definition's elements are tested one by
// one. The four arrays have to be in the order of TTally.
template <class Test>
bool CountOwnValues(const TArchiveBody& b, const Test& test, std::array<int32_t*, 8> plain,
                    std::array<int32_t*, 7> inst, std::array<int32_t*, 8> parts,
                    std::array<int32_t*, 8> instParts) {
    TTally f, a;
    const bool counted = CountAll(
        b, test, [](const TEntJwwBlockTree&) { return -1; }, f, a);
    for (size_t i = 0; i < 8; ++i) {
        *plain[i] = Saturated(f.n[i]);
        *parts[i] = Saturated(f.s[i]);
        *instParts[i] = Saturated(a.s[i]);
    }
    for (size_t i = 0; i < 7; ++i)
        *inst[i] = Saturated(a.n[i]);
    return counted;
}

} // namespace

// Counts by the exact pen colour co1. Outputs ending in "a" are for block instances, the others
// for the figure; the ns values count parts of dimensions, which are not included in n1 to n5.
bool TArchiveBody::GetElementCNum(int32_t co1, int32_t& n1, int32_t& n2, int32_t& n3, int32_t& n4,
                                  int32_t& n5, int32_t& n6, int32_t& n7, int32_t& n8, int32_t& n1a,
                                  int32_t& n2a, int32_t& n3a, int32_t& n4a, int32_t& n5a,
                                  int32_t& n6a, int32_t& n7a, int32_t& ns1, int32_t& ns2,
                                  int32_t& ns3, int32_t& ns4, int32_t& ns5, int32_t& ns6,
                                  int32_t& ns7, int32_t& ns8, int32_t& ns1a, int32_t& ns2a,
                                  int32_t& ns3a, int32_t& ns4a, int32_t& ns5a, int32_t& ns6a,
                                  int32_t& ns7a, int32_t& ns8a) const {
    return CountOwnValues(*this, TColorTest{co1}, {&n1, &n2, &n3, &n4, &n5, &n6, &n7, &n8},
                          {&n1a, &n2a, &n3a, &n4a, &n5a, &n6a, &n7a},
                          {&ns1, &ns2, &ns3, &ns4, &ns5, &ns6, &ns7, &ns8},
                          {&ns1a, &ns2a, &ns3a, &ns4a, &ns5a, &ns6a, &ns7a, &ns8a});
}

// As GetElementCNum, but by type, so ty1 is compared as TTypeTest does it for each kind: pen
// style, point code or text type.
bool TArchiveBody::GetElementTNum(int32_t ty1, int32_t& n1, int32_t& n2, int32_t& n3, int32_t& n4,
                                  int32_t& n5, int32_t& n6, int32_t& n7, int32_t& n8, int32_t& n1a,
                                  int32_t& n2a, int32_t& n3a, int32_t& n4a, int32_t& n5a,
                                  int32_t& n6a, int32_t& n7a, int32_t& ns1, int32_t& ns2,
                                  int32_t& ns3, int32_t& ns4, int32_t& ns5, int32_t& ns6,
                                  int32_t& ns7, int32_t& ns8, int32_t& ns1a, int32_t& ns2a,
                                  int32_t& ns3a, int32_t& ns4a, int32_t& ns5a, int32_t& ns6a,
                                  int32_t& ns7a, int32_t& ns8a) const {
    return CountOwnValues(*this, TTypeTest{ty1}, {&n1, &n2, &n3, &n4, &n5, &n6, &n7, &n8},
                          {&n1a, &n2a, &n3a, &n4a, &n5a, &n6a, &n7a},
                          {&ns1, &ns2, &ns3, &ns4, &ns5, &ns6, &ns7, &ns8},
                          {&ns1a, &ns2a, &ns3a, &ns4a, &ns5a, &ns6a, &ns7a, &ns8a});
}

// ---- bound images

bool TArchiveBody::IsPackedImageName(const Text& name) {
    // The name is lowered first, so "A.BMP.GZ" counts as packed too.
    return LowerExtOf(LowerText(name)) == u".gz";
}

// "photo.bmp.gz" becomes "photo.bmp"; a name that is not packed comes back unchanged.
Text TArchiveBody::PlainImageName(const Text& name) {
    return IsPackedImageName(name) ? ReplaceExt(name, Text()) : name;
}

namespace {

// Several entries may name the same file; for the later ones it is already gone and nothing is
// done.
void DeleteIfThere(const Text& path) {
    if (FileThere(path)) EraseFile(path);
}

} // namespace

void TArchiveBody::BindImageExplode() {
    // The symbol document unpacks nothing; only the names are looked at.
    const size_t n = BoundedCount(BindImage, BindImageN);
    for (size_t i = 0; i < n; ++i)
        (void)IsPackedImageName(BindImage[i].Fname);
}

// Compresses nothing and only renames entries: "a.bmp" becomes "a.bmp.gz" when both files already
// lie in the folder. With either one missing the entry keeps its plain name.
void TArchiveBody::BindImagePack() {
    const size_t n = BoundedCount(BindImage, BindImageN);
    for (size_t i = 0; i < n; ++i) {
        TBindImageType& entry = BindImage[i];
        // A name already packed would otherwise gain a second ".gz". Names that are not bare are
        // left alone, because they are about to be joined to the folder.
        if (IsPackedImageName(entry.Fname) || !IsBareFileName(entry.Fname)) continue;
        // The two are joined as they stand, so BindImageFolder has to end with its delimiter.
        const Text path = BindImageFolder + entry.Fname;
        if (FileThere(path) && FileThere(path + u".gz")) entry.Fname += u".gz";
    }
}

// Copies the unpacked files, also for entries listed under their packed name: for "a.bmp.gz" it is
// "a.bmp" that goes to dst. An empty dst does nothing.
void TArchiveBody::BindImageCopy(const Text& dst) {
    if (dst.empty()) return;
    const Text folder = SystemWithTrailingDelim(dst);
    const size_t n = BoundedCount(BindImage, BindImageN);
    for (size_t i = 0; i < n; ++i) {
        const Text plain = PlainImageName(BindImage[i].Fname);
        // The listed name and the stripped one are both tested, as the stripped one is what gets
        // joined to the two folders.
        if (!IsBareFileName(BindImage[i].Fname) || !IsBareFileName(plain)) continue;
        const Text src = BindImageFolder + plain;
        if (!FileThere(src)) continue;
        // Only EFileError is held back, so that the remaining images still get their turn; any
        // other exception ends the loop and reaches the caller.
        try {
            CopyFileKeepTimes(src, folder + plain);
        } catch (const EFileError&) {
            // A file that cannot be copied is left out.
        }
    }
}

// Deletes each file under exactly the name listed, so after BindImagePack has renamed an entry it
// is the ".gz" file that goes and the plain one that stays. The entries themselves are kept.
void TArchiveBody::BindImageDeleteFile() {
    const size_t n = BoundedCount(BindImage, BindImageN);
    for (size_t i = 0; i < n; ++i)
        if (IsBareFileName(BindImage[i].Fname)) DeleteIfThere(BindImageFolder + BindImage[i].Fname);
}

// Acts only on entries listed as packed; a ".gz" file beside an entry with a plain name stays.
void TArchiveBody::BindImageDeleteGzFile() {
    const size_t n = BoundedCount(BindImage, BindImageN);
    for (size_t i = 0; i < n; ++i) {
        const Text& name = BindImage[i].Fname;
        if (IsPackedImageName(name) && IsBareFileName(name)) DeleteIfThere(BindImageFolder + name);
    }
}

// The counterpart for unpacked files: an entry "a.bmp.gz" has "a.bmp" deleted and its packed file
// kept, while an entry "a.bmp" loses the file it names.
void TArchiveBody::BindImageDeleteNonGzFile() {
    const size_t n = BoundedCount(BindImage, BindImageN);
    for (size_t i = 0; i < n; ++i) {
        const Text plain = PlainImageName(BindImage[i].Fname);
        if (IsBareFileName(BindImage[i].Fname) && IsBareFileName(plain))
            DeleteIfThere(BindImageFolder + plain);
    }
}

} // namespace tarnuk
