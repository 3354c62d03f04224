// The real shell's user folders: the environment's absolute paths first, else what Qt finds.

#include "app/ShellServices.h"

#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "TestFolder.h"

#include <QStandardPaths>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/NameBytes.h"

namespace tarnuk {
namespace {

using testing::TEnvironment;

TEST(ShellServices, UserFoldersTakeTheEnvironmentsAbsolutePathsFirst) {
    struct TFolder {
        const char* variable;
        QStandardPaths::StandardLocation location;
        Text (TQtShell::*folder)();
    };
    const TFolder folders[] = {
        {"XDG_DESKTOP_DIR", QStandardPaths::DesktopLocation, &TQtShell::DesktopFolder},
        {"XDG_DOCUMENTS_DIR", QStandardPaths::DocumentsLocation, &TQtShell::DocumentsFolder},
    };
    TQtShell shell;
    for (const TFolder& f : folders) {
        SCOPED_TRACE(f.variable);
        Text qtOwn;
        {
            const TEnvironment unset(f.variable, std::nullopt);
            qtOwn = FromQString(QStandardPaths::writableLocation(f.location));
            EXPECT_EQ((shell.*f.folder)(), qtOwn);
        }
        struct TCase {
            std::string value;
            Text folder; // empty: Qt's own
        };
        const TCase cases[] = {
            {"/srv/work/out", u"/srv/work/out"},
            {"/srv/work/out/", u"/srv/work/out"},
            {"/srv//work/./out", u"/srv/work/out"},
            {"", u""},
            {"relative/out", u""},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.value);
            const TEnvironment given(f.variable, c.value);
            EXPECT_EQ((shell.*f.folder)(), c.folder.empty() ? qtOwn : c.folder);
        }
    }
}

TEST(ShellServices, AUserFolderFromTheEnvironmentKeepsItsBytes) {
    const std::string folder = "/srv/\x90\x7D\x8C\x60/out";
    const TEnvironment given("XDG_DESKTOP_DIR", folder + "/");
    TQtShell shell;
    EXPECT_EQ(shell.DesktopFolder(), NameFromBytes(folder));
}

TEST(ShellServices, AUriListGivesItsLocalFilesByTheirBytes) {
    struct TCase {
        const char* what;
        std::string list;
        std::vector<std::string> files;
    };
    const TCase cases[] = {
        {"two files, CR LF", "file:///d/a.jws\r\nfile:///d/b.jws\r\n", {"/d/a.jws", "/d/b.jws"}},
        {"Shift JIS, Latin-1 and a folder so named",
         "file:///d/%83e%83X%83g.jws\r\nfile:///d/caf%E9.jws\r\nfile:///%90%7d%8C%60/a.jws",
         {"/d/\x83\x65\x83\x58\x83\x67.jws", "/d/caf\xE9.jws", "/\x90\x7D\x8C\x60/a.jws"}},
        {"UTF-8, blanks, percent signs", "file:///d/%E5%9B%B3%20x%25.jws", {"/d/図 x%.jws"}},
        {"this host by name, scheme in capitals, LF only",
         "FILE://localhost/d/a.jws\nfile:///d/b.jws",
         {"/d/a.jws", "/d/b.jws"}},
        {"comments, empty lines, a query and a fragment",
         "# a comment\r\n\r\nfile:///d/a.jws?x=1\r\nfile:///d/b.jws#top",
         {"/d/a.jws", "/d/b.jws"}},
        {"the three forms of a local file",
         "file:/d/a.jws\r\nfile:///d/b.jws\r\nfile://localhost/d/c.jws",
         {"/d/a.jws", "/d/b.jws", "/d/c.jws"}},
        {"another host, another scheme, no path",
         "file://elsewhere/d/a.jws\r\nhttp://host/b.jws\r\nfile://\r\nsmb:///c.jws\r\n"
         "file:\r\nfile:d/a.jws\r\nfiles:/d/a.jws",
         {}},
        {"a broken escape, a zero byte",
         "file:///d/a%4.jws\r\nfile:///d/a%G0\r\nfile:///d/%00a",
         {}},
        {"an escape at the very end", "file:///d/a%41", {"/d/aA"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Text> expected;
        for (const std::string& f : c.files)
            expected.push_back(NameFromBytes(f));
        EXPECT_EQ(LocalFilesOfUriList(c.list), expected);
    }
}

// A name that a dialog gave back decoded is found again by its parts; what is there and what is
// not absolute come back as they are; from a part that no entry, or two alike, show on, the rest
// stays as given behind the parts found.
TEST(ShellServices, ADecodedNameFindsItsFileAgain) {
    testing::TTestFolder dir;
    const std::string folder = "\x90\x7D\x8C\x60";           // 図形 in Shift JIS
    const std::string sjis = "\x83\x65\x83\x58\x83\x67.jws"; // テスト.jws in Shift JIS
    std::filesystem::create_directories(dir.Path() / folder / "sub");
    dir.Put(folder + "/" + sjis);
    dir.Put(folder + "/sub/caf\xE9.jws");
    dir.Put("twins/a\x81.jws");
    dir.Put("twins/a\x82.jws");
    dir.Put("plain.jws");
    const Text base = FromPath(dir.Path());
    const Text exactFolder = base + u"/" + NameFromBytes(folder);
    const Text exactFile = exactFolder + u"/" + NameFromBytes(sjis);
    // As Qt decodes them: every byte that is not UTF-8 as U+FFFD.
    const Text qtFolder = base + u"/\uFFFD}\uFFFD`";
    struct TCase {
        const char* what;
        Text shown, exact;
    };
    const TCase cases[] = {
        {"a file as Qt shows it", qtFolder + u"/\uFFFDe\uFFFDX\uFFFDg.jws", exactFile},
        {"a file as the log shows it", base + u"/図形/テスト.jws", exactFile},
        {"a folder with a delimiter at its end", qtFolder + u"/sub/", exactFolder + u"/sub/"},
        {"a deeper file", qtFolder + u"/sub/caf\uFFFD.jws",
         exactFolder + u"/sub/" + NameFromBytes("caf\xE9.jws")},
        {"a name that is there", exactFile, exactFile},
        {"a plain name", base + u"/plain.jws", base + u"/plain.jws"},
        {"two entries that show alike", base + u"/twins/a\uFFFD.jws", base + u"/twins/a\uFFFD.jws"},
        // What is matched keeps its bytes; the rest, not made yet, stays as given.
        {"no entry shows so", qtFolder + u"/\uFFFDmissing.jws",
         exactFolder + u"/\uFFFDmissing.jws"},
        {"a folder not made yet", qtFolder + u"/Desktop", exactFolder + u"/Desktop"},
        {"folders not made yet", qtFolder + u"/new/deeper/", exactFolder + u"/new/deeper/"},
        {"below two that show alike", base + u"/twins/a\uFFFD.jws/x",
         base + u"/twins/a\uFFFD.jws/x"},
        {"a relative name", u"\uFFFD}\uFFFD`", u"\uFFFD}\uFFFD`"},
        {"empty", u"", u""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ExactName(c.shown), c.exact);
    }
}

// Qt's dialogs list no entry whose name is not UTF-8 and cannot start in such a folder: they are
// given its nearest parent that they can show, never the working directory.
TEST(ShellServices, ADialogStartsInTheNearestFolderQtCanShow) {
    testing::TTestFolder dir;
    const std::string sjis = "\x90\x7D\x8C\x60"; // 図形 in Shift JIS
    std::filesystem::create_directories(dir.Path() / sjis / "sub");
    std::filesystem::create_directories(dir.Path() / "部品");
    const Text base = FromPath(dir.Path());
    const struct {
        const char* what;
        Text start, given;
    } cases[] = {
        {"a UTF-8 folder", base + u"/部品/", base + u"/部品/"},
        {"a UTF-8 folder without the delimiter at its end", base + u"/部品", base + u"/部品"},
        {"a Shift JIS folder", base + u"/" + NameFromBytes(sjis) + u"/", base + u"/"},
        {"a folder inside one", base + u"/" + NameFromBytes(sjis) + u"/sub/", base + u"/"},
        {"a folder that is gone", base + u"/部品/gone/deeper/", base + u"/部品/"},
        {"the root", u"/", u"/"},
        {"none", u"", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DialogStartFolder(c.start), c.given);
    }
}

} // namespace
} // namespace tarnuk
