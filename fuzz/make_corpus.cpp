// Writes the seed corpora of the fuzz targets with the library's own writers:
//
//   tarnuk_fuzz_corpus <folder>      (normally fuzz/corpus)
//
// .jws, .jww and .jcf documents of every version with every entity kind, UTF-16 strings,
// dimensions with SXF parts and nested block definitions go to the folders of their formats'
// targets, the drawings with bound images (plain and gzip-packed) to the image target's; .jwk and
// .jwc documents built with the adding operations go to theirs. The documents are kept small:
// the fuzzer mutates them, it does not need bulk.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/JwcTypes.h"
#include "core/JwwTypes.h"
#include "docs/JcfData.h"
#include "docs/JwcData.h"
#include "docs/JwkData.h"
#include "docs/JwsData.h"
#include "docs/JwwData.h"
#include "platform/FileSystem.h"

using namespace tarnuk;

namespace {

namespace fs = std::filesystem;

// draw_any reads every kind: it takes the seeds of all of them.
const char* const kJwsTargets[] = {"jws_file_in", "jws_file_prev_in", "jws_road", "draw_any"};
// The order inside each of these lists matters: the seed is written to the first folder and read
// back from there, and the later folders only receive copies of it.
const char* const kJwkTargets[] = {"jwk_file_in", "jwk_road", "draw_any"};
const char* const kJwwTargets[] = {"jww_round_trip", "jww_file_prev_in", "jww_images", "draw_any"};
const char* const kJwcTargets[] = {"jwc_round_trip", "jwc_file_prev_in", "draw_any"};
const char* const kJcfTargets[] = {"jcf_round_trip", "jcf_file_prev_in", "draw_any"};

// ---- .jws documents

TEntJwwAttr Attr(uint8_t style, uint16_t color, uint16_t layer = 0, uint16_t group = 0,
                 uint16_t width = 0) {
    // The parameters run style, colour, layer, group, width, with the width last although it is
    // set third here. Attr(40, 120, 2, 1, 25) gives layer 2, group 1 and pen width 25.
    TEntJwwAttr a;
    a.nPenStyle = style;
    a.nPenColor = color;
    a.nPenWidth = width;
    a.nLayer = layer;
    a.nGLayer = group;
    return a;
}

// Appends to the lists of the document itself or of one definition, in creation order.
struct TLists {
    // Callers such as TopLevel(d).Moji(...) drop the TLists at once, so additions count on l
    // reaching the owner's own arrays and counts, not copies of them.
    TEntityLists l;

