#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include "TestFolder.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarnuk {
namespace {

namespace fs = std::filesystem;

using TempFolder = testing::TTestFolder;

// Lowers the process's file-size limit for the life of the object; writes past it store only
// what fits (SIGXFSZ ignored, so the write reports the shortfall instead of ending the process).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lower = old_;
        lower.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, oldHandler_);
    }
    bool Ok() const { return ok_; }

private:
    rlimit old_{};
    sighandler_t oldHandler_{};
    bool ok_ = false;
};

// One folder holding every kind of entry the tests below ask about.
class FileSystemEntries : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Put("file", "data");
        dir.Folder("folder");
        dir.Folder("full");
        dir.Put("full/inner", "x");
        dir.Link("fileLink", "file");
        dir.Link("folderLink", "folder");
        dir.Link("dangling", "nothing");
        dir.Fifo("fifo");
        dir.Put("a\xEF\xBF\xBD", "replacement"); // "a" U+FFFD
    }
    TempFolder dir;
    // "a" + a lone high surrogate would become "a" U+FFFD if converted loosely.
    const Text loneSurrogate = dir.Name("a") + u'\xD800';
};

TEST_F(FileSystemEntries, FileAndFolderTestsFollowLinksAndTheLinkTestDoesNot) {
    const struct {
        Text name;
        bool file, folder, link;
    } cases[] = {
        {dir.Name("file"), true, false, false},
        {dir.Name("fileLink"), true, false, true},
        {dir.Name("folder"), false, true, false},
        {dir.Name("folderLink"), false, true, true},
        {dir.Name("dangling"), false, false, true},
        {dir.Name("missing"), false, false, false},
        {dir.Name("fifo"), false, false, false},
        {dir.Name("file") + u'\0' + u"x", false, false, false},
        {dir.Name("fileLink") + u'\0', false, false, false},
        {loneSurrogate, false, false, false},
        {Text(), false, false, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(IsRegularFile(cases[i].name), cases[i].file) << i;
        EXPECT_EQ(IsFolder(cases[i].name), cases[i].folder) << i;
        EXPECT_EQ(IsLink(cases[i].name), cases[i].link) << i;
    }
    fs::path exact;
    EXPECT_FALSE(ToExactPath(loneSurrogate, exact));
    EXPECT_TRUE(ToExactPath(dir.Name("a") + u"\xD83D\xDE00", exact));
}

TEST_F(FileSystemEntries, EraseRemovesRegularFilesOnlyNeverAFolder) {
    for (const char* kept : {"folder", "folderLink", "full", "dangling", "fifo", "missing"})
        EXPECT_FALSE(RemoveRegularFile(dir.Name(kept))) << kept;
    EXPECT_TRUE(fs::is_directory(dir.Path("folder")));
    EXPECT_TRUE(fs::exists(dir.Path("full/inner")));
    EXPECT_TRUE(fs::is_symlink(dir.Path("dangling")));
    EXPECT_TRUE(fs::is_fifo(dir.Path("fifo")));

    EXPECT_FALSE(RemoveRegularFile(loneSurrogate));
    EXPECT_TRUE(fs::exists(dir.Path("a\xEF\xBF\xBD")));

    // A link is removed itself; the file it leads to stays.
    EXPECT_TRUE(RemoveRegularFile(dir.Name("fileLink")));
    EXPECT_FALSE(fs::is_symlink(dir.Path("fileLink")));
    EXPECT_EQ(dir.Content("file"), "data");
    EXPECT_TRUE(RemoveRegularFile(dir.Name("file")));
    EXPECT_FALSE(fs::exists(dir.Path("file")));
    EXPECT_FALSE(RemoveRegularFile(dir.Name("file")));
}

TEST_F(FileSystemEntries, FoldersAreCreatedWithParentsAndRemovedOnlyWhenEmpty) {
    EXPECT_TRUE(CreateFolders(dir.Name("p/q/r")));
    EXPECT_TRUE(fs::is_directory(dir.Path("p/q/r")));
    EXPECT_TRUE(CreateFolders(dir.Name("p/q/r"))); // already there
    EXPECT_TRUE(CreateFolders(dir.Name("s/t/")));
    EXPECT_FALSE(CreateFolders(dir.Name("file")));
    EXPECT_FALSE(CreateFolders(dir.Name("file/sub")));
    EXPECT_EQ(dir.Content("file"), "data");

    for (const char* kept : {"full", "file", "fileLink", "folderLink", "missing", "p/q"})
        EXPECT_FALSE(RemoveEmptyFolder(dir.Name(kept))) << kept;
    EXPECT_TRUE(fs::exists(dir.Path("full/inner")));
    EXPECT_TRUE(fs::is_directory(dir.Path("folder")));
    EXPECT_TRUE(fs::is_directory(dir.Path("p/q/r")));
    EXPECT_TRUE(RemoveEmptyFolder(dir.Name("p/q/r")));
    EXPECT_FALSE(fs::exists(dir.Path("p/q/r")));
    EXPECT_TRUE(RemoveEmptyFolder(dir.Name("folder")));
    EXPECT_FALSE(fs::exists(dir.Path("folder")));
}

TEST_F(FileSystemEntries, FolderEntriesLeaveOutFoldersButNoLinkWhenAsked) {
    const auto entries = [&](const Text& folder, TEntryKinds kinds) {
        std::vector<Text> names = {u"left over"};
        EXPECT_TRUE(FolderEntries(folder, names, kinds));
        std::sort(names.begin(), names.end());
        return names;
    };
    const Text folder = FromPath(dir.Path());
    EXPECT_EQ(entries(folder, TEntryKinds::All),
              (std::vector<Text>{u"a\uFFFD", u"dangling", u"fifo", u"file", u"fileLink", u"folder",
                                 u"folderLink", u"full"}));
    // A link to a folder and a dangling link stay.
    EXPECT_EQ(
        entries(folder, TEntryKinds::NoFolders),
        (std::vector<Text>{u"a\uFFFD", u"dangling", u"fifo", u"file", u"fileLink", u"folderLink"}));
    EXPECT_EQ(entries(dir.Name("folder"), TEntryKinds::NoFolders), std::vector<Text>{});
    EXPECT_EQ(entries(dir.Name("full"), TEntryKinds::NoFolders), std::vector<Text>{u"inner"});

    // A link to a folder is read through; what cannot be read gives false and no names.
    EXPECT_EQ(entries(dir.Name("folderLink"), TEntryKinds::NoFolders), std::vector<Text>{});
    for (const char* unreadable : {"file", "dangling", "missing"}) {
        std::vector<Text> names = {u"left over"};
        EXPECT_FALSE(FolderEntries(dir.Name(unreadable), names, TEntryKinds::NoFolders))
            << unreadable;
        EXPECT_TRUE(names.empty()) << unreadable;
    }
}

TEST(FileStream, ReadsReportHowManyBytesArrived) {
    TempFolder dir;
    const Text name = dir.Put("ten", "0123456789");
    FileStream in;
    ASSERT_TRUE(in.Open(name, FileStream::Mode::ReadShared));
    EXPECT_EQ(in.Size(), 10);
    uint8_t buf[4];
    const size_t expected[] = {4, 4, 2, 0, 0};
    for (const size_t n : expected)
        EXPECT_EQ(in.Read(buf, sizeof buf), n);
    EXPECT_EQ(buf[0], '8');
    EXPECT_EQ(buf[1], '9');
    EXPECT_FALSE(in.Failed()); // the end of the file is no error
    EXPECT_TRUE(in.Close());
    EXPECT_FALSE(in.Close());
    EXPECT_EQ(in.Read(buf, sizeof buf), 0u);
    EXPECT_TRUE(in.Failed());
}

TEST(FileStream, CreateMakesOrEmptiesARegularFileAndNothingElse) {
    TempFolder dir;
    const uint8_t data[] = {1, 2, 3};
    FileStream out;
    ASSERT_TRUE(out.Open(dir.Name("new"), FileStream::Mode::Create));
    EXPECT_TRUE(out.Created());
    EXPECT_EQ(out.Write(data, 3), 3u);
    EXPECT_TRUE(out.Close());
    EXPECT_EQ(dir.Content("new"), "\x01\x02\x03");

    dir.Put("old", "a longer old content");
    ASSERT_TRUE(out.Open(dir.Name("old"), FileStream::Mode::Create));
    EXPECT_FALSE(out.Created());
    EXPECT_EQ(out.Size(), 0);
    EXPECT_TRUE(out.Close());

    // Folders, pipes and links are refused, and what they lead to stays as it was.
    dir.Put("target", "kept");
    dir.Link("link", "target");
    dir.Folder("folder");
    dir.Fifo("fifo");
    for (const char* refused : {"link", "folder", "fifo", "missing/x"})
        EXPECT_FALSE(out.Open(dir.Name(refused), FileStream::Mode::Create)) << refused;
    EXPECT_EQ(dir.Content("target"), "kept");
    EXPECT_FALSE(fs::exists(dir.Path("missing")));

    FileStream in;
    EXPECT_FALSE(in.Open(dir.Name("folder"), FileStream::Mode::ReadShared));
    EXPECT_FALSE(in.Open(dir.Name("fifo"), FileStream::Mode::ReadShared));
    EXPECT_TRUE(in.Open(dir.Name("link"), FileStream::Mode::ReadShared));
}

TEST(FileStream, LocksStandInForShareModes) {
    TempFolder dir;
    const Text name = dir.Put("f", "content");
    using M = FileStream::Mode;
    const struct {
        M first, second;
        bool secondOpens;
    } cases[] = {
        {M::ReadShared, M::ReadShared, true},     {M::ReadShared, M::Create, false},
        {M::ReadShared, M::ReadExclusive, false}, {M::ReadExclusive, M::ReadShared, false},
        {M::Create, M::ReadShared, false},        {M::Create, M::Create, false},
    };
    for (const auto& c : cases) {
        FileStream a, b;
        ASSERT_TRUE(a.Open(name, c.first));
        EXPECT_EQ(b.Open(name, c.second), c.secondOpens)
            << static_cast<int>(c.first) << " " << static_cast<int>(c.second);
        b.Close();
        a.Close();
        // Released with the stream.
        EXPECT_TRUE(b.Open(name, c.second));
        if (c.first == M::Create || c.second == M::Create) dir.Put("f", "content");
    }
    // A refused Create leaves the file as it was.
    FileStream reader, writer;
    ASSERT_TRUE(reader.Open(name, M::ReadShared));
    EXPECT_FALSE(writer.Open(name, M::Create));
    EXPECT_EQ(dir.Content("f"), "content");
}

TEST(FileStream, WritesReportHowManyBytesWereStored) {
    TempFolder dir;
    const Bytes data(4096, 0x5A);
    FileStream out;
    ASSERT_TRUE(out.Open(dir.Name("limited"), FileStream::Mode::Create));
    {
        FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.Ok());
        EXPECT_EQ(out.Write(data.data(), data.size()), 1000u);
        EXPECT_TRUE(out.Failed());
        EXPECT_EQ(out.Write(data.data(), data.size()), 0u);
    }
    EXPECT_TRUE(out.Close());
    EXPECT_EQ(fs::file_size(dir.Path("limited")), 1000u);
}

