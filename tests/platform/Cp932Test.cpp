#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tarnuk {
namespace {

struct TableEntry {
    Bytes bytes;
    char16_t unit;
};

// The reference table: one line per sequence, "<hex bytes> <hex UTF-16 unit>".
std::vector<TableEntry> LoadDecodeTable() {
    std::ifstream in(std::string(TARNUK_FIXTURES) + "/cp932-decode.txt");
    std::vector<TableEntry> entries;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string bytes, unit;
        fields >> bytes >> unit;
        TableEntry e;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            e.bytes.push_back(static_cast<uint8_t>(std::stoul(bytes.substr(i, 2), nullptr, 16)));
        e.unit = static_cast<char16_t>(std::stoul(unit, nullptr, 16));
        entries.push_back(e);
    }
    return entries;
}

std::string HexOf(const Bytes& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (const uint8_t b : bytes) {
        hex.push_back(kDigits[b >> 4]);
        hex.push_back(kDigits[b & 0x0F]);
    }
    return hex;
}

const std::vector<TableEntry>& DecodeTable() {
    static const std::vector<TableEntry> table = LoadDecodeTable();
    return table;
}

TEST(Cp932, ReferenceTableIsComplete) {
    // Every byte but the 60 lead bytes (0x81..0x9F, 0xE0..0xFC) stands alone; 9604 pairs.
    size_t singles = 0;
    for (const TableEntry& e : DecodeTable())
        singles += e.bytes.size() == 1;
    EXPECT_EQ(singles, 196u);
    EXPECT_EQ(DecodeTable().size(), 9800u);
}

TEST(Cp932, DecodesEveryTableSequenceAsWindows) {
    int failures = 0;
    for (const TableEntry& e : DecodeTable()) {
        const Text got = Cp932ToText(e.bytes);
        if (got != Text(1, e.unit) && ++failures <= 20)
            ADD_FAILURE() << "bytes " << HexOf(e.bytes) << " expected U+" << std::hex
                          << int(e.unit);
    }
    EXPECT_EQ(failures, 0);
}

TEST(Cp932, DecodesTheWholeTableAsOneStream) {
    Bytes all;
    Text expected;
    for (const TableEntry& e : DecodeTable()) {
        all.insert(all.end(), e.bytes.begin(), e.bytes.end());
        expected.push_back(e.unit);
    }
    EXPECT_EQ(Cp932ToText(all), expected);
}

TEST(Cp932, EncodesEveryTableCharacterBackToItself) {
    // Some characters have two encodings (NEC and IBM extensions); each must at least decode
    // back, and a character with only one encoding must give exactly its bytes.
    std::map<char16_t, int> occurrences;
    for (const TableEntry& e : DecodeTable())
        ++occurrences[e.unit];
    int failures = 0;
    for (const TableEntry& e : DecodeTable()) {
        const Bytes encoded = TextToCp932(Text(1, e.unit));
        const bool ok = Cp932ToText(encoded) == Text(1, e.unit) &&
                        (occurrences[e.unit] > 1 || encoded == e.bytes);
        if (!ok && ++failures <= 20) ADD_FAILURE() << "U+" << std::hex << int(e.unit);
    }
    EXPECT_EQ(failures, 0);
}

TEST(Cp932, EncodesDuplicatesAsWindowsPrefers) {
    // JIS X 0208 before NEC row 13, NEC row 13 before the IBM rows, the IBM rows (FA..FC)
    // before the NEC-selected IBM rows (ED, EE).
    const struct {
        char16_t unit;
        Bytes bytes;
    } cases[] = {
        {u'\u2252', {0x81, 0xE0}}, // ≒
        {u'\u2235', {0x81, 0xE6}}, // ∵
        {u'\uFFE2', {0x81, 0xCA}}, // ￢
        {u'\u2160', {0x87, 0x54}}, // Ⅰ
        {u'\u2170', {0xFA, 0x40}}, // ⅰ
        {u'\u7E8A', {0xFA, 0x5C}}, // 纊
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToCp932(Text(1, c.unit)), c.bytes) << std::hex << int(c.unit);
}

TEST(Cp932, MapsTheFiveWindowsSingleBytesBothWays) {
    const Bytes bytes = {0x80, 0xA0, 0xFD, 0xFE, 0xFF};
    const Text text = u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3";
    EXPECT_EQ(Cp932ToText(bytes), text);
    EXPECT_EQ(TextToCp932(text), bytes);
}

TEST(Cp932, DecodesSequencesNoTableHoldsToTheReplacement) {
    const Text r(1, Cp932Replacement);
    const struct {
        Bytes bytes;
        Text text;
    } cases[] = {
        {{0x81}, r},                          // lead byte at the end
        {{0x41, 0xE0}, u"A" + r},             // lead byte at the end after a character
        {{0x81, 0x00}, r + Text(1, u'\0')},   // a zero byte is never a trail byte
        {{0x81, 0x7F, 0x41}, r + u"\u007FA"}, // 0x7F is no trail byte
        {{0x81, 0x20, 0x41}, r + u" A"},      // nor is a blank
        {{0x85, 0x40, 0x41}, r + u"A"},       // pair in an unassigned row: one character
        {{0xFC, 0xFC}, r},                    // unassigned cell of the last lead byte
        {{0x82, 0xA0, 0xEB, 0x40, 0x82, 0xA2}, u"あ" + r + u"い"},
        {{0xA0, 0x40}, u"\uF8F0@"}, // 0xA0 and 0xFD stand alone
        {{0xFD, 0x40}, u"\uF8F1@"},
        {{}, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cp932ToText(c.bytes), c.text);
}

TEST(Cp932, EncodesWhatTheCodePageCannotHoldAsQuestionMark) {
    const struct {
        Text text;
        Bytes bytes;
    } cases[] = {
        {u"Aあ漢ｱ", {0x41, 0x82, 0xA0, 0x8A, 0xBF, 0xB1}},
        {u"\u00E9", {'?'}},                   // é
        {u"\uD55C\uAD6D", {'?', '?'}},        // Hangul
        {u"x\U0001F600y", {'x', '?', 'y'}},   // a surrogate pair is one character
        {Text(u"\xD800") + u"A", {'?', 'A'}}, // lone high surrogate
        {Text(u"A") + u"\xDC00", {'A', '?'}}, // lone low surrogate
        {Text(u"\xDC00\xD800"), {'?', '?'}},  // a pair in the wrong order
        {Text(1, u'\0'), {0x00}},
        {u"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToCp932(c.text), c.bytes);
}

} // namespace
} // namespace tarnuk