    // Keeps three things in step: the array of the kind, its count, and the list of creation order
    // with its own count. Pushing to an array directly would leave the element out of the order
    // list.
    template <class T>
    void Add(int32_t kind, std::vector<T>& array, int32_t& count, const T& e) {
        array.push_back(e);
        // The index is the count before the increment, not the array's size, so both must start
        // out equal. In FillEverything the first line is recorded as {EntTypeLine, 0} and the
        // third as {EntTypeLine, 2}.
        l.no.push_back({kind, count++});
        ++l.noN;
    }
    void Line(const TEntJwwLine& e) { Add(EntTypeLine, l.line, l.lineN, e); }
    void Enko(const TEntJwwEnko& e) { Add(EntTypeEnko, l.enko, l.enkoN, e); }
    void Ten(const TEntJwwTen& e) { Add(EntTypeTen, l.ten, l.tenN, e); }
    void Moji(const TEntJwwMoji& e) { Add(EntTypeMoji, l.moji, l.mojiN, e); }
    void Sunpo(const TEntJwwSunpo& e) { Add(EntTypeSunpo, l.sunpo, l.sunpoN, e); }
    void Solid(const TEntJwwSolid& e) { Add(EntTypeSolid, l.solid, l.solidN, e); }
    void Block(const TEntJwwBlock& e) { Add(EntTypeBlock, l.block, l.blockN, e); }
};

// May be called again on a document that already holds entities: the counts live in the document,
// so numbering goes on where it stopped. MakeJwwImageSeeds adds its extra texts that way.
template <class Doc>
TLists TopLevel(Doc& d) {
    return TLists{d.Entities()};
}

// The result must not outlive b, nor be used after b has been moved by a later AddDefinition.
TLists Members(TEntJwwBlockDef& b) {
    return TLists{MemberLists(b)};
}

TEntJwwLine MakeLine(double x1, double y1, double x2, double y2, TEntJwwAttr a = Attr(1, 1)) {
    TEntJwwLine e;
    e.att = a;
    e.start_x = x1;
    e.start_y = y1;
    e.end_x = x2;
    e.end_y = y2;
    return e;
}

// The angles are in radians. A full circle is given twice over, by a sweep of 6.283185307179586
// and by whole = 1; the open arcs pass 0 for whole.
TEntJwwEnko MakeArc(double x, double y, double r, double start, double sweep, double tilt,
                    double flat, uint32_t whole, TEntJwwAttr a = Attr(1, 2)) {
    TEntJwwEnko e;
    e.att = a;
    e.start_x = x;
    e.start_y = y;
    e.dHankei = r;
    e.radKaishiKaku = start;
    e.radEnkoKaku = sweep;
    e.radKatamukiKaku = tilt;
    e.dHenpeiRitsu = flat;
    e.bZenEnFlg = whole;
    return e;
}

TEntJwwTen MakePoint(double x, double y, uint8_t style = 1, uint32_t code = 0,
                     uint32_t kariten = 0) {
    TEntJwwTen e;
    e.att = Attr(style, 3);
    e.start_x = x;
    e.start_y = y;
    e.bKariten = kariten;
    e.nCode = code;
    // Only style 100 gets a turn and a scale of its own, 0.5 and 2.0; other points take the
    // neutral 0 and 1. A code given without style 100 would still be stored.
    e.radKaitenKaku = style == 100 ? 0.5 : 0.0;
    e.dBairitsu = style == 100 ? 2.0 : 1.0;
    return e;
}

TEntJwwMoji MakeText(double x, double y, const Text& str, const Text& font = u"ＭＳ ゴシック",
                     uint32_t type = 1, double angle = 0) {
    TEntJwwMoji e;
    e.att = Attr(1, 4);
    e.start_x = x;
    e.start_y = y;
    // The width is 2.5 for each UTF-16 unit, so "Tarnuk" runs 6 * 2.5 = 15 to the right, and a
    // character outside the basic plane counts twice. The end stays level with the start whatever
    // the angle; FillTurnedTexts sets other end points itself.
    e.end_x = x + 2.5 * static_cast<double>(str.size());
    e.end_y = y;
    e.nMojiShu = type;
    e.dSizeX = 2.5;
    e.dSizeY = 2.5;
    e.dKankaku = 0.5;
    e.degKakudo = angle;
    e.strFontName = font;
    e.str = str;
    return e;
}

// MakeDimension(0, 100, -10, 0) puts the line at y = -10 and its text at (50, -9). The text is
// "100" whatever the measured length.
TEntJwwSunpo MakeDimension(double x1, double x2, double y, uint16_t sxf) {
    TEntJwwSunpo e;
    e.att = Attr(1, 5);
    e.Sen = MakeLine(x1, y, x2, y, Attr(1, 5));
    e.Moji = MakeText((x1 + x2) / 2, y + 1, u"100");
    e.bSxfMode = sxf;
    // Without SXF mode the two further lines and four points keep their default values. With it,
    // MakeDimension(0, 50, -20, 1) runs the lines Ho1 and Ho2 from y = -25 to -19, and Te2 alone
    // is a point of style 100.
    if (sxf != 0) {
        e.Ho1 = MakeLine(x1, y - 5, x1, y + 1, Attr(1, 5));
        e.Ho2 = MakeLine(x2, y - 5, x2, y + 1, Attr(1, 5));
        e.Te1 = MakePoint(x1, y);
        e.Te2 = MakePoint(x2, y, 100, 7);
        e.Kt1 = MakePoint(x1, y - 5);
        e.Kt2 = MakePoint(x2, y - 5);
    }
    return e;
}

// The eight values stay unnamed because their use depends on the style: with style 1 the callers
// pass four corners going round the shape, while with 101 and 105 the same fields take other
// quantities, a full turn in radians among them.
TEntJwwSolid MakeSolid(uint8_t style, uint16_t color, double v0, double v1, double v2, double v3,
                       double v4, double v5, double v6, double v7, uint32_t fill = 0) {
    TEntJwwSolid e;
    e.att = Attr(style, color);
    e.start_x = v0;
    e.start_y = v1;
    e.end_x = v2;
    e.end_y = v3;
    e.DPoint2_x = v4;
    e.DPoint2_y = v5;
    e.DPoint3_x = v6;
    e.DPoint3_y = v7;
    e.Color = fill;
    return e;
}

// The definition is named by its nNumber, not by its place in EntBlockDef, so an insertion may be
// added before its definition exists, as those of 7 and 3 are in FillEverything.
TEntJwwBlock MakeInsert(uint32_t number, double x, double y, double sx = 1, double sy = 1,
                        double rot = 0) {
    TEntJwwBlock e;
    e.att = Attr(1, 1);
    e.DPKijunTen_x = x;
    e.DPKijunTen_y = y;
    e.dBairitsuX = sx;
    e.dBairitsuY = sy;
    e.radKaitenKaku = rot;
    e.nNumber = number;
    return e;
}

// Use the returned reference only until the next AddDefinition, since push_back may move the
// stored definitions. The callers therefore finish the members of one definition before they add
// another.
template <class Doc>
TEntJwwBlockDef& AddDefinition(Doc& d, uint32_t number, const Text& name) {
    TEntJwwBlockDef b;
    b.att = Attr(1, 1);
    b.nNumber = number;
    // A time derived from the number, not from the clock, keeps this field the same from run to
    // run: definition 7 gets 1007.
    b.dtime = 1000 + number;
    b.strName = name;
    d.EntBlockDef.push_back(std::move(b));
    // The number of definitions is held in two places beside the array, and both must follow each
    // addition.
    d.EntBlockDefN = static_cast<int32_t>(d.EntBlockDef.size());
    d.Enthd.n2 = d.EntBlockDefN;
    return d.EntBlockDef.back();
}

// One document object serves many seeds, so it is emptied before the defaults are set, and the
// version, base point and scales come after the defaults so that these cannot replace them.
// Options set by SetFileOutOption are not touched here; WriteArchive sets them for each seed.
template <class Doc>
void Begin(Doc& d, int32_t version) {
    d.DataFree();
    d.DataDefaultSet();
    d.Enthd.jwVer = version;
    // The block is compiled only for documents whose header has a base point, which lets the same
    // template serve headers without one.
    if constexpr (requires { d.Enthd.BasePoint_x; }) {
        d.Enthd.BasePoint_x = 10;
        d.Enthd.BasePoint_y = 5;
    }
    // One scale above 1 and one below it, in groups 1 and 3.
    d.EntLgrp[1].adScale = 50.0;
    d.EntLgrp[3].adScale = 0.5;
}

// A figure with every kind of entity, in several of its forms, and nested block definitions:
// "outer" holds entities and two insertions of "inner"; "unused" is reached by nothing.
template <class Doc>
void FillEverything(Doc& d, bool utf16) {
    // The calls below fix the creation order that the order list records, so moving one changes
    // the bytes of the seeds.
    TLists top = TopLevel(d);
    top.Line(MakeLine(0, 0, 100, 0));
    top.Line(MakeLine(0, 0, 0, 50, Attr(40, 120, 2, 1, 25)));
    top.Line(MakeLine(-5, -5, 5, 5, Attr(15, 9, 15, 15, 30000)));
    top.Enko(MakeArc(50, 25, 10, 0, 6.283185307179586, 0, 1, 1));
    top.Enko(MakeArc(20, 20, 5, 0.5, 2.0, 0, 1, 0, Attr(2, 103, 1)));
    top.Enko(MakeArc(70, 10, 8, 0, 3.0, 0.7853981633974483, 0.5, 0));
    top.Ten(MakePoint(1, 2));
    top.Ten(MakePoint(3, 4, 100, 12));
    top.Ten(MakePoint(5, 6, 1, 0, 1));
    top.Moji(MakeText(0, 60, u"Tarnuk"));
    // The UTF-16 variant holds characters that code page 932 lacks, such as the euro sign and an
    // emoji of two UTF-16 units. Callers pass utf16 = true together with write option 32 to match.
    top.Moji(MakeText(0, 70, utf16 ? u"Ω≠€ 😀 ﾃｽﾄ" : u"日本語の文字ﾃｽﾄ", u"@ＭＳ 明朝", 3, 90));
    // The text refers to pic.bmp, the same name under which MakeJwwImageSeeds binds an image; in
    // the other seeds the reference has no image bound by this program.
    top.Moji(MakeText(0, 80, u"^@BM%temp%pic.bmp,20,10", u"ＭＳ ゴシック", 10002));
    top.Moji(MakeText(0, 90, u"%%date"));
    top.Sunpo(MakeDimension(0, 100, -10, 0));
    top.Sunpo(MakeDimension(0, 50, -20, 1));
    top.Solid(MakeSolid(1, 1, 0, 0, 10, 0, 10, 10, 0, 10));
    top.Solid(MakeSolid(1, 10, 20, 0, 30, 0, 30, 10, 20, 10, 0x0080FF));
    top.Solid(MakeSolid(101, 2, 40, 40, 5, 1, 0, 0, 6.283185307179586, 100));
    top.Solid(MakeSolid(105, 3, 60, 40, 5, 1, 0, 0, 1.5, 3));
    top.Block(MakeInsert(7, 200, 0));
    top.Block(MakeInsert(7, 300, 0, 2, 0.5, 1.0));

    // The block below ends the use of outer before inner is added, because adding a definition may
    // move this one.
    TEntJwwBlockDef& outer = AddDefinition(d, 7, utf16 ? u"外側 ✓" : u"外側");
    {
        TLists m = Members(outer);
        m.Line(MakeLine(0, 0, 10, 10));
        m.Moji(MakeText(0, 12, u"outer"));
        m.Ten(MakePoint(1, 1));
        // Definition 3 is added only further down, so a reader meets the insertion before the
        // definition it names.
        m.Block(MakeInsert(3, 5, 5, 1, 1, 0.5));
        m.Block(MakeInsert(3, -5, 5));
        m.Solid(MakeSolid(1, 1, 0, 0, 1, 0, 1, 1, 0, 1));
    }
    TEntJwwBlockDef& inner = AddDefinition(d, 3, u"inner");
    {
        TLists m = Members(inner);
        m.Enko(MakeArc(0, 0, 2, 0, 6.283185307179586, 0, 1, 1));
        m.Ten(MakePoint(0, 0, 100, 3));
        m.Sunpo(MakeDimension(0, 4, -2, 1));
        m.Moji(MakeText(0, 3, u"内側"));
    }
    TEntJwwBlockDef& unused = AddDefinition(d, 9, u"unused");
    Members(unused).Line(MakeLine(0, 0, 1, 1));
}

// A chain of definitions, each holding two turned insertions of the next.
template <class Doc>
void FillNesting(Doc& d, int32_t depth) {
    // With depth 6 the definitions are 100 to 105. Each but the last inserts the next twice, so
    // this single insertion expands to 1 + 2 + 4 + 8 + 16 + 32 = 63 lines, while the file itself
    // stays small.
    TopLevel(d).Block(MakeInsert(100, 0, 0, 1, 1, 0.25));
    for (int32_t k = 0; k < depth; ++k) {
        // The name ends in one character counted up from "0", which is a digit only while k is
        // below 10.
        TEntJwwBlockDef& b = AddDefinition(d, static_cast<uint32_t>(100 + k),
                                           u"level" + Text(1, static_cast<char16_t>(u'0' + k)));
        TLists m = Members(b);
        m.Line(MakeLine(0, 0, 1, 0));
        // The last definition inserts nothing: with depth 6 its successor would be 106, which does
        // not exist.
        if (k + 1 < depth) {
            m.Block(MakeInsert(static_cast<uint32_t>(101 + k), 2, 0, 0.5, 0.5, 0.5));
            m.Block(MakeInsert(static_cast<uint32_t>(101 + k), -2, 0, 0.5, 0.5, -0.5));
        }
    }
}

// A definition of texts and dimensions running in many directions, inserted turned, scaled and
// mirrored: block explosion maps each by the sines and cosines of its directions.
template <class Doc>
void FillTurnedTexts(Doc& d) {
    TLists top = TopLevel(d);
    top.Block(MakeInsert(20, 0, 0, 1, 1, 0.5));
    // The unequal scales of opposite sign stretch and mirror the definition, besides turning it by
    // 2.0 radians.
    top.Block(MakeInsert(20, 50, 0, 2, -1, 2.0));
    TLists m = Members(AddDefinition(d, 20, u"turned"));
    for (int k = 0; k < 12; ++k) {
        TEntJwwMoji t = MakeText(0, k, u"ab");
        // The steps of 0.55 radians reach 6.05 at k = 11, just short of a full turn, so the twelve
        // directions spread over all four quadrants. The radius 5 is the length MakeText gives two
        // characters.
        t.end_x = 5 * std::cos(0.55 * k);
        t.end_y = k + 5 * std::sin(0.55 * k);
        m.Moji(t);
    }
    // The four rounds pair both SXF modes with both states of the pen width bit: k = 0 and 1
    // without it, k = 2 and 3 with it, odd k in SXF mode. The text's slope grows with k too.
    for (uint16_t k = 0; k < 4; ++k) {
        TEntJwwSunpo s = MakeDimension(0, 10, 5 * k, k % 2);
        s.Moji.end_y = s.Moji.start_y + k;
        // The value text follows the mapped length (bit 0x02 of its pen width).
        if (k >= 2) s.Moji.att.nPenWidth = 2;
        m.Sunpo(s);
    }
}

// Strings in the long length forms (255 bytes and more) and a large entity count form.
template <class Doc>
void FillLongStrings(Doc& d) {
    TLists top = TopLevel(d);
    top.Moji(MakeText(0, 0, Text(300, u'x')));
    // These 200 characters are fewer than 255 units but take 400 bytes in code page 932, so they
    // pass the limit by bytes only; the 300 letters above pass it either way.
    top.Moji(MakeText(0, 10, Text(200, u'字')));
    top.Line(MakeLine(0, 0, 1, 1));
}

fs::path Seed(const fs::path& root, const char* target, const std::string& name) {
    return root / target / name;
}

// Copies the seed written for the first of the targets to the others.
template <size_t N>
void CopyToTargets(const fs::path& root, const char* const (&targets)[N], const std::string& name) {
    // Copying throws when the seed or a target folder is missing, so the seed must be written
    // first and main must have made the folders. Overwriting lets the program run again over an
    // existing corpus.
    const fs::path first = Seed(root, targets[0], name);
    for (size_t t = 1; t < N; ++t)
        fs::copy_file(first, Seed(root, targets[t], name), fs::copy_options::overwrite_existing);
}

// Ends the program at the first failure with status 1, leaving the seeds written so far in place.
// Printing c_str() with %s relies on paths being made of char, as on POSIX systems.
[[noreturn]] void Die(const char* what, const fs::path& file) {
    std::fprintf(stderr, "%s %s\n", what, file.c_str());
    std::exit(1);
}

// Writes an archive document (.jws, .jww, .jcf) in `version` with option `opt` as seed `name` of
// the targets, after checking that it reads back.
template <class Doc, size_t N>
void WriteArchive(Doc& d, const fs::path& root, const char* const (&targets)[N],
                  const std::string& name, int32_t version, int32_t opt) {
    // The tree is built here, once the callers have added their last entity and definition.
    d.MakeBlockTree();
    d.SetFileOutOption(opt);
    const fs::path first = Seed(root, targets[0], name);
    // The version written is the argument, not Enthd.jwVer, which is how a document begun as 420
    // goes out as 351.
    if (!d.FileOut(FromPath(first), version)) Die("cannot write", first);
    // A fresh document does the check, so nothing left over from an earlier seed can help it pass.
    // Only the success of FileIn is tested; the contents are not compared. A seed that fails gets
    // no copies.
    Doc check;
    if (!check.FileIn(FromPath(first))) Die("does not read back:", first);
    CopyToTargets(root, targets, name);
}

void WriteJws(TJwsData& d, const fs::path& root, const std::string& name, int32_t version,
              int32_t opt) {
    WriteArchive(d, root, kJwsTargets, name, version, opt);
}

void MakeJwsSeeds(const fs::path& root) {
    TJwsData d;
    // Every version is made with both kinds of strings, old ones included, which gives 14 seeds.
    // The option must be passed each time, as the same document keeps the one set before.
    for (int32_t version : {230, 300, 350, 351, 420, 600, 700}) {
        for (bool utf16 : {false, true}) {
            Begin(d, version);
            FillEverything(d, utf16);
            WriteJws(d, root, "v" + std::to_string(version) + (utf16 ? "-utf16" : "") + ".jws",
                     version, utf16 ? 32 : 0);
        }
    }
    // A document of 420 written as 351: its SXF dimensions go out as seven objects each.
    Begin(d, 420);
    FillEverything(d, false);
    WriteJws(d, root, "v420-as-351.jws", 351, 0);

    // Holds no entity or definition, but the base point and group scales of Begin are still set.
    Begin(d, 600);
    WriteJws(d, root, "empty.jws", 600, 0);

    Begin(d, 600);
    FillNesting(d, 6);
    WriteJws(d, root, "nesting.jws", 600, 0);

    Begin(d, 600);
    FillTurnedTexts(d);
    WriteJws(d, root, "turned-texts.jws", 600, 0);

    Begin(d, 351);
    FillLongStrings(d);
    WriteJws(d, root, "long-strings.jws", 351, 0);
    Begin(d, 700);
    FillLongStrings(d);
    WriteJws(d, root, "long-strings-utf16.jws", 700, 32);
}

// ---- .jwk documents

void WriteJwk(TJwkData& k, const fs::path& root, const std::string& name) {
    // This kind of file takes neither a version nor an option and has no block tree to build,
    // hence a writer apart from WriteArchive, with the same order: write, read back, then copy.
    const fs::path first = Seed(root, kJwkTargets[0], name);
    if (!k.FileOut(FromPath(first))) {
        std::fprintf(stderr, "cannot write %s\n", first.c_str());
        std::exit(1);
    }
    TJwkData check;
    if (!check.FileIn(FromPath(first))) {
        std::fprintf(stderr, "%s does not read back\n", first.c_str());
        std::exit(1);
    }
    for (size_t t = 1; t < std::size(kJwkTargets); ++t)
        fs::copy_file(first, Seed(root, kJwkTargets[t], name),
                      fs::copy_options::overwrite_existing);
}

void BeginJwk(TJwkData& k, float scale, const Text& comment1, const Text& comment2) {
    // Leaves the document open for the AddEnt calls. Each caller must close it with AddEntPost
    // before writing; FillJwk does so itself, while callers that add nothing or their own entities
    // call it directly.
    k.DataFree();
    k.DataInit();
    k.DataDefaultSet();
    k.Enthd.scale = scale;
    k.Enthd.comment1 = comment1;
    k.Enthd.comment2 = comment2;
    k.AddEntPre();
}

// Every kind with its forms: line types and colours, the flag bits, circles, arcs and tilted
// ellipses, points, texts of several types with image references.
void FillJwk(TJwkData& k, double s) {
    // Only the coordinates and radii are multiplied by s; layers, pens, flags and angles stay as
    // they are. Callers pass the same number as the header's scale, so the figure keeps its
    // proportions to it.
    k.AddEntLine(0, 0, 1, 1, 0, 0, 0, 100 * s, 0);
    k.AddEntLine(1, 2, 3, 12, 0x01, 0, 0, 0, 50 * s);
    k.AddEntLine(15, 15, 6, 18, 0x02 | 0x04 | 0x10, -5 * s, -5 * s, 5 * s, 5 * s);
    // Nearly vertical: the ends differ in x by only 1e-7 * s.
    k.AddEntLine(0, 0, 2, 2, 0x08 | 0x20, 10 * s, 10 * s, 10.0000001 * s, 20 * s);
    // A line of no length, both ends at the same point.
    k.AddEntLine(0, 0, 1, 1, 0, 3 * s, 3 * s, 3 * s, 3 * s);
    k.AddEntArc(0, 0, 1, 1, 0, 50 * s, 25 * s, 10 * s, 1, 0, 360, 0);
    k.AddEntArc(0, 1, 2, 2, 0x01, 20 * s, 20 * s, 5 * s, 1, 30, 120, 0);
    k.AddEntArc(2, 3, 4, 5, 0x02 | 0x10, 70 * s, 10 * s, 8 * s, 0.5, 300, 45, 30);
    // The radius is close to zero without being zero.
    k.AddEntArc(0, 0, 1, 1, 0, 0, 0, 1e-7 * s, 1, 0, 90, 0);
    k.AddEntTen(0, 0, 1, 0, 1 * s, 2 * s);
    k.AddEntTen(1, 1, 7, 0x01 | 0x02 | 0x10, 3 * s, 4 * s);
    k.AddEntMoji(0, 0, 1, 0, 0, 60 * s, 15 * s, 60 * s, u"Tarnuk");
    k.AddEntMoji(3, 4, 5, 0x002 | 0x020 | 0x200, 0, 70 * s, 0, 90 * s, u"日本語の文字ﾃｽﾄ");
    k.AddEntMoji(0, 0, 10, 0x004 | 0x100, 0, 80 * s, 30 * s, 80 * s, u"^@BM%temp%pic.bmp,20,10");
    // An empty string whose start and end coincide.
    k.AddEntMoji(0, 0, 2, 0, 5 * s, 5 * s, 5 * s, 5 * s, u"");
    k.AddEntPost();
}

void MakeJwkSeeds(const fs::path& root) {
    InitJwcDefaults();
    TJwkData k;
    BeginJwk(k, 1.0f, u"comment one", u"二行目");
    FillJwk(k, 1.0);
    WriteJwk(k, root, "scale1.jwk");

    BeginJwk(k, 50.0f, u"scale 50", u"");
    FillJwk(k, 50.0);
    WriteJwk(k, root, "scale50.jwk");

    // Like 1 and 50, 0.25 is exact in a float, so the header's scale and the double handed to
    // FillJwk are the same number.
    BeginJwk(k, 0.25f, u"", u"");
    FillJwk(k, 0.25);
    WriteJwk(k, root, "scale0.25.jwk");

    BeginJwk(k, 1.0f, u"", u"");
    k.AddEntPost();
    WriteJwk(k, root, "empty.jwk");

    BeginJwk(k, 1.0f, u"texts", u"");
    for (int i = 0; i < 5; ++i)
        k.AddEntMoji(0, i, i + 1, 0, 0, 10.0 * i, 20, 10.0 * i,
                     u"文字" + Text(1, static_cast<char16_t>(u'0' + i)));
    k.AddEntPost();
    WriteJwk(k, root, "texts.jwk");
}

// ---- .jww and .jcf documents

void BeginJww(TJwwData& d, int32_t version) {
    // Adds to Begin the header fields that only the .jww seeds fill; the line break in the memo
    // puts a multi-line string into them.
    Begin(d, version);
    d.Enthd.strMemo = u"memo\r\nsecond line";
    d.Enthd.lnDrawTime = 3725;
}

void MakeJwwSeeds(const fs::path& root) {
    TJwwData d;
    for (int32_t version : {220, 230, 300, 351, 420, 600, 700}) {
        for (bool utf16 : {false, true}) {
            BeginJww(d, version);
            FillEverything(d, utf16);
            WriteArchive(d, root, kJwwTargets,
                         "v" + std::to_string(version) + (utf16 ? "-utf16" : "") + ".jww", version,
                         utf16 ? 32 : 0);
        }
    }
    // The same down-conversion as for .jws, from a document of 420 to a file of 351.
    BeginJww(d, 420);
    FillEverything(d, false);
    WriteArchive(d, root, kJwwTargets, "v420-as-351.jww", 351, 0);
    BeginJww(d, 600);
    WriteArchive(d, root, kJwwTargets, "empty.jww", 600, 0);
    BeginJww(d, 700);
    FillNesting(d, 6);
    WriteArchive(d, root, kJwwTargets, "nesting.jww", 700, 0);
    BeginJww(d, 700);
    FillTurnedTexts(d);
    WriteArchive(d, root, kJwwTargets, "turned-texts.jww", 700, 0);
    BeginJww(d, 700);
    FillLongStrings(d);
    WriteArchive(d, root, kJwwTargets, "long-strings-utf16.jww", 700, 32);
}

// Drawings of version 700 whose image tails carry images, plain and packed with gzip: the files
// are made in a folder of their own, packed by the document, and embedded by the writer.
void MakeJwwImageSeeds(const fs::path& root) {
    // The folder lies inside the target's own corpus folder, so it has to be gone again at the
    // end.
    const fs::path folder = root / "jww_images" / ".images";
    fs::create_directories(folder);
    const auto put = [&](const char* name, const std::string& bytes) {
        std::FILE* f = std::fopen((folder / name).c_str(), "wb");
        // The tests run left to right: nothing is written after a failed open, and fclose is
        // reached only after a full write. Its result counts too, since buffered bytes may fail to
        // reach the disk only then.
        if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
            std::fclose(f) != 0)
            Die("cannot write", folder / name);
    };
    put("pic.bmp", std::string("BM") + std::string(60, 'p'));
    put("photo.jpg", std::string(200, 'j') + "photo");
    put("plain.png", "\x89PNG\r\n\x1a\n plain");

