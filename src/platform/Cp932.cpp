#include "platform/Cp932.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <memory>
#include <stdexcept>

namespace tarnuk {

namespace {

constexpr bool IsTrailByte(uint8_t b) {
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// Marks a code unit that the code page cannot hold; 0xFFFF is no valid encoding (0xFF is
// not a lead byte).
constexpr uint16_t kNoEncoding = 0xFFFF;

// The single bytes that Windows maps and glibc's CP932 does not, in both directions.
struct HandMapped {
    uint8_t byte;
    char16_t unit;
};
constexpr std::array<HandMapped, 5> kHandMapped{{
    {0x80, u'\u0080'},
    {0xA0, u'\uF8F0'},
    {0xFD, u'\uF8F1'},
    {0xFE, u'\uF8F2'},
    {0xFF, u'\uF8F3'},
}};

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert between CP932 and UTF-16LE");
    }
    ~Iconv() { iconv_close(cd_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts exactly the given input; returns the output length, or 0 when the input is not
    // one whole convertible sequence.
    size_t Convert(const uint8_t* in, size_t inLength, uint8_t* out, size_t outSize) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* inPtr = const_cast<char*>(reinterpret_cast<const char*>(in));
        char* outPtr = reinterpret_cast<char*>(out);
        size_t inLeft = inLength;
        size_t outLeft = outSize;
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) ||
            inLeft != 0)
            return 0;
        return outSize - outLeft;
    }

private:
    iconv_t cd_;
};

// Both directions as tables, filled once from iconv: decoding a single byte or a pair is then
// a lookup, and no iconv state is shared between callers.
struct Tables {
    std::array<char16_t, 256> single{};
    bool singleHeld[256]{};
    // Indexed by lead * 256 + trail; 0 where the pair is not held (no pair decodes to U+0000).
    std::array<char16_t, 65536> pair{};
    // Indexed by code unit: a single byte as itself, a pair as lead * 256 + trail.
    std::array<uint16_t, 65536> encode{};

    Tables() {
        Iconv decoder("UTF-16LE", "CP932");
        Iconv encoder("CP932", "UTF-16LE");
        uint8_t out[8];

        for (unsigned b = 0; b < 256; ++b) {
            const uint8_t in = static_cast<uint8_t>(b);
            if (decoder.Convert(&in, 1, out, sizeof out) == 2) {
                single[b] = static_cast<char16_t>(out[0] | (out[1] << 8));
                singleHeld[b] = true;
            }
        }
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsCp932LeadByte(static_cast<uint8_t>(lead))) continue;
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                if (!IsTrailByte(static_cast<uint8_t>(trail))) continue;
                const uint8_t in[2] = {static_cast<uint8_t>(lead), static_cast<uint8_t>(trail)};
                if (decoder.Convert(in, 2, out, sizeof out) == 2)
                    pair[lead * 256 + trail] = static_cast<char16_t>(out[0] | (out[1] << 8));
            }
        }
        for (unsigned u = 0; u < 65536; ++u) {
            encode[u] = kNoEncoding;
            if (u >= 0xD800 && u <= 0xDFFF) continue;
            const uint8_t in[2] = {static_cast<uint8_t>(u & 0xFF), static_cast<uint8_t>(u >> 8)};
            const size_t n = encoder.Convert(in, 2, out, sizeof out);
            if (n == 1)
                encode[u] = out[0];
            else if (n == 2)
                encode[u] = static_cast<uint16_t>(out[0] << 8 | out[1]);
        }
        for (const HandMapped& m : kHandMapped) {
            single[m.byte] = m.unit;
            singleHeld[m.byte] = true;
            encode[m.unit] = m.byte;
        }
    }
};

const Tables& GetTables() {
    static const std::unique_ptr<Tables> tables = std::make_unique<Tables>();
    return *tables;
}

} // namespace

Text Cp932ToText(std::span<const uint8_t> bytes) {
    Text text;
    Cp932ToText(bytes, text);
    return text;
}

void Cp932ToText(std::span<const uint8_t> bytes, Text& text) {
    const Tables& t = GetTables();
    // Every byte gives at most one unit: the text is sized for all of them, then cut.
    text.resize(bytes.size());
    char16_t* out = text.data();
    size_t n = 0;
    size_t i = 0;
    while (i < bytes.size()) {
        const uint8_t b = bytes[i];
        if (IsCp932LeadByte(b) && i + 1 < bytes.size() && IsTrailByte(bytes[i + 1])) {
            const char16_t u = t.pair[b * 256 + bytes[i + 1]];
            out[n++] = u != 0 ? u : Cp932Replacement;
            i += 2;
        } else {
            out[n++] = t.singleHeld[b] ? t.single[b] : Cp932Replacement;
            i += 1;
        }
    }
    text.resize(n);
}

bool Cp932ToTextExactly(std::span<const uint8_t> bytes, Text& text) {
    const Tables& t = GetTables();
    text.clear();
    size_t i = 0;
    while (i < bytes.size()) {
        const uint8_t b = bytes[i];
        char16_t u = 0;
        if (IsCp932LeadByte(b) && i + 1 < bytes.size() && IsTrailByte(bytes[i + 1])) {
            u = t.pair[b * 256 + bytes[i + 1]];
            i += 2;
        } else if (t.singleHeld[b]) {
            u = t.single[b];
            i += 1;
        }
        // No held sequence decodes to U+0000 but the byte 0x00 itself.
        if (u == 0 && b != 0) {
            text.clear();
            return false;
        }
        text.push_back(u);
    }
    return true;
}

bool Cp932Holds(char16_t unit) {
    return GetTables().encode[unit] != kNoEncoding;
}

Bytes TextToCp932(const Text& text) {
    Bytes bytes;
    TextToCp932(text, bytes);
    return bytes;
}

void TextToCp932(const Text& text, Bytes& bytes) {
    const Tables& t = GetTables();
    // Every unit gives at most two bytes: the buffer is sized for all of them, then cut.
    bytes.resize(2 * text.size());
    uint8_t* out = bytes.data();
    size_t n = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char16_t u = text[i];
        const bool isPair = u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() &&
                            text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        const uint16_t code = t.encode[u];
        if (isPair || code == kNoEncoding) {
            out[n++] = '?';
        } else if (code > 0xFF) {
            out[n++] = static_cast<uint8_t>(code >> 8);
            out[n++] = static_cast<uint8_t>(code & 0xFF);
        } else {
            out[n++] = static_cast<uint8_t>(code);
        }
        i += isPair ? 2 : 1;
    }
    bytes.resize(n);
}

} // namespace tarnuk
