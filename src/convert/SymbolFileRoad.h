#pragma once

#include "core/StreamedFile.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace tarnuk {

class TJwkData;
class TJwsData;
class TJwTrans;

// How the road takes a .jws source. Streamed: the file is read twice in pieces and written as
// it is read the second time (TJwsData::FileRewrite), so its figure is never held whole.
// Plain: the whole document is read, given the curve attribute and written, the reference the
// streamed road is compared with. Both write the same bytes and give the same result.
enum class TRoadPath { Streamed, Plain };

// The road of one file of the batch: src, a .jws or .jwk file by its extension (in any case), is
// checked and read; a .jwk file is measured (its conversion copies the extents) and converted
// into a symbol document; the symbol document is given the curve attribute and written as the
// .jws file dst (a .jws source keeps the extents its header holds). Both documents are emptied
// afterwards. True when the source was read whole, dst was written and exists now; a source
// that could not be read whole writes nothing. dst goes in place as `placement` says (a name
// taken meanwhile can send it to another, which placement.placed then gets); the source is read
// as `how` says.
bool ConvertSymbolFile(TJwsData& jws, TJwkData& jwk, TJwTrans& trans, const Text& src,
                       const Text& dst, TRoadPath path = TRoadPath::Streamed,
                       const TPlacement& placement = {}, const TFileReading& how = {});

} // namespace tarnuk
