#include "docs/ArchiveBody.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/IoError.h"
#include "docs/ArchiveRecords.h"

namespace tarnuk {

void TArchiveBody::SetFileOutOption(int32_t n) {
    FileOutOpt = (n >= 0 && n <= 63) ? n : 0;
}

void TArchiveBody::BindImageInit() {
    BindImage.clear();
    BindImageN = 0;
}

namespace {

// Empties an array and gives its memory back: a document emptied between the files of a batch
// keeps nothing of the last large file.
template <class T>
void Release(std::vector<T>& array) {
    std::vector<T>().swap(array);
}

} // namespace

void TArchiveBody::InitBody() {
    FileOutOpt = 0;
    Release(EntLgrp);
    Release(EntMoj);
    Release(EntNo);
    Release(EntLine);
    EntLineN = 0;
    Release(EntEnko);
    EntEnkoN = 0;
    Release(EntTen);
    EntTenN = 0;
    Release(EntMoji);
    EntMojiN = 0;
    Release(EntSunpo);
    EntSunpoN = 0;
    Release(EntSolid);
    EntSolidN = 0;
    Release(EntBlock);
    EntBlockN = 0;
    Release(EntBlockDef);
    EntBlockDefN = 0;
    Release(EntBlockTree);
    EntBlockTreeN = 0;
    EntBlockNum = 0;
    BindImageInit();
    FontNameN = 0;
    Release(FontNames);
    MojiEncode = false;
}

void TArchiveBody::FreeBlockDefs() {
    const size_t n = EntBlockDefN > 0 ? std::min<size_t>(EntBlockDefN, EntBlockDef.size()) : 0;
    for (size_t i = 0; i < n; ++i) {
        TEntJwwBlockDef& d = EntBlockDef[i];
        d.mNo.clear();
        d.mLine.clear();
        d.mEnko.clear();
        d.mTen.clear();
        d.mMoji.clear();
        d.mSunpo.clear();
        d.mSolid.clear();
        d.mBlock.clear();
    }
}

void TArchiveBody::SetDefaultTables() {
    EntLgrp.assign(16, TEntJwwLayerGroup{2, 0, 1.0, 0, Text()});
    EntMoj = {
        {2.0, 2.0, 0.0, 1}, {2.5, 2.5, 0.0, 1},   {3.0, 3.0, 0.5, 2}, {4.0, 4.0, 0.5, 2},
        {5.0, 5.0, 0.5, 3}, {6.0, 6.0, 1.0, 3},   {7.0, 7.0, 1.0, 4}, {8.0, 8.0, 1.0, 4},
        {9.0, 9.0, 1.0, 5}, {10.0, 10.0, 1.0, 5},
    };
}

// ---- reading the object stream

namespace {

// The seven arrays and the creation-order list that one object loop fills: the document's own or
// those of one block definition.
struct TEntityLists {
    std::vector<TEntJwwNo>& no;
    std::vector<TEntJwwLine>& line;
    int32_t& lineN;
    std::vector<TEntJwwEnko>& enko;
    int32_t& enkoN;
    std::vector<TEntJwwTen>& ten;
    int32_t& tenN;
    std::vector<TEntJwwMoji>& moji;
    int32_t& mojiN;
    std::vector<TEntJwwSunpo>& sunpo;
    int32_t& sunpoN;
    std::vector<TEntJwwSolid>& solid;
    int32_t& solidN;
    std::vector<TEntJwwBlock>& block;
    int32_t& blockN;

    // Cuts every array to its count. giveBack also returns the spare capacity, which many small
    // block definitions would otherwise keep; the large top-level arrays keep theirs, as giving
    // it back would copy them while the whole file is still in memory.
    void CutToCounts(bool giveBack) {
        CutTo(line, lineN, giveBack);
        CutTo(enko, enkoN, giveBack);
        CutTo(ten, tenN, giveBack);
        CutTo(moji, mojiN, giveBack);
        CutTo(sunpo, sunpoN, giveBack);
        CutTo(solid, solidN, giveBack);
        CutTo(block, blockN, giveBack);
    }

