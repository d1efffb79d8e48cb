// Emoji pictures in runs, each behind its own lock: a worker drawing one run never holds
// up the window reading another.
#include "emoji/EmojiPictures.h"

#include "emoji/EmojiCacheFile.h"
#include "emoji/EmojiPicture.h"
#include "model/SmileyIndex.h"
#include "storage/FileError.h"
#include "storage/PosixFile.h"
#include "storage/SafeWrite.h"
#include "text/LocalName.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>

namespace {

// The cache's files are small; anything larger is no cache file of ours.
constexpr qint64 MaxCacheFileBytes = 1024 * 1024;
// How much of the font file names its state, with its size and time.
constexpr qint64 FontBytesHashed = 64 * 1024;

// Any open or read failure returns an empty array. Callers read that as nothing: cacheFolder then
// gives no folder, and decode finds no header.
QByteArray readUpTo(const QString &path, qint64 limit)
{
    const PosixFile::Descriptor fd(PosixFile::openFile(LocalName::encode(path), O_RDONLY | O_NONBLOCK));
    if (fd.get() < 0)
        return QByteArray();
    int err = 0;
    const QByteArray bytes = PosixFile::readUpTo(fd.get(), limit, err);
    return err ? QByteArray() : bytes;
}

} // namespace

// items are emoji indices in run order. load fills pictures in that same order, so slot_ indexes
// pictures. mutex guards loaded and pictures.
struct EmojiPictures::Run {
    std::mutex mutex;
    std::vector<int> items;
    bool loaded = false;
    std::vector<QImage> pictures;
};

EmojiPictures::EmojiPictures(QStringList emoji, const std::vector<bool> &hidden, QString fontPath, QString cacheRoot)
    : emoji_(std::move(emoji)), fontPath_(std::move(fontPath)), cacheRoot_(std::move(cacheRoot)),
      run_(size_t(emoji_.size())), slot_(size_t(emoji_.size()))
{
    // The shown items' runs first, then the hidden ones'.
    std::vector<std::vector<int>> runs;
    // Two passes, shown items first and hidden ones second, so no run mixes the two. An index past
    // the end of hidden counts as shown. Were RunItems 2, with item 2 hidden out of 0..3, the runs
    // would be {0, 1}, {3} and {2}.
    for (const bool kind : {false, true}) {
        // slot starts full, so the first item of each pass opens a fresh run.
        int slot = RunItems;
        for (int i = 0; i < emoji_.size(); ++i) {
            if ((size_t(i) < hidden.size() && hidden[size_t(i)]) != kind)
                continue;
            if (slot == RunItems) {
                runs.emplace_back();
                slot = 0;
            }
            runs.back().push_back(i);
            run_[size_t(i)] = int(runs.size()) - 1;
            slot_[size_t(i)] = slot++;
        }
    }
    // Each Run holds a mutex and cannot move, so the array is built in place and the item lists
    // are moved into it.
    runs_ = std::make_unique<Run[]>(runs.size());
    for (size_t r = 0; r < runs.size(); ++r)
        runs_[r].items = std::move(runs[r]);
}

EmojiPictures::~EmojiPictures() = default;

QString EmojiPictures::defaultCacheRoot()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    // Falls back to ~/.cache when Qt reports no cache location.
    return (cache.isEmpty() ? QDir::homePath() + QStringLiteral("/.cache") : cache) + QStringLiteral("/pelmora/emoji");
}

QString EmojiPictures::cacheFolder(const QString &fontPath, const QString &cacheRoot)
{
    const QFileInfo font(fontPath);
    const QByteArray start = readUpTo(fontPath, FontBytesHashed);
    if (start.isEmpty())
        return QString();
    // The folder is named by the first 16 hex digits of a SHA-1 over the font's size, its
    // modification time and its first 64 KB. A changed font thus gets a new folder, and old
    // pictures are never read for it.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArray::number(font.size()) + ' ' +
                 QByteArray::number(font.lastModified().toMSecsSinceEpoch()) + ' ');
    hash.addData(start);
    return cacheRoot + QLatin1Char('/') + QString::fromLatin1(hash.result().toHex().left(16));
}

QString EmojiPictures::folder() const
{
    // call_once computes the folder once, even when several threads load runs at the same time.
    std::call_once(folderOnce_, [this] { folder_ = cacheFolder(fontPath_, cacheRoot_); });
    return folder_;
}

// Called with the run's mutex held. Pictures found in the run's cache file are reused and only the
// missing ones are drawn.
void EmojiPictures::load(Run &run, int number) const
{
    const QString dir = folder();
    // The file name carries the cell size and the run number, so each run and each size has a file
    // of its own.
    const QString file = dir.isEmpty() ? QString() : dir + QStringLiteral("/%1px-%2.bin").arg(CellPixels).arg(number);
    QHash<QString, QImage> cached;
    if (!file.isEmpty())
        for (EmojiCacheFile::Entry &entry : EmojiCacheFile::decode(readUpTo(file, MaxCacheFileBytes), CellPixels))
            cached.insert(entry.emoji, std::move(entry.picture));

    std::vector<EmojiCacheFile::Entry> entries;
    bool drawn = false;
    for (const int item : run.items) {
        const QString &emoji = emoji_[item];
        QImage picture = cached.value(emoji);
        if (picture.isNull()) {
            picture = emojiPicture(emoji, CellPixels);
            // drawn is set only when a picture was really produced. With the font missing every
            // picture is null, and the cache is not rewritten.
            drawn = drawn || !picture.isNull();
        }
        // Null pictures are kept too, so slots stay aligned with items. encode leaves them out of
        // the file.
        run.pictures.push_back(picture);
        entries.push_back(EmojiCacheFile::Entry{emoji, picture});
    }
    // loaded is set before the write, so a failed write still leaves the pictures in memory.
    run.loaded = true;
    if (!drawn || file.isEmpty())
        return;
    try {
        if (!QDir().mkpath(dir))
            return;
        FileRunTime::replaceFile(file, EmojiCacheFile::encode(entries, CellPixels));
    } catch (const FileError &) {
        // The pictures are in memory; a cache that cannot be written is only drawn again.
    }
}

QImage EmojiPictures::picture(int index) const
{
    if (index < 0 || index >= emoji_.size())
        return QImage();
    const int number = run_[size_t(index)];
    Run &run = runs_[size_t(number)];
    // Blocks on this run's lock alone and loads the run on first use. Other runs stay readable
    // meanwhile.
    const std::lock_guard lock(run.mutex);
    if (!run.loaded)
        load(run, number);
    return run.pictures[size_t(slot_[size_t(index)])];
}

QImage EmojiPictures::readyPicture(int index) const
{
    if (index < 0 || index >= emoji_.size())
        return QImage();
    Run &run = runs_[size_t(run_[size_t(index)])];
    // try_to_lock never waits and never loads. The result is null while another thread holds the
    // run or before it has been loaded.
    const std::unique_lock lock(run.mutex, std::try_to_lock);
    if (!lock.owns_lock() || !run.loaded)
        return QImage();
    return run.pictures[size_t(slot_[size_t(index)])];
}

QImage EmojiPictures::sharpPicture(int index, int side) const
{
    if (index < 0 || index >= emoji_.size())
        return {};
    // Draws afresh at side on every call, with no run, lock or cache involved.
    return emojiPicture(emoji_[index], side);
}
