/*
 * Pins the byte layout of MFC-style archive records by writing values through a ByteWriter,
 * comparing the bytes or their number with figures laid down by hand, and reading them back
 * through a ByteReader. The tests build up from counts and strings to class tags, the attribute
 * block and whole entity records, each layer being used by the next. The file version passed to
 * the calls picks the layout: from 351 an attribute block carries the pen width, and from 420 a
 * dimension carries its parts and newer pen styles and colours are kept. Two kinds of state matter
 * besides the bytes: the global pen defaults that the attribute writer falls back on, and the
 * running index inside the tag reader and tag writer, which stays right only if tags and objects
 * are counted in file order.
 */
#include "docs/ArchiveRecords.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "core/IoError.h"
#include "core/JwwTypes.h"

namespace tarnuk {
namespace {

// Takes int so that computed values such as schema >> 8 in NewClass can stand in a braced list,
// where uint8_t elements would be a narrowing error. Each value keeps its low 8 bits.
Bytes B(std::initializer_list<int> v) {
    Bytes b;
    for (int x : v)
        b.push_back(static_cast<uint8_t>(x));
    return b;
}

// The first operand is a copy, so calls can be chained without changing the caller's bytes.
Bytes Cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Gives the characters alone, with no length and no terminator; the caller puts the length in
// front.
Bytes Ascii(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// SetUp runs before each test. The tests that assign JwwDefLtype and JwwDefColor do not put the
// old values back, so a test that depends on particular defaults must set them itself.
class ArchiveRecords : public ::testing::Test {
protected:
    void SetUp() override { InitJwwDefaults(); }
};

// ---- counts

TEST_F(ArchiveRecords, CountsUseTheShortFormBelow65535) {
    struct Case {
        int32_t n;
        Bytes bytes;
    };
    // The WORD 0xFFFF announces the long form, so 65535 can no longer stand as a short count: it
    // goes out as FF FF and then a little-endian DWORD. 70000 is 0x00011170, hence 70 11 01 00
    // after the marker.
    const Case cases[] = {
        {0, B({0x00, 0x00})},
        {1, B({0x01, 0x00})},
        {65534, B({0xFE, 0xFF})},
        {65535, B({0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})},
        {70000, B({0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
    };
    for (const auto& c : cases) {
        ByteWriter w;
        WriteMfcCount(w, c.n);
        EXPECT_EQ(w.Data(), c.bytes) << c.n;
        ByteReader r(c.bytes);
        uint32_t n = 0;
        ASSERT_TRUE(ReadMfcCount(r, n));
        EXPECT_EQ(n, static_cast<uint32_t>(c.n));
        EXPECT_TRUE(r.AtEnd());
    }
}

TEST_F(ArchiveRecords, IncompleteCountsFail) {
    // Each input ends before its form is complete: no byte, half a WORD, the marker with no DWORD,
    // and the marker with three of the four DWORD bytes. A count, unlike a string, reports being
    // cut short.
    for (const Bytes& b : {B({}), B({0x05}), B({0xFF, 0xFF}), B({0xFF, 0xFF, 1, 2, 3})}) {
        ByteReader r(b);
        uint32_t n = 0;
        EXPECT_FALSE(ReadMfcCount(r, n)) << b.size();
    }
}

// ---- strings

TEST_F(ArchiveRecords, StringsAreWrittenInTheirLengthForms) {
    struct Case {
        Text text;
        int32_t opt;
        Bytes head; // the bytes before the text's own bytes
        size_t bodyBytes;
    };
    // A length up to 254 is one byte; FF then leads to a WORD, and FF FF FF to a DWORD. The UTF-16
    // form puts FF FE FF in front and then repeats the same scheme, but counts units and not
    // bytes: "abc" has length 3 and a body of 6 bytes, and 300 units give FF 2C 01, since 300 is
    // 0x012C.
    const Case cases[] = {
        {u"", 0, B({0x00}), 0},
        {u"", FileOutOptUnicode, B({0xFF, 0xFE, 0xFF, 0x00}), 0},
        {u"abc", 0, B({0x03}), 3},
        {Text(254, u'x'), 0, B({0xFE}), 254},
        {Text(255, u'x'), 0, B({0xFF, 0xFF, 0x00}), 255},
        {Text(65533, u'x'), 0, B({0xFF, 0xFD, 0xFF}), 65533},
        // From 65534 bytes on the WORD would read as the UTF-16 marker or be too short: long form.
        {Text(65534, u'x'), 0, B({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}), 65534},
        {Text(70000, u'x'), 0, B({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}), 70000},
        {u"abc", FileOutOptUnicode, B({0xFF, 0xFE, 0xFF, 0x03}), 6},
        {Text(254, u'x'), FileOutOptUnicode, B({0xFF, 0xFE, 0xFF, 0xFE}), 508},
        {Text(300, u'x'), FileOutOptUnicode, B({0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}), 600},
        {Text(65534, u'x'), FileOutOptUnicode,
         B({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}), 131068},
    };
    for (const auto& c : cases) {
        ByteWriter w;
        WriteMfcString(w, c.text, c.opt);
        const Bytes& out = w.Data();
        // This has to be an ASSERT: with shorter output the slice below would run past the end of
        // the vector.
        ASSERT_EQ(out.size(), c.head.size() + c.bodyBytes) << c.text.size() << " opt " << c.opt;
        EXPECT_EQ(Bytes(out.begin(), out.begin() + c.head.size()), c.head) << c.text.size();
        // Every form reads back as the same text.
        ByteReader r(out);
        bool moji = false;
        EXPECT_EQ(ReadMfcString(r, moji), c.text) << c.text.size() << " opt " << c.opt;
        // The flag tells which form was read, not what the text holds, so an empty UTF-16 string
        // sets it too.
        EXPECT_EQ(moji, (c.opt & FileOutOptUnicode) != 0);
        EXPECT_TRUE(r.AtEnd());
    }
}

TEST_F(ArchiveRecords, CodePageStringsStopAtTheFirstZeroByteAndRoundTripJapanese) {
    ByteWriter w;
    // The explicit length 5 keeps the NUL inside the Text. Built from the bare literal it would
    // already end after "ab" and the test would show nothing.
    WriteMfcString(w, Text(u"ab\0cd", 5), 0);
    EXPECT_EQ(w.Data(), B({0x02, 'a', 'b'}));

    const Text jp = u"部品ｱ1";
    ByteWriter w2;
    WriteMfcString(w2, jp, 0);
    // The length counts bytes, not characters: two kanji of two bytes each, one half-width kana
    // byte and one digit make 6 for four characters.
    EXPECT_EQ(w2.Data(), B({0x06, 0x95, 0x94, 0x95, 0x69, 0xB1, '1'}));
    ByteReader r(w2.Data());
    bool moji = false;
    EXPECT_EQ(ReadMfcStringClean(r, moji), jp);
    EXPECT_FALSE(moji);

    // Outside the code page: "?" in code-page form, kept in UTF-16 form.
    const Text outside = u"a\u00E9\U0001F600";
    ByteWriter w3;
    WriteMfcString(w3, outside, FileOutOptUnicode);
    ByteReader r3(w3.Data());
    EXPECT_EQ(ReadMfcStringClean(r3, moji), outside);
    EXPECT_TRUE(moji);
}

TEST_F(ArchiveRecords, StringsReadFromHandLaidBytes) {
    struct Case {
        const char* what;
        Bytes bytes;
        Text text;
        bool moji;
        size_t consumed;
    };
    // The expected position shows that the declared length is consumed whatever becomes of the
    // text: five declared bytes move the reader by 6 though only "ab" remains, and a zero byte
    // ends the text but not the skipping. Input that runs out is no failure here. A length of 10
    // with three bytes left gives those three, and a last UTF-16 unit with only its low byte is
    // taken as if the high byte were zero.
    const Case cases[] = {
        {"utf16 short", B({0xFF, 0xFE, 0xFF, 0x03, 'a', 0, 'b', 0, 0x42, 0x30}), u"abあ", true, 10},
        {"control characters removed", B({0x05, 'a', '\t', 'b', '\r', '\n'}), u"ab", false, 6},
        {"control characters only", B({0x02, '\n', 0x01}), u"", false, 3},
        {"zero byte ends the text", B({0x04, 'a', 0, 'b', 'c'}), u"a", false, 5},
        {"NUL unit ends the text", B({0xFF, 0xFE, 0xFF, 0x02, 0, 0, 'b', 0}), u"", true, 8},
        {"cut short by the end", B({0x0A, 'a', 'b', 'c'}), u"abc", false, 4},
        {"odd byte at the end", B({0xFF, 0xFE, 0xFF, 0x03, 'a', 0, 'b'}), u"ab", true, 7},
        {"nothing at all", B({}), u"", false, 0},
        {"marker only", B({0xFF, 0xFE, 0xFF}), u"", true, 3},
    };
    for (const auto& c : cases) {
        ByteReader r(c.bytes);
        bool moji = false;
        EXPECT_EQ(ReadMfcStringClean(r, moji), c.text) << c.what;
        EXPECT_EQ(moji, c.moji) << c.what;
        EXPECT_EQ(r.Pos(), c.consumed) << c.what;
    }
}

TEST_F(ArchiveRecords, LongUtf16StringReads300Characters) {
    Bytes b = B({0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01});
    for (int i = 0; i < 300; ++i) {
        // The letters repeat every 26 units, so unit 27 is "B"; a reader that slipped by a byte or
        // a unit would show another value there.
        b.push_back('A' + i % 26);
        b.push_back(0);
    }
    ByteReader r(b);
    bool moji = false;
    const Text t = ReadMfcString(r, moji);
    EXPECT_EQ(t.size(), 300u);
    EXPECT_EQ(t[27], u'B');
    EXPECT_TRUE(r.AtEnd());
}

// ---- class tags

TEST_F(ArchiveRecords, ClassReferencesUseTheLongFormFrom32767) {
    struct Case {
        int32_t index;
        Bytes bytes;
    };
    // A short reference is the WORD 0x8000 + index. For 32767 that would be 0xFFFF, the mark of a
    // new class, so from there on the WORD 0x7FFF is followed by a DWORD with its top bit set:
    // 100000 is 0x000186A0 and goes out as A0 86 01 80.
    const Case cases[] = {
        {1, B({0x01, 0x80})},
        {32766, B({0xFE, 0xFF})},
        {32767, B({0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x80})},
        {100000, B({0xFF, 0x7F, 0xA0, 0x86, 0x01, 0x80})},
    };
    for (const auto& c : cases) {
        ByteWriter w;
        WriteMfcClassRef(w, c.index);
        EXPECT_EQ(w.Data(), c.bytes) << c.index;
    }
}

// Lays out the tag that introduces a class: FF FF, the schema WORD, the name length WORD and the
// name. The high byte of the length is fixed at 0, so names must stay below 256 bytes. The default
// schema 351 is 0x015F, written 5F 01.
Bytes NewClass(const std::string& name, int schema = 351) {
    Bytes b = B({0xFF, 0xFF, schema & 0xFF, schema >> 8, static_cast<int>(name.size()), 0});
    return Cat(b, Ascii(name));
}

TEST_F(ArchiveRecords, TagsIntroduceClassesAndReferToThem) {
    // CDataSen takes index 1; an object (2); CDataMoji takes 3; then references.
    Bytes b = Cat(NewClass("CDataSen"), NewClass("CDataMoji"));
    b = Cat(b, B({0x01, 0x80}));                         // short reference to 1
    b = Cat(b, B({0xFF, 0x7F, 0x03, 0x00, 0x00, 0x80})); // long reference 0x80000003
    b = Cat(b, B({0xFF, 0x7F, 0x03, 0x00, 0x00, 0x00})); // long reference 3
    b = Cat(b, B({0x01, 0x00}));                         // below 0x8000: no class
    b = Cat(b, B({0x00, 0x80}));                         // index 0: no class received it
    b = Cat(b, B({0x02, 0x80}));                         // index 2 was an object
    ByteReader r(b);
    TArchiveTagReader tags;
    // Running() is the index that the next class or object will take. CDataSen takes 1 and leaves
    // 2, CountObject gives 2 to the object, and CDataMoji takes 3 and leaves 4. Leaving out a
    // CountObject would shift the later indexes, and the references below would find the wrong
    // class.
    EXPECT_EQ(tags.ReadEntityTag(r), EntTypeLine);
    EXPECT_EQ(tags.Running(), 2);
    tags.CountObject();
    EXPECT_EQ(tags.ReadEntityTag(r), EntTypeMoji);
    EXPECT_EQ(tags.Running(), 4);
    tags.CountObject();
    EXPECT_EQ(tags.ReadEntityTag(r), EntTypeLine);
    EXPECT_EQ(tags.ReadEntityTag(r), EntTypeMoji);
    EXPECT_EQ(tags.ReadEntityTag(r), EntTypeMoji);
    // These three references are well formed but lead to no entity class. They give kind 0 and do
    // not throw, and the end check below shows that their bytes were still consumed.
    EXPECT_EQ(tags.ReadEntityTag(r), 0);
    EXPECT_EQ(tags.ReadEntityTag(r), 0);
    EXPECT_EQ(tags.ReadEntityTag(r), 0);
    EXPECT_TRUE(r.AtEnd());
}

TEST_F(ArchiveRecords, EveryEntityClassNameIsKnown) {
    // The order must follow the entity kind numbers 1 to 7, because the loop takes the name at
    // kind - 1 and expects that kind back.
    const char* names[] = {"CDataSen",    "CDataEnko",  "CDataTen",  "CDataMoji",
                           "CDataSunpou", "CDataSolid", "CDataBlock"};
    for (int kind = 1; kind <= 7; ++kind) {
        const Bytes b = NewClass(names[kind - 1]);
        // A new reader for each name keeps the classes read before it from having any influence.
        ByteReader r(b);
        TArchiveTagReader tags;
        EXPECT_EQ(tags.ReadEntityTag(r), kind) << names[kind - 1];
    }
}

TEST_F(ArchiveRecords, BadTagsFailTheRead) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // A name has to match exactly, in letter case and in length. CDataList is a class of the
    // format but is refused where an entity is expected. The 4096-byte name is there in full, so
    // its failure does not come from the data running out, while the cut name declares 8 bytes and
    // has 5.
    const Case cases[] = {
        {"unknown class", NewClass("CDataXxx")},
        {"letter case differs", NewClass("cdatasen")},
        {"longer name", NewClass("CDataSenX")},
        {"block definition class among entities", NewClass("CDataList")},
        {"name longer than the buffer",
         Cat(B({0xFF, 0xFF, 0x5F, 0x01, 0x00, 0x10}), Bytes(4096, 'A'))},
        {"name cut short", Cat(B({0xFF, 0xFF, 0x5F, 0x01, 0x08, 0x00}), Ascii("CData"))},
        {"one byte", B({0x01})},
        {"schema missing", B({0xFF, 0xFF, 0x5F})},
        {"long reference cut short", B({0xFF, 0x7F, 0x01, 0x00})},
        {"nothing", B({})},
    };
    for (const auto& c : cases) {
        ByteReader r(c.bytes);
        TArchiveTagReader tags;
        EXPECT_THROW(tags.ReadEntityTag(r), EIoError) << c.what;
    }
}

TEST_F(ArchiveRecords, BlockDefinitionTagsAreReadWithoutChecks) {
    // The reference to 5 names an index that nothing has taken, and the long reference after it
    // holds an arbitrary DWORD; both are passed over. Only the two class introductions move the
    // running index, from 1 to 2 and then to 3.
    Bytes b = Cat(NewClass("CDataList"), B({0x05, 0x80}));
    b = Cat(b, B({0xFF, 0x7F, 0x01, 0x02, 0x03, 0x04}));
    b = Cat(b, NewClass("Anything at all"));
    ByteReader r(b);
    TArchiveTagReader tags;
    tags.ReadBlockDefTag(r);
    EXPECT_EQ(tags.Running(), 2);
    tags.ReadBlockDefTag(r);
    tags.ReadBlockDefTag(r);
    EXPECT_EQ(tags.Running(), 2);
    tags.ReadBlockDefTag(r);
    EXPECT_EQ(tags.Running(), 3);
    EXPECT_TRUE(r.AtEnd());
    tags.ReadBlockDefTag(r); // at the end: reads nothing, fails nothing
}

TEST_F(ArchiveRecords, TagWriterIntroducesEachClassOnce) {
    ByteWriter w;
    // The constructor argument becomes the schema WORD of each class introduction, so it has to
    // agree with the default in NewClass.
    TArchiveTagWriter tags(351);
    tags.WriteTag(w, EntTypeLine);
    // The writer does not count objects by itself. CDataSen takes 1 and the two objects 2 and 3,
    // which is why CDataList gets 4 and the running index ends at 5.
    tags.CountObject();
    tags.WriteTag(w, EntTypeLine);
    tags.CountObject();
    tags.WriteTag(w, EntTypeBlockDef); // the class takes index 4
    EXPECT_EQ(tags.Running(), 5);
    Bytes expected = Cat(NewClass("CDataSen"), B({0x01, 0x80}));
    expected = Cat(expected, NewClass("CDataList"));
    EXPECT_EQ(w.Data(), expected);
}

// ---- attribute block

TEST_F(ArchiveRecords, AttributeBlockHas13And15ByteForms) {
    // Every field has its own value, so swapped fields or bytes would show. The kind is an
    // insertion because its style and colour are neither checked nor downgraded, and the raw
    // numbers therefore reach the output. At 350 the pen width WORD 07 00 is absent and reads back
    // as 0.
    const TEntJwwAttr att{0x01020304, 5, 0x0106, 0x0007, 3, 4, 0x1234};
    ByteWriter w350, w351;
    WriteEntAttr(w350, 350, att, EntTypeBlock);
    WriteEntAttr(w351, 351, att, EntTypeBlock);
    EXPECT_EQ(w350.Data(), B({4, 3, 2, 1, 5, 6, 1, 3, 0, 4, 0, 0x34, 0x12}));
    EXPECT_EQ(w351.Data(), B({4, 3, 2, 1, 5, 6, 1, 7, 0, 3, 0, 4, 0, 0x34, 0x12}));

    ByteReader r350(w350.Data());
    TEntJwwAttr a = ReadEntAttr(r350, 350);
    EXPECT_EQ(a, (TEntJwwAttr{0x01020304, 5, 0x0106, 0, 3, 4, 0x1234}));
    ByteReader r351(w351.Data());
    EXPECT_EQ(ReadEntAttr(r351, 351), att);

    // A short read leaves the missing fields zero.
    const Bytes part = B({1, 0, 0, 0, 9});
    ByteReader rp(part);
    EXPECT_EQ(ReadEntAttr(rp, 600), (TEntJwwAttr{1, 9, 0, 0, 0, 0, 0}));
}

TEST_F(ArchiveRecords, AttributeDowngradeBelow420) {
    struct Case {
        int32_t kind;
        uint8_t style;
        uint16_t color;
        int32_t ver;
        uint8_t outStyle;
        uint16_t outColor;
    };
    // Version 419 still downgrades and 420 does not: line style 40 becomes 6 at 351 and stays 40
    // at 420. Styles change here only for lines and arcs, while solids, dimensions and points keep
    // theirs and have just the colour replaced.
    const Case cases[] = {
        {EntTypeLine, 40, 1, 351, 6, 1},       {EntTypeLine, 40, 1, 420, 40, 1},
        {EntTypeLine, 31, 1, 419, 1, 1},       {EntTypeEnko, 45, 1, 230, 17, 1},
        {EntTypeEnko, 46, 1, 351, 1, 1},       {EntTypeEnko, 62, 1, 351, 1, 1},
        {EntTypeLine, 19, 101, 351, 19, 2},    {EntTypeMoji, 1, 116, 351, 1, 2},
        {EntTypeMoji, 1, 120, 351, 1, 1},      {EntTypeMoji, 1, 120, 420, 1, 120},
        {EntTypeSolid, 1, 107, 351, 1, 1},     {EntTypeSolid, 101, 356, 351, 101, 1},
        {EntTypeSunpo, 99, 113, 351, 99, 6},   {EntTypeTen, 100, 110, 351, 100, 8},
        {EntTypeBlock, 40, 120, 351, 40, 120}, // insertions are never downgraded
    };
    for (const auto& c : cases) {
        // Values that cannot be kept may fall back on these globals, so they are pinned to make
        // the expected results definite.
        JwwDefLtype = 1;
        JwwDefColor = 1;
        TEntJwwAttr att;
        att.nPenStyle = c.style;
        att.nPenColor = c.color;
        ByteWriter w;
        WriteEntAttr(w, c.ver, att, c.kind);
        ByteReader r(w.Data());
        // ReadEntAttr is not given the entity kind, so the substitutions that depend on the kind
        // must have happened while writing.
        const TEntJwwAttr got = ReadEntAttr(r, c.ver);
        EXPECT_EQ(got.nPenStyle, c.outStyle) << "kind " << c.kind << " style " << int(c.style);
        EXPECT_EQ(got.nPenColor, c.outColor) << "kind " << c.kind << " colour " << c.color;
    }
}

TEST_F(ArchiveRecords, AttributeValueChecksAndClamps) {
    // Defaults other than 1 let a fallback to the default be told from a fixed 1: line style 0
    // becomes 2, whereas text style 0 becomes 1.
    JwwDefLtype = 2;
    JwwDefColor = 3;
    struct Case {
        int32_t kind;
        uint8_t style;
        uint16_t color;
        uint8_t outStyle;
        uint16_t outColor;
    };
    // The rows probe the edges of what is kept. Colours 9, 101 and 356 pass while 0, 10 and 357
    // become the default, except that a solid keeps 10, the colour that announces its own colour
    // value. Points accept styles 1 and 100 and turn 7 into 1. Dimensions and solids keep any
    // style shown here, and insertions and block definitions keep both values as they are.
    const Case cases[] = {
        {EntTypeLine, 0, 10, 2, 3},     {EntTypeLine, 20, 9, 2, 9},
        {EntTypeEnko, 63, 356, 2, 356}, {EntTypeTen, 7, 5, 1, 5},
        {EntTypeTen, 100, 0, 100, 3},   {EntTypeTen, 1, 357, 1, 3},
        {EntTypeMoji, 0, 9, 1, 9},      {EntTypeMoji, 10, 101, 1, 101},
        {EntTypeSunpo, 0, 10, 0, 3},    {EntTypeSunpo, 255, 5, 255, 5},
        {EntTypeSolid, 0, 10, 0, 10},   {EntTypeSolid, 200, 0, 200, 3},
        {EntTypeBlock, 0, 0, 0, 0},     {EntTypeBlockDef, 255, 9999, 255, 9999},
    };
    for (const auto& c : cases) {
        TEntJwwAttr att;
        att.nPenStyle = c.style;
        att.nPenColor = c.color;
        ByteWriter w;
        WriteEntAttr(w, 600, att, c.kind);
        ByteReader r(w.Data());
        const TEntJwwAttr got = ReadEntAttr(r, 600);
        EXPECT_EQ(got.nPenStyle, c.outStyle) << "kind " << c.kind << " style " << int(c.style);
        EXPECT_EQ(got.nPenColor, c.outColor) << "kind " << c.kind << " colour " << c.color;
    }

    // Out-of-range values become 0 and are not cut to the limit: 16 gives 0 where 15 stays, and
    // width 30001 gives 0 where 30000 stays. This holds for a block definition too, although its
    // style and colour go unchecked.
    TEntJwwAttr att{7, 1, 1, 30000, 16, 15, 0};
    ByteWriter w;
    WriteEntAttr(w, 600, att, EntTypeBlockDef);
    ByteReader r(w.Data());
    EXPECT_EQ(ReadEntAttr(r, 600), (TEntJwwAttr{7, 1, 1, 30000, 0, 15, 0}));
    att = TEntJwwAttr{7, 1, 1, 30001, 3, 16, 0};
    ByteWriter w2;
    WriteEntAttr(w2, 600, att, EntTypeLine);
    ByteReader r2(w2.Data());
    EXPECT_EQ(ReadEntAttr(r2, 600), (TEntJwwAttr{7, 1, 1, 0, 3, 0, 0}));
}

// ---- entity records

TEntJwwAttr SomeAttr(uint8_t style, uint16_t color) {
    // The fixed values lie within the writer's limits, so a round trip returns them unchanged.
    // Callers must likewise pass a style and colour allowed for the kind, or expect a substitute.
    return TEntJwwAttr{1, style, color, 25, 2, 3, 0x10};
}

TEST_F(ArchiveRecords, FixedRecordSizesAndRoundTripsByVersion) {
    struct Case {
        int32_t ver;
        size_t line, enko, solid, block;
    };
    // The sizes are the attribute block, 13 bytes or 15 from 351 on, plus the body: 4 doubles for
    // a line, 7 doubles and a DWORD for an arc, 8 doubles for a solid, 5 doubles and a DWORD for
    // an insertion. A line at 350 is thus 13 + 32 = 45.
    const Case cases[] = {
        {230, 45, 73, 77, 57}, {350, 45, 73, 77, 57}, {351, 47, 75, 79, 59}, {700, 47, 75, 79, 59}};
    for (const auto& c : cases) {
        const uint16_t width = c.ver >= 351 ? 25 : 0;
        TEntJwwLine line{SomeAttr(2, 3), 1.5, -2.5, 1e300, -0.0};
        ByteWriter w;
        WriteEntLine(w, c.ver, line);
        EXPECT_EQ(w.Size(), c.line) << c.ver;
        TEntJwwLine back;
        ByteReader r(w.Data());
        ReadEntLine(r, c.ver, back);
        // The expected value is changed only after writing, so the record really was written with
        // width 25 and lost it below 351.
        line.att.nPenWidth = width;
        EXPECT_EQ(back, line);
        // Needed besides the comparison above, because -0.0 == 0.0 holds and a lost sign would go
        // unnoticed.
        EXPECT_TRUE(std::signbit(back.end_y));

        TEntJwwEnko arc{SomeAttr(2, 3), 1, 2, 3, 0.5, 6.0, 0.25, 0.75, 1};
        ByteWriter we;
        WriteEntEnko(we, c.ver, arc);
        EXPECT_EQ(we.Size(), c.enko);
        TEntJwwEnko arcBack;
        ByteReader re(we.Data());
        ReadEntEnko(re, c.ver, arcBack);
        arc.att.nPenWidth = width;
        EXPECT_EQ(arcBack, arc);

        for (uint16_t color : {uint16_t{10}, uint16_t{3}}) {
            TEntJwwSolid s{SomeAttr(1, color), 1, 2, 3, 4, 5, 6, 7, 8, 0x00FF8040};
            ByteWriter ws;
            WriteEntSolid(ws, c.ver, s);
            EXPECT_EQ(ws.Size(), c.solid + (color == 10 ? 4 : 0));
            TEntJwwSolid sBack;
            // A leftover value shows that the reader sets Color to 0 itself when the record
            // carries none.
            sBack.Color = 99;
            ByteReader rs(ws.Data());
            ReadEntSolid(rs, c.ver, sBack);
            s.att.nPenWidth = width;
            if (color != 10) s.Color = 0;
            EXPECT_EQ(sBack, s);
        }

        TEntJwwBlock blk{SomeAttr(1, 1), 10, 20, 2, 3, 0.5, 77};
        ByteWriter wb;
        // The last argument is the block number that is written; the 77 held in the record must
        // not appear in the output.
        WriteEntBlock(wb, c.ver, blk, 4);
        EXPECT_EQ(wb.Size(), c.block);
        TEntJwwBlock blkBack;
        ByteReader rb(wb.Data());
        ReadEntBlock(rb, c.ver, blkBack);
        blk.att.nPenWidth = width;
        blk.nNumber = 4;
        EXPECT_EQ(blkBack, blk);
    }
}

TEST_F(ArchiveRecords, PointsCarryMarkerFieldsOnlyWithStyle100) {
    // With style 100 the record is 15 + 16 + 4 bytes followed by a 4-byte code and two doubles, 55
    // in all. Without it the last 20 bytes are missing and 35 remain.
    TEntJwwTen marker{SomeAttr(100, 2), 1, 2, 1, 7, 0.5, 2.0};
    ByteWriter w;
    WriteEntTen(w, 351, marker);
    EXPECT_EQ(w.Size(), 55u);
    TEntJwwTen back;
    ByteReader r(w.Data());
    ReadEntTen(r, 351, back, false);
    EXPECT_EQ(back, marker);

    // Style 7 is written as 1, and the marker values 7, 0.5 and 2.0 are dropped, so the reader has
    // to supply substitutes.
    TEntJwwTen plain{SomeAttr(7, 2), 1, 2, 0, 7, 0.5, 2.0};
    ByteWriter wp;
    WriteEntTen(wp, 351, plain);
    EXPECT_EQ(wp.Size(), 35u);
    ByteReader rp(wp.Data());
    TEntJwwTen top;
    ReadEntTen(rp, 351, top, false);
    EXPECT_EQ(top.att.nPenStyle, 1);
    EXPECT_EQ(top.nCode, 0u);
    EXPECT_EQ(top.radKaitenKaku, 0.0);
    EXPECT_EQ(top.dBairitsu, 1.0);
    ByteReader rd(wp.Data());
    TEntJwwTen inDef;
    // The last argument decides the scale of a point without marker fields: 0 when it is true, 1
    // when it is false.
    ReadEntTen(rd, 351, inDef, true);
    EXPECT_EQ(inDef.dBairitsu, 0.0);

    ByteWriter w350;
    WriteEntTen(w350, 350, plain);
    EXPECT_EQ(w350.Size(), 33u);
}

TEST_F(ArchiveRecords, TextRecordsRepairNonFiniteSizes) {
    TEntJwwMoji m;
    m.att = SomeAttr(3, 1);
    m.start_x = 1;
    m.nMojiShu = 10003;
    m.dKankaku = std::numeric_limits<double>::infinity();
    m.degKakudo = std::numeric_limits<double>::quiet_NaN();
    ByteWriter w;
    // The two sizes are passed apart from the record, and it is these arguments that are written.
    // The 83 bytes end before the strings, which the caller must append with the font name first
    // and the text second.
    WriteEntMojiFixed(w, 600, m, std::numeric_limits<double>::quiet_NaN(),
                      -std::numeric_limits<double>::infinity());
    EXPECT_EQ(w.Size(), 83u);
    WriteMfcString(w, u"ＭＳ ゴシック", 0);
    WriteMfcString(w, u"文字\tです", 0);
    ByteReader r(w.Data());
    TEntJwwMoji back;
    bool moji = false;
    ReadEntMoji(r, 600, back, moji);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(back.dSizeX, 3.0);
    EXPECT_EQ(back.dSizeY, 3.0);
    EXPECT_EQ(back.dKankaku, 0.0);
    // Only the sizes and the spacing are replaced, by 3 and 0; the angle passes through as it is.
    // NaN equals nothing, not even itself, hence isnan.
    EXPECT_TRUE(std::isnan(back.degKakudo));
    EXPECT_EQ(back.nMojiShu, 10003u);
    EXPECT_EQ(back.strFontName, u"ＭＳ ゴシック");
    EXPECT_EQ(back.str, u"文字です");
}

// The lines and the text have different colours, so parts read in the wrong order would not
// compare equal. Te1 and Kt2 use style 100 and carry marker fields. Te2 and Kt1 do not, and their
// scale must be 0 here because that is what ReadEntSunpo leaves in such points.
TEntJwwSunpo SomeDimension() {
    TEntJwwSunpo s;
    s.att = SomeAttr(1, 2);
    s.Sen = TEntJwwLine{SomeAttr(1, 3), 0, 0, 100, 0};
    s.Moji.att = SomeAttr(1, 4);
    s.Moji.start_x = 40;
    s.Moji.dSizeX = s.Moji.dSizeY = 2.5;
    s.Moji.str = u"100";
    s.bSxfMode = 1;
    s.Ho1 = TEntJwwLine{SomeAttr(1, 5), 0, -5, 0, 0};
    s.Ho2 = TEntJwwLine{SomeAttr(1, 6), 100, -5, 100, 0};
    s.Te1 = TEntJwwTen{SomeAttr(100, 1), 0, 0, 0, 3, 0.25, 1.5};
    s.Te2 = TEntJwwTen{SomeAttr(1, 1), 100, 0, 0, 0, 0, 0};
    s.Kt1 = TEntJwwTen{SomeAttr(1, 1), 0, 0, 1, 0, 0, 0};
    s.Kt2 = TEntJwwTen{SomeAttr(100, 1), 100, 0, 1, 5, 0, 1};
    return s;
}

// Mirrors the order in which ReadEntSunpo takes the parts, so a change to either must be made in
// both. The strings use the code-page form.
void WriteDimension(ByteWriter& w, int32_t ver, const TEntJwwSunpo& s) {
    WriteEntAttr(w, ver, s.att, EntTypeSunpo);
    WriteEntLine(w, ver, s.Sen);
    WriteEntMojiFixed(w, ver, s.Moji, s.Moji.dSizeX, s.Moji.dSizeY);
    WriteMfcString(w, s.Moji.strFontName, 0);
    WriteMfcString(w, s.Moji.str, 0);
    if (ver >= 420) {
        // Put writes as many bytes as the field's type has, so that type is part of the file
        // layout.
        w.Put(s.bSxfMode);
        WriteEntLine(w, ver, s.Ho1);
        WriteEntLine(w, ver, s.Ho2);
        for (const TEntJwwTen* t : {&s.Te1, &s.Te2, &s.Kt1, &s.Kt2})
            WriteEntTen(w, ver, *t);
    }
}

TEST_F(ArchiveRecords, DimensionsFrom420CarryTheirParts) {
    const TEntJwwSunpo s = SomeDimension();
    ByteWriter w;
    WriteDimension(w, 420, s);
    ByteReader r(w.Data());
    TEntJwwSunpo back;
    bool moji = false;
    ReadEntSunpo(r, 420, back, moji);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(back, s);
}

TEST_F(ArchiveRecords, DimensionsBefore420GetPartsFromTheirAttribute) {
    const TEntJwwSunpo s = SomeDimension();
    ByteWriter w;
    WriteDimension(w, 400, s);
    ByteReader r(w.Data());
    TEntJwwSunpo back;
    bool moji = false;
    ReadEntSunpo(r, 400, back, moji);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(back.bSxfMode, 0);
    EXPECT_EQ(back.Sen, s.Sen);
    EXPECT_EQ(back.Moji.str, u"100");
    // The parts absent from the old record take the dimension's own attribute and zero
    // coordinates; the points differ from the lines only in having pen style 0.
    for (const TEntJwwLine* l : {&back.Ho1, &back.Ho2})
        EXPECT_EQ(*l, (TEntJwwLine{s.att, 0, 0, 0, 0}));
    TEntJwwAttr pointAttr = s.att;
    pointAttr.nPenStyle = 0;
    for (const TEntJwwTen* t : {&back.Te1, &back.Te2, &back.Kt1, &back.Kt2})
        EXPECT_EQ(*t, (TEntJwwTen{pointAttr, 0, 0, 0, 0, 0, 0}));

    // Written again at 420, the four points go out with pen style 1.
    ByteWriter w420;
    WriteDimension(w420, 420, back);
    ByteReader r420(w420.Data());
    TEntJwwSunpo again;
    ReadEntSunpo(r420, 420, again, moji);
    for (const TEntJwwTen* t : {&again.Te1, &again.Te2, &again.Kt1, &again.Kt2})
        EXPECT_EQ(t->att.nPenStyle, 1);
}

TEST_F(ArchiveRecords, CheckedReadsFailOnlyWhenNoByteArrives) {
    const Bytes empty;
    bool moji = false;
    {
        ByteReader r(empty);
        TEntJwwLine e;
        EXPECT_THROW(ReadEntLine(r, 600, e), EIoError);
    }
    {
        ByteReader r(empty);
        TEntJwwTen e;
        EXPECT_THROW(ReadEntTen(r, 600, e, false), EIoError);
    }
    {
        ByteReader r(empty);
        TEntJwwMoji e;
        EXPECT_THROW(ReadEntMoji(r, 600, e, moji), EIoError);
    }
    {
        ByteReader r(empty);
        TEntJwwBlockDef d;
        EXPECT_THROW(ReadBlockDefHead(r, 600, d, 1, moji), EIoError);
    }
    {
        // A dimension whose text part gets no byte fails; its unchecked line part does not.
        ByteWriter w;
        // The input ends right after the line part, so the text part is the first to receive
        // nothing.
        WriteEntAttr(w, 600, SomeAttr(1, 1), EntTypeSunpo);
        WriteEntLine(w, 600, TEntJwwLine{});
        ByteReader r(w.Data());
        TEntJwwSunpo e;
        EXPECT_THROW(ReadEntSunpo(r, 600, e, moji), EIoError);
    }
    {
        // One delivered byte is enough; the rest of the record keeps what it held.
        const Bytes one = B({0x07});
        ByteReader r(one);
        TEntJwwLine e;
        // The preset 42 makes visible that a field the input does not reach is left alone.
        e.end_y = 42;
        EXPECT_NO_THROW(ReadEntLine(r, 600, e));
        EXPECT_EQ(e.att.lGroup, 7u);
        EXPECT_EQ(e.end_y, 42);
    }
    {
        // A line cut inside its third double keeps the old high bytes of that double.
        ByteWriter w;
        WriteEntLine(w, 600, TEntJwwLine{SomeAttr(1, 1), 1, 2, 3, 4});
        // The cut leaves the 15-byte attribute, two whole doubles and 7 of the 8 bytes of end_x.
        // In little-endian order the missing byte holds the sign and the upper exponent bits, so
        // the old 0xC0 joins the new bytes and the value becomes -3.0.
        Bytes cut(w.Data().begin(), w.Data().begin() + 15 + 16 + 7);
        ByteReader r(cut);
        TEntJwwLine e;
        e.end_x = -2.0; // high byte 0xC0
        e.end_y = 9;
        ReadEntLine(r, 600, e);
        EXPECT_EQ(e.start_y, 2);
        EXPECT_EQ(std::bit_cast<uint64_t>(e.end_x), 0xC008000000000000u); // 3.0's low 7 bytes
        EXPECT_EQ(e.end_y, 9);
    }
}

TEST_F(ArchiveRecords, BlockDefinitionHeadWithLongTime) {
    ByteWriter w;
    WriteEntAttr(w, 600, SomeAttr(1, 1), EntTypeBlockDef);
    w.Put<uint32_t>(12);
    w.Put<uint32_t>(1);
    // The set top bit marks a long time with 8 more bytes after it. The reader must skip them and
    // take the time passed by the caller, here 5; otherwise the first 0xEE would be read as the
    // length of the name.
    w.Put<uint32_t>(0x80000001u);
    w.PutFill(0xEE, 8);
    WriteMfcString(w, u"部品", 0);
    w.Put<uint16_t>(3); // the member count that follows
    ByteReader r(w.Data());
    TEntJwwBlockDef d;
    bool moji = false;
    ReadBlockDefHead(r, 600, d, 5, moji);
    EXPECT_EQ(d.nNumber, 12u);
    EXPECT_EQ(d.bRefferd, 1u);
    EXPECT_EQ(d.dtime, 5u);
    EXPECT_EQ(d.strName, u"部品");
    // The two bytes left are the member count, which the head reader leaves to its caller.
    EXPECT_EQ(r.Remaining(), 2u);

    ByteWriter w2;
    WriteEntAttr(w2, 350, SomeAttr(1, 1), EntTypeBlockDef);
    w2.Put<uint32_t>(12);
    w2.Put<uint32_t>(0);
    // The largest value without the top bit: it is kept as the time, the passed 5 is ignored, and
    // the name follows at once.
    w2.Put<uint32_t>(0x7FFFFFFFu);
    WriteMfcString(w2, u"a", 0);
    ByteReader r2(w2.Data());
    TEntJwwBlockDef d2;
    ReadBlockDefHead(r2, 350, d2, 5, moji);
    EXPECT_EQ(d2.dtime, 0x7FFFFFFFu);
    EXPECT_EQ(d2.att.nPenWidth, 0);
    EXPECT_TRUE(r2.AtEnd());
}

} // namespace
} // namespace tarnuk
