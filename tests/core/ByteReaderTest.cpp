#include "core/ByteIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "core/StreamedFile.h"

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
    testing::TTestFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes(c.size, 0x5A);
        const auto expect = [&](ByteReader& r) {
            size_t delivered = 0;
            for (const Read& read : c.reads)
                delivered = DoRead(r, read);
            EXPECT_EQ(delivered, c.after.delivered);
            EXPECT_EQ(r.RanShort(), c.after.ranShort);
            EXPECT_EQ(r.RanDry(), c.after.ranDry);
        };
        ByteReader r(bytes);
        expect(r);
        // The same reads over the bytes as a file read in pieces, whole or not.
        const Text name = dir.Write("bytes", bytes);
        for (const size_t piece : {size_t{1}, size_t{3}, size_t{4096}}) {
            SCOPED_TRACE("pieces of " + std::to_string(piece));
            TFileBytes file;
            ASSERT_TRUE(file.Open(name, TFileReading::Pieces(piece)));
            expect(file.Reader());
            EXPECT_TRUE(file.Intact());
        }
    }
}

// Read in pieces of any size, the bytes of a file come as they are in it, a run looked at in one
// piece (Look) however long, and a skip lands where it should.
TEST(ByteReader, ReadsAFileInPiecesAsInMemory) {
    testing::TTestFolder dir;
    Bytes bytes(10000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    const Text name = dir.Write("bytes", bytes);
    for (const size_t piece : {size_t{1}, size_t{5}, size_t{64}, size_t{1} << 20}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        TFileBytes file;
        ASSERT_TRUE(file.Open(name, TFileReading::Pieces(piece)));
        ByteReader& r = file.Reader();
        ByteReader m(bytes);
        ASSERT_EQ(r.Size(), bytes.size());
        // Values, runs, long looks and skips, alternating, to the end and past it.
        for (size_t step = 0; !m.AtEnd(); ++step) {
            uint32_t a = 0, b = 0;
            ASSERT_EQ(r.Get(a), m.Get(b));
            ASSERT_EQ(a, b);
            const size_t n = (step * 37) % 700;
            ASSERT_EQ(r.Look(n), m.Look(n));
            ASSERT_EQ(std::memcmp(r.Here(), m.Here(), m.Look(n)), 0) << r.Pos();
            if (step % 3 == 0) {
                ASSERT_EQ(r.Skip(n / 2), m.Skip(n / 2));
            } else {
                Bytes x, y;
                ASSERT_EQ(r.AppendBytes(x, n / 3), m.AppendBytes(y, n / 3));
                ASSERT_EQ(x, y);
            }
            ASSERT_EQ(r.Pos(), m.Pos());
            ASSERT_EQ(r.RanShort(), m.RanShort());
        }
        uint64_t v = 0;
        EXPECT_EQ(r.Get(v), 0u);
        EXPECT_TRUE(r.RanDry());
        EXPECT_TRUE(file.Intact());
    }
}

// A file cut short by another program while it is read in pieces: the reader ends where the
// bytes end, and the file is no longer intact, even when the reader never asks for the bytes
// that went.
TEST(ByteReader, AFileCutWhileReadInPiecesIsNotIntact) {
    testing::TTestFolder dir;
    const Bytes bytes(1000, 0x33);
    for (const size_t cutAt : {size_t{0}, size_t{10}, size_t{99}, size_t{100}, size_t{640}}) {
        SCOPED_TRACE("cut to " + std::to_string(cutAt));
        const Text name = dir.Write("bytes", bytes);
        const std::filesystem::path path = dir.Path("bytes");
        bool cut = false;
        TFileReading how = TFileReading::Pieces(64);
        how.beforePiece = [&](uint64_t at) {
            // The second piece finds the file shorter.
            if (at > 0 && !cut) {
                std::filesystem::resize_file(path, cutAt);
                cut = true;
            }
        };
        TFileBytes file;
        ASSERT_TRUE(file.Open(name, how));
        ByteReader& r = file.Reader();
        Bytes got;
        r.AppendBytes(got, 50);
        EXPECT_TRUE(file.Intact()); // nothing has been cut yet
        r.AppendBytes(got, 2000);
        EXPECT_TRUE(r.RanShort());
        EXPECT_EQ(got.size(), std::max<size_t>(64, cutAt));
        EXPECT_TRUE(r.AtEnd());
        EXPECT_FALSE(file.Intact());
    }
    // Cut beyond all that is read: the read of the first bytes is whole, but the file is not.
    const Text name = dir.Write("bytes", bytes);
    TFileBytes file;
    ASSERT_TRUE(file.Open(name, TFileReading::Pieces(64)));
    uint64_t v = 0;
    file.Reader().Get(v);
    std::filesystem::resize_file(dir.Path("bytes"), 900);
    EXPECT_FALSE(file.Reader().RanShort());
    EXPECT_FALSE(file.Intact());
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
