// TJwsData::FilePrevIn on any bytes, with limits from none to more than any input holds: read the
// plain way and in small pieces, each gives the same result and the same counts and lists.

#include <cstddef>
#include <cstdint>
#include <limits>

#include "FuzzArchive.h"
#include "FuzzSupport.h"
#include "docs/JwsData.h"

using namespace tarnuk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TJwsData doc, other;
    static constexpr int32_t kLimits[] = {-1, 0,  1,  2,  3,  5,
                                          8,  13, 21, 34, 55, std::numeric_limits<int32_t>::max()};
    const Text src = fuzz::WriteInput("source.jws", data, size);
    const TFileReading pieces = fuzz::SmallPieces(data, size);
    for (int32_t limit : kLimits) {
        const bool ok = doc.FilePrevIn(src, limit);
        for (const TFileReading& how : {fuzz::WholeReading(), pieces}) {
            if (other.FilePrevIn(src, limit, how) != ok ||
                !fuzz::SameShape(doc, doc.Enthd.n1, doc.Enthd.n2, other, other.Enthd.n1,
                                 other.Enthd.n2))
                fuzz::Fail("a bounded read in another way does not give the same document");
            other.DataFree();
        }
        doc.DataFree();
    }
    return 0;
}