    TJwwData d;
    BeginJww(d, 700);
    FillEverything(d, false);
    TopLevel(d).Moji(MakeText(0, 100, u"^@BM%temp%photo.jpg,30,20"));
    TopLevel(d).Moji(MakeText(0, 110, u"^@BM%temp%plain.png,5,5"));
    // The path built above ends in no delimiter, so one is added.
    d.BindImageFolder = FromPath(folder) + u"/";
    d.BindImageExr = true;
    d.BindImage = {{u"pic.bmp", 0, false}, {u"photo.jpg", 0, false}};
    // The count is kept by hand and must follow each change of BindImage.
    d.BindImageN = 2;
    // Packing comes while only the first two images are listed; plain.png is added afterwards and
    // so stays unpacked. Moving this call below the next push_back would lose the mixed case.
    d.BindImagePack();
    d.BindImage.push_back({u"plain.png", 0, false});
    d.BindImageN = 3;
    const fs::path packed = root / "jww_images" / "images.jww";
    // Written directly and not through WriteArchive, so these two seeds go to the image target
    // alone and are not read back here.
    d.MakeBlockTree();
    if (!d.FileOut(FromPath(packed), 700)) Die("cannot write", packed);

    // Entries without bytes and a name with a folder part.
    d.BindImage.push_back({u"missing.png", 0, false});
    d.BindImageN = 4;
    // No file of this name was put into the folder, so the entry and the text that refers to it
    // have no image behind them.
    TopLevel(d).Moji(MakeText(0, 120, u"^@BM%temp%missing.png,1,1"));
    const fs::path more = root / "jww_images" / "images-missing.jww";
    d.MakeBlockTree();
    if (!d.FileOut(FromPath(more), 700)) Die("cannot write", more);
    // The writer takes the image files from this folder, so it may go only after the last FileOut.
    fs::remove_all(folder);
}

