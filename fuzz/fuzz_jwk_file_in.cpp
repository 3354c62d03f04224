// TJwkData::FileIn on any bytes: read the default way, the plain way and in small pieces, it gives
// the same result and the same records.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "docs/JwkData.h"

using namespace tarnuk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TJwkData doc, other;
    const Text src = fuzz::WriteInput("source.jwk", data, size);
    // The result is kept, not required to be true: bytes that do not read whole still set what the
    // other ways must give.
    const bool ok = doc.FileIn(src);
    fuzz::RemoveFile("doc.out");
    const bool written = doc.FileOut(fuzz::FileName("doc.out"));
    const std::vector<uint8_t> bytes = fuzz::FileBytes(fuzz::PathOf("doc.out"));
    for (const TFileReading& how : {fuzz::WholeReading(), fuzz::SmallPieces(data, size)}) {
        // FileIn runs before the counts are compared, as the operands go left to right. Equal
        // counts do not prove equal records, which is why both documents are also written out and
        // compared.
        if (other.FileIn(src, how) != ok || other.lineN != doc.lineN || other.arcN != doc.arcN ||
            other.tenN != doc.tenN || other.mojiN != doc.mojiN)
            fuzz::Fail("a read in another way does not give the same records");
        fuzz::RemoveFile("other.out");
        // The write comes first, so that the bytes compared are those of this reading; a refused
        // write must be refused for both documents.
        if (other.FileOut(fuzz::FileName("other.out")) != written ||
            fuzz::FileBytes(fuzz::PathOf("other.out")) != bytes)
            fuzz::Fail("a read in another way does not write as the default read");
        other.DataFree();
    }
    doc.DataFree();
    return 0;
}
