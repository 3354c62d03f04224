// The stop signals' handling inside the test process: which actions a first signal gives back;
// and in a child process, what a second one removes before it ends the process.

#include "app/CloseSignals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestFolder.h"
#include "platform/FileSystem.h"
#include "platform/StopRemoval.h"

namespace tarnuk {
namespace {

void (*HandlerOf(int signal))(int) {
    struct sigaction current = {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

// Sets the three signals' actions for one test and puts back what was there before.
class SignalActions {
public:
    SignalActions(void (*interrupt)(int), void (*terminate)(int), void (*hangUp)(int)) {
        void (*const wanted[3])(int) = {interrupt, terminate, hangUp};
        for (int i = 0; i < 3; ++i) {
            struct sigaction action = {};
            action.sa_handler = wanted[i];
            sigemptyset(&action.sa_mask);
            sigaction(kSignals[i], &action, &saved_[i]);
        }
    }
    ~SignalActions() {
        for (int i = 0; i < 3; ++i)
            sigaction(kSignals[i], &saved_[i], nullptr);
    }
    static constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};

private:
    struct sigaction saved_[3] = {};
};

TEST(CloseSignals, AFirstSignalChangesNoActionAndAnIgnoredOneStaysIgnored) {
    // As under nohup: SIGHUP ignored at start.
    const SignalActions start(SIG_DFL, SIG_DFL, SIG_IGN);
    int calls = 0;
    void (*caught)(int) = nullptr;
    {
        const TCloseSignals closing([&calls] { ++calls; });
        caught = HandlerOf(SIGINT);
        EXPECT_NE(caught, SIG_DFL);
        EXPECT_EQ(HandlerOf(SIGTERM), caught);
        EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
        EXPECT_FALSE(closing.Stopped());

        ASSERT_EQ(std::raise(SIGTERM), 0);
        EXPECT_TRUE(closing.Stopped());
        // A second signal would end the process (the program tests show it): the actions stay.
        EXPECT_EQ(HandlerOf(SIGINT), caught);
        EXPECT_EQ(HandlerOf(SIGTERM), caught);
        EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
        // An ignored SIGHUP changes nothing.
        ASSERT_EQ(std::raise(SIGHUP), 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 1);
    }
    EXPECT_EQ(HandlerOf(SIGINT), SIG_DFL);
    EXPECT_EQ(HandlerOf(SIGTERM), SIG_DFL);
    EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
}

std::atomic<int> earlierCalls{0};
void EarlierAction(int) {
    ++earlierCalls;
}

bool PendingHere(int signal) {
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, signal) == 1;
}

TEST(CloseSignals, ASignalWhileTheActionsAreGivenBackNeverChangesThem) {
    // The earlier actions are handlers of the test's own. One signal per object, sent to this
    // thread from another one as the object goes, lands before, while or after it gives the
    // actions back: whichever, the actions afterwards are the earlier ones.
    const SignalActions start(EarlierAction, EarlierAction, EarlierAction);
    const pthread_t self = ::pthread_self();
    for (int round = 0; round < 2000; ++round) {
        const int signal = SignalActions::kSignals[round % 3];
        std::atomic<bool> go{false};
        std::thread sender([&go, self, signal] {
            while (!go.load()) {
            }
            ::pthread_kill(self, signal);
        });
        {
            const TCloseSignals closing([] {});
            go.store(true);
            // A delay that moves the landing across the object's going from round to round.
            std::atomic<int> spin{0};
            while (spin.fetch_add(1) < round % 40 * 25) {
            }
        }
        sender.join();
        // Taken here before the next object comes (a second one for it would end the process).
        while (PendingHere(signal)) {
        }
        for (const int s : SignalActions::kSignals)
            ASSERT_EQ(HandlerOf(s), EarlierAction) << "round " << round << ", signal " << s;
    }
    // Those that landed after the object gave its actions back, or while it did, reached them.
    EXPECT_GT(earlierCalls.load(), 0);
}

TEST(CloseSignals, ALaterObjectIsWokenOnlyByItsOwnSignals) {
    const SignalActions start(SIG_DFL, SIG_DFL, SIG_DFL);
    int first = 0, second = 0;
    {
        const TCloseSignals closing([&first] { ++first; });
        ASSERT_EQ(std::raise(SIGINT), 0);
        // Gone before its wake-up was read.
    }
    EXPECT_EQ(HandlerOf(SIGINT), SIG_DFL);
    {
        const TCloseSignals closing([&second] { ++second; });
        QCoreApplication::processEvents();
        EXPECT_EQ(second, 0);
        ASSERT_EQ(std::raise(SIGHUP), 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(second, 1);
    }
    EXPECT_EQ(first, 0);
    for (const int s : SignalActions::kSignals)
        EXPECT_EQ(HandlerOf(s), SIG_DFL) << s;
}

// A second stop signal removes the temporary files of the writes it knows (up to eight) and ends
// the process by the signal at once: a write beyond those, under way on another thread, never
// reaches its next piece and leaves its temporary file. No target is made.
TEST(CloseSignals, ASecondSignalRemovesTheListedWritesAndLeavesAWriteBeyondThem) {
    namespace fs = std::filesystem;
    testing::TTestFolder dir;
    const pid_t child = ::fork();
    if (child == 0) {
        const TCloseSignals closing([] {});
        const uint8_t bytes[3] = {1, 2, 3};
        std::vector<std::unique_ptr<TReplacingFile>> listed;
        for (size_t i = 0; i < kStopListingSlots; ++i) {
            listed.push_back(std::make_unique<TReplacingFile>());
            if (!listed.back()->Open(dir.Name("listed-" + std::to_string(i))) ||
                !listed.back()->Write(bytes, 3))
                ::_exit(1);
        }
        // The writer takes no stop signal itself: both reach this thread, one after the other.
        std::atomic<bool> written{false};
        std::thread writer([&] {
            sigset_t stop;
            sigemptyset(&stop);
            for (const int s : {SIGINT, SIGTERM, SIGHUP})
                sigaddset(&stop, s);
            pthread_sigmask(SIG_BLOCK, &stop, nullptr);
            TReplacingFile beyond;
            if (!beyond.Open(dir.Name("beyond")) || !beyond.Write(bytes, 3)) ::_exit(2);
            written.store(true);
            for (;;)
                ::pause();
        });
        while (!written.load())
            std::this_thread::yield();
        std::raise(SIGTERM);
        std::raise(SIGTERM);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        left.push_back(e.path().filename());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].string().starts_with(".tarnuk-")) << left[0];
    EXPECT_EQ(fs::file_size(dir.Path() / left[0]), 3u);
}

} // namespace
} // namespace tarnuk