// Names in the folder other than the given ones: what a write left behind.
std::vector<std::string> OtherEntries(const fs::path& folder, std::vector<std::string> expected) {
    std::vector<std::string> others;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (std::find(expected.begin(), expected.end(), name) == expected.end())
            others.push_back(name);
    }
    return others;
}

TEST(WriteReplacing, NamesUpToTheFileSystemLimitAreWrittenAndReplaced) {
    TempFolder dir;
    // 255 bytes, the limit of a name: a temporary name made from it would not fit.
    const std::string longest = std::string(251, 'n') + ".jws";
    const Bytes first{1, 2, 3}, second{4, 5};
    ASSERT_TRUE(WriteFileReplacing(dir.Name(longest), first));
    EXPECT_EQ(dir.Content(longest), "\x01\x02\x03");
    ASSERT_TRUE(WriteFileReplacing(dir.Name(longest), second));
    EXPECT_EQ(dir.Content(longest), "\x04\x05");
    EXPECT_EQ(OtherEntries(dir.Path(""), {longest}), std::vector<std::string>{});
    // Many writes in a row each get a temporary name of their own.
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(WriteFileReplacing(dir.Name("f" + std::to_string(i)), first));
    EXPECT_EQ(OtherEntries(dir.Path(""), {}).size(), 51u);
}