    template <class T>
    static void CutTo(std::vector<T>& array, int32_t count, bool giveBack) {
        array.resize(static_cast<size_t>(count));
        if (giveBack) array.shrink_to_fit();
    }
};

// Every object takes at least its tag and an attribute block: a list is given room for no more
// objects than the rest of the file can hold, whatever its count says, and grows as objects
// arrive (a dropped object may take fewer bytes).
size_t RoomFor(uint32_t count, const ByteReader& r, int32_t ver) {
    const uint64_t minObject = 2 + (ver >= kVerPenWidth ? 15 : 13);
    return static_cast<size_t>(std::min<uint64_t>(count, r.Remaining() / minObject));
}

// A count as the document keeps it. No file holds 2^31 objects (each takes at least 2 bytes).
int32_t CountValue(uint32_t count) {
    return static_cast<int32_t>(std::min<uint32_t>(count, INT32_MAX));
}

template <class T>
void CapAt(int32_t& count, const std::vector<T>& array) {
    if (count > 0 && static_cast<size_t>(count) > array.size())
        count = static_cast<int32_t>(array.size());
}

uint32_t ReadCount(ByteReader& r) {
    uint32_t n = 0;
    if (!ReadMfcCount(r, n)) throw EIoError(kFileIoError);
    return n;
}

// Makes room for entry `count` (a dropped object's entry is taken again) and counts it. The
// arrays start empty and grow an entry at a time; PadToSteps gives them the length that growing
// by whole steps gives, where a read ends without cutting them to their counts. (Growing by
// steps up front would fill 1000 entries of every kind in every block definition.)
template <class T>
T& NextEntry(std::vector<T>& array, int32_t& count) {
    const size_t at = static_cast<size_t>(count);
    if (at == array.size()) array.emplace_back();
    ++count;
    return array[at];
}

// The length of an array that grew by `step` entries whenever an entry was made at a multiple of
// the step: the highest entry made, rounded up to a whole step.
template <class T>
void PadToSteps(std::vector<T>& array, int32_t step) {
    const size_t s = static_cast<size_t>(step);
    if (!array.empty()) array.resize(((array.size() - 1) / s + 1) * s);
}

class TSectionReader {
public:
    TSectionReader(ByteReader& r, int32_t ver, bool& mojiEncode, int64_t tagBudget)
        : r_(r), ver_(ver), mojiEncode_(mojiEncode), budget_(tagBudget) {}

    bool BudgetLeft() const { return budget_ < 0 || used_ < budget_; }

    // The object loop: takes `announced` objects into the lists. A failure that ends the read
    // leaves the arrays in whole steps: 1000 entries, 500 for texts and dimensions of a block
    // definition.
    void ReadObjects(TEntityLists l, int32_t announced, bool inBlockDef) {
        try {
            ReadEachObject(l, announced, inBlockDef);
        } catch (...) {
            const int32_t small = inBlockDef ? 500 : 1000;
            PadToSteps(l.line, 1000);
            PadToSteps(l.enko, 1000);
            PadToSteps(l.ten, 1000);
            PadToSteps(l.moji, small);
            PadToSteps(l.sunpo, small);
            PadToSteps(l.solid, 1000);
            PadToSteps(l.block, 1000);
            throw;
        }
    }

