/*
 * Feeds a ByteReader either from a sliding buffer over an open file or from the whole file in
 * memory, and takes digests of the bytes passed. TFileBytes::Open picks the mode, and a null
 * window_ marks whole mode for its other methods. In pieces, a refill in Window first hands the
 * bytes about to be dropped to the digest, then moves what stays to the front and reads on up to
 * the buffer's capacity.
 */
#include "core/StreamedFile.h"

#include <algorithm>
#include <cstring>

namespace tarnuk {

std::span<const uint8_t> TFileWindow::Window(size_t from, size_t need) {
    const bool inside = from >= base_ && from - base_ <= held_;
    // A need of 0 only looks at what is held: nothing is read, and the window and the digest stay
    // as they are.
    if (need == 0) {
        if (!inside) return {};
        return {buffer_.get() + (from - base_), held_ - (from - base_)};
    }
    // The bytes before `from` leave the buffer now.
    if (digesting_) DigestTo(from);
    // What the buffer holds from `from` on stays; the rest of the buffer is read anew.
    const size_t keep = inside ? held_ - (from - base_) : 0;
    const size_t want = std::max(need, piece_);
    // A buffer grown past four pieces gives way to one of a single piece once the need and the
    // kept bytes both fit it: with 256 KiB pieces, 1.5 MiB goes back to 256 KiB. In either case
    // keep is at most want, so the copy fits.
    if (want > capacity_ || (capacity_ > 4 * piece_ && want == piece_ && keep <= piece_)) {
        auto fresh = std::make_unique_for_overwrite<uint8_t[]>(want);
        if (keep > 0) std::memcpy(fresh.get(), buffer_.get() + (from - base_), keep);
        buffer_ = std::move(fresh);
        capacity_ = want;
    } else if (keep > 0 && from != base_) {
        std::memmove(buffer_.get(), buffer_.get() + (from - base_), keep);
    }
    base_ = from;
    held_ = keep;
    // Never past the size the file had when it was opened, nor past a cut: a file cut and grown
    // again meanwhile is read no further than the cut.
    const uint64_t end = std::min<uint64_t>(end_, uint64_t{from} + capacity_);
    while (base_ + held_ < end) {
        const uint64_t at = base_ + held_;
        if (beforePiece_) beforePiece_(at);
        const size_t want = static_cast<size_t>(end - at);
        const size_t n = file_.ReadAt(at, buffer_.get() + held_, want);
        held_ += n;
        // A short read lowers end_ for good, so the span returned can be shorter than need.
        if (n < want) {
            end_ = at + n;
            break;
        }
    }
    return {buffer_.get(), held_};
}

void TFileWindow::StartDigest(size_t from) {
    digesting_ = true;
    broken_ = false;
    digested_ = from;
    digest_ = TByteDigest();
}

std::optional<uint64_t> TFileWindow::EndDigest(size_t to) {
    if (!digesting_) return std::nullopt;
    DigestTo(to);
    digesting_ = false;
    if (broken_ || digested_ != to) return std::nullopt;
    return digest_.Value();
}

void TFileWindow::DigestTo(size_t upTo) {
    if (broken_ || upTo <= digested_) return;
    // Bytes that the reader went past without the window reading them cannot be taken.
    if (digested_ < base_ || upTo > base_ + held_) {
        broken_ = true;
        return;
    }
    digest_.Add(buffer_.get() + (digested_ - base_), upTo - digested_);
    digested_ = upTo;
}

bool TFileBytes::Open(const Text& name, const TFileReading& how) {
    Free();
    if (how.whole) {
        TReadHook hook;
        if (how.beforePiece)
            hook = [&how](uint64_t offset, size_t asked) {
                how.beforePiece(offset);
                return asked;
            };
        if (!whole_.Read(name, hook)) return false;
        reader_ = ByteReader(whole_.Data(), whole_.Size());
        // The callback holds this object's address, and a window refers to file_, so the object
        // must not move while it is open.
        reader_.OnRelease([this](size_t upTo) { whole_.Release(upTo); });
        return true;
    }
    if (!file_.Open(name)) return false;
    window_ = std::make_unique<TFileWindow>(file_, how.piece, how.beforePiece);
    reader_ = ByteReader(*window_, static_cast<size_t>(file_.Size()));
    return true;
}

ByteReader TFileBytes::Again() {
    if (window_ != nullptr) return ByteReader(*window_, static_cast<size_t>(file_.Size()));
    return ByteReader(whole_.Data(), whole_.Size());
}

void TFileBytes::StartDigest(size_t from) {
    if (window_ != nullptr) return window_->StartDigest(from);
    digestFrom_ = from;
}

std::optional<uint64_t> TFileBytes::EndDigest(size_t to) {
    if (window_ != nullptr) return window_->EndDigest(to);
    if (digestFrom_ > to || to > whole_.Size()) return std::nullopt;
    TByteDigest digest;
    digest.Add(whole_.Data() + digestFrom_, to - digestFrom_);
    return digest.Value();
}

void TFileBytes::Free() {
    // The reader goes before the window it reads through, and the window before file_, which it
    // refers to.
    reader_ = ByteReader();
    window_.reset();
    file_.Close();
    whole_.Free();
}

} // namespace tarnuk
