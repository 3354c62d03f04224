#include "core/Files.h"

#include "platform/FileSystem.h"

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
#include <string>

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
