#pragma once

// A 64-bit digest of a run of bytes fed in pieces of any size, the same however the run is cut
// into pieces: the XXH64 function (seed 0). It tells two readings of a file apart when any byte
// differs between them, at about the speed of memory; it is no defence against bytes chosen to
// collide.

#include <cstddef>
#include <cstdint>

namespace tarnuk {

class TByteDigest {
public:
    void Add(const uint8_t* data, size_t size);
    // The digest of the bytes added so far.
    uint64_t Value() const;

private:
    static constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
    static constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;
    static constexpr uint64_t kPrime3 = 0x165667B19E3779F9ULL;
    static constexpr uint64_t kPrime4 = 0x85EBCA77C2B2AE63ULL;
    static constexpr uint64_t kPrime5 = 0x27D4EB2F165667C5ULL;

    void Stripe(const uint8_t* p);

    uint64_t lane_[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
    uint64_t length_ = 0;
    // The bytes of a stripe of 32 not yet taken.
    uint8_t stash_[32] = {};
    size_t stashed_ = 0;
};

} // namespace tarnuk
