/*
 * Converts drawing entities to and from the bytes of an MFC-style archive. A class tag tells which
 * kind of entity follows; the record then opens with an attribute block and goes on with its
 * fields in a fixed order, which the reading and writing functions must keep alike. The version
 * passed along decides which fields exist. Reading tolerates a record cut short in the middle but
 * raises EIoError when nothing of it arrives. The tag reader and tag writer number the classes as
 * they meet them, so one object has to see a stream's tags in order.
 */
#include "docs/ArchiveRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "core/IoError.h"
#include "core/TextUtil.h"

namespace tarnuk {

// ---- counts

bool ReadMfcCount(ByteReader& r, uint32_t& n) {
    // n is set only when the whole count has arrived; on false it keeps its former value.
    uint16_t word = 0;
    r.Get(word);
    if (r.RanShort()) return false;
    // The word 0xFFFF is no count but announces a DWORD: 70000 is stored as 0xFFFF followed by
    // 0x00011170.
    if (word != 0xFFFF) {
        n = word;
        return true;
    }
    uint32_t dword = 0;
    r.Get(dword);
    if (r.RanShort()) return false;
    n = dword;
    return true;
}

// 65534 takes two bytes and 65535 takes six, because the word 0xFFFF is the sign for the long
// form. n has to be zero or more, as the short form keeps only its low 16 bits.
void WriteMfcCount(ByteWriter& w, int32_t n) {
    if (n >= 0xFFFF) {
        w.Put<uint16_t>(0xFFFF);
        w.Put<uint32_t>(static_cast<uint32_t>(n));
    } else {
        w.Put<uint16_t>(static_cast<uint16_t>(n));
    }
}

// ---- strings

namespace {

// The length that follows a leading 0xFF byte: a WORD, or the WORD 0xFFFF and a DWORD. Missing
// bytes read as zero.
uint32_t ReadLongLength(ByteReader& r, uint16_t word) {
    // The word comes in as a parameter because the caller has already read it to look for the
    // UTF-16 marker.
    if (word != 0xFFFF) return word;
    return r.GetOr0<uint32_t>();
}

// The string's bytes as far as the file holds them; the reader notes a string cut short.
void DecodeAnsi(ByteReader& r, uint32_t n, Text& text) {
    // Only the k bytes at hand are decoded, but Skip gets the full n, which is how the reader
    // learns of the shortage.
    const size_t k = r.Look(n);
    AnsiBytesToText(std::span<const uint8_t>(r.Here(), k), text);
    r.Skip(n);
}

void DecodeUtf16(ByteReader& r, uint32_t units, Text& text) {
    // Widened before doubling, so that with a 64-bit size_t a large unit count does not wrap
    // around.
    const size_t n = static_cast<size_t>(units) * 2;
    const size_t k = r.Look(n);
    const std::span<const uint8_t> bytes(r.Here(), k);
    r.Skip(n);
    if (k % 2 == 0) return Utf16BytesToText(bytes, text);
    // A unit cut short by the end of the file keeps its delivered low byte; its high byte is zero.
    Bytes padded(bytes.begin(), bytes.end());
    // The bytes 41 00 42, for example, become 41 00 42 00 and decode as "AB".
    padded.push_back(0);
    Utf16BytesToText(padded, text);
}

// ReadMfcString into text, which is emptied first.
void ReadMfcStringInto(ByteReader& r, bool& mojiEncode, Text& text) {
    // Values 0 to 254 are the length itself. At the end of the file the byte reads as 0 and the
    // result is an empty string.
    const uint8_t b = r.GetOr0<uint8_t>();
    if (b != 0xFF) return DecodeAnsi(r, b, text);
    const uint16_t word = r.GetOr0<uint16_t>();
    if (word != 0xFFFE) return DecodeAnsi(r, ReadLongLength(r, word), text);
    // The flag is only ever set here, never cleared, so one flag passed through many reads tells
    // whether any string was UTF-16.
    mojiEncode = true;
    // After the marker a second length follows in the same byte, WORD, DWORD scheme, now counted
    // in 16-bit units. FF FE FF 02 41 00 42 00 is thus "AB".
    const uint8_t c = r.GetOr0<uint8_t>();
    uint32_t n = c;
    if (c == 0xFF) n = ReadLongLength(r, r.GetOr0<uint16_t>());
    DecodeUtf16(r, n, text);
}

// The inverse of the length reading above: 254 is written as FE, 300 as FF 2C 01, and 65534
// already takes the seven-byte form.
void PutLength(ByteWriter& w, size_t n) {
    if (n < 0xFF) {
        w.Put<uint8_t>(static_cast<uint8_t>(n));
    } else if (n < 0xFFFE) {
        w.Put<uint8_t>(0xFF);
        w.Put<uint16_t>(static_cast<uint16_t>(n));
    } else {
        // The long form: a WORD of 0xFFFE would be the UTF-16 marker and 0xFFFF cannot carry more.
        w.Put<uint8_t>(0xFF);
        w.Put<uint16_t>(0xFFFF);
        w.Put<uint32_t>(static_cast<uint32_t>(n));
    }
}

} // namespace

// Returns the text as decoded, control characters included; the entity records use
// ReadMfcStringClean instead.
Text ReadMfcString(ByteReader& r, bool& mojiEncode) {
    Text text;
    ReadMfcStringInto(r, mojiEncode, text);
    return text;
}

Text ReadMfcStringClean(ByteReader& r, bool& mojiEncode) {
    // Decoded into one buffer per thread; the text kept is the one copy StripControls makes.
    thread_local Text decoded;
    ReadMfcStringInto(r, mojiEncode, decoded);
    return StripControls(decoded);
}

// The FileOutOptUnicode bit chooses between marked UTF-16 and code-page bytes. ReadMfcString tells
// the two apart by the marker, so files may mix them.
void WriteMfcString(ByteWriter& w, const Text& text, int32_t fileOutOpt) {
    if (fileOutOpt & FileOutOptUnicode) {
        w.Put<uint8_t>(0xFF);
        w.Put<uint16_t>(0xFFFE);
        // The length counts units, not bytes, as DecodeUtf16 expects.
        PutLength(w, text.size());
        // The units as they stand: the host is little-endian, as the file is.
        w.PutBytes(text.data(), text.size() * sizeof(char16_t));
        return;
    }
    // One buffer for the code-page bytes of every string this thread writes.
    thread_local Bytes bytes;
    TextToAnsiBytes(text, bytes);
    // The code-page form ends at the first zero byte, while the UTF-16 form above writes the whole
    // text. An empty buffer is kept away from memchr, since its data pointer may be null.
    const void* zero = bytes.empty() ? nullptr : std::memchr(bytes.data(), 0, bytes.size());
    const size_t n =
        zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - bytes.data()) : bytes.size();
    // The length is taken after the conversion, because one character can become more than one
    // byte.
    PutLength(w, n);
    w.PutBytes(bytes.data(), n);
}

