// TJwcData::FilePrevIn on any bytes with budgets from none to more than any input holds: it
// succeeds wherever FileIn does, and the largest budget gives what FileIn gives. FileIn the
// plain way and in small pieces gives what it gives the default way.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "FuzzSupport.h"
#include "docs/JwcData.h"

using namespace tarnuk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitLibrary();
    return 0;
}

namespace {

// Budgets are tried in this order, from negative and zero up to the largest int32_t. Only that
// last one is held to FileIn's full result; the smaller ones may stop early and so give fewer
// records.
constexpr int32_t kBudgets[] = {-1, 0,  1,  2,  3,  5,
                                8,  13, 21, 34, 55, std::numeric_limits<int32_t>::max()};

// Compares counts alone, those of the document and those in its head. Two documents with 3 lines
// each pass even if the lines differ, so callers also compare the bytes that FileOut writes.
bool SameRecords(const TJwcData& a, const TJwcData& b) {
    return a.lineN == b.lineN && a.arcN == b.arcN && a.mojiN == b.mojiN && a.tenN == b.tenN &&
           a.Enthd.lineCount == b.Enthd.lineCount && a.Enthd.arcCount == b.Enthd.arcCount &&
           a.Enthd.mojiCount == b.Enthd.mojiCount && a.Enthd.tenCount == b.Enthd.tenCount;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TJwcData whole, part;
    const Text src = fuzz::WriteInput("source.jwc", data, size);
    const bool wholeOk = whole.FileIn(src);
    // The name is reused for every input: if FileOut writes nothing, a file left from an earlier
    // input would be taken for this one's.
    fuzz::RemoveFile("whole.out");
    const bool written = whole.FileOut(fuzz::FileName("whole.out"));
    const std::vector<uint8_t> bytes = fuzz::FileBytes(fuzz::PathOf("whole.out"));
    for (const TFileReading& how : {fuzz::WholeReading(), fuzz::SmallPieces(data, size)}) {
        // FileIn must stay the first operand, since it fills the part that SameRecords then looks
        // at. A failed read is compared too: it must fail in each way and keep the same counts.
        if (part.FileIn(src, how) != wholeOk || !SameRecords(whole, part))
            fuzz::Fail("a read in another way does not give the same records");
        fuzz::RemoveFile("part.out");
        if (part.FileOut(fuzz::FileName("part.out")) != written ||
            fuzz::FileBytes(fuzz::PathOf("part.out")) != bytes)
            fuzz::Fail("a read in another way does not write as the default read");
        part.DataFree();
    }
    for (int32_t budget : kBudgets) {
        const bool ok = part.FilePrevIn(src, budget);
        // The check goes one way: a small budget may succeed on a file whose later part makes the
        // whole read fail, but it may not fail where the whole read succeeds.
        if (wholeOk && !ok) fuzz::Fail("a bounded read fails where the whole read succeeds");
        if (budget == std::numeric_limits<int32_t>::max()) {
            if (ok != wholeOk) fuzz::Fail("the largest budget does not give FileIn's result");
            if (!SameRecords(whole, part))
                fuzz::Fail("the largest budget does not give FileIn's records");
            fuzz::RemoveFile("whole.out");
            fuzz::RemoveFile("part.out");
            const bool w1 = whole.FileOut(fuzz::FileName("whole.out"));
            const bool w2 = part.FileOut(fuzz::FileName("part.out"));
            if (w1 != w2 || fuzz::FileBytes(fuzz::PathOf("whole.out")) !=
                                fuzz::FileBytes(fuzz::PathOf("part.out")))
                fuzz::Fail("the largest budget does not write as FileIn's document");
        }
        // The document is static, so it is emptied before the next budget and the next input.
        part.DataFree();
    }
    whole.DataFree();
    return 0;
}
