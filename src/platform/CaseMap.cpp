/*
 * Both directions share one loop that rewrites a copy of the text in place, with ICU's
 * single-character mapping passed in as a function.
 */
#include "platform/CaseMap.h"

#include <unicode/uchar.h>

namespace tarnuk {

namespace {

template <typename Map>
Text MapUnits(const Text& text, Map map) {
    Text result(text);
    for (char16_t& unit : result) {
        if (unit >= 0xD800 && unit <= 0xDFFF) continue;
        const UChar32 mapped = map(static_cast<UChar32>(unit));
        // One-to-one mappings only, so a sharp s stays as it is in upper case.
        if (mapped >= 0 && mapped <= 0xFFFF && !(mapped >= 0xD800 && mapped <= 0xDFFF))
            unit = static_cast<char16_t>(mapped);
    }
    return result;
}

} // namespace

Text UpperCaseUnits(const Text& text) {
    return MapUnits(text, [](UChar32 c) { return u_toupper(c); });
}

Text LowerCaseUnits(const Text& text) {
    return MapUnits(text, [](UChar32 c) { return u_tolower(c); });
}

} // namespace tarnuk
