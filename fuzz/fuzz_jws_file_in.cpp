// TJwsData::FileIn on any bytes: read the default way, the plain way and in small pieces, it gives
// the same result and the same document.

#include <cstddef>
#include <cstdint>

#include "FuzzArchive.h"
#include "FuzzSupport.h"
#include "docs/JwsData.h"

using namespace tarnuk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TJwsData doc;
    const Text src = fuzz::WriteInput("source.jws", data, size);
    const bool ok = doc.FileIn(src);
    fuzz::CheckReadingWays(
        src, doc, ok, fuzz::SmallPieces(data, size),
        +[](const TJwsData& d) { return d.Enthd.jwVer; });
    doc.DataFree();
    return 0;
}
