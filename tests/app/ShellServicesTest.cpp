// The real shell's user folders: the environment's absolute paths first, else what Qt finds.

#include "app/ShellServices.h"

#include <gtest/gtest.h>

#include "TestEnvironment.h"

#include <QStandardPaths>

#include <optional>
#include <string>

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

} // namespace
} // namespace tarnuk
