// TJwwData::FileIn, FileOut, FileIn, FileOut on any bytes: a drawing read from a file, whole or
// in part, is written in its own version; the written file reads back whole, and writing that
// again gives the same bytes.

#include <cstddef>
#include <cstdint>

#include "FuzzArchive.h"
#include "FuzzSupport.h"
#include "docs/JwwData.h"

using namespace tarnuk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TJwwData doc, back;
    const Text src = fuzz::WriteInput("source.jww", data, size);
    // Only a drawing whose header was read is one of a version that can be written and read.
    const bool headerOk = back.FileHeaderIn(src);
    const bool readWhole = doc.FileIn(src);
    if (headerOk) fuzz::RoundTrip(doc, back, doc.Enthd.jwVer, "first.jww", "second.jww", readWhole);
    doc.DataFree();
    back.DataFree();
    return 0;
}