TEST(WriteReplacing, AReplacedFileKeepsItsPermissionsAndAReadOnlyOneIsLeftAlone) {
    TempFolder dir;
    const Text name = dir.Put("settings", "old");
    fs::permissions(dir.Path("settings"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(WriteFileReplacing(name, Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(dir.Content("settings"), "new");
    EXPECT_EQ(fs::status(dir.Path("settings")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // Read-only holds for the superuser too, who could write it. Neither a folder nor a device
    // nor a file in a missing folder or under a file is written; each failure tells the system's
    // reason.
    fs::permissions(dir.Path("settings"), fs::perms::owner_read | fs::perms::group_read);
    dir.Folder("folder");
    dir.Fifo("fifo");
    const struct {
        const char* name;
        int error;
    } refused[] = {
        {"settings", EACCES},     {"folder", EISDIR},         {"fifo", EPERM},
        {"missing/file", ENOENT}, {"settings/file", ENOTDIR},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(WriteFileReplacing(dir.Name(c.name), Bytes{'x'}));
        TReplacingFile out;
        EXPECT_FALSE(out.Open(dir.Name(c.name)));
        EXPECT_EQ(out.Error(), c.error);
    }
    EXPECT_EQ(dir.Content("settings"), "new");
    EXPECT_EQ(fs::status(dir.Path("settings")).permissions(),
              fs::perms::owner_read | fs::perms::group_read);
    EXPECT_TRUE(fs::is_directory(dir.Path("folder")));
    EXPECT_EQ(OtherEntries(dir.Path(""), {"settings", "folder", "fifo"}),
              std::vector<std::string>{});
}

// A write that follows links writes the file at their end, beside it, and leaves every link as it
// was; by default a link at the name is itself replaced. A chain of links is followed up to the
// system's limit of 40; one longer, or a loop, is not written.
TEST(WriteReplacing, FollowingLinksWritesTheFileAtTheirEndAndKeepsThem) {
    const Bytes data{'n', 'e', 'w'};
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links; // name, what it leads to
        AtLink atLink;
        const char* written; // the file that gets the data; nullptr: none
        int error;           // when nothing is written
    } cases[] = {
        {"a relative link into another folder",
         {{"a/name", "../b/file"}},
         AtLink::Follow,
         "b/file",
         0},
        {"an absolute link to a link",
         {{"a/name", "@b/link"}, {"b/link", "file"}},
         AtLink::Follow,
         "b/file",
         0},
        {"a link to nothing in a folder that is there",
         {{"a/name", "../b/new"}},
         AtLink::Follow,
         "b/new",
         0},
        {"a link to nothing in a missing folder",
         {{"a/name", "../c/new"}},
         AtLink::Follow,
         nullptr,
         ENOENT},
        {"a link to a folder", {{"a/name", "../b"}}, AtLink::Follow, nullptr, EISDIR},
        {"a loop of links",
         {{"a/name", "../b/link"}, {"b/link", "../a/name"}},
         AtLink::Follow,
         nullptr,
         ELOOP},
        {"a link replaced by default", {{"a/name", "../b/file"}}, AtLink::Replace, "a/name", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        dir.Folder("a");
        dir.Folder("b");
        dir.Put("b/file", "old");
        std::vector<std::string> made = {"file"};
        for (const auto& [name, to] : c.links) {
            fs::create_symlink(to[0] == '@' ? dir.Path(to.substr(1)) : fs::path(to),
                               dir.Path(name));
            made.push_back(fs::path(name).filename().string());
        }
        TReplacingFile out;
        const bool opened = out.Open(dir.Name("a/name"), c.atLink);
        EXPECT_EQ(opened && out.Write(data.data(), data.size()) && out.Commit(),
                  c.written != nullptr);
        EXPECT_EQ(out.Error(), c.error);
        if (c.written) {
            EXPECT_EQ(dir.Content(c.written), "new");
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.Path(c.written))));
            made.push_back(fs::path(c.written).filename().string());
        }
        if (c.atLink == AtLink::Follow) {
            for (const auto& [name, to] : c.links)
                EXPECT_TRUE(fs::is_symlink(dir.Path(name))) << name;
        }
        if (!c.written || std::string(c.written) != "b/file") {
            EXPECT_EQ(dir.Content("b/file"), "old");
        }
        EXPECT_FALSE(fs::exists(dir.Path("c")));
        EXPECT_EQ(OtherEntries(dir.Path("a"), made), std::vector<std::string>{});
        EXPECT_EQ(OtherEntries(dir.Path("b"), made), std::vector<std::string>{});
    }

    // 40 links in a row are followed; a 41st link before them is one too many.
    TempFolder dir;
    dir.Put("file", "old");
    fs::create_symlink("file", dir.Path("l1"));
    for (int i = 2; i <= kLinkLimit + 1; ++i)
        fs::create_symlink("l" + std::to_string(i - 1), dir.Path("l" + std::to_string(i)));
    TReplacingFile out;
    EXPECT_FALSE(out.Open(dir.Name("l" + std::to_string(kLinkLimit + 1)), AtLink::Follow));
    EXPECT_EQ(out.Error(), ELOOP);
    EXPECT_EQ(dir.Content("file"), "old");
    ASSERT_TRUE(
        WriteFileReplacing(dir.Name("l" + std::to_string(kLinkLimit)), data, AtLink::Follow));
    EXPECT_EQ(dir.Content("file"), "new");
    EXPECT_EQ(fs::read_symlink(dir.Path("l1")), "file");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), kLinkLimit + 2);
}

// A write the system stores only in part (here the file-size limit; a full disk alike) fails with
// its reason; the target keeps its old content and no temporary file is left.
TEST(WriteReplacing, AShortWriteFailsWithTheSystemsReasonAndLeavesTheTarget) {
    TempFolder dir;
    const Text name = dir.Put("picture", "old");
    const Bytes data(4096, 0x5A);
    TReplacingFile out;
    ASSERT_TRUE(out.Open(name));
    {
        FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.Ok());
        EXPECT_FALSE(out.Write(data.data(), data.size()));
    }
    EXPECT_EQ(out.Error(), EFBIG);
    EXPECT_FALSE(out.Commit());
    EXPECT_EQ(out.Error(), EFBIG);
    EXPECT_EQ(dir.Content("picture"), "old");
    EXPECT_EQ(OtherEntries(dir.Path(""), {"picture"}), std::vector<std::string>{});
}

