#include "core/ImageText.h"

#include "core/NumberText.h"

#include <array>
#include <string_view>

namespace tarnuk {

bool ParseImageText(const Text& text, Text& file, double& width, double& height, double& r1,
                    double& r2, double& r3, double& r4, int32_t& i1, int32_t& i2, int32_t& i3) {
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

    constexpr std::u16string_view head = u"^@BM";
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

} // namespace tarnuk
