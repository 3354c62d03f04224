#include "core/ByteIO.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnuk {
namespace {

enum class Op { Get1, Get2, Get4, Get8, GetOr0, Bytes, Append, Skip };

struct Read {
    Op op;
    size_t n = 0; // the bytes asked for by Bytes, Append and Skip
};

struct Expected {
    size_t delivered; // by the last read
    bool ranShort;
    bool ranDry;
};

// Runs one read; returns the bytes it delivered.
size_t DoRead(ByteReader& r, const Read& read) {
    uint8_t b1 = 0;
    uint16_t b2 = 0;
    uint32_t b4 = 0;
    double b8 = 0;
    std::vector<uint8_t> dst(read.n);
    Bytes out;
    switch (read.op) {
    case Op::Get1:
        return r.Get(b1);
    case Op::Get2:
        return r.Get(b2);
    case Op::Get4:
        return r.Get(b4);
    case Op::Get8:
        return r.Get(b8);
    case Op::GetOr0: {
        const size_t before = r.Pos();
        r.GetOr0<uint32_t>();
        return r.Pos() - before;
    }
    case Op::Bytes:
        return r.GetBytes(dst.data(), read.n);
    case Op::Append:
        return r.AppendBytes(out, read.n);
    case Op::Skip:
        return r.Skip(read.n);
    }
    return 0;
}

TEST(ByteReader, KeepsWhetherAReadCameUpShortOrGotNothing) {
    struct Case {
        std::string name;
        size_t size;
        std::vector<Read> reads;
        Expected after;
    };
    const std::vector<Case> cases = {
        {"whole reads", 16, {{Op::Get4}, {Op::Get8}, {Op::Bytes, 2}}, {2, false, false}},
        {"reads that end exactly at the end", 6, {{Op::Get4}, {Op::Get2}}, {2, false, false}},
        {"a value cut short", 6, {{Op::Get4}, {Op::Get4}}, {2, true, false}},
        {"a value after the end", 4, {{Op::Get4}, {Op::Get8}}, {0, true, true}},
        {"a value from no bytes", 0, {{Op::Get1}}, {0, true, true}},
        {"short, then dry", 3, {{Op::Get2}, {Op::Get2}, {Op::Get2}}, {0, true, true}},
        {"short stays set", 3, {{Op::Get4}, {Op::Skip, 0}}, {0, true, false}},
        {"dry stays set", 2, {{Op::Get4}, {Op::Get4}, {Op::Bytes, 0}}, {0, true, true}},
        {"a value read as zero", 2, {{Op::GetOr0}}, {2, true, false}},
        {"a block cut short", 5, {{Op::Bytes, 8}}, {5, true, false}},
        {"an append cut short", 5, {{Op::Append, 8}}, {5, true, false}},
        {"an append after the end", 5, {{Op::Append, 5}, {Op::Append, 1}}, {0, true, true}},
        {"a skip past the end", 5, {{Op::Skip, 9}}, {5, true, false}},
        {"a skip at the end", 5, {{Op::Skip, 5}, {Op::Skip, 1}}, {0, true, true}},
        // Reads of no bytes never set the state, at the end or before it.
        {"zero-length reads at the end",
         4,
         {{Op::Get4}, {Op::Bytes, 0}, {Op::Append, 0}, {Op::Skip, 0}},
         {0, false, false}},
        {"zero-length reads in an empty buffer",
         0,
         {{Op::Skip, 0}, {Op::Bytes, 0}},
         {0, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes(c.size, 0x5A);
        ByteReader r(bytes);
        size_t delivered = 0;
        for (const Read& read : c.reads)
            delivered = DoRead(r, read);
        EXPECT_EQ(delivered, c.after.delivered);
        EXPECT_EQ(r.RanShort(), c.after.ranShort);
        EXPECT_EQ(r.RanDry(), c.after.ranDry);
    }
}

// A value cut short keeps the bytes it had for those not delivered.
TEST(ByteReader, AShortValueKeepsItsUndeliveredBytes) {
    const Bytes bytes = {0x11, 0x22};
    ByteReader r(bytes);
    uint32_t v = 0xAABBCCDDu;
    EXPECT_EQ(r.Get(v), 2u);
    EXPECT_EQ(v, 0xAABB2211u);
    EXPECT_TRUE(r.RanShort());
    EXPECT_FALSE(r.RanDry());
}

// From gives a new reader at a position with a clear state; the reader it came from keeps its
// own.
TEST(ByteReader, FromStartsAClearReader) {
    const Bytes bytes = {1, 2, 3, 4, 5, 6};
    ByteReader r(bytes);
    uint64_t big = 0;
    r.Get(big);
    r.Get(big);
    ASSERT_TRUE(r.RanDry());

    ByteReader again = r.From(2);
    EXPECT_FALSE(again.RanShort());
    EXPECT_FALSE(again.RanDry());
    uint32_t v = 0;
    EXPECT_EQ(again.Get(v), 4u);
    EXPECT_EQ(v, 0x06050403u);
    EXPECT_FALSE(again.RanShort());
    EXPECT_TRUE(r.RanDry());

    // A position past the end is the end: the state is clear until a read asks for bytes.
    ByteReader past = r.From(100);
    EXPECT_TRUE(past.AtEnd());
    EXPECT_FALSE(past.RanShort());
    past.Skip(0);
    EXPECT_FALSE(past.RanDry());
    past.Get(v);
    EXPECT_TRUE(past.RanDry());
}

} // namespace
} // namespace tarnuk