// ---- class tags

void WriteMfcClassRef(ByteWriter& w, int32_t i) {
    // Index 5 is written as the word 0x8005. Index 0x7FFF can't be, as adding 0x8000 would give
    // 0xFFFF, the mark of a new class; from there on the word 0x7FFF and a DWORD with its high bit
    // set are used.
    if (i >= 0x7FFF) {
        w.Put<uint16_t>(0x7FFF);
        w.Put<uint32_t>(static_cast<uint32_t>(i) + 0x80000000u);
    } else {
        w.Put<uint16_t>(static_cast<uint16_t>(i + 0x8000));
    }
}

// Writes the mark 0xFFFF, the version, the name's length and then the name without a terminator.
// Each character is narrowed to one byte, so class names have to be ASCII.
void WriteMfcNewClass(ByteWriter& w, int32_t version, const char16_t* className) {
    const size_t len = std::char_traits<char16_t>::length(className);
    w.Put<uint16_t>(0xFFFF);
    w.Put<uint16_t>(static_cast<uint16_t>(version & 0xFFFF));
    w.Put<uint16_t>(static_cast<uint16_t>(len));
    for (size_t i = 0; i < len; ++i)
        w.Put<uint8_t>(static_cast<uint8_t>(className[i]));
}

// Compares exactly, letter case included. The lengths are compared first, so a name that only
// begins like a known one does not match, and name needs no terminator. 0 means that no kind fits.
int32_t JwwKindOfClassName(const uint8_t* name, size_t len) {
    for (int32_t kind = EntTypeLine; kind <= EntTypeBlock; ++kind) {
        const char16_t* cls = JwwClassName(kind);
        const size_t n = std::char_traits<char16_t>::length(cls);
        if (n != len) continue;
        size_t i = 0;
        while (i < n && name[i] == cls[i])
            ++i;
        if (i == n) return kind;
    }
    return 0;
}

