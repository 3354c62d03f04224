#include "core/ByteDigest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace tarnuk {
namespace {

uint64_t DigestOf(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
    TByteDigest d;
    d.Add(bytes.data() + from, to - from);
    return d.Value();
}

// The digest of a run does not depend on how it is cut into pieces, over lengths on both sides
// of a stripe (32 bytes) and of its tail's steps (8 and 4); the empty run's is XXH64's.
TEST(ByteDigest, IsTheSameHoweverTheBytesArriveInPieces) {
    EXPECT_EQ(TByteDigest().Value(), 0xEF46DB3751D8E999ULL);
    std::vector<uint8_t> bytes(300);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 37 + i / 7);
    for (size_t n = 0; n <= bytes.size(); ++n) {
        const uint64_t whole = DigestOf(bytes, 0, n);
        for (const size_t step : {size_t{1}, size_t{3}, size_t{31}, size_t{33}, size_t{64}}) {
            TByteDigest d;
            for (size_t at = 0; at < n; at += step)
                d.Add(bytes.data() + at, std::min(step, n - at));
            ASSERT_EQ(d.Value(), whole) << n << " in pieces of " << step;
        }
    }
}

// A byte changed anywhere, a byte more or a byte fewer gives another digest.
TEST(ByteDigest, TellsRunsThatDifferInAnyByteApart) {
    std::vector<uint8_t> bytes(200, 0);
    std::set<uint64_t> seen;
    for (size_t n = 0; n <= bytes.size(); ++n)
        ASSERT_TRUE(seen.insert(DigestOf(bytes, 0, n)).second) << n << " zero bytes";
    const uint64_t zeros = DigestOf(bytes, 0, bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        for (const uint8_t v : {uint8_t{1}, uint8_t{0x80}}) {
            bytes[i] = v;
            ASSERT_TRUE(seen.insert(DigestOf(bytes, 0, bytes.size())).second) << i;
            bytes[i] = 0;
        }
    }
    EXPECT_EQ(DigestOf(bytes, 0, bytes.size()), zeros);
}

} // namespace
} // namespace tarnuk
