#include "app/DisplayLoss.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cxxabi.h>

#include <atomic>
#include <cstdio>
#include <thread>

namespace tarnuk {

namespace {

// Qt calls the message handler from any thread. The earlier handler and the thread that owns the
// callback are atomics; the callback and its once-only mark are touched only on that thread (the
// handler's, the constructor's and the destructor's).
std::atomic<QtMessageHandler> earlier{nullptr};
std::atomic<std::thread::id> windowThread{};
std::function<void()> onDisplayLoss;
bool lossHandled = false;

bool DisplayConnectionBroken() {
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (gui == nullptr) return false;
    auto* x11 = gui->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    return connection != nullptr && xcb_connection_has_error(connection) != 0;
}

// Runs `step`; no exception out of it unwinds into Qt's frames (a message that cannot be passed
// on is lost, a callback that fails has done what it could). A thread's cancellation is no
// exception: it unwinds the thread whatever is caught (fprintf is a cancellation point), and
// caught and not thrown on, it ends the process. Its unwinding carries no exception object: the
// reference bound to it is null by design, which the sanitizer's null check would report (kept
// out of line: inlined, the function would take its caller's checks).
template <class F>
__attribute__((noinline, no_sanitize("null"))) void Contained(F&& step) {
    try {
        step();
    } catch (abi::__forced_unwind&) {
        throw;
    } catch (...) {
    }
}

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    Contained([&] {
        if (const QtMessageHandler e = earlier.load(); e != nullptr)
            e(type, context, text);
        else
            fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    });
    if (type != QtWarningMsg) return;
    if (std::this_thread::get_id() != windowThread.load()) return;
    // Once only: what the callback does may warn too.
    if (lossHandled || !onDisplayLoss || !DisplayConnectionBroken()) return;
    lossHandled = true;
    Contained(onDisplayLoss);
}

} // namespace

TDisplayLoss::TDisplayLoss(std::function<void()> onLoss) {
    onDisplayLoss = std::move(onLoss);
    lossHandled = false;
    windowThread.store(std::this_thread::get_id());
    earlier.store(qInstallMessageHandler(OnMessage));
}

TDisplayLoss::~TDisplayLoss() {
    windowThread.store(std::thread::id{});
    qInstallMessageHandler(earlier.load());
    earlier.store(nullptr);
    onDisplayLoss = nullptr;
}

} // namespace tarnuk