namespace {

// Class names longer than this cannot be any of the stream's classes.
constexpr size_t kClassNameBuffer = 2047;

// Raises on a missing byte instead of reading zero, since a tag cut short could pass for a valid
// reference.
uint16_t ReadTagWord(ByteReader& r) {
    uint16_t v = 0;
    r.Get(v);
    if (r.RanShort()) throw EIoError(kFileIoError);
    return v;
}

} // namespace

// introduced_ is tested too, so that a remembered_ entry not yet set can't match by chance. An
// index that belongs to no entity class, such as one taken by a block definition's class, gives 0.
int32_t TArchiveTagReader::KindOfIndex(int64_t index) const {
    int32_t kind = 0;
    for (int32_t k = EntTypeLine; k <= EntTypeBlock; ++k)
        if (introduced_[k] && remembered_[k] == index) kind = k;
    return kind;
}

// Returns the kind of the entity that follows. A new class is remembered under the current running
// index; a reference is looked up among those remembered, and an unknown one gives 0 for the
// caller to deal with.
int32_t TArchiveTagReader::ReadEntityTag(ByteReader& r) {
    const uint16_t word = ReadTagWord(r);
    if (word == 0xFFFF) {
        ReadTagWord(r); // schema: the writer's version, not used
        const uint16_t len = ReadTagWord(r);
        if (len > kClassNameBuffer) throw EIoError(kFileIoError);
        // Look brings the bytes within reach before Here is taken. The name may be compared only
        // after the RanShort test, as fewer than len bytes could be there.
        r.Look(len);
        const uint8_t* name = r.Here();
        r.Skip(len);
        if (r.RanShort()) throw EIoError(kFileIoError);
        const int32_t kind = JwwKindOfClassName(name, len);
        // Without a known class the layout and length of the record are unknown, so reading can't
        // go on behind it.
        if (kind == 0) throw EIoError(kFileIoError);
        // When a class is introduced a second time, the newer index replaces the older one.
        remembered_[kind] = running_;
        introduced_[kind] = true;
        ++running_;
        return kind;
    }
    int64_t index;
    if (word == 0x7FFF) {
        uint32_t d = 0;
        r.Get(d);
        if (r.RanShort()) throw EIoError(kFileIoError);
        // Accepts the index with or without the high bit: 0x80000005 and 5 both give 5.
        index = d >= 0x80000000u ? static_cast<int64_t>(d - 0x80000000u) : static_cast<int64_t>(d);
    } else {
        // 0x8005 gives 5, while a word below 0x8000 gives a negative index.
        index = static_cast<int64_t>(word) - 0x8000;
    }
    return KindOfIndex(index);
}

// Passes over the tag without checking the class name, and missing bytes raise nothing here. A new
// class still moves running_ on, otherwise later entity references would be off by one.
void TArchiveTagReader::ReadBlockDefTag(ByteReader& r) {
    const uint16_t word = r.GetOr0<uint16_t>();
    if (word == 0xFFFF) {
        r.GetOr0<uint16_t>();
        const uint16_t len = r.GetOr0<uint16_t>();
        r.Skip(len);
        ++running_;
    } else if (word == 0x7FFF) {
        r.GetOr0<uint32_t>();
    }
}

// The first entity of a kind introduces its class, later ones refer to it. An index of 0 means not
// yet written, so running_ has to start above 0.
void TArchiveTagWriter::WriteTag(ByteWriter& w, int32_t kind) {
    if (classIndex_[kind] != 0) {
        WriteMfcClassRef(w, static_cast<int32_t>(classIndex_[kind]));
        return;
    }
    WriteMfcNewClass(w, version_, JwwClassName(kind));
    classIndex_[kind] = running_++;
}

// ---- attribute block

