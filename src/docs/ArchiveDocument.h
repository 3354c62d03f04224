#pragma once

// An archive document: the shared body behind a header of the document's own. The header type
// carries at least `jwVer`, `n1` (creation-order entries in use) and `n2` (block definitions).

#include "docs/ArchiveBody.h"

namespace tarnuk {

template <class Header> class TArchiveDocument : public TArchiveBody {
public:
    Header Enthd;

    TArchiveDocument() = default;

protected:
    TArchiveCounts Counts() { return TArchiveCounts{Enthd.jwVer, Enthd.n1, Enthd.n2}; }
};

} // namespace tarnuk
