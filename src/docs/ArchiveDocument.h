#pragma once

// An archive document: the shared body behind a header of the document's own. The header type
// carries at least `jwVer`, `n1` (creation-order entries in use) and `n2` (block definitions).

#include <utility>

#include "core/SharedState.h"
#include "docs/ArchiveBody.h"

namespace tarnuk {

template <class Header>
class TArchiveDocument : public TArchiveBody {
public:
    Header Enthd;

    TArchiveDocument() = default;

    // Building on this document's counts: the arguments of the TArchiveBody operations of the same
    // names after `hd`.
    // The top level's entities, counted by the header.
    TEntityLists Entities() { return TopLevel(Enthd.n1); }
    TConstEntityLists Entities() const { return TopLevel(Enthd.n1); }

    bool AddEntPre() { return TArchiveBody::AddEntPre(Counts()); }
    bool AddEntPost() { return TArchiveBody::AddEntPost(Counts()); }
    template <class... A>
    bool AddEntLine(A&&... a) {
        return TArchiveBody::AddEntLine(Counts(), std::forward<A>(a)...);
    }
    template <class... A>
    bool AddEntArc(A&&... a) {
        return TArchiveBody::AddEntArc(Counts(), std::forward<A>(a)...);
    }
    template <class... A>
    bool AddEntTen(A&&... a) {
        return TArchiveBody::AddEntTen(Counts(), std::forward<A>(a)...);
    }
    template <class... A>
    bool AddEntMoji(A&&... a) {
        return TArchiveBody::AddEntMoji(Counts(), std::forward<A>(a)...);
    }
    template <class... A>
    bool AddEntSunpo(A&&... a) {
        return TArchiveBody::AddEntSunpo(Counts(), std::forward<A>(a)...);
    }
    template <class... A>
    bool AddEntSolid(A&&... a) {
        return TArchiveBody::AddEntSolid(Counts(), std::forward<A>(a)...);
    }
    template <class... A>
    bool AddEntSolidA(A&&... a) {
        return TArchiveBody::AddEntSolidA(Counts(), std::forward<A>(a)...);
    }
    template <class... A>
    bool AddEntSolidC(A&&... a) {
        return TArchiveBody::AddEntSolidC(Counts(), std::forward<A>(a)...);
    }
    template <class... A>
    bool AddEntSolidD(A&&... a) {
        return TArchiveBody::AddEntSolidD(Counts(), std::forward<A>(a)...);
    }
    template <class... A>
    bool AddEntBlock(A&&... a) {
        return TArchiveBody::AddEntBlock(Counts(), std::forward<A>(a)...);
    }
    template <class... A>
    bool AddBlkDef(A&&... a) {
        return TArchiveBody::AddBlkDef(Counts(), std::forward<A>(a)...);
    }

    // Block explosion on this document's counts (see TArchiveBody).
    bool BlockExplode(const TExplodeWay& way = {}) {
        return TArchiveBody::BlockExplode(Counts(), way);
    }
    bool BlockExplodeLine(double bx, double by, double b1, double b2, double b3, double b4,
                          const TEntJwwLine& e, bool lf, int32_t l1, int32_t l2) {
        return TArchiveBody::BlockExplodeLine(Counts(), bx, by, b1, b2, b3, b4, e, lf, l1, l2);
    }
    bool BlockExplodeEnko(double bx, double by, double b1, double b2, double b3, double b4,
                          const TEntJwwEnko& e, bool lf, int32_t l1, int32_t l2) {
        return TArchiveBody::BlockExplodeEnko(Counts(), bx, by, b1, b2, b3, b4, e, lf, l1, l2);
    }
    bool BlockExplodeTen(double bx, double by, double b1, double b2, double b3, double b4,
                         const TEntJwwTen& e, bool lf, int32_t l1, int32_t l2) {
        return TArchiveBody::BlockExplodeTen(Counts(), bx, by, b1, b2, b3, b4, e, lf, l1, l2);
    }
    bool BlockExplodeMoji(double bx, double by, double b1, double b2, double b3, double b4,
                          const TEntJwwMoji& e, bool lf, int32_t l1, int32_t l2,
                          const TExplodeWay& way = {}) {
        return TArchiveBody::BlockExplodeMoji(Counts(), bx, by, b1, b2, b3, b4, e, lf, l1, l2, way);
    }
    bool BlockExplodeSunpo(double bx, double by, double b1, double b2, double b3, double b4,
                           const TEntJwwSunpo& e, bool lf, int32_t l1, int32_t l2,
                           const TExplodeWay& way = {}) {
        return TArchiveBody::BlockExplodeSunpo(Counts(), bx, by, b1, b2, b3, b4, e, lf, l1, l2,
                                               way);
    }
    bool BlockExplodeSolid(double bx, double by, double b1, double b2, double b3, double b4,
                           const TEntJwwSolid& e, bool lf, int32_t l1, int32_t l2) {
        return TArchiveBody::BlockExplodeSolid(Counts(), bx, by, b1, b2, b3, b4, e, lf, l1, l2);
    }

protected:
    TArchiveCounts Counts() { return TArchiveCounts{Enthd.jwVer, Enthd.n1, Enthd.n2}; }
};

// The symbol and .jcf documents keep the extents in their header: when the document holds an
// entity or a definition, measures it and stores the box in Mx1 .. My2.
template <class Doc>
void MeasureIntoHeader(Doc& d) {
    if (int64_t{d.Enthd.n1} + d.Enthd.n2 <= 0) return;
    d.GetMinMaxZahyo();
    d.Enthd.Mx1 = ExtMinX;
    d.Enthd.My1 = ExtMinY;
    d.Enthd.Mx2 = ExtMaxX;
    d.Enthd.My2 = ExtMaxY;
}

} // namespace tarnuk
