/*
 * Tests the operations on the images bound to a document: unpacking, packing, copying and deleting
 * the files that its list names inside one folder. A test puts files into that folder, fills the
 * list and its separate count, runs an operation and then compares the files and the list with
 * what should be left. Packed data is made and checked with zlib directly, and snapshots of whole
 * folders reveal files that should not have been made or touched. The first fixture covers
 * TJwwData in detail; the second repeats the rules about names and destinations for three document
 * types through their common base.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "JwsFixture.h"
#include "core/Files.h"
#include "docs/JcfData.h"
#include "docs/JwsData.h"
#include "docs/JwwData.h"
#include "platform/FileSystem.h"

namespace tarnuk {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

// Deflates data with the given window bits (31 gzip, 15 zlib, -15 raw) in one go.
Bytes Deflate(const Bytes& data, int windowBits, int level = 9) {
    // Zeroed allocator fields make zlib use its own allocation functions.
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the room a single Z_FINISH call can need, so anything but Z_STREAM_END
    // below is an error.
    Bytes out(deflateBound(&z, static_cast<uLong>(data.size())) + 64);
    z.next_in = const_cast<uint8_t*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// BindImagePack is expected to produce exactly these bytes, so changing the level or the other
// settings of Deflate breaks the packing test.
Bytes Gz(const Bytes& data) {
    return Deflate(data, 31);
}

// Inflates one gzip member; nullopt when it is not one whole member.
std::optional<Bytes> Gunzip(const Bytes& data) {
    z_stream z{};
    if (inflateInit2(&z, 31) != Z_OK) return std::nullopt;
    // Room for 1 MiB, more than the 300,000 bytes of the largest image unpacked here. Longer
    // contents would not reach the end of the stream and would give nullopt.
    Bytes out(1 << 20);
    z.next_in = const_cast<uint8_t*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&z, Z_FINISH);
    out.resize(z.total_out);
    inflateEnd(&z);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

Bytes Text8(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Compressible but not trivial: more than one step of the copying loops.
Bytes Pattern(size_t n) {
    // The seed is fixed, so a size always gives the same bytes, and a shorter pattern is the start
    // of a longer one. The top byte is used because the low bits of such a generator repeat after
    // a few steps. The result is letters from a to g.
    Bytes b(n);
    uint32_t x = 12345;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        b[i] = static_cast<uint8_t>((x >> 24) % 7 + 'a');
    }
    return b;
}

std::optional<Bytes> ReadAll(const fs::path& p) {
    // A missing file or a folder gives nullopt, which the tests tell apart from an empty file.
    if (!fs::is_regular_file(p)) return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file below a folder with its bytes (folders as empty names with no bytes).
std::map<std::string, Bytes> Snapshot(const fs::path& root) {
    std::map<std::string, Bytes> all;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(e.path(), root).string();
        // The single slash makes a folder differ from an empty file of the same name.
        all[rel] = e.is_regular_file() ? *ReadAll(e.path()) : Bytes{'/'};
    }
    return all;
}

// A drawing whose bound-image folder is <temp>/img/.
class BoundImageFiles : public ::testing::Test {
protected:
    BoundImageFiles() {
        fs::create_directories(Img());
        doc_.BindImageFolder = WithTrailingDelim(FromPath(Img()));
    }
    fs::path Img() const { return dir_.Path() / "img"; }
    void Put(const std::string& name, const Bytes& bytes) { dir_.Write("img/" + name, bytes); }
    std::optional<Bytes> Get(const std::string& name) const { return ReadAll(Img() / name); }
    // The 7 and the true are marks with no meaning for the files; Names checks that the operations
    // leave them alone. The count is set here too, so a test that wants another count must change
    // it after this call.
    void List(const std::vector<Text>& names) {
        doc_.BindImage.clear();
        for (const Text& n : names)
            doc_.BindImage.push_back(TBindImageType{n, 7, true});
        doc_.BindImageN = static_cast<int32_t>(names.size());
    }
    // Operations may change the name of an entry but not its other two members, which is checked
    // on each call.
    std::vector<Text> Names() const {
        std::vector<Text> out;
        for (const TBindImageType& e : doc_.BindImage) {
            EXPECT_EQ(e.Fsize, 7);
            EXPECT_TRUE(e.exf);
            out.push_back(e.Fname);
        }
        return out;
    }

    TempDir dir_;
    TJwwData doc_;
};

using Operation = void (*)(TJwwData&, const Text& copyTo);

// Gives the operations one common signature, so that a test can run them all in one loop; only
// Copy uses the destination.
const std::vector<std::pair<const char*, Operation>>& AllOperations() {
    static const std::vector<std::pair<const char*, Operation>> ops = {
        {"Explode", [](TJwwData& d, const Text&) { d.BindImageExplode(); }},
        {"Pack", [](TJwwData& d, const Text&) { d.BindImagePack(); }},
        {"Copy", [](TJwwData& d, const Text& to) { d.BindImageCopy(to); }},
        {"DeleteFile", [](TJwwData& d, const Text&) { d.BindImageDeleteFile(); }},
        {"DeleteGzFile", [](TJwwData& d, const Text&) { d.BindImageDeleteGzFile(); }},
        {"DeleteNonGzFile", [](TJwwData& d, const Text&) { d.BindImageDeleteNonGzFile(); }},
    };
    return ops;
}

TEST_F(BoundImageFiles, EmptyListTouchesNoFile) {
    Put("a.png", Text8("png"));
    Put("b.png.gz", Gz(Text8("b")));
    Put("c.bmp", Text8("bmp"));
    fs::create_directories(dir_.Path() / "out");
    const auto before = Snapshot(dir_.Path());
    // Entries past the count are not part of the list.
    for (const int32_t count : {0, -3}) {
        List({u"a.png", u"b.png.gz", u"c.bmp"});
        doc_.BindImageN = count;
        for (const auto& [what, op] : AllOperations()) {
            SCOPED_TRACE(what);
            op(doc_, FromPath(dir_.Path() / "out"));
            EXPECT_EQ(Snapshot(dir_.Path()), before);
            EXPECT_EQ(Names(), (std::vector<Text>{u"a.png", u"b.png.gz", u"c.bmp"}));
        }
    }
}

TEST_F(BoundImageFiles, CountPastTheListIsCutToTheList) {
    Put("a.png", Text8("png"));
    List({u"a.png"});
    doc_.BindImageN = 5;
    doc_.BindImagePack();
    EXPECT_EQ(Names(), (std::vector<Text>{u"a.png.gz"}));
    // Packing has renamed the entry to a.png.gz, and deletion goes by the current name, so the
    // packed file goes and the plain one stays.
    doc_.BindImageDeleteFile();
    EXPECT_FALSE(Get("a.png.gz"));
    EXPECT_TRUE(Get("a.png"));
}

TEST_F(BoundImageFiles, ExplodeUnpacksBesideThePackedFile) {
    const Bytes big = Pattern(300'000);
    // Two complete gzip members in a row, which gzip itself would unpack into one joined output.
    Bytes twoMembers = Gz(Text8("first"));
    const Bytes second = Gz(Text8("second"));
    twoMembers.insert(twoMembers.end(), second.begin(), second.end());
    struct Case {
        Text entry;
        std::string file;
        Bytes gz;
        std::string plain;
        Bytes image;
    };
    // The plain name is the entry without its last three characters, and the suffix is recognised
    // in either case: A.JPG.GZ gives A.JPG, photo.gz gives photo.
    const std::vector<Case> cases = {
        {u"A.JPG.GZ", "A.JPG.GZ", Gz(Text8("jpeg")), "A.JPG", Text8("jpeg")},
        {u"photo.gz", "photo.gz", Gz(Text8("p")), "photo", Text8("p")},
        {u"big.bmp.gz", "big.bmp.gz", Gz(big), "big.bmp", big},
        {u"empty.png.gz", "empty.png.gz", Gz({}), "empty.png", {}},
        // One member is one image; what follows it is not looked at.
        {u"two.png.gz", "two.png.gz", twoMembers, "two.png", Text8("first")},
        // An earlier plain file is replaced.
        {u"old.png.gz", "old.png.gz", Gz(Text8("new")), "old.png", Text8("new")},
    };
    Put("old.png", Text8("old contents"));
    std::vector<Text> names;
    for (const Case& c : cases) {
        Put(c.file, c.gz);
        names.push_back(c.entry);
    }
    // A listed file that does not exist is passed over without an exception.
    names.push_back(u"missing.png.gz");
    List(names);
    doc_.BindImageExplode();
    // Unpacking does not rename entries: they go on naming the packed files, which also stay in
    // place.
    EXPECT_EQ(Names(), names);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(Get(c.plain), c.image);
        EXPECT_EQ(Get(c.file), c.gz);
    }
    EXPECT_FALSE(Get("missing.png"));
}

TEST_F(BoundImageFiles, ExplodeWritesNothingForDataThatIsNotOneWholeGzipMember) {
    const Bytes image = Pattern(5000);
    const Bytes gz = Gz(image);
    Bytes badCrc = gz;
    // The last eight bytes of a member are the CRC and then the length, four bytes each. This
    // flips a bit in the third byte of the CRC; the line for badLength flips one in the top byte
    // of the length.
    badCrc[badCrc.size() - 6] ^= 0x01;
    Bytes badLength = gz;
    badLength[badLength.size() - 1] ^= 0x01;
    struct Case {
        const char* what;
        Bytes data;
    };
    // Some of these fail at once, while others, such as the wrong CRC, only show after the whole
    // image has been unpacked. The result has to be held back until the trailer has been checked.
    const std::vector<Case> cases = {
        {"zlib-wrapped", Deflate(image, 15)},
        {"raw deflate", Deflate(image, -15)},
        {"no trailer", Bytes(gz.begin(), gz.end() - 8)},
        {"cut in the middle", Bytes(gz.begin(), gz.begin() + static_cast<long>(gz.size() / 2))},
        {"header only", Bytes(gz.begin(), gz.begin() + 10)},
        {"wrong CRC", badCrc},
        {"wrong length", badLength},
        {"not compressed", image},
        {"empty file", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A failed unpacking may neither make the plain file nor harm one that was there before.
        for (const bool earlier : {false, true}) {
            Put("x.png.gz", c.data);
            // Clears what the previous round left, so that the first round of each case really
            // starts without a plain file.
            fs::remove(Img() / "x.png");
            if (earlier) Put("x.png", Text8("kept"));
            List({u"x.png.gz"});
            doc_.BindImageExplode();
            EXPECT_EQ(Get("x.png"), earlier ? std::optional<Bytes>(Text8("kept")) : std::nullopt);
            EXPECT_EQ(Get("x.png.gz"), c.data);
            // No partial or temporary file is left beside them.
            EXPECT_EQ(Snapshot(Img()).size(), earlier ? 2u : 1u);
        }
    }
}

TEST_F(BoundImageFiles, ExplodeRefusesImagesPastTheUnpackLimit) {
    // The default is 1 GiB.
    EXPECT_EQ(doc_.BindImageUnpackLimit, int64_t{1} << 30);
    struct Case {
        size_t size;
        int64_t limit;
        bool unpacked;
    };
    // The limit itself is still allowed: 1000 bytes pass a limit of 1000 and 1001 do not. An empty
    // image passes a limit of 0, and a negative limit refuses even one byte.
    const std::vector<Case> cases = {
        {1000, 1000, true},
        {1001, 1000, false},
        {0, 0, true},
        {1, 0, false},
        {1, -5, false},
        // A bomb: 16 MiB of zeros packed into some 16 KB.
        {16u << 20, 1 << 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const Bytes image(c.size, 0);
        Put("z.bmp.gz", Gz(image));
        // Removes the image of an earlier case, which would otherwise look like a result of this
        // one.
        fs::remove(Img() / "z.bmp");
        List({u"z.bmp.gz"});
        doc_.BindImageUnpackLimit = c.limit;
        doc_.BindImageExplode();
        EXPECT_EQ(Get("z.bmp"), c.unpacked ? std::optional<Bytes>(image) : std::nullopt);
        EXPECT_EQ(Snapshot(Img()).size(), c.unpacked ? 2u : 1u);
    }
}

// Entries naming one packed file give that file's plain file once; the unpack limit counts the
// bytes of the whole call, over distinct names.
TEST_F(BoundImageFiles, ExplodeUnpacksEachNameOnceWithinOneLimitForTheCall) {
    const Bytes a = Pattern(3000), b = Pattern(2000);
    struct Case {
        std::vector<Text> names;
        int64_t limit;
        bool aMade, bMade;
    };
    // Counted per entry, 51 times 3000 bytes would go far past the limit of 3000, so the first
    // case passes only if repeated names count once. In the second, 3000 + 2000 fits 5000 exactly
    // in spite of the repeated name. One byte less leaves room only for whichever image is listed
    // first.
    const std::vector<Case> cases = {
        {std::vector<Text>(51, u"a.bmp.gz"), 3000, true, false},
        {{u"a.bmp.gz", u"b.bmp.gz", u"a.bmp.gz"}, 5000, true, true},
        // The first image takes the room the second would need.
        {{u"a.bmp.gz", u"b.bmp.gz"}, 4999, true, false},
        {{u"b.bmp.gz", u"a.bmp.gz"}, 4999, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases.data());
        Put("a.bmp.gz", Gz(a));
        Put("b.bmp.gz", Gz(b));
        fs::remove(Img() / "a.bmp");
        fs::remove(Img() / "b.bmp");
        List(c.names);
        doc_.BindImageUnpackLimit = c.limit;
        doc_.BindImageExplode();
        EXPECT_EQ(Get("a.bmp"), c.aMade ? std::optional<Bytes>(a) : std::nullopt);
        EXPECT_EQ(Get("b.bmp"), c.bMade ? std::optional<Bytes>(b) : std::nullopt);
        EXPECT_EQ(Names(), c.names);
    }
}

TEST_F(BoundImageFiles, PackWritesOneLevelNineGzipMemberAndTakesItsName) {
    struct Case {
        std::string name;
        Bytes image;
    };
    // The suffix is added to the whole name, extension or not: photo.jpg becomes photo.jpg.gz and
    // NOEXT becomes NOEXT.gz.
    const std::vector<Case> cases = {
        {"photo.jpg", Text8("not really a jpeg")},
        {"empty.png", {}},
        {"big.bmp", Pattern(300'000)},
        {"NOEXT", Text8("x")},
        // A ".gz" file there already is replaced.
        {"stale.png", Text8("fresh")},
    };
    Put("stale.png.gz", Gz(Text8("stale")));
    std::vector<Text> names;
    std::vector<Text> packedNames;
    for (const Case& c : cases) {
        Put(c.name, c.image);
        names.push_back(FromPath(c.name));
        packedNames.push_back(FromPath(c.name + ".gz"));
    }
    // An entry is renamed only once its packed file exists, so a missing image keeps its name.
    names.push_back(u"missing.png");
    packedNames.push_back(u"missing.png");
    List(names);
    doc_.BindImagePack();
    EXPECT_EQ(Names(), packedNames);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Bytes> gz = Get(c.name + ".gz");
        // Fatal, because the lines below dereference the result.
        ASSERT_TRUE(gz);
        // Level 9, 15-bit window with the gzip wrapper, memory level 8, default strategy.
        EXPECT_EQ(*gz, Gz(c.image));
        EXPECT_EQ(Gunzip(*gz), c.image);
        ASSERT_GE(gz->size(), 10u);
        EXPECT_EQ((*gz)[8], 2); // the header's mark of the slowest, best compression
        // Packing keeps the plain image beside the packed one.
        EXPECT_EQ(Get(c.name), c.image);
    }
    EXPECT_FALSE(Get("missing.png.gz"));

    // A second packing leaves the packed entries alone.
    Put("photo.jpg.gz", Text8("marker"));
    doc_.BindImagePack();
    EXPECT_EQ(Names(), packedNames);
    // Packing again from photo.jpg, which is still in the folder, would have replaced the marker.
    EXPECT_EQ(Get("photo.jpg.gz"), Text8("marker"));
}

TEST_F(BoundImageFiles, SourcesThatCannotBeReadAndTargetsThatCannotBeMadeAreSkipped) {
    Put("a.png", Text8("a"));
    fs::create_directories(Img() / "a.png.gz"); // no file can be made there
    fs::create_directories(Img() / "dir.png");  // a folder is not a listed file
    Put("held.png", Text8("h"));
    Put("held.bmp.gz", Gz(Text8("h")));
    // Sources are opened allowing others nothing, so a reader that holds one keeps it out.
    FileStream holdPlain;
    FileStream holdPacked;
    ASSERT_TRUE(holdPlain.Open(FromPath(Img() / "held.png"), FileStream::Mode::ReadShared));
    ASSERT_TRUE(holdPacked.Open(FromPath(Img() / "held.bmp.gz"), FileStream::Mode::ReadShared));
    // Each entry meets a different obstacle: the target name is taken by a folder, the source is a
    // folder, the source is held open (once plain, once packed), and the file does not exist.
    const std::vector<Text> names = {u"a.png", u"dir.png", u"held.png", u"held.bmp.gz", u"b.png"};
    List(names);
    const auto before = Snapshot(Img());
    doc_.BindImagePack();
    doc_.BindImageExplode();
    // No packed file was made, so no entry may have been renamed, and none of the obstacles may
    // raise an exception.
    EXPECT_EQ(Names(), names);
    EXPECT_EQ(Snapshot(Img()), before);
}

TEST_F(BoundImageFiles, ExplodedEntriesStayPackedThroughPacking) {
    const Bytes gz = Gz(Text8("image"));
    Put("a.png.gz", gz);
    List({u"a.png.gz"});
    doc_.BindImageExplode();
    // The entry still ends in .gz after unpacking, so packing passes it over. Otherwise the packed
    // file would be packed a second time as a.png.gz.gz.
    doc_.BindImagePack();
    EXPECT_EQ(Names(), (std::vector<Text>{u"a.png.gz"}));
    EXPECT_EQ(Get("a.png"), Text8("image"));
    EXPECT_EQ(Get("a.png.gz"), gz);
    EXPECT_FALSE(Get("a.png.gz.gz"));
}

TEST_F(BoundImageFiles, CopyTakesThePlainFiles) {
    Put("a.png", Text8("A"));
    Put("a.png.gz", Gz(Text8("A")));
    Put("b.png.gz", Gz(Text8("B")));
    Put("c.bmp", Text8("C"));
    // The first entry names a packed file, but its plain a.png is copied. The second has no plain
    // file and is skipped, not unpacked for the purpose. The third replaces an older copy, and the
    // last does not exist.
    List({u"a.png.gz", u"b.png.gz", u"c.bmp", u"gone.bmp"});
    const fs::path out = dir_.Path() / "out";
    fs::create_directories(out);
    dir_.Write("out/c.bmp", Text8("old"));
    // Joined without a delimiter, this folder and a.png would give a file "outa.png" next to the
    // folder, which is checked below.
    doc_.BindImageCopy(FromPath(out)); // no trailing delimiter
    EXPECT_EQ(ReadAll(out / "a.png"), Text8("A"));
    EXPECT_EQ(ReadAll(out / "c.bmp"), Text8("C"));
    EXPECT_EQ(Snapshot(out).size(), 2u);
    EXPECT_FALSE(fs::exists(dir_.Path() / "outa.png"));
    EXPECT_EQ(Names(), (std::vector<Text>{u"a.png.gz", u"b.png.gz", u"c.bmp", u"gone.bmp"}));
}

TEST_F(BoundImageFiles, DeleteOperationsChooseTheirFiles) {
    struct Case {
        void (TJwwData::*op)();
        std::vector<std::string> left;
    };
    // DeleteFile takes the names as they stand, so a.png.gz and b.bmp go. DeleteGzFile removes
    // only entries that themselves end in .gz, so b.bmp.gz stays, because its entry is b.bmp.
    // DeleteNonGzFile removes the plain file of both kinds of entry: a.png and b.bmp.
    const Case cases[] = {
        {&TJwwData::BindImageDeleteFile, {"a.png", "b.bmp.gz"}},
        {&TJwwData::BindImageDeleteGzFile, {"a.png", "b.bmp", "b.bmp.gz"}},
        {&TJwwData::BindImageDeleteNonGzFile, {"a.png.gz", "b.bmp.gz"}},
    };
    const std::vector<std::string> all = {"a.png", "a.png.gz", "b.bmp", "b.bmp.gz"};
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        // All four files are put back for each operation, since the one before has deleted some.
        for (const std::string& f : all)
            Put(f, Text8("x"));
        // The last entry has no file, neither packed nor plain, and must not disturb the others.
        List({u"a.png.gz", u"b.bmp", u"missing.gz"});
        (doc_.*c.op)();
        std::vector<std::string> left;
        for (const std::string& f : all)
            if (Get(f)) left.push_back(f);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(Names(), (std::vector<Text>{u"a.png.gz", u"b.bmp", u"missing.gz"}));
    }
}

TEST_F(BoundImageFiles, NameThatNoPathCanHoldEndsTheWalk) {
    Put("a.png", Text8("a"));
    Put("c.png", Text8("c"));
    // The length is given because the text would otherwise end at the null character and become a
    // valid name "b".
    const Text bad(u"b\0.png", 6);
    List({u"a.png", bad, u"c.png"});
    // Entries are handled in order and nothing is undone: a.png is packed and renamed before the
    // exception, and c.png after the bad name is not reached.
    EXPECT_THROW(doc_.BindImagePack(), EFileError);
    EXPECT_EQ(Names(), (std::vector<Text>{u"a.png.gz", bad, u"c.png"}));
    EXPECT_FALSE(Get("c.png.gz"));
    EXPECT_THROW(doc_.BindImageExplode(), EFileError);
    EXPECT_THROW(doc_.BindImageCopy(FromPath(dir_.Path())), EFileError);
    // Throws as well, but only after a.png.gz, which is listed before the bad name, has been
    // deleted.
    EXPECT_THROW(doc_.BindImageDeleteGzFile(), EFileError);
    EXPECT_FALSE(Get("a.png.gz"));
    EXPECT_THROW(doc_.BindImageDeleteNonGzFile(), EFileError);
    EXPECT_FALSE(Get("a.png"));
    EXPECT_TRUE(Get("c.png"));
    // Deleting by the names as they stand needs no packed test.
    List({bad, u"c.png"});
    // This operation passes over the bad name and goes on to delete c.png behind it.
    EXPECT_NO_THROW(doc_.BindImageDeleteFile());
    EXPECT_FALSE(Get("c.png"));
}

// The bound-image operations of every archive document, called through the document core as a
// caller holding any of them would: names from a file never reach outside the folder, and a
// copy goes to the folder named, never to the file system's root.
template <class Doc>
class BoundImageNames : public ::testing::Test {
protected:
    BoundImageNames() {
        fs::create_directories(Img());
        doc_.BindImageFolder = WithTrailingDelim(FromPath(Img()));
    }
    // Test bodies have to reach this and the other members through this->, because their base
    // class depends on the type parameter.
    fs::path Img() const { return dir_.Path() / "img"; }
    void List(const std::vector<Text>& names) {
        doc_.BindImage.clear();
        for (const Text& n : names)
            doc_.BindImage.push_back(TBindImageType{n, 7, true});
        doc_.BindImageN = static_cast<int32_t>(names.size());
    }
    std::vector<Text> Names() const {
        std::vector<Text> out;
        for (const TBindImageType& e : doc_.BindImage)
            out.push_back(e.Fname);
        return out;
    }

    TempDir dir_;
    Doc doc_;
};
using ArchiveDocs = ::testing::Types<TJwsData, TJwwData, TJcfData>;
// Runs every TYPED_TEST below once for each of the three document types.
TYPED_TEST_SUITE(BoundImageNames, ArchiveDocs);

using BodyOperation = void (*)(TArchiveBody&, const Text& copyTo);

// The operations take the common base class, so one table serves all three document types.
const std::vector<std::pair<const char*, BodyOperation>>& BodyOperations() {
    static const std::vector<std::pair<const char*, BodyOperation>> ops = {
        {"Explode", [](TArchiveBody& d, const Text&) { d.BindImageExplode(); }},
        {"Pack", [](TArchiveBody& d, const Text&) { d.BindImagePack(); }},
        {"Copy", [](TArchiveBody& d, const Text& to) { d.BindImageCopy(to); }},
        {"DeleteFile", [](TArchiveBody& d, const Text&) { d.BindImageDeleteFile(); }},
        {"DeleteGzFile", [](TArchiveBody& d, const Text&) { d.BindImageDeleteGzFile(); }},
        {"DeleteNonGzFile", [](TArchiveBody& d, const Text&) { d.BindImageDeleteNonGzFile(); }},
    };
    return ops;
}

TYPED_TEST(BoundImageNames, NamesNeverReachOutsideTheFolder) {
    // Files outside the folder, or below it, that names with a folder part would reach.
    this->dir_.Write("out.png", Text8("outside"));
    this->dir_.Write("out.png.gz", Gz(Text8("outside")));
    fs::create_directories(this->Img() / "sub");
    this->dir_.Write("img/sub/in.png", Text8("below"));
    this->dir_.Write("img/sub/in.png.gz", Gz(Text8("below")));
    // Here the colon is part of a real file name in the folder, so C:in.png must be refused for
    // its form and not because nothing is found.
    this->dir_.Write("img/C:in.png", Text8("drive"));
    const fs::path copyTo = this->dir_.Path() / "copy";
    fs::create_directories(copyTo);
    // Both kinds of slash, a drive prefix, an absolute path and the dot names are tried. Three
    // names turn bad only when the suffix is taken off: .gz leaves an empty name, ..gz leaves "."
    // and ...gz leaves "..".
    const std::vector<Text> names = {u"../out.png",
                                     u"../out.png.gz",
                                     u"sub/in.png",
                                     u"sub/in.png.gz",
                                     u"..\\out.png",
                                     u"sub\\in.png.gz",
                                     u"C:in.png",
                                     u"",
                                     u".",
                                     u"..",
                                     u".gz",
                                     u"..gz",
                                     u"...gz",
                                     FromPath(this->dir_.Path() / "out.png"),
                                     u"/"};
    // Taken once for all operations, because none of them may change anything, either in the image
    // folder or around it.
    const auto before = Snapshot(this->dir_.Path());
    for (const auto& [what, op] : BodyOperations()) {
        SCOPED_TRACE(what);
        this->List(names);
        op(this->doc_, FromPath(copyTo));
        EXPECT_EQ(this->Names(), names);
        EXPECT_EQ(Snapshot(this->dir_.Path()), before);
    }
}

TYPED_TEST(BoundImageNames, CopyGoesToTheFolderNamedAndNowhereForAnEmptyOne) {
    // A name no other test uses, so that a copy into the root would show.
    const std::string file = "tarnuk-copy-probe-" + std::to_string(::getpid()) + ".png";
    this->dir_.Write("img/" + file, Text8("image"));
    const fs::path to = this->dir_.Path() / "to";
    fs::create_directories(to);
    struct Case {
        Text dst;
        bool copied; // into `to`
    };
    // A delimiter added to an empty destination would turn it into "/", so the empty one must be
    // caught before that. The other two show that a trailing delimiter makes no difference.
    const std::vector<Case> cases = {
        {u"", false},
        {FromPath(to), true},
        {FromPath(to) + u"/", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToPath(c.dst).string());
        // Removes the copy from the case before, so that the check below sees only what this call
        // did.
        fs::remove(to / file);
        // The name is plain ASCII, so widening it character by character gives the right text.
        this->List({Text(file.begin(), file.end())});
        const auto before = Snapshot(this->dir_.Path());
        static_cast<TArchiveBody&>(this->doc_).BindImageCopy(c.dst);
        EXPECT_EQ(fs::exists(to / file), c.copied);
        EXPECT_FALSE(fs::exists(fs::path("/") / file));
        if (!c.copied) {
            EXPECT_EQ(Snapshot(this->dir_.Path()), before);
        }
    }
}

} // namespace
} // namespace tarnuk
