#pragma once

// The archive object stream shared by .jws, .jww and .jcf files: MFC CArchive counts, strings and
// class tags, the attribute block in its 13- and 15-byte forms, and the seven entity records and
// the block-definition record, in both directions.
//
// Version gates: from 351 the attribute block carries the pen width; from 420 dimensions carry
// their SXF parts and attributes are written without downgrade.

#include <array>
#include <cstdint>

#include "core/ByteIO.h"
#include "core/JwwTypes.h"
#include "platform/Text.h"

namespace tarnuk {

inline constexpr int32_t kVerPenWidth = 351;
inline constexpr int32_t kVerSxf = 420;

inline constexpr int32_t FileOutOptImageName = 0x01;
inline constexpr int32_t FileOutOptTempPrefix = 0x08;
inline constexpr int32_t FileOutOptTextVar = 0x10;
inline constexpr int32_t FileOutOptUnicode = 0x20;

// ---- counts

// Reads an archive count: a WORD, or 0xFFFF and a DWORD. False when the file ends before the count
// is complete.
bool ReadMfcCount(ByteReader& r, uint32_t& n);
// Writes n as an archive count: the short form for 0..65534, the long form from 65535 up.
void WriteMfcCount(ByteWriter& w, int32_t n);

// ---- strings

// Reads one archive string as it stands. Reads are unchecked: bytes the file does not deliver read
// as zero. Sets mojiEncode when the string carries the UTF-16 marker.
Text ReadMfcString(ByteReader& r, bool& mojiEncode);
// ReadMfcString with every character below U+0020 removed.
Text ReadMfcStringClean(ByteReader& r, bool& mojiEncode);
// Writes one archive string, UTF-16 when fileOutOpt has FileOutOptUnicode, else in the system code
// page (up to the text's first zero byte).
void WriteMfcString(ByteWriter& w, const Text& text, int32_t fileOutOpt);

// ---- class tags

// Writes a reference to the class that received running index i.
void WriteMfcClassRef(ByteWriter& w, int32_t i);
// Writes a new-class record: 0xFFFF, the schema (the low 16 bits of the version), the name.
void WriteMfcNewClass(ByteWriter& w, int32_t version, const char16_t* className);

// Class names of the stream, by kind.
int32_t JwwKindOfClassName(const uint8_t* name, size_t len); // 1..7, or 0 for none

// Decodes the object tags of one stream, keeping the running index and the remembered class index
// of each entity kind.
class TArchiveTagReader {
public:
    // Reads one entity tag and returns its kind 1..7, or 0 when the tag selects no class.
    // Raises "File I/O Error" when the file ends before the tag is complete and for a new-class
    // record whose name is none of the seven entity class names.
    int32_t ReadEntityTag(ByteReader& r);
    // Reads the tag in front of a block definition, whatever it names; a tag the file ends inside
    // shows in the reader's state.
    void ReadBlockDefTag(ByteReader& r);
    // Every object read, dropped or not, takes one running index.
    void CountObject() { ++running_; }
    int64_t Running() const { return running_; }

private:
    int32_t KindOfIndex(int64_t index) const;

    int64_t running_ = 1;
    std::array<int64_t, 8> remembered_{}; // per kind 1..7
    std::array<bool, 8> introduced_{};    // a new-class record of the kind has been read
};

// Tracks, for one written stream, the running index and the index each class received.
class TArchiveTagWriter {
public:
    explicit TArchiveTagWriter(int32_t version) : version_(version) {}
    // Writes the tag of the next object of a class (kind 1..7, or 8 for "CDataList"): its new-class
    // record the first time, a reference afterwards. The object itself is counted by CountObject.
    void WriteTag(ByteWriter& w, int32_t kind);
    void CountObject() { ++running_; }
    int64_t Running() const { return running_; }

private:
    int32_t version_;
    int64_t running_ = 1;
    std::array<int64_t, 9> classIndex_{}; // 0: not yet written
};

// ---- attribute block

// Reads an attribute block in the form of version ver (all fields zero first).
TEntJwwAttr ReadEntAttr(ByteReader& r, int32_t ver);
// Writes att in the form of version ver after the downgrade (below 420) and the value checks of
// entity kind `kind` (1..7, or 8 for a block definition's own attribute).
void WriteEntAttr(ByteWriter& w, int32_t ver, TEntJwwAttr att, int32_t kind);
void CopyEntAttr(const TEntJwwAttr& source, TEntJwwAttr& destination);

// ---- entity records

// Readers of one record after its tag. A record of which no byte arrives raises "File I/O Error"
// (a dimension: when its text, or from 420 its last point, gets none); one cut short after its
// first byte leaves the rest of the record as it was; the reader's state (RanShort) tells the
// caller that it was cut. `inBlockDef` tells a point of a block definition from one of the entity
// list.
void ReadEntLine(ByteReader& r, int32_t ver, TEntJwwLine& e);
void ReadEntEnko(ByteReader& r, int32_t ver, TEntJwwEnko& e);
void ReadEntTen(ByteReader& r, int32_t ver, TEntJwwTen& e, bool inBlockDef);
void ReadEntMoji(ByteReader& r, int32_t ver, TEntJwwMoji& e, bool& mojiEncode);
void ReadEntSunpo(ByteReader& r, int32_t ver, TEntJwwSunpo& e, bool& mojiEncode);
void ReadEntSolid(ByteReader& r, int32_t ver, TEntJwwSolid& e);
void ReadEntBlock(ByteReader& r, int32_t ver, TEntJwwBlock& e);
// The head of a block definition (attribute, number, referenced value, time) and its name; `k` is
// its 1-based position in the section, which replaces a time of 0x80000000 or more.
void ReadBlockDefHead(ByteReader& r, int32_t ver, TEntJwwBlockDef& d, uint32_t k, bool& mojiEncode);

// Writers of one record body (after its tag), fields as stored.
void WriteEntLine(ByteWriter& w, int32_t ver, const TEntJwwLine& e);
void WriteEntEnko(ByteWriter& w, int32_t ver, const TEntJwwEnko& e);
// A point body; `kariten` is written in place of the stored bKariten.
void WriteEntTen(ByteWriter& w, int32_t ver, const TEntJwwTen& e, uint32_t kariten);
inline void WriteEntTen(ByteWriter& w, int32_t ver, const TEntJwwTen& e) {
    WriteEntTen(w, ver, e, e.bKariten);
}
// The fixed part of a text (attribute of kind 4 through degKakudo), with dSizeX and dSizeY as
// given.
void WriteEntMojiFixed(ByteWriter& w, int32_t ver, const TEntJwwMoji& e, double sizeX,
                       double sizeY);
void WriteEntSolid(ByteWriter& w, int32_t ver, const TEntJwwSolid& e);
// A block insertion body with `number` written in place of nNumber.
void WriteEntBlock(ByteWriter& w, int32_t ver, const TEntJwwBlock& e, uint32_t number);

} // namespace tarnuk
