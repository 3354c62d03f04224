#pragma once

// Builds .jws files byte by byte for the reader's tests: the 452-byte header, then an archive
// stream laid out with the record layer's primitives.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "TestFolder.h"
#include "core/ByteIO.h"
#include "docs/ArchiveRecords.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace tarnuk::testing {

inline Bytes JwsHeader(int32_t ver, double baseX = 0, double baseY = 0) {
    ByteWriter w;
    w.PutBytes("JwsData", 7);
    w.PutFill('.', 193);
    w.Put(ver);
    w.Put(baseX);
    w.Put(baseY);
    for (int g = 0; g < 16; ++g)
        w.Put(1.0 + g);
    for (int32_t i = 1; i <= 6; ++i)
        w.Put(i * 10);
    for (int i = 1; i <= 6; ++i)
        w.Put(i * 0.5);
    for (double v : {-1.0, -2.0, 3.0, 4.0})
        w.Put(v);
    return w.Take();
}

// An archive stream under construction, with the class bookkeeping of one file.
class StreamBuilder {
public:
    explicit StreamBuilder(int32_t ver) : ver_(ver), tags_(ver) {}

    ByteWriter& W() { return w_; }
    int32_t Ver() const { return ver_; }

    void Count(int32_t n) { WriteMfcCount(w_, n); }
    void Tag(int32_t kind) { tags_.WriteTag(w_, kind); }
    void Done() { tags_.CountObject(); }

    void Line(const TEntJwwLine& e) {
        Tag(EntTypeLine);
        WriteEntLine(w_, ver_, e);
        Done();
    }
    void Arc(const TEntJwwEnko& e) {
        Tag(EntTypeEnko);
        WriteEntEnko(w_, ver_, e);
        Done();
    }
    void Point(const TEntJwwTen& e) {
        Tag(EntTypeTen);
        WriteEntTen(w_, ver_, e);
        Done();
    }
    void Text_(const TEntJwwMoji& e, int32_t opt = 0) {
        Tag(EntTypeMoji);
        WriteEntMojiFixed(w_, ver_, e, e.dSizeX, e.dSizeY);
        WriteMfcString(w_, e.strFontName, opt);
        WriteMfcString(w_, e.str, opt);
        Done();
    }
    void Solid(const TEntJwwSolid& e) {
        Tag(EntTypeSolid);
        WriteEntSolid(w_, ver_, e);
        Done();
    }
    void Block(const TEntJwwBlock& e) {
        Tag(EntTypeBlock);
        WriteEntBlock(w_, ver_, e, e.nNumber);
        Done();
    }
    // A definition's head and member count; its members follow.
    void BlockDef(uint32_t number, const Text& name, int32_t members, uint32_t dtime = 0) {
        Tag(EntTypeBlockDef);
        WriteEntAttr(w_, ver_, TEntJwwAttr{}, EntTypeBlockDef);
        w_.Put(number);
        w_.Put<uint32_t>(0);
        w_.Put(dtime);
        if (dtime >= 0x80000000u) w_.PutFill(0xAB, 8);
        WriteMfcString(w_, name, 0);
        Count(members);
        Done();
    }

    Bytes File() const {
        Bytes b = JwsHeader(ver_);
        b.insert(b.end(), w_.Data().begin(), w_.Data().end());
        return b;
    }

private:
    int32_t ver_;
    ByteWriter w_;
    TArchiveTagWriter tags_;
};

inline TEntJwwLine LineAt(double x1, double y1, double x2, double y2) {
    TEntJwwLine l;
    l.att.nPenStyle = 1;
    l.att.nPenColor = 1;
    l.start_x = x1;
    l.start_y = y1;
    l.end_x = x2;
    l.end_y = y2;
    return l;
}

inline TEntJwwBlock InsertAt(uint32_t number, double x, double y, double sx = 1, double sy = 1,
                             double rot = 0) {
    TEntJwwBlock b;
    b.att.nPenStyle = 1;
    b.att.nPenColor = 1;
    b.DPKijunTen_x = x;
    b.DPKijunTen_y = y;
    b.dBairitsuX = sx;
    b.dBairitsuY = sy;
    b.radKaitenKaku = rot;
    b.nNumber = number;
    return b;
}

// An attribute block with every field set but the pen style and colour.
inline TEntJwwAttr Att(uint32_t group, uint8_t style = 1, uint16_t color = 2) {
    return TEntJwwAttr{group, style, color, 3, 1, 2, 0x10};
}

// A point at (x, -x); a marked one (pen style 100) carries its code, rotation and scale.
inline TEntJwwTen PointAt(uint32_t group, double x, bool marker) {
    TEntJwwTen t;
    t.att = Att(group, marker ? 100 : 1, 3);
    t.start_x = x;
    t.start_y = -x;
    t.dBairitsu = 1;
    if (marker) {
        t.bKariten = 1;
        t.nCode = 4;
        t.radKaitenKaku = 0.5;
        t.dBairitsu = 2;
    }
    return t;
}

// A text with every field set, starting at (x, 1).
inline TEntJwwMoji TextAt(uint32_t group, double x, const Text& s) {
    TEntJwwMoji m;
    m.att = Att(group, 2, 4);
    m.start_x = x;
    m.start_y = 1;
    m.end_x = x + 8;
    m.end_y = 2;
    m.nMojiShu = 3;
    m.dSizeX = m.dSizeY = 2.5;
    m.dKankaku = 0.25;
    m.degKakudo = 30;
    m.strFontName = u"ＭＳ ゴシック";
    m.str = s;
    return m;
}

// Two files' bytes alike, or where they first differ.
inline void ExpectSameBytes(const Bytes& got, const Bytes& want) {
    ASSERT_EQ(got.size(), want.size());
    const auto [g, w] = std::mismatch(got.begin(), got.end(), want.begin());
    EXPECT_TRUE(g == got.end()) << "first difference at byte " << (g - got.begin());
}

// A temporary folder removed with its contents at the end of a test.
using TempDir = TTestFolder;

} // namespace tarnuk::testing
