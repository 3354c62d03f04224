#include "core/ImageText.h"

#include <gtest/gtest.h>

namespace tarnuk {
namespace {

struct ImageRef {
    Text file;
    double width, height, r1, r2, r3, r4;
    int32_t i1, i2, i3;
    bool plain;
};

// Outputs as the parser leaves them for a text that is no image reference.
const ImageRef Defaults = {u"", 0, 0, 0, 0, 1, 0, -1, -1, -1, true};

ImageRef Parse(const Text& text) {
    // Start from other values, so that every output is seen to be set.
    ImageRef r = {u"old", 9, 9, 9, 9, 9, 9, 9, 9, 9, false};
    r.plain =
        ParseImageText(text, r.file, r.width, r.height, r.r1, r.r2, r.r3, r.r4, r.i1, r.i2, r.i3);
    return r;
}

void ExpectRef(const ImageRef& got, const ImageRef& want, const Text& text) {
    SCOPED_TRACE(testing::Message() << "text of " << text.size() << " units");
    EXPECT_EQ(got.file, want.file);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_EQ(got.r1, want.r1);
    EXPECT_EQ(got.r2, want.r2);
    EXPECT_EQ(got.r3, want.r3);
    EXPECT_EQ(got.r4, want.r4);
    EXPECT_EQ(got.i1, want.i1);
    EXPECT_EQ(got.i2, want.i2);
    EXPECT_EQ(got.i3, want.i3);
    EXPECT_EQ(got.plain, want.plain);
}

TEST(ImageTextParse, TextsThatAreNoReferenceGiveTheDefaults) {
    for (const Text text : {u"", u"a.bmp,5", u"^@bma.bmp,5", u" ^@BMa.bmp,5", u"^@B,5", u"^@BM",
                            u"^@BMa.bmp", u"^@BMa.bmp 5 4"})
        ExpectRef(Parse(text), Defaults, text);
}

TEST(ImageTextParse, PlainFormFitsThePictureIntoWidthAndHeight) {
    const struct {
        Text text;
        ImageRef want;
    } cases[] = {
        {u"^@BMa.bmp,5", {u"a.bmp", 5, 5, 0, 0, 1, 0, -1, -1, -1, true}},
        {u"^@BMa.bmp,5,4", {u"a.bmp", 5, 4, 0, 0, 1, 0, -1, -1, -1, true}},
        {u"^@BM,5", {u"", 5, 5, 0, 0, 1, 0, -1, -1, -1, true}},
        {u"^@BMa.bmp,", {u"a.bmp", 0, 0, 0, 0, 1, 0, -1, -1, -1, true}},
        {u"^@BMa.bmp,,", {u"a.bmp", 0, 0, 0, 0, 1, 0, -1, -1, -1, true}},
        {u"^@BMa.bmp,x,4", {u"a.bmp", 0, 4, 0, 0, 1, 0, -1, -1, -1, true}},
        {u"^@BMa.bmp,5 ,4", {u"a.bmp", 0, 4, 0, 0, 1, 0, -1, -1, -1, true}},
        {u"^@BMa.bmp, 2.5e1", {u"a.bmp", 25, 25, 0, 0, 1, 0, -1, -1, -1, true}},
        // The file is taken as it stands: folders, %temp%, full-width and surrogate pairs.
        {u"^@BM%temp%図\U00020BB7/b c.png,1.5,2",
         {u"%temp%図\U00020BB7/b c.png", 1.5, 2, 0, 0, 1, 0, -1, -1, -1, true}},
    };
    for (const auto& c : cases)
        ExpectRef(Parse(c.text), c.want, c.text);
}

TEST(ImageTextParse, ExtendedFormReadsRealsThenIntegers) {
    const struct {
        Text text;
        ImageRef want;
    } cases[] = {
        {u"^@BMa.bmp,5,4,0.1", {u"a.bmp", 5, 4, 0.1, 0, 1, 0, -1, -1, -1, false}},
        {u"^@BMa.bmp,5,4,0.1,0.2,0.5,30", {u"a.bmp", 5, 4, 0.1, 0.2, 0.5, 30, -1, -1, -1, false}},
        // A first integer fills the others still missing with 0.
        {u"^@BMa.bmp,5,4,0.1,0.2,0.5,30,7", {u"a.bmp", 5, 4, 0.1, 0.2, 0.5, 30, 7, 0, 0, false}},
        {u"^@BMa.bmp,5,4,0.1,0.2,0.5,30,7,8", {u"a.bmp", 5, 4, 0.1, 0.2, 0.5, 30, 7, 8, 0, false}},
        {u"^@BMa.bmp,5,4,0.1,0.2,0.5,30,7,8,9",
         {u"a.bmp", 5, 4, 0.1, 0.2, 0.5, 30, 7, 8, 9, false}},
        // Beyond the third integer nothing counts; the third ends at its comma.
        {u"^@BMa.bmp,5,4,0.1,0.2,0.5,30,7,8,9,10,x",
         {u"a.bmp", 5, 4, 0.1, 0.2, 0.5, 30, 7, 8, 9, false}},
        // Empty fields read as 0: r3 too, and i1 = 0 fills i2 and i3.
        {u"^@BMa.bmp,5,4,,,,,", {u"a.bmp", 5, 4, 0, 0, 0, 0, 0, 0, 0, false}},
        // An i1 of -1 fills nothing; an i2 or i3 read as -1 is filled after a real i1.
        {u"^@BMa.bmp,5,4,0,0,1,0,-1,5", {u"a.bmp", 5, 4, 0, 0, 1, 0, -1, 5, -1, false}},
        {u"^@BMa.bmp,5,4,0,0,1,0,3,-1,-1", {u"a.bmp", 5, 4, 0, 0, 1, 0, 3, 0, 0, false}},
        // Integers as TextToInt reads them: hexadecimal, and a real gives 0.
        {u"^@BMa.bmp,5,4,0,0,1,-45,$10,0x1F,2.5", {u"a.bmp", 5, 4, 0, 0, 1, -45, 16, 31, 0, false}},
    };
    for (const auto& c : cases)
        ExpectRef(Parse(c.text), c.want, c.text);
}

} // namespace
} // namespace tarnuk
