// Small files read whole from outside: regular files only, never waiting on a pipe or a device.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <sys/types.h>

namespace RegularFile {

// Why a file of mode holds nothing to read: "Это не файл, а папка", "… а именованный
// канал", "… а устройство", "Это не обычный файл".
QString notAFile(mode_t mode);

// The whole file at path when it is a regular file of at most limit bytes; nothing when
// it holds more. A pipe, a device or a folder is refused at once, nothing read from it.
// Failures rise as FileError "Файл «<path>» не прочитан: <reason>".
std::optional<QByteArray> read(const QString &path, qint64 limit);

} // namespace RegularFile
