#include "app/DisplayLoss.h"

#include <QGuiApplication>
#include <QThread>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdio>

namespace tarnuk {

namespace {

QtMessageHandler earlier = nullptr;
std::function<void()> onDisplayLoss;
bool lossHandled = false;

bool DisplayConnectionBroken() {
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (gui == nullptr) return false;
    auto* x11 = gui->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    return connection != nullptr && xcb_connection_has_error(connection) != 0;
}

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (earlier != nullptr)
        earlier(type, context, text);
    else
        fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    // Once only: what the callback does may warn too.
    if (type != QtWarningMsg || lossHandled || !onDisplayLoss) return;
    if (QCoreApplication::instance() == nullptr ||
        QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    if (!DisplayConnectionBroken()) return;
    lossHandled = true;
    onDisplayLoss();
}

} // namespace

TDisplayLoss::TDisplayLoss(std::function<void()> onLoss) {
    onDisplayLoss = std::move(onLoss);
    lossHandled = false;
    earlier = qInstallMessageHandler(OnMessage);
}

TDisplayLoss::~TDisplayLoss() {
    qInstallMessageHandler(earlier);
    earlier = nullptr;
    onDisplayLoss = nullptr;
}

} // namespace tarnuk