    void ReadEachObject(TEntityLists l, int32_t announced, bool inBlockDef) {
        int32_t taken = 0;
        int32_t filled = 0;
        while (taken < announced) {
            if (budget_ >= 0) {
                if (used_ >= budget_) return;
                ++used_;
            }
            const int32_t kind = tags_.ReadEntityTag(r_);
            if (kind == 0) continue;
            // One creation-order entry per object taken, beyond the room made for the count.
            if (l.no.size() <= static_cast<size_t>(taken)) l.no.emplace_back();
            int32_t index = -1;
            try {
                switch (kind) {
                case EntTypeLine:
                    index =
                        ReadOne(l.line, l.lineN, [&](TEntJwwLine& e) { ReadEntLine(r_, ver_, e); });
                    break;
                case EntTypeEnko:
                    index =
                        ReadOne(l.enko, l.enkoN, [&](TEntJwwEnko& e) { ReadEntEnko(r_, ver_, e); });
                    break;
                case EntTypeTen:
                    index = ReadOne(l.ten, l.tenN,
                                    [&](TEntJwwTen& e) { ReadEntTen(r_, ver_, e, inBlockDef); });
                    break;
                case EntTypeMoji:
                    index = ReadOne(l.moji, l.mojiN,
                                    [&](TEntJwwMoji& e) { ReadEntMoji(r_, ver_, e, mojiEncode_); });
                    break;
                case EntTypeSunpo:
                    index = ReadOne(l.sunpo, l.sunpoN, [&](TEntJwwSunpo& e) {
                        ReadEntSunpo(r_, ver_, e, mojiEncode_);
                    });
                    break;
                case EntTypeSolid:
                    index = ReadOne(l.solid, l.solidN,
                                    [&](TEntJwwSolid& e) { ReadEntSolid(r_, ver_, e); });
                    break;
                case EntTypeBlock:
                    index = ReadOne(l.block, l.blockN,
                                    [&](TEntJwwBlock& e) { ReadEntBlock(r_, ver_, e); });
                    break;
                }
            } catch (const EIoError&) {
                index = -1; // the object is dropped; its entry is reused by the next of its kind
            }
            if (index >= 0 && filled < static_cast<int32_t>(l.no.size()))
                l.no[static_cast<size_t>(filled++)] = {kind, index};
            ++taken;
            tags_.CountObject();
        }
    }

    void ReadBlockDefTag() { tags_.ReadBlockDefTag(r_); }
    void CountObject() { tags_.CountObject(); }

private:
    template <class T, class F>
    int32_t ReadOne(std::vector<T>& array, int32_t& count, F read) {
        const int32_t c = count;
        T& entry = NextEntry(array, count);
        try {
            read(entry);
        } catch (...) {
            count = c;
            throw;
        }
        return c;
    }

