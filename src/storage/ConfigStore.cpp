// The code record and the pictures of the conf folder, and the guard of codes never applied.
#include "storage/ConfigStore.h"

#include "storage/BitmapFile.h"
#include "storage/BlockRead.h"
#include "storage/FileError.h"
#include "storage/PosixFile.h"
#include "storage/SafeWrite.h"
#include "text/LocalName.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <fcntl.h>

namespace {

std::size_t entryStart(int i)
{
    return std::size_t(i) * ConfigEntrySize;
}

// The system's current directory with the fixed tail; at the root this gives two
// slashes in a row, which the system reads as one.
// A current directory the system cannot tell (deleted, or a folder above it not
// searchable) has no conf folder: no path is made up for it, so nothing is read or
// written anywhere else.
QString underCurrentDirectory(const QString &tail)
{
    int err = 0;
    const QByteArray folder = PosixFile::currentDirectory(err);
    if (err)
        FileRunTime::raiseMissingFolder();
    return LocalName::decode(folder) + tail;
}

bool &turnedOff()
{
    static bool off = false;
    return off;
}

// The record on disk as it stands, missing bytes as zeros; nothing when it cannot be read.
std::optional<TConfigRecord> recordOnDisk(const QString &path)
{
    const PosixFile::Descriptor fd(PosixFile::openFile(LocalName::encode(path), O_RDONLY | O_NONBLOCK));
    if (fd.get() < 0)
        return std::nullopt;
    int err = 0;
    const QByteArray bytes = PosixFile::readUpTo(fd.get(), qint64(ConfigRecordSize), err);
    if (err)
        return std::nullopt;
    return configRecordFromBytes(bytes);
}

// Holds the advisory lock on the conf folder for its lifetime, so that two runs closing
// at once write one after the other, each after reading what the other wrote. A folder
// that cannot be opened is not locked; the write that follows reports it. A lock another
// run keeps for all of LockWait gives ConfigBusy: a run that hangs must not hang this one.
class FolderLock {
public:
    explicit FolderLock(const QString &recordPath)
        : fd_(PosixFile::openFile(LocalName::encode(folderOf(recordPath)), O_RDONLY | O_DIRECTORY | O_NONBLOCK))
    {
        if (fd_.get() >= 0 && PosixFile::lockExclusiveWithin(fd_.get(), ConfigStore::LockWait) == EWOULDBLOCK)
            throw ConfigBusy(folderOf(recordPath));
    }

private:
    static QString folderOf(const QString &path) { return path.left(path.lastIndexOf('/')); }

    PosixFile::Descriptor fd_;
};

bool sameEntry(const TConfigRecord &a, const TConfigRecord &b, int i)
{
    return entryCode(a, i) == entryCode(b, i);
}

void copyEntry(TConfigRecord &to, const TConfigRecord &from, int i)
{
    std::memcpy(to.bytes.data() + entryStart(i), from.bytes.data() + entryStart(i), ConfigEntrySize);
}

} // namespace

ConfigBusy::ConfigBusy(const QString &folder)
    : FileError(QStringLiteral("Папка «%1» занята другой программой").arg(LocalName::display(folder))), folder_(folder)
{
}

TConfigRecord configRecordFromBytes(QByteArrayView bytes)
{
    TConfigRecord record;
    if (!bytes.isEmpty()) // an empty view may have no data at all
        std::memcpy(record.bytes.data(), bytes.data(), std::min<std::size_t>(std::size_t(bytes.size()), ConfigRecordSize));
    return record;
}

SmileyCode entryCode(const TConfigRecord &record, int i)
{
    const unsigned char *entry = record.bytes.data() + entryStart(i);
    return SmileyCode(reinterpret_cast<const char *>(entry + 1), entry[0]);
}

void setEntryCode(TConfigRecord &record, int i, const SmileyCode &code)
{
    unsigned char *entry = record.bytes.data() + entryStart(i);
    const auto length = std::min<qsizetype>(code.size(), MaxCodeLength);
    entry[0] = static_cast<unsigned char>(length);
    std::memcpy(entry + 1, code.constData(), std::size_t(length));
}

QString ConfigStore::recordPath()
{
    return underCurrentDirectory(QStringLiteral("/conf/configuration.pmc"));
}

QString ConfigStore::picturePath(int slot)
{
    return underCurrentDirectory(QStringLiteral("/conf/%1.bmp").arg(slot + 1));
}

void ConfigStore::turnOffForThisRun()
{
    turnedOff() = true;
}

bool ConfigStore::isOff()
{
    return turnedOff();
}

void ConfigStore::load(TConfigRecord &record, TSmileyPalette &palette)
{
    if (isOff())
        return;
    std::array<SmileyCode, SmileyCount> codesBefore;
    for (int i = 0; i < SmileyCount; ++i)
        codesBefore[i] = palette.Code(i);
    unchangedCodes_ = codesBefore;
    const QString path = recordPath();
    recordSeen_ = recordOnDisk(path);

    // Straight into the record: after a short read it keeps the bytes the file had, and
    // the save at close leaves them after each entry's code.
    FileRunTime::readBlockInto(path, reinterpret_cast<char *>(record.bytes.data()), ConfigRecordSize);
    codesPending_ = true;

    for (int slot = 0; slot < SmileyCount; ++slot)
        palette.SetPicture(slot, BitmapFile::readPicture(picturePath(slot)));

    for (int i = 0; i < SmileyCount; ++i)
        palette.SetCode(i, entryCode(record, i));
    for (int i = 0; i < SmileyCount; ++i)
        (*unchangedCodes_)[i] = palette.Code(i);
    codesPending_ = false;
}

void ConfigStore::save(TConfigRecord &record, const TSmileyPalette &palette)
{
    if (isOff())
        return;
    const QString path = recordPath();
    const FolderLock lock(path);
    const std::optional<TConfigRecord> disk = recordOnDisk(path);
    for (int i = 0; i < SmileyCount; ++i) {
        const bool changed = !unchangedCodes_ || palette.Code(i) != (*unchangedCodes_)[i];
        if (!changed && disk && (!recordSeen_ || !sameEntry(*disk, *recordSeen_, i))) {
            // Another run edited this slot since this one read it.
            copyEntry(record, *disk, i);
            continue;
        }
        // While the codes read are pending, a slot counts as edited when its code
        // differs from the one it had when the record was read; only edited slots
        // overwrite their entries. (Typing that same code back in cannot be told from
        // leaving it alone, and keeps what the record held.) Otherwise every entry takes
        // the code in force.
        if (!codesPending_ || changed)
            setEntryCode(record, i, palette.Code(i));
    }
    FileRunTime::replaceFile(path, QByteArrayView(record.bytes.data(), qsizetype(record.bytes.size())));
    recordSeen_ = record;
}
