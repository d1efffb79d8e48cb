// Pictures of set items that take time to draw (the emoji, from their font, the first
// time) drawn on a worker, so that no window waits for them: asked again once the library
// says they arrived.
#pragma once

#include "model/SetLibrary.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QThreadPool>

#include <optional>

class PictureLoader : public QObject {
    Q_OBJECT

public:
    // Tells library picturesArrived when drawn pictures are at hand; library must outlive it.
    explicit PictureLoader(SetLibrary &library, QObject *parent = nullptr);
    // Waits for the pictures under way.
    ~PictureLoader() override;

    // The picture when at hand (null for one that cannot be had); else nothing, and it is
    // drawn on a worker.
    std::optional<QImage> fetch(const std::shared_ptr<const SmileySet> &set, int index);
    // Waits until every picture asked for is drawn (tests and benchmarks).
    void waitForDone() { pool_.waitForDone(); }

private:
    void arrived(const QString &key);

    SetLibrary &library_;
    QThreadPool pool_;
    QSet<QString> pending_;
    QSet<QString> drawn_;
    bool tellPending_ = false;
};
