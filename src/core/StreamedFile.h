#pragma once

// Files in pieces. Writing: what a writer puts into its ByteWriter goes to a temporary file in
// the target's folder as it grows, so a large file is never held whole beside its document.
// Reading: a reader takes a file's bytes through a small window that is refilled as it advances,
// so a large file is never held whole beside the document read from it either.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "core/ByteIO.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace tarnuk {

// Writes the file `name` with fill(w), which gives false when the document cannot be written.
// The target is replaced only once everything was written; on any failure (also an exception
// out of fill) no partial file is left and an earlier file of that name is untouched.
template <class F>
bool WriteFileStreamed(const Text& name, F&& fill) {
    TReplacingFile out;
    if (!out.Open(name)) return false;
    ByteWriter w;
    w.StreamTo([&](const uint8_t* data, size_t size) { return out.Write(data, size); });
    return fill(w) && w.Finish() && out.Commit();
}

// How a reader takes a file's bytes, an argument of each reading operation. By default in pieces
// of `piece` bytes through one window, which grows only for a run of bytes that a reader needs
// in one piece (a long string, a text pool) and shrinks again after it. `whole` is the plain way,
// kept beside it to compare with: the whole file read into memory first, its pages given back as
// a reader that goes front to back passes them. Both give the same result on the same bytes,
// except that a file cut short by another program while it is read in pieces gives a failed read
// however much of it the reader needed, while the whole read takes the bytes there were when it
// read them; and bytes added to a file while it is read in pieces are not read.
struct TFileReading {
    static constexpr size_t kPiece = size_t{1} << 18;
    bool whole = false;
    size_t piece = kPiece;
    // Called before each piece is read from the file, with the piece's offset: a test cuts the
    // file short here.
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

// The window over a file read in pieces.
class TFileWindow final : public TByteSource {
public:
    TFileWindow(TFileReader& file, size_t piece, std::function<void(uint64_t)> beforePiece)
        : file_(file), piece_(piece > 0 ? piece : 1), beforePiece_(std::move(beforePiece)) {}
    std::span<const uint8_t> Window(size_t from, size_t need) override;

private:
    TFileReader& file_;
    size_t piece_;
    std::function<void(uint64_t)> beforePiece_;
    std::unique_ptr<uint8_t[]> buffer_;
    size_t capacity_ = 0;
    // The buffer holds the file's bytes from base_ on, held_ of them.
    size_t base_ = 0, held_ = 0;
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
    // False when the file was cut short while it was read in pieces, or a read of it failed: a
    // read of such a file is not whole, whatever the reader made of the bytes it got.
    bool Intact() const { return window_ == nullptr || file_.Intact(); }
    // Intact, and for a file read in pieces also not written since it was opened (its size and
    // modification time as they were): a second pass then reads what the first read.
    bool Unchanged() const { return window_ == nullptr || file_.Unchanged(); }
    // Frees the bytes held and closes the file.
    void Free();

private:
    TFileBuffer whole_;
    TFileReader file_;
    std::unique_ptr<TFileWindow> window_;
    ByteReader reader_;
};

} // namespace tarnuk
