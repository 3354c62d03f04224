#pragma once

// Ends the program on SIGINT, SIGTERM and SIGHUP the way the close button does, so that the
// window's close handler runs (the work folder goes, the settings are saved). On the first signal
// the handler only writes a byte to a pipe; the event loop reads it and calls back. A second one
// (of any of the three it caught) ends the program at once by that signal's default action, after
// removing what is listed for a stop (RemoveListedOnStop: the temporary file of a write under way,
// the work folder).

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
    // Gives back the actions there were.
    ~TCloseSignals() override;
    // True once a stop signal came (before the event loop may have called back).
    bool Stopped() const;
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
