// One worker draws what is asked, in order; arrivals are told once per turn of the event loop.
#include "view/PictureLoader.h"

#include <QMetaObject>

PictureLoader::PictureLoader(SetLibrary &library, QObject *parent) : QObject(parent), library_(library)
{
    // One thread: the window keeps the other core, and the emoji draw a run at a time.
    pool_.setMaxThreadCount(1);
}

PictureLoader::~PictureLoader()
{
    pool_.clear();
    pool_.waitForDone();
}

std::optional<QImage> PictureLoader::fetch(const std::shared_ptr<const SmileySet> &set, int index)
{
    if (!set || !set->pictures)
        return QImage();
    const QImage ready = set->pictures->readyPicture(index);
    if (!ready.isNull())
        return ready;
    const QString key = set->id + QLatin1Char('\n') + QString::number(index);
    if (drawn_.contains(key))
        return set->picture(index); // drawn already: at hand, or null for good
    if (!pending_.contains(key)) {
        pending_.insert(key);
        pool_.start([this, set, index, key] {
            set->picture(index);
            QMetaObject::invokeMethod(this, [this, key] { arrived(key); }, Qt::QueuedConnection);
        });
    }
    return std::nullopt;
}

void PictureLoader::arrived(const QString &key)
{
    pending_.remove(key);
    drawn_.insert(key);
    // A run of pictures arrives together: the views hear of it once.
    if (tellPending_)
        return;
    tellPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            tellPending_ = false;
            library_.picturesArrived();
        },
        Qt::QueuedConnection);
}
