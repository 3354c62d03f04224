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

void TArchiveBody::InitBody() {
    FileOutOpt = 0;
    EntLgrp.clear();
    EntMoj.clear();
    EntNo.clear();
    EntLine.clear();
    EntLineN = 0;
    EntEnko.clear();
    EntEnkoN = 0;
    EntTen.clear();
    EntTenN = 0;
    EntMoji.clear();
    EntMojiN = 0;
    EntSunpo.clear();
    EntSunpoN = 0;
    EntSolid.clear();
    EntSolidN = 0;
    EntBlock.clear();
    EntBlockN = 0;
    EntBlockDef.clear();
    EntBlockDefN = 0;
    EntBlockTree.clear();
    EntBlockTreeN = 0;
    EntBlockNum = 0;
    BindImageInit();
    FontNameN = 0;
    FontNames.clear();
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

    void CutToCounts() {
        line.resize(static_cast<size_t>(lineN));
        enko.resize(static_cast<size_t>(enkoN));
        ten.resize(static_cast<size_t>(tenN));
        moji.resize(static_cast<size_t>(mojiN));
        sunpo.resize(static_cast<size_t>(sunpoN));
        solid.resize(static_cast<size_t>(solidN));
        block.resize(static_cast<size_t>(blockN));
    }
};

// Every object needs at least its tag and an attribute block; a count that the rest of the file
// cannot hold is refused before anything is sized for it.
void CheckCountFits(uint32_t count, const ByteReader& r, int32_t ver) {
    const uint64_t minObject = 2 + (ver >= kVerPenWidth ? 15 : 13);
    if (static_cast<uint64_t>(count) * minObject > r.Remaining()) throw EIoError(kFileIoError);
}

uint32_t ReadCount(ByteReader& r) {
    uint32_t n = 0;
    if (!ReadMfcCount(r, n)) throw EIoError(kFileIoError);
    return n;
}

// Makes room for entry c: the array grows by one step whenever the count is a multiple of it.
template <class T> T& NextEntry(std::vector<T>& array, int32_t& count, int32_t step) {
    if (count % step == 0) array.resize(static_cast<size_t>(count) + static_cast<size_t>(step));
    ++count;
    return array[static_cast<size_t>(count - 1)];
}

class TSectionReader {
public:
    TSectionReader(ByteReader& r, int32_t ver, bool& mojiEncode, int64_t tagBudget)
        : r_(r), ver_(ver), mojiEncode_(mojiEncode), budget_(tagBudget) {}

    bool BudgetLeft() const { return budget_ < 0 || used_ < budget_; }

