#pragma once

// Writing a file in pieces: what a writer puts into its ByteWriter goes to a temporary file in
// the target's folder as it grows, so a large file is never held whole beside its document.

#include <cstdint>

#include "core/ByteIO.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace tarnuk {

// Writes the file `name` with fill(w), which gives false when the document cannot be written.
// The target is replaced only once everything was written; on any failure (also an exception
// out of fill) no partial file is left and an earlier file of that name is untouched.
template <class F> bool WriteFileStreamed(const Text& name, F&& fill) {
    TReplacingFile out;
    if (!out.Open(name)) return false;
    ByteWriter w;
    w.StreamTo([&](const uint8_t* data, size_t size) { return out.Write(data, size); });
    return fill(w) && w.Finish() && out.Commit();
}

} // namespace tarnuk
