#pragma once

// Little-endian byte reading over an in-memory buffer or over a file read piece by piece, and
// byte writing into a growing buffer.
//
// Every read is bounds-checked and reports how many bytes it delivered. A read that comes up short
// overlays only the delivered bytes on the field: the undelivered rest keeps what the field held
// (zero in a new entry), which is how the file formats treat a truncated field.
//
// The reader keeps a sticky state of what its reads delivered (RanShort, RanDry), which is how a
// file reader decides that something it needed did not arrive.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/Text.h"

namespace tarnuk {

static_assert(std::endian::native == std::endian::little,
              "the byte layer assumes a little-endian host");

// Where a reader over a file's bytes takes them from when they are not all in memory: a window
// over the file that is refilled as the reader advances (core/StreamedFile.h).
class TByteSource {
public:
    virtual ~TByteSource() = default;
    // The bytes from offset `from` on, as many as the window holds: at least `need` of them
    // unless the bytes end first (at the end of the file, or where it was cut short while being
    // read). A `need` of 0 asks for no read: the window keeps what it holds and gives what of it
    // lies from `from` on, none when `from` lies outside it. Every earlier window may be reused
    // by a call with a `need` above 0.
    virtual std::span<const uint8_t> Window(size_t from, size_t need) = 0;
};

class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const uint8_t* data, size_t size) : data_(data), avail_(size), size_(size) {}
    explicit ByteReader(const Bytes& bytes)
        : data_(bytes.data()), avail_(bytes.size()), size_(bytes.size()) {}
    // A reader over `size` bytes that come from `source` piece by piece. When the source ends
    // before `size` bytes, the reader ends there.
    ByteReader(TByteSource& source, size_t size) : data_(kNoBytes), size_(size), source_(&source) {}

    // What gives back the bytes before a position once a forward-only reader is past them
    // (their memory; they must not be read again). Without one, ReleaseRead does nothing; a
    // reader with a source reuses its window and needs none.
    void OnRelease(std::function<void(size_t)> release) { release_ = std::move(release); }
    void ReleaseRead() const {
        if (release_) release_(Pos());
    }

    size_t Pos() const { return base_ + pos_; }
    size_t Size() const { return size_; }
    size_t Remaining() const { return size_ - Pos(); }
    bool AtEnd() const { return Pos() >= size_; }

    // The read state: set by every read (Get, GetOr0, GetBytes, AppendBytes, Skip) and never
    // cleared. RanShort: some read delivered fewer bytes than it asked
    // for. RanDry: some read that asked for bytes got none; a read of 0 bytes sets neither. A short
    // read leaves the reader at the end, so every later read that asks for bytes gets none:
    // checked after a group of reads, the state tells about the group's last read that asks for
    // bytes (RanShort: it is incomplete; RanDry: it got nothing), and checked after a record's
    // first field, RanDry tells that the bytes ended before the record.
    bool RanShort() const { return short_; }
    bool RanDry() const { return dry_; }

    // Reads up to sizeof(T) bytes over v (integer or floating point); returns the bytes delivered.
    template <class T>
    size_t Get(T& v) {
        static_assert(std::is_arithmetic_v<T>);
        if (avail_ - pos_ >= sizeof(T)) {
            std::memcpy(&v, data_ + pos_, sizeof(T));
            pos_ += sizeof(T);
            return sizeof(T);
        }
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        const size_t n = Take(raw, sizeof(T));
        std::memcpy(&v, raw, sizeof(T));
        return n;
    }

    // Reads a value that starts as zero; short reads leave the missing high bytes zero.
    template <class T>
    T GetOr0() {
        T v{};
        Get(v);
        return v;
    }

    // Copies up to n bytes to dst; returns the bytes delivered.
    size_t GetBytes(void* dst, size_t n) { return Take(static_cast<unsigned char*>(dst), n); }

    // Delivers up to n bytes appended to out; returns the bytes delivered.
    size_t AppendBytes(Bytes& out, size_t n) {
        size_t done = 0;
        while (done < n) {
            const size_t k = Look(std::min(n - done, kAppendPiece));
            if (k == 0) break;
            out.insert(out.end(), data_ + pos_, data_ + pos_ + k);
            pos_ += k;
            done += k;
        }
        NoteShort(done, n);
        return done;
    }

    // Skips up to n bytes; returns the bytes skipped. Bytes skipped beyond the bytes held are
    // not read.
    size_t Skip(size_t n) {
        if (avail_ - pos_ >= n) {
            pos_ += n;
            return n;
        }
        const size_t k = std::min(n, Remaining());
        if (source_ != nullptr)
            MoveTo(Pos() + k);
        else
            pos_ += k;
        NoteShort(k, n);
        return k;
    }

    // Makes up to n bytes from here on readable at Here() in one piece; returns how many are (n,
    // or fewer where the bytes end). Here() and those bytes stay valid until a read, a Skip or a
    // Look goes beyond them.
    size_t Look(size_t n) {
        if (avail_ - pos_ >= n) return n;
        if (source_ != nullptr) Fill(std::min(n, Remaining()));
        return std::min(n, avail_ - pos_);
    }

    const uint8_t* Here() const { return data_ + pos_; }

