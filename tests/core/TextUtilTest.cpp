#include "core/TextUtil.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace tarnuk {
namespace {

// --- Case, search and parts ---

TEST(TextUtilCase, UpperAndLowerKeepPositionsOfTheOriginal) {
    const Text text = u"File.JWS ａｂ かな";
    EXPECT_EQ(UpperText(text), u"FILE.JWS ＡＢ かな");
    EXPECT_EQ(LowerText(text), u"file.jws ａｂ かな");
    EXPECT_EQ(UpperText(u""), u"");
    // A position found in the upper-cased text is valid in the original.
    const Text mixed = u"ßß.jws";
    EXPECT_EQ(TextIndexOf(u".JWS", UpperText(mixed)), 2);
}

TEST(TextUtilSearch, IndexOfFindsFirstExactOccurrence) {
    const struct {
        Text sub, text;
        int32_t index;
    } cases[] = {
        {u"%%", u"%%abc", 0},  {u"b", u"abcb", 1},    {u"x", u"abc", -1},
        {u"", u"abc", -1},     {u"", u"", -1},        {u"A", u"abc", -1},
        {u"abcd", u"abc", -1}, {u"い", u"あいう", 1}, {u"c", u"abc", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextIndexOf(c.sub, c.text), c.index);
}

TEST(TextUtilParts, FromAndPartCutByZeroBasedPositions) {
    const Text t = u"abcdef";
    const struct {
        int32_t index, count;
        Text from, part;
    } cases[] = {
        {0, 3, u"abcdef", u"abc"}, {2, 2, u"cdef", u"cd"}, {4, 10, u"ef", u"ef"},
        {5, 1, u"f", u"f"},        {6, 1, u"", u""},       {100, 1, u"", u""},
        {2, 0, u"cdef", u""},      {2, -1, u"cdef", u""},  {-2, 2, u"abcdef", u"ab"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextFrom(t, c.index), c.from) << c.index;
        EXPECT_EQ(TextPart(t, c.index, c.count), c.part) << c.index << "," << c.count;
    }
    EXPECT_EQ(TextFrom(u"", 0), u"");
    EXPECT_EQ(TextPart(u"", 0, 5), u"");
}

TEST(TextUtilSurrogates, PairsCountOnceAndAreFoundFromTheStart) {
    const Text pairThenLetter = u"\U0001F600a";
    EXPECT_EQ(TextCharCount(pairThenLetter), 2);
    const int32_t expected[] = {1, 2, 0, -1};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(SurrogatePartAt(pairThenLetter, i), expected[i]) << i;
    EXPECT_EQ(SurrogatePartAt(pairThenLetter, -1), -1);

    // A lone low unit before a pair, a lone high unit at the end.
    const Text t = Text(u"\xDC00") + u"\U0001F600" + Text(u"b\xD800");
    EXPECT_EQ(TextCharCount(t), 4);
    const int32_t parts[] = {0, 1, 2, 0, 0};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(SurrogatePartAt(t, i), parts[i]) << i;
    // Two high units then a low one: only the second high unit starts a pair.
    const Text h = Text(u"\xD800\xD801\xDC00");
    EXPECT_EQ(TextCharCount(h), 2);
    EXPECT_EQ(SurrogatePartAt(h, 0), 0);
    EXPECT_EQ(SurrogatePartAt(h, 1), 1);
    EXPECT_EQ(SurrogatePartAt(h, 2), 2);
    EXPECT_EQ(TextCharCount(u""), 0);
}

TEST(TextUtilWords, NthWordSplitsAtSingleBlanks) {
    const struct {
        Text text;
        int32_t n;
        Text word;
    } cases[] = {
        {u"A B C", 1, u"A"}, {u"A B C", 2, u"B"},
        {u"A B C", 3, u"C"}, {u"A B C", 7, u"C"},
        {u"A B C", 0, u"C"}, {u"A B C", -1, u"C"},
        {u"A  C", 2, u""},   {u"A  C", 3, u"C"},
        {u"ABC", 1, u"ABC"}, {u"ABC", 2, u"ABC"},
        {u"", 1, u""},       {u"A B ", 3, u""},
        {u" A", 1, u""},     {u"A\u3000B", 2, u"A\u3000B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NthWord(c.text, c.n), c.word) << c.n;
}

TEST(TextUtilPaths, SplitPathFillsPartsAndReusesTheLastSlot) {
    const struct {
        Text path;
        int32_t h;
        int32_t result;
        std::vector<Text> parts; // parts 0..h
    } cases[] = {
        {u"C:\\Folder1\\Folder2\\file.jws",
         9,
         3,
         {u"C:", u"Folder1", u"Folder2", u"file.jws", u"", u"", u"", u"", u"", u""}},
        {u"C:\\Folder1\\Folder2\\file.jws", 1, 1, {u"C:", u"file.jws"}},
        {u"C:\\Folder1\\Folder2\\file.jws", 0, 0, {u"file.jws"}},
        {u"a/b\\c", 3, 2, {u"a", u"b", u"c", u""}},
        {u"\\\\server\\share", 3, 2, {u"", u"server", u"share", u""}},
        {u"a//b", 2, 1, {u"a", u"b", u""}},
        {u"a\\\\\\b", 3, 2, {u"a", u"", u"b", u""}}, // doubled, then single
        {u"a\\/b", 3, 2, {u"a", u"", u"b", u""}},    // mixed delimiters are two breaks
        {u"a\\b\\", 3, 2, {u"a", u"b", u"", u""}},
        {u"a\\b\\c\\\\", 2, 2, {u"a", u"b", u""}}, // doubled break at the last slot
        {u"", 2, 0, {u"", u"", u""}},
        {u"file", 2, 0, {u"file", u"", u""}},
    };
    for (const auto& c : cases) {
        std::vector<Text> parts(c.parts.size(), u"old");
        EXPECT_EQ(SplitPath(c.path, parts, c.h), c.result);
        EXPECT_EQ(parts, c.parts);
    }
}

TEST(TextUtilPaths, SplitPathNeverWritesPastHOrTheArray) {
    std::vector<Text> parts(4, u"keep");
    EXPECT_EQ(SplitPath(u"a\\b\\c\\d\\e", std::span<Text>(parts).first(4), 1), 1);
    EXPECT_EQ(parts, (std::vector<Text>{u"a", u"e", u"keep", u"keep"}));

    std::vector<Text> two(2);
    EXPECT_EQ(SplitPath(u"a\\b\\c", two, 9), 1); // h larger than the array
    EXPECT_EQ(two, (std::vector<Text>{u"a", u"c"}));

    std::vector<Text> none;
    EXPECT_EQ(SplitPath(u"a\\b", none, 0), -1);
    EXPECT_EQ(SplitPath(u"a\\b", two, -1), -1);
}

TEST(TextUtilPaths, SplitSystemPathBreaksAtSlashesOnly) {
    // ソ and 表 in Shift JIS as a name holds them: the lead byte escaped, the second byte "\".
    const Text so = Text(1, u'\xDC83') + u'\\';
    const Text hyo = Text(1, u'\xDC95') + u'\\';
    const struct {
        Text path;
        int32_t h;
        int32_t result;
        std::vector<Text> parts; // parts 0..h
    } cases[] = {
        {u"/home/u/a\\b.jws", 4, 3, {u"", u"home", u"u", u"a\\b.jws", u""}},
        {u"/x/" + so + u"/" + hyo + u".jws", 3, 3, {u"", u"x", so, hyo + u".jws"}},
        {u"/x/" + so, 3, 2, {u"", u"x", so, u""}},
        {u"C:\\Folder1\\file.jws", 2, 0, {u"C:\\Folder1\\file.jws", u"", u""}},
        {u"\\\\server\\share", 1, 0, {u"\\\\server\\share", u""}},
        {u"a//b", 2, 1, {u"a", u"b", u""}},       // a doubled slash is one break
        {u"a///b", 3, 2, {u"a", u"", u"b", u""}}, // doubled, then single
        {u"a\\/b", 2, 1, {u"a\\", u"b", u""}},
        {u"a/b/", 3, 2, {u"a", u"b", u"", u""}},
        {u"a/b/c/d", 1, 1, {u"a", u"d"}}, // the last slot is reused
        {u"", 1, 0, {u"", u""}},
    };
    for (const auto& c : cases) {
        std::vector<Text> parts(c.parts.size(), u"old");
        EXPECT_EQ(SplitSystemPath(c.path, parts, c.h), c.result);
        EXPECT_EQ(parts, c.parts);
    }
    std::vector<Text> none;
    EXPECT_EQ(SplitSystemPath(u"a/b", none, 0), -1);
    std::vector<Text> two(2, u"keep");
    EXPECT_EQ(SplitSystemPath(u"a/b", two, -1), -1);
    EXPECT_EQ(two, (std::vector<Text>{u"keep", u"keep"}));
}

// --- Byte arrays and encodings ---

TEST(TextUtilAnsi, ConvertsThroughTheSystemCodePage) {
    EXPECT_EQ(TextToAnsiBytes(u"aあｱ"), (Bytes{0x61, 0x82, 0xA0, 0xB1}));
    EXPECT_EQ(TextToAnsiBytes(u"\uD55C"), (Bytes{'?'}));
    EXPECT_EQ(AnsiBytesToText(Bytes{0x61, 0x82, 0xA0, 0x00, 0x62}), u"aあ");
    EXPECT_EQ(AnsiBytesToText(Bytes{0x82, 0x00, 0x41}), u"\u30FB"); // cut lead byte
    EXPECT_EQ(AnsiBytesToText(Bytes{}), u"");

    const struct {
        Text text;
        int32_t length;
    } lengths[] = {
        {u"", 0},   {u"abc", 3},        {u"aあ", 3},
        {u"ｱｲ", 2}, {u"\U0001F600", 1}, {Text(u"aあ\0bc", 5), 3},
    };
    for (const auto& c : lengths)
        EXPECT_EQ(AnsiByteLength(c.text), c.length);
}

TEST(TextUtilBytes, ByteStringLengthStopsAtZeroOrTheEnd) {
    EXPECT_EQ(ByteStringLength(Bytes{0x41, 0x42, 0x00, 0x43}), 2);
    EXPECT_EQ(ByteStringLength(Bytes{0x00}), 0);
    EXPECT_EQ(ByteStringLength(Bytes{}), 0);
    // No zero byte: the whole array and not a byte beyond (a heap array, so that the sanitizer
    // sees any read past its end).
    const Bytes noZero = {0x41, 0x42, 0x43};
    EXPECT_EQ(ByteStringLength(noZero), 3);
}

TEST(TextUtilFields, AnsiFieldNeverEndsInHalfACharacter) {
    const struct {
        Text text;
        int32_t size;
        Bytes zeroFilled;
        Bytes blankFilled;
    } cases[] = {
        // third byte is a lead byte: left out with its trail byte
        {u"abあ", 3, {0x61, 0x62, 0x00}, {0x61, 0x62, 0x20}},
        {u"abあ", 4, {0x61, 0x62, 0x82, 0xA0}, {0x61, 0x62, 0x82, 0xA0}}, // exact: no terminator
        {u"ab", 4, {0x61, 0x62, 0x00, 0x00}, {0x61, 0x62, 0x20, 0x20}},
        {u"あいう", 5, {0x82, 0xA0, 0x82, 0xA2, 0x00}, {0x82, 0xA0, 0x82, 0xA2, 0x20}},
        {u"ｱｲｳ", 2, {0xB1, 0xB2}, {0xB1, 0xB2}}, // half-width kana: single bytes
        // The field rules take 0x80 and 0xFD as lead bytes too.
        {u"a\u0080", 2, {0x61, 0x00}, {0x61, 0x20}},
        {u"\uF8F1b", 2, {0xFD, 0x62}, {0xFD, 0x62}},
        {u"\uF8F1b", 1, {0x00}, {0x20}},
        {u"", 2, {0x00, 0x00}, {0x20, 0x20}},
        {u"abc", 0, {}, {}},
    };
    for (const auto& c : cases) {
        Bytes field(c.zeroFilled.size() + 2, 0xEE);
        TextToAnsiField(c.text, c.size, field);
        Bytes expected = c.zeroFilled;
        expected.insert(expected.end(), {0xEE, 0xEE});
        EXPECT_EQ(field, expected);

        Bytes blank(c.blankFilled.size() + 2, 0xEE);
        TextToAnsiFieldBlank(c.text, c.size, blank);
        expected = c.blankFilled;
        expected.insert(expected.end(), {0xEE, 0xEE});
        EXPECT_EQ(blank, expected);
    }
}

TEST(TextUtilFields, FieldWritersStayInsideTheirArray) {
    Bytes small(3, 0xEE);
    TextToAnsiField(u"abcdef", 10, small);
    EXPECT_EQ(small, (Bytes{0x61, 0x62, 0x63}));
    TextToAnsiFieldBlank(u"a", 10, small);
    EXPECT_EQ(small, (Bytes{0x61, 0x20, 0x20}));
    TextToAnsiField(u"a", -1, small);
    EXPECT_EQ(small, (Bytes{0x61, 0x20, 0x20}));

    Bytes fill(4, 0);
    FillBytes(0x20, 2, fill);
    EXPECT_EQ(fill, (Bytes{0x20, 0x20, 0x00, 0x00}));
    FillBytes(0x41, 9, fill);
    EXPECT_EQ(fill, (Bytes{0x41, 0x41, 0x41, 0x41}));
    FillBytes(0x00, -3, fill);
    EXPECT_EQ(fill, (Bytes{0x41, 0x41, 0x41, 0x41}));
}

TEST(TextUtilWide, WideArrayIsCutToHUnitsAndAlwaysEndsInNul) {
    const Text longName = u"ＭＳ Ｐゴシック with a face name far longer than 31 units";
    ASSERT_GT(longName.size(), 31u);
    std::array<char16_t, 40> buffer;

    buffer.fill(u'#');
    TextToWideArray(std::span(buffer).first(32), 31, longName);
    EXPECT_EQ(Text(buffer.data(), 31), longName.substr(0, 31));
    EXPECT_EQ(buffer[31], u'\0');
    EXPECT_EQ(buffer[32], u'#'); // nothing past h + 1 units

    buffer.fill(u'#');
    TextToWideArray(buffer, 31, u"Arial");
    EXPECT_EQ(Text(buffer.data()), u"Arial");
    EXPECT_EQ(buffer[6], u'#');

    buffer.fill(u'#');
    TextToWideArray(std::span(buffer).first(4), 31, u"Arial"); // h beyond the array
    EXPECT_EQ(Text(buffer.data(), 4), Text(u"Ari\0", 4));
    EXPECT_EQ(buffer[4], u'#');

    buffer.fill(u'#');
    TextToWideArray(buffer, 0, u"Arial");
    EXPECT_EQ(buffer[0], u'\0');
    EXPECT_EQ(buffer[1], u'#');
    TextToWideArray(buffer, -1, u"Arial");
    EXPECT_EQ(buffer[0], u'\0');
}

TEST(TextUtilUtf16, BytesAreLittleEndianUnitPairs) {
    EXPECT_EQ(TextToUtf16Bytes(u"Aあ\U0001F600"),
              (Bytes{0x41, 0x00, 0x42, 0x30, 0x3D, 0xD8, 0x00, 0xDE}));
    EXPECT_EQ(TextToUtf16Bytes(u""), Bytes{});
    const struct {
        Bytes bytes;
        Text text;
    } cases[] = {
        {{0x41, 0x00, 0x42, 0x30}, u"Aあ"},
        {{0x41, 0x00, 0x42}, u"A"},                         // odd last byte ignored
        {{0x41, 0x00, 0x00, 0x00, 0x42, 0x00}, u"A"},       // cut before the NUL unit
        {{0x00, 0x41}, u"\u4100"},                          // a zero byte alone is no NUL unit
        {{0x00, 0xD8, 0x41, 0x00}, Text(u"\xD800") + u"A"}, // a lone surrogate is kept
        {{0x41}, u""},
        {{}, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf16BytesToText(c.bytes), c.text);
}

TEST(TextUtilUtf8, EncodesAndDecodesStrictly) {
    const struct {
        Text text;
        Bytes bytes;
    } encodings[] = {
        {u"A", {0x41}},
        {u"\u00E9", {0xC3, 0xA9}},
        {u"\uFF41", {0xEF, 0xBD, 0x81}},
        {u"\U0001F600", {0xF0, 0x9F, 0x98, 0x80}},
        {Text(u"\xD800") + u"A", {0xEF, 0xBF, 0xBD, 0x41}}, // lone surrogate
        {u"", {}},
    };
    for (const auto& c : encodings)
        EXPECT_EQ(TextToUtf8Bytes(c.text), c.bytes);

    const struct {
        Bytes bytes;
        Text text;
    } decodings[] = {
        {{0x41, 0xC3, 0xA9}, u"A\u00E9"},
        {{0xF0, 0x9F, 0x98, 0x80}, u"\U0001F600"},
        {{0x41, 0x00, 0xFF}, u"A"}, // only the bytes before the zero count
        {{0xEF, 0xBB, 0xBF, 0x41}, u"\uFEFFA"},
        {{}, u""},
        {{0xC0, 0x80}, u"?"},             // overlong
        {{0xE0, 0x80, 0x80}, u"?"},       // overlong
        {{0xED, 0xA0, 0x80}, u"?"},       // surrogate
        {{0xF4, 0x90, 0x80, 0x80}, u"?"}, // above U+10FFFF
        {{0x41, 0xE3, 0x81}, u"?"},       // truncated
        {{0x80}, u"?"},                   // stray continuation
        {{0xC3, 0x41}, u"?"},             // missing continuation
        {{0xFF, 0x41}, u"?"},
    };
    for (const auto& c : decodings)
        EXPECT_EQ(Utf8BytesToText(c.bytes), c.text);
}

TEST(TextUtilHex, BytesToHexAndBack) {
    EXPECT_EQ(BytesToHex(Bytes{0x0A, 0xFF, 0x5C, 0x00, 0x41}), u"0AFF5C");
    EXPECT_EQ(BytesToHex(Bytes{}), u"");
    const struct {
        Text text;
        Bytes bytes;
    } cases[] = {
        {u"0aFF5c", {0x0A, 0xFF, 0x5C, 0x00}},
        {u"4G41", {0x00, 0x41, 0x00}}, // invalid pair gives 0
        {u"414", {0x41, 0x00, 0x00}},  // final single character gives 0
        {u" 4", {0x00, 0x00}},
        {u"+4", {0x00, 0x00}},
        {u"４１", {0x00, 0x00}}, // full-width digits are no hex digits
        {u"", {0x00}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexToBytes(c.text), c.bytes);
}

TEST(TextUtilHex, Utf8HexRoundTripsTextsOutsideTheCodePage) {
    EXPECT_EQ(TextToUtf8Hex(u"\uFF41"), u"EFBD81");
    const Text texts[] = {
        u"",
        u"C:\\Users\\jw\\図面",
        u"/home/한국어/dir",
        u"caf\u00E9 \u00E0 la cr\u00E8me",
        u"\U0001F600\U00020BB7野家",
        u"?¿\u00A0\uFFFD\uFEFF",
        u"\u0080\uF8F0\uF8F3",
    };
    for (const Text& t : texts)
        EXPECT_EQ(Utf8HexToText(TextToUtf8Hex(t)), t);
    // Texts outside the code page do not survive the code page, which is why folder names go
    // through UTF-8 hex.
    EXPECT_NE(AnsiBytesToText(TextToAnsiBytes(u"/home/한국어/dir")), u"/home/한국어/dir");
    EXPECT_EQ(Utf8HexToText(u"41G0"), u"A"); // an invalid pair gives a zero byte: cut there
}

// --- Cleaning and conversion ---

TEST(TextUtilClean, StripRemovesControlsAndBlanks) {
    const Text t = u"a\tb\r\nc \u3000d\x1F\x7F";
    EXPECT_EQ(StripControls(t), Text(u"abc \u3000d\x7F"));
    EXPECT_EQ(StripBlanks(t), Text(u"abcd\x7F"));
    EXPECT_EQ(StripControls(Text(u"\0a", 2)), u"a");
    EXPECT_EQ(StripControls(u""), u"");
    EXPECT_EQ(StripBlanks(u" \u3000 "), u"");
}

TEST(TextUtilClean, StripLineCodesDropsCodesAndNeverLeavesANonEmptyTextEmpty) {
    const struct {
        Text in, out;
    } cases[] = {
        {u"", u""},
        {u"^m", u" "},
        {u"\r\n", u" "},
        {u"^m\\n\t", u" "},
        {u"ab\r\ncd", u"abcd"},
        {u"ab^mcd\\nef", u"abcdef"},
        {u"^M and \\N stay", u"^M and \\N stay"},
        {u"^", u"^"},
        {u"a\\", u"a\\"},
        // A code that the removals bring together goes too: cleaning again changes nothing.
        {u"^^mm", u" "},
        {u"a^^mmb", u"ab"},
        {u"^\rm", u" "},
        {u"\\\\nn", u" "},
        {u"\\\\n", u"\\"}, // backslash, then backslash-n
        {u"^m^", u"^"},
        {u" ", u" "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripLineCodes(c.in), c.out);
        EXPECT_EQ(StripLineCodes(c.out), c.out);
    }
}

TEST(TextUtilFullWidth, ConvertsByTheFirstRuleThatApplies) {
    const struct {
        Text in, out;
    } cases[] = {
        {u"ｶﾞ", u"ガ"},
        {u"ｳﾞﾊﾟﾎﾟﾎﾞ", u"ヴパポボ"},
        {u"ｱﾞｶ", u"ア゛カ"}, // no pair with a: the mark is converted alone
        {u"ﾞｶ", u"゛カ"},    // mark first is never a pair
        {u"ｶﾟ", u"カ°"},     // no semi-voiced ka
        {u"ｶ", u"カ"},
        {u"0123456789", u"０１２３４５６７８９"},
        {u" ", u"\u3000"},
        {u"!AZaz~", u"！ＡＺａｚ～"},
        {u"\"'\\", u"\u201D\u2019\uFFE5"},
        {u"1,234.5mm", u"１，２３４．５ｍｍ"},
        {u"｡｢｣､･ｦｧｯｰﾝﾞﾟ", u"。「」、・ヲァッーン゛°"},
        {u"漢字φＲ\U0001F600", u"漢字φＲ\U0001F600"},
        {Text(u"\t\x7F", 2), Text(u"\t\x7F", 2)},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToFullWidth(c.in), c.out);
}

TEST(TextUtilFullWidth, MapsEveryHalfWidthKanaInOrder) {
    const Text full =
        u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノ"
        u"ハヒフヘホマミムメモヤユヨラリルレロワン゛°";
    Text half;
    for (char16_t u = 0xFF61; u <= 0xFF9F; ++u)
        half.push_back(u);
    // Walk one character at a time so that no voiced pair forms.
    for (size_t i = 0; i < half.size(); ++i)
        EXPECT_EQ(ToFullWidth(half.substr(i, 1)), full.substr(i, 1)) << i;
}

} // namespace
} // namespace tarnuk
