/*
 * Reads and rewrites image references held as text: a mark, a file name and comma-separated
 * fields. ParseImageText splits a reference into values, while the other functions change just the
 * mark, the name or the sizes and carry the remaining characters over as they are. The first comma
 * ends the name, so a name cannot contain one.
 */
#include "core/ImageText.h"

#include "core/Files.h"
#include "core/NumberText.h"

#include <array>
#include <string_view>

namespace tarnuk {

bool ParseImageText(const Text& text, Text& file, double& width, double& height, double& r1,
                    double& r2, double& r3, double& r4, int32_t& i1, int32_t& i2, int32_t& i3) {
    // The text is read after this, so file must not be the same object as text.
    file.clear();
    width = 0;
    height = 0;
    r1 = 0;
    r2 = 0;
    r3 = 1;
    r4 = 0;
    i1 = -1;
    i2 = -1;
    i3 = -1;

    constexpr std::u16string_view head = kImageMark;
    if (!text.starts_with(head)) return true;
    const size_t comma = text.find(u',');
    if (comma == Text::npos) return true;
    file = text.substr(head.size(), comma - head.size());

    // Width, height, r1..r4, i1..i3: the fields after the file, each up to the next comma, the
    // last one taking the rest.
    constexpr size_t MaxFields = 9;
    std::array<Text, MaxFields> fields;
    size_t count = 0;
    size_t from = comma + 1;
    // A trailing comma opens one more, empty field: "30," counts as two fields, so the height
    // becomes 0 instead of following the width.
    while (count < MaxFields) {
        const size_t next = text.find(u',', from);
        fields[count++] = text.substr(from, next == Text::npos ? Text::npos : next - from);
        if (next == Text::npos) break;
        from = next + 1;
    }

    width = TextToReal(fields[0]);
    if (count == 1) {
        height = width;
        return true;
    }
    height = TextToReal(fields[1]);
    if (count == 2) return true;

    double* const reals[] = {&r1, &r2, &r3, &r4};
    int32_t* const ints[] = {&i1, &i2, &i3};
    // Fields 2..5 are the reals and 6..8 the integers. With "30,20,0,0,1,45,5" after the name, r3
    // is 1, r4 is 45 and i1 is 5; i2 and i3 were not given and become 0 below.
    for (size_t k = 2; k < count; ++k) {
        if (k < 6)
            *reals[k - 2] = TextToReal(fields[k]);
        else
            *ints[k - 6] = TextToInt(fields[k]);
    }
    if (i1 != -1) {
        if (i2 == -1) i2 = 0;
        if (i3 == -1) i3 = 0;
    }
    return false;
}

// Also true for the temporary mark, which begins with the same characters; use IsTempImageText to
// tell the two apart.
bool IsImageText(const Text& text) {
    return text.starts_with(kImageMark);
}

bool IsTempImageText(const Text& text) {
    return text.starts_with(kTempImageMark);
}

Text TempImageName(const Text& text) {
    if (!IsTempImageText(text)) return {};
    const size_t comma = text.find(u',', kTempImageMark.size());
    return text.substr(kTempImageMark.size(),
                       comma == Text::npos ? Text::npos : comma - kTempImageMark.size());
}

Text CutTempMark(const Text& text) {
    if (!IsTempImageText(text)) return text;
    return Text(kImageMark) + text.substr(kTempImageMark.size());
}

Text CutTempMarkToFileName(const Text& text) {
    if (!IsTempImageText(text)) return text;
    const size_t comma = text.find(u',', kTempImageMark.size());
    // The rest keeps its leading comma, so "^@BM%temp%..\x.jpg,30" becomes "^@BMx.jpg,30".
    const Text rest = comma == Text::npos ? Text() : text.substr(comma);
    return Text(kImageMark) + FileNameOf(TempImageName(text)) + rest;
}

Text ImageTextWithFileName(const Text& text) {
    if (!IsImageText(text)) return text;
    const size_t comma = text.find(u',', kImageMark.size());
    if (comma == Text::npos) return text;
    return Text(kImageMark) +
           FileNameOf(text.substr(kImageMark.size(), comma - kImageMark.size())) +
           text.substr(comma);
}

Text ScaleImageSizes(const Text& s, double a) {
    if (!IsImageText(s)) return s;
    const size_t c1 = s.find(u',');
    if (c1 == Text::npos) return s;
    const Text head = s.substr(0, c1);
    const Text rest = s.substr(c1 + 1);
    const size_t c2 = rest.find(u',');
    auto scaled = [a](const Text& field) {
        return RealToText(static_cast<double>(static_cast<long double>(TextToReal(field)) * a));
    };
    Text out = head + u"," + scaled(rest.substr(0, c2));
    // A reference with only a width stays that way, so ParseImageText still takes the height from
    // the scaled width.
    if (c2 == Text::npos) return out;
    const Text rest2 = rest.substr(c2 + 1);
    const size_t c3 = rest2.find(u',');
    out += u"," + scaled(rest2.substr(0, c3));
    if (c3 != Text::npos) out += u"," + rest2.substr(c3 + 1);
    return out;
}

} // namespace tarnuk
