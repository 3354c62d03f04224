/*
 * Moves the old-format records, header blocks and text pool between a byte stream and the
 * entities, one field at a time in stored order. The record readers do not test for the end of the
 * file: the caller asks the reader's state after each record, while the block and pool functions
 * ask it themselves and throw. Texts take two passes: the records bring only an address in p, and
 * ReadJwcTextPool later turns it into s, so the text records must be in place first. Arc
 * flattening and angles pass through fixed-point fields and come back rounded to their steps.
 */
#include "docs/OldFormatRecords.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "core/BoundedCount.h"
#include "core/ImageText.h"
#include "core/IoError.h"
#include "core/TextUtil.h"

namespace tarnuk {

// The overflow limit below and the rounding in the fixed-point fields rely on IEEE formats, so a
// platform without them fails to build.
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559);

namespace {

// FLT_MAX plus half its last place: from here on rounding to single overflows (the tie goes to
// the even neighbour, 2^128).
constexpr double kSingleOverflow = 0x1.ffffffp+127;

constexpr size_t kIdSize = 40;
constexpr size_t kCommentSize = 32;
constexpr size_t kComment1At = 40;
constexpr size_t kComment2At = 72;
// Fills the block up to its line feed: 40 + 32 + 32 + 95 + 1 = 200 bytes.
constexpr size_t kFillerBlanks = 95;
constexpr int32_t kValueTextSize = 199;

// One body serves double and long double. NaN and infinities fail the isfinite test and reach the
// plain cast, which is defined for them as it is for values within FLT_MAX.
template <class T>
float NarrowToSingle(T v) {
    if (std::isfinite(v) && std::fabs(v) > static_cast<T>(FLT_MAX)) {
        // Just above FLT_MAX the nearest single is still FLT_MAX; from kSingleOverflow on it is
        // infinity, so 3.5e38 gives infinity.
        const float limit = std::fabs(v) >= static_cast<T>(kSingleOverflow)
                                ? std::numeric_limits<float>::infinity()
                                : FLT_MAX;
        return v < 0 ? -limit : limit;
    }
    return static_cast<float>(v);
}

} // namespace

float ToSingle(double v) {
    return NarrowToSingle(v);
}

float ToSingle(long double v) {
    return NarrowToSingle(v);
}

// Only the low 16 bits survive: 0.5 gives 5000, but 7 gives 70000 - 65536 = 4464. The range test
// comes before the cast because the whole number must fit 64 bits.
uint16_t JwcFlatteningField(float h) {
    const float product = h * 10000.0f;
    if (!std::isfinite(product) || std::fabs(product) >= 0x1p39f) return 0;
    const auto whole = static_cast<int64_t>(std::nearbyint(product));
    return static_cast<uint16_t>(static_cast<uint64_t>(whole) & 0xFFFFu);
}

