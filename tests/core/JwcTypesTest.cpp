/*
 * Tests defaults and range checks that share the globals JwcDefColor, JwcDefLtype and
 * JwcTextTypes. InitJwcDefaults fills them, and the validators overwrite an out-of-range argument
 * in place with the current default. Because tests alter these globals, the fixture resets them
 * before and after each of its tests.
 */
#include "core/JwcTypes.h"

#include <gtest/gtest.h>

namespace tarnuk {
namespace {

class JwcTypes : public ::testing::Test {
protected:
    void SetUp() override { InitJwcDefaults(); }
    void TearDown() override { InitJwcDefaults(); }
};

TEST_F(JwcTypes, DefaultTextTypes) {
    const TJwcTextType expected[10] = {
        {1, 2, 2, 0}, {1, 2.5, 2.5, 0.5}, {2, 3, 3, 0.5}, {2, 4, 4, 0.5}, {3, 5, 5, 1},
        {3, 6, 6, 1}, {4, 7, 7, 1},       {4, 8, 8, 1},   {5, 9, 9, 1},   {5, 10, 10, 1},
    };
    // SetUp has already filled these, so they are wiped to prove that the call below writes them.
    JwcTextTypes = {};
    JwcDefColor = 0;
    JwcDefLtype = 0;
    InitJwcDefaults();
    EXPECT_EQ(JwcDefColor, 1);
    EXPECT_EQ(JwcDefLtype, 1);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(JwcTextTypes[k], expected[k]) << "text type " << k + 1;
}

TEST_F(JwcTypes, ColourValidators) {
    struct Case {
        unsigned in;
        unsigned out;
    };
    // Colours 1 to 6 pass; the others become the default, here 1.
    const Case cases[] = {{1, 1}, {3, 3}, {6, 6}, {0, 1}, {7, 1}, {9, 1}, {255, 1}};
    for (const auto& c : cases) {
        uint8_t b = static_cast<uint8_t>(c.in);
        CheckJwcColor(b);
        EXPECT_EQ(b, c.out) << c.in;
        uint16_t w = static_cast<uint16_t>(c.in);
        CheckJwcColorW(w);
        EXPECT_EQ(w, c.out) << c.in;
    }
    // The 16-bit form also judges values that do not fit in a byte.
    for (unsigned in : {256u + 1u, 1000u, 65535u}) {
        uint16_t w = static_cast<uint16_t>(in);
        CheckJwcColorW(w);
        EXPECT_EQ(w, 1) << in;
    }
}

TEST_F(JwcTypes, LineTypeValidatorAndIndependence) {
    struct Case {
        uint8_t col, typ, outCol, outTyp;
    };
    // Line types 1 to 9 and 11 to 18 pass, so 10 and 19 become 1. Colour and type are judged
    // apart: {7, 12} loses its colour and keeps 12.
    const Case cases[] = {
        {1, 1, 1, 1}, {2, 9, 2, 9},   {3, 11, 3, 11}, {6, 18, 6, 18},
        {1, 0, 1, 1}, {1, 10, 1, 1},  {1, 19, 1, 1},  {1, 255, 1, 1},
        {0, 5, 1, 5}, {7, 12, 1, 12}, {255, 0, 1, 1},
    };
    for (const auto& c : cases) {
        uint8_t col = c.col, typ = c.typ;
        CheckJwcColorLtype(col, typ);
        EXPECT_EQ(col, c.outCol) << int(c.col) << "," << int(c.typ);
        EXPECT_EQ(typ, c.outTyp) << int(c.col) << "," << int(c.typ);
    }
}

TEST_F(JwcTypes, ValidatorsStoreTheLowBitsOfTheDefaults) {
    // A default is not range-checked when used: 0x1204 goes whole into a 16-bit colour and as 0x04
    // into a byte.
    JwcDefColor = 0x1204;
    JwcDefLtype = 0x30C;
    uint8_t b = 0;
    CheckJwcColor(b);
    EXPECT_EQ(b, 0x04);
    uint16_t w = 0;
    CheckJwcColorW(w);
    EXPECT_EQ(w, 0x1204);
    uint8_t col = 9, typ = 0;
    CheckJwcColorLtype(col, typ);
    EXPECT_EQ(col, 0x04);
    EXPECT_EQ(typ, 0x0C);
}

TEST(JwcRecords, CopyDeeply) {
    TEntJwcMoji2 m;
    m.s = u"文字";
    TEntJwcMoji2 copy = m;
    copy.s = u"x";
    EXPECT_EQ(m.s, u"文字");
    // The parentheses keep the macro from splitting its argument at the commas inside the braces.
    EXPECT_EQ(TEntJwcLine{}, (TEntJwcLine{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

} // namespace
} // namespace tarnuk
