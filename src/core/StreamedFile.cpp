#include "core/StreamedFile.h"

#include <algorithm>
#include <cstring>

namespace tarnuk {

std::span<const uint8_t> TFileWindow::Window(size_t from, size_t need) {
    const bool inside = from >= base_ && from - base_ <= held_;
    if (need == 0) {
        if (!inside) return {};
        return {buffer_.get() + (from - base_), held_ - (from - base_)};
    }
    // What the buffer holds from `from` on stays; the rest of the buffer is read anew.
    const size_t keep = inside ? held_ - (from - base_) : 0;
    const size_t want = std::max(need, piece_);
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
    // Never past the size the file had when it was opened: bytes added since are not read.
    const uint64_t end = std::min<uint64_t>(file_.Size(), uint64_t{from} + capacity_);
    while (base_ + held_ < end) {
        const uint64_t at = base_ + held_;
        if (beforePiece_) beforePiece_(at);
        const size_t n = file_.ReadAt(at, buffer_.get() + held_, static_cast<size_t>(end - at));
        if (n == 0) break;
        held_ += n;
    }
    return {buffer_.get(), held_};
}

bool TFileBytes::Open(const Text& name, const TFileReading& how) {
    Free();
    if (how.whole) {
        if (!whole_.Read(name)) return false;
        reader_ = ByteReader(whole_.Data(), whole_.Size());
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

void TFileBytes::Free() {
    reader_ = ByteReader();
    window_.reset();
    file_.Close();
    whole_.Free();
}

} // namespace tarnuk
