// Keeps the recovery copy of one window's drawing up to date, off the GUI thread.
#pragma once

#include "model/ProjectGrid.h"
#include "storage/Recovery.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <optional>

// The window tells it when its drawing differs from what was last saved or loaded
// (markChanged) and when it no longer does (markClean). The cells are copied on the
// caller's thread at once; the copy file is written on a worker thread of its own at
// most `delay` after the first change not yet written, so a burst of strokes gives one
// write and no stroke waits for the disk. Writes and removals run in the order asked.
class DrawingRecovery : public QObject {
    Q_OBJECT
public:
    explicit DrawingRecovery(std::chrono::milliseconds delay = std::chrono::seconds(2), QObject *parent = nullptr);
    // Finishes what was asked; a copy that was not removed stays for the next start.
    ~DrawingRecovery() override;

    // The drawing now holds cells, unsaved; sourceName is the file it came from or was
    // last saved to (empty for none).
    void markChanged(const TProjectGrid::Cells &cells, const QString &sourceName);
    // The names of the sets by id, for copies of drawings with items beyond the sixteen.
    void setSetNames(QHash<QString, QString> names) { setNames_ = std::move(names); }
    // The drawing is what was last saved or loaded again: the copy goes.
    void markClean();
    // The window closes after the close question was answered: the copy goes.
    void removeCopy();
    // Writes a change not written yet at once and waits until every write and removal
    // asked for is done: for a shutdown, before the program ends, and before another
    // copy of the same drawing (one restored from an earlier run) may go. True when the
    // copy on the disk now holds the drawing as last marked (the last write did not fail).
    bool flushNow();

    // The file this window's copy is written to.
    QString copyPath() const { return copyPath_; }

signals:
    // A write of the copy failed with this text (FileError.h), naming the copy and the
    // system's reason. Emitted on the worker thread, so it reaches receivers on the GUI
    // thread queued.
    void writeFailed(const QString &text);
    // A write worked after one that failed. Emitted on the worker thread too.
    void writesWork();

private:
    void writePending();
    // Runs job on the worker thread after everything asked before it.
    template <typename Job>
    void onWorker(Job job, Qt::ConnectionType type = Qt::QueuedConnection);

    QTimer timer_;
    std::optional<Recovery::Copy> pending_;
    QThread thread_;
    QObject worker_;              // lives on thread_
    Recovery::Keeper keeper_;     // used on thread_ only
    QString copyPath_;
    QHash<QString, QString> setNames_;
    bool lastWriteDone_ = true; // set on thread_, read after waiting for it
    bool failing_ = false;      // the last write failed; on thread_ only
};
