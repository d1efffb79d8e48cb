// The file run-time's failures: one exception type for failures the user must see,
// and the texts chosen by the system's error number.
#pragma once

#include <QByteArray>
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

// "Read beyond end of file": a file shorter than the block read from it.
[[noreturn]] void raiseReadBeyondEnd();
// "Invalid filename" for a path that has no folder to go under, such as one made from
// a current directory that cannot be read.
[[noreturn]] void raiseMissingFolder();

// "Cannot read picture "<full path>". <reason>": a picture its readers cannot decode,
// with the reader's own words for why.
[[noreturn]] void raiseUnreadablePicture(const QString &path, const QString &reason);

// The system's own description of err (strerror), for texts such as
// "Cannot create file "%s". %s".
QString systemDescription(int err);

} // namespace FileRunTime
