#pragma once

// Files in pieces. Writing: what a writer puts into its ByteWriter goes to a temporary file in
// the target's folder as it grows, so a large file is never held whole beside its document.
// Reading: a reader takes a file's bytes through a small window that is refilled as it advances,
// so a large file is never held whole beside the document read from it either.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "core/ByteDigest.h"
#include "core/ByteIO.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace tarnuk {

// Writes the file `name` with fill(w), which gives false when the document cannot be written.
// The target is replaced only once everything was written; on any failure (also an exception
// out of fill) no partial file is left and an earlier file of that name is untouched. The written
// file goes in place as `placement` says (platform/FileSystem.h).
template <class F>
bool WriteFileStreamed(const Text& name, F&& fill, const TPlacement& placement = {}) {
    TReplacingFile out;
    if (!out.Open(name, AtLink::Replace, placement)) return false;
    ByteWriter w;
    w.StreamTo([&](const uint8_t* data, size_t size) { return out.Write(data, size); });
    return fill(w) && w.Finish() && out.Commit();
}

// How a reader takes a file's bytes, an argument of each reading operation. By default in pieces
// of `piece` bytes through one window, which grows only for a run of bytes that a reader needs
// in one piece (a long string, a text pool) and shrinks again after it. `whole` is the plain way,
// kept beside it to compare with: the whole file read into memory first, its pages given back as
// a reader that goes front to back passes them. Both give the same result on the same bytes.
// Either way a read is whole only when what it read is one version of the file: a file that
// another program writes (cuts, grows, rewrites in place, whatever it does with the times after)
// between its open and its last read fails the read, however much of it the reader needed. Read
// in pieces, that span is the whole parse; read whole, only the reading into memory.
struct TFileReading {
    static constexpr size_t kPiece = size_t{1} << 18;
    bool whole = false;
    size_t piece = kPiece;
    // Called before each piece is read from the file (read whole: before each read of it), with
    // the offset it is read from: a test changes the file here.
    std::function<void(uint64_t)> beforePiece;

    static TFileReading Whole() {
        TFileReading how;
        how.whole = true;
        return how;
    }
    static TFileReading Pieces(size_t piece) {
        TFileReading how;
        how.piece = piece;
        return how;
    }
};

// The window over a file read in pieces. It never holds bytes past the size the file had when
// it was opened, nor, once a read ended below that size (the file was cut), past where it ended.
class TFileWindow final : public TByteSource {
public:
    TFileWindow(TFileReader& file, size_t piece, std::function<void(uint64_t)> beforePiece)
        : file_(file), piece_(piece > 0 ? piece : 1), beforePiece_(std::move(beforePiece)),
          end_(file.Size()) {}
    std::span<const uint8_t> Window(size_t from, size_t need) override;

    // A digest (TByteDigest) of the bytes from `from` on as the window reads them, for a reader
    // that goes on forward from a position at or behind the window's start and that compares one
    // pass over the file with another. EndDigest gives that of the bytes up to `to` (at most
    // what the window holds) and ends it; none when a reader went past bytes the window never
    // read (a skip beyond it), or `to` lies behind what was taken.
    void StartDigest(size_t from);
    std::optional<uint64_t> EndDigest(size_t to);

private:
    // Takes the held bytes before `upTo` into the digest.
    void DigestTo(size_t upTo);

    TFileReader& file_;
    size_t piece_;
    std::function<void(uint64_t)> beforePiece_;
    std::unique_ptr<uint8_t[]> buffer_;
    size_t capacity_ = 0;
    // The buffer holds the file's bytes from base_ on, held_ of them; end_ is where they end.
    size_t base_ = 0, held_ = 0;
    uint64_t end_;
    // The digest of the bytes before digested_, while digesting_; broken_ when it missed some.
    bool digesting_ = false, broken_ = false;
    size_t digested_ = 0;
    TByteDigest digest_;
};

// A file opened for a reader as TFileReading says, with the reader over its bytes.
class TFileBytes {
public:
    // False when the file cannot be opened (or, read whole, cannot be read).
    bool Open(const Text& name, const TFileReading& how);
    ByteReader& Reader() { return reader_; }
    // A second reader over the same bytes, from the start, for a second pass over the file: of a
    // file read in pieces, through the same window; of a whole file, over its bytes in memory,
    // which the first reader must not have given back (no OnRelease).
    ByteReader Again();
    // False when the file, read in pieces, was written (cut, grown, rewritten in place) since it
    // was opened, or a read of it failed: a read of such a file is not whole, whatever the
    // reader made of the bytes it got. Asked after the last read (of a second pass too), it
    // covers every read since the open. A file read whole was checked as it was read.
    bool Intact() const { return window_ == nullptr || file_.Intact(); }
    // A digest of the bytes from `from` to `to` as a pass over them reads them (from a reader
    // that goes forward from `from`), to compare one pass with another: a second pass that
    // reads other bytes than the first has a different digest, even where the file's times
    // cannot tell (TFileWindow::StartDigest). None when the pass did not read them all.
    void StartDigest(size_t from);
    std::optional<uint64_t> EndDigest(size_t to);
    // Frees the bytes held and closes the file.
    void Free();

private:
    TFileBuffer whole_;
    TFileReader file_;
    std::unique_ptr<TFileWindow> window_;
    ByteReader reader_;
    size_t digestFrom_ = 0;
};

} // namespace tarnuk
