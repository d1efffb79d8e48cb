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

struct EmojiPictures::Run {
    std::mutex mutex;
    bool loaded = false;
    std::vector<QImage> pictures;
};

EmojiPictures::EmojiPictures(QStringList emoji, QString fontPath, QString cacheRoot)
    : emoji_(std::move(emoji)), fontPath_(std::move(fontPath)), cacheRoot_(std::move(cacheRoot)),
      runs_(new Run[size_t(emoji_.size() + RunItems - 1) / RunItems])
{
}

EmojiPictures::~EmojiPictures() = default;

QString EmojiPictures::defaultCacheRoot()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return (cache.isEmpty() ? QDir::homePath() + QStringLiteral("/.cache") : cache) + QStringLiteral("/pelmora/emoji");
}

QString EmojiPictures::cacheFolder(const QString &fontPath, const QString &cacheRoot)
{
    const QFileInfo font(fontPath);
    const QByteArray start = readUpTo(fontPath, FontBytesHashed);
    if (start.isEmpty())
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArray::number(font.size()) + ' ' +
                 QByteArray::number(font.lastModified().toMSecsSinceEpoch()) + ' ');
    hash.addData(start);
    return cacheRoot + QLatin1Char('/') + QString::fromLatin1(hash.result().toHex().left(16));
}

QString EmojiPictures::folder() const
{
    std::call_once(folderOnce_, [this] { folder_ = cacheFolder(fontPath_, cacheRoot_); });
    return folder_;
}

EmojiPictures::Run &EmojiPictures::runOf(int index) const
{
    return runs_[size_t(index / RunItems)];
}

void EmojiPictures::load(Run &run, int first) const
{
    const int count = std::min(RunItems, int(emoji_.size()) - first);
    const QString dir = folder();
    const QString file = dir.isEmpty() ? QString() : dir + QStringLiteral("/%1px-%2.bin").arg(CellPixels).arg(first / RunItems);
    QHash<QString, QImage> cached;
    if (!file.isEmpty())
        for (EmojiCacheFile::Entry &entry : EmojiCacheFile::decode(readUpTo(file, MaxCacheFileBytes), CellPixels))
            cached.insert(entry.emoji, std::move(entry.picture));

    run.pictures.resize(size_t(count));
    std::vector<EmojiCacheFile::Entry> entries;
    bool drawn = false;
    for (int i = 0; i < count; ++i) {
        const QString &emoji = emoji_[first + i];
        QImage picture = cached.value(emoji);
        if (picture.isNull()) {
            picture = emojiPicture(emoji, CellPixels);
            drawn = drawn || !picture.isNull();
        }
        run.pictures[size_t(i)] = picture;
        entries.push_back(EmojiCacheFile::Entry{emoji, picture});
    }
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
    Run &run = runOf(index);
    const std::lock_guard lock(run.mutex);
    if (!run.loaded)
        load(run, index - index % RunItems);
    return run.pictures[size_t(index % RunItems)];
}

QImage EmojiPictures::readyPicture(int index) const
{
    if (index < 0 || index >= emoji_.size())
        return QImage();
    Run &run = runOf(index);
    const std::unique_lock lock(run.mutex, std::try_to_lock);
    if (!lock.owns_lock() || !run.loaded)
        return QImage();
    return run.pictures[size_t(index % RunItems)];
}
