// The emoji set's pictures: drawn from the colour emoji font when first asked for, kept
// in memory, and kept in the user's cache folder so that a later run reads them instead.
#pragma once

#include "model/SmileySet.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <vector>

class EmojiPictures : public ItemPictures {
public:
    // emoji: the items' texts in their set's order; hidden: which of them are hidden (the
    // rest count as shown). The pictures of the font at fontPath are cached under
    // cacheRoot, in a folder of their own for each state of that file (its size, time and
    // first bytes), so another font never reads this one's pictures.
    EmojiPictures(QStringList emoji, const std::vector<bool> &hidden, QString fontPath,
                  QString cacheRoot = defaultCacheRoot());
    ~EmojiPictures() override;

    // The CellPixels-square picture of the emoji at index. Pictures are drawn or read in
    // runs of RunItems neighbours, the shown and the hidden apart, so that a page of shown
    // items draws none of the hidden between them: the first ask of a run draws the whole
    // run (some 50 ms) or reads it from the cache (well under 1 ms), then it is kept. A
    // run that was drawn is written to the cache through the safe write; a failing write
    // costs only the cache. Null for an index outside the list, and when the font is not
    // installed.
    QImage picture(int index) const override;
    // The picture when its run is in memory already; null else, at once, without drawing,
    // reading or waiting for another thread that draws it.
    QImage readyPicture(int index) const override;
    // The emoji drawn from the font at side pixels, sharp at any zoom.
    QImage sharpPicture(int index, int side) const override;

    // Neighbours drawn, read and cached together.
    static constexpr int RunItems = 32;

    // $XDG_CACHE_HOME/pelmora/emoji (~/.cache/pelmora/emoji without it).
    static QString defaultCacheRoot();
    // The folder under cacheRoot that holds the pictures of the font at fontPath; empty
    // when the font cannot be read.
    static QString cacheFolder(const QString &fontPath, const QString &cacheRoot);

private:
    struct Run;
    void load(Run &run, int number) const;
    QString folder() const;

    const QStringList emoji_;
    const QString fontPath_;
    const QString cacheRoot_;
    mutable std::once_flag folderOnce_;
    mutable QString folder_;
    // Each item's run, and its place there.
    std::vector<int> run_;
    std::vector<int> slot_;
    std::unique_ptr<Run[]> runs_;
};
