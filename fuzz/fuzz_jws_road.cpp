// The batch's road for one .jws source: check, read, measure, curve attribute, write.

#include <cstddef>
#include <cstdint>

#include "FuzzRoad.h"
#include "FuzzSupport.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"

using namespace tarnuk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One of each for the whole run, as the window holds them.
    static TJwsData jws;
    static TJwkData jwk;
    const Text src = fuzz::WriteInput("source.jws", data, size);
    const Text dst = fuzz::FileName("result.jws");
    fuzz::RemoveFile("result.jws");
    if (jws.FileCheck(src)) {
        // The program goes on only with what was read whole. A partly read document is a sound
        // document all the same, which a library caller may write: it takes the same steps here.
        jws.FileIn(src);
        jws.GetMinMaxZahyo();
        fuzz::CurveAndWrite(jws, jws.MojiEncode ? 32 : 0, dst);
    }
    jwk.DataFree();
    jws.DataFree();
    return 0;
}