    // The object loop: takes `announced` objects into the lists.
    void ReadObjects(TEntityLists l, int32_t announced, bool inBlockDef) {
        int32_t taken = 0;
        int32_t filled = 0;
        while (taken < announced) {
            if (budget_ >= 0) {
                if (used_ >= budget_) return;
                ++used_;
            }
            const int32_t kind = tags_.ReadEntityTag(r_);
            if (kind == 0) continue;
            const int32_t bigStep = 1000;
            const int32_t smallStep = inBlockDef ? 500 : 1000;
            int32_t index = -1;
            try {
                switch (kind) {
                case EntTypeLine:
                    index = ReadOne(l.line, l.lineN, bigStep,
                                    [&](TEntJwwLine& e) { ReadEntLine(r_, ver_, e); });
                    break;
                case EntTypeEnko:
                    index = ReadOne(l.enko, l.enkoN, bigStep,
                                    [&](TEntJwwEnko& e) { ReadEntEnko(r_, ver_, e); });
                    break;
                case EntTypeTen:
                    index = ReadOne(l.ten, l.tenN, bigStep,
                                    [&](TEntJwwTen& e) { ReadEntTen(r_, ver_, e, inBlockDef); });
                    break;
                case EntTypeMoji:
                    index = ReadOne(l.moji, l.mojiN, smallStep,
                                    [&](TEntJwwMoji& e) { ReadEntMoji(r_, ver_, e, mojiEncode_); });
                    break;
                case EntTypeSunpo:
                    index = ReadOne(l.sunpo, l.sunpoN, smallStep, [&](TEntJwwSunpo& e) {
                        ReadEntSunpo(r_, ver_, e, mojiEncode_);
                    });
                    break;
                case EntTypeSolid:
                    index = ReadOne(l.solid, l.solidN, bigStep,
                                    [&](TEntJwwSolid& e) { ReadEntSolid(r_, ver_, e); });
                    break;
                case EntTypeBlock:
                    index = ReadOne(l.block, l.blockN, bigStep,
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
    int32_t ReadOne(std::vector<T>& array, int32_t& count, int32_t step, F read) {
        const int32_t c = count;
        T& entry = NextEntry(array, count, step);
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
    TSectionReader reader(r, hd.jwVer, MojiEncode, tagBudget);

    const uint32_t entityCount = ReadCount(r);
    CheckCountFits(entityCount, r, hd.jwVer);
    EntBlockDefN = 0;
    hd.n2 = 0;
    hd.n1 = static_cast<int32_t>(entityCount);
    EntNo.assign(entityCount, TEntJwwNo{});
    TEntityLists top{EntNo,     EntLine,  EntLineN,  EntEnko,  EntEnkoN,
                     EntTen,    EntTenN,  EntMoji,   EntMojiN, EntSunpo,
                     EntSunpoN, EntSolid, EntSolidN, EntBlock, EntBlockN};
    reader.ReadObjects(top, hd.n1, false);
    top.CutToCounts();

    const uint32_t defCount = ReadCount(r);
    if (defCount == 0 || !reader.BudgetLeft()) return;
    CheckCountFits(defCount, r, hd.jwVer);
    hd.n2 = EntBlockDefN = static_cast<int32_t>(defCount);
    EntBlockDef.assign(defCount, TEntJwwBlockDef{});
    for (uint32_t k = 1; k <= defCount; ++k) {
        if (!reader.BudgetLeft()) return;
        TEntJwwBlockDef& d = EntBlockDef[k - 1];
        reader.ReadBlockDefTag();
        ReadBlockDefHead(r, hd.jwVer, d, k, MojiEncode);
        d.mLineN = d.mEnkoN = d.mTenN = d.mMojiN = d.mSunpoN = d.mSolidN = d.mBlockN = 0;
        const uint32_t members = ReadCount(r);
        CheckCountFits(members, r, hd.jwVer);
        d.N = static_cast<int32_t>(members);
        d.mNo.assign(members, TEntJwwNo{});
        reader.CountObject();
        TEntityLists lists{d.mNo,     d.mLine,  d.mLineN,  d.mEnko,  d.mEnkoN,
                           d.mTen,    d.mTenN,  d.mMoji,   d.mMojiN, d.mSunpo,
                           d.mSunpoN, d.mSolid, d.mSolidN, d.mBlock, d.mBlockN};
        reader.ReadObjects(lists, d.N, true);
        lists.CutToCounts();
    }
}

// ---- block-insertion tree

namespace {

// Acyclic nesting can still multiply instances exponentially; the tree stops growing here.
constexpr int32_t kMaxTreeDepth = 64;
constexpr size_t kMaxTreeNodes = 1'000'000;

} // namespace

void TArchiveBody::MakeBlockTree() {
    EntBlockTreeN = 0;
    EntBlockTree.clear();
    const size_t defCount =
        EntBlockDefN > 0 ? std::min<size_t>(EntBlockDefN, EntBlockDef.size()) : 0;
    for (size_t i = 0; i < defCount; ++i) {
        EntBlockDef[i].ref_flag = false;
        EntBlockDef[i].ref_no = -1;
    }
    const size_t topCount = EntBlockN > 0 ? std::min<size_t>(EntBlockN, EntBlock.size()) : 0;
    if (topCount == 0) {
        EntBlockNum = 0;
        return;
    }

    // The first definition carrying each number.
    std::unordered_map<uint32_t, int32_t> byNumber;
    byNumber.reserve(defCount);
    for (size_t i = 0; i < defCount; ++i)
        byNumber.emplace(EntBlockDef[i].nNumber, static_cast<int32_t>(i));

    std::vector<TEntJwwBlockTree>& tree = EntBlockTree;
    auto lookUp = [&](TEntJwwBlockTree& node) {
        const auto it = byNumber.find(node.no);
        if (it == byNumber.end()) {
            node.defno = -1;
            node.name.clear();
            return;
        }
        node.defno = it->second;
        TEntJwwBlockDef& d = EntBlockDef[static_cast<size_t>(it->second)];
        node.name = d.strName;
        d.ref_flag = true;
    };
    // True when definition `defno` already stands on the path from node k to the root.
    auto onPath = [&](size_t k, int32_t defno) {
        for (int64_t p = tree[k].parent; p >= 0; p = tree[static_cast<size_t>(p)].parent)
            if (tree[static_cast<size_t>(p)].defno == defno) return true;
        return false;
    };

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
        lookUp(node);
        tree.push_back(std::move(node));
    }

    const size_t maxNodes = std::max(kMaxTreeNodes, topCount);
    bool full = false;
    for (size_t k = 0; k < tree.size() && !full; ++k) {
        const int32_t defno = tree[k].defno;
        if (defno < 0) continue;
        const TEntJwwBlockDef& d = EntBlockDef[static_cast<size_t>(defno)];
        const size_t nested = d.mBlockN > 0 ? std::min<size_t>(d.mBlockN, d.mBlock.size()) : 0;
        if (nested == 0) continue;
        // A definition that contains itself has no finite tree: it is not expanded again.
        if (tree[k].level + 1 > kMaxTreeDepth || onPath(k, defno)) continue;
        const TEntJwwBlockTree p = tree[k];
        for (size_t l = 0; l < nested; ++l) {
            if (tree.size() >= maxNodes) {
                full = true;
                break;
            }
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
            lookUp(node);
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