namespace {

// The attribute block opens every record. A record of which no byte arrives fails (the file ended
// before it); one cut short after that keeps what arrived.
constexpr bool kOpensRecord = true;

// Reads the attribute fields over att: 15 bytes from 351, else 13 bytes without the pen width.
// A block that opens a record raises EIoError when its first field gets no byte, before any field
// is touched.
void GetAttr(ByteReader& r, int32_t ver, TEntJwwAttr& att, bool opensRecord = false) {
    const bool width = ver >= kVerPenWidth;
    const size_t size = width ? 15 : 13;
    if (r.Look(size) >= size) {
        // All of the block is there: its fields are taken from the bytes in one piece.
        const uint8_t* p = r.Here();
        // The fields are packed without gaps, so the pen colour starts at the odd offset 5; memcpy
        // reads it without regard to alignment.
        std::memcpy(&att.lGroup, p, 4);
        att.nPenStyle = p[4];
        std::memcpy(&att.nPenColor, p + 5, 2);
        // The pen width moves what follows: the layer stands at offset 9 with it and at 7 without.
        size_t at = 7;
        if (width) {
            std::memcpy(&att.nPenWidth, p + at, 2);
            at += 2;
        } else {
            att.nPenWidth = 0;
        }
        std::memcpy(&att.nLayer, p + at, 2);
        std::memcpy(&att.nGLayer, p + at + 2, 2);
        std::memcpy(&att.sFlg, p + at + 4, 2);
        r.Skip(size);
        return;
    }
    // Fewer bytes than the block needs are left, so the fields are read singly to keep whatever
    // arrives. Their order must match the offsets used above.
    r.Get(att.lGroup);
    // Tested after the first field only, so a block of which even one byte arrived is carried on
    // with.
    if (opensRecord && r.RanDry()) throw EIoError(kFileIoError);
    r.Get(att.nPenStyle);
    r.Get(att.nPenColor);
    if (ver >= kVerPenWidth)
        r.Get(att.nPenWidth);
    else
        att.nPenWidth = 0;
    r.Get(att.nLayer);
    r.Get(att.nGLayer);
    r.Get(att.sFlg);
}

// Turns the styles from 31 up into ones that versions before kVerSxf can hold: 33 becomes map[2],
// which is 3, and 46 to 62 become the default. All others pass unchanged.
uint8_t DowngradePenStyle(uint8_t s) {
    static constexpr uint8_t map[15] = {1, 4, 3, 6, 8, 8, 2, 5, 7, 6, 6, 8, 8, 17, 17}; // 31..45
    if (s >= 31 && s <= 45) return map[s - 31];
    if (s >= 46 && s <= 62) return static_cast<uint8_t>(JwwDefLtype);
    return s;
}

// Colour 104, for example, becomes map[3], which is 6. The range 117 to 356 has no table and takes
// the default colour.
uint16_t DowngradePenColor(uint16_t c) {
    static constexpr uint16_t map[16] = {2, 8, 3, 6, 4, 5, 1, 2,
                                         5, 8, 4, 3, 6, 5, 2, 2}; // 101..116
    if (c >= 101 && c <= 116) return map[c - 101];
    if (c >= 117 && c <= 356) return static_cast<uint16_t>(JwwDefColor);
    return c;
}

bool LineStyleOk(uint8_t s) {
    return (s >= 1 && s <= 9) || (s >= 11 && s <= 19) || (s >= 31 && s <= 62);
}
// Colour 10 is not accepted here because only solids may have it; WriteEntAttr makes that
// exception itself.
bool PenColorOk(uint16_t c) {
    return (c >= 1 && c <= 9) || (c >= 101 && c <= 356);
}

} // namespace

// Raises nothing when the file ends, as the block is not treated as the opening of a record.
TEntJwwAttr ReadEntAttr(ByteReader& r, int32_t ver) {
    TEntJwwAttr att;
    GetAttr(r, ver, att);
    return att;
}

