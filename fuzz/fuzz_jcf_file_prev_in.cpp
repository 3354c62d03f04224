// TJcfData::FilePrevIn on any bytes with budgets from none to more than any input holds: it
// succeeds wherever FileIn does, and the largest budget gives what FileIn gives.

#include <cstddef>
#include <cstdint>

#include "FuzzArchive.h"
#include "FuzzSupport.h"
#include "docs/JcfData.h"

using namespace tarnuk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Text src = fuzz::WriteInput("source.jcf", data, size);
    fuzz::CheckBudgets<TJcfData>(src, fuzz::SmallPieces(data, size),
                                 [](const TJcfData& d) { return d.Enthd.jwVer; });
    return 0;
}
