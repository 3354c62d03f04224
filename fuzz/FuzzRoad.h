#pragma once

// The last steps of the batch's road, shared by the .jws and .jwk road targets: the curve
// attribute, the output options, the write, and what the write promises.

#include "FuzzArchive.h"
#include "FuzzSupport.h"
#include "convert/CurveAttribute.h"
#include "docs/JwsData.h"

namespace tarnuk::fuzz {

// Gives the document the curve attribute and writes it as `dst` with option `opt` in the version
// it carries. A document that a reader or the conversion produced is always writable, and what
// the writer wrote reads back whole; of a document read whole, with the same block tree.
inline void CurveAndWrite(TJwsData& doc, int32_t opt, const Text& dst, bool readWhole) {
    static TJwsData check;
    SetCurveAttribute(doc);
    doc.SetFileOutOption(opt);
    if (!doc.FileOut(dst, doc.Enthd.jwVer)) Fail("FileOut refused a document read from a file");
    if (!check.FileCheck(dst)) Fail("the written file fails FileCheck");
    if (!check.FileIn(dst)) Fail("the written file does not read back whole");
    if (readWhole && !SameTree(doc, check)) Fail("the written file reads back with another tree");
    check.DataFree();
}

} // namespace tarnuk::fuzz
