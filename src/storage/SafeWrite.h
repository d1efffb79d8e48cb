// Replace-or-leave-untouched writes: a file is either replaced whole or left exactly
// as it was, with no temporary file left behind.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace FileRunTime {

// How opening the target for writing is reported by replaceFile.
enum class CreateFailure {
    RunTime,      // the run-time texts of FileError.h
    CannotCreate, // "Cannot create file "<full path>". <system description>"
};

// Replaces path with exactly bytes, or leaves it untouched: writes a temporary file
// beside the target and renames it over the target only after a complete write.
// Keeps an existing file's permissions, follows a symbolic link to its target,
// refuses an existing target that could not be opened for writing with the text a
// direct write would give, and never leaves the temporary file behind.
// A short write gives "Disk full". Failures rise as FileError.
void replaceFile(const QString &path, QByteArrayView bytes,
                 CreateFailure createFailure = CreateFailure::RunTime);

} // namespace FileRunTime
