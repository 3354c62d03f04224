// The block-insertion tree: one node for every block instance the figure shows, each with the
// transform from its definition's coordinates to the world; and the marks and output numbers of
// the definitions that the figure reaches.
//
// The tree is laid out whole or not at all. Its size is known before any node is made: for a
// nesting without cycles from the sizes of the definitions' own subtrees, summed bottom-up; for
// one with cycles from a depth-first walk that applies the path rule. Memory: one node is 88
// bytes (the definition's name is shared by all its nodes); a walk of a nesting with cycles
// needs 9 bytes more per node while it runs.

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>
#include <stdexcept>
#include <unordered_map>

#include "docs/ArchiveBody.h"

namespace tarnuk {

namespace {

// What a node of the definition adds to the explosion: its members of every kind.
int64_t MemberCount(const TEntJwwBlockDef& d) {
    int64_t n = 0;
    MemberLists(d).ForEachKind([&](auto records) { n += static_cast<int64_t>(records.size()); });
    return n;
}

// The nesting as a graph over the definitions: definition i holds insertions of the definitions
// target[first[i]] .. target[first[i + 1] - 1] (-1 where no definition carries the number).
struct TNesting {
    std::vector<size_t> first;
    std::vector<int32_t> target;

    size_t Size() const { return first.size() - 1; }
    size_t Begin(int32_t i) const { return first[static_cast<size_t>(i)]; }
    size_t End(int32_t i) const { return first[static_cast<size_t>(i) + 1]; }
};

// The strongly connected components of the nesting (Tarjan's algorithm, without recursion: the
// nesting can be as deep as the file is long). Two definitions share a component exactly when
// each holds the other, directly or through others. Components are numbered in the order they
// close, so every definition that one holds lies in a component of a lower or equal number.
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
        calls.push_back({v, g.Begin(v)});
    };
    for (size_t s = 0; s < n; ++s) {
        if (index[s] >= 0) continue;
        enter(static_cast<int32_t>(s));
        while (!calls.empty()) {
            const int32_t v = calls.back().v;
            if (calls.back().edge < g.End(v)) {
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

// Nodes and entities of a tree, each counted up to one past its limit (sums never overflow).
struct TTreeSize {
    int64_t nodes = 0;
    int64_t entities = 0;

    void Add(const TTreeSize& other) {
        nodes = std::min(nodes + other.nodes, TArchiveBody::BlockTreeNodeLimit + 1);
        entities = std::min(entities + other.entities, TArchiveBody::BlockTreeEntityLimit + 1);
    }
    bool Fits() const {
        return nodes <= TArchiveBody::BlockTreeNodeLimit &&
               entities <= TArchiveBody::BlockTreeEntityLimit;
    }
};

// Which nodes of the tree are expanded. Without cycles every node whose definition holds
// insertions is. With cycles a depth-first walk decides by the path rule and remembers, for each
// node in walk order, its decision and the size of its subtree; the breadth-first layout then
// finds a node's children in walk order: the first right after it, each next one after the
// subtree of the one before.
class TExpansion {
public:
    // The nesting without cycles: the sizes of every definition's subtree, bottom-up.
    static bool Acyclic(const TNesting& g, const std::vector<int32_t>& component,
                        const std::vector<int64_t>& members, const std::vector<int32_t>& roots,
                        TTreeSize& size) {
        // Definitions that hold others come after them. Components with cycles that the figure
        // does not reach may lie anywhere: their sizes are never asked for.
        const size_t n = g.Size();
        std::vector<int32_t> order(n);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
            return component[static_cast<size_t>(a)] < component[static_cast<size_t>(b)];
        });
        std::vector<TTreeSize> sub(n);
        for (const int32_t i : order) {
            TTreeSize s{1, members[static_cast<size_t>(i)]};
            for (size_t e = g.Begin(i); e < g.End(i); ++e) {
                const int32_t t = g.target[e];
                s.Add(t < 0 ? TTreeSize{1, 0} : sub[static_cast<size_t>(t)]);
            }
            sub[static_cast<size_t>(i)] = s;
        }
        for (const int32_t d : roots)
            size.Add(d < 0 ? TTreeSize{1, 0} : sub[static_cast<size_t>(d)]);
        return size.Fits();
    }

    // The nesting with cycles: a depth-first walk over every instance, stopped past a limit.
    bool Walk(const TNesting& g, const std::vector<int64_t>& members,
              const std::vector<int32_t>& roots, TTreeSize& size) {
        walked_ = true;
        std::vector<int32_t> onPath(g.Size(), 0);
        struct TFrame {
            int32_t def;
            size_t edge;
            size_t id;
        };
        std::vector<TFrame> frames;
        const auto visit = [&](int32_t def) {
            size.Add({1, def >= 0 ? members[static_cast<size_t>(def)] : 0});
            if (!size.Fits()) return false;
            const bool expand =
                def >= 0 && g.End(def) > g.Begin(def) && onPath[static_cast<size_t>(def)] == 0;
            subtree_.push_back(1);
            expanded_.push_back(expand);
            if (expand) {
                ++onPath[static_cast<size_t>(def)];
                frames.push_back({def, g.Begin(def), subtree_.size() - 1});
            }
            return true;
        };
        for (const int32_t root : roots) {
            rootIds_.push_back(static_cast<uint32_t>(subtree_.size()));
            if (!visit(root)) return false;
            while (!frames.empty()) {
                const size_t f = frames.size() - 1;
                if (frames[f].edge < g.End(frames[f].def)) {
                    if (!visit(g.target[frames[f].edge++])) return false;
                    continue;
                }
                subtree_[frames[f].id] = static_cast<uint32_t>(subtree_.size() - frames[f].id);
                --onPath[static_cast<size_t>(frames[f].def)];
                frames.pop_back();
            }
        }
        return true;
    }

    // Called for the nodes in layout order: the top-level nodes first, then each expanded
    // node's children as the layout appends them.
    void Top(size_t j) {
        if (walked_) at_.push_back(rootIds_[j]);
    }
    bool Expanded(size_t k, bool holdsInsertions) const {
        return walked_ ? expanded_[at_[k]] != 0 : holdsInsertions;
    }
    // Before the children of node k are appended.
    void Children(size_t k) { next_ = walked_ ? at_[k] + 1 : 0; }
    void Child() {
        if (!walked_) return;
        at_.push_back(next_);
        next_ += subtree_[next_];
    }

private:
    bool walked_ = false;
    std::vector<uint32_t> subtree_; // walk order: nodes in the subtree, the node included
    std::vector<uint8_t> expanded_; // walk order
    std::vector<uint32_t> rootIds_; // walk-order index of each top-level node
    std::vector<uint32_t> at_;      // layout order: walk-order index
    uint32_t next_ = 0;
};

// The 2x2 matrix of an insertion: its rotation times its scales. Each product is rounded to
// double before it is combined.
void InsertionMatrix(const TEntJwwBlock& b, double& m1, double& m2, double& m3, double& m4) {
    const double a = b.radKaitenKaku, sx = b.dBairitsuX, sy = b.dBairitsuY;
    m1 = std::cos(a) * sx;
    m2 = -std::sin(a) * sy;
    m3 = std::sin(a) * sx;
    m4 = std::cos(a) * sy;
}

} // namespace

bool TArchiveBody::MakeBlockTree(TBlockTreeNodes nodes) {
    return BuildBlockTree(nodes);
}

bool TArchiveBody::MarkBlockTree(std::span<const uint32_t> top) {
    return BuildBlockTree(top);
}

bool TArchiveBody::BuildBlockTree(TBlockTreeSource source) {
    const std::span<const uint32_t>* top = std::get_if<std::span<const uint32_t>>(&source);
    // Nodes are laid out from EntBlock's insertions only, never from numbers given.
    const bool layOut =
        top == nullptr && std::get<TBlockTreeNodes>(source) == TBlockTreeNodes::LayOut;
    EntBlockTreeN = 0;
    std::vector<TEntJwwBlockTree>().swap(EntBlockTree);
    BlockTreeState = TBlockTreeState::LaidOut;
    const size_t defCount = BoundedCount(EntBlockDef, EntBlockDefN);
    for (size_t i = 0; i < defCount; ++i) {
        EntBlockDef[i].ref_flag = false;
        EntBlockDef[i].ref_no = -1;
    }
    EntBlockNum = 0;
    const size_t topCount = top ? top->size() : BoundedCount(EntBlock, EntBlockN);
    if (topCount == 0) return true;
    const auto numberAt = [&](size_t j) { return top ? (*top)[j] : EntBlock[j].nNumber; };

    try {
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
            for (size_t l = 0; l < BoundedCount(d.mBlock, d.mBlockN); ++l)
                nesting.target.push_back(defOf(d.mBlock[l].nNumber));
            nesting.first.push_back(nesting.target.size());
        }
        std::vector<int32_t> roots(topCount);
        for (size_t j = 0; j < topCount; ++j)
            roots[j] = defOf(numberAt(j));

        // Marks: every definition that a chain of insertions from the top level reaches. The
        // path rule never keeps a definition from being reached, so these are the tree's marks.
        std::vector<int32_t> reached;
        const auto mark = [&](int32_t defno) {
            if (defno < 0 || EntBlockDef[static_cast<size_t>(defno)].ref_flag) return;
            EntBlockDef[static_cast<size_t>(defno)].ref_flag = true;
            reached.push_back(defno);
        };
        for (const int32_t d : roots)
            mark(d);
        for (size_t q = 0; q < reached.size(); ++q)
            for (size_t e = nesting.Begin(reached[q]); e < nesting.End(reached[q]); ++e)
                mark(nesting.target[e]);
        for (size_t i = 0; i < defCount; ++i)
            if (EntBlockDef[i].ref_flag) EntBlockDef[i].ref_no = EntBlockNum++;

        // The size of the tree, and which nodes are expanded.
        const std::vector<int32_t> component = NestingComponents(nesting);
        std::vector<int32_t> componentSize(defCount, 0);
        for (size_t i = 0; i < defCount; ++i)
            ++componentSize[static_cast<size_t>(component[i])];
        bool cycles = false;
        for (const int32_t i : reached) {
            if (componentSize[static_cast<size_t>(component[static_cast<size_t>(i)])] > 1)
                cycles = true;
            for (size_t e = nesting.Begin(i); e < nesting.End(i); ++e)
                if (nesting.target[e] == i) cycles = true;
        }
        std::vector<int64_t> members(defCount);
        for (size_t i = 0; i < defCount; ++i)
            members[i] = MemberCount(EntBlockDef[i]);
        TTreeSize size;
        TExpansion expansion;
        const bool fits = cycles ? expansion.Walk(nesting, members, roots, size)
                                 : TExpansion::Acyclic(nesting, component, members, roots, size);
        if (!fits) {
            BlockTreeState = TBlockTreeState::TooLarge;
            return false;
        }
        if (!layOut) {
            BlockTreeState = TBlockTreeState::MarksOnly;
            return true;
        }

        std::vector<TSharedText> names(defCount);
        for (const int32_t i : reached)
            names[static_cast<size_t>(i)] =
                TSharedText(EntBlockDef[static_cast<size_t>(i)].strName);

        std::vector<TEntJwwBlockTree>& tree = EntBlockTree;
        tree.reserve(static_cast<size_t>(size.nodes));
        for (size_t j = 0; j < topCount; ++j) {
            const TEntJwwBlock& b = EntBlock[j];
            TEntJwwBlockTree node;
            node.att = b.att;
            node.level = 0;
            node.parent = -1;
            node.no = b.nNumber;
            node.x = b.DPKijunTen_x;
            node.y = b.DPKijunTen_y;
            InsertionMatrix(b, node.r1, node.r2, node.r3, node.r4);
            node.defno = roots[j];
            if (node.defno >= 0) node.name = names[static_cast<size_t>(node.defno)];
            tree.push_back(std::move(node));
            expansion.Top(j);
        }

        // Breadth first: the children of a node are appended, in the order of its definition's
        // insertions, when the node is processed.
        for (size_t k = 0; k < tree.size(); ++k) {
            const int32_t defno = tree[k].defno;
            if (defno < 0) continue;
            const TEntJwwBlockDef& d = EntBlockDef[static_cast<size_t>(defno)];
            const size_t nested = BoundedCount(d.mBlock, d.mBlockN);
            if (!expansion.Expanded(k, nested > 0)) continue;
            expansion.Children(k);
            const TEntJwwBlockTree p = tree[k];
            for (size_t l = 0; l < nested; ++l) {
                const TEntJwwBlock& c = d.mBlock[l];
                TEntJwwBlockTree node;
                node.att = d.att;
                node.level = p.level + 1;
                node.parent = static_cast<int32_t>(k);
                node.no = c.nNumber;
                const double px = c.DPKijunTen_x, py = c.DPKijunTen_y;
                double m1, m2, m3, m4;
                InsertionMatrix(c, m1, m2, m3, m4);
                node.x = p.x + p.r1 * px + p.r2 * py;
                node.y = p.y + p.r3 * px + p.r4 * py;
                node.r1 = p.r1 * m1 + p.r2 * m3;
                node.r2 = p.r1 * m2 + p.r2 * m4;
                node.r3 = p.r3 * m1 + p.r4 * m3;
                node.r4 = p.r3 * m2 + p.r4 * m4;
                node.defno = nesting.target[nesting.Begin(defno) + l];
                if (node.defno >= 0) node.name = names[static_cast<size_t>(node.defno)];
                tree.push_back(std::move(node));
                expansion.Child();
            }
        }
        EntBlockTreeN = static_cast<int32_t>(tree.size());
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // Out of memory: no tree, as for one past the limits.
    std::vector<TEntJwwBlockTree>().swap(EntBlockTree);
    EntBlockTreeN = 0;
    BlockTreeState = TBlockTreeState::TooLarge;
    return false;
}

uint32_t TArchiveBody::ChangeBlockNo(uint32_t n) const {
    const size_t defCount = BoundedCount(EntBlockDef, EntBlockDefN);
    for (size_t i = 0; i < defCount; ++i) {
        const TEntJwwBlockDef& d = EntBlockDef[i];
        if (d.nNumber == n) return d.ref_flag ? static_cast<uint32_t>(d.ref_no) : n;
    }
    return 0;
}

} // namespace tarnuk
