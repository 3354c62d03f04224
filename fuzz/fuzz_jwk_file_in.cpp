// TJwkData::FileIn on any bytes.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "docs/JwkData.h"

using namespace tarnuk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TJwkData doc;
    const Text src = fuzz::WriteInput("source.jwk", data, size);
    doc.FileIn(src);
    doc.DataFree();
    return 0;
}