// A write that keeps what is at its name puts its file at the first name found free when it is
// put in place, whatever came to the names meanwhile, by either way of putting it there; the
// entries that held the names stay as they were, and a write that finds no free name leaves
// nothing.
TEST(WriteReplacing, AKeepingWriteNeverReplacesWhatTookItsNameMeanwhile) {
    struct TCase {
        const char* what;
        std::function<void(const TempFolder&)> meanwhile;
        bool numbered;      // the next name after "a~n.jws" is "a~n+1.jws"; else none
        const char* placed; // nullptr: the write fails
    };
    const TCase cases[] = {
        {"nothing", [](const TempFolder&) {}, true, "a.jws"},
        {"a file", [](const TempFolder& d) { d.Put("a.jws", "theirs"); }, true, "a~1.jws"},
        {"two files",
         [](const TempFolder& d) {
             d.Put("a.jws", "theirs");
             d.Put("a~1.jws", "theirs too");
         },
         true, "a~2.jws"},
        {"a link to nothing", [](const TempFolder& d) { d.Link("a.jws", "nothing"); }, true,
         "a~1.jws"},
        {"a link to a file",
         [](const TempFolder& d) {
             d.Put("other", "theirs");
             d.Link("a.jws", "other");
         },
         true, "a~1.jws"},
        {"a folder", [](const TempFolder& d) { d.Folder("a.jws"); }, true, "a~1.jws"},
        {"a file, no next name", [](const TempFolder& d) { d.Put("a.jws", "theirs"); }, false,
         nullptr},
    };
    for (const bool byLink : {false, true}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (byLink ? ", by link" : ", by rename"));
            TempFolder dir;
            Text placed = u"unset";
            std::vector<Text> asked;
            TPlacement placement;
            placement.atTaken = AtTaken::Keep;
            placement.byLink = byLink;
            placement.placed = &placed;
            placement.next = [&](const Text& taken) {
                asked.push_back(taken);
                if (!c.numbered) return Text();
                return dir.Name("a~" + std::to_string(asked.size()) + ".jws");
            };
            TReplacingFile out;
            ASSERT_TRUE(out.Open(dir.Name("a.jws"), AtLink::Replace, placement));
            ASSERT_TRUE(out.Write(reinterpret_cast<const uint8_t*>("mine"), 4));
            std::vector<std::string> before;
            c.meanwhile(dir);
            for (const auto& e : fs::directory_iterator(dir.Path()))
                if (e.path().filename().string().rfind(".tarnuk-", 0) != 0)
                    before.push_back(e.path().filename().string());
            const auto status = [&](const std::string& name) {
                const fs::path p = dir.Path(name);
                return fs::is_symlink(fs::symlink_status(p))
                           ? "link " + fs::read_symlink(p).string()
                       : fs::is_directory(p) ? std::string("folder")
                                             : dir.Content(name);
            };
            std::vector<std::string> states;
            for (const std::string& name : before)
                states.push_back(status(name));

            EXPECT_EQ(out.Commit(), c.placed != nullptr);
            for (size_t i = 0; i < before.size(); ++i)
                EXPECT_EQ(status(before[i]), states[i]) << before[i];
            std::vector<std::string> expected = before;
            if (c.placed != nullptr) {
                EXPECT_EQ(placed, dir.Name(c.placed));
                EXPECT_EQ(dir.Content(c.placed), "mine");
                // A new file's permissions, not those of what held the name.
                const mode_t mask = ::umask(0);
                ::umask(mask);
                EXPECT_EQ(static_cast<mode_t>(fs::status(dir.Path(c.placed)).permissions()),
                          0666 & ~mask);
                expected.push_back(c.placed);
            } else {
                EXPECT_EQ(out.Error(), EEXIST);
                EXPECT_EQ(placed, u"unset");
            }
            EXPECT_EQ(OtherEntries(dir.Path(), expected), std::vector<std::string>{});
        }
    }

    // What holds the name at the open is no refusal: a read-only file, a device. Names that are
    // all taken, each just before it is tried, end the write after kPlacementAttempts names.
    TempFolder dir;
    dir.Put("ro.jws", "theirs");
    fs::permissions(dir.Path("ro.jws"), fs::perms::owner_read);
    dir.Fifo("fifo.jws");
    for (const char* name : {"ro.jws", "fifo.jws"}) {
        SCOPED_TRACE(name);
        TPlacement placement;
        placement.atTaken = AtTaken::Keep;
        Text placed;
        placement.placed = &placed;
        placement.next = [&](const Text&) { return dir.Name(std::string("new-") + name); };
        TReplacingFile out;
        ASSERT_TRUE(out.Open(dir.Name(name), AtLink::Replace, placement));
        ASSERT_TRUE(out.Write(reinterpret_cast<const uint8_t*>("mine"), 4));
        EXPECT_TRUE(out.Commit());
        EXPECT_EQ(placed, dir.Name(std::string("new-") + name));
    }
    EXPECT_EQ(dir.Content("ro.jws"), "theirs");
    int tried = 0;
    TPlacement placement;
    placement.atTaken = AtTaken::Keep;
    placement.next = [&](const Text&) {
        const std::string name = "taken" + std::to_string(++tried);
        dir.Put(name, "theirs");
        return dir.Name(name);
    };
    TReplacingFile out;
    dir.Put("taken0", "theirs");
    ASSERT_TRUE(out.Open(dir.Name("taken0"), AtLink::Replace, placement));
    EXPECT_FALSE(out.Commit());
    EXPECT_EQ(out.Error(), EEXIST);
    EXPECT_EQ(tried, kPlacementAttempts - 1);
    for (int i = 0; i < kPlacementAttempts; ++i)
        EXPECT_EQ(dir.Content("taken" + std::to_string(i)), "theirs");
}

