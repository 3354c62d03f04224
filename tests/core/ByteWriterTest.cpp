#include "core/ByteIO.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// A streaming writer hands its bytes to the sink in pieces; joined, the pieces are exactly the
// bytes written, whatever the piece size and the mix of writes, and no piece holds more than the
// piece size unless one write alone is larger.
TEST(ByteWriter, StreamsExactlyTheBytesWrittenInPieces) {
    for (const size_t piece : {size_t{1}, size_t{1000}, size_t{1} << 20}) {
        SCOPED_TRACE(piece);
        std::mt19937 random(5);
        ByteWriter w;
        Bytes sent, expected;
        size_t largestWrite = 0, largestPiece = 0;
        w.StreamTo(
            [&](const uint8_t* p, size_t n) {
                sent.insert(sent.end(), p, p + n);
                largestPiece = std::max(largestPiece, n);
                return true;
            },
            piece);
        for (int step = 0; step < 2000; ++step) {
            if (random() % 3 == 0) {
                Bytes block(random() % 5000);
                for (uint8_t& b : block)
                    b = static_cast<uint8_t>(random());
                w.PutBytes(block);
                expected.insert(expected.end(), block.begin(), block.end());
                largestWrite = std::max(largestWrite, block.size());
            } else {
                const uint32_t v = static_cast<uint32_t>(random());
                w.Put(v);
                const auto* b = reinterpret_cast<const uint8_t*>(&v);
                expected.insert(expected.end(), b, b + 4);
            }
            if (step % 100 == 0) w.Reserve(1 << 24);
        }
        ASSERT_TRUE(w.Finish());
        EXPECT_EQ(sent, expected);
        EXPECT_LE(largestPiece, std::max(piece, largestWrite));
        EXPECT_EQ(w.Size(), 0u);
    }
}

TEST(ByteWriter, AStreamWhoseSinkFailsFinishesFalse) {
    ByteWriter w;
    int calls = 0;
    w.StreamTo(
        [&](const uint8_t*, size_t) {
            ++calls;
            return false;
        },
        8);
    for (int i = 0; i < 10; ++i)
        w.Put(uint32_t{7});
    EXPECT_FALSE(w.Finish());
    EXPECT_EQ(calls, 1); // nothing more is sent after a failure
}

} // namespace
} // namespace tarnuk
