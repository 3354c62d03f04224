/*
 * Exercises TJwsData in three areas: collecting font names, counting elements by layer, colour or
 * type, and handling the files of bound images. Small builders make entities, and Set stores an
 * array together with its separate count field, since the document relies on both. The counts
 * cover top-level entities and, apart from them, the content of definitions reached through the
 * nodes of EntBlockTree, so tests set blocks and definitions first and then call MakeBlockTree or
 * place nodes by hand. The image tests create real files in a temporary folder and list their
 * names in the document.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "JwsFixture.h"
#include "core/Files.h"
#include "docs/JwsData.h"

namespace tarnuk {
namespace {

using testing::InsertAt;
using testing::LineAt;
using testing::TempDir;

TEntJwwMoji TextIn(const Text& font, uint16_t color = 1, uint32_t type = 1) {
    TEntJwwMoji m;
    m.att.nPenColor = color;
    m.strFontName = font;
    m.nMojiShu = type;
    return m;
}

// A dimension has no font of its own; the name sits in its text part.
TEntJwwSunpo DimIn(const Text& font) {
    TEntJwwSunpo s;
    s.Moji.strFontName = font;
    return s;
}

template <class T>
void Set(std::vector<T>& array, int32_t& count, std::vector<T> values) {
    // The size must be taken before the move, which leaves the contents of values unspecified.
    count = static_cast<int32_t>(values.size());
    array = std::move(values);
}

// ---- font names

TEST(FontNames, CollectsDistinctNamesInTheOrderMet) {
    TJwsData doc;
    doc.GetFontNames();
    EXPECT_EQ(doc.FontNameN, 0);
    EXPECT_TRUE(doc.FontNames.empty());

    Set(doc.EntMoji, doc.EntMojiN, {TextIn(u"A"), TextIn(u"B"), TextIn(u"A")});
    Set(doc.EntSunpo, doc.EntSunpoN, {DimIn(u"C"), DimIn(u"B")});
    // A definition counts whether or not anything inserts it.
    TEntJwwBlockDef d;
    Set(d.mMoji, d.mMojiN, {TextIn(u"D"), TextIn(u"")});
    Set(d.mSunpo, d.mSunpoN, {DimIn(u"a")});
    doc.EntBlockDef = {d};
    doc.EntBlockDefN = 1;
    doc.GetFontNames();
    EXPECT_EQ(doc.FontNameN, 6);
    // Names come from top-level texts, then top-level dimensions, then the texts and dimensions of
    // the definition. The repeated "A" and "B" are dropped, "a" is kept because case matters, and
    // an empty name counts as a name, which makes six.
    EXPECT_EQ(doc.FontNames, (std::vector<Text>{u"A", u"B", u"C", u"D", u"", u"a"}));
}

TEST(FontNames, ManyNamesAreAllCollected) {
    TJwsData doc;
    std::vector<TEntJwwMoji> texts;
    for (int i = 0; i < 150; ++i) {
        const std::string n = std::to_string(i);
        // Widens each digit of the decimal number to a char16_t, which is sound because digits are
        // plain ASCII.
        texts.push_back(TextIn(u"font" + Text(n.begin(), n.end())));
    }
    // Text 151 repeats the first name, so the count must stay at 150.
    texts.push_back(texts[0]);
    Set(doc.EntMoji, doc.EntMojiN, texts);
    doc.GetFontNames();
    ASSERT_EQ(doc.FontNameN, 150);
    EXPECT_EQ(doc.FontNames.size(), 150u);
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(doc.FontNames[static_cast<size_t>(i)], texts[static_cast<size_t>(i)].strFontName);
}

TEST(FontNames, VerticalNamesCountAsTheirFont) {
    struct Case {
        std::vector<Text> fonts;
        std::vector<Text> want;
    };
    // At most three leading marks are dropped. In the last row "@@@@X" becomes "@X" and is stored
    // as that; the text "@X" becomes "X", a different name; the final "@@@@X" is again "@X" and
    // already known.
    const Case cases[] = {
        {{u"X", u"@X"}, {u"X"}},
        {{u"@X", u"X", u"@X", u"@@X"}, {u"X"}},
        {{u"@@@@X", u"@X", u"@@@@X"}, {u"@X", u"X"}},
    };
    for (const Case& c : cases) {
        // The pointer difference gives the index of the row for the failure message.
        SCOPED_TRACE(&c - cases);
        TJwsData doc;
        std::vector<TEntJwwMoji> texts;
        for (const Text& f : c.fonts)
            texts.push_back(TextIn(f));
        Set(doc.EntMoji, doc.EntMojiN, texts);
        doc.GetFontNames();
        EXPECT_EQ(doc.FontNames, c.want);
        EXPECT_EQ(doc.FontNameN, static_cast<int32_t>(c.want.size()));
    }
}

TEST(FontNames, IndexDropsUpToThreeLeadingMarks) {
    TJwsData doc;
    EXPECT_EQ(doc.GetFontNamesIndex(u"A"), -1);
    doc.FontNames = {u"A", u"B", u"stale"};
    // The count bounds the search, not the size of the vector, so the third name must not be
    // found. "@@@@A" also fails, since three dropped marks still leave "@A".
    doc.FontNameN = 2;
    const std::pair<Text, int32_t> cases[] = {
        {u"A", 0},  {u"@A", 0}, {u"@@A", 0}, {u"@@@A", 0},   {u"@@@@A", -1},
        {u"a", -1}, {u"B", 1},  {u"", -1},   {u"stale", -1}, // past the count
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(doc.GetFontNamesIndex(cases[i].first), cases[i].second) << i;
}

// ---- element counts

// All 31 counters of the colour and type counts.
struct Counts {
    // The slots hold lines, arcs, two sorts of points, texts, dimensions, solids and block
    // insertions, in that order.
    std::array<int32_t, 8> n{};   // n1 .. n8
    // The same kinds reached through block instances. There is no eighth slot because insertions
    // inside definitions are not counted.
    std::array<int32_t, 7> na{};  // n1a .. n7a
    // Parts of dimensions: the text, the line Sen, then Ho1 and Ho2, then four points. The array
    // after it holds the same parts for dimensions inside block instances.
    std::array<int32_t, 8> ns{};  // ns1 .. ns8
    std::array<int32_t, 8> nsa{}; // ns1a .. ns8a
};

Counts ByLayer(const TJwsData& doc, int32_t lay1, int32_t lay2) {
    Counts c;
    // The odd start value exposes a counter that the call leaves unset or adds to without
    // clearing. The dimension part arrays stay at zero, as the count by layer does not return
    // them.
    c.n.fill(-99);
    c.na.fill(-99);
    doc.GetElementNum(lay1, lay2, c.n[0], c.n[1], c.n[2], c.n[3], c.n[4], c.n[5], c.n[6], c.n[7],
                      c.na[0], c.na[1], c.na[2], c.na[3], c.na[4], c.na[5], c.na[6]);
    return c;
}

template <class F>
Counts All31(F&& f) {
    Counts c;
    c.n.fill(-99);
    c.na.fill(-99);
    c.ns.fill(-99);
    c.nsa.fill(-99);
    // Passes the counters by position, so this order must match the parameter lists of both count
    // methods: top level, instances, dimension parts, dimension parts in instances.
    f(c.n[0], c.n[1], c.n[2], c.n[3], c.n[4], c.n[5], c.n[6], c.n[7], c.na[0], c.na[1], c.na[2],
      c.na[3], c.na[4], c.na[5], c.na[6], c.ns[0], c.ns[1], c.ns[2], c.ns[3], c.ns[4], c.ns[5],
      c.ns[6], c.ns[7], c.nsa[0], c.nsa[1], c.nsa[2], c.nsa[3], c.nsa[4], c.nsa[5], c.nsa[6],
      c.nsa[7]);
    return c;
}

Counts ByColor(const TJwsData& doc, int32_t co) {
    // The parameter pack hands on all 31 counters as references, so the document writes straight
    // into the fields of the result.
    return All31([&](auto&... r) { doc.GetElementCNum(co, r...); });
}

Counts ByType(const TJwsData& doc, int32_t ty) {
    return All31([&](auto&... r) { doc.GetElementTNum(ty, r...); });
}

TEntJwwAttr Att(uint16_t group, uint16_t layer, uint16_t color = 1, uint8_t style = 1) {
    TEntJwwAttr a;
    a.nGLayer = group;
    a.nLayer = layer;
    a.nPenColor = color;
    a.nPenStyle = style;
    return a;
}

// One of each kind at top level, two of the points temporary.
void FillTopLevel(TJwsData& doc) {
    TEntJwwLine l;
    l.att = Att(1, 2);
    Set(doc.EntLine, doc.EntLineN, {l, l});
    TEntJwwEnko a;
    a.att = Att(1, 3);
    Set(doc.EntEnko, doc.EntEnkoN, {a});
    TEntJwwTen p;
    p.att = Att(1, 2);
    TEntJwwTen q = p;
    q.bKariten = 1;
    TEntJwwTen r = p;
    r.bKariten = 2;
    // Four points with flags 0, 1, 1 and 2, which the counts must split into two and two.
    Set(doc.EntTen, doc.EntTenN, {p, q, q, r});
    Set(doc.EntMoji, doc.EntMojiN, {TextIn(u"f")});
    // Replaces the whole attribute set that TextIn made, its colour included.
    doc.EntMoji[0].att = Att(1, 2);
    TEntJwwSunpo s;
    s.att = Att(2, 2);
    Set(doc.EntSunpo, doc.EntSunpoN, {s});
    TEntJwwSolid so;
    so.att = Att(1, 2);
    Set(doc.EntSolid, doc.EntSolidN, {so, so, so});
    // With no definition behind it, the insertion still counts as a block but adds nothing to the
    // instance counts.
    TEntJwwBlock b = InsertAt(99, 0, 0); // names no definition
    b.att = Att(1, 2);
    Set(doc.EntBlock, doc.EntBlockN, {b});
    doc.MakeBlockTree();
}

TEST(ElementCounts, AnyLayerCountsEveryEntity) {
    TJwsData doc;
    FillTopLevel(doc);
    const Counts c = ByLayer(doc, -1, -1);
    EXPECT_EQ(c.n, (std::array<int32_t, 8>{2, 1, 2, 2, 1, 1, 3, 1}));
    EXPECT_EQ(c.n[2] + c.n[3], doc.EntTenN);
    EXPECT_EQ(c.na, (std::array<int32_t, 7>{}));

    // The first argument selects the group and the second the layer, with -1 matching any. Group
    // 1, layer 2 leaves out the arc on layer 3 and the dimension in group 2.
    EXPECT_EQ(ByLayer(doc, 1, 2).n, (std::array<int32_t, 8>{2, 0, 2, 2, 1, 0, 3, 1}));
    EXPECT_EQ(ByLayer(doc, -1, 3).n, (std::array<int32_t, 8>{0, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ByLayer(doc, 2, -1).n, (std::array<int32_t, 8>{0, 0, 0, 0, 0, 1, 0, 0}));
}

TEST(ElementCounts, EveryInstanceCountsItsDefinitionOnceMore) {
    TJwsData doc;
    TEntJwwBlockDef twoLines;
    twoLines.nNumber = 1;
    Set(twoLines.mLine, twoLines.mLineN, {LineAt(0, 0, 1, 0), LineAt(0, 0, 0, 1)});
    TEntJwwBlockDef holder;
    // Definition 2 draws nothing itself and only inserts definition 1, so its content is reached
    // through a nested node.
    holder.nNumber = 2;
    Set(holder.mBlock, holder.mBlockN, {InsertAt(1, 0, 0)});
    TEntJwwBlockDef unused;
    unused.nNumber = 3;
    Set(unused.mLine, unused.mLineN, {LineAt(0, 0, 1, 0)});
    Set(doc.EntBlockDef, doc.EntBlockDefN, {twoLines, holder, unused});
    Set(doc.EntBlock, doc.EntBlockN, {InsertAt(1, 0, 0), InsertAt(1, 5, 0), InsertAt(2, 0, 0)});
    doc.MakeBlockTree();
    // Two direct insertions of the two-line definition give 4, and the one nested in the holder
    // gives 2 more. The line in the definition that nobody inserts adds none.
    EXPECT_EQ(ByLayer(doc, -1, -1).na[0], 6);
    EXPECT_EQ(ByColor(doc, 1).na[0], 6);
    // Insertions inside definitions are nodes, not counted elements.
    EXPECT_EQ(ByLayer(doc, -1, -1).n[7], 3);
}

TEST(ElementCounts, InstanceLayersDecideUnlessKept) {
    struct Case {
        uint8_t insertStyle;
        int32_t lay1, lay2;
        int32_t want;
    };
    // The line sits on group 0, layer 0 and the insertion on group 2, layer 5. With a plain style
    // the insertion's pair is tested, so 2, 5 finds the line and 0, 0 does not. Bit 0x40 in the
    // style keeps the line's own pair and turns both results round.
    const Case cases[] = {
        {1, 2, 5, 1},        {1, 0, 0, 0},        {1, -1, 5, 1},
        {1 | 0x40, 2, 5, 0}, {1 | 0x40, 0, 0, 1}, {1 | 0x40, 0, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        TJwsData doc;
        TEntJwwBlockDef d;
        d.nNumber = 1;
        TEntJwwLine l = LineAt(0, 0, 1, 0);
        l.att = Att(0, 0);
        Set(d.mLine, d.mLineN, {l});
        Set(doc.EntBlockDef, doc.EntBlockDefN, {d});
        TEntJwwBlock b = InsertAt(1, 0, 0);
        b.att = Att(2, 5, 1, c.insertStyle);
        Set(doc.EntBlock, doc.EntBlockN, {b});
        doc.MakeBlockTree();
        EXPECT_EQ(ByLayer(doc, c.lay1, c.lay2).na[0], c.want);
    }
}

// The text gets colour 3 and everything else colour 2, so a count by colour tells the text from
// the other parts. The style 7 and the point code do the same for counts by type.
TEntJwwSunpo ColouredDimension(uint16_t sxf) {
    TEntJwwSunpo s;
    s.att = Att(0, 0, 2);
    s.Moji.att = Att(0, 0, 3);
    s.Sen.att = Att(0, 0, 2);
    s.bSxfMode = sxf;
    for (TEntJwwLine* l : {&s.Ho1, &s.Ho2})
        l->att = Att(0, 0, 2, 7);
    for (TEntJwwTen* p : {&s.Te1, &s.Te2, &s.Kt1, &s.Kt2}) {
        p->att = Att(0, 0, 2);
        p->nCode = static_cast<uint32_t>(-3);
    }
    return s;
}

TEST(ElementCounts, DimensionPartsByColour) {
    TJwsData doc;
    Set(doc.EntSunpo, doc.EntSunpoN, {ColouredDimension(0), ColouredDimension(1)});
    TEntJwwBlockDef d;
    d.nNumber = 1;
    Set(d.mSunpo, d.mSunpoN, {ColouredDimension(0)});
    Set(doc.EntBlockDef, doc.EntBlockDefN, {d});
    Set(doc.EntBlock, doc.EntBlockN, {InsertAt(1, 0, 0), InsertAt(1, 0, 0)});
    doc.MakeBlockTree();

    const Counts two = ByColor(doc, 2);
    EXPECT_EQ(two.n[5], 2);
    // Both dimensions add their line, but the Ho lines and the points count only for the one in
    // SXF mode, hence 2 and then six times 1.
    EXPECT_EQ(two.ns, (std::array<int32_t, 8>{0, 2, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(two.na[5], 2);
    // The instance's dimension is not SXF: only its line is tested.
    EXPECT_EQ(two.nsa, (std::array<int32_t, 8>{0, 2, 0, 0, 0, 0, 0, 0}));
    const Counts three = ByColor(doc, 3);
    // The dimension as a whole has colour 2, so colour 3 finds no dimension while it still finds
    // the texts inside.
    EXPECT_EQ(three.n[5], 0);
    EXPECT_EQ(three.ns[0], 2);
    EXPECT_EQ(three.nsa[0], 2);
    // The block insertions themselves (colour 1).
    EXPECT_EQ(ByColor(doc, 1).n[7], 2);
}

TEST(ElementCounts, ByTypeCodeAndTextType) {
    struct Case {
        int32_t ty;
        std::array<int32_t, 8> n;
        std::array<int32_t, 8> ns;
    };
    TJwsData doc;
    TEntJwwLine l;
    l.att.nPenStyle = 5;
    Set(doc.EntLine, doc.EntLineN, {l});
    TEntJwwTen p;
    p.nCode = static_cast<uint32_t>(-3);
    TEntJwwTen q;
    q.nCode = 17;
    q.bKariten = 1;
    Set(doc.EntTen, doc.EntTenN, {p, q});
    // Text types are compared modulo 100, so 10005 and 5 both match type 5. The third value is
    // read as signed, and since the C++ remainder keeps the sign, it matches -95 and not 5.
    Set(doc.EntMoji, doc.EntMojiN,
        {TextIn(u"", 1, 10005), TextIn(u"", 1, 5), TextIn(u"", 1, static_cast<uint32_t>(-95))});
    // Each part gets a type that tells it apart: 17 for the dimension, 5 for its line, and 205 for
    // its text, which again reduces to 5. The Ho lines keep style 7.
    TEntJwwSunpo s = ColouredDimension(1);
    s.att.nPenStyle = 17;
    s.Sen.att.nPenStyle = 5;
    s.Moji.nMojiShu = 205;
    Set(doc.EntSunpo, doc.EntSunpoN, {s});
    // The points with code -3 are counted under type 17 and not under -3, which is why the last
    // row expects nothing at all.
    const Case cases[] = {
        {5, {1, 0, 0, 0, 2, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0, 0}},
        {17, {0, 0, 1, 1, 0, 1, 0, 0}, {0, 0, 0, 0, 1, 1, 1, 1}},
        {7, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 1, 0, 0, 0, 0}},
        // A negative text type keeps its sign modulo 100.
        {-95, {0, 0, 0, 0, 1, 0, 0, 0}, {}},
        {-3, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ty);
        const Counts got = ByType(doc, c.ty);
        EXPECT_EQ(got.n, c.n);
        EXPECT_EQ(got.ns, c.ns);
    }
}

TEST(ElementCounts, CountsBeyondTheIntegerRangeStayAtTheLargest) {
    TJwsData doc;
    TEntJwwBlockDef d;
    d.nNumber = 1;
    // 50,000 lines seen through 50,000 nodes make 2,500,000,000, above the int32_t limit of
    // 2,147,483,647, so a plain sum would overflow.
    d.mLine.assign(50'000, LineAt(0, 0, 1, 0));
    d.mLineN = 50'000;
    Set(doc.EntBlockDef, doc.EntBlockDefN, {d});
    TEntJwwBlockTree node;
    node.defno = 0;
    // The nodes are placed by hand in place of a MakeBlockTree call; defno is the index into
    // EntBlockDef, not the definition's nNumber.
    doc.EntBlockTree.assign(50'000, node);
    doc.EntBlockTreeN = 50'000;
    EXPECT_EQ(ByLayer(doc, -1, -1).na[0], INT32_MAX);
    // A node that names no definition, or one out of range, counts nowhere.
    doc.EntBlockTree.assign(2, node);
    doc.EntBlockTree[1].defno = 1;
    // The count claims three nodes while the vector holds two. Node 1 points past the single
    // definition, so only node 0 adds its 50,000 lines.
    doc.EntBlockTreeN = 3;
    EXPECT_EQ(ByColor(doc, 1).na[0], 50'000);
}

// ---- bound images

class BoundImages : public ::testing::Test {
protected:
    // The content is a single byte, which lets the copy test recognise the file by its size.
    void Make(const std::string& name) { dir_.Write(name, Bytes{'x'}); }
    bool There(const std::string& name) const {
        return std::filesystem::exists(dir_.Path() / name);
    }
    void List(std::vector<Text> names) {
        doc_.BindImage.clear();
        for (const Text& n : names)
            doc_.BindImage.push_back(TBindImageType{n, 0, false});
        doc_.BindImageN = static_cast<int32_t>(names.size());
        // List names are relative to this folder, and the trailing delimiter lets the two be
        // joined directly.
        doc_.BindImageFolder = WithTrailingDelim(FromPath(dir_.Path()));
    }
    std::vector<Text> Names() const {
        std::vector<Text> out;
        for (const TBindImageType& e : doc_.BindImage)
            out.push_back(e.Fname);
        return out;
    }

    TempDir dir_;
    TJwsData doc_;
};

TEST_F(BoundImages, PackRenamesWhenBothFilesExist) {
    Make("pic.jpg");
    Make("pic.jpg.gz");
    Make("solo.jpg");
    Make("done.png.GZ");
    // The entries cover four situations: both files present, only the plain one, a name already
    // packed with its ending in capitals, and no file at all. Only the first may change.
    List({u"pic.jpg", u"solo.jpg", u"done.png.GZ", u"missing.jpg"});
    doc_.BindImagePack();
    EXPECT_EQ(Names(),
              (std::vector<Text>{u"pic.jpg.gz", u"solo.jpg", u"done.png.GZ", u"missing.jpg"}));
    EXPECT_TRUE(There("pic.jpg"));
    EXPECT_TRUE(There("pic.jpg.gz"));
    // With both files present, exploding leaves the packed name in the list and the plain file in
    // place.
    doc_.BindImageExplode();
    EXPECT_EQ(Names()[0], u"pic.jpg.gz");
    EXPECT_TRUE(There("pic.jpg"));
}

TEST_F(BoundImages, CopyTakesThePlainFiles) {
    Make("a.png");
    Make("a.png.gz");
    Make("b.png.gz");
    Make("c.bmp");
    // The first entry has both files, the second only the packed one, the third only a plain one
    // and the last none. Only a.png and c.bmp may arrive in the target.
    List({u"a.png.gz", u"b.png.gz", u"c.bmp", u"gone.bmp"});
    TempDir out;
    // A file in the way is replaced.
    out.Write("c.bmp", Bytes{'o', 'l', 'd'});
    const std::string target = out.Path().string(); // no trailing delimiter
    doc_.BindImageCopy(FromPath(out.Path()));
    EXPECT_TRUE(std::filesystem::exists(out.Path() / "a.png"));
    EXPECT_FALSE(std::filesystem::exists(out.Path() / "a.png.gz"));
    EXPECT_FALSE(std::filesystem::exists(out.Path() / "b.png"));
    EXPECT_FALSE(std::filesystem::exists(out.Path() / "b.png.gz"));
    // The file in the way held three bytes, so a size of 1 shows that the source took its place.
    EXPECT_EQ(std::filesystem::file_size(out.Path() / "c.bmp"), 1u);
    EXPECT_FALSE(std::filesystem::exists(out.Path() / "gone.bmp"));
    // Joining folder and name without a delimiter would put the copy beside the folder, under the
    // folder's name with "a.png" attached.
    EXPECT_FALSE(std::filesystem::exists(target + "a.png"));
    EXPECT_EQ(Names(), (std::vector<Text>{u"a.png.gz", u"b.png.gz", u"c.bmp", u"gone.bmp"}));
}

TEST_F(BoundImages, DeleteOperationsChooseTheirFiles) {
    struct Case {
        void (TJwsData::*op)();
        std::vector<std::string> left;
    };
    // The list names a.png.gz and b.bmp. The first operation deletes exactly those files, the
    // second only the listed name that ends in .gz, and the third the plain a.png and b.bmp while
    // both packed files stay.
    const Case cases[] = {
        {&TJwsData::BindImageDeleteFile, {"a.png", "b.bmp.gz"}},
        {&TJwsData::BindImageDeleteGzFile, {"a.png", "b.bmp", "b.bmp.gz"}},
        {&TJwsData::BindImageDeleteNonGzFile, {"a.png.gz", "b.bmp.gz"}},
    };
    const std::vector<std::string> all = {"a.png", "a.png.gz", "b.bmp", "b.bmp.gz"};
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        // Creates all four files again for each row, because the operation of the row before
        // deleted some of them.
        for (const std::string& f : all)
            Make(f);
        List({u"a.png.gz", u"b.bmp", u"missing.gz"});
        (doc_.*c.op)();
        std::vector<std::string> left;
        for (const std::string& f : all)
            if (There(f)) left.push_back(f);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(Names(), (std::vector<Text>{u"a.png.gz", u"b.bmp", u"missing.gz"}));
    }
}

TEST_F(BoundImages, EmptyPathsAndCountsPastTheListAreSkipped) {
    List({u""});
    doc_.BindImageFolder.clear();
    doc_.BindImageDeleteFile(); // the empty path names nothing
    Make("a.png");
    List({u"a.png"});
    // The walk must end with the single entry there is and still delete its file.
    doc_.BindImageN = 5; // more than the list holds
    doc_.BindImageDeleteFile();
    EXPECT_FALSE(There("a.png"));
}

TEST_F(BoundImages, NameThatNoPathCanHoldEndsTheWalk) {
    Make("a.png");
    Make("a.png.gz");
    Make("c.png");
    Make("c.png.gz");
    // The explicit length 6 keeps the zero character inside the name; without it the text would
    // end after "b".
    List({u"a.png", Text(u"b\0.png", 6), u"c.png"});
    EXPECT_THROW(doc_.BindImagePack(), EFileError);
    // The first entry was renamed before the exception and keeps its new name. The third is never
    // reached, although c.png.gz exists and would have allowed the rename.
    EXPECT_EQ(Names()[0], u"a.png.gz");
    EXPECT_EQ(Names()[2], u"c.png");
    EXPECT_THROW(doc_.BindImageExplode(), EFileError);
    // The entry before the bad name is handled: the packed a.png.gz has its plain file deleted.
    EXPECT_THROW(doc_.BindImageDeleteNonGzFile(), EFileError);
    EXPECT_FALSE(There("a.png"));
    EXPECT_TRUE(There("a.png.gz"));
    EXPECT_TRUE(There("c.png"));
    // Deleting by the names as they stand needs no packed test.
    List({Text(u"b\0.png", 6), u"c.png"});
    // Here the bad name is passed over without an exception and the walk goes on, so the entry
    // after it is still deleted.
    EXPECT_NO_THROW(doc_.BindImageDeleteFile());
    EXPECT_FALSE(There("c.png"));
}

} // namespace
} // namespace tarnuk
