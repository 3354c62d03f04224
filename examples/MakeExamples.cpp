// Writes the sample figures of examples/ with the library's own writers:
//   tarnuk_examples <folder>
// gives <folder>/sample.jws (lines, an arc, a point, texts, a dimension and a block) and
// <folder>/sample.jwk (the old format: lines, an arc, a point and a text).

#include <cstdio>
#include <string>

#include "core/JwcTypes.h"
#include "core/JwwTypes.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"
#include "platform/FileSystem.h"

using namespace tarnuk;

namespace {

// Fills the record by position, so it depends on the order of TEntJwwAttr's fields; whatever is
// not passed in stays 0.
TEntJwwAttr Attr(uint8_t style, uint16_t color, uint16_t layer = 0) {
    return TEntJwwAttr{0, style, color, 0, layer, 0, 0};
}

bool WriteJws(const Text& name) {
    TJwsData d;
    d.DataDefaultSet();
    d.Enthd.jwVer = 600;
    // Keeps the header's n1 equal to the length of EntNo, the list that holds the drawing order as
    // pairs of kind and index.
    auto add = [&](int32_t kind, int32_t index) {
        d.EntNo.push_back({kind, index});
        ++d.Enthd.n1;
    };
    // A 100 x 60 frame with a diagonal.
    const double frame[5][2] = {{0, 0}, {100, 0}, {100, 60}, {0, 60}, {0, 0}};
    // The first corner is repeated as the fifth, so i + 1 stays in range and the last edge, (0,
    // 60) to (0, 0), closes the frame.
    for (int i = 0; i < 4; ++i) {
        d.EntLine.push_back(
            TEntJwwLine{Attr(1, 1), frame[i][0], frame[i][1], frame[i + 1][0], frame[i + 1][1]});
        // The postfix increment hands over the index of the record just pushed and leaves the
        // count equal to the list's size: the first line gives index 0 and count 1.
        add(EntTypeLine, d.EntLineN++);
    }
    d.EntLine.push_back(TEntJwwLine{Attr(2, 3, 1), 0, 0, 100, 60});
    add(EntTypeLine, d.EntLineN++);
    TEntJwwEnko circle;
    circle.att = Attr(1, 2);
    circle.start_x = 50;
    circle.start_y = 30;
    circle.dHankei = 20;
    // A full turn in radians; the old format's arc in WriteJwk takes 0 and 360 instead.
    circle.radEnkoKaku = 6.283185307179586;
    circle.dHenpeiRitsu = 1;
    circle.bZenEnFlg = 1;
    d.EntEnko.push_back(circle);
    add(EntTypeEnko, d.EntEnkoN++);
    TEntJwwTen point;
    point.att = Attr(1, 4);
    point.start_x = 50;
    point.start_y = 30;
    point.dBairitsu = 1;
    d.EntTen.push_back(point);
    add(EntTypeTen, d.EntTenN++);
    TEntJwwMoji text;
    text.att = Attr(1, 1);
    text.start_x = 5;
    text.start_y = 65;
    text.end_x = 45;
    text.end_y = 65;
    text.nMojiShu = 5;
    text.dSizeX = text.dSizeY = 5;
    text.dKankaku = 0.5;
    text.strFontName = u"ＭＳ ゴシック";
    text.str = u"曲線属性の見本";
    d.EntMoji.push_back(text);
    add(EntTypeMoji, d.EntMojiN++);
    TEntJwwSunpo dim;
    dim.att = Attr(1, 1);
    dim.Sen = TEntJwwLine{Attr(1, 1), 0, -10, 100, -10};
    // Copying the text keeps its font, spacing and attributes; place, size and string are then
    // replaced. From x 45 to 55 it is centred on the 100 long line, 1 above it.
    dim.Moji = text;
    dim.Moji.start_x = 45;
    dim.Moji.start_y = -9;
    dim.Moji.end_x = 55;
    dim.Moji.end_y = -9;
    dim.Moji.dSizeX = dim.Moji.dSizeY = 2.5;
    dim.Moji.str = u"100";
    dim.bSxfMode = 0;
    d.EntSunpo.push_back(dim);
    add(EntTypeSunpo, d.EntSunpoN++);
    // A block: a small cross, inserted twice.
    TEntJwwBlockDef cross;
    cross.att = Attr(1, 1);
    cross.nNumber = 1;
    cross.strName = u"十字";
    cross.mLine = {TEntJwwLine{Attr(1, 5), -2, 0, 2, 0}, TEntJwwLine{Attr(1, 5), 0, -2, 0, 2}};
    cross.mLineN = 2;
    // These indices count within the definition's own mLine, not the document's EntLine.
    cross.mNo = {{EntTypeLine, 0}, {EntTypeLine, 1}};
    cross.N = 2;
    d.EntBlockDef.push_back(cross);
    d.EntBlockDefN = d.Enthd.n2 = 1;
    for (double x : {20.0, 80.0}) {
        TEntJwwBlock b;
        b.att = Attr(1, 1);
        b.DPKijunTen_x = x;
        b.DPKijunTen_y = 30;
        b.dBairitsuX = b.dBairitsuY = 1;
        // Matches the definition's nNumber, not its index in EntBlockDef, which is 0.
        b.nNumber = 1;
        d.EntBlock.push_back(b);
        add(EntTypeBlock, d.EntBlockN++);
    }
    // Comes after the last definition and insertion, since the tree is built from both.
    d.MakeBlockTree();
    d.GetMinMaxZahyo();
    // The header takes its extents from the values GetMinMaxZahyo has just computed.
    d.Enthd.Mx1 = d.myMinWx;
    d.Enthd.My1 = d.myMinWy;
    d.Enthd.Mx2 = d.myMaxWx;
    d.Enthd.My2 = d.myMaxWy;
    return d.FileOut(name, 600);
}

bool WriteJwk(const Text& name) {
    TJwkData k;
    k.DataDefaultSet();
    if (!k.AddEntPre()) return false;
    // The chain stops at the first entity refused, and then neither AddEntPost nor FileOut runs.
    bool ok =
        k.AddEntLine(0, 0, 1, 1, 0, 0, 0, 100, 0) && k.AddEntLine(0, 0, 1, 1, 0, 100, 0, 100, 60) &&
        k.AddEntLine(0, 0, 1, 1, 0, 100, 60, 0, 60) && k.AddEntLine(0, 0, 1, 1, 0, 0, 60, 0, 0) &&
        k.AddEntArc(0, 0, 2, 1, 0, 50, 30, 20, 1, 0, 360, 0) && k.AddEntTen(0, 0, 4, 0, 50, 30) &&
        k.AddEntMoji(0, 0, 5, 0, 5, 65, 45, 65, u"曲線属性の見本");
    return ok && k.AddEntPost() && k.FileOut(name);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    InitJwcDefaults();
    InitJwwDefaults();
    const std::string folder = argv[1];
    // If the first file fails, the second is not tried; if only the second fails, the first stays.
    const bool ok =
        WriteJws(FromPath(folder + "/sample.jws")) && WriteJwk(FromPath(folder + "/sample.jwk"));
    if (!ok) std::fprintf(stderr, "could not write the samples into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
