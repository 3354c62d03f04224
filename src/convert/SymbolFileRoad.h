#pragma once

#include "platform/Text.h"

namespace tarnuk {

class TJwkData;
class TJwsData;
class TJwTrans;

// The road of one file of the batch: src, a .jws or .jwk file by its extension (in any case), is
// checked and read; a .jwk file is measured (its conversion copies the extents) and converted
// into a symbol document; the symbol document is given the curve attribute and written as the
// .jws file dst (a .jws source keeps the extents its header holds). Both documents are emptied afterwards.
// True when the source was read whole and dst exists now; a source that could not be read whole
// writes nothing.
bool ConvertSymbolFile(TJwsData& jws, TJwkData& jwk, TJwTrans& trans, const Text& src,
                       const Text& dst);

} // namespace tarnuk