// att is a copy, so the corrections reach the file but not the caller's entity. The range tests on
// kind depend on the numeric order of the EntType constants.
void WriteEntAttr(ByteWriter& w, int32_t ver, TEntJwwAttr att, int32_t kind) {
    // The downgrade comes before the checks below, so its results are checked as well.
    if (ver < kVerSxf) {
        if (kind == EntTypeLine || kind == EntTypeEnko)
            att.nPenStyle = DowngradePenStyle(att.nPenStyle);
        if (kind >= EntTypeLine && kind <= EntTypeSolid)
            att.nPenColor = DowngradePenColor(att.nPenColor);
    }
    switch (kind) {
    case EntTypeLine:
    case EntTypeEnko:
        if (!LineStyleOk(att.nPenStyle)) att.nPenStyle = static_cast<uint8_t>(JwwDefLtype);
        break;
    case EntTypeTen:
        // Style 100 marks a point followed by marker fields. It has to survive here, because
        // WriteEntTen decides by the entity's own style whether to write them.
        if (att.nPenStyle != 1 && att.nPenStyle != 100) att.nPenStyle = 1;
        break;
    case EntTypeMoji:
        if (att.nPenStyle < 1 || att.nPenStyle > 9) att.nPenStyle = 1;
        break;
    default:
        break;
    }
    if (kind >= EntTypeLine && kind <= EntTypeSunpo) {
        if (!PenColorOk(att.nPenColor)) att.nPenColor = static_cast<uint16_t>(JwwDefColor);
    } else if (kind == EntTypeSolid) {
        // For a solid, colour 10 means that a Color value follows the record, so it must not be
        // replaced by the default.
        if (!PenColorOk(att.nPenColor) && att.nPenColor != 10)
            att.nPenColor = static_cast<uint16_t>(JwwDefColor);
    }
    if (att.nLayer > 15) att.nLayer = 0;
    if (att.nGLayer > 15) att.nGLayer = 0;
    if (att.nPenWidth > 30000) att.nPenWidth = 0;

    // Laid out here and written in one piece: 15 bytes, or 13 without the pen width.
    uint8_t raw[15];
    size_t n = 0;
    // Each value takes as many bytes as its type has, so the field types set the layout: 4 + 1 + 2
    // + 2 + 2 + 2 + 2 = 15.
    const auto put = [&](auto v) {
        std::memcpy(raw + n, &v, sizeof v);
        n += sizeof v;
    };
    put(att.lGroup);
    put(att.nPenStyle);
    put(att.nPenColor);
    if (ver >= kVerPenWidth) put(att.nPenWidth);
    put(att.nLayer);
    put(att.nGLayer);
    put(att.sFlg);
    w.PutBytes(raw, n);
}

void CopyEntAttr(const TEntJwwAttr& source, TEntJwwAttr& destination) {
    destination = source;
}

// ---- entity records: reading

namespace {

// Also reads the lines inside a dimension; there opensRecord stays false and a missing line raises
// nothing.
void GetLineBody(ByteReader& r, int32_t ver, TEntJwwLine& e, bool opensRecord = false) {
    GetAttr(r, ver, e.att, opensRecord);
    r.Get(e.start_x);
    r.Get(e.start_y);
    r.Get(e.end_x);
    r.Get(e.end_y);
}

void GetTenFixed(ByteReader& r, int32_t ver, TEntJwwTen& e, bool opensRecord = false) {
    GetAttr(r, ver, e.att, opensRecord);
    r.Get(e.start_x);
    r.Get(e.start_y);
    r.Get(e.bKariten);
}

// The marker fields follow only a marker point; otherwise they take fixed values.
void GetTenExtras(ByteReader& r, TEntJwwTen& e, double plainScale) {
    if (e.att.nPenStyle == 100) {
        r.Get(e.nCode);
        r.Get(e.radKaitenKaku);
        r.Get(e.dBairitsu);
    } else {
        e.nCode = 0;
        e.radKaitenKaku = 0.0;
        e.dBairitsu = plainScale;
    }
}

void GetMoji(ByteReader& r, int32_t ver, TEntJwwMoji& e, bool& mojiEncode) {
    GetAttr(r, ver, e.att, kOpensRecord);
    r.Get(e.start_x);
    r.Get(e.start_y);
    r.Get(e.end_x);
    r.Get(e.end_y);
    r.Get(e.nMojiShu);
    r.Get(e.dSizeX);
    r.Get(e.dSizeY);
    r.Get(e.dKankaku);
    r.Get(e.degKakudo);
    e.strFontName = ReadMfcStringClean(r, mojiEncode);
    e.str = ReadMfcStringClean(r, mojiEncode);
    // A size or spacing that is infinite or not a number is replaced after reading, so that later
    // calculations do not spread it.
    if (!std::isfinite(e.dSizeX)) e.dSizeX = 3.0;
    if (!std::isfinite(e.dSizeY)) e.dSizeY = 3.0;
    if (!std::isfinite(e.dKankaku)) e.dKankaku = 0.0;
}

} // namespace

