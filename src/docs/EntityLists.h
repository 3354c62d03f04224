#pragma once

// One view of an archive document's entities: the creation-order list and the seven kinds'
// arrays with their counts, for the top level of a document or the members of one block
// definition. Everything that walks entities goes through it, so that "a count is bounded by its
// array" and "a creation-order entry names a record in use" are decided in one place.
//
// A count from a file or a host may be negative or larger than its array; the view uses only
// the records that both the count and the array hold. The arrays themselves stay reachable for
// those who grow or cut them (readers, building).

#include <algorithm>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "core/BoundedCount.h"
#include "core/JwwTypes.h"

namespace tarnuk {

// A set of lambdas as one visitor: TOverload{[](const TEntJwwLine&) {...}, [](const auto&) {}}.
template <class... F>
struct TOverload : F... {
    using F::operator()...;
};
template <class... F>
TOverload(F...) -> TOverload<F...>;

template <bool Const>
class TEntityListsOf {
public:
    template <class T>
    using Array = std::conditional_t<Const, const std::vector<T>, std::vector<T>>;
    template <class T>
    using Record = std::conditional_t<Const, const T, T>;
    using Count = std::conditional_t<Const, const int32_t, int32_t>;

    Array<TEntJwwNo>& no;
    Count& noN;
    Array<TEntJwwLine>& line;
    Count& lineN;
    Array<TEntJwwEnko>& enko;
    Count& enkoN;
    Array<TEntJwwTen>& ten;
    Count& tenN;
    Array<TEntJwwMoji>& moji;
    Count& mojiN;
    Array<TEntJwwSunpo>& sunpo;
    Count& sunpoN;
    Array<TEntJwwSolid>& solid;
    Count& solidN;
    Array<TEntJwwBlock>& block;
    Count& blockN;

    // The same lists, read-only.
    TEntityListsOf<true> ReadOnly() const {
        return {no,   noN,   line,  lineN,  enko,  enkoN,  ten,   tenN,
                moji, mojiN, sunpo, sunpoN, solid, solidN, block, blockN};
    }

    // The records in use, kind by kind.
    std::span<Record<TEntJwwNo>> Entries() const { return Used(no, noN); }
    std::span<Record<TEntJwwLine>> Lines() const { return Used(line, lineN); }
    std::span<Record<TEntJwwEnko>> Arcs() const { return Used(enko, enkoN); }
    std::span<Record<TEntJwwTen>> Points() const { return Used(ten, tenN); }
    std::span<Record<TEntJwwMoji>> Texts() const { return Used(moji, mojiN); }
    std::span<Record<TEntJwwSunpo>> Dimensions() const { return Used(sunpo, sunpoN); }
    std::span<Record<TEntJwwSolid>> Solids() const { return Used(solid, solidN); }
    std::span<Record<TEntJwwBlock>> Blocks() const { return Used(block, blockN); }

    // Calls f(span) for the records in use of each kind: lines, arcs, points, texts, dimensions,
    // solids, block insertions.
    template <class F>
    void ForEachKind(F&& f) const {
        f(Lines());
        f(Arcs());
        f(Points());
        f(Texts());
        f(Dimensions());
        f(Solids());
        f(Blocks());
    }

    // Calls f(array, count) for each kind's array: lines .. block insertions (not the
    // creation-order list).
    template <class F>
    void ForEachArray(F&& f) const {
        f(line, lineN);
        f(enko, enkoN);
        f(ten, tenN);
        f(moji, mojiN);
        f(sunpo, sunpoN);
        f(solid, solidN);
        f(block, blockN);
    }

    // Records in use of the entity kind (1 line .. 7 block insertion); 0 for any other kind.
    size_t UsedOf(int32_t kind) const {
        switch (kind) {
        case EntTypeLine:
            return Lines().size();
        case EntTypeEnko:
            return Arcs().size();
        case EntTypeTen:
            return Points().size();
        case EntTypeMoji:
            return Texts().size();
        case EntTypeSunpo:
            return Dimensions().size();
        case EntTypeSolid:
            return Solids().size();
        case EntTypeBlock:
            return Blocks().size();
        default:
            return 0;
        }
    }

    // Whether a creation-order entry names a record in use (kind 0, the mark of an exploded
    // entry, names none).
    bool Names(const TEntJwwNo& e) const {
        return e.EntNo >= 0 && static_cast<size_t>(e.EntNo) < UsedOf(e.EntType);
    }

    // Whether the lists hold everything their counts announce: a creation-order count from 0 to
    // its list's length, and no kind's count beyond its array.
    bool Backed() const {
        if (noN < 0 || static_cast<size_t>(noN) > no.size()) return false;
        bool backed = true;
        const auto check = [&](const auto& array, int32_t count) {
            if (count > 0 && static_cast<size_t>(count) > array.size()) backed = false;
        };
        check(line, lineN);
        check(enko, enkoN);
        check(ten, tenN);
        check(moji, mojiN);
        check(sunpo, sunpoN);
        check(solid, solidN);
        check(block, blockN);
        return backed;
    }

    // Walks the creation-order list in order and calls visit(record) with the record each entry
    // names, skipping entries that name none (see Names). When visit returns bool, false ends
    // the walk; the result is false exactly then.
    template <class V>
    bool ForEach(V&& visit) const {
        for (const TEntJwwNo& e : Entries()) {
            if (!Names(e)) continue;
            const size_t at = static_cast<size_t>(e.EntNo);
            bool go = true;
            switch (e.EntType) {
            case EntTypeLine:
                go = Call(visit, line[at]);
                break;
            case EntTypeEnko:
                go = Call(visit, enko[at]);
                break;
            case EntTypeTen:
                go = Call(visit, ten[at]);
                break;
            case EntTypeMoji:
                go = Call(visit, moji[at]);
                break;
            case EntTypeSunpo:
                go = Call(visit, sunpo[at]);
                break;
            case EntTypeSolid:
                go = Call(visit, solid[at]);
                break;
            case EntTypeBlock:
                go = Call(visit, block[at]);
                break;
            default:
                break;
            }
            if (!go) return false;
        }
        return true;
    }

private:
    template <class A>
    static auto Used(A& array, int32_t count) {
        return std::span(array.data(), BoundedCount(array, count));
    }
    template <class V, class R>
    static bool Call(V& visit, R& record) {
        if constexpr (std::is_same_v<decltype(visit(record)), bool>)
            return visit(record);
        else {
            visit(record);
            return true;
        }
    }
};

using TEntityLists = TEntityListsOf<false>;
using TConstEntityLists = TEntityListsOf<true>;

// The members of one block definition, counted by its N and its member counts.
inline TEntityLists MemberLists(TEntJwwBlockDef& d) {
    return {d.mNo,   d.N,      d.mLine,  d.mLineN,  d.mEnko,  d.mEnkoN,  d.mTen,   d.mTenN,
            d.mMoji, d.mMojiN, d.mSunpo, d.mSunpoN, d.mSolid, d.mSolidN, d.mBlock, d.mBlockN};
}
inline TConstEntityLists MemberLists(const TEntJwwBlockDef& d) {
    return {d.mNo,   d.N,      d.mLine,  d.mLineN,  d.mEnko,  d.mEnkoN,  d.mTen,   d.mTenN,
            d.mMoji, d.mMojiN, d.mSunpo, d.mSunpoN, d.mSolid, d.mSolidN, d.mBlock, d.mBlockN};
}

} // namespace tarnuk
