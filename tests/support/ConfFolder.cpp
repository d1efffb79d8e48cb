// Temporary conf folders and the bitmap and record bytes tests put in them.
#include "support/ConfFolder.h"

#include "support/Files.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>

#include <stdexcept>

// The current directory is saved before the constructor changes it, so the destructor can restore
// it.
ConfFolder::ConfFolder() : previous_(QDir::currentPath())
{
    // Throwing here happens before the current directory changes, so nothing needs restoring.
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    // Read and search rights for others on the root let a child running as another user reach the
    // conf folder inside it.
    QFile::setPermissions(root(), QFile::permissions(root()) | QFile::ExeOther | QFile::ReadOther);
    QDir::setCurrent(root());
}

ConfFolder::~ConfFolder()
{
    QDir::setCurrent(previous_);
}

QString ConfFolder::confPath(const QString &name) const
{
    return root() + QStringLiteral("/conf/") + name;
}

void ConfFolder::makeConf() const
{
    QDir(root()).mkpath(QStringLiteral("conf"));
}

void ConfFolder::write(const QString &name, const QByteArray &bytes) const
{
    // The conf folder is made first, so a write works in a fresh root.
    makeConf();
    // Open to the unprivileged child as to an owner, so only a test's own chmod refuses it.
    writeFile(confPath(name), bytes, 0666);
}

QByteArray ConfFolder::read(const QString &name) const
{
    return readFile(confPath(name));
}

QList<QByteArray> builtInCodes()
{
    QList<QByteArray> codes;
    for (int i = 0; i < SmileyCount; ++i)
        codes << TSmileyPalette::builtInCode(i);
    return codes;
}

TConfigRecord recordWithCodes(const QList<QByteArray> &codes)
{
    TConfigRecord record;
    for (int i = 0; i < codes.size(); ++i)
        setEntryCode(record, i, codes[i]);
    return record;
}

QByteArray recordBytes(const TConfigRecord &record)
{
    // Copies the record's raw bytes, exactly as long as the record.
    return QByteArray(reinterpret_cast<const char *>(record.bytes.data()), qsizetype(record.bytes.size()));
}

QByteArray bmpBytes(const QImage &picture)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return buffer.data();
}

// The hue steps 20 degrees per n and wraps at 360, and the value is 100 + 9n; n = 3 gives hue 60,
// value 127, and a black pixel at (3, 3).
QImage numberedPicture(int n)
{
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(QColor::fromHsv(n * 20 % 360, 200, 100 + n * 9));
    picture.setPixelColor(n % 16, n % 16, Qt::black);
    return picture;
}

bool samePixels(const QImage &a, const QImage &b)
{
    // Both pictures are converted to one format first, so a difference only in format, such as
    // RGB32 against ARGB32, does not count.
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}
