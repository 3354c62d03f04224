/*
 * Exercises the colour and line type validators, the expansion of text variables and the copying
 * of the record types. The fixture tests set shared variables such as JwwDefColor or TextVarList
 * directly, then call a function that reads them and changes its argument in place. Those
 * variables outlive a test, so the fixture resets them on both sides of each one. The JwwRecords
 * tests need no fixture: they work on local objects and look up class names.
 */
#include "core/JwwTypes.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/SharedState.h"

namespace tarnuk {
namespace {

// Resetting before a test shields it from values left by earlier code; resetting afterwards
// shields tests in the same process that do not use this fixture.
class JwwTypes : public ::testing::Test {
protected:
    void SetUp() override { InitJwwDefaults(); }
    void TearDown() override { InitJwwDefaults(); }
};

// The variables are first moved off their start values, so a reset that skipped one of them would
// show.
TEST_F(JwwTypes, DefaultsResetTheFamilyAndTheTextVariables) {
    JwwDefColor = 7;
    JwwDefLtype = 9;
    TextVarEnabled = 1;
    TextVarList = {{u"%%a", u"b"}};
    TextVarCount = 1;
    InitJwwDefaults();
    EXPECT_EQ(JwwDefColor, 1);
    EXPECT_EQ(JwwDefLtype, 1);
    EXPECT_EQ(TextVarEnabled, 0);
    EXPECT_EQ(TextVarCount, 0);
    EXPECT_TRUE(TextVarList.empty());
}

// The probes sit on the edges of two ranges, 1 to 10 and 101 to 356. Their outer neighbours 0, 11,
// 100 and 357 become 1, the default colour that SetUp put in place.
TEST_F(JwwTypes, ColorValidatorKeepsValidAndReplacesInvalid) {
    struct Case {
        uint16_t in;
        uint16_t out;
    };
    const Case cases[] = {
        {1, 1}, {10, 10}, {101, 101}, {356, 356}, {5, 5},   {200, 200},
        {0, 1}, {11, 1},  {100, 1},   {357, 1},   {999, 1}, {65535, 1},
    };
    for (const auto& c : cases) {
        uint16_t v = c.in;
        CheckJwwColor(v);
        EXPECT_EQ(v, c.out) << "colour " << c.in;
        // The same colour also goes through the combined validator, beside a valid line type, so
        // the two functions cannot come to disagree on colours unnoticed.
        uint16_t col = c.in;
        uint8_t lt = 1;
        CheckJwwColorLtype(col, lt);
        EXPECT_EQ(col, c.out) << "colour " << c.in;
        EXPECT_EQ(lt, 1);
    }
}

// The edges probed are those of 1 to 9, 11 to 19 and 31 to 62. The gaps matter: 10, 20 and 30 lie
// between kept values and are still replaced by the default 1.
TEST_F(JwwTypes, LineTypeValidatorKeepsValidAndReplacesInvalid) {
    struct Case {
        uint8_t in;
        uint8_t out;
    };
    const Case cases[] = {
        {1, 1}, {9, 9},  {11, 11}, {19, 19}, {31, 31}, {62, 62}, {45, 45},
        {0, 1}, {10, 1}, {20, 1},  {30, 1},  {63, 1},  {100, 1}, {255, 1},
    };
    for (const auto& c : cases) {
        // Colour 3 is valid, so a change to it could only come from the line type check spilling
        // over.
        uint16_t col = 3;
        uint8_t lt = c.in;
        CheckJwwColorLtype(col, lt);
        EXPECT_EQ(lt, c.out) << "line type " << int(c.in);
        EXPECT_EQ(col, 3);
    }
}

// One bad value must not cause its valid partner to be replaced; each half of the pair is tried as
// the bad one.
TEST_F(JwwTypes, ValidatorsTestColourAndLineTypeIndependently) {
    uint16_t col = 0;
    uint8_t lt = 5;
    CheckJwwColorLtype(col, lt);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(lt, 5);
    col = 8;
    lt = 0;
    CheckJwwColorLtype(col, lt);
    EXPECT_EQ(col, 8);
    EXPECT_EQ(lt, 1);
}

// The defaults are wider than the arguments they are stored into: 0x10000 + 5 leaves 5 in 16 bits,
// and 0x100 + 33 leaves 33 in 8 bits.
TEST_F(JwwTypes, ValidatorsStoreTheLowBitsOfTheDefaults) {
    JwwDefColor = 0x10000 + 5;
    JwwDefLtype = 0x100 + 33;
    uint16_t col = 0;
    uint8_t lt = 0;
    CheckJwwColorLtype(col, lt);
    EXPECT_EQ(col, 5);
    EXPECT_EQ(lt, 33);
}

TEST_F(JwwTypes, WiderValuesAreJudgedAfterNarrowing) {
    // Callers hold colours and line types in 32-bit integers; the validators see their low bits.
    struct Case {
        int32_t color;
        int32_t ltype;
        uint16_t outColor;
        uint8_t outLtype;
    };
    const Case cases[] = {
        {65536 + 1, 256 + 9, 1, 9},                           // low bits valid: kept
        {65536 + 356, 512 + 62, 356, 62}, {65536, 256, 1, 1}, // low bits 0: replaced
        {65536 + 357, 256 + 63, 1, 1},    {-1, -1, 1, 1},     // 65535 and 255
    };
    for (const auto& c : cases) {
        // The casts stand for a caller's narrowing. 65536 + 356 arrives as 356 and is kept, while
        // -1 arrives as 65535 and 255 and both are replaced.
        uint16_t col = static_cast<uint16_t>(c.color);
        uint8_t lt = static_cast<uint8_t>(c.ltype);
        CheckJwwColorLtype(col, lt);
        EXPECT_EQ(col, c.outColor) << c.color;
        EXPECT_EQ(lt, c.outLtype) << c.ltype;
    }
}

// The whole text must equal the name of an entry, and that name must contain the percent signs.
// Text that matches nothing comes back unchanged, including the empty text.
TEST_F(JwwTypes, ExpandTextVarReplacesOnlyExactVariables) {
    TextVarEnabled = 1;
    TextVarList = {
        {u"%%date", u"2026-12-15"},
        {u"%%name", u"first"},
        {u"%%name", u"second"},
        {u"plain", u"never"},
    };
    // The count is a variable of its own and does not follow the list, so a test has to set both.
    TextVarCount = 4;
    struct Case {
        Text in;
        Text out;
    };
    const Case cases[] = {
        {u"%%date", u"2026-12-15"},
        {u"%%name", u"first"},    // the first of two equal names wins
        {u"%%date2", u"%%date2"}, // only begins with a name
        {u" %%date", u" %%date"}, // a blank before the percent signs
        {u"%%DATE", u"%%DATE"},   // letter case differs
        {u"plain", u"plain"},     // an entry without "%%" never matches
        {u"%%", u"%%"},
        {u"%", u"%"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        Text t = c.in;
        ExpandTextVar(t);
        EXPECT_EQ(t, c.out);
    }
}

TEST_F(JwwTypes, ExpandTextVarDoesNothingWhileSwitchedOff) {
    TextVarList = {{u"%%a", u"x"}};
    TextVarCount = 1;
    // The switch is compared with 1 and not merely tested for being nonzero: 2 and -1 leave the
    // text alone too.
    for (int32_t sw : {0, 2, -1}) {
        TextVarEnabled = sw;
        Text t = u"%%a";
        ExpandTextVar(t);
        EXPECT_EQ(t, u"%%a") << sw;
    }
}

TEST_F(JwwTypes, ExpandTextVarLooksOnlyAtCountedEntriesThatExist) {
    TextVarEnabled = 1;
    TextVarList = {{u"%%a", u"x"}, {u"%%b", u"y"}};

    TextVarCount = 1; // the second entry is not in use
    Text t = u"%%b";
    ExpandTextVar(t);
    EXPECT_EQ(t, u"%%b");

    TextVarCount = 10; // a count beyond the list: the list bounds the search
    t = u"%%b";
    ExpandTextVar(t);
    EXPECT_EQ(t, u"y");
    t = u"%%c";
    ExpandTextVar(t);
    EXPECT_EQ(t, u"%%c");

    // A negative count means no entries, even though the first one would match. Turned into an
    // unsigned number it would become huge and let the search run over the list.
    TextVarCount = -3;
    t = u"%%a";
    ExpandTextVar(t);
    EXPECT_EQ(t, u"%%a");
}

// Despite the name, ref_no, parent and defno start at -1 and not at zero, so code that fills these
// records cannot take 0 for the unset value.
TEST(JwwRecords, StartZeroedAndCopyDeeply) {
    TEntJwwBlockDef def;
    EXPECT_EQ(def.att, TEntJwwAttr{});
    EXPECT_EQ(def.N, 0);
    EXPECT_FALSE(def.ref_flag);
    EXPECT_EQ(def.ref_no, -1);
    TEntJwwBlockTree node;
    EXPECT_EQ(node.parent, -1);
    EXPECT_EQ(node.defno, -1);

    def.strName = u"部品";
    TEntJwwMoji m;
    m.str = u"文字";
    def.mMoji.push_back(m);
    def.mMojiN = 1;
    TEntJwwBlockDef copy = def;
    // Changes to a nested text and to the block's own name must stay in the copy; a list shared
    // between the two records would let them through.
    copy.mMoji[0].str = u"changed";
    copy.strName = u"other";
    EXPECT_EQ(def.mMoji[0].str, u"文字");
    EXPECT_EQ(def.strName, u"部品");

    TEntJwwSunpo s;
    s.Moji.str = u"100";
    TEntJwwSunpo s2 = s;
    s2.Moji.str = u"200";
    EXPECT_EQ(s.Moji.str, u"100");
}

// Two names cannot be derived from the constants: EntTypeSunpo gives CDataSunpou and
// EntTypeBlockDef gives CDataList. Unknown kinds give an empty text, which can still be turned
// into a Text.
TEST(JwwRecords, ClassNamesOfTheKinds) {
    EXPECT_EQ(Text(JwwClassName(EntTypeLine)), u"CDataSen");
    EXPECT_EQ(Text(JwwClassName(EntTypeEnko)), u"CDataEnko");
    EXPECT_EQ(Text(JwwClassName(EntTypeTen)), u"CDataTen");
    EXPECT_EQ(Text(JwwClassName(EntTypeMoji)), u"CDataMoji");
    EXPECT_EQ(Text(JwwClassName(EntTypeSunpo)), u"CDataSunpou");
    EXPECT_EQ(Text(JwwClassName(EntTypeSolid)), u"CDataSolid");
    EXPECT_EQ(Text(JwwClassName(EntTypeBlock)), u"CDataBlock");
    EXPECT_EQ(Text(JwwClassName(EntTypeBlockDef)), u"CDataList");
    EXPECT_EQ(Text(JwwClassName(0)), u"");
    EXPECT_EQ(Text(JwwClassName(9)), u"");
}

// A shared text outlives every holder but the last, whichever goes first, and an empty text
// holds nothing. (Freeing too early or never shows under the sanitizers.)
TEST(JwwRecords, SharedTextsLiveAsLongAsTheirLastHolder) {
    auto first = std::make_unique<TSharedText>(Text(40, u'名'));
    TSharedText copy = *first;
    // Equal addresses show that a copy shares the characters instead of duplicating them.
    EXPECT_EQ(&copy.str(), &first->str());
    TSharedText moved = std::move(copy);
    EXPECT_TRUE(copy.empty());
    first.reset();
    EXPECT_EQ(moved, Text(40, u'名'));
    TSharedText other = u"other";
    other = moved;
    // Assigning a text to itself must leave the holder count unchanged. If it ended one too low,
    // dropping moved below would free the characters that other still uses.
    const TSharedText& same = other;
    other = same;
    moved = TSharedText();
    EXPECT_EQ(other, Text(40, u'名'));
    EXPECT_TRUE(moved.empty());
    EXPECT_TRUE(TSharedText(Text()).empty());
    EXPECT_EQ(TSharedText(Text()), u"");
}

} // namespace
} // namespace tarnuk
