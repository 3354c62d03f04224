/*
 * Shortens a bit pattern to its repeating part, then writes one signed length per run of equal
 * bits.
 */
#include "core/DashPattern.h"

namespace tarnuk {

int32_t BitPatternToDashes(uint32_t pattern, std::span<double, 32> lengths, double unit) {
    uint32_t bits = 32;
    uint64_t p = pattern;
    while (bits > 2) {
        const uint32_t half = bits / 2;
        const uint64_t mask = (uint64_t{1} << half) - 1;
        const uint64_t lower = p & mask;
        if ((p >> half) != lower || lower == mask) break;
        p = lower;
        bits = half;
    }

    int32_t count = 0;
    int32_t bit = static_cast<int32_t>(bits) - 1;
    // Runs are not joined across the ends of the period: 0x81818181 reduces to 0x81 and gives +1u,
    // -6u, +1u.
    while (bit >= 0) {
        const bool one = (p >> bit) & 1;
        int32_t run = 0;
        while (bit >= 0 && (((p >> bit) & 1) != 0) == one) {
            ++run;
            --bit;
        }
        lengths[static_cast<size_t>(count++)] = one ? run * unit : -run * unit;
    }
    return count;
}

} // namespace tarnuk
