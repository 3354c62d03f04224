/*
 * Maps entity kinds to class names, replaces invalid colours and line types, and looks up text
 * variables in the shared list. InitJwwDefaults comes first, since the fallbacks are 0 before it;
 * it also empties that list, so variables must be loaded after it.
 */
#include "core/JwwTypes.h"

#include <algorithm>

#include "core/BoundedCount.h"
#include "core/SharedState.h"

namespace tarnuk {

int32_t JwwDefColor = 0;
int32_t JwwDefLtype = 0;
int32_t TextVarEnabled = 0;

const char16_t* JwwClassName(int32_t entType) {
    switch (entType) {
    case EntTypeLine:
        return u"CDataSen";
    case EntTypeEnko:
        return u"CDataEnko";
    case EntTypeTen:
        return u"CDataTen";
    case EntTypeMoji:
        return u"CDataMoji";
    case EntTypeSunpo:
        return u"CDataSunpou";
    case EntTypeSolid:
        return u"CDataSolid";
    case EntTypeBlock:
        return u"CDataBlock";
    case EntTypeBlockDef:
        return u"CDataList";
    default:
        return u"";
    }
}

void InitJwwDefaults() {
    JwwDefColor = 1;
    JwwDefLtype = 1;
    TextVarEnabled = 0;
    TextVarCount = 0;
    TextVarList.clear();
}

void CheckJwwColor(uint16_t& color) {
    // Colour 10 is kept although TGraAtt::PenSlot has no slot for it; solids with that colour
    // carry their own colour value.
    if (!((color >= 1 && color <= 10) || (color >= 101 && color <= 356)))
        color = static_cast<uint16_t>(JwwDefColor);
}

void CheckJwwColorLtype(uint16_t& color, uint8_t& ltype) {
    CheckJwwColor(color);
    if (!((ltype >= 1 && ltype <= 9) || (ltype >= 11 && ltype <= 19) ||
          (ltype >= 31 && ltype <= 62)))
        ltype = static_cast<uint8_t>(JwwDefLtype);
}

void ExpandTextVar(Text& text) {
    if (TextVarEnabled != 1) return;
    if (text.size() < 2 || text[0] != u'%' || text[1] != u'%') return;
    // A host may leave the count ahead of the list; never look past the list itself.
    const size_t n = BoundedCount(TextVarList, TextVarCount);
    for (size_t i = 0; i < n; ++i) {
        // Stored names include the leading "%%", and the whole text must match. The value is not
        // looked up again, even if it begins with "%%" itself.
        if (TextVarList[i].s1 == text) {
            text = TextVarList[i].s2;
            return;
        }
    }
}

} // namespace tarnuk