// The file's bytes are synced before it takes its name, and its folder after, for either way of
// putting it in place; a folder left to the caller is not synced by the write.
TEST(WriteReplacing, TheBytesAreSyncedBeforeTheNameAndTheFolderAfter) {
    const struct {
        const char* what;
        AtTaken atTaken;
        bool byLink, syncFolder;
    } cases[] = {
        {"replacing", AtTaken::Replace, false, true},
        {"keeping, by rename", AtTaken::Keep, false, true},
        {"keeping, by link", AtTaken::Keep, true, true},
        {"keeping, the folder the caller's", AtTaken::Keep, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        if (c.atTaken == AtTaken::Replace) dir.Put("a.jws", "old");
        std::vector<std::string> seen;
        TPlacement placement;
        placement.atTaken = c.atTaken;
        placement.byLink = c.byLink;
        placement.syncFolder = c.syncFolder;
        placement.sync = [&](int fd, bool folder) {
            // What the name holds at the moment of each sync.
            seen.push_back(std::string(folder ? "folder: " : "file: ") +
                           (fs::exists(dir.Path("a.jws")) ? dir.Content("a.jws") : "nothing"));
            return folder ? ::fsync(fd) : ::fdatasync(fd);
        };
        TReplacingFile out;
        ASSERT_TRUE(out.Open(dir.Name("a.jws"), AtLink::Replace, placement));
        ASSERT_TRUE(out.Write(reinterpret_cast<const uint8_t*>("mine"), 4));
        ASSERT_TRUE(out.Commit());
        const std::string before = c.atTaken == AtTaken::Replace ? "old" : "nothing";
        std::vector<std::string> expected = {"file: " + before};
        if (c.syncFolder) expected.push_back("folder: mine");
        EXPECT_EQ(seen, expected);
    }
}

// A sync that fails fails the write: a failing sync of the bytes leaves nothing and replaces
// nothing; a failing sync of the folder takes a new name away again (a replaced file cannot be
// given back, and the write reports it).
TEST(WriteReplacing, AFailingSyncFailsTheWrite) {
    const struct {
        const char* what;
        AtTaken atTaken;
        bool failFolder;
        const char* left; // what a.jws holds afterwards; nullptr: nothing is there
    } cases[] = {
        {"the bytes, replacing", AtTaken::Replace, false, "old"},
        {"the bytes, keeping", AtTaken::Keep, false, nullptr},
        {"the folder, keeping", AtTaken::Keep, true, nullptr},
        {"the folder, replacing", AtTaken::Replace, true, "mine"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        if (c.atTaken == AtTaken::Replace) dir.Put("a.jws", "old");
        TPlacement placement;
        placement.atTaken = c.atTaken;
        placement.sync = [&](int fd, bool folder) {
            if (folder == c.failFolder) {
                errno = EIO;
                return -1;
            }
            return folder ? ::fsync(fd) : ::fdatasync(fd);
        };
        TReplacingFile out;
        ASSERT_TRUE(out.Open(dir.Name("a.jws"), AtLink::Replace, placement));
        ASSERT_TRUE(out.Write(reinterpret_cast<const uint8_t*>("mine"), 4));
        EXPECT_FALSE(out.Commit());
        EXPECT_EQ(out.Error(), EIO);
        if (c.left != nullptr) {
            EXPECT_EQ(dir.Content("a.jws"), c.left);
            EXPECT_EQ(OtherEntries(dir.Path(), {"a.jws"}), std::vector<std::string>{});
        } else {
            EXPECT_EQ(OtherEntries(dir.Path(), {}), std::vector<std::string>{});
        }
    }
}

// A temporary name that cannot be removed once the file is linked to its name is a second name
// of the result: the write succeeds and says so. Without that failure it says nothing.
TEST(WriteReplacing, ATemporaryNameThatStaysAfterTheLinkIsReported) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the removal fails" : "the removal succeeds");
        TempFolder dir;
        Text placed, stray;
        std::string temp;
        TPlacement placement;
        placement.atTaken = AtTaken::Keep;
        placement.byLink = true;
        placement.placed = &placed;
        placement.strayName = &stray;
        // A folder in the temporary name's place: unlink cannot remove it.
        placement.linked = [&](const std::string& t) {
            temp = t;
            if (fails && ::unlink(t.c_str()) == 0) ::mkdir(t.c_str(), 0700);
        };
        TReplacingFile out;
        ASSERT_TRUE(out.Open(dir.Name("a.jws"), AtLink::Replace, placement));
        ASSERT_TRUE(out.Write(reinterpret_cast<const uint8_t*>("mine"), 4));
        EXPECT_TRUE(out.Commit());
        EXPECT_EQ(placed, dir.Name("a.jws"));
        EXPECT_EQ(dir.Content("a.jws"), "mine");
        ASSERT_FALSE(temp.empty());
        EXPECT_EQ(stray, fails ? FromPath(temp) : Text());
        EXPECT_EQ(fs::exists(temp), fails);
    }
}

