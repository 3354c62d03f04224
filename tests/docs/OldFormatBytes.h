#pragma once

// The old formats' files (.jwk, .jwc) laid out byte by byte: the header blocks and the records
// they share; each format's own parts are added by its test (JwkBytes, JwcBytes).

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "core/ByteIO.h"
#include "platform/Text.h"

namespace tarnuk::testing {

template <class Self>
class TOldFormatBytes {
public:
    // The first block: identification, two comment lines, blanks and a line feed (200 bytes).
    Self& Block1(std::string_view id, std::string_view c1 = "", std::string_view c2 = "") {
        Field(id, 40);
        Field(c1, 32);
        Field(c2, 32);
        w_.PutFill(' ', 95);
        w_.Put<uint8_t>('\n');
        return Me();
    }
    // A value block: the text, a zero byte (unless left out), blanks up to byte 198 of the block
    // and a line feed.
    Self& Values(std::string_view text, bool zero = true) {
        const size_t at = w_.Size();
        w_.PutBytes(text.data(), text.size());
        if (zero) w_.Put<uint8_t>(0);
        w_.PutFill(' ', at + 199 - w_.Size());
        w_.Put<uint8_t>('\n');
        return Me();
    }
    Self& Line(float x1, float y1, float x2, float y2, uint8_t typ = 1, uint8_t col = 1,
               uint8_t lay = 0, uint8_t f1 = 0, uint8_t f2 = 0, uint8_t f3 = 0) {
        for (float v : {x1, y1, x2, y2})
            w_.Put(v);
        for (uint8_t b : {typ, col, lay, f1, f2, f3})
            w_.Put(b);
        return Me();
    }
    Self& Arc(float x, float y, float r, uint16_t h, int32_t st, int32_t et, int32_t tt,
              uint8_t typ = 1, uint8_t col = 1, uint8_t lay = 0, uint8_t f1 = 0, uint8_t f2 = 0,
              uint8_t f3 = 0) {
        for (float v : {x, y, r})
            w_.Put(v);
        w_.Put(h);
        for (int32_t v : {st, et, tt})
            w_.Put(v);
        for (uint8_t b : {typ, col, lay, f1, f2, f3})
            w_.Put(b);
        return Me();
    }
    Self& Ten(float x, float y, uint8_t lay = 0, uint8_t col = 1, uint8_t f1 = 0, uint8_t f2 = 0) {
        w_.Put(x);
        w_.Put(y);
        for (uint8_t b : {lay, col, f1, f2})
            w_.Put(b);
        return Me();
    }
    template <class T>
    Self& Put(T v) {
        w_.Put(v);
        return Me();
    }
    Self& Raw(std::string_view bytes) {
        w_.PutBytes(bytes.data(), bytes.size());
        return Me();
    }
    size_t Size() const { return w_.Size(); }
    Bytes Take() { return w_.Take(); }

protected:
    Self& Me() { return static_cast<Self&>(*this); }
    // The text, then zero bytes up to `size`.
    void Field(std::string_view s, size_t size) {
        w_.PutBytes(s.data(), s.size());
        w_.PutFill(0, size - s.size());
    }
    ByteWriter w_;
};

// The first n bytes of b (all of a shorter b).
inline Bytes Cut(const Bytes& b, size_t n) {
    return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(std::min(n, b.size())));
}

} // namespace tarnuk::testing