private:
    static constexpr size_t kAppendPiece = size_t{1} << 16;
    // Where a reader with a source points while its window holds nothing.
    static constexpr uint8_t kNoBytes[1] = {};

    size_t Take(unsigned char* dst, size_t n) {
        size_t done = 0;
        while (done < n) {
            if (avail_ == pos_ && (source_ == nullptr || !Fill(std::min(n - done, Remaining()))))
                break;
            const size_t k = std::min(n - done, avail_ - pos_);
            std::memcpy(dst + done, data_ + pos_, k);
            pos_ += k;
            done += k;
        }
        NoteShort(done, n);
        return done;
    }

    // A read that delivered fewer bytes than asked for leaves the reader at the end.
    void NoteShort(size_t done, size_t n) {
        if (done >= n) return;
        short_ = true;
        if (done == 0) dry_ = true;
        if (source_ != nullptr)
            MoveTo(size_);
        else
            pos_ = avail_;
    }

    // Makes the window start here and hold at least `need` bytes (fewer where the bytes end);
    // false when it holds none. A source that ends before the reader's size ends the reader, and
    // never again gives it bytes past that end; a window longer than the bytes left is taken
    // only as far as they go.
    bool Fill(size_t need) {
        const size_t at = Pos();
        View(at, source_->Window(at, need));
        if (avail_ < need) size_ = at + avail_;
        return avail_ > 0;
    }

    // Puts the reader at `at` (at most the size) without reading.
    void MoveTo(size_t at) {
        if (at > size_) at = size_;
        View(at, source_->Window(at, 0));
    }

    // Takes the source's window at `at`, within the reader's size.
    void View(size_t at, std::span<const uint8_t> w) {
        data_ = w.empty() ? kNoBytes : w.data();
        avail_ = std::min(w.size(), at < size_ ? size_ - at : 0);
        base_ = at;
        pos_ = 0;
    }

    const uint8_t* data_ = nullptr;
    size_t avail_ = 0; // bytes at data_: the whole buffer, or the source's window
    size_t base_ = 0;  // the position of data_[0]
    size_t pos_ = 0;   // the position less base_
    size_t size_ = 0;
    bool short_ = false;
    bool dry_ = false;
    TByteSource* source_ = nullptr;
    std::function<void(size_t)> release_;
};

// The buffer's length runs ahead of the bytes written, in steps, so that most writes are one
// copy into room already there; Size, Data and Take see only the bytes written. Data stays valid
// until the next write.
class ByteWriter {
public:
    template <class T>
    void Put(T v) {
        static_assert(std::is_arithmetic_v<T>);
        std::memcpy(Room(sizeof(T)), &v, sizeof(T));
    }

    void PutBytes(const void* src, size_t n) {
        if (n) std::memcpy(Room(n), src, n);
    }
    void PutBytes(const Bytes& b) { PutBytes(b.data(), b.size()); }
    void PutFill(uint8_t value, size_t n) {
        if (n) std::memset(Room(n), value, n);
    }

    // Sends what is written to `sink` in pieces of about `piece` bytes instead of holding it all
    // (a piece holds at least one whole write); Finish sends the rest. Size, Data and Take then
    // see only the bytes not yet sent.
    void StreamTo(std::function<bool(const uint8_t*, size_t)> sink,
                  size_t piece = size_t{1} << 20) {
        sink_ = std::move(sink);
        piece_ = piece;
    }
    // Sends what is left to the sink; false when any piece could not be sent.
    bool Finish() {
        if (sink_ && size_ > 0) Send();
        return !failed_;
    }

    // Room for n bytes ahead; a streaming writer never holds more than a piece ahead.
    void Reserve(size_t n) { buf_.reserve(sink_ && n > piece_ ? piece_ : n); }
    size_t Size() const { return size_; }
    const Bytes& Data() const {
        buf_.resize(size_);
        return buf_;
    }
    Bytes Take() {
        buf_.resize(size_);
        Bytes out;
        out.swap(buf_);
        size_ = 0;
        return out;
    }

private:
    // Room for n more bytes at the end of what was written; the bytes are counted as written.
    uint8_t* Room(size_t n) {
        if (sink_ && size_ > 0 && size_ + n > piece_) Send();
        if (buf_.size() - size_ < n) Extend(n);
        uint8_t* at = buf_.data() + size_;
        size_ += n;
        return at;
    }

    // Lengthens the buffer by a step (at least n) within its capacity, or beyond it, where the
    // vector grows geometrically. Only the step is zero-filled, never the spare capacity.
    void Extend(size_t n) {
        constexpr size_t kStep = 16384;
        const size_t need = size_ + n;
        const size_t ahead = size_ + (n > kStep ? n : kStep);
        buf_.resize(need > buf_.capacity() || ahead <= buf_.capacity() ? ahead : buf_.capacity());
    }

    void Send() {
        if (!failed_ && !sink_(buf_.data(), size_)) failed_ = true;
        size_ = 0;
    }

    mutable Bytes buf_;
    size_t size_ = 0; // bytes written and not sent; buf_ may be longer
    std::function<bool(const uint8_t*, size_t)> sink_;
    size_t piece_ = 0;
    bool failed_ = false;
};

} // namespace tarnuk