// An exception thrown while the file is put in place (here by the callback that gives the next
// name) fails the write as when no name is free: no temporary file stays, the signal mask is as
// it was, and every entry of the stop's table can be taken again.
TEST(WriteReplacing, AnExceptionWhilePlacingLeavesNothingAndHoldsNothing) {
    TempFolder dir;
    dir.Put("a.jws", "theirs");
    sigset_t before{}, after{};
    ASSERT_EQ(::pthread_sigmask(SIG_SETMASK, nullptr, &before), 0);
    TPlacement placement;
    placement.atTaken = AtTaken::Keep;
    placement.next = [](const Text&) -> Text { throw std::runtime_error("no next name"); };
    TReplacingFile out;
    ASSERT_TRUE(out.Open(dir.Name("a.jws"), AtLink::Replace, placement));
    ASSERT_TRUE(out.Write(reinterpret_cast<const uint8_t*>("mine"), 4));
    EXPECT_FALSE(out.Commit());
    EXPECT_EQ(out.Error(), EEXIST);
    EXPECT_EQ(dir.Content("a.jws"), "theirs");
    EXPECT_EQ(OtherEntries(dir.Path(), {"a.jws"}), std::vector<std::string>{});
    ASSERT_EQ(::pthread_sigmask(SIG_SETMASK, nullptr, &after), 0);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        EXPECT_EQ(sigismember(&after, signal), sigismember(&before, signal)) << signal;
    std::vector<std::unique_ptr<TStopListing>> listings;
    for (size_t i = 0; i < kStopListingSlots; ++i) {
        listings.push_back(std::make_unique<TStopListing>());
        ASSERT_TRUE(listings.back()->Begin());
        const std::string listed = dir.Path("listed-" + std::to_string(i)).string();
        listings.back()->End(listed.c_str());
        EXPECT_TRUE(listings.back()->Listed()) << i;
    }
}

