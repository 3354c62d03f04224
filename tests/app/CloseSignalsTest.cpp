// The stop signals' handling inside the test process: which actions a first signal gives back.

#include "app/CloseSignals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <csignal>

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

TEST(CloseSignals, AFirstSignalGivesBackOnlyTheActionsItCaught) {
    // As under nohup: SIGHUP ignored at start.
    const SignalActions start(SIG_DFL, SIG_DFL, SIG_IGN);
    int calls = 0;
    {
        const TCloseSignals closing([&calls] { ++calls; });
        EXPECT_NE(HandlerOf(SIGINT), SIG_DFL);
        EXPECT_NE(HandlerOf(SIGTERM), SIG_DFL);
        EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);

        ASSERT_EQ(std::raise(SIGTERM), 0);
        EXPECT_EQ(HandlerOf(SIGINT), SIG_DFL);
        EXPECT_EQ(HandlerOf(SIGTERM), SIG_DFL);
        EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
        // An ignored SIGHUP now changes nothing.
        ASSERT_EQ(std::raise(SIGHUP), 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 1);
    }
    EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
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

} // namespace
} // namespace tarnuk
