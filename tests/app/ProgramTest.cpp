// The program itself, started with file arguments on the offscreen platform.

#include <gtest/gtest.h>

#include "TestFolder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "core/JwcTypes.h"
#include "core/JwwTypes.h"
#include "docs/JwsData.h"
#include "platform/FileSystem.h"
#include "platform/Processors.h"

namespace tarnuk {
namespace {

namespace fs = std::filesystem;

// A copy of the program in a folder of ours (it keeps its settings and work folder beside
// itself), with a home folder of ours, on the offscreen platform.
class ProgramRun {
public:
    // `folder`: the name of the program's folder, as bytes.
    explicit ProgramRun(const std::string& folder = "prog") : folder_(folder) {
        fs::create_directories(Root() / "home");
        fs::create_directories(Prog());
        fs::copy_file(TARNUK_PROGRAM, Prog() / "tarnuk");
        fs::permissions(Prog() / "tarnuk", fs::perms::owner_all);
    }
    ~ProgramRun() {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(10000);
        }
    }

    const fs::path& Root() const { return dir_.Path(); }
    fs::path Desktop() const { return Root() / "home" / "Desktop"; }
    fs::path Prog() const { return Root() / folder_; }

    // `hangUpIgnored`: started as under nohup, with SIGHUP ignored. `display`: an X11 display to
    // open the window on, in place of the offscreen platform.
    bool Start(const std::vector<fs::path>& files, bool hangUpIgnored = false,
               const QString& display = QString()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (display.isEmpty()) {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        } else {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            env.insert(QStringLiteral("DISPLAY"), display);
        }
        env.insert(QStringLiteral("HOME"), QString::fromStdString((Root() / "home").string()));
        env.remove(QStringLiteral("XDG_DESKTOP_DIR"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"),
                   QString::fromStdString((Root() / "home" / ".config").string()));
        for (const auto& [name, value] : environment)
            env.insert(name, value);
        program.setProcessEnvironment(env);
        // Whatever started the tests (nohup, a background job) may have it ignore stop signals,
        // which the program then keeps ignoring: start it as a terminal would.
        program.setChildProcessModifier([hangUpIgnored, user = user] {
            for (const int s : {SIGINT, SIGTERM, SIGHUP})
                ::signal(s, SIG_DFL);
            if (hangUpIgnored) ::signal(SIGHUP, SIG_IGN);
            if (user >= 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0))
                ::_exit(126);
        });
        // Through a shell that gives the program its name and the files' names byte for byte:
        // QProcess would pass a name that is not UTF-8 decoded. The shell's process becomes the
        // program (exec), with the same process id.
        std::string script = "exec " + ShellBytes((Prog() / "tarnuk").native());
        for (const fs::path& f : files)
            script += " " + ShellBytes(f.native());
        program.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), QString::fromStdString(script)});
        return program.waitForStarted(20000);
    }

    // Polls until the condition holds, for at most a minute.
    static bool WaitFor(const std::function<bool()>& condition) {
        for (int i = 0; i < 600; ++i) {
            if (condition()) return true;
            QThread::msleep(100);
        }
        return condition();
    }

    QProcess program;
    // Variables set for the program besides, and the user it runs as (-1: the test's).
    std::vector<std::pair<QString, QString>> environment;
    int user = -1;

private:
    // A word of the shell script that gives exactly these bytes: each in octal through printf
    // (a name ends in no newline, which the command substitution would drop).
    static std::string ShellBytes(const std::string& bytes) {
        std::string word = "\"$(printf '";
        for (const char c : bytes) {
            const auto b = static_cast<uint8_t>(c);
            word += '\\';
            word += static_cast<char>('0' + (b >> 6));
            word += static_cast<char>('0' + ((b >> 3) & 7));
            word += static_cast<char>('0' + (b & 7));
        }
        return word + "')\"";
    }

    testing::TTestFolder dir_;
    std::string folder_;
};

fs::path Example(const char* name) {
    return fs::path(TARNUK_SOURCE_DIR) / "examples" / name;
}

