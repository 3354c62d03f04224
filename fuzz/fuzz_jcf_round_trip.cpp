// TJcfData::FileIn, FileOut, FileIn, FileOut on any bytes: a document read from a file, whole or
// in part, is written in the version it was read with; the written file reads back whole, and
// writing that again gives the same bytes.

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
    static TJcfData doc, back;
    const Text src = fuzz::WriteInput("source.jcf", data, size);
    doc.FileIn(src);
    // A head read whole gives the 16 layer groups, which is all the writer needs.
    if (doc.EntLgrp.size() >= 16)
        fuzz::RoundTrip(doc, back, doc.Enthd.jwVer, "first.jcf", "second.jcf");
    doc.DataFree();
    back.DataFree();
    return 0;
}
