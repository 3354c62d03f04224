// TJwsData::FilePrevIn on any bytes, with limits from none to more than any input holds.

#include <cstddef>
#include <cstdint>
#include <limits>

#include "FuzzSupport.h"
#include "docs/JwsData.h"

using namespace tarnuk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TJwsData doc;
    static constexpr int32_t kLimits[] = {-1, 0,  1,  2,  3,  5,
                                          8,  13, 21, 34, 55, std::numeric_limits<int32_t>::max()};
    const Text src = fuzz::WriteInput("source.jws", data, size);
    for (int32_t limit : kLimits) {
        doc.FilePrevIn(src, limit);
        doc.DataFree();
    }
    return 0;
}
