/*
 * Exercises reading and writing drawings as real files in a temporary folder: the version check,
 * the state a read publishes, round trips through several versions and the image tail. Test files
 * are either written by FileOut or laid byte by byte as header, object section and tail. A full
 * read also sets globals such as CurFileName and MemoText, which outlive a test, so tests give
 * them a known value first. For version 700, BindImageExr and BindImageExp decide whether the tail
 * is handled at all, and BindImageFolder is where images are extracted to or embedded from.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "JwsFixture.h"
#include "JwwFixture.h"
#include "core/Files.h"
#include "core/SharedState.h"
#include "docs/JwsData.h"
#include "docs/JwwData.h"

namespace tarnuk {
namespace {

using testing::JwwHeaderLayout;
using testing::LineAt;
using testing::StreamBuilder;
using testing::TempDir;

// A failed read is recorded without stopping the test, since ASSERT cannot be used in a function
// that returns a value.
Bytes ReadAll(const Text& name) {
    Bytes b;
    EXPECT_TRUE(ReadFileBytes(name, b));
    return b;
}

Bytes Concat(const Bytes& a, const Bytes& b) {
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

// One image of a tail: its name and bytes, or a size written without bytes.
struct TailImage {
    Text name;
    Bytes bytes;
};

// Lays out a tail as the reader expects it: an int32 count, then for each image its name as an MFC
// string, an int32 size and the bytes. An image {1, 2, 3} is thus written as its name, the number
// 3 and three bytes. An empty list still writes its count of 0.
Bytes Tail(const std::vector<TailImage>& images) {
    ByteWriter w;
    w.Put(static_cast<int32_t>(images.size()));
    for (const TailImage& i : images) {
        WriteMfcString(w, i.name, 0);
        w.Put(static_cast<int32_t>(i.bytes.size()));
        w.PutBytes(i.bytes);
    }
    return w.Take();
}

// A drawing of version ver: the laid header, one line, no definitions, then `tail`.
Bytes Drawing(int32_t ver, const Bytes& tail, TJwwData* expect = nullptr) {
    // The layout needs a TJwwData in any case; this one serves when the caller passes no expect.
    TJwwData local;
    const JwwHeaderLayout layout(ver, expect ? *expect : local);
    StreamBuilder s(ver);
    // One entity, then a definition count of 0. That count ends the object section, so the tail
    // follows it directly.
    s.Count(1);
    s.Line(LineAt(1, 2, 3, 4));
    s.Count(0);
    return Concat(Concat(layout.Bytes_(), s.W().Data()), tail);
}

// Keeps what follows the last backslash, slash or colon: "..\\x.png" becomes "x.png" and
// "sub/dir:c.bmp" becomes "c.bmp". A name without a separator comes back whole, and one that ends
// in a separator comes back empty.
Text FileNamePartOf(const Text& name) {
    const size_t cut = name.find_last_of(u"\\/:");
    return cut == Text::npos ? name : name.substr(cut + 1);
}

// Each test gets its own temporary folder, as gtest builds a new fixture object per test. The
// library's globals are not renewed with it.
class JwwFile : public ::testing::Test {
protected:
    void SetUp() override { InitJwwDefaults(); }
    TempDir dir;
};

// FileCheck needs 12 bytes, the 8 of the signature and an int32 version, and takes both ends of
// the range 220 to 700.
TEST_F(JwwFile, FileCheckAcceptsSignatureAndVersions220To700) {
    struct Case {
        const char* what;
        Bytes bytes;
        bool ok;
    };
    // The signature's length is given as 8 rather than measured, so the zero inside "JwwData\0"
    // reaches the file in place of the final dot.
    const auto head = [](const char* sig, int32_t ver) {
        ByteWriter w;
        w.PutBytes(sig, 8);
        w.Put(ver);
        return w.Take();
    };
    const Bytes full = head("JwwData.", 700);
    const Bytes sigOnly(full.begin(), full.begin() + 8);
    const Case cases[] = {
        {"220", head("JwwData.", 220), true},
        {"700", head("JwwData.", 700), true},
        {"219", head("JwwData.", 219), false},
        {"701", head("JwwData.", 701), false},
        {"signature only", sigOnly, false},
        {"symbol signature", head("JwsData.", 600), false},
        {"zero inside", head("JwwData\0", 600), false},
    };
    for (const Case& c : cases) {
        TJwwData d;
        // The 42 must survive, whatever the verdict: checking a file does not load its header into
        // the object.
        d.Enthd.nZumen = 42;
        EXPECT_EQ(d.FileCheck(dir.Write("c.jww", c.bytes)), c.ok) << c.what;
        EXPECT_EQ(d.Enthd.nZumen, 42);
    }
    // With 11 bytes the version lacks its last byte, which counts as no drawing, just like a file
    // that does not exist.
    Bytes three = head("JwwData.", 600);
    three.pop_back();
    EXPECT_FALSE(TJwwData().FileCheck(dir.Write("c.jww", three)));
    EXPECT_FALSE(TJwwData().FileCheck(dir.Name("missing.jww")));
}

// When the file cannot be opened, FileIn has to give up before it touches the globals. A file that
// opens but breaks off later behaves differently: there CurFileName is already set.
TEST_F(JwwFile, MissingFileLeavesTheLibraryStateAlone) {
    CurFileName = u"before";
    MemoText = u"memo before";
    TJwwData d;
    EXPECT_FALSE(d.FileIn(dir.Name("missing.jww")));
    EXPECT_EQ(CurFileName, u"before");
    EXPECT_EQ(MemoText, u"memo before");
    EXPECT_EQ(d.EntBlockTreeN, 0);
}

TEST_F(JwwFile, ReadingSetsFileNameMemoTimeAndPrintScale) {
    // Here memo and seconds go into the header, and the other members are the globals expected
    // after reading it back.
    struct Case {
        Text memo;
        int32_t seconds;
        Text line1, line2, text, time;
    };
    // The memo is split at its first CR LF: a later one stays in the second line, and a lone LF
    // does not split. MemoText joins the lines with U+3000, left out when the second is empty. The
    // time is hours and two-digit minutes with the seconds dropped: 3725 is 1 hour, 2 minutes and
    // 5 seconds, hence "1 : 02". Hours do not wrap at a day, so 86400 gives "24 : 00".
    const Case cases[] = {
        {u"first\r\nsecond", 3725, u"first", u"second", u"first\u3000second", u"1 : 02"},
        {u"only", 86400, u"only", u"", u"only", u"24 : 00"},
        {u"a\r\nb\r\nc", 0, u"a", u"b\r\nc", u"a\u3000b\r\nc", u"0 : 00"},
        {u"", 59, u"", u"", u"", u"0 : 00"},
        {u"lf\nonly", 600, u"lf\nonly", u"", u"lf\nonly", u"0 : 10"},
    };
    for (const Case& c : cases) {
        TJwwData d;
        // The tables have to be filled before FileOut, which fails on a drawing whose table is too
        // short.
        d.DataDefaultSet();
        d.Enthd.strMemo = c.memo;
        d.Enthd.lnDrawTime = c.seconds;
        d.Enthd.dPrtBairitsu = 2.5;
        const Text name = dir.Name("m.jww");
        ASSERT_TRUE(d.FileOut(name, 600));
        TJwwData back;
        ASSERT_TRUE(back.FileIn(name));
        EXPECT_EQ(CurFileName, name);
        EXPECT_EQ(MemoLine1, c.line1);
        EXPECT_EQ(MemoLine2, c.line2);
        EXPECT_EQ(MemoText, c.text);
        EXPECT_EQ(DrawTimeText, c.time);
        EXPECT_EQ(DocPrintScale, 2.5);
        // The split concerns the globals only; the header keeps the memo as it was written.
        EXPECT_EQ(back.Enthd.strMemo, c.memo);
    }
}

// A preview fills its own object, memo included, but must not disturb the globals that belong to
// the open drawing. Reading a symbol file clears the memo and the time, so that those of the
// previous drawing do not linger.
TEST_F(JwwFile, PreviewLeavesTheStateAndASymbolFileEmptiesIt) {
    TJwwData d;
    d.DataDefaultSet();
    d.Enthd.strMemo = u"x\r\ny";
    d.Enthd.lnDrawTime = 3725;
    const Text name = dir.Name("p.jww");
    ASSERT_TRUE(d.FileOut(name, 600));
    MemoText = u"kept";
    CurFileName = u"kept";
    TJwwData prev;
    EXPECT_TRUE(prev.FilePrevIn(name, 100));
    EXPECT_EQ(MemoText, u"kept");
    EXPECT_EQ(CurFileName, u"kept");
    EXPECT_EQ(prev.Enthd.strMemo, u"x\r\ny");

    // This full read fills the globals first; otherwise the empty texts checked after the symbol
    // file would prove nothing.
    TJwwData full;
    ASSERT_TRUE(full.FileIn(name));
    EXPECT_EQ(DrawTimeText, u"1 : 02");
    StreamBuilder s(600);
    s.Count(0);
    s.Count(0);
    TJwsData sym;
    ASSERT_TRUE(sym.FileIn(dir.Write("s.jws", s.File())));
    EXPECT_TRUE(MemoText.empty());
    EXPECT_TRUE(DrawTimeText.empty());
}

// A drawing with entities and definitions read back after writing, in several versions.
TEST_F(JwwFile, ObjectSectionRoundTripsAndVersionIsWrittenAsGiven) {
    TJwwData d;
    d.DataDefaultSet();
    ASSERT_TRUE(d.AddEntPre());
    ASSERT_TRUE(d.AddEntLine(5, 1, 2, 3, 1, 7, 0, 0, 0, 10, 10));
    ASSERT_TRUE(d.AddEntMoji(0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 2, 2, 1, 1, 0, 0, u"font", u"hello"));
    // The insertion and the line added below belong to this first definition. Nothing inserts the
    // second one, so it is missing from the files read back.
    ASSERT_TRUE(d.AddBlkDef(0, 0, 0, 1, 1, 0, 0, 1, u"used"));
    ASSERT_TRUE(d.AddBlkDef(0, 0, 0, 1, 1, 0, 0, 1, u"unused"));
    ASSERT_TRUE(d.AddBlkLine(0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1));
    ASSERT_TRUE(d.AddEntBlock(0, 0, 0, 1, 1, 0, 0, 0, 50, 50, 1, 1, 0));
    ASSERT_TRUE(d.AddEntPost());

    size_t size300 = 0, size351 = 0;
    // The 800 lies above what FileCheck accepts, yet FileOut writes it. That file is therefore
    // checked by its bytes and not read back.
    for (int32_t ver : {220, 300, 351, 420, 600, 700, 800}) {
        const Text name = dir.Name("r.jww");
        ASSERT_TRUE(d.FileOut(name, ver)) << ver;
        const Bytes bytes = ReadAll(name);
        int32_t written = 0;
        // The version follows the 8 bytes of the signature.
        std::memcpy(&written, bytes.data() + 8, 4);
        EXPECT_EQ(written, ver);
        if (ver == 300) size300 = bytes.size();
        if (ver == 351) size351 = bytes.size();
        if (ver > 700) {
            EXPECT_FALSE(TJwwData().FileCheck(name));
            EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), Bytes(4, 0)); // an empty tail
            continue;
        }
        TJwwData back;
        ASSERT_TRUE(back.FileIn(name)) << ver;
        EXPECT_EQ(back.Enthd.jwVer, ver);
        EXPECT_EQ(back.EntLineN, 1);
        EXPECT_EQ(back.EntLine[0].start_x, 0);
        EXPECT_EQ(back.EntLine[0].end_x, 10);
        EXPECT_EQ(back.EntMoji[0].str, u"hello");
        EXPECT_EQ(back.EntBlockDefN, 1); // only the referenced definition is written
        EXPECT_EQ(back.EntBlockTreeN, 1);
        // A file of version 300 has no room for the pen width, so the 7 given to AddEntLine can be
        // expected back from 351 on.
        if (ver >= 351) {
            EXPECT_EQ(back.EntLine[0].att.nPenWidth, 7);
        }
    }
    EXPECT_EQ(d.Enthd.jwVer, 600); // the writer leaves jwVer alone
    // Five attribute blocks lose their two pen-width bytes at 300: the line, the text, the
    // insertion, the definition's own and its line.
    EXPECT_EQ(size351 - size300, 5u * 2u);
}

TEST_F(JwwFile, AFailedObjectSectionKeepsStateAndBuildsTheTree) {
    const Bytes file = Drawing(600, {});
    // Cut inside the entity list: the header and the state stay.
    const Bytes cut(file.begin(), file.end() - 3);
    // Cleared so that the name found afterwards must come from this failing read. FileIn publishes
    // name and memo once the header is read, before the objects, and does not take them back.
    CurFileName.clear();
    TJwwData d;
    EXPECT_FALSE(d.FileIn(dir.Write("cut.jww", cut)));
    EXPECT_EQ(CurFileName, dir.Name("cut.jww"));
    EXPECT_EQ(MemoLine1, u"memo line");
    EXPECT_EQ(d.Enthd.jwVer, 600);
}

class JwwImageTail : public JwwFile {
protected:
    // A plain name, one that climbs out of the folder, an empty one without bytes, and one with
    // both a slash and a colon. The reader should list them as a.png, x.png, an empty name and
    // c.bmp.
    const std::vector<TailImage> images{
        {u"a.png", {1, 2, 3}},
        {u"..\\x.png", {9, 8}},
        {u"", {}},
        {u"sub/dir:c.bmp", {7}},
    };
    Bytes File700() const { return Drawing(700, Tail(images)); }
    // The slash at the end matters, because file names are appended to the folder text as they
    // are.
    Text Folder(const std::string& name) const { return FromPath(dir.Path() / name) + u"/"; }
};

TEST_F(JwwImageTail, SwitchesDecideWhatIsReadAndExtracted) {
    const Text name = dir.Write("t.jww", File700());
    // The folder is nested so that "..\\x.png", if its path were followed, would land in img,
    // where the test can look for it.
    std::filesystem::create_directories(dir.Path() / "img" / "inner");
    {
        TJwwData d;
        ASSERT_TRUE(d.FileIn(name));
        EXPECT_TRUE(d.BindImage.empty());
        EXPECT_EQ(d.BindImageN, 0);
    }
    {
        TJwwData d;
        // This switch lists the images with bare names and sizes but extracts nothing, even though
        // a usable folder is set.
        d.BindImageExr = true;
        d.BindImageFolder = Folder("img/inner");
        ASSERT_TRUE(d.FileIn(name));
        ASSERT_EQ(d.BindImageN, 4);
        EXPECT_EQ(d.BindImage[0], (TBindImageType{u"a.png", 3, false}));
        EXPECT_EQ(d.BindImage[1], (TBindImageType{u"x.png", 2, false}));
        EXPECT_EQ(d.BindImage[2], (TBindImageType{u"", 0, false}));
        EXPECT_EQ(d.BindImage[3], (TBindImageType{u"c.bmp", 1, false}));
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "img" / "inner"));
        EXPECT_EQ(d.EntLineN, 1);
    }
    {
        TJwwData d;
        // Extraction fills the list too. It has four entries but yields three files, as the image
        // without a name is listed and not written.
        d.BindImageExp = true;
        d.BindImageFolder = Folder("img/inner");
        ASSERT_TRUE(d.FileIn(name));
        ASSERT_EQ(d.BindImageN, 4);
        EXPECT_EQ(ReadAll(Folder("img/inner") + u"a.png"), (Bytes{1, 2, 3}));
        EXPECT_EQ(ReadAll(Folder("img/inner") + u"x.png"), (Bytes{9, 8}));
        EXPECT_EQ(ReadAll(Folder("img/inner") + u"c.bmp"), (Bytes{7}));
        // Nothing lands outside the folder.
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "img" / "x.png"));
        EXPECT_EQ(d.BindImageFolder, Folder("img/inner"));
    }
    {
        TJwwData d;
        d.BindImageExp = true;
        // A missing folder is neither created nor an error: the images are still listed and the
        // read succeeds.
        d.BindImageFolder = Folder("no-such-folder");
        ASSERT_TRUE(d.FileIn(name));
        EXPECT_EQ(d.BindImageN, 4);
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "no-such-folder"));
    }
}

// Version 600 has no tail, so the bytes behind its object section are ignored and do not fail the
// read. A preview leaves the tail alone even at 700.
TEST_F(JwwImageTail, OlderVersionsAndPreviewsReadNoTail) {
    TJwwData d;
    d.BindImageExr = true;
    ASSERT_TRUE(d.FileIn(dir.Write("v600.jww", Drawing(600, Tail(images)))));
    EXPECT_EQ(d.BindImageN, 0);
    TJwwData p;
    p.BindImageExr = true;
    ASSERT_TRUE(p.FilePrevIn(dir.Write("v700.jww", File700()), 1000));
    EXPECT_EQ(p.BindImageN, 0);
}

// Tails that cannot be what they announce fail the read without a partial image file and
// without allocating for the announced count.
TEST_F(JwwImageTail, MalformedTails) {
    // The member entries is BindImageN after the read. It includes the entry at which a read
    // failed, so a failed read can still leave one.
    struct Case {
        const char* what;
        Bytes tail;
        bool ok;
        int32_t entries;
    };
    // After the count come four zero bytes. The first is the length of an empty name, which leaves
    // three for a four-byte size, so the read ends within entry one instead of reserving room for
    // 0x7FFFFFFF entries.
    ByteWriter huge;
    huge.Put<int32_t>(0x7FFFFFFF);
    huge.Put<int32_t>(0);
    // The size says 100 but far fewer bytes follow. The entry is kept, and no shortened big.png
    // may appear.
    ByteWriter longImage;
    longImage.Put<int32_t>(1);
    WriteMfcString(longImage, u"big.png", 0);
    longImage.Put<int32_t>(100);
    longImage.PutFill(5, 10);
    // ".." names a folder, and "dir/" has nothing behind its separator. Neither can be a file, yet
    // their bytes must be passed over so that the next entry is read from the right place.
    ByteWriter dotdot;
    dotdot.Put<int32_t>(2);
    WriteMfcString(dotdot, u"..", 0);
    dotdot.Put<int32_t>(1);
    dotdot.Put<uint8_t>(1);
    WriteMfcString(dotdot, u"dir/", 0);
    dotdot.Put<int32_t>(1);
    dotdot.Put<uint8_t>(2);
    ByteWriter surrogate;
    surrogate.Put<int32_t>(1);
    // The Unicode form is needed to carry half a surrogate pair through the file. The escape ends
    // at the x because x is no hex digit; a name starting with one would be swallowed by it.
    WriteMfcString(surrogate, u"\xD800x.png", FileOutOptUnicode);
    surrogate.Put<int32_t>(1);
    surrogate.Put<uint8_t>(3);
    ByteWriter negative;
    negative.Put<int32_t>(1);
    WriteMfcString(negative, u"n.png", 0);
    // A size of -5 counts as no bytes at all: the entry is listed, no file is made and the read
    // goes on.
    negative.Put<int32_t>(-5);
    const Case cases[] = {
        {"no tail at all", {}, true, 0},
        {"a count cut short", {1, 0}, false, 0},
        {"a count of 0", Bytes(4, 0), true, 0},
        {"a negative count", {0xFF, 0xFF, 0xFF, 0xFF}, true, 0},
        // The file ends inside the first entry, which is kept.
        {"a count the file cannot hold", huge.Take(), false, 1},
        {"an image longer than the file", longImage.Take(), false, 1},
        {"names that are no file in the folder", dotdot.Take(), true, 2},
        {"a negative size reads nothing", negative.Take(), true, 1},
        {"a name with a lone surrogate", surrogate.Take(), true, 1},
    };
    std::filesystem::create_directories(dir.Path() / "img");
    for (const Case& c : cases) {
        TJwwData d;
        d.BindImageExp = true;
        d.BindImageFolder = Folder("img");
        EXPECT_EQ(d.FileIn(dir.Write("m.jww", Drawing(700, c.tail))), c.ok) << c.what;
        EXPECT_EQ(d.BindImageN, c.entries) << c.what;
        EXPECT_EQ(d.EntBlockTreeN, 0) << c.what;
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "img")) << c.what;
    }
}

// Every cut of a drawing behind its header reads safely: the read fails only where the object
// section or the tail is cut, never writes a partial image, and keeps the header.
TEST_F(JwwImageTail, EveryPrefixReadsSafely) {
    const Bytes file = File700();
    TJwwData expect;
    // The loop starts at the header's length, so each prefix holds a complete header and jwVer can
    // be expected in every round.
    const size_t header = JwwHeaderLayout(700, expect).Bytes_().size();
    // The folder is shared by all rounds, so an image extracted in one is still there in the next,
    // and a later round that spoiled it would be noticed.
    std::filesystem::create_directories(dir.Path() / "img");
    for (size_t n = header; n <= file.size(); ++n) {
        TJwwData d;
        d.BindImageExp = true;
        d.BindImageFolder = Folder("img");
        const bool ok = d.FileIn(dir.Write("p.jww", Bytes(file.begin(), file.begin() + n)));
        EXPECT_EQ(d.Enthd.jwVer, 700) << n;
        if (n == file.size()) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(d.BindImageN, 4);
        } else if (ok) {
            EXPECT_EQ(d.BindImageN, 0) << n; // cut before the tail's count
        }
        // An image file there is whole.
        for (const TailImage& i : images) {
            const Text path = Folder("img") + FileNamePartOf(i.name);
            // With an empty name the path would be the folder itself, which cannot be compared
            // with bytes.
            if (!i.name.empty() && FileThere(path)) {
                EXPECT_EQ(ReadAll(path), i.bytes) << n;
            }
        }
    }
}

TEST_F(JwwImageTail, ExtractionReplacesAnEarlierFile) {
    std::filesystem::create_directories(dir.Path() / "img");
    dir.Write("img/a.png", Bytes{0xEE});
    TJwwData d;
    d.BindImageExp = true;
    d.BindImageFolder = Folder("img");
    ASSERT_TRUE(d.FileIn(dir.Write("t.jww", File700())));
    EXPECT_EQ(ReadAll(Folder("img") + u"a.png"), (Bytes{1, 2, 3}));
}

class JwwImageWrite : public JwwImageTail {
protected:
    // A drawing whose top-level text names a.png and whose unused definition names b.png.
    void Build(TJwwData& d) {
        // The helper returns void because ASSERT needs that. Such a failure leaves Build but not
        // the test that called it.
        d.DataDefaultSet();
        ASSERT_TRUE(d.AddEntPre());
        ASSERT_TRUE(d.AddEntMoji(0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, u"",
                                 u"^@BM%temp%a.png,0,0"));
        ASSERT_TRUE(d.AddBlkDef(0, 0, 0, 1, 1, 0, 0, 1, u"unused"));
        ASSERT_TRUE(d.AddBlkMoji(0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, u"",
                                 u"^@BM%temp%b.png,0,0"));
        ASSERT_TRUE(d.AddEntPost());
        std::filesystem::create_directories(dir.Path() / "src");
        dir.Write("src/A.PNG.GZ", Bytes{1, 2, 3, 4});
        dir.Write("src/b.png", Bytes{5});
        dir.Write("src/c.png", Bytes{6});
        d.BindImageFolder = Folder("src");
        // The text's a.png is meant to match A.PNG.GZ, despite the different case and the extra
        // ending. c.png starts with a stale mark, and a-missing.png has neither a file in src nor
        // a text naming it. The sizes are 0 because FileOut takes the real ones from the files.
        d.BindImage = {{u"A.PNG.GZ", 0, false},
                       {u"b.png", 0, false},
                       {u"c.png", 0, true},
                       {u"a-missing.png", 0, false}};
        d.BindImageN = 4;
    }
};

// FileOut works out the exf marks afresh from the texts, including those in definitions it does
// not write, and embeds the marked images.
TEST_F(JwwImageWrite, TextsMarkTheImagesThatAreEmbedded) {
    TJwwData d;
    Build(d);
    d.BindImageExr = true;
    const Text name = dir.Name("w.jww");
    ASSERT_TRUE(d.FileOut(name, 700));
    EXPECT_TRUE(d.BindImage[0].exf);
    EXPECT_TRUE(d.BindImage[1].exf);  // from the definition nothing inserts
    EXPECT_FALSE(d.BindImage[2].exf); // no text names it: the old mark goes
    EXPECT_FALSE(d.BindImage[3].exf);

    TJwwData back;
    back.BindImageExr = true;
    ASSERT_TRUE(back.FileIn(name));
    ASSERT_EQ(back.BindImageN, 2);
    // The sizes 4 and 1 are those of the files in src, and exf is false again, since a read does
    // not set it.
    EXPECT_EQ(back.BindImage[0], (TBindImageType{u"A.PNG.GZ", 4, false}));
    EXPECT_EQ(back.BindImage[1], (TBindImageType{u"b.png", 1, false}));
    EXPECT_EQ(back.EntBlockDefN, 0);

    // Extracted and written again, the file is the same.
    std::filesystem::create_directories(dir.Path() / "again");
    TJwwData copy;
    // This switch, set here for extracting, also makes FileOut embed images, which it now takes
    // from the folder they were just extracted to.
    copy.BindImageExp = true;
    copy.BindImageFolder = Folder("again");
    ASSERT_TRUE(copy.FileIn(name));
    const Text second = dir.Name("w2.jww");
    ASSERT_TRUE(copy.FileOut(second, 700));
    EXPECT_EQ(ReadAll(Folder("again") + u"A.PNG.GZ"), (Bytes{1, 2, 3, 4}));
    // The definition that held b.png was not written, so only a.png's entry is embedded.
    TJwwData third;
    third.BindImageExr = true;
    ASSERT_TRUE(third.FileIn(second));
    ASSERT_EQ(third.BindImageN, 1);
    EXPECT_EQ(third.BindImage[0], (TBindImageType{u"A.PNG.GZ", 4, false}));
}

// With both switches off, a list of four images gives the same bytes as no list: the tail shrinks
// to its count. The marks are still cleared, including the stale one on c.png.
TEST_F(JwwImageWrite, SwitchesAndVersionDecideTheTail) {
    TJwwData d;
    Build(d);
    TJwwData plain;
    Build(plain);
    plain.BindImage.clear();
    plain.BindImageN = 0;
    const Text none = dir.Name("none.jww");
    ASSERT_TRUE(plain.FileOut(none, 700));
    const Bytes withoutTail = ReadAll(none);

    const Text off = dir.Name("off.jww");
    ASSERT_TRUE(d.FileOut(off, 700));
    EXPECT_EQ(ReadAll(off), withoutTail); // the count 0 only
    for (const TBindImageType& i : d.BindImage)
        EXPECT_FALSE(i.exf);

    d.BindImageExr = true;
    const Text old = dir.Name("old.jww");
    ASSERT_TRUE(d.FileOut(old, 600));
    // The four bytes are the int32 count, which version 600 leaves out. The comparison relies on
    // the rest being equally long in both versions.
    EXPECT_EQ(ReadAll(old).size() + 4, withoutTail.size()); // no tail, not even its count
}

TEST_F(JwwImageWrite, AFailedWriteKeepsTheEarlierFile) {
    TJwwData d;
    Build(d);
    d.BindImageExr = true;
    const Text name = dir.Write("keep.jww", Bytes{1, 2, 3});
    // A colour table cut to 3 entries makes FileOut fail, and the three bytes already under that
    // name must still be there afterwards.
    d.EntCol.resize(3);
    EXPECT_FALSE(d.FileOut(name, 700));
    EXPECT_EQ(ReadAll(name), (Bytes{1, 2, 3}));
    // The folders in this path do not exist, and FileOut reports that by returning false.
    EXPECT_FALSE(d.FileOut(FromPath(dir.Path() / "no" / "such" / "x.jww"), 700));
}

} // namespace
} // namespace tarnuk
