// TJcfData::FileIn, FileOut, FileIn, FileOut on any bytes: a document read from a file, whole or
// in part, is written in the version it was read with; the written file reads back whole, and
// writing that again gives the same bytes.

#include <cstddef>
#include <cstdint>
#include <filesystem>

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
    const bool readWhole = doc.FileIn(src);
    // A head read whole gives the 16 layer groups. The writer needs them, and refuses a scale that
    // is not greater than 0: the head read would take no entity after it.
    if (doc.EntLgrp.size() >= 16) {
        bool readable = true;
        for (size_t g = 0; g < 16; ++g)
            readable = readable && doc.EntLgrp[g].adScale > 0;
        if (readable) {
            fuzz::RoundTrip(doc, back, doc.Enthd.jwVer, "first.jcf", "second.jcf", readWhole);
        } else {
            fuzz::RemoveFile("first.jcf");
            if (doc.FileOut(fuzz::FileName("first.jcf"), doc.Enthd.jwVer))
                fuzz::Fail("FileOut wrote a scale that its reader stops at");
            if (std::filesystem::exists(fuzz::PathOf("first.jcf")))
                fuzz::Fail("a refused FileOut left a file");
        }
    }
    doc.DataFree();
    back.DataFree();
    return 0;
}