int32_t JwcAngleField(float degrees) {
    const float product = degrees * 65536.0f;
    if (std::isnan(product)) return 0;
    const float whole = std::nearbyint(product);
    // The tests differ because -2^31 fits the field and 2^31 does not: 90 degrees gives 5898240,
    // 32768 degrees is clamped, -32768 is stored exactly.
    if (whole >= 0x1p31f) return std::numeric_limits<int32_t>::max();
    if (whole < -0x1p31f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(whole);
}

float JwcFlatteningValue(uint16_t field) {
    return static_cast<float>(field) / 10000.0f;
}

// A single holds 24 significant bits, so beyond 256 degrees (2^24 / 65536) the lowest bits of the
// field can be rounded away.
float JwcAngleValue(int32_t field) {
    return static_cast<float>(field) / 65536.0f;
}

// ---- records

void ReadJwcLineRecord(ByteReader& r, TEntJwcLine& e) {
    r.Get(e.x1);
    for (float* v : {&e.y1, &e.x2, &e.y2})
        r.Get(*v);
    for (uint8_t* b : {&e.typ, &e.col, &e.lay, &e.flg1, &e.flg2, &e.flg3})
        r.Get(*b);
}

void ReadJwcArcRecord(ByteReader& r, TEntJwcArc2& e) {
    // Zero at the start, so that the conversions below have defined input when the file ends
    // inside the record.
    uint16_t h = 0;
    int32_t st = 0, et = 0, tt = 0;
    r.Get(e.x);
    for (float* v : {&e.y, &e.r})
        r.Get(*v);
    r.Get(h);
    for (int32_t* v : {&st, &et, &tt})
        r.Get(*v);
    for (uint8_t* b : {&e.typ, &e.col, &e.lay, &e.flg1, &e.flg2, &e.flg3})
        r.Get(*b);
    e.h = JwcFlatteningValue(h);
    e.st = JwcAngleValue(st);
    e.et = JwcAngleValue(et);
    e.tt = JwcAngleValue(tt);
}

void ReadJwcTenRecord(ByteReader& r, TEntJwcTen& e) {
    r.Get(e.x);
    r.Get(e.y);
    // Points store the layer before the colour, the reverse of lines and arcs.
    for (uint8_t* b : {&e.lay, &e.col, &e.flg1, &e.flg2})
        r.Get(*b);
}

void ReadJwcMojiRecord(ByteReader& r, TEntJwcMoji2& e) {
    r.Get(e.x1);
    for (float* v : {&e.y1, &e.x2, &e.y2})
        r.Get(*v);
    r.Get(e.p);
    for (uint8_t* b : {&e.no, &e.lay, &e.flg1, &e.flg2})
        r.Get(*b);
}

void WriteJwcLineRecord(ByteWriter& w, TEntJwcLine e) {
    // Must run before the bytes go out; it works on the by-value copy. The arguments are colour,
    // then line type, though the file has the line type first.
    CheckJwcColorLtype(e.col, e.typ);
    for (float v : {e.x1, e.y1, e.x2, e.y2})
        w.Put(v);
    for (uint8_t b : {e.typ, e.col, e.lay, e.flg1, e.flg2, e.flg3})
        w.Put(b);
}

void WriteJwcArcRecord(ByteWriter& w, TEntJwcArc2 e) {
    CheckJwcColorLtype(e.col, e.typ);
    w.Put(e.x);
    w.Put(e.y);
    w.Put(e.r);
    w.Put(JwcFlatteningField(e.h));
    w.Put(JwcAngleField(e.st));
    w.Put(JwcAngleField(e.et));
    w.Put(JwcAngleField(e.tt));
    for (uint8_t b : {e.typ, e.col, e.lay, e.flg1, e.flg2, e.flg3})
        w.Put(b);
}

void WriteJwcTenRecord(ByteWriter& w, TEntJwcTen e) {
    CheckJwcColor(e.col);
    w.Put(e.x);
    w.Put(e.y);
    for (uint8_t b : {e.lay, e.col, e.flg1, e.flg2})
        w.Put(b);
}

// The address comes from the caller and not from e.p, so the pool can be laid out anew without
// touching the records.
void WriteJwcMojiRecord(ByteWriter& w, const TEntJwcMoji2& e, int32_t p) {
    for (float v : {e.x1, e.y1, e.x2, e.y2})
        w.Put(v);
    w.Put(p);
    for (uint8_t b : {e.no, e.lay, e.flg1, e.flg2})
        w.Put(b);
}

// ---- header blocks

bool ReadJwcHeaderBlock(ByteReader& r, std::span<uint8_t, kJwcHeaderBlockSize> block) {
    std::fill(block.begin(), block.end(), uint8_t{0});
    r.GetBytes(block.data(), block.size());
    if (r.RanDry()) throw EIoError(kFileIoError);
    return !r.RanShort();
}

void ReadWholeJwcHeaderBlock(ByteReader& r, std::span<uint8_t, kJwcHeaderBlockSize> block) {
    if (!ReadJwcHeaderBlock(r, block)) throw EIoError(kFileIoError);
}

void ParseJwcFirstBlock(std::span<const uint8_t, kJwcHeaderBlockSize> block, Text& jwID,
                        Text& comment1, Text& comment2) {
    jwID = AnsiBytesToText(block.subspan(0, kIdSize));
    comment1 = AnsiBytesToText(block.subspan(kComment1At, kCommentSize));
    comment2 = AnsiBytesToText(block.subspan(kComment2At, kCommentSize));
}

void WriteJwcFirstBlock(ByteWriter& w, const Text& jwID, const Text& comment1,
                        const Text& comment2) {
    uint8_t field[kIdSize];
    TextToAnsiField(jwID, kIdSize, field);
    w.PutBytes(field, kIdSize);
    for (const Text* c : {&comment1, &comment2}) {
        // The 40-byte buffer is reused, so the span limits the fill to the 32 bytes that are then
        // written.
        TextToAnsiField(*c, kCommentSize, std::span<uint8_t>(field, kCommentSize));
        w.PutBytes(field, kCommentSize);
    }
    w.PutFill(0x20, kFillerBlanks);
    w.Put<uint8_t>(0x0A);
}

void WriteJwcValueBlock(ByteWriter& w, const Text& values) {
    uint8_t field[kValueTextSize];
    // The zero byte is part of the text handed over, so the blanks follow it: "1,2" becomes 3
    // bytes, a zero and 195 blanks.
    TextToAnsiFieldBlank(values + u'\0', kValueTextSize, field);
    w.PutBytes(field, kValueTextSize);
    w.Put<uint8_t>(0x0A);
}

// With count 4, "5,,7" gives "5", "", "7", "0". With count 2, "1,2,3" gives "1", "2" and the rest
// is dropped.
void SplitJwcParaText(const Text& text, int32_t count, std::vector<Text>& para) {
    para.assign(static_cast<size_t>(std::max(count, 0)), u"0");
    size_t from = 0;
    for (size_t i = 0; i < para.size(); ++i) {
        const size_t comma = text.find(u',', from);
        // An empty text also ends here, which makes the first entry empty instead of "0".
        if (comma == Text::npos) {
            para[i] = text.substr(from);
            return;
        }
        para[i] = text.substr(from, comma - from);
        from = comma + 1;
        // Without this a trailing comma would turn the next entry from "0" into an empty text.
        if (from >= text.size()) return;
    }
}

Text PrepareJwcText(const Text& text) {
    Text s = StripControls(text);
    return CutTempMark(s);
}

void ReadJwcTextPool(ByteReader& r, size_t size, std::vector<TEntJwcMoji2>& texts, int32_t count,
                     int64_t base) {
    constexpr size_t kSharedTextRoom = size_t{1} << 20;
    // The pool is viewed in place, so its start must be taken before Skip moves the reader on.
    const size_t delivered = r.Look(size);
    const std::span<const uint8_t> pool(r.Here(), delivered);
    r.Skip(size);
    // A pool of no bytes fails as well as one the file ends inside: a pool is read only where
    // the header gives it a size.
    if (size == 0 || r.RanShort()) throw EIoError(kFileIoError);
    size_t left = delivered + kSharedTextRoom;
    const size_t n = BoundedCount(texts, count);
    for (size_t i = 0; i < n; ++i) {
        TEntJwcMoji2& m = texts[i];
        // Subtracted in 64 bits, since p and base can lie too far apart for 32.
        const int64_t at = int64_t{m.p} - base;
        if (at < 0 || static_cast<uint64_t>(at) >= delivered) continue;
        const std::span<const uint8_t> rest = pool.subspan(static_cast<size_t>(at));
        // One byte more than the allowance is enough to see that a text exceeds it: with 10 left,
        // a 50-byte text is scanned for 11 bytes, len is 11 and the loop ends. A text without a
        // zero byte runs to the end of the pool.
        const size_t look = std::min(rest.size(), left + 1);
        const size_t len = static_cast<size_t>(
            std::find(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(look), uint8_t{0}) -
            rest.begin());
        if (len > left) break;
        // Charged in pool bytes, before control characters are removed, and again for each text
        // that shares them.
        left -= len;
        m.s = StripControls(AnsiBytesToText(rest.first(len)));
    }
}

} // namespace tarnuk
