// The program itself, started with file arguments on the offscreen platform.

#include <gtest/gtest.h>

#include "TestFolder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <filesystem>

#include <unistd.h>

#include "docs/JwsData.h"
#include "platform/FileSystem.h"

namespace tarnuk {
namespace {

namespace fs = std::filesystem;

TEST(Program, ConvertsTheFilesNamedOnTheCommandLine) {
    const testing::TTestFolder dir;
    const fs::path& root = dir.Path();
    fs::create_directories(root / "home");
    fs::create_directories(root / "prog");
    // The program keeps its settings and work folder beside itself: run a copy in a folder of ours.
    fs::copy_file(TARNUK_PROGRAM, root / "prog" / "tarnuk");
    fs::permissions(root / "prog" / "tarnuk", fs::perms::owner_all);
    const fs::path examples = fs::path(TARNUK_SOURCE_DIR) / "examples";

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), QString::fromStdString((root / "home").string()));
    env.remove(QStringLiteral("XDG_DESKTOP_DIR"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"),
               QString::fromStdString((root / "home" / ".config").string()));
    program.setProcessEnvironment(env);
    program.start(QString::fromStdString((root / "prog" / "tarnuk").string()),
                  {QString::fromStdString((examples / "sample.jws").string()),
                   QString::fromStdString((examples / "sample.jwk").string())});
    ASSERT_TRUE(program.waitForStarted(20000));

    const fs::path desktop = root / "home" / "Desktop";
    bool done = false;
    for (int i = 0; i < 600 && !done; ++i) {
        done = fs::exists(desktop / "sample.jws") && fs::exists(desktop / "sample~1.jws");
        if (!done) QThread::msleep(100);
    }
    program.terminate();
    program.waitForFinished(10000);
    ASSERT_TRUE(done);

    TJwsData fromJws, fromJwk;
    ASSERT_TRUE(fromJws.FileIn(FromPath(desktop / "sample.jws")));
    ASSERT_TRUE(fromJwk.FileIn(FromPath(desktop / "sample~1.jws")));
    EXPECT_EQ(fromJws.Enthd.jwVer, 600);
    EXPECT_EQ(fromJwk.Enthd.jwVer, 420);
    for (TJwsData* d : {&fromJws, &fromJwk})
        for (int32_t i = 0; i < d->EntLineN; ++i)
            EXPECT_EQ(d->EntLine[static_cast<size_t>(i)].att.lGroup, 1u);
    EXPECT_GT(fromJws.EntBlockDefN, 0);
    EXPECT_EQ(fromJws.EntBlockDef[0].mLine[0].att.lGroup, 1u);
}

} // namespace
} // namespace tarnuk
