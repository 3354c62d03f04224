#pragma once

#include <cstdint>
#include <span>

namespace tarnuk {

// Turns a line type's 32-bit pattern into the lengths of its dashes (positive) and gaps
// (negative), one segment per run of equal bits, each bit `unit` long. The pattern is first
// reduced to its period: while more than 2 bits remain and the upper half equals the lower
// half, and that half is not all ones, the half is kept (32 -> 16 -> 8 -> 4 -> 2). Bits are read
// from the most significant one. Returns the number of segments, 1..32.
// 0xF0F0F0F0 gives +4u, -4u; 0 gives -2u; 0xFFFFFFFF gives +32u.
int32_t BitPatternToDashes(uint32_t pattern, std::span<double, 32> lengths, double unit);

} // namespace tarnuk