FileTimes TimesOf(const fs::path& p) {
    FileTimes t;
    EXPECT_TRUE(GetFileTimes(FromPath(p), t));
    return t;
}

bool SameTimes(const FileTimes& a, const FileTimes& b) {
    return a.access.tv_sec == b.access.tv_sec && a.access.tv_nsec == b.access.tv_nsec &&
           a.modification.tv_sec == b.modification.tv_sec &&
           a.modification.tv_nsec == b.modification.tv_nsec;
}

class CopyWithTimes : public ::testing::Test {
protected:
    Text Source(const std::string& content) {
        const Text name = dir.Put("source", content);
        FileTimes t;
        t.access = {981173106, 123456789};        // 2001-02-03
        t.modification = {1234567890, 987654321}; // 2009-02-13
        EXPECT_TRUE(SetFileTimes(name, t));
        times = TimesOf(dir.Path("source"));
        EXPECT_TRUE(SameTimes(times, t));
        return name;
    }
    TempFolder dir;
    FileTimes times;
};

TEST_F(CopyWithTimes, CopiesEveryByteAndKeepsAccessAndModificationTimes) {
    for (const size_t size : {size_t{0}, size_t{1}, size_t{4096}, size_t{4097}, size_t{10000}}) {
        std::string content(size, '\0');
        for (size_t i = 0; i < size; ++i)
            content[i] = static_cast<char>(i * 7 + i / 251);
        const Text source = Source(content);
        dir.Put("target", std::string(20000, 'o')); // a longer old target is replaced whole
        EXPECT_EQ(CopyFileWithTimes(source, dir.Name("target")), CopyOutcome::Copied) << size;
        // The times before the content: reading the copy may move its access time.
        EXPECT_TRUE(SameTimes(TimesOf(dir.Path("target")), times)) << size;
        EXPECT_EQ(dir.Content("target"), content) << size;
    }
}

TEST_F(CopyWithTimes, ASourceThatIsNoFileOrCannotBeOpenedChangesNothing) {
    dir.Folder("folder");
    for (const char* s : {"missing", "folder", "nofolder/x"})
        EXPECT_EQ(CopyFileWithTimes(dir.Name(s), dir.Name("target")), CopyOutcome::SourceMissing)
            << s;
    const Text source = Source("abc");
    FileStream holder;
    ASSERT_TRUE(holder.Open(source, FileStream::Mode::ReadExclusive));
    EXPECT_EQ(CopyFileWithTimes(source, dir.Name("target")), CopyOutcome::SourceNotOpened);
    EXPECT_FALSE(fs::exists(dir.Path("target")));
}

