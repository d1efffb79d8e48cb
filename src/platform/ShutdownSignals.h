// SIGTERM, SIGHUP and SIGINT brought into the Qt event loop: a logout, a shutdown or a
// Ctrl+C become a Qt signal the window handles like any event, instead of ending the
// program where it stands.
#pragma once

#include <QObject>

class QSocketNotifier;

// While one exists, the three signals no longer end the program: their handler only
// writes the signal's number into a pipe (the one thing a handler may safely do), and
// the event loop reads it and emits received(). The previous handlers come back when
// it goes. One at a time per process.
class ShutdownSignals : public QObject {
    Q_OBJECT
public:
    // At most one at a time in a process (see active()).
    explicit ShutdownSignals(QObject *parent = nullptr);
    // Whether one exists now.
    static bool active();
    ~ShutdownSignals() override;

signals:
    // SIGTERM, SIGHUP or SIGINT arrived; emitted from the event loop.
    void received(int signalNumber);

private:
    void readPipe();

    QSocketNotifier *notifier_;
};
