// Names and their bytes: every byte string comes back exactly, a text that names no bytes is
// refused, and the file routines reach a file whose name is not UTF-8 by that name.

#include "platform/NameBytes.h"

#include <gtest/gtest.h>

#include "TestFolder.h"

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/Cp932.h"
#include "platform/FileSystem.h"

namespace tarnuk {
namespace {

Text Esc(std::initializer_list<uint8_t> bytes) {
    Text t;
    for (const uint8_t b : bytes)
        t.push_back(static_cast<char16_t>(0xDC00 + b));
    return t;
}

TEST(NameBytes, EveryByteStringComesBackExactly) {
    struct TCase {
        const char* what;
        std::string bytes;
        Text name;
    };
    const TCase cases[] = {
        {"ASCII", "a.jws", u"a.jws"},
        {"UTF-8 Japanese", "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88.jws", u"テスト.jws"},
        {"four bytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"Shift JIS", "\x83\x65\x83\x58\x83\x67.jws",
         Esc({0x83}) + u"e" + Esc({0x83}) + u"X" + Esc({0x83}) + u"g.jws"},
        {"Latin-1", "caf\xE9.jws", u"caf" + Esc({0xE9}) + u".jws"},
        {"lone continuation byte", "a\x80z", u"a" + Esc({0x80}) + u"z"},
        {"overlong slash", "\xC0\xAF", Esc({0xC0, 0xAF})},
        {"overlong three bytes", "\xE0\x80\xAF", Esc({0xE0, 0x80, 0xAF})},
        {"cut sequence at the end", "a\xE3\x81", u"a" + Esc({0xE3, 0x81})},
        {"cut sequence before ASCII",
         "\xE3\x81"
         "b",
         Esc({0xE3, 0x81}) + u"b"},
        {"encoded surrogate", "\xED\xA0\x80", Esc({0xED, 0xA0, 0x80})},
        {"past U+10FFFF", "\xF4\x90\x80\x80", Esc({0xF4, 0x90, 0x80, 0x80})},
        {"bytes never in UTF-8", "\xFE\xFF", Esc({0xFE, 0xFF})},
        {"escaped bytes that look like a sequence's tail", "\x83\xA9", Esc({0x83, 0xA9})},
        {"empty", "", u""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NameFromBytes(c.bytes), c.name);
        std::string back;
        EXPECT_TRUE(NameToBytes(c.name, back));
        EXPECT_EQ(back, c.bytes);
        EXPECT_EQ(ToPath(c.name).native(), c.bytes);
        EXPECT_EQ(FromPath(std::filesystem::path(c.bytes)), c.name);
    }

    // Any bytes but the zero byte, which no name holds.
    std::mt19937 random(38);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(static_cast<size_t>(random() % 12), '\0');
        for (char& b : bytes)
            b = static_cast<char>(1 + random() % 255);
        std::string back;
        ASSERT_TRUE(NameToBytes(NameFromBytes(bytes), back));
        ASSERT_EQ(back, bytes);
    }
}

TEST(NameBytes, ATextThatNamesNoBytesExactlyIsRefusedEverywhere) {
    struct TCase {
        const char* what;
        Text name;
    };
    const TCase cases[] = {
        {"U+0000", Text(u"a") + u'\0' + u"b"},
        {"lone high surrogate", Text(u"a") + u'\xD800'},
        {"high surrogate before ASCII", Text(u"\xD800") + u"a"},
        {"low surrogate below the escapes", Text(u"a") + u'\xDC7F'},
        {"low surrogate above the escapes", Text(u"a") + u'\xDD00'},
        {"escaped bytes that are UTF-8 together", Esc({0xC3, 0xA9})},
        {"escaped ASCII", Esc({0x41})},
        {"escaped bytes that make a pair's tail UTF-8",
         Text(u"\xD83D\xDE00") + Esc({0xE3, 0x81, 0x82})},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = "left over";
        EXPECT_FALSE(NameToBytes(c.name, bytes));
        EXPECT_TRUE(bytes.empty());
        EXPECT_FALSE(IsNameable(c.name));
        EXPECT_TRUE(ToPath(c.name).empty());
        std::filesystem::path path;
        EXPECT_FALSE(ToExactPath(c.name, path));
    }
}

TEST(NameBytes, ANameIsShownAsAUserReadsIt) {
    struct TCase {
        const char* what;
        std::string bytes;
        Text shown;
    };
    const TCase cases[] = {
        {"UTF-8", "/home/u/テスト.jws", u"/home/u/テスト.jws"},
        {"Shift JIS", "/home/u/\x83\x65\x83\x58\x83\x67.jws", u"/home/u/テスト.jws"},
        {"Shift JIS folder and file", "/\x90\x7D\x8C\x60/\x83\x65\x83\x58\x83\x67~1.jws",
         u"/図形/テスト~1.jws"},
        {"UTF-8 folder, Shift JIS file", "/図形/\x83\x65\x83\x58\x83\x67.jws", u"/図形/テスト.jws"},
        {"Latin-1: no code page 932 either", "/d/caf\xE9.jws", u"/d/caf\uFFFD.jws"},
        {"a lead byte at the end", "/d/a\x83", u"/d/a\uFFFD"},
        {"a pair the code page does not hold", "/d/\x85\x40x", u"/d/\uFFFD@x"},
        {"overlong, then a lead byte at the end", "/d/\xC0\xAF\x81", u"/d/\uFFFD\uFFFD\uFFFD"},
        {"overlong, but code page 932 as a whole", "/d/\xC0\xAF", u"/d/\uFF80\uFF6F"},
        {"UTF-8 beside bytes that are not", "/d/é\x83", u"/d/é\uFFFD"},
        // Shift JIS whose second bytes are 0x5C, in a folder and a file name.
        {"ソファ", "/x/\x83\x5C\x83\x74\x83\x40.jws", u"/x/ソファ.jws"},
        {"表, 十", "/\x95\x5C/\x8F\x5C.jws", u"/表/十.jws"},
        // Code page 932 bytes that hold UTF-8 sequences by chance: DE B2, CA 90, DA 8D and D7 90,
        // E4 95 9A.
        {"half-width katakana", "/d/\xB6\xDE\xB2\xC4\xDE.jws", u"/d/ｶﾞｲﾄﾞ.jws"},
        {"平面図", "/d/\x95\xBD\x96\xCA\x90\x7D.jws", u"/d/平面図.jws"},
        {"詳細図", "/d/\x8F\xDA\x8D\xD7\x90\x7D.jws", u"/d/詳細図.jws"},
        {"天井伏図", "/d/\x93\x56\x88\xE4\x95\x9A\x90\x7D.jws", u"/d/天井伏図.jws"},
        {"NEC extensions", "/d/\x87\x40\x87\x8A\x87\x56", u"/d/①㈱Ⅲ"},
        {"IBM extensions", "/d/\xFB\xFC\xFA\xB1", u"/d/髙﨑"},
        {"IBM extensions, NEC's rows", "/d/\xEE\xE0\xED\x95", u"/d/髙﨑"},
        {"0xA0 as a second byte", "/d/\x88\xA0.jws", u"/d/唖.jws"},
        // UTF-8 with a stray byte, though code page 932 as a whole (譌･譛ｬ隱栫).
        {"UTF-8, then a stray byte", "/d/日本語\x81", u"/d/日本語\uFFFD"},
        {"UTF-8 cut short", "/d/テスト\xE3\x81", u"/d/テスト\uFFFD\uFFFD"},
        {"each part on its own", "/日本語\x81/\x83\x65\x83\x58\x83\x67", u"/日本語\uFFFD/テスト"},
        // 0xFF and 0xA0 alone are no characters of the code page (it decodes them to U+F8F3 and
        // U+F8F0).
        {"UTF-8, then 0xFF", "/d/café\xFF", u"/d/café\uFFFD"},
        {"Shift JIS, then 0xA0", "/d/\x83\x65\xA0", u"/d/\uFFFDe\uFFFD"},
        // Shift JIS whose UTF-8 reading holds what no user's name holds: a combining mark on
        // nothing and an Arabic letter (valid UTF-8 as a whole), an ideograph the code page
        // cannot write (臒), a character beyond U+FFFF and a Hangul syllable, a mark that makes no
        // letter with the one before it (ñ and U+0327).
        {"ﾌｪﾝｽ", "/d/\xCC\xAA\xDD\xBD", u"/d/ﾌｪﾝｽ"},
        {"ﾌｪﾝｽ1.JWK", "/d/\xCC\xAA\xDD\xBD\x31.JWK", u"/d/ﾌｪﾝｽ1.JWK"},
        {"閾値", "/d/\xE8\x87\x92\x6C.jws", u"/d/閾値.jws"},
        {"空中庭園", "/d/\x8B\xF3\x92\x86\x92\xEB\x89\x80.jws", u"/d/空中庭園.jws"},
        {"ﾃｱﾌｧ", "/d/\xC3\xB1\xCC\xA7", u"/d/ﾃｱﾌｧ"},
        // Where both readings are ordinary, UTF-8: C3 B1 is ñ and ﾃｱ.
        {"ñ", "/d/\xC3\xB1.jws", u"/d/ñ.jws"},
        {"UTF-8 with a space", "/d/部品 ドア.jws", u"/d/部品 ドア.jws"},
        {"UTF-8 beyond Latin-1", "/d/Ωмega.jws", u"/d/Ωмega.jws"},
        // A name from a Mac holds its letters decomposed: e and U+0301, ト and U+3099.
        {"decomposed é", "/d/cafe\xCC\x81.jws", u"/d/cafe\u0301.jws"},
        {"decomposed ド", "/d/\xE3\x83\x88\xE3\x82\x99\xE3\x82\xA2.jws",
         u"/d/\u30C8\u3099\u30A2.jws"},
        // What no user's name holds, but the code page cannot read either: UTF-8 as it is.
        {"UTF-8 Arabic", "/d/مرحبا.jws", u"/d/مرحبا.jws"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShownName(NameFromBytes(c.bytes)), c.shown);
    }
}

TEST(NameBytes, CodePage932AsAWholeOrNot) {
    struct TCase {
        std::string bytes;
        bool whole;
        Text text;
    };
    const TCase cases[] = {
        {"\x83\x65\x83\x58\x83\x67", true, u"テスト"},
        {"a\x81\x45", true, u"a・"},
        {"\xA0\xFD", true, u"\uF8F0\uF8F1"},
        {std::string("\0", 1), true, Text(1, u'\0')},
        {"\x83", false, u""},
        {"\x83 ", false, u""},
        {"\x85\x40", false, u""},
    };
    for (const TCase& c : cases) {
        Text out = u"left over";
        const std::span bytes(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(Cp932ToTextExactly(bytes, out), c.whole) << c.bytes;
        EXPECT_EQ(out, c.text) << c.bytes;
    }
}

TEST(NameBytes, TheFileRoutinesReachAFileWhoseNameIsNotUtf8) {
    testing::TTestFolder dir;
    const std::string folderBytes = "\x90\x7D\x8C\x60";           // 図形 in Shift JIS
    const std::string fileBytes = "\x83\x65\x83\x58\x83\x67.jws"; // テスト.jws
    std::filesystem::create_directory(dir.Path() / folderBytes);
    const Text folder = FromPath(dir.Path() / folderBytes);
    const Text file = folder + u"/" + NameFromBytes(fileBytes);
    const Bytes content{1, 2, 3};
    ASSERT_TRUE(WriteFileReplacing(file, content));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path() / folderBytes / fileBytes));
    EXPECT_TRUE(IsFolder(folder));
    EXPECT_TRUE(IsRegularFile(file));
    Bytes read;
    ASSERT_TRUE(ReadFileBytes(file, read));
    EXPECT_EQ(read, content);
    std::vector<Text> entries;
    ASSERT_TRUE(FolderEntries(folder, entries));
    EXPECT_EQ(entries, std::vector<Text>{NameFromBytes(fileBytes)});
    // A text that reads as the same bytes decoded otherwise names another file.
    EXPECT_FALSE(IsRegularFile(folder + u"/テスト.jws"));
    EXPECT_TRUE(RemoveRegularFile(file));
    EXPECT_TRUE(RemoveEmptyFolder(folder));
    EXPECT_FALSE(FolderEntries(folder, entries));
}

} // namespace
} // namespace tarnuk
