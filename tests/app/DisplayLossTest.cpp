// The display-loss handler passes every message on to the earlier handler: an exception from
// there goes no further, but a thread cancelled there ends as a cancelled thread does, and the
// process goes on.

#include "app/DisplayLoss.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>

namespace tarnuk {
namespace {

std::atomic<bool> entered{false};

// An earlier handler that writes the message out, as Qt's own does: a cancellation point, with
// the line's bytes to free when the thread is cancelled there. It writes with write(2): clang
// takes stdio's calls for calls that never unwind and leaves nothing to free them.
void WritingHandler(QtMsgType, const QMessageLogContext&, const QString& text) {
    entered.store(true);
    const QByteArray line = text.toLocal8Bit() + '\n';
    [[maybe_unused]] const ssize_t written =
        write(STDERR_FILENO, line.constData(), static_cast<size_t>(line.size()));
    pthread_testcancel();
}

void ThrowingHandler(QtMsgType, const QMessageLogContext&, const QString&) {
    entered.store(true);
    throw std::runtime_error("the earlier handler failed");
}

struct TWarner {
    bool cancelFirst;
    std::atomic<bool> warned{false};
};

// Warns from a thread of its own, with a cancellation of itself pending when asked for.
void* Warn(void* arg) {
    auto* w = static_cast<TWarner*>(arg);
    if (w->cancelFirst) pthread_cancel(pthread_self());
    qWarning("a warning from a thread of its own");
    w->warned.store(true);
    return nullptr;
}

TEST(DisplayLoss, AThreadCancelledInsideTheHandlerEndsAndAnExceptionThereGoesNoFurther) {
    const struct {
        const char* what;
        QtMessageHandler earlier;
        bool cancel;
        bool warned; // the thread went on after the warning
    } cases[] = {
        {"cancelled while the warning is written", WritingHandler, true, false},
        {"the earlier handler throws", ThrowingHandler, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QtMessageHandler before = qInstallMessageHandler(c.earlier);
        {
            TDisplayLoss loss([] {});
            entered.store(false);
            TWarner warner{c.cancel};
            pthread_t thread;
            ASSERT_EQ(pthread_create(&thread, nullptr, Warn, &warner), 0);
            void* result = nullptr;
            ASSERT_EQ(pthread_join(thread, &result), 0);
            EXPECT_TRUE(entered.load());
            EXPECT_EQ(warner.warned.load(), c.warned);
            EXPECT_EQ(result == PTHREAD_CANCELED, !c.warned);
        }
        qInstallMessageHandler(before);
    }
}

} // namespace
} // namespace tarnuk
