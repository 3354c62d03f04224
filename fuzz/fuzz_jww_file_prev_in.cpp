// TJwwData::FilePrevIn on any bytes with budgets from none to more than any input holds: it
// succeeds wherever FileIn does, and the largest budget gives what FileIn gives (but for a tail
// cut short, which only FileIn reads).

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
    const Text src = fuzz::WriteInput("source.jww", data, size);
    fuzz::CheckBudgets<TJwwData>(
        src, fuzz::SmallPieces(data, size), [](const TJwwData& d) { return d.Enthd.jwVer; },
        [](const TJwwData& d) { return d.Enthd.jwVer >= 700; });
    return 0;
}