void WriteJcf(TJcfData& d, const fs::path& root, const std::string& name, int32_t version,
              int32_t opt) {
    WriteArchive(d, root, kJcfTargets, name, version, opt);
}

void MakeJcfSeeds(const fs::path& root) {
    TJcfData d;
    for (int32_t version : {230, 351, 420, 600, 700}) {
        for (bool utf16 : {false, true}) {
            Begin(d, version);
            FillEverything(d, utf16);
            WriteJcf(d, root, "v" + std::to_string(version) + (utf16 ? "-utf16" : "") + ".jcf",
                     version, utf16 ? 32 : 0);
        }
    }
    Begin(d, 420);
    FillEverything(d, false);
    WriteJcf(d, root, "v420-as-351.jcf", 351, 0);
    Begin(d, 600);
    WriteJcf(d, root, "empty.jcf", 600, 0);
    Begin(d, 600);
    FillNesting(d, 6);
    WriteJcf(d, root, "nesting.jcf", 600, 0);
    Begin(d, 600);
    FillTurnedTexts(d);
    WriteJcf(d, root, "turned-texts.jcf", 600, 0);
    Begin(d, 700);
    FillLongStrings(d);
    WriteJcf(d, root, "long-strings-utf16.jcf", 700, 32);
}

// ---- .jwc documents

