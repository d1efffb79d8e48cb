// The code record and the pictures of the conf folder, and the guard of codes never applied.
#include "storage/ConfigStore.h"

#include "storage/BitmapFile.h"
#include "storage/BlockRead.h"
#include "storage/FileError.h"
#include "storage/PosixFile.h"
#include "storage/SafeWrite.h"

#include <QFile>

#include <algorithm>
#include <cstring>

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
    return QFile::decodeName(folder) + tail;
}

} // namespace

TConfigRecord configRecordFromBytes(QByteArrayView bytes)
{
    TConfigRecord record;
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

void ConfigStore::load(TConfigRecord &record, TSmileyPalette &palette)
{
    // Straight into the record: after a short read it keeps the bytes the file had, and
    // the save at close leaves them after each entry's code.
    FileRunTime::readBlockInto(recordPath(), reinterpret_cast<char *>(record.bytes.data()), ConfigRecordSize);
    for (int i = 0; i < SmileyCount; ++i)
        codesWhenRead_[i] = palette.Code(i);
    codesPending_ = true;

    for (int slot = 0; slot < SmileyCount; ++slot)
        palette.SetPicture(slot, BitmapFile::readPicture(picturePath(slot)));

    for (int i = 0; i < SmileyCount; ++i)
        palette.SetCode(i, entryCode(record, i));
    codesPending_ = false;
}

void ConfigStore::save(TConfigRecord &record, const TSmileyPalette &palette) const
{
    // While the codes read are pending, a slot counts as edited when its code differs
    // from the one it had when the record was read; only edited slots overwrite their
    // entries. (Typing that same code back in cannot be told from leaving it alone, and
    // keeps what the record held.) Otherwise every entry takes the code in force.
    for (int i = 0; i < SmileyCount; ++i)
        if (!codesPending_ || palette.Code(i) != codesWhenRead_[i])
            setEntryCode(record, i, palette.Code(i));
    FileRunTime::replaceFile(recordPath(), QByteArrayView(record.bytes.data(), qsizetype(record.bytes.size())));
}
