// The run-time's texts, chosen by the exact error number of the failing POSIX call.
#include "storage/FileError.h"

#include "text/LocalName.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

// The UTF-8 copy is made once here from text_, which is declared first and so is already set, so
// what() can hand out a pointer that lives as long as the exception.
FileError::FileError(QString text) : text_(std::move(text)), utf8_(text_.toUtf8()) {}

namespace FileRunTime {
namespace {

// Shared by ENOTDIR, by ENOENT when the path's folder is missing, and by raiseMissingFolder.
const char InvalidFilename[] = "Invalid filename";
const char DiskFull[] = "Disk full";

struct ErrnoText {
    int err;
    const char *text;
};

// ENOENT is not here: whether it means a missing file or a missing folder depends on the path.
const ErrnoText errnoTexts[] = {
    {ENOTDIR, InvalidFilename},
    {EACCES, "File access denied"},
    {EPERM, "File access denied"},
    {EROFS, "File access denied"},
    {EISDIR, "File access denied"},
    {EMFILE, "Too many open files"},
    {ENFILE, "Too many open files"},
    {ENOSPC, DiskFull},
    {EFBIG, DiskFull},
    {EDQUOT, DiskFull},
};

// Checks the folder that would hold path, not path itself, and counts it only when it is a
// directory.
bool folderExists(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    struct stat st {};
    return ::stat(LocalName::encode(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

QString errorText(int err, const QString &path)
{
    // ENOENT under an existing folder means the file is missing. An empty path or a missing folder
    // gives "Invalid filename".
    if (err == ENOENT)
        return QString::fromLatin1(!path.isEmpty() && folderExists(path) ? "File not found" : InvalidFilename);
    for (const ErrnoText &entry : errnoTexts)
        if (entry.err == err)
            return QString::fromLatin1(entry.text);
    // An error number not in the table, say 42, gives "I/O error 42".
    return QStringLiteral("I/O error %1").arg(err);
}

void raise(int err, const QString &path)
{
    throw FileError(errorText(err, path));
}

void raiseReadBeyondEnd()
{
    throw FileError(QStringLiteral("Read beyond end of file"));
}

void raiseMissingFolder()
{
    throw FileError(QString::fromLatin1(InvalidFilename));
}

void raiseUnreadablePicture(const QString &path, const QString &reason)
{
    // absoluteFilePath resolves a relative path against the current directory, so the message
    // shows the full location.
    throw FileError(QStringLiteral("Cannot read picture \"%1\". %2").arg(QFileInfo(path).absoluteFilePath(), reason));
}

QString systemDescription(int err)
{
    // strerror's text is in the locale's encoding, hence fromLocal8Bit.
    return QString::fromLocal8Bit(std::strerror(err));
}

} // namespace FileRunTime
