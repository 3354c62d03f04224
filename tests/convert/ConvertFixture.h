#pragma once

// Helpers of the conversion tests: old-format sources record by record, the bytes a converted
// document writes, and golden files under tests/fixtures.
//
// A golden file holds the exact bytes a conversion's target writes. Setting the environment
// variable TARNUK_UPDATE_GOLDEN writes the files anew instead of comparing (only when the
// conversion is meant to change its output).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "TestFolder.h"
#include "core/JwcTypes.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace tarnuk {

using TTempFolder = testing::TTestFolder;

// Two runs of records (spans, vectors), entry by entry.
template <class A, class B>
void ExpectSameRecords(const A& want, const B& got) {
    ASSERT_EQ(want.size(), got.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(want[i], got[i]) << i;
}

// The bytes that doc.FileOut(name, ver) writes.
template <class Doc>
Bytes WrittenBytes(Doc& doc, int32_t ver) {
    TTempFolder dir;
    const Text name = dir.File("out");
    Bytes bytes;
    EXPECT_TRUE(doc.FileOut(name, ver));
    EXPECT_TRUE(ReadFileBytes(name, bytes));
    return bytes;
}

inline void ExpectGolden(const Bytes& bytes, const char* name) {
    const std::filesystem::path path = std::filesystem::path(TARNUK_FIXTURES) / name;
    if (std::getenv("TARNUK_UPDATE_GOLDEN")) {
        ASSERT_TRUE(WriteFileReplacing(FromPath(path), bytes)) << path;
        return;
    }
    Bytes golden;
    ASSERT_TRUE(ReadFileBytes(FromPath(path), golden)) << path;
    ASSERT_EQ(bytes.size(), golden.size()) << name;
    for (size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], golden[i]) << name << ": first difference at byte " << i;
}

// Records appended to an old-format source (.jwk or .jwc); the header count follows the array.
template <class Doc>
void AddLine(Doc& d, float x1, float y1, float x2, float y2, uint8_t flg2 = 0, uint8_t col = 2,
             uint8_t lay = 0x35, uint8_t typ = 1, uint8_t flg1 = 0, uint8_t flg3 = 0) {
    d.EntLine.push_back(TEntJwcLine{x1, y1, x2, y2, typ, col, lay, flg1, flg2, flg3});
    d.Enthd.lineCount = d.lineN = static_cast<int32_t>(d.EntLine.size());
}

template <class Doc>
void AddArc(Doc& d, float x, float y, float r, float st, float et, float h = 1, float tt = 0,
            uint8_t col = 7, uint8_t lay = 0, uint8_t flg2 = 0) {
    d.EntArc.push_back(TEntJwcArc2{x, y, r, h, st, et, tt, 1, col, lay, 0, flg2, 0});
    d.Enthd.arcCount = d.arcN = static_cast<int32_t>(d.EntArc.size());
}

template <class Doc>
void AddText(Doc& d, float x1, float y1, float x2, float y2, const Text& s, uint8_t no = 2,
             uint8_t lay = 0, uint8_t flg1 = 0, uint8_t flg2 = 0) {
    TEntJwcMoji2 m;
    m.x1 = x1;
    m.y1 = y1;
    m.x2 = x2;
    m.y2 = y2;
    m.no = no;
    m.lay = lay;
    m.flg1 = flg1;
    m.flg2 = flg2;
    m.s = s;
    d.EntMoji.push_back(m);
    d.Enthd.mojiCount = d.mojiN = static_cast<int32_t>(d.EntMoji.size());
}

template <class Doc>
void AddPoint(Doc& d, float x, float y, uint8_t col = 3, uint8_t lay = 0x21, uint8_t flg1 = 0xFF) {
    d.EntTen.push_back(TEntJwcTen{x, y, lay, col, flg1, 0});
    d.Enthd.tenCount = d.tenN = static_cast<int32_t>(d.EntTen.size());
}

