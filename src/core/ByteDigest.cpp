/*
 * Digests bytes in stripes of 32, one 64-bit word to each of four lanes, with the result worked
 * out on demand. Add first completes a stripe left in the stash, then takes whole stripes straight
 * from the caller's data and stashes the rest. Value works on local copies and changes no state,
 * so adding can go on after it.
 */
#include "core/ByteDigest.h"

#include <bit>
#include <cstring>

namespace tarnuk {

namespace {

uint64_t Load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

} // namespace

void TByteDigest::Stripe(const uint8_t* p) {
    for (int i = 0; i < 4; ++i)
        lane_[i] = std::rotl(lane_[i] + Load64(p + 8 * i) * kPrime2, 31) * kPrime1;
}

void TByteDigest::Add(const uint8_t* data, size_t size) {
    length_ += size;
    if (stashed_ > 0) {
        // With 20 bytes stashed and 50 arriving, 12 complete the stash, one whole stripe follows
        // and 6 are stashed.
        const size_t k = size < 32 - stashed_ ? size : 32 - stashed_;
        std::memcpy(stash_ + stashed_, data, k);
        stashed_ += k;
        data += k;
        size -= k;
        if (stashed_ < 32) return;
        Stripe(stash_);
        stashed_ = 0;
    }
    for (; size >= 32; data += 32, size -= 32)
        Stripe(data);
    if (size > 0) std::memcpy(stash_, data, size);
    stashed_ = size;
}

uint64_t TByteDigest::Value() const {
    const auto round = [](uint64_t acc, uint64_t v) {
        return std::rotl(acc + v * kPrime2, 31) * kPrime1;
    };
    uint64_t h;
    // Below 32 bytes no stripe was taken, so the lanes hold nothing of the input and stay out.
    if (length_ >= 32) {
        h = std::rotl(lane_[0], 1) + std::rotl(lane_[1], 7) + std::rotl(lane_[2], 12) +
            std::rotl(lane_[3], 18);
        for (const uint64_t v : lane_)
            h = (h ^ round(0, v)) * kPrime1 + kPrime4;
    } else {
        h = kPrime5;
    }
    h += length_;
    const uint8_t* p = stash_;
    size_t left = stashed_;
    for (; left >= 8; p += 8, left -= 8)
        h = std::rotl(h ^ round(0, Load64(p)), 27) * kPrime1 + kPrime4;
    if (left >= 4) {
        h = std::rotl(h ^ (uint64_t{Load32(p)} * kPrime1), 23) * kPrime2 + kPrime3;
        p += 4;
        left -= 4;
    }
    for (; left > 0; ++p, --left)
        h = std::rotl(h ^ (*p * kPrime5), 11) * kPrime1;
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    h ^= h >> 32;
    return h;
}

} // namespace tarnuk