// A .jws file of `lines` lines, large enough that the program takes a while to write it.
void WriteLargeJws(const fs::path& path, int32_t lines) {
    InitJwwDefaults();
    InitJwcDefaults();
    auto doc = std::make_unique<TJwsData>();
    doc->DataDefaultSet();
    doc->EntLine.resize(static_cast<size_t>(lines));
    doc->EntNo.reserve(static_cast<size_t>(lines));
    for (int32_t i = 0; i < lines; ++i) {
        TEntJwwLine& e = doc->EntLine[static_cast<size_t>(i)];
        e.att.nPenColor = 1 + i % 6;
        e.start_x = i;
        e.end_y = 2.0 * i;
        doc->EntNo.push_back({EntTypeLine, doc->EntLineN++});
    }
    doc->Enthd.n1 = static_cast<int32_t>(doc->EntNo.size());
    doc->MakeBlockTree();
    doc->SetFileOutOption(0);
    ASSERT_TRUE(doc->FileOut(FromPath(path), 600));
}

bool HasHiddenFile(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().starts_with(".tarnuk-")) return true;
    return false;
}

// Watches a folder for a hidden temporary file being made in it.
class THiddenFileWatch {
public:
    explicit THiddenFileWatch(const fs::path& folder) : fd_(::inotify_init1(IN_CLOEXEC)) {
        if (fd_ >= 0 && ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~THiddenFileWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    THiddenFileWatch(const THiddenFileWatch&) = delete;
    THiddenFileWatch& operator=(const THiddenFileWatch&) = delete;

    // Holds the process (SIGSTOP) the moment such a file is made, within a minute; false when
    // none was.
    bool HoldWhenMade(pid_t pid) {
        alignas(inotify_event) char buffer[4096];
        pollfd ready{fd_, POLLIN, 0};
        while (fd_ >= 0 && ::poll(&ready, 1, 60000) > 0) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0 && std::string_view(e->name).starts_with(".tarnuk-"))
                    return ::kill(pid, SIGSTOP) == 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return false;
    }

private:
    int fd_;
};

// Starts the program on `file` and holds it (SIGSTOP) as soon as it has made its temporary file on
// the desktop, with the write under way.
void StartHeldInTheWrite(ProgramRun& run, const fs::path& file, pid_t& pid) {
    fs::create_directories(run.Desktop());
    THiddenFileWatch watch(run.Desktop());
    ASSERT_TRUE(run.Start({file}));
    pid = static_cast<pid_t>(run.program.processId());
    ASSERT_TRUE(watch.HoldWhenMade(pid));
    ASSERT_TRUE(HasHiddenFile(run.Desktop())) << "the write ended before it could be held";
}

// True while the signal is pending for the whole process: sent, not yet taken by a handler.
bool SignalPending(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("ShdPnd:"))
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0;
    return false;
}

// Polls every millisecond until the condition holds, for at most a minute: for a moment that
// may be short.
bool WaitSoon(const std::function<bool()>& condition) {
    for (int i = 0; i < 60000; ++i) {
        if (condition()) return true;
        QThread::usleep(1000);
    }
    return condition();
}

// Waits until a handler has taken the signal.
bool TakenSoon(pid_t pid, int signal) {
    return WaitSoon([&] { return !SignalPending(pid, signal); });
}

// Sends the first signal and, once a handler has taken it, the second.
void SendTwo(pid_t pid, int first, int second) {
    ASSERT_EQ(::kill(pid, first), 0);
    ASSERT_TRUE(TakenSoon(pid, first));
    ASSERT_EQ(::kill(pid, second), 0);
}

std::string SettingsOf(const ProgramRun& run) {
    std::ifstream dat(run.Prog() / "tarnuk.dat", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(dat), {});
}

