// The mapping between names and bytes on any input: any bytes without a zero byte come back
// exactly from their name; the input taken as UTF-16 text is either refused or names bytes whose
// name is that text; the shown form of a name keeps its delimiters and holds no escaped byte, a
// UTF-8 name showing each part as it is or as code page 932; folding a name for comparing
// changes ASCII capitals only.
// A name on this system splits at "/" only: its folder begins it and its file name ends it, every
// "\" and ":" after the last "/" kept.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "core/Files.h"
#include "platform/Cp932.h"
#include "platform/NameBytes.h"

using namespace tarnuk;

namespace {

bool HoldsEscape(const Text& text) {
    for (const char16_t u : text)
        if (u >= 0xDC80 && u <= 0xDCFF) return true;
    return false;
}

size_t Delimiters(const Text& text) {
    size_t n = 0;
    for (const char16_t u : text)
        n += u == u'/';
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Text name = NameFromBytes(bytes);
    std::string back;
    const bool named = NameToBytes(name, back);
    if (named != (bytes.find('\0') == std::string_view::npos))
        fuzz::Fail("bytes without a zero byte are refused, or bytes with one are not");
    if (named && back != bytes) fuzz::Fail("a name does not give back the bytes it was read from");
    const Text shown = ShownName(name);
    if (HoldsEscape(shown) || Delimiters(shown) != Delimiters(name))
        fuzz::Fail("a shown name holds an escaped byte or other delimiters");
    if (!HoldsEscape(name)) {
        // Part by part, a UTF-8 name shows as itself or as its code page 932 reading.
        size_t start = 0, shownStart = 0;
        for (;;) {
            const size_t end = std::min(name.find(u'/', start), name.size());
            const size_t shownEnd = std::min(shown.find(u'/', shownStart), shown.size());
            const Text part = name.substr(start, end - start);
            const Text shownPart = shown.substr(shownStart, shownEnd - shownStart);
            std::string partBytes;
            if (shownPart != part &&
                (!NameToBytes(part, partBytes) ||
                 shownPart !=
                     Cp932ToText(std::span(reinterpret_cast<const uint8_t*>(partBytes.data()),
                                           partBytes.size()))))
                fuzz::Fail("a UTF-8 name is shown neither as it is nor as code page 932");
            if (end == name.size()) break;
            start = end + 1;
            shownStart = shownEnd + 1;
        }
    }
    // Folding turns ASCII capitals into small letters and changes nothing else.
    const std::string folded = FoldedNameBytes(bytes);
    if (folded.size() != bytes.size()) fuzz::Fail("a folded name has another length");
    for (size_t i = 0; i < folded.size(); ++i)
        if (folded[i] != bytes[i] &&
            !(bytes[i] >= 'A' && bytes[i] <= 'Z' && folded[i] == bytes[i] + 32))
            fuzz::Fail("folding changed what is no ASCII capital");

    if (IsValidPath(name) && name.find(u'/') != Text::npos) {
        const Text folder = SystemFolderOf(name);
        const Text file = SystemFileNameOf(name);
        // The folder is the name up to its last "/" (a doubled one before the file name is one).
        if (!name.starts_with(folder) || file != name.substr(name.rfind(u'/') + 1))
            fuzz::Fail("a name's folder and file name are not the name");
        if (SystemWithTrailingDelim(folder) != folder)
            fuzz::Fail("a folder of a name does not end in its delimiter");
        if (SystemReplaceExt(name, SystemLowerExtOf(name)).size() != name.size())
            fuzz::Fail("a name's extension is not where it was found");
    }

    Text text(size / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    std::string textBytes;
    if (NameToBytes(text, textBytes) && NameFromBytes(textBytes) != text)
        fuzz::Fail("a text taken as a name names bytes of another name");
    return 0;
}
