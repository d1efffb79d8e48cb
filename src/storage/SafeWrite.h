// Replace-or-leave-untouched writes: a file is either replaced whole or left exactly
// as it was, and what a save returned from is on the disk.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace FileRunTime {

// How opening the target for writing is reported by replaceFile.
enum class CreateFailure {
    RunTime,      // the run-time texts of FileError.h
    CannotCreate, // "Cannot create file "<full path>". <system description>"
};

// Replaces path with exactly bytes, or leaves it untouched, and flushes it to the disk
// before returning: writes a temporary file beside the target, flushes it, renames it
// over the target and flushes the folder. The replacement keeps an existing file's
// mode, owner and group (as far as the system lets this user give them), its ACL and
// its extended attributes. Where a new file could not be the same file (the old one
// has other hard links, its owner or group cannot be given to a new file, its
// attributes cannot be copied, or the folder refuses new files while the file itself
// is writable), the bytes are written into the file itself, after a flushed backup
// copy of the old content beside it (or, where the folder refuses, under the user's
// cache folder); the backup goes once the new content is flushed, and a failure of
// that write names it.
// Follows a symbolic link to its target, refuses an existing target that could not be
// opened for writing with the text a direct write would give, writes pipes and devices
// where they are, and leaves no temporary file behind. Temporary files are named
// ".<name>.pelmora-save-XXXXXX" and locked (flock) while written; each save removes
// those of the same target that no running save holds.
// A short write gives "Disk full". Failures rise as FileError.
void replaceFile(const QString &path, QByteArrayView bytes,
                 CreateFailure createFailure = CreateFailure::RunTime);

// Replaces the file name inside the folder open as folderFd with exactly bytes, never
// following a symbolic link: a new private file (0600) named as replaceFile names its
// temporary files, locked while written, is flushed and renamed over name (a link named
// name is replaced, its target untouched), then the folder is flushed. For files only
// their owner keeps, in a folder only they write. Returns 0 or the error number of the
// step that failed, the temporary file removed again.
int replaceInFolder(int folderFd, const QByteArray &name, QByteArrayView bytes);

// A write beyond the process's file-size limit (ulimit -f) ends the program with
// SIGXFSZ, losing the drawing and leaving the temporary file behind. Ignored, the write
// fails with EFBIG instead, which is reported as a full disk. Set before every write,
// since nothing else in the program depends on that signal.
void ignoreFileSizeSignal();

// What temporary and backup files of target (a local name, as bytes) start with.
QByteArray temporaryPrefix(const QByteArray &target);
QByteArray backupPrefix(const QByteArray &target);

// The folder under the user's cache folder where backups go when the file's own
// folder refuses them.
QString backupFolder();

} // namespace FileRunTime
