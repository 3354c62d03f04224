#include "core/DimValue.h"

#include "platform/LocaleFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tarnuk {
namespace {

const BlockTransform Identity{0, 0, 1, 0, 0, 1, 1};

std::string Show(const Text& text) {
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? std::string(1, static_cast<char>(c)) : "U+" + std::to_string(c);
    return out;
}

// Pins the separators for each test and restores what was set before.
class DimValue : public ::testing::Test {
protected:
    void SetUp() override { SetLocaleNumberFormat({u'.', u','}); }
    void TearDown() override { SetLocaleNumberFormat(saved_); }
    LocaleNumberFormat saved_ = GetLocaleNumberFormat();
};

struct ValueCase {
    int32_t flags;
    int32_t marks;
    double length; // of the horizontal dimension line from the origin
    Text text;
};

void ExpectTexts(const ValueCase* begin, const ValueCase* end) {
    for (const ValueCase* c = begin; c != end; ++c) {
        EXPECT_EQ(FormatDimValue(c->flags, c->marks, 0, 0, c->length, 0, 1, Identity), c->text)
            << std::hex << "flags 0x" << c->flags << " marks 0x" << c->marks << std::dec
            << " length " << c->length << ": "
            << Show(FormatDimValue(c->flags, c->marks, 0, 0, c->length, 0, 1, Identity));
    }
}

TEST_F(DimValue, NumberFormsOfTheFlagBits) {
    const ValueCase cases[] = {
        {0x2000 | 0x80, 0, 1234.567, u"1234.57"},
        {0x2000 | 0x40, 0, 1234.567, u"1,234.57"},
        {0x2000 | 0x40 | 0x80, 0, 1234.5, u"1,234.50"},
        {0x2000 | 0x40, 0, 1234.5, u"1,234.5"},
        {0x3000 | 0x40, 0, 12, u"12."},
        {0x3000 | 0x40 | 0x80, 0, 12, u"12.000"},
        // No decimal separator: the zeros of the integer part stay.
        {0x40, 0, 1000, u"1,000"},
        {0x40, 0, 1234000, u"1,234,000"},
        {0x3000 | 0x80, 0, 12, u"12.000"},
        {0x80, 0, 12.5, u"13"},
        // Neither 0x40 nor 0x80: the general text of the rounded value.
        {0x3000, 0, 12, u"12"},
        {0x1000, 0, 1234.5, u"1234.5"},
        {0, 0, 1234.5, u"1235"},
        {0x9000, 0, 0.123456789012, u"0.123456789"},
        // The decimals are (flags div 4096) mod 10: 10 gives none.
        {0xA000 | 0x80, 0, 1234.567, u"1235"},
        {0xB000 | 0x80, 0, 1234.567, u"1234.6"},
    };
    ExpectTexts(std::begin(cases), std::end(cases));
}

TEST_F(DimValue, RoundingBitsTruncateRoundUpOrHalfUp) {
    const ValueCase cases[] = {
        {0x1000 | 0x100, 0, 1.29, u"1.2"}, // truncate
        {0x1000 | 0x200, 0, 1.21, u"1.3"}, // up
        {0x1000 | 0x200, 0, 1.25, u"1.3"},
        {0x1000 | 0x300, 0, 1.25, u"1.3"}, // both: half up
        {0x1000 | 0x300, 0, 1.24, u"1.2"},
        {0x1000, 0, 1.25, u"1.3"}, // neither: half up
        {0x1000, 0, 1.24, u"1.2"},
        {0x100, 0, 2.75, u"2"},
        {0x200, 0, 2.0, u"2"}, // a whole value is not pushed up
        {0x2000 | 0x80 | 0x100, 0, 1.999, u"1.99"},
    };
    ExpectTexts(std::begin(cases), std::end(cases));
}

TEST_F(DimValue, MetresUnitsMarksAndFullWidth) {
    const ValueCase cases[] = {
        {0x10 | 0x20 | 0x1000, 0, 1500, u"1.5\uFF4D"},
        {0x10 | 0x20, 0, 1500, u"2\uFF4D"},
        {0x10, 0, 1500, u"2"},
        {0x20 | 0x2000 | 0x80, 0, 1234.567, u"1234.57mm"},
        {0x10 | 0x1000 | 0x80, 0, 12, u"0.0"},
        // Marks: "R" wins over "φ"; before with 0x400 (also when 0x800 is set), else after.
        {0x400, 0x100, 12, u"R12"},
        {0x800, 0x100, 12, u"12R"},
        {0x400 | 0x800, 0x100, 12, u"R12"},
        {0x800, 0x200, 12, u"12\u03C6"},
        {0x400, 0x300, 12, u"R12"},
        {0, 0x100, 12, u"12"},
        {0x400, 0, 12, u"12"},
        // Full width takes number and mark, not the unit that follows.
        {0x08 | 0x400 | 0x20 | 0x1000, 0x100, 12.5, u"\uFF32\uFF11\uFF12\uFF0E\uFF15mm"},
        {0x08 | 0x10 | 0x20 | 0x1000, 0, 1500, u"\uFF11\uFF0E\uFF15\uFF4D"},
        {0x08 | 0x400, 0x200, 7, u"\u03C6\uFF17"},
        {0x08 | 0x40, 0, 1234, u"\uFF11\uFF0C\uFF12\uFF13\uFF14"},
    };
    ExpectTexts(std::begin(cases), std::end(cases));
}

TEST_F(DimValue, MeasuresTheMappedLineTimesThePositiveFactor) {
    const struct {
        double x1, y1, x2, y2;
        double factor;
        BlockTransform m;
        Text text;
    } cases[] = {
        {0, 0, 3, 4, 1, Identity, u"5"},
        {0, 0, 3, 4, 2.5, Identity, u"12.5"},
        {0, 0, 3, 4, 0, Identity, u"5"}, // not above 0: 1
        {0, 0, 3, 4, -2, Identity, u"5"},
        {0, 0, 3, 4, std::nan(""), Identity, u"5"},
        {1, 1, 4, 5, 1, {100, -7, 1, 0, 0, 1, 1}, u"5"},
        {0, 0, 3, 4, 1, {0, 0, 0, -1, 1, 0, 1}, u"5"},
        {0, 0, 10, 0, 1, {0, 0, 2, 0, 0, 3, 1}, u"20"},
        {0, 0, 0, 10, 1, {0, 0, 2, 0, 0, 3, 1}, u"30"},
        {0, 0, 10, 0, 1, {0, 0, -1, 0, 0, 1, 1}, u"10"},
        {0, 0, 10, 0, 3, {0, 0, 2, 0, 0, 2, 4}, u"15"}, // the divisor applies
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDimValue(0x1000, 0, c.x1, c.y1, c.x2, c.y2, c.factor, c.m), c.text)
            << c.x2 << " " << c.factor;
}

TEST_F(DimValue, OnlyTheLocaleDecimalSeparatorStopsTheZeroCut) {
    // Where "." groups thousands, "1.000" is a thousand and keeps its zeros.
    SetLocaleNumberFormat({u',', u'.'});
    const ValueCase cases[] = {
        {0x40, 0, 1000, u"1.000"},
        {0x40, 0, 1234000, u"1.234.000"},
        {0x2000 | 0x40, 0, 1234.5, u"1.234,5"},
        {0x3000 | 0x40, 0, 1000, u"1.000,"},
        {0x2000 | 0x40 | 0x80, 0, 1000, u"1.000,00"},
        {0x2000 | 0x80, 0, 1234.567, u"1234,57"},
        {0x1000, 0, 1.5, u"1,5"},
        {0x10 | 0x20 | 0x1000, 0, 1500, u"1,5\uFF4D"},
    };
    ExpectTexts(std::begin(cases), std::end(cases));
}

TEST_F(DimValue, WithoutGroupingCharacterTheIntegerPartStaysWhole) {
    SetLocaleNumberFormat({u'.', u'\0'});
    const ValueCase cases[] = {
        {0x40, 0, 1000, u"1000"},
        {0x2000 | 0x40, 0, 1234.5, u"1234.5"},
    };
    ExpectTexts(std::begin(cases), std::end(cases));
}

} // namespace
} // namespace tarnuk