TEST(Program, ConvertsTheFilesNamedOnTheCommandLine) {
    ProgramRun run;
    ASSERT_TRUE(run.Start({Example("sample.jws"), Example("sample.jwk")}));

    const fs::path desktop = run.Desktop();
    const bool done = ProgramRun::WaitFor(
        [&] { return fs::exists(desktop / "sample.jws") && fs::exists(desktop / "sample~1.jws"); });
    run.program.terminate();
    run.program.waitForFinished(10000);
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

// A name from a Windows archive (Shift JIS), given on the command line, names its file byte for
// byte, in a program folder so named too, also one whose second byte is that of "\" (ソ): each
// result keeps the source's bytes, and the settings file and the work folder are where the
// program is.
TEST(Program, ConvertsAFileWhoseNameIsNotUtf8NamedOnTheCommandLine) {
    const std::vector<std::string> names = {"\x83\x65\x83\x58\x83\x67",  // テスト
                                            "\x83\x5C\x83\x74\x83\x40"}; // ソファ
    ProgramRun run("\x83\x76\x83\x8D\x83\x4F");                          // プログ
    testing::TTestFolder sources;
    fs::create_directories(sources.Path() / "\x90\x7D\x8C\x60");
    std::vector<fs::path> files, results;
    for (const std::string& name : names) {
        files.push_back(sources.Path() / "\x90\x7D\x8C\x60" / (name + ".jws"));
        fs::copy_file(Example("sample.jws"), files.back());
        results.push_back(run.Desktop() / (name + ".jws"));
    }
    ASSERT_TRUE(run.Start(files));
    const bool done = ProgramRun::WaitFor([&] {
        return std::all_of(results.begin(), results.end(),
                           [](const fs::path& r) { return fs::exists(r); });
    });
    EXPECT_TRUE(fs::is_directory(run.Prog() / "TEMP"));
    run.program.terminate();
    run.program.waitForFinished(10000);
    ASSERT_TRUE(done);
    // Nothing else: a name cut at its "\" (ファ.jws) would be a file of its own.
    EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(run.Desktop()), {})),
              results.size());
    for (const fs::path& result : results) {
        TJwsData read;
        EXPECT_TRUE(read.FileIn(FromPath(result))) << result;
    }
    EXPECT_TRUE(fs::is_regular_file(run.Prog() / "tarnuk.dat"));
    EXPECT_FALSE(fs::exists(run.Prog() / "TEMP"));
}

// A file that another program puts at the result's name while the result is written stays: the
// result goes to the next free name.
TEST(Program, AResultNeverReplacesAFileThatTookItsNameWhileItWasWritten) {
    testing::TTestFolder sources;
    const fs::path big = sources.Path() / "big.jws";
    WriteLargeJws(big, 1'500'000);
    ProgramRun run;
    pid_t pid = 0;
    ASSERT_NO_FATAL_FAILURE(StartHeldInTheWrite(run, big, pid));
    std::ofstream(run.Desktop() / "big.jws", std::ios::binary) << "theirs";
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    const fs::path result = run.Desktop() / "big~1.jws";
    const bool done =
        ProgramRun::WaitFor([&] { return fs::exists(result) && !HasHiddenFile(run.Desktop()); });
    run.program.terminate();
    run.program.waitForFinished(10000);
    ASSERT_TRUE(done);
    std::ifstream theirs(run.Desktop() / "big.jws", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(theirs), {}), "theirs");
    TJwsData read;
    ASSERT_TRUE(read.FileIn(FromPath(result)));
    EXPECT_EQ(read.EntLineN, 1'500'000);
}

TEST(Program, AStopSignalClosesTheWindowAsTheCloseButtonDoes) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        ProgramRun run;
        ASSERT_TRUE(run.Start({Example("sample.jws")}));
        // Once the batch's output is there the window is up and its signal handling too.
        ASSERT_TRUE(ProgramRun::WaitFor([&] { return fs::exists(run.Desktop() / "sample.jws"); }))
            << signal;
        EXPECT_TRUE(fs::is_directory(run.Prog() / "TEMP")) << signal;
        // The batch saved the settings at its start: the close is to save them again.
        ASSERT_TRUE(ProgramRun::WaitFor([&] { return fs::exists(run.Prog() / "tarnuk.dat"); }));
        fs::remove(run.Prog() / "tarnuk.dat");

        ASSERT_EQ(::kill(static_cast<pid_t>(run.program.processId()), signal), 0);
        ASSERT_TRUE(run.program.waitForFinished(60000)) << signal;
        EXPECT_EQ(run.program.exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_EQ(run.program.exitCode(), 0)
            << signal << " " << run.program.readAllStandardError().toStdString();
        EXPECT_FALSE(fs::exists(run.Prog() / "TEMP")) << signal;
        std::ifstream dat(run.Prog() / "tarnuk.dat", std::ios::binary);
        const std::string settings(std::istreambuf_iterator<char>(dat), {});
        EXPECT_EQ(std::count(settings.begin(), settings.end(), '\n'), 14) << signal;
    }
}