    ByteReader& r_;
    int32_t ver_;
    bool& mojiEncode_;
    int64_t budget_;
    int64_t used_ = 0;
    TArchiveTagReader tags_;
};

} // namespace

void TArchiveBody::ReadSections(ByteReader& r, TArchiveCounts hd, int64_t tagBudget) {
    // A list that the file ended inside, or whose count the file could never hold, keeps the
    // entries that were made for it: its count is cut to them.
    const auto capCounts = [&] {
        CapAt(hd.n1, EntNo);
        CapAt(EntBlockDefN, EntBlockDef);
        CapAt(hd.n2, EntBlockDef);
        for (TEntJwwBlockDef& d : EntBlockDef)
            CapAt(d.N, d.mNo);
    };
    const auto readLists = [&] {
        TSectionReader reader(r, hd.jwVer, MojiEncode, tagBudget);

        const uint32_t entityCount = ReadCount(r);
        EntBlockDefN = 0;
        hd.n2 = 0;
        hd.n1 = CountValue(entityCount);
        EntNo.assign(RoomFor(entityCount, r, hd.jwVer), TEntJwwNo{});
        TEntityLists top{EntNo,     EntLine,  EntLineN,  EntEnko,  EntEnkoN,
                         EntTen,    EntTenN,  EntMoji,   EntMojiN, EntSunpo,
                         EntSunpoN, EntSolid, EntSolidN, EntBlock, EntBlockN};
        reader.ReadObjects(top, hd.n1, false);
        top.CutToCounts(false);

        // A budget used up inside the entity list leaves the stream there: what follows is no
        // definition count, and the read ends as one that reached its budget.
        if (!reader.BudgetLeft()) return;
        const uint32_t defCount = ReadCount(r);
        if (defCount == 0) return;
        hd.n2 = EntBlockDefN = CountValue(defCount);
        EntBlockDef.assign(RoomFor(defCount, r, hd.jwVer), TEntJwwBlockDef{});
        for (uint32_t k = 1; k <= static_cast<uint32_t>(EntBlockDefN); ++k) {
            if (!reader.BudgetLeft()) return;
            if (EntBlockDef.size() < k) EntBlockDef.emplace_back();
            TEntJwwBlockDef& d = EntBlockDef[k - 1];
            reader.ReadBlockDefTag();
            ReadBlockDefHead(r, hd.jwVer, d, k, MojiEncode);
            d.mLineN = d.mEnkoN = d.mTenN = d.mMojiN = d.mSunpoN = d.mSolidN = d.mBlockN = 0;
            const uint32_t members = ReadCount(r);
            d.N = CountValue(members);
            d.mNo.assign(RoomFor(members, r, hd.jwVer), TEntJwwNo{});
            reader.CountObject();
            TEntityLists lists{d.mNo,     d.mLine,  d.mLineN,  d.mEnko,  d.mEnkoN,
                               d.mTen,    d.mTenN,  d.mMoji,   d.mMojiN, d.mSunpo,
                               d.mSunpoN, d.mSolid, d.mSolidN, d.mBlock, d.mBlockN};
            reader.ReadObjects(lists, d.N, true);
            lists.CutToCounts(true);
        }
    };
    try {
        readLists();
    } catch (...) {
        capCounts();
        throw;
    }
    capCounts();
}

// ---- block-insertion tree

namespace {

// Nesting can multiply instances exponentially (twenty definitions, each holding two insertions
// of the next, make a million of them in a file of 2 KB), so nested nodes are made only within a
// budget. A node costs kNodeCost, the length of the name it copies and the points that its
// definition's own entities give every walk over the tree (the extents take up to 73 from an arc
// or a solid arc). Top-level nodes, one per insertion that the document holds, are always made;
// their names are copied while the budget lasts. The marks and output numbers follow every chain
// of insertions whatever the tree holds, so a cut tree never loses a definition from a file.
constexpr int64_t kNodeCost = 64;
constexpr int64_t kTreeBudget = int64_t{1} << 24;

template <class T>
size_t UsedOf(const std::vector<T>& array, int32_t count) {
    return count > 0 ? std::min(static_cast<size_t>(count), array.size()) : 0;
}

int64_t WalkCost(const TEntJwwBlockDef& d) {
    return static_cast<int64_t>(2 * UsedOf(d.mLine, d.mLineN) + 73 * UsedOf(d.mEnko, d.mEnkoN) +
                                UsedOf(d.mTen, d.mTenN) + 3 * UsedOf(d.mMoji, d.mMojiN) +
                                8 * UsedOf(d.mSunpo, d.mSunpoN) + 75 * UsedOf(d.mSolid, d.mSolidN));
}

// The nesting as a graph over the definitions: definition i holds insertions of the definitions
// target[first[i]] .. target[first[i + 1] - 1] (-1 where no definition carries the number).
struct TNesting {
    std::vector<size_t> first;
    std::vector<int32_t> target;

