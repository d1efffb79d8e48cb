// The file run-time: one exception type for failures the user must see, the texts
// chosen by the system's error number, and block read/write helpers.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <exception>

// A failure to report to the user, carrying the exact text to show (without the
// period the error box may add).
class FileError : public std::exception {
public:
    explicit FileError(QString text);
    const QString &text() const { return text_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString text_;
    QByteArray utf8_;
};

namespace FileRunTime {

// The run-time's text for system error err met while opening or using path:
// "File not found", "Invalid filename", "Too many open files", "File access denied",
// "Disk full", or "I/O error %d". ENOENT is told apart by whether path's folder exists.
QString errorText(int err, const QString &path);
[[noreturn]] void raise(int err, const QString &path);

// The system's own description of err (strerror), for texts such as
// "Cannot create file "%s". %s".
QString systemDescription(int err);

// How opening the target for writing is reported by replaceFile.
enum class CreateFailure {
    RunTime,      // the run-time texts above
    CannotCreate, // "Cannot create file "<full path>". <system description>"
};

// Opens an existing file for reading and writing (so a read-only file is refused with
// "File access denied") and reads exactly size bytes from its start; bytes after them
// are ignored. A shorter file gives "Read beyond end of file".
QByteArray readBlock(const QString &path, qsizetype size);

// Replaces path with exactly bytes, or leaves it untouched: writes a temporary file
// beside the target and renames it over the target only after a complete write.
// Keeps an existing file's permissions, follows a symbolic link to its target,
// refuses an existing target that could not be opened for writing with the text a
// direct write would give, and never leaves the temporary file behind.
// A short write gives "Disk full".
void replaceFile(const QString &path, QByteArrayView bytes,
                 CreateFailure createFailure = CreateFailure::RunTime);

} // namespace FileRunTime