void WriteJwc(TJwcData& c, const fs::path& root, const std::string& name) {
    // Follows the same steps as WriteJwk: the copies are made only once a fresh document has read
    // the seed.
    const fs::path first = Seed(root, kJwcTargets[0], name);
    if (!c.FileOut(FromPath(first))) Die("cannot write", first);
    TJwcData check;
    if (!check.FileIn(FromPath(first))) Die("does not read back:", first);
    CopyToTargets(root, kJwcTargets, name);
}

// Opens the document for adding, as BeginJwk does, so AddEntPost must follow before WriteJwc.
// Header fields that differ from the defaults are set after this call, since it resets them.
void BeginJwc(TJwcData& c, int32_t paper, const Text& comment1, const Text& comment2) {
    c.DataFree();
    c.DataDefaultSet();
    c.Enthd.psize = paper;
    c.Enthd.comment1 = comment1;
    c.Enthd.comment2 = comment2;
    c.AddEntPre();
}

void FillJwc(TJwcData& c) {
    c.AddEntLine(0, 0, 1, 1, 0, 0, 0, 100, 0);
    c.AddEntLine(1, 2, 3, 12, 0x01, 0, 0, 0, 50);
    c.AddEntLine(15, 15, 6, 18, 0x02 | 0x04 | 0x10, -5, -5, 5, 5);
    c.AddEntArc(0, 0, 1, 1, 0, 50, 25, 10, 1, 0, 360, 0);
    c.AddEntArc(2, 3, 4, 5, 0x02 | 0x10, 70, 10, 8, 0.5, 300, 45, 30);
    c.AddEntTen(0, 0, 1, 0, 1, 2);
    c.AddEntTen(1, 1, 7, 0x01 | 0x02 | 0x10, 3, 4);
    c.AddEntMoji(0, 0, 1, 0, 0, 60, 15, 60, u"Tarnuk");
    c.AddEntMoji(3, 4, 5, 0x002 | 0x020, 0, 70, 0, 90, u"日本語の文字ﾃｽﾄ");
    c.AddEntMoji(0, 0, 10, 0, 0, 80, 30, 80, u"^@BM%temp%pic.bmp,20,10");
    c.AddEntMoji(0, 0, 2, 0, 5, 5, 5, 5, u"");
    // Entities of a kind that the .jwk figure does not have, one of them with a negative
    // coordinate.
    c.AddEntVten(0, 0, 10, 10);
    c.AddEntVten(2, 3, -4, 8);
    c.EntLay[17].name = u"layer";
    c.EntLgrp[1].name = u"グループ";
    c.AddEntPost();
}

