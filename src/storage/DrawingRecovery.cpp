// The recovery copy written on a worker thread, at most a short delay after a change.
#include "storage/DrawingRecovery.h"

#include "storage/FileError.h"

#include <QDateTime>
#include <QMetaObject>

#include <utility>

DrawingRecovery::DrawingRecovery(std::chrono::milliseconds delay, QObject *parent) : QObject(parent)
{
    copyPath_ = keeper_.path();
    timer_.setSingleShot(true);
    timer_.setInterval(delay);
    connect(&timer_, &QTimer::timeout, this, &DrawingRecovery::writePending);
    worker_.moveToThread(&thread_);
    thread_.setObjectName(QStringLiteral("recovery"));
    thread_.start(QThread::LowPriority);
}

DrawingRecovery::~DrawingRecovery()
{
    onWorker([] {}, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

template <typename Job>
void DrawingRecovery::onWorker(Job job, Qt::ConnectionType type)
{
    QMetaObject::invokeMethod(&worker_, std::move(job), type);
}

void DrawingRecovery::markChanged(const TProjectGrid::Cells &cells, const QString &sourceName)
{
    pending_ = Recovery::Copy{cells, sourceName, QDateTime::currentDateTimeUtc(), {}};
    // Not restarted by later changes: a copy is never more than the delay behind.
    if (!timer_.isActive())
        timer_.start();
}

void DrawingRecovery::markClean()
{
    timer_.stop();
    pending_.reset();
    onWorker([this] {
        keeper_.remove();
        lastWriteDone_ = true;
    });
}

void DrawingRecovery::removeCopy()
{
    markClean();
}

bool DrawingRecovery::flushNow()
{
    timer_.stop();
    writePending();
    bool done = false;
    onWorker([this, &done] { done = lastWriteDone_; }, Qt::BlockingQueuedConnection);
    return done;
}

void DrawingRecovery::writePending()
{
    if (!pending_)
        return;
    // The names go as a copy of their own: the copy is written on the worker.
    onWorker([this, copy = std::move(*pending_), names = setNames_] {
        try {
            keeper_.write(copy, [&names](const QString &id) { return names.value(id); });
            lastWriteDone_ = true;
            if (std::exchange(failing_, false))
                emit writesWork();
        } catch (const FileError &e) {
            lastWriteDone_ = false;
            failing_ = true;
            emit writeFailed(e.text());
        }
    });
    pending_.reset();
}
