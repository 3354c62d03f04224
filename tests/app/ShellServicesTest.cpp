// The real shell's user folders: the environment's absolute paths first, else what Qt finds.

#include "app/ShellServices.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStandardPaths>

#include <optional>
#include <string>

namespace tarnuk {
namespace {

// Sets an environment variable (or removes it, for nullopt) for the life of the object.
class TVariable {
public:
    TVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (qEnvironmentVariableIsSet(name)) old_ = qgetenv(name).toStdString();
        Set(value);
    }
    ~TVariable() { Set(old_); }
    TVariable(const TVariable&) = delete;
    TVariable& operator=(const TVariable&) = delete;

private:
    void Set(const std::optional<std::string>& value) {
        if (value)
            qputenv(name_, QByteArray::fromStdString(*value));
        else
            qunsetenv(name_);
    }
    const char* name_;
    std::optional<std::string> old_;
};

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
            const TVariable unset(f.variable, std::nullopt);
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
            const TVariable given(f.variable, c.value);
            EXPECT_EQ((shell.*f.folder)(), c.folder.empty() ? qtOwn : c.folder);
        }
    }
}

} // namespace
} // namespace tarnuk