TEST(Program, UnderNohupAHangUpWhileItClosesChangesNothing) {
    ProgramRun run;
    ASSERT_TRUE(run.Start({Example("sample.jws")}, true));
    ASSERT_TRUE(ProgramRun::WaitFor([&] { return fs::exists(run.Desktop() / "sample.jws"); }));
    ASSERT_TRUE(ProgramRun::WaitFor([&] { return fs::exists(run.Prog() / "tarnuk.dat"); }));
    fs::remove(run.Prog() / "tarnuk.dat");

    const auto pid = static_cast<pid_t>(run.program.processId());
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    // Hang-ups all through the close: each one would end the program if SIGTERM had made them
    // fatal again.
    bool finished = false;
    for (int i = 0; i < 60000 && !finished; ++i) {
        ::kill(pid, SIGHUP);
        finished = run.program.waitForFinished(1);
    }
    ASSERT_TRUE(finished);
    EXPECT_EQ(run.program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.program.exitCode(), 0) << run.program.readAllStandardError().toStdString();
    EXPECT_FALSE(fs::exists(run.Prog() / "TEMP"));
    std::ifstream dat(run.Prog() / "tarnuk.dat", std::ios::binary);
    const std::string settings(std::istreambuf_iterator<char>(dat), {});
    EXPECT_EQ(std::count(settings.begin(), settings.end(), '\n'), 14);
}