void ReadEntLine(ByteReader& r, int32_t ver, TEntJwwLine& e) {
    GetLineBody(r, ver, e, kOpensRecord);
}

void ReadEntEnko(ByteReader& r, int32_t ver, TEntJwwEnko& e) {
    GetAttr(r, ver, e.att, kOpensRecord);
    r.Get(e.start_x);
    r.Get(e.start_y);
    r.Get(e.dHankei);
    r.Get(e.radKaishiKaku);
    r.Get(e.radEnkoKaku);
    r.Get(e.radKatamukiKaku);
    r.Get(e.dHenpeiRitsu);
    r.Get(e.bZenEnFlg);
}

// A point that is no marker gets the scale 0 inside a block definition and 1 elsewhere.
void ReadEntTen(ByteReader& r, int32_t ver, TEntJwwTen& e, bool inBlockDef) {
    GetTenFixed(r, ver, e, kOpensRecord);
    GetTenExtras(r, e, inBlockDef ? 0.0 : 1.0);
}

void ReadEntMoji(ByteReader& r, int32_t ver, TEntJwwMoji& e, bool& mojiEncode) {
    GetMoji(r, ver, e, mojiEncode);
}

// The dimension's own attributes and main line are read without a check; if the file ends there,
// it is the text's attribute block that raises.
void ReadEntSunpo(ByteReader& r, int32_t ver, TEntJwwSunpo& e, bool& mojiEncode) {
    e.att = ReadEntAttr(r, ver);
    GetLineBody(r, ver, e.Sen);
    GetMoji(r, ver, e.Moji, mojiEncode);
    if (ver >= kVerSxf) {
        r.Get(e.bSxfMode);
        GetLineBody(r, ver, e.Ho1);
        GetLineBody(r, ver, e.Ho2);
        TEntJwwTen* points[4] = {&e.Te1, &e.Te2, &e.Kt1, &e.Kt2};
        for (int i = 0; i < 4; ++i) {
            // Of the points only the last is checked, as the text is.
            GetTenFixed(r, ver, *points[i], i == 3);
            GetTenExtras(r, *points[i], 0.0);
        }
        return;
    }
    // Older files lack the two extra lines and four points. They are given the dimension's
    // attributes and zeros, so that no values from an earlier use of e remain, and style 0 keeps
    // the points from being taken for markers.
    e.bSxfMode = 0;
    for (TEntJwwLine* l : {&e.Ho1, &e.Ho2}) {
        CopyEntAttr(e.att, l->att);
        l->start_x = l->start_y = l->end_x = l->end_y = 0;
    }
    for (TEntJwwTen* t : {&e.Te1, &e.Te2, &e.Kt1, &e.Kt2}) {
        CopyEntAttr(e.att, t->att);
        t->att.nPenStyle = 0;
        t->start_x = t->start_y = 0;
        t->bKariten = 0;
        t->nCode = 0;
        t->radKaitenKaku = 0;
        t->dBairitsu = 0;
    }
}

void ReadEntSolid(ByteReader& r, int32_t ver, TEntJwwSolid& e) {
    GetAttr(r, ver, e.att, kOpensRecord);
    r.Get(e.start_x);
    r.Get(e.start_y);
    r.Get(e.end_x);
    r.Get(e.end_y);
    r.Get(e.DPoint2_x);
    r.Get(e.DPoint2_y);
    r.Get(e.DPoint3_x);
    r.Get(e.DPoint3_y);
    if (e.att.nPenColor == 10)
        r.Get(e.Color);
    else
        e.Color = 0;
}