TEST_F(CopyWithTimes, ATargetThatCannotBeCreatedIsLeftAsItWas) {
    const Text source = Source("new content");
    dir.Folder("folder");
    dir.Put("other", "old");
    dir.Link("link", "other");
    dir.Link("sourceLink", "source");
    ASSERT_EQ(::link(dir.Path("source").c_str(), dir.Path("hardLink").c_str()), 0);
    for (const char* t : {"source", "sourceLink", "hardLink", "folder", "link", "nofolder/x"})
        EXPECT_EQ(CopyFileWithTimes(source, dir.Name(t)), CopyOutcome::TargetNotCreated) << t;
    EXPECT_EQ(dir.Content("source"), "new content");
    EXPECT_EQ(dir.Content("other"), "old");
    EXPECT_TRUE(fs::is_directory(dir.Path("folder")));

    // A target that another stream holds is not emptied.
    FileStream reader;
    ASSERT_TRUE(reader.Open(dir.Name("other"), FileStream::Mode::ReadShared));
    EXPECT_EQ(CopyFileWithTimes(source, dir.Name("other")), CopyOutcome::TargetNotCreated);
    EXPECT_EQ(dir.Content("other"), "old");
}

TEST_F(CopyWithTimes, AShortWriteFailsAndDeletesThePartialTarget) {
    const Text source = Source(std::string(10000, 'x'));
    for (const bool existed : {false, true}) {
        if (existed) dir.Put("target", "old");
        {
            FileSizeLimit limit(5000); // the second block is stored only in part
            ASSERT_TRUE(limit.Ok());
            EXPECT_EQ(CopyFileWithTimes(source, dir.Name("target")), CopyOutcome::CopyFailed);
        }
        EXPECT_FALSE(fs::exists(dir.Path("target"))) << existed;
        EXPECT_EQ(fs::file_size(dir.Path("source")), 10000u);
    }
}

// A file buffer holds the file's bytes as read; given-back pages before a position leave every
// byte after it as it was, whatever the sizes around page boundaries.
TEST(FileBuffer, ReadsWholeFilesAndKeepsWhatIsNotGivenBack) {
    TempFolder dir;
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    for (const size_t size : {size_t{0}, size_t{1}, page - 1, page, page + 1, 5 * page + 17}) {
        SCOPED_TRACE(size);
        std::string content(size, '\0');
        for (size_t i = 0; i < size; ++i)
            content[i] = static_cast<char>('a' + i % 23);
        const Text name = dir.Put("f.bin", content);
        TFileBuffer b;
        ASSERT_TRUE(b.Read(name));
        ASSERT_EQ(b.Size(), size);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.Data()), b.Size()), content);
        for (const size_t upTo : {size_t{0}, page / 2, page + 3, 3 * page, size + page}) {
            b.Release(upTo);
            const size_t kept = std::min(upTo, size);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.Data()) + kept, size - kept),
                      content.substr(kept))
                << upTo;
        }
    }
    TFileBuffer b;
    dir.Folder("sub");
    EXPECT_FALSE(b.Read(dir.Name("sub")));
    EXPECT_FALSE(b.Read(dir.Name("missing")));
    EXPECT_EQ(b.Size(), 0u);
}

// A whole read is whole only when its reads give exactly the size the file had at the open: one
// that meets the end sooner (a file cut and grown again, or whose attributes lag behind its
// data, while its status shows the size and times of the open) fails, also when the bytes come
// again behind that end; so does a file that gives bytes past that size.
TEST(WholeRead, ReadsThatMeetTheEndElsewhereThanTheSizeTakenAtOpenFail) {
    TempFolder dir;
    std::string content(65536, '\0');
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 13 + i / 509);
    const Text name = dir.Put("f.bin", content);
    struct Case {
        const char* what;
        uint64_t endAt; // where a read meets the end
        bool onlyOnce;  // then the bytes come again behind it
        bool whole;
    };
    const Case cases[] = {
        {"left alone", UINT64_MAX, false, true},
        {"the end at 0", 0, false, false},
        {"the end at 4096", 4096, false, false},
        {"the end at 65535", 65535, false, false},
        {"the end at 4096, then the bytes again", 4096, true, false},
        {"the end at 65535, then the bytes again", 65535, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool met = false;
        // Reads are cut to end at c.endAt, as a file that ends there gives them.
        const TReadHook hook = [&](uint64_t offset, size_t asked) -> size_t {
            if (c.onlyOnce && met) return asked;
            if (offset >= c.endAt) {
                met = true;
                return 0;
            }
            return static_cast<size_t>(std::min<uint64_t>(asked, c.endAt - offset));
        };
        Bytes bytes;
        EXPECT_EQ(ReadFileBytes(name, bytes, hook), c.whole);
        EXPECT_EQ(bytes.size(), c.whole ? content.size() : 0u);
        met = false;
        TFileBuffer b;
        EXPECT_EQ(b.Read(name, hook), c.whole);
        EXPECT_EQ(b.Size(), c.whole ? content.size() : 0u);
        if (c.whole) {
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.Data()), b.Size()), content);
        }
    }
    // A file whose status gives no size but whose reads give bytes (the system's own files).
    const Text status = u"/proc/self/status";
    if (IsRegularFile(status)) {
        Bytes bytes;
        EXPECT_FALSE(ReadFileBytes(status, bytes));
        TFileBuffer b;
        EXPECT_FALSE(b.Read(status));
    }
}

} // namespace
} // namespace tarnuk