void MakeJwcSeeds(const fs::path& root) {
    InitJwcDefaults();
    TJwcData c;
    BeginJwc(c, 3, u"comment one", u"二行目");
    FillJwc(c);
    WriteJwc(c, root, "a3.jwc");

    BeginJwc(c, 14, u"", u"");
    FillJwc(c);
    WriteJwc(c, root, "paper14.jwc");

    // Group scales as 16-bit whole numbers: the identification without "f" at index 22.
    BeginJwc(c, 6, u"whole scales", u"");
    // 13 characters and 27 dots make 40, so index 22 falls among the dots. It is set after
    // BeginJwc, whose defaults would replace it, and goes together with scaleF = 0.
    c.Enthd.jwID = Text(u"jw_cad(c)data") + Text(27, u'.');
    c.Enthd.scaleF = 0;
    FillJwc(c);
    WriteJwc(c, root, "whole-scales.jwc");

    BeginJwc(c, 3, u"", u"");
    c.AddEntPost();
    WriteJwc(c, root, "empty.jwc");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    // Both sets of defaults are initialised before the first document is made.
    InitJwcDefaults();
    InitJwwDefaults();
    const fs::path root = argv[1];
    // The folders must exist before the first seed, as copying does not create them. draw_any
    // stands in each of the five lists, which does no harm because an existing folder is accepted;
    // there the file extensions keep seeds such as empty.jws and empty.jwk apart.
    for (const char* t : kJwsTargets)
        fs::create_directories(root / t);
    for (const char* t : kJwkTargets)
        fs::create_directories(root / t);
    for (const char* t : kJwwTargets)
        fs::create_directories(root / t);
    for (const char* t : kJwcTargets)
        fs::create_directories(root / t);
    for (const char* t : kJcfTargets)
        fs::create_directories(root / t);
    MakeJwsSeeds(root);
    MakeJwkSeeds(root);
    MakeJwwSeeds(root);
    MakeJwwImageSeeds(root);
    MakeJcfSeeds(root);
    MakeJwcSeeds(root);
    // Reached only when each writer succeeded, since a failed write or read-back exits with 1;
    // wrong usage returns 2.
    return 0;
}