// Seven entities that the conversions keep at scale 1: two lines, an arc, a text, an image
// reference and two points.
template <class Doc>
void AddSevenKept(Doc& d) {
    AddLine(d, 0, 0, 10, 0);
    AddLine(d, 1, 2, 3, 40);
    AddArc(d, 5, 5, 2, 0, 90);
    AddText(d, 0, 0, 10, 0, u"t");
    AddText(d, 1, 1, 4, 1, u"^@BMa.bmp,100,50");
    AddPoint(d, 1, 1);
    AddPoint(d, -3, 7);
}

// A source that takes every path of the entity mapping: snapped, collapsing, kept and dropped
// lines with curve flags; full, wrapped, negative, far and radius-0 arcs; texts of every angle
// quadrant, of text types inside and outside the table, image references of each form; points.
// Coordinates are as stored (the .jwk scale multiplies them).
template <class Doc>
void AddEveryPath(Doc& d) {
    AddLine(d, 0, 0, 1000, 500, 0x40, 2, 0x35, 1, 0, 0xFF);
    AddLine(d, 0, 0, 0.0000001f, 5, 0x80, 7, 0x00, 2);    // nearly vertical
    AddLine(d, 10, 0, -20, 0.0000012f, 0x00, 0, 0xF0, 9); // nearly horizontal
    AddLine(d, 0, 0, 0.0000003f, 0.0000003f, 0x40);       // collapses: dropped, curve counted
    AddLine(d, 0.000001f, 0, -0.000001f, 0, 0xC0, 8);     // collapses, extent kept
    AddLine(d, 0, 0, 0.0000025f, 0);                      // on the grid
    AddLine(d, -3.3f, -7.7f, 12.345678f, 9.87654321f, 0x20, 5, 0x12, 3, 0xFF, 0x47);
    AddLine(d, 0.0004f, 5, 0.0004f, 5.0005f); // tolerance decides
    AddLine(d, 1, 1, 1.0000005f, 1.0000005f); // dx = dy: no snap

    AddArc(d, 1, 2, 5, 30, 30);
    AddArc(d, -1.25f, 3.5f, 5, 350, 10, 0.5f, 15, 1, 0x47, 0xF0);
    AddArc(d, 0, 0, 5, 10, 350, 1, -45);
    AddArc(d, 0, 0, 7.123456789f, -30, 45, 0.3333333f, 123.4567891f);
    AddArc(d, 0, 0, 0, 0, 90);          // radius 0
    AddArc(d, 0, 0, 0.000001f, 0, 90);  // rounds to radius 0
    AddArc(d, 0, 0, 0.0000015f, 0, 90); // small radius kept on the grid
    AddArc(d, 3, 3, 2, 0, -1000);
    AddArc(d, 3, 3, 2, 0, 720);
    AddArc(d, 3, 3, 2, 0, 1e30f);
    AddArc(d, 3, 3, 2, -32768, 32767);

    AddText(d, 0, 0, 10, -0.0007f, u"abc", 2, 0x11, 0xFF, 0x12);
    AddText(d, 0, 0, 0, 10, u"^@BM%temp%a.bmp,100,50", 1);
    AddText(d, 0, 0, 10, 0, u"^@BMa.bmp,100,50,1,2.5,3,4,5,6,7", 3);
    AddText(d, 0, 0, 10, 0, u"^@BMa.bmp,100.0", 4);
    AddText(d, 0, 0, 10, 0, u"^@BMa.bmp", 5);
    AddText(d, 0, 0, 10, 0, u"x^@BM%temp%a.bmp,100,50", 6);
    AddText(d, 5, 5, -5, 15, u"部品", 10, 0xFF);
    AddText(d, 5, 5, -5, -15, u"y", 0);
    AddText(d, 5, 5, 15, -6, u"z", 11);
    AddText(d, 0, 0, 10, 0, u"w", 12);
    AddText(d, 0, 0, 10, 0, u"v", 255);
    AddText(d, 1, 1, 1, 1, u"dropped");

    AddPoint(d, 0, 0);
    AddPoint(d, -12.3456789f, 98.7654321f, 7, 0xA5, 0x3C);
    AddPoint(d, 0.0000005f, -0.0000005f, 0, 0x0F, 0);
}

} // namespace tarnuk
