#pragma once

// Builds .jcf files byte by byte: the 144-byte head, then an archive stream laid out with the
// record layer's primitives (StreamBuilder of the symbol-file fixture; only its stream is used).

#include <array>

#include "JwsFixture.h"

namespace tarnuk::testing {

inline Bytes JcfHead(double baseX = 0, double baseY = 0,
                     std::array<double, 16> scales = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                                                      15, 16}) {
    ByteWriter w;
    w.Put(baseX);
    w.Put(baseY);
    for (double s : scales)
        w.Put(s);
    return w.Take();
}

inline Bytes JcfFile(StreamBuilder& s, const Bytes& head = JcfHead()) {
    Bytes b = head;
    const Bytes& stream = s.W().Data();
    b.insert(b.end(), stream.begin(), stream.end());
    return b;
}

inline uint16_t Word(const Bytes& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

} // namespace tarnuk::testing
