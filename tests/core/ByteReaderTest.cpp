#include "core/ByteIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "core/ByteDigest.h"
#include "core/StreamedFile.h"

namespace tarnuk {
namespace {

// n bytes in which no short run repeats: byte i is i * step + i / wrap, cut to 8 bits.
Bytes Pattern(size_t n, size_t step, size_t wrap) {
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(i * step + i / wrap);
    return bytes;
}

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
    const Bytes bytes = Pattern(10000, 7, 251);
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

// A file cut and grown again while it is read in pieces: the reader ends at the cut, never
// past its size (the window reads no further than the cut, though the bytes are back), and the
// read is not whole.
TEST(ByteReader, AFileCutAndGrownAgainWhileReadEndsAtTheCut) {
    testing::TTestFolder dir;
    Bytes bytes(1000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 13 + 1);
    const Text name = dir.Write("bytes", bytes);
    const std::filesystem::path path = dir.Path("bytes");
    int pieces = 0;
    uint64_t last = 0;
    TFileReading how = TFileReading::Pieces(64);
    how.beforePiece = [&](uint64_t at) {
        // The second piece (at 64) finds the file cut to 100 bytes.
        if (++pieces == 2) std::filesystem::resize_file(path, 100);
        last = at;
    };
    TFileBytes file;
    ASSERT_TRUE(file.Open(name, how));
    ByteReader& r = file.Reader();
    const auto within = [&] {
        EXPECT_LE(r.Pos(), r.Size());
        EXPECT_LE(r.Remaining(), r.Size());
    };
    Bytes got;
    r.AppendBytes(got, 50);
    r.AppendBytes(got, 30); // the window holds what the file had up to the cut
    EXPECT_EQ(pieces, 2);
    // Grown again to its length, the same bytes as before.
    testing::RewriteInPlace(path, bytes, false);
    EXPECT_EQ(r.Look(50), 20u);
    within();
    r.Skip(4);
    EXPECT_EQ(r.Look(50), 16u);
    within();
    r.AppendBytes(got, 100);
    within();
    EXPECT_EQ(last, 64u);
    EXPECT_TRUE(r.RanShort());
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(got.size(), 96u);
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + 80, bytes.begin()));
    EXPECT_TRUE(std::equal(got.begin() + 80, got.end(), bytes.begin() + 84));
    EXPECT_FALSE(file.Intact());
}

// A source whose window runs past the reader's size: the reader takes no byte past it.
TEST(ByteReader, TakesNoBytePastItsSizeWhateverItsSourceGives) {
    struct TLongSource final : TByteSource {
        Bytes bytes = Bytes(100, 0x44);
        std::span<const uint8_t> Window(size_t from, size_t) override {
            return {bytes.data() + from, bytes.size() - from};
        }
    } source;
    ByteReader r(source, 10);
    uint64_t v = 0;
    EXPECT_EQ(r.Get(v), 8u);
    EXPECT_EQ(r.Look(50), 2u);
    EXPECT_EQ(r.Skip(50), 2u);
    EXPECT_TRUE(r.RanShort());
    EXPECT_EQ(r.Pos(), 10u);
    EXPECT_EQ(r.Remaining(), 0u);
}

// A file written in place while it is read, at the same size or longer, whatever is done with
// its times after: the read is not whole, read in pieces or whole. Untouched, it is.
TEST(ByteReader, AFileWrittenWhileReadIsNotWhole) {
    testing::TTestFolder dir;
    const Bytes bytes = Pattern(1000, 7, 1000 + 1);
    Bytes other = bytes;
    other[500] ^= 0xFF;
    Bytes longer = bytes;
    longer.resize(1100, 0x55);
    struct Case {
        const char* what;
        const Bytes* with; // none: left as it is
        bool keepTimes;
    };
    const Case cases[] = {
        {"left as it is", nullptr, false},
        {"rewritten at the same size", &other, false},
        {"rewritten at the same size, times put back", &other, true},
        {"its bytes written again, times put back", &bytes, true},
        {"grown, times put back", &longer, true},
    };
    const std::filesystem::path path = dir.Path("bytes");
    for (const Case& c : cases) {
        for (const bool whole : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (whole ? ", read whole" : ", read in pieces"));
            const Text name = dir.Write("bytes", bytes);
            bool done = false;
            TFileReading how = whole ? TFileReading::Whole() : TFileReading::Pieces(64);
            how.beforePiece = [&](uint64_t at) {
                if (at == 0 || done || c.with == nullptr) return;
                testing::RewriteInPlace(path, *c.with, c.keepTimes);
                done = true;
            };
            TFileBytes file;
            const bool opened = file.Open(name, how);
            Bytes got;
            // In runs shorter than a piece, so that it takes several.
            while (opened && !file.Reader().AtEnd())
                file.Reader().AppendBytes(got, 50);
            const bool read = opened && file.Intact();
            EXPECT_EQ(read, c.with == nullptr);
            EXPECT_EQ(done, c.with != nullptr);
            // Read whole, a file that fails gives nothing; in pieces, the bytes up to the size
            // it had when it was opened.
            if (!whole || read) {
                EXPECT_EQ(got.size(), bytes.size());
            }
        }
    }
}

// A digest of the bytes from one position to another is that of the bytes the pass read, however
// it read them, and a second pass over the same bytes gives the same; a pass that skipped bytes
// the window never read gives none.
TEST(ByteReader, ADigestIsThatOfTheBytesAPassRead) {
    testing::TTestFolder dir;
    const Bytes bytes = Pattern(10000, 31, 97);
    const Text name = dir.Write("bytes", bytes);
    const size_t from = 452, to = 7001;
    TByteDigest all;
    all.Add(bytes.data() + from, to - from);
    const uint64_t want = all.Value();
    // Reads to `to` with values, looks, runs and skips after a look.
    const auto pass = [&](ByteReader& r, size_t step) {
        while (r.Pos() < to) {
            const size_t n = std::min(to - r.Pos(), (r.Pos() * step) % 301 + 1);
            if (n >= 4 && r.Pos() % 3 == 0) {
                uint32_t v = 0;
                r.Get(v);
            } else if (r.Pos() % 3 == 1) {
                Bytes got;
                r.AppendBytes(got, n);
            } else {
                r.Look(n);
                r.Skip(n);
            }
        }
    };
    for (const size_t piece : {size_t{1}, size_t{3}, size_t{64}, size_t{1000}, size_t{1} << 20}) {
        for (const bool whole : {false, true}) {
            if (whole && piece != 1) continue;
            SCOPED_TRACE(whole ? "read whole" : "pieces of " + std::to_string(piece));
            TFileBytes file;
            ASSERT_TRUE(
                file.Open(name, whole ? TFileReading::Whole() : TFileReading::Pieces(piece)));
            ByteReader& r = file.Reader();
            r.Skip(from);
            file.StartDigest(from);
            pass(r, 7);
            EXPECT_EQ(file.EndDigest(to), want);
            ByteReader again = file.Again();
            again.Skip(from);
            file.StartDigest(from);
            pass(again, 11);
            EXPECT_EQ(file.EndDigest(to), want);
            EXPECT_TRUE(file.Intact());
        }
    }
    // A skip beyond the window: those bytes were never read.
    TFileBytes file;
    ASSERT_TRUE(file.Open(name, TFileReading::Pieces(64)));
    file.StartDigest(0);
    file.Reader().Skip(500);
    uint32_t v = 0;
    file.Reader().Get(v);
    EXPECT_EQ(file.EndDigest(504), std::nullopt);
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

} // namespace
} // namespace tarnuk
