#include "core/Files.h"

#include "core/TextUtil.h"
#include "platform/FileSystem.h"
#include "platform/NameBytes.h"

#include <gtest/gtest.h>

#include "TestFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace tarnuk {
namespace {

namespace fs = std::filesystem;

using TempFolder = testing::TTestFolder;

// A path of n units that is otherwise harmless.
Text LongPath(size_t n) {
    return u"/" + Text(n - 1, u'a');
}

TEST(FileNames, TrailingDelimiterIsAddedOnlyWhenMissing) {
    EXPECT_EQ(PathDelimChar(), u'/');
    const struct {
        Text path, result;
    } cases[] = {
        {u"/a", u"/a/"},       {u"/a/", u"/a/"}, {u"C:\\a\\", u"C:\\a\\"}, {u"C:\\a/", u"C:\\a/"},
        {u"C:\\a", u"C:\\a/"}, {u"", u"/"},      {u"a b", u"a b/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithTrailingDelim(c.path), c.result);
}

TEST(FileNames, FolderOfCutsAtTheLastDelimiterOfEitherKind) {
    const struct {
        Text path, folder;
    } cases[] = {
        {u"/dir/file.jws", u"/dir/"},
        {u"/dir/sub/", u"/dir/sub/"},
        {u"/file.jws", u"/"},
        {u"file.jws", u"/"}, // a bare name gives the delimiter alone
        {u"C:\\dir\\file.jws", u"C:\\dir/"},
        {u"/a\\b/c", u"/a\\b/"},
        {u"/a/b\\c", u"/a/b/"},
        {u"", u""},
        {u"   ", u""},
        {u"\t", u""},
        {Text(u"/dir/a") + u'\0' + u"b", u""},
        {Text(u"/dir/a") + u'\xDC00', u""},
        {LongPath(4095), u"/"},
        {LongPath(4096), u""},
        {u"/aa" + Text(1364, u'あ'), u"/"}, // 3 + 4092 UTF-8 bytes
        {u"/aaa" + Text(1364, u'あ'), u""},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(FolderOf(cases[i].path), cases[i].folder) << i;
}

TEST(FileNames, FileNameOfIsWhatFollowsTheLastDelimiterOrDriveColon) {
    const struct {
        Text path, name;
    } cases[] = {
        {u"C:\\dir\\pic.bmp", u"pic.bmp"},
        {u"dir/pic.bmp", u"pic.bmp"},
        {u"C:pic.bmp", u"pic.bmp"},
        {u"/home/u/a:b.bmp", u"a:b.bmp"}, // only a drive prefix is cut at its colon
        {u"ab:c.bmp", u"ab:c.bmp"},
        {u"pic.bmp", u"pic.bmp"},
        {u"/dir/", u""},
        {u"C:", u""},
        {u"", u""},
        {u"   ", u"   "},
        {Text(u"/a/b") + u'\0', u""},
        {Text(u"/a/b") + u'\xD800', u""},
        {Text(u"/a/b") + u"\xD83D\xDE00", Text(u"b") + u"\xD83D\xDE00"},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(FileNameOf(cases[i].path), cases[i].name) << i;
}

TEST(FileNames, ExtensionsAreFoundAfterTheLastDelimiterOfEitherKind) {
    const struct {
        Text path, lowerExt, replaced; // replaced: ReplaceExt(path, ".jws")
    } cases[] = {
        {u"A.JWS", u".jws", u"A.jws"},           {u"C:\\d.x\\f.JWK", u".jwk", u"C:\\d.x\\f.jws"},
        {u"C:\\d.x\\f", u"", u"C:\\d.x\\f.jws"}, {u"dir.x\\name", u"", u"dir.x\\name.jws"},
        {u"/d.x/f", u"", u"/d.x/f.jws"},         {u"/d/name.", u".", u"/d/name.jws"},
        {u"/d/a.b.C", u".c", u"/d/a.b.jws"},     {u"/d/.hidden", u".hidden", u"/d/.jws"},
        {u"/d/Ä.ÄÖ", u".äö", u"/d/Ä.jws"},       {u"", u"", u".jws"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(LowerExtOf(cases[i].path), cases[i].lowerExt) << i;
        EXPECT_EQ(ReplaceExt(cases[i].path, u".jws"), cases[i].replaced) << i;
    }
    EXPECT_EQ(ReplaceExt(u"/d/f.JWK", u""), u"/d/f");
    EXPECT_EQ(ReplaceExt(u"/d/f", u""), u"/d/f");

    EXPECT_THROW(LowerExtOf(Text(u"/d/a") + u'\0' + u".jws"), EFileError);
    EXPECT_THROW(LowerExtOf(Text(u"/d/a.jw") + u'\xD800'), EFileError);
}

// Shift JIS names whose second bytes are 0x5C ("\"): ソ 83 5C, 表 95 5C. Their other bytes ride in
// the name as escapes (NameFromBytes).
const std::string kSo = "\x83\x5C";
const std::string kHyo = "\x95\x5C";
const std::string kSofa = kSo + "\x83\x74\x83\x40"; // ソファ

// What the routines of one kind of name make of a path, each name as its bytes.
struct TSplitName {
    std::string trailing, folder, name, lowerExt;
    std::string replaced; // ReplaceExt(path, ".bak")
    int32_t last;         // SplitPath(path, parts, 4)
    std::vector<std::string> parts;
};

TEST(FileNames, ASystemNameSplitsAtSlashOnlyAndAStoredNameAtEitherDelimiter) {
    const struct {
        const char* what;
        std::string path;
        TSplitName system, stored;
    } cases[] = {
        {"0x5C in a file name",
         "/x/" + kSofa + ".jws",
         {"/x/" + kSofa + ".jws/",
          "/x/",
          kSofa + ".jws",
          ".jws",
          "/x/" + kSofa + ".bak",
          2,
          {"", "x", kSofa + ".jws", "", ""}},
         {"/x/" + kSofa + ".jws/",
          "/x/\x83/",
          "\x83\x74\x83\x40.jws",
          ".jws",
          "/x/" + kSofa + ".bak",
          3,
          {"", "x", "\x83", "\x83\x74\x83\x40.jws", ""}}},
        {"0x5C in a folder name",
         "/" + kHyo + "/a.jws",
         {"/" + kHyo + "/a.jws/",
          "/" + kHyo + "/",
          "a.jws",
          ".jws",
          "/" + kHyo + "/a.bak",
          2,
          {"", kHyo, "a.jws", "", ""}},
         {"/" + kHyo + "/a.jws/",
          "/" + kHyo, // ends in a delimiter: the "\" of the last character
          "a.jws",
          ".jws",
          "/" + kHyo + "/a.bak",
          3,
          {"", "\x95", "", "a.jws", ""}}},
        {"0x5C ending a folder name",
         "/x/" + kSo,
         {"/x/" + kSo + "/", "/x/", kSo, "", "/x/" + kSo + ".bak", 2, {"", "x", kSo, "", ""}},
         {"/x/" + kSo, "/x/\x83/", "", "", "/x/" + kSo + ".bak", 3, {"", "x", "\x83", "", ""}}},
        {"0x5C ending a folder name, then /",
         "/x/" + kSo + "/",
         {"/x/" + kSo + "/",
          "/x/" + kSo + "/",
          "",
          "",
          "/x/" + kSo + "/.bak",
          3,
          {"", "x", kSo, "", ""}},
         {"/x/" + kSo + "/",
          "/x/" + kSo, // ends in a delimiter: the "\" of the last character
          "",
          "",
          "/x/" + kSo + "/.bak",
          4,
          {"", "x", "\x83", "", ""}}},
        {"a file name that is all but its extension 0x5C (表.jws)",
         "/d/" + kHyo + ".jws",
         {"/d/" + kHyo + ".jws/",
          "/d/",
          kHyo + ".jws",
          ".jws",
          "/d/" + kHyo + ".bak",
          2,
          {"", "d", kHyo + ".jws", "", ""}},
         {"/d/" + kHyo + ".jws/",
          "/d/\x95/",
          ".jws",
          ".jws",
          "/d/" + kHyo + ".bak",
          3,
          {"", "d", "\x95", ".jws", ""}}},
        {"0x5C in an extension",
         "/d/A." + kHyo,
         {"/d/A." + kHyo + "/",
          "/d/",
          "A." + kHyo,
          "." + kHyo,
          "/d/A.bak",
          2,
          {"", "d", "A." + kHyo, "", ""}},
         {"/d/A." + kHyo,
          "/d/A.\x95/",
          "",
          "",
          "/d/A." + kHyo + ".bak",
          3,
          {"", "d", "A.\x95", "", ""}}},
        {"UTF-8 backslash in a file name",
         "/d/a\\b.jws",
         {"/d/a\\b.jws/",
          "/d/",
          "a\\b.jws",
          ".jws",
          "/d/a\\b.bak",
          2,
          {"", "d", "a\\b.jws", "", ""}},
         {"/d/a\\b.jws/", "/d/a/", "b.jws", ".jws", "/d/a\\b.bak", 3, {"", "d", "a", "b.jws", ""}}},
        {"a Windows path",
         "C:\\d\\f.JWS",
         {"C:\\d\\f.JWS/",
          "/",
          "C:\\d\\f.JWS",
          ".jws",
          "C:\\d\\f.bak",
          0,
          {"C:\\d\\f.JWS", "", "", "", ""}},
         {"C:\\d\\f.JWS/",
          "C:\\d/",
          "f.JWS",
          ".jws",
          "C:\\d\\f.bak",
          2,
          {"C:", "d", "f.JWS", "", ""}}},
        {"a drive colon",
         "C:a.jws",
         {"C:a.jws/", "/", "C:a.jws", ".jws", "C:a.bak", 0, {"C:a.jws", "", "", "", ""}},
         {"C:a.jws/", "/", "a.jws", ".jws", "C:a.bak", 0, {"C:a.jws", "", "", "", ""}}},
    };
    // The routines of one kind of name.
    struct TRoutines {
        const char* kind;
        Text (*trailing)(const Text&);
        Text (*folder)(const Text&);
        Text (*name)(const Text&);
        Text (*lowerExt)(const Text&);
        Text (*replaceExt)(const Text&, const Text&);
        int32_t (*split)(const Text&, std::span<Text>, int32_t);
    };
    const TRoutines system = {"system",         SystemWithTrailingDelim, SystemFolderOf,
                              SystemFileNameOf, SystemLowerExtOf,        SystemReplaceExt,
                              SplitSystemPath};
    const TRoutines stored = {"stored",   WithTrailingDelim, FolderOf, FileNameOf,
                              LowerExtOf, ReplaceExt,        SplitPath};
    const auto name = [](const std::string& bytes) { return NameFromBytes(bytes); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Text path = name(c.path);
        for (const auto& [r, want] :
             {std::pair{&system, &c.system}, std::pair{&stored, &c.stored}}) {
            SCOPED_TRACE(r->kind);
            EXPECT_EQ(r->trailing(path), name(want->trailing));
            EXPECT_EQ(r->folder(path), name(want->folder));
            EXPECT_EQ(r->name(path), name(want->name));
            EXPECT_EQ(r->lowerExt(path), name(want->lowerExt));
            EXPECT_EQ(r->replaceExt(path, u".bak"), name(want->replaced));
            std::vector<Text> parts(5, u"old");
            EXPECT_EQ(r->split(path, parts, 4), want->last);
            for (size_t k = 0; k < parts.size(); ++k)
                EXPECT_EQ(parts[k], name(want->parts[k])) << k;
        }
    }
}

TEST(FileNames, SystemRoutinesRefuseWhatNoPathHolds) {
    EXPECT_EQ(SystemWithTrailingDelim(u""), u"/");
    EXPECT_EQ(SystemFolderOf(u"f.jws"), u"/");
    EXPECT_EQ(SystemReplaceExt(u"/d.x/f", u".jws"), u"/d.x/f.jws");
    EXPECT_EQ(SystemReplaceExt(u"/d/f.JWK", u""), u"/d/f");
    for (const Text& invalid : {Text(), Text(u"  "), Text(u"/d/a") + u'\0' + u"b",
                                Text(u"/d/a") + u'\xD800', LongPath(4096)})
        EXPECT_EQ(SystemFolderOf(invalid), u"");
    EXPECT_EQ(SystemFileNameOf(u""), u"");
    EXPECT_EQ(SystemFileNameOf(Text(u"/d/a") + u'\0'), u"");
    EXPECT_EQ(SystemFileNameOf(Text(u"/d/a") + u'\xD800'), u"");
    EXPECT_THROW(SystemLowerExtOf(Text(u"/d/a") + u'\0' + u".jws"), EFileError);
    EXPECT_THROW(SystemLowerExtOf(Text(u"/d/a.jw") + u'\xD800'), EFileError);
}

TEST(FileNames, ABareFileNameHoldsNoDelimiterOrColonOfEitherKind) {
    const struct {
        std::string name;
        bool bare;
    } cases[] = {
        {"a.jws", true},
        {"\x83\x65\x83\x58\x83\x67.jws", true}, // テスト.jws in Shift JIS
        {"テスト.jws", true},
        {"..a", true},
        {kSofa + ".jws", false}, // "\" is a delimiter of a stored name
        {"a\\b.jws", false},
        {"a/b.jws", false},
        {"C:a.jws", false},
        {"a:b", false},
        {".", false},
        {"..", false},
        {"", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsBareFileName(NameFromBytes(c.name)), c.bare) << c.name;
    EXPECT_FALSE(IsBareFileName(Text(u"a") + u'\xD800'));
}

TEST(Files, ExistenceAndDeletionConcernFilesOnly) {
    TempFolder dir;
    const Text file = dir.Put("f.jws");
    const Text folder = dir.Name("sub");
    ASSERT_TRUE(MakeFolder(folder + u"/deeper/deepest"));
    EXPECT_TRUE(fs::is_directory(dir.Path("sub/deeper/deepest")));
    EXPECT_TRUE(MakeFolder(folder)); // already there
    EXPECT_FALSE(MakeFolder(file));  // a file is in the way
    for (const Text& invalid :
         {Text(), Text(u"  "), Text(u"/tmp/a") + u'\0' + u"b", LongPath(4096)})
        EXPECT_FALSE(MakeFolder(invalid));

    EXPECT_TRUE(FileThere(file));
    EXPECT_FALSE(FileThere(folder));
    EXPECT_FALSE(FileThere(dir.Name("missing")));
    EXPECT_FALSE(FileThere(Text()));

    // EraseFile refuses a folder, empty or not.
    EXPECT_FALSE(EraseFile(folder + u"/deeper/deepest"));
    EXPECT_FALSE(EraseFile(folder));
    EXPECT_TRUE(fs::is_directory(dir.Path("sub/deeper/deepest")));
    EXPECT_FALSE(EraseFile(dir.Name("missing")));
    EXPECT_FALSE(EraseFile(dir.Name("nofolder/f.jws")));
    EXPECT_FALSE(EraseFile(Text()));
    EXPECT_TRUE(EraseFile(file));
    EXPECT_FALSE(FileThere(file));
    EXPECT_FALSE(EraseFile(file));
}

TEST(Files, RemoveFolderRemovesOnlyAnEmptyFolder) {
    TempFolder dir;
    ASSERT_TRUE(MakeFolder(dir.Name("a/b")));
    const Text file = dir.Put("a/b/f");
    EXPECT_FALSE(RemoveFolder(dir.Name("a")));
    EXPECT_FALSE(RemoveFolder(dir.Name("a/b")));
    EXPECT_FALSE(RemoveFolder(file));
    EXPECT_FALSE(RemoveFolder(dir.Name("missing")));
    EXPECT_FALSE(RemoveFolder(Text()));
    EXPECT_TRUE(FileThere(file));
    ASSERT_TRUE(EraseFile(file));
    EXPECT_TRUE(RemoveFolder(dir.Name("a/b/")));
    EXPECT_FALSE(fs::exists(dir.Path("a/b")));
    EXPECT_TRUE(fs::is_directory(dir.Path("a")));
}

TEST(FreeFileName, NumbersTheNameAfterTheTakenOnesWithALowerCaseExtension) {
    TempFolder dir;
    const Text path = dir.Put("A.JWS");
    EXPECT_EQ(FreeFileName(dir.Name("free.JWS")), dir.Name("free.JWS")); // unchanged when free
    EXPECT_EQ(FreeFileName(path), dir.Name("A~1.jws"));
    dir.Put("A~1.jws");
    EXPECT_EQ(FreeFileName(path), dir.Name("A~2.jws"));
    dir.Put("A~2.jws");
    dir.Put("A~4.jws");
    EXPECT_EQ(FreeFileName(path), dir.Name("A~3.jws"));

    // Without an extension, and with a dot in a folder name.
    ASSERT_TRUE(MakeFolder(dir.Name("d.x")));
    const Text bare = dir.Put("d.x/name");
    EXPECT_EQ(FreeFileName(bare), dir.Name("d.x/name~1"));

    // A folder takes no file name: FileThere does not see it.
    ASSERT_TRUE(MakeFolder(dir.Name("B~1.jws")));
    EXPECT_EQ(FreeFileName(dir.Put("B.jws")), dir.Name("B~1.jws"));

    // A link takes its name whatever it leads to: nothing, a folder, a file.
    dir.Link("C.JWS", "nowhere");
    dir.Link("C~1.jws", "d.x");
    dir.Link("C~2.jws", "A.JWS");
    EXPECT_EQ(FreeFileName(dir.Name("C.JWS")), dir.Name("C~3.jws"));
    EXPECT_TRUE(fs::is_symlink(dir.Path("C.JWS")));
}

TEST(FreeFileName, GivesTheEmptyTextWhenEveryNumberIsTaken) {
    TempFolder dir;
    const Text path = dir.Put("A.jws");
    for (int n = 1; n <= 99999; ++n) {
        const std::string name = dir.Path("A~" + std::to_string(n) + ".jws").string();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0) << n;
        ::close(fd);
    }
    EXPECT_EQ(FreeFileName(path), Text());
    ASSERT_TRUE(EraseFile(dir.Name("A~99999.jws")));
    EXPECT_EQ(FreeFileName(path), dir.Name("A~99999.jws"));
}

TEST(FreeFileName, ANameIsTakenInAnyCaseOfItsAsciiLettersButNotByAFolder) {
    TempFolder dir;
    const Text up = dir.Put("UP.JWS");
    EXPECT_EQ(FreeFileName(up), dir.Name("UP~1.jws"));
    dir.Put("up~1.JWS"); // the numbered names are compared in any case too
    EXPECT_EQ(FreeFileName(up), dir.Name("UP~2.jws"));
    dir.Put("PART.JWS");
    EXPECT_EQ(FreeFileName(dir.Name("part.jws")), dir.Name("part~1.jws"));
    // Only ASCII letters are folded.
    dir.Put("Ä.jws");
    EXPECT_EQ(FreeFileName(dir.Name("ä.jws")), dir.Name("ä.jws"));

    // A folder takes no name in another case either; a link does, whatever it leads to.
    dir.Folder("SUB.JWS");
    EXPECT_EQ(FreeFileName(dir.Name("sub.jws")), dir.Name("sub.jws"));
    dir.Link("LINK.JWS", "SUB.JWS");
    dir.Link("GONE.JWS", "nothing");
    EXPECT_EQ(FreeFileName(dir.Name("link.jws")), dir.Name("link~1.jws"));
    EXPECT_EQ(FreeFileName(dir.Name("gone.jws")), dir.Name("gone~1.jws"));

    // The folder read is the one before the last "/": a Shift JIS folder ending in 0x5C.
    dir.Folder(kSo);
    dir.Put(kSo + "/" + kSofa + ".JWS");
    EXPECT_EQ(FreeFileName(dir.Name(kSo + "/" + kSofa + ".jws")),
              dir.Name(kSo + "/" + kSofa + "~1.jws"));
}

TEST(TakenNames, AShiftJisNameIsReadAsShiftJisAndItsSecondBytesAreNoLetters) {
    const struct {
        const char* what;
        std::string entry, asked;
        bool taken;
    } cases[] = {
        {"ASCII", "A.jws", "a.jws", true},
        {"ア, ヂ", "\x83\x41.jws", "\x83\x61.jws", false},
        {"ヂ, ア", "\x83\x61.jws", "\x83\x41.jws", false},
        {"a letter after a double-byte character",
         "\x83\x41"
         "B.jws",
         "\x83\x41"
         "b.jws",
         true},
        {"a lead byte as the second byte", "\x83\x83\x41.jws", "\x83\x83\x61.jws", true},
        {"a lead byte before the extension", "\x83.JWS", "\x83.jws", true},
        {"first lead byte", "\x81\x41", "\x81\x61", false},
        {"last lead byte of the first range", "\x9F\x41", "\x9F\x61", false},
        {"first lead byte of the second range", "\xE0\x41", "\xE0\x61", false},
        {"last lead byte", "\xFC\x41", "\xFC\x61", false},
        {"0x80 leads nothing", "\x80\x41", "\x80\x61", true},
        {"0xA0 leads nothing", "\xA0\x41", "\xA0\x61", true},
        {"half-width katakana", "\xB1\x41", "\xB1\x61", true},
        {"0xDF leads nothing", "\xDF\x41", "\xDF\x61", true},
        {"0xFD leads nothing", "\xFD\x41", "\xFD\x61", true},
        // Real words whose second bytes differ in the case of a letter, and whose byte pairs
        // read as UTF-8 by chance (C3 93 is Ó in 古鉄 and 古都): two names each.
        {"古鉄, 古都", "\x8C\xC3\x93\x53.jws", "\x8C\xC3\x93\x73.jws", false},
        {"古都, 古鉄", "\x8C\xC3\x93\x73.jws", "\x8C\xC3\x93\x53.jws", false},
        {"保男, 保谷", "\x95\xDB\x92\x6A.jws", "\x95\xDB\x92\x4A.jws", false},
        {"赤帽, 赤堀", "\x90\xD4\x96\x58.jws", "\x90\xD4\x96\x78.jws", false},
        {"青錆, 青嗣", "\x90\xC2\x8E\x4B.jws", "\x90\xC2\x8E\x6B.jws", false},
        {"石臼, 石英", "\x90\xCE\x89\x50.jws", "\x90\xCE\x89\x70.jws", false},
        {"家君, 家系", "\x89\xC6\x8C\x4E.jws", "\x89\xC6\x8C\x6E.jws", false},
        {"甘食, 甘辛", "\x8A\xC3\x90\x48.jws", "\x8A\xC3\x90\x68.jws", false},
        // Words followed by A and a: one name each, also where a byte pair of the word reads as
        // UTF-8 (D6 8A in 便器, CE 8C in 鳶口).
        {"便器A, 便器a", "\x95\xD6\x8A\xED\x41.jws", "\x95\xD6\x8A\xED\x61.jws", true},
        {"鳶口A, 鳶口a", "\x93\xCE\x8C\xFB\x41.jws", "\x93\xCE\x8C\xFB\x61.jws", true},
        {"対策A, 対策a", "\x91\xCE\x8D\xF4\x41.jws", "\x91\xCE\x8D\xF4\x61.jws", true},
        {"放課後A, 放課後a", "\x95\xFA\x89\xDB\x8C\xE3\x41.jws", "\x95\xFA\x89\xDB\x8C\xE3\x61.jws",
         true},
        {"ドアA, ドアa", "\x83\x68\x83\x41\x41.jws", "\x83\x68\x83\x41\x61.jws", true},
        // Valid UTF-8 as a whole: UTF-8 unless it is shown as Shift JIS (閾値 is E8 87 92 6C, and
        // 臒 is no character of the code page; E8 87 92 4C is 閾鱈).
        {"UTF-8", "部品A.jws", "部品a.jws", true},
        {"UTF-8 beyond ASCII", "Ä.jws", "ä.jws", false},
        {"閾値, 閾鱈", "\xE8\x87\x92\x6C.jws", "\xE8\x87\x92\x4C.jws", false},
        {"ﾌｪﾝｽA, ﾌｪﾝｽa", "\xCC\xAA\xDD\xBD\x41.jws", "\xCC\xAA\xDD\xBD\x61.jws", true},
    };
    TempFolder dir;
    TTakenNames taken;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const std::string folder = std::to_string(i) + "/";
        dir.Folder(folder);
        dir.Put(folder + cases[i].entry);
        EXPECT_EQ(taken.Taken(dir.Name(folder + cases[i].asked)), cases[i].taken);
        EXPECT_TRUE(taken.Taken(dir.Name(folder + cases[i].entry)));
    }
}

TEST(TakenNames, EachFolderIsReadOnceAndTheNamesPlacedAreAdded) {
    TempFolder dir;
    TTakenNames taken;
    EXPECT_FALSE(taken.Taken(dir.Name("x.jws")));
    // A file that came after the folder was read is not seen, at its exact name neither: that is
    // for the placing to find, which replaces nothing (and adds the name it found taken).
    dir.Put("Y.JWS");
    EXPECT_FALSE(taken.Taken(dir.Name("y.jws")));
    EXPECT_FALSE(taken.Taken(dir.Name("Y.JWS")));
    TTakenNames fresh;
    EXPECT_TRUE(fresh.Taken(dir.Name("y.jws")));
    EXPECT_TRUE(fresh.Taken(dir.Name("Y.JWS")));
    // Another folder is read when a name in it is first asked about.
    dir.Folder("sub");
    dir.Put("sub/Z.JWS");
    EXPECT_TRUE(taken.Taken(dir.Name("sub/z.jws")));

    // A name the batch placed is taken in any case, though no file is there.
    EXPECT_EQ(FreeFileName(dir.Name("out.jws"), taken), dir.Name("out.jws"));
    taken.Add(dir.Name("out.jws"));
    EXPECT_TRUE(taken.Taken(dir.Name("OUT.JWS")));
    EXPECT_EQ(FreeFileName(dir.Name("Out.JWS"), taken), dir.Name("Out~1.jws"));
    taken.Add(dir.Name("Out~1.jws"));
    EXPECT_EQ(FreeFileName(dir.Name("OUT.jws"), taken), dir.Name("OUT~2.jws"));
    EXPECT_FALSE(fs::exists(dir.Path("out.jws")));

    // Adding to a folder not read yet reads it first: its own entries stay taken.
    dir.Folder("later");
    dir.Put("later/Q.JWS");
    taken.Add(dir.Name("later/new.jws"));
    EXPECT_TRUE(taken.Taken(dir.Name("later/q.jws")));
    EXPECT_TRUE(taken.Taken(dir.Name("later/NEW.jws")));

    // A folder that cannot be read holds nothing, but what is added there is taken.
    EXPECT_FALSE(taken.Taken(dir.Name("missing/a.jws")));
    taken.Add(dir.Name("missing/a.jws"));
    EXPECT_TRUE(taken.Taken(dir.Name("missing/A.JWS")));
    // One that may be entered but not read: a file or a link at the name itself takes it.
    dir.Folder("closed");
    dir.Put("closed/f.jws");
    fs::permissions(dir.Path("closed"), fs::perms::owner_exec);
    if (::access(dir.Path("closed").c_str(), R_OK) != 0) { // the superuser reads any folder
        EXPECT_TRUE(taken.Taken(dir.Name("closed/f.jws")));
        EXPECT_FALSE(taken.Taken(dir.Name("closed/F.JWS")));
        EXPECT_FALSE(taken.Taken(dir.Name("closed/g.jws")));
    }
    fs::permissions(dir.Path("closed"), fs::perms::owner_all);
}

// One folder reached through a link, through "./" or through "../x" is one folder: a name taken
// through one spelling is taken through the others, in any case.
TEST(TakenNames, AFolderIsOneHoweverItIsSpelled) {
    TempFolder dir;
    dir.Folder("d");
    dir.Folder("e");
    dir.Link("l", "d");
    dir.Put("d/Old.jws");
    TTakenNames taken;
    taken.Add(dir.Name("d/placed.jws"));
    for (const std::string spelling : {"l/", "d/./", "e/../d/", "d//"}) {
        SCOPED_TRACE(spelling);
        EXPECT_TRUE(taken.Taken(dir.Name(spelling + "PLACED.jws")));
        EXPECT_TRUE(taken.Taken(dir.Name(spelling + "old.JWS")));
        EXPECT_FALSE(taken.Taken(dir.Name(spelling + "free.jws")));
        EXPECT_EQ(FreeFileName(dir.Name(spelling + "Placed.jws"), taken),
                  dir.Name(spelling + "Placed~1.jws"));
    }
    EXPECT_FALSE(taken.Taken(dir.Name("e/placed.jws")));
    // A folder that is not there yet is its spelling.
    taken.Add(dir.Name("new/a.jws"));
    EXPECT_TRUE(taken.Taken(dir.Name("new/A.jws")));
}

// The names FreeFileName can give a path: the path and its numbered names, in any case, in the
// same folder however spelled.
TEST(TakenNames, TheNamesAPathCanBeGivenAreItsOwnAndItsNumberedOnes) {
    TempFolder dir;
    dir.Folder("d");
    dir.Folder("e");
    dir.Link("l", "d");
    const struct {
        std::string path, name;
        bool among;
    } cases[] = {
        {"d/x.jws", "d/x.jws", true},
        {"d/x.JWS", "l/X.jws", true},
        {"d/x.jws", "d/x~1.jws", true},
        {"d/X.JWS", "d/./x~12.jws", true},
        {"d/x.jws", "d/x~99999.jws", true},
        {"d/x.jws", "d/x~100000.jws", false},
        {"d/x.jws", "d/x~0.jws", false},
        {"d/x.jws", "d/x~01.jws", false},
        {"d/x.jws", "d/x~.jws", false},
        {"d/x.jws", "d/x~1a.jws", false},
        {"d/x.jws", "d/x~1.JWS", true},
        {"d/x.jws", "d/x~1~1.jws", false},
        {"d/x~1.jws", "d/x.jws", false},
        {"d/x~1.jws", "d/x~1~3.jws", true},
        {"d/x.jws", "e/x~1.jws", false},
        {"d/x", "d/x~2", true},
        {"d/x", "d/x~2.jws", false},
        {"d/\x83\x41.jws", "d/\x83\x41~1.jws", true},
        {"d/\x83\x41.jws", "d/\x83\x61~1.jws", false},
    };
    TTakenNames taken;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + c.name);
        EXPECT_EQ(taken.AmongFreeNames(dir.Name(c.path), dir.Name(c.name)), c.among);
    }
}

class CopyKeepingTimes : public ::testing::Test {
protected:
    void SetUp() override {
        source = dir.Put("source.bmp", std::string(9000, 's'));
        FileTimes t;
        t.access = {1000000000, 250};
        t.modification = {1100000000, 500};
        ASSERT_TRUE(SetFileTimes(source, t));
        ASSERT_TRUE(GetFileTimes(source, times));
    }
    bool HasSourceTimes(const Text& name) {
        FileTimes t;
        return GetFileTimes(name, t) && t.access.tv_sec == times.access.tv_sec &&
               t.access.tv_nsec == times.access.tv_nsec &&
               t.modification.tv_sec == times.modification.tv_sec &&
               t.modification.tv_nsec == times.modification.tv_nsec;
    }
    TempFolder dir;
    Text source;
    FileTimes times;
};

TEST_F(CopyKeepingTimes, CopiesOverAnExistingTargetAndKeepsTheTimes) {
    const Text target = dir.Put("target.bmp", std::string(20000, 'o'));
    EXPECT_NO_THROW(CopyFileKeepTimes(source, target));
    EXPECT_TRUE(HasSourceTimes(target));
    EXPECT_EQ(dir.Content("target.bmp"), std::string(9000, 's'));
}

TEST_F(CopyKeepingTimes, AFaultySourceReachesTheCallerAndCreatesNothing) {
    ASSERT_TRUE(MakeFolder(dir.Name("folder")));
    const Text target = dir.Name("target.bmp");
    for (const Text& bad : {dir.Name("missing.bmp"), dir.Name("nofolder/x.bmp"), dir.Name("folder"),
                            Text(), Text(u"   "), dir.Name("source") + u'\xD800'})
        EXPECT_THROW(CopyFileKeepTimes(bad, target), EFileError);
    FileStream holder;
    ASSERT_TRUE(holder.Open(source, FileStream::Mode::ReadExclusive));
    EXPECT_THROW(CopyFileKeepTimes(source, target), EFileError);
    EXPECT_FALSE(fs::exists(dir.Path("target.bmp")));
}

TEST_F(CopyKeepingTimes, LaterFailuresAreSwallowed) {
    // A target that cannot be created, the source itself among them, is left as it was.
    ASSERT_TRUE(MakeFolder(dir.Name("folder")));
    for (const Text& t : {dir.Name("folder"), dir.Name("nofolder/t.bmp"), source, Text()})
        EXPECT_NO_THROW(CopyFileKeepTimes(source, t));
    EXPECT_TRUE(fs::is_directory(dir.Path("folder")));
    EXPECT_EQ(fs::file_size(dir.Path("source.bmp")), 9000u);

    // A short write: the partial copy is deleted, not stamped with the source's times.
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit lower = old;
    lower.rlim_cur = 6000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lower), 0);
    EXPECT_NO_THROW(CopyFileKeepTimes(source, dir.Name("target.bmp")));
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(fs::exists(dir.Path("target.bmp")));
}

} // namespace
} // namespace tarnuk
