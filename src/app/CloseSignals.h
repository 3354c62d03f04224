#pragma once

// Ends the program on SIGINT, SIGTERM and SIGHUP the way the close button does, so that the
// window's close handler runs (the work folder goes, the settings are saved). The signal handler
// only writes a byte to a pipe; the event loop reads it and calls back. From the first signal on,
// the signals it caught have their default action again: a second one ends the program at once.

#include <QObject>

#include <csignal>
#include <functional>

class QSocketNotifier;

namespace tarnuk {

class TCloseSignals : public QObject {
public:
    // One at a time in a process. A signal that was ignored when the program started (nohup) stays
    // ignored.
    explicit TCloseSignals(std::function<void()> onSignal, QObject* parent = nullptr);
    ~TCloseSignals() override;
    TCloseSignals(const TCloseSignals&) = delete;
    TCloseSignals& operator=(const TCloseSignals&) = delete;

private:
    void Received();

    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
    struct sigaction previous_[3] = {};
    bool caught_[3] = {};
};

} // namespace tarnuk
