// The batch's road for one .jwk source: check, read, measure, convert into a symbol document,
// curve attribute, write.

#include <cstddef>
#include <cstdint>

#include "FuzzRoad.h"
#include "FuzzSupport.h"
#include "convert/JwTrans.h"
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
    static TJwTrans jwt;
    const Text src = fuzz::WriteInput("source.jwk", data, size);
    const Text dst = fuzz::FileName("result.jws");
    fuzz::RemoveFile("result.jws");
    if (jwk.FileCheck(src)) {
        // The program goes on only with what was read whole. A partly read document is a sound
        // document all the same, which a library caller may convert: it takes the same steps here.
        jwk.FileIn(src);
        jwk.GetMinMaxZahyo();
        jwt.SetKeta(6);
        jwt.SetMarume(0);
        jwt.SetLenZero(0);
        jwt.SetSeido(6);
        jwt.P_JWK = &jwk;
        jwt.P_JWS = &jws;
        jwt.JWKtoJWSobj();
        fuzz::CurveAndWrite(jws, 0, dst, true);
    }
    jwk.DataFree();
    jws.DataFree();
    return 0;
}
