// TJwsData::FileIn on any bytes.

#include <cstddef>
#include <cstdint>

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
    doc.FileIn(src);
    doc.DataFree();
    return 0;
}