void ReadEntBlock(ByteReader& r, int32_t ver, TEntJwwBlock& e) {
    GetAttr(r, ver, e.att, kOpensRecord);
    r.Get(e.DPKijunTen_x);
    r.Get(e.DPKijunTen_y);
    r.Get(e.dBairitsuX);
    r.Get(e.dBairitsuY);
    r.Get(e.radKaitenKaku);
    r.Get(e.nNumber);
}

// Reads only the head of a definition. k is the definition's position and is needed just for the
// replacement time below.
void ReadBlockDefHead(ByteReader& r, int32_t ver, TEntJwwBlockDef& d, uint32_t k,
                      bool& mojiEncode) {
    GetAttr(r, ver, d.att, kOpensRecord);
    r.Get(d.nNumber);
    r.Get(d.bRefferd);
    r.Get(d.dtime);
    // A time with the high bit set is followed by 8 more bytes; the position stands in for it.
    if (d.dtime >= 0x80000000u) {
        // These bytes have to be passed before the name, or the name's length would be taken from
        // them.
        r.Skip(8);
        d.dtime = k;
    }
    d.strName = ReadMfcStringClean(r, mojiEncode);
}

// ---- entity records: writing

void WriteEntLine(ByteWriter& w, int32_t ver, const TEntJwwLine& e) {
    WriteEntAttr(w, ver, e.att, EntTypeLine);
    w.Put(e.start_x);
    w.Put(e.start_y);
    w.Put(e.end_x);
    w.Put(e.end_y);
}

void WriteEntEnko(ByteWriter& w, int32_t ver, const TEntJwwEnko& e) {
    WriteEntAttr(w, ver, e.att, EntTypeEnko);
    w.Put(e.start_x);
    w.Put(e.start_y);
    w.Put(e.dHankei);
    w.Put(e.radKaishiKaku);
    w.Put(e.radEnkoKaku);
    w.Put(e.radKatamukiKaku);
    w.Put(e.dHenpeiRitsu);
    w.Put(e.bZenEnFlg);
}

// The bKariten field is written from the kariten argument and not from e, so the caller decides
// its value.
void WriteEntTen(ByteWriter& w, int32_t ver, const TEntJwwTen& e, uint32_t kariten) {
    WriteEntAttr(w, ver, e.att, EntTypeTen);
    w.Put(e.start_x);
    w.Put(e.start_y);
    w.Put(kariten);
    if (e.att.nPenStyle == 100) {
        w.Put(e.nCode);
        w.Put(e.radKaitenKaku);
        w.Put(e.dBairitsu);
    }
}

// Stops before the strings: the caller has to add the font name and then the text, in the order
// GetMoji reads them. The sizes come from the arguments, not from e.
void WriteEntMojiFixed(ByteWriter& w, int32_t ver, const TEntJwwMoji& e, double sizeX,
                       double sizeY) {
    WriteEntAttr(w, ver, e.att, EntTypeMoji);
    w.Put(e.start_x);
    w.Put(e.start_y);
    w.Put(e.end_x);
    w.Put(e.end_y);
    w.Put(e.nMojiShu);
    w.Put(sizeX);
    w.Put(sizeY);
    w.Put(e.dKankaku);
    w.Put(e.degKakudo);
}

void WriteEntSolid(ByteWriter& w, int32_t ver, const TEntJwwSolid& e) {
    WriteEntAttr(w, ver, e.att, EntTypeSolid);
    w.Put(e.start_x);
    w.Put(e.start_y);
    w.Put(e.end_x);
    w.Put(e.end_y);
    w.Put(e.DPoint2_x);
    w.Put(e.DPoint2_y);
    w.Put(e.DPoint3_x);
    w.Put(e.DPoint3_y);
    // Matches the condition in ReadEntSolid; writing the field for another colour would shift all
    // that follows.
    if (e.att.nPenColor == 10) w.Put(e.Color);
}

// The definition number comes from the caller and takes the place of e.nNumber.
void WriteEntBlock(ByteWriter& w, int32_t ver, const TEntJwwBlock& e, uint32_t number) {
    WriteEntAttr(w, ver, e.att, EntTypeBlock);
    w.Put(e.DPKijunTen_x);
    w.Put(e.DPKijunTen_y);
    w.Put(e.dBairitsuX);
    w.Put(e.dBairitsuY);
    w.Put(e.radKaitenKaku);
    w.Put(number);
}

} // namespace tarnuk