TEST(Program, ASecondStopSignalWhileAFileIsWrittenLeavesNoTemporaryFileNorWorkFolder) {
    testing::TTestFolder sources;
    const fs::path big = sources.Path() / "big.jws";
    WriteLargeJws(big, 1'500'000);
    const struct {
        int first, second;
    } cases[] = {{SIGTERM, SIGTERM}, {SIGTERM, SIGHUP}, {SIGINT, SIGINT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        ProgramRun run;
        pid_t pid = 0;
        // Held while the signals are sent, the write is under way when they come.
        ASSERT_NO_FATAL_FAILURE(StartHeldInTheWrite(run, big, pid));
        ASSERT_TRUE(fs::is_directory(run.Prog() / "TEMP"));
        ASSERT_EQ(::kill(pid, c.first), 0);
        ASSERT_EQ(::kill(pid, SIGCONT), 0);
        ASSERT_TRUE(TakenSoon(pid, c.first));
        ASSERT_EQ(::kill(pid, c.second), 0);
        ASSERT_TRUE(run.program.waitForFinished(60000));
        EXPECT_EQ(run.program.exitStatus(), QProcess::CrashExit);
        EXPECT_FALSE(HasHiddenFile(run.Desktop()));
        EXPECT_FALSE(fs::exists(run.Desktop() / "big.jws"));
        EXPECT_FALSE(fs::exists(run.Prog() / "TEMP"));
        EXPECT_FALSE(HasHiddenFile(run.Prog()));
    }
}

TEST(Program, AStopSignalWhileTheSettingsFileIsReadLeavesNoWorkFolder) {
    for (const bool twice : {false, true}) {
        SCOPED_TRACE(twice ? "two signals" : "one signal");
        ProgramRun run;
        // A first line of many digits: long to read.
        {
            std::ofstream dat(run.Prog() / "tarnuk.dat", std::ios::binary);
            dat << std::string(16 << 20, '7') << "\r\n";
        }
        ASSERT_TRUE(run.Start({}));
        const auto pid = static_cast<pid_t>(run.program.processId());
        // The work folder is made just before the settings file is read.
        ASSERT_TRUE(WaitSoon([&] { return fs::is_directory(run.Prog() / "TEMP"); }));
        if (twice)
            SendTwo(pid, SIGTERM, SIGHUP);
        else
            ASSERT_EQ(::kill(pid, SIGTERM), 0);
        ASSERT_TRUE(run.program.waitForFinished(60000));
        EXPECT_FALSE(fs::exists(run.Prog() / "TEMP"));
        EXPECT_FALSE(HasHiddenFile(run.Prog()));
        if (!twice) {
            EXPECT_EQ(run.program.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(run.program.exitCode(), 0);
            const std::string settings = SettingsOf(run);
            EXPECT_EQ(std::count(settings.begin(), settings.end(), '\n'), 14);
            // Written again: the long line is gone.
            EXPECT_LT(settings.size(), 1000u);
        }
    }
}

// A program installed where its user may not write (another user's or root's folder) keeps the
// user's settings in the user's own configuration folder and its work folder in the user's
// runtime folder, and reads the settings back from there.
TEST(Program, WhereTheProgramsFolderMayNotBeWrittenTheSettingsAreTheUsersOwn) {
    ProgramRun run;
    fs::permissions(run.Prog() / "tarnuk", fs::perms::owner_all | fs::perms::group_read |
                                               fs::perms::group_exec | fs::perms::others_read |
                                               fs::perms::others_exec);
    const fs::path runtime = run.Root() / "run";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    run.environment = {{QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime)}};
    // The superuser may write anywhere: the program runs as another user, whose home and runtime
    // folder are its own. Any other user gets a program folder of its own that it may not write.
    if (::geteuid() == 0) {
        run.user = 65534;
        for (const fs::path& p : {run.Root() / "home", runtime})
            ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
    } else {
        fs::permissions(run.Prog(), fs::perms::owner_read | fs::perms::owner_exec);
    }
    const fs::path userFile = run.Root() / "home" / ".config" / "tarnuk" / "tarnuk.dat";
    testing::TTestFolder sources;
    fs::permissions(sources.Path(), fs::perms::all);
    const fs::path source = sources.Path() / "part.jws";
    fs::copy_file(Example("sample.jws"), source);

    // The first run converts onto the desktop, as the defaults say, and saves the settings.
    ASSERT_TRUE(run.Start({source}));
    ASSERT_TRUE(ProgramRun::WaitFor([&] { return fs::exists(run.Desktop() / "part.jws"); }));
    EXPECT_TRUE(fs::is_directory(runtime / "tarnuk"));
    EXPECT_FALSE(fs::exists(run.Prog() / "TEMP"));
    ASSERT_EQ(::kill(static_cast<pid_t>(run.program.processId()), SIGTERM), 0);
    ASSERT_TRUE(run.program.waitForFinished(60000));
    EXPECT_EQ(run.program.exitCode(), 0) << run.program.readAllStandardError().toStdString();
    EXPECT_FALSE(fs::exists(run.Prog() / "tarnuk.dat"));
    EXPECT_FALSE(fs::exists(runtime / "tarnuk"));
    std::string settings;
    {
        std::ifstream dat(userFile, std::ios::binary);
        settings.assign(std::istreambuf_iterator<char>(dat), {});
    }
    ASSERT_EQ(std::count(settings.begin(), settings.end(), '\n'), 14);

    // The user's file is read back: with 元ファイルのフォルダ chosen there, the next result goes
    // beside its source.
    {
        std::ofstream dat(userFile, std::ios::binary);
        dat << "50\r\n50\r\n480\r\n480\r\n0\r\n0\r\n1\r\n0\r\n0\r\n";
    }
    ASSERT_TRUE(run.Start({source}));
    const bool beside =
        ProgramRun::WaitFor([&] { return fs::exists(sources.Path() / "part~1.jws"); });
    ASSERT_EQ(::kill(static_cast<pid_t>(run.program.processId()), SIGTERM), 0);
    ASSERT_TRUE(run.program.waitForFinished(60000));
    EXPECT_TRUE(beside);
    EXPECT_FALSE(fs::exists(run.Desktop() / "part~1.jws"));
    EXPECT_FALSE(fs::exists(run.Prog() / "tarnuk.dat"));
    fs::permissions(run.Prog(), fs::perms::owner_all);
}

// A display server of the test's own, which tells its number once it takes connections; an
// empty display when there is no Xvfb.
QString StartDisplay(QProcess& server) {
    server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                          QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server.waitForStarted(20000)) return QString();
    QByteArray number;
    while (!number.endsWith('\n') && server.waitForReadyRead(20000))
        number += server.readAllStandardOutput();
    if (!number.endsWith('\n')) return QString();
    return QStringLiteral(":") + QString::fromLatin1(number.trimmed());
}