    size_t Size() const { return first.size() - 1; }
};

// The strongly connected components of the nesting (Tarjan's algorithm, without recursion: the
// nesting can be as deep as the file is long). Two definitions share a component exactly when
// each holds the other, directly or through others.
std::vector<int32_t> NestingComponents(const TNesting& g) {
    const size_t n = g.Size();
    std::vector<int32_t> index(n, -1), low(n, 0), component(n, -1);
    std::vector<bool> stacked(n, false);
    std::vector<int32_t> stack;
    struct TFrame {
        int32_t v;
        size_t edge;
    };
    std::vector<TFrame> calls;
    int32_t counter = 0, components = 0;
    const auto enter = [&](int32_t v) {
        index[v] = low[v] = counter++;
        stack.push_back(v);
        stacked[v] = true;
        calls.push_back({v, g.first[v]});
    };
    for (size_t s = 0; s < n; ++s) {
        if (index[s] >= 0) continue;
        enter(static_cast<int32_t>(s));
        while (!calls.empty()) {
            const int32_t v = calls.back().v;
            if (calls.back().edge < g.first[v + 1]) {
                const int32_t w = g.target[calls.back().edge++];
                if (w < 0) continue;
                if (index[w] < 0)
                    enter(w);
                else if (stacked[w])
                    low[v] = std::min(low[v], index[w]);
                continue;
            }
            calls.pop_back();
            if (!calls.empty()) low[calls.back().v] = std::min(low[calls.back().v], low[v]);
            if (low[v] != index[v]) continue;
            int32_t w;
            do {
                w = stack.back();
                stack.pop_back();
                stacked[w] = false;
                component[w] = components;
            } while (w != v);
            ++components;
        }
    }
    return component;
}

} // namespace

void TArchiveBody::MakeBlockTree() {
    EntBlockTreeN = 0;
    EntBlockTree.clear();
    const size_t defCount = UsedOf(EntBlockDef, EntBlockDefN);
    for (size_t i = 0; i < defCount; ++i) {
        EntBlockDef[i].ref_flag = false;
        EntBlockDef[i].ref_no = -1;
    }
    const size_t topCount = UsedOf(EntBlock, EntBlockN);
    if (topCount == 0) {
        EntBlockNum = 0;
        return;
    }

    // The first definition carrying each number.
    std::unordered_map<uint32_t, int32_t> byNumber;
    byNumber.reserve(defCount);
    for (size_t i = 0; i < defCount; ++i)
        byNumber.emplace(EntBlockDef[i].nNumber, static_cast<int32_t>(i));
    const auto defOf = [&](uint32_t number) {
        const auto it = byNumber.find(number);
        return it == byNumber.end() ? -1 : it->second;
    };

    TNesting nesting;
    nesting.first.reserve(defCount + 1);
    nesting.first.push_back(0);
    for (size_t i = 0; i < defCount; ++i) {
        const TEntJwwBlockDef& d = EntBlockDef[i];
        for (size_t l = 0; l < UsedOf(d.mBlock, d.mBlockN); ++l)
            nesting.target.push_back(defOf(d.mBlock[l].nNumber));
        nesting.first.push_back(nesting.target.size());
    }

    // Marks: every definition that a chain of insertions from the top level reaches.
    std::vector<int32_t> reached;
    const auto mark = [&](int32_t defno) {
        if (defno < 0 || EntBlockDef[static_cast<size_t>(defno)].ref_flag) return;
        EntBlockDef[static_cast<size_t>(defno)].ref_flag = true;
        reached.push_back(defno);
    };
    for (size_t j = 0; j < topCount; ++j)
        mark(defOf(EntBlock[j].nNumber));
    for (size_t q = 0; q < reached.size(); ++q) {
        const size_t i = static_cast<size_t>(reached[q]);
        for (size_t e = nesting.first[i]; e < nesting.first[i + 1]; ++e)
            mark(nesting.target[e]);
    }

    std::vector<int64_t> walkCost(defCount);
    for (size_t i = 0; i < defCount; ++i)
        walkCost[i] = WalkCost(EntBlockDef[i]);
    int64_t spent = 0;

    std::vector<TEntJwwBlockTree>& tree = EntBlockTree;
    tree.reserve(topCount);
    for (size_t j = 0; j < topCount; ++j) {
        const TEntJwwBlock& b = EntBlock[j];
        TEntJwwBlockTree node;
        node.att = b.att;
        node.level = 0;
        node.parent = -1;
        node.no = b.nNumber;
        node.x = b.DPKijunTen_x;
        node.y = b.DPKijunTen_y;
        const double a = b.radKaitenKaku, sx = b.dBairitsuX, sy = b.dBairitsuY;
        node.r1 = std::cos(a) * sx;
        node.r2 = -std::sin(a) * sy;
        node.r3 = std::sin(a) * sx;
        node.r4 = std::cos(a) * sy;
        node.defno = defOf(b.nNumber);
        spent += kNodeCost;
        if (node.defno >= 0) {
            const TEntJwwBlockDef& d = EntBlockDef[static_cast<size_t>(node.defno)];
            spent += walkCost[static_cast<size_t>(node.defno)];
            if (spent + static_cast<int64_t>(d.strName.size()) <= kTreeBudget) {
                node.name = d.strName;
                spent += static_cast<int64_t>(d.strName.size());
            }
        }
        tree.push_back(std::move(node));
    }

    // A definition that holds itself, directly or through others, has no finite tree: a node is
    // not expanded when its definition already stands on its path to the root. Such a repeat can
    // only lie within the run of ancestors from the node's own component, since a chain that
    // leaves a component never comes back to it.
    const std::vector<int32_t> component = NestingComponents(nesting);
    const auto onPath = [&](size_t k, int32_t defno) {
        for (int64_t p = tree[k].parent; p >= 0; p = tree[static_cast<size_t>(p)].parent) {
            const int32_t up = tree[static_cast<size_t>(p)].defno;
            if (up == defno) return true;
            if (component[static_cast<size_t>(up)] != component[static_cast<size_t>(defno)])
                return false;
        }
        return false;
    };

    bool full = false;
    for (size_t k = 0; k < tree.size() && !full; ++k) {
        const int32_t defno = tree[k].defno;
        if (defno < 0) continue;
        const TEntJwwBlockDef& d = EntBlockDef[static_cast<size_t>(defno)];
        const size_t nested = UsedOf(d.mBlock, d.mBlockN);
        if (nested == 0 || onPath(k, defno)) continue;
        const TEntJwwBlockTree p = tree[k];
        for (size_t l = 0; l < nested; ++l) {
            const int32_t child = nesting.target[nesting.first[static_cast<size_t>(defno)] + l];
            int64_t cost = kNodeCost;
            if (child >= 0)
                cost +=
                    walkCost[static_cast<size_t>(child)] +
                    static_cast<int64_t>(EntBlockDef[static_cast<size_t>(child)].strName.size());
            if (spent + cost > kTreeBudget) {
                full = true;
                break;
            }
            spent += cost;
            const TEntJwwBlock& c = d.mBlock[l];
            TEntJwwBlockTree node;
            node.att = d.att;
            node.level = p.level + 1;
            node.parent = static_cast<int32_t>(k);
            node.no = c.nNumber;
            const double px = c.DPKijunTen_x, py = c.DPKijunTen_y;
            const double a = c.radKaitenKaku, sx = c.dBairitsuX, sy = c.dBairitsuY;
            const double m1 = std::cos(a) * sx, m2 = -std::sin(a) * sy;
            const double m3 = std::sin(a) * sx, m4 = std::cos(a) * sy;
            node.x = p.x + p.r1 * px + p.r2 * py;
            node.y = p.y + p.r3 * px + p.r4 * py;
            node.r1 = p.r1 * m1 + p.r2 * m3;
            node.r2 = p.r1 * m2 + p.r2 * m4;
            node.r3 = p.r3 * m1 + p.r4 * m3;
            node.r4 = p.r3 * m2 + p.r4 * m4;
            node.defno = child;
            if (child >= 0) node.name = EntBlockDef[static_cast<size_t>(child)].strName;
            tree.push_back(std::move(node));
        }
    }
    EntBlockTreeN = static_cast<int32_t>(tree.size());

    int32_t marked = 0;
    for (size_t i = 0; i < defCount; ++i)
        if (EntBlockDef[i].ref_flag) EntBlockDef[i].ref_no = marked++;
    EntBlockNum = marked;
}

uint32_t TArchiveBody::ChangeBlockNo(uint32_t n) const {
    const size_t defCount =
        EntBlockDefN > 0 ? std::min<size_t>(EntBlockDefN, EntBlockDef.size()) : 0;
    for (size_t i = 0; i < defCount; ++i) {
        const TEntJwwBlockDef& d = EntBlockDef[i];
        if (d.nNumber == n) return d.ref_flag ? static_cast<uint32_t>(d.ref_no) : n;
    }
    return 0;
}

} // namespace tarnuk
