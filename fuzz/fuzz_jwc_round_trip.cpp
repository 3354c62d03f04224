// TJwcData::FileIn, FileOut, FileIn on any bytes: a drawing read from a file, whole or in part,
// that the writer takes is written so that it reads back whole with the records written.
// (Coordinates pass through the file units of the drawing's paper and back, so a second copy
// need not equal the first byte for byte.)

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "docs/JwcData.h"

using namespace tarnuk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TJwcData doc, back;
    const Text src = fuzz::WriteInput("source.jwc", data, size);
    const Text out = fuzz::FileName("first.jwc");
    fuzz::RemoveFile("first.jwc");
    doc.FileIn(src);
    // The writer refuses only a text pool whose addresses the file's form cannot hold.
    if (doc.FileOut(out)) {
        if (!back.FileIn(out)) fuzz::Fail("the written file does not read back whole");
        const auto written = [](int32_t count, size_t size) {
            return count <= 0                          ? 0
                   : static_cast<size_t>(count) < size ? count
                                                       : static_cast<int32_t>(size);
        };
        if (back.lineN != written(doc.lineN, doc.EntLine.size()) ||
            back.arcN != written(doc.arcN, doc.EntArc.size()) ||
            back.mojiN != written(doc.mojiN, doc.EntMoji.size()) ||
            back.tenN != written(doc.tenN, doc.EntTen.size()))
            fuzz::Fail("the records written do not read back");
        for (size_t i = 0; i < static_cast<size_t>(back.mojiN); ++i)
            if (back.EntMoji[i].s != doc.EntMoji[i].s) fuzz::Fail("a text does not read back");
    }
    doc.DataFree();
    back.DataFree();
    return 0;
}