size_t HiddenFiles(const fs::path& folder) {
    size_t n = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        n += it->path().filename().string().starts_with(".tarnuk-") ? 1 : 0;
    return n;
}

TEST(Program, WhenTheDisplayEndsTheWorkFolderGoesAndTheSettingsAreSaved) {
    QProcess server;
    const QString display = StartDisplay(server);
    if (display.isEmpty()) GTEST_SKIP() << "no Xvfb";

    ProgramRun run;
    ASSERT_TRUE(run.Start({Example("sample.jws")}, false, display));
    ASSERT_TRUE(ProgramRun::WaitFor([&] { return fs::exists(run.Desktop() / "sample.jws"); }));
    ASSERT_TRUE(ProgramRun::WaitFor([&] { return fs::exists(run.Prog() / "tarnuk.dat"); }));
    fs::remove(run.Prog() / "tarnuk.dat");
    ASSERT_TRUE(fs::is_directory(run.Prog() / "TEMP"));

    server.terminate();
    ASSERT_TRUE(server.waitForFinished(20000));
    ASSERT_TRUE(run.program.waitForFinished(60000));
    // Qt ends the program when its display connection breaks.
    EXPECT_EQ(run.program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.program.exitCode(), 1);
    EXPECT_FALSE(fs::exists(run.Prog() / "TEMP"));
    const std::string settings = SettingsOf(run);
    EXPECT_EQ(std::count(settings.begin(), settings.end(), '\n'), 14);
}

// The display ends while several results are being written at once: their temporary files go
// with the program, and every result left on the desktop is whole.
TEST(Program, WhenTheDisplayEndsWhileResultsAreWrittenNoneIsLeftHalfWritten) {
    if (UsableProcessors() < 2) GTEST_SKIP() << "one processor: one file at a time";
    testing::TTestFolder sources;
    constexpr int32_t kLines = 400'000;
    WriteLargeJws(sources.Path() / "big0.jws", kLines);
    std::vector<fs::path> files{sources.Path() / "big0.jws"};
    for (int i = 1; i < 6; ++i) {
        files.push_back(sources.Path() / ("big" + std::to_string(i) + ".jws"));
        fs::copy_file(files[0], files.back());
    }
    QProcess server;
    const QString display = StartDisplay(server);
    if (display.isEmpty()) GTEST_SKIP() << "no Xvfb";

    ProgramRun run;
    fs::create_directories(run.Desktop());
    ASSERT_TRUE(run.Start(files, false, display));
    const auto pid = static_cast<pid_t>(run.program.processId());
    // Held once two results are being written.
    ASSERT_TRUE(WaitSoon([&] { return HiddenFiles(run.Desktop()) >= 2; }));
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    ASSERT_GE(HiddenFiles(run.Desktop()), 1u) << "the writes ended before they could be held";
    server.terminate();
    ASSERT_TRUE(server.waitForFinished(20000));
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    ASSERT_TRUE(run.program.waitForFinished(60000));
    EXPECT_EQ(run.program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.program.exitCode(), 1);
    EXPECT_EQ(HiddenFiles(run.Desktop()), 0u);
    EXPECT_FALSE(fs::exists(run.Prog() / "TEMP"));
    EXPECT_EQ(HiddenFiles(run.Prog()), 0u);
    InitJwwDefaults();
    InitJwcDefaults();
    for (const auto& e : fs::directory_iterator(run.Desktop())) {
        SCOPED_TRACE(e.path().string());
        auto result = std::make_unique<TJwsData>();
        ASSERT_TRUE(result->FileIn(FromPath(e.path())));
        EXPECT_EQ(result->EntLineN, kLines);
    }
}

} // namespace
} // namespace tarnuk
