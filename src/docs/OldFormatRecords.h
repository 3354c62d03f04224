#pragma once

// The byte layout that the old DOS-era files (.jwk symbol files, .jwc drawing files) share: the
// 200-byte header blocks and the fixed-size records of lines, arcs, points and texts. Numbers are
// little-endian; texts are in the system code page.
//
// The record readers take the values as stored in the file; a document that keeps its
// coordinates in other units converts them itself. A record cut short by the end of the file
// keeps the bytes that arrived over the record it is read into (missing bytes stay zero in a
// new record); the reader's state tells the caller that it was cut. The record loop takes no cut
// record: a file that ends inside a section that has begun is not whole.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "core/ByteIO.h"
#include "core/IoError.h"
#include "core/JwcTypes.h"
#include "platform/Memory.h"
#include "platform/Text.h"

namespace tarnuk {

inline constexpr size_t kJwcHeaderBlockSize = 200;
inline constexpr size_t kJwcLineRecordSize = 22;
inline constexpr size_t kJwcArcRecordSize = 32;
inline constexpr size_t kJwcTenRecordSize = 12;
inline constexpr size_t kJwcMojiRecordSize = 24;

// --- Single precision

// The single nearest to v, halves to even; beyond the single range an infinity of v's sign, as
// IEEE arithmetic rounds (spelled out: converting an out-of-range value is undefined in C++).
float ToSingle(double v);
float ToSingle(long double v);

// --- Fixed-point fields of the arc record

// The flattening as stored: h x 10000 in single precision, rounded half to even, its low 16 bits.
// A non-finite product gives 0 (it has no low bits); a finite product of 2^39 or more in
// magnitude is a multiple of 2^16 and gives 0 as well.
uint16_t JwcFlatteningField(float h);
// An angle as stored: degrees x 65536 in single precision, rounded half to even. A product
// beyond the signed 32-bit range is clamped to it; NaN gives 0.
int32_t JwcAngleField(float degrees);
// The stored values back: the integer over 10000 or 65536, in single precision.
float JwcFlatteningValue(uint16_t field);
float JwcAngleValue(int32_t field);

// --- Entity records, each read over the record given (start from a zero record)

void ReadJwcLineRecord(ByteReader& r, TEntJwcLine& e);
void ReadJwcArcRecord(ByteReader& r, TEntJwcArc2& e);
void ReadJwcTenRecord(ByteReader& r, TEntJwcTen& e);
// The four bytes at offset 16 go to `p` as one little-endian signed 32-bit value (in the .jwc
// file they are the offset and then the segment of the text's address, 16 bits each). `s` is
// left alone: the text lives in the pool.
void ReadJwcMojiRecord(ByteReader& r, TEntJwcMoji2& e);

// The entries to make for a header's `count` records of `recordSize` bytes when `room` bytes are
// left: the count (0 when negative), but never more records than the room holds, a last one cut
// short included. A damaged header so sizes nothing beyond the file.
inline size_t JwcRecordRoom(int32_t count, size_t recordSize, size_t room) {
    if (count <= 0) return 0;
    const size_t fits = room / recordSize + (room % recordSize != 0 ? 1 : 0);
    return static_cast<size_t>(count) < fits ? static_cast<size_t>(count) : fits;
}

// Gives `array` n zero records, in room advised as huge pages (platform/Memory.h).
template <class T>
void SizeAdvised(std::vector<T>& array, size_t n) {
    ReserveAdvised(array, n);
    array.resize(n);
}

// Reads up to `headerCount` records into `array` from entry 0, one more while `allowed()` gives
// true, counting each in `readCount`; the array grows when the header announced more than it
// was given room for, by records that arrived whole. A record the file ends before or inside
// raises EIoError; a cut record is not counted and its entry stays a zero record.
template <class T, class Read, class Allowed>
void ReadJwcRecords(ByteReader& r, std::vector<T>& array, int32_t headerCount, int32_t& readCount,
                    Read read, Allowed allowed) {
    // Every few records the bytes read so far go back (when the reader gives any back).
    constexpr size_t kReleaseStep = size_t{1} << 20;
    size_t released = r.Pos();
    for (int32_t i = 0; i < headerCount; ++i) {
        if (!allowed()) return;
        if (r.Pos() - released >= kReleaseStep) {
            r.ReleaseRead();
            released = r.Pos();
        }
        const size_t at = static_cast<size_t>(i);
        if (at < array.size()) {
            read(r, array[at]);
            if (r.RanShort()) {
                array[at] = T{};
                throw EIoError(kFileIoError);
            }
        } else {
            T e{};
            read(r, e);
            if (r.RanShort()) throw EIoError(kFileIoError);
            array.push_back(std::move(e));
        }
        ++readCount;
    }
}

// The writers validate the colour (1..6) and, for lines and arcs, the line type (1..9, 11..18)
// in the bytes written; the record itself is not changed.
void WriteJwcLineRecord(ByteWriter& w, TEntJwcLine e);
void WriteJwcArcRecord(ByteWriter& w, TEntJwcArc2 e);
void WriteJwcTenRecord(ByteWriter& w, TEntJwcTen e);
// `p` is written as given, the text type unchecked.
void WriteJwcMojiRecord(ByteWriter& w, const TEntJwcMoji2& e, int32_t p);

// --- Header blocks

// Reads one 200-byte header block into `block`, zero-filled first so that a block cut short by
// the end of the file reads as zeros. Raises EIoError ("File I/O Error") when no byte arrives;
// false when the block is cut short. The first block's fields are taken as far as they arrived
// before the read fails; a value block cut short is not taken at all.
bool ReadJwcHeaderBlock(ByteReader& r, std::span<uint8_t, kJwcHeaderBlockSize> block);
// ReadJwcHeaderBlock that also raises EIoError for a block cut short.
void ReadWholeJwcHeaderBlock(ByteReader& r, std::span<uint8_t, kJwcHeaderBlockSize> block);

// Block 1: the identification (bytes 0..39) and the two memo lines (40..71, 72..103), each up
// to its first zero byte, kept as read (control characters stay).
void ParseJwcFirstBlock(std::span<const uint8_t, kJwcHeaderBlockSize> block, Text& jwID,
                        Text& comment1, Text& comment2);
// Block 1: the three fields zero-filled, a double-byte character that would not fit left out,
// then 95 blanks and a line feed.
void WriteJwcFirstBlock(ByteWriter& w, const Text& jwID, const Text& comment1,
                        const Text& comment2);
// A value block: the text and a zero byte in 199 bytes filled with blanks beforehand (cut at
// 199 bytes), then a line feed.
void WriteJwcValueBlock(ByteWriter& w, const Text& values);

// Splits a value block's text at commas into para[0 .. count - 1], which becomes exactly count
// entries: every entry first "0", then the pieces in order; the whole rest goes into an entry
// when no comma is left; splitting ends after count entries or when nothing follows a comma.
// Pieces are not trimmed.
void SplitJwcParaText(const Text& text, int32_t count, std::vector<Text>& para);

// --- Texts

// A text as the writers store it: without control characters, and "^@BM%temp%..." as
// "^@BM...".
Text PrepareJwcText(const Text& text);

// Reads the string pool of `size` bytes that follows the records (raises "File I/O Error",
// leaving every text as it was, when the file ends before or inside it) and gives each of the first
// `count` texts the bytes from its address less `base` up to the next zero, control characters
// removed. An address outside the pool gives an empty text. Texts may share bytes; together they
// take no more than the pool plus 1 MiB, so that a small file cannot make every text a copy of the
// whole pool: from the text that would pass that on, the texts stay empty.
void ReadJwcTextPool(ByteReader& r, size_t size, std::vector<TEntJwcMoji2>& texts, int32_t count,
                     int64_t base);

} // namespace tarnuk
