#include "core/ByteIO.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace tarnuk {
namespace {

// The writer's buffer runs ahead of the bytes written; whatever the mix of writes, reads of the
// result and reservations, what it shows must be exactly the bytes written, in order.
TEST(ByteWriter, ShowsExactlyTheBytesWrittenThroughAnyMixOfWrites) {
    std::mt19937 random(12);
    ByteWriter w;
    Bytes expected;
    const auto append = [&](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        expected.insert(expected.end(), b, b + n);
    };
    for (int step = 0; step < 4000; ++step) {
        switch (random() % 8) {
        case 0: {
            const uint8_t v = static_cast<uint8_t>(random());
            w.Put(v);
            append(&v, 1);
            break;
        }
        case 1: {
            const uint32_t v = static_cast<uint32_t>(random());
            w.Put(v);
            append(&v, 4);
            break;
        }
        case 2: {
            const double v = static_cast<double>(random()) / 7.0;
            w.Put(v);
            append(&v, 8);
            break;
        }
        case 3: { // up to several of the buffer's steps at once
            Bytes block(random() % 40000);
            for (uint8_t& b : block)
                b = static_cast<uint8_t>(random());
            w.PutBytes(block);
            append(block.data(), block.size());
            break;
        }
        case 4: {
            const size_t n = random() % 20000;
            w.PutFill(0xA5, n);
            expected.insert(expected.end(), n, 0xA5);
            break;
        }
        case 5:
            w.Reserve(expected.size() + random() % 100000);
            break;
        case 6:
            ASSERT_EQ(w.Data(), expected) << "after step " << step;
            break;
        default:
            ASSERT_EQ(w.Size(), expected.size()) << "after step " << step;
            break;
        }
    }
    EXPECT_EQ(w.Data(), expected);
    EXPECT_EQ(w.Take(), expected);
    EXPECT_EQ(w.Size(), 0u);
    EXPECT_TRUE(w.Data().empty());
    w.Put<uint16_t>(0x0201);
    EXPECT_EQ(w.Take(), (Bytes{1, 2}));
}

} // namespace
} // namespace tarnuk
