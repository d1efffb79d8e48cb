// Recovery copies: what an unsaved drawing looked like a moment ago, kept on the disk so
// that a crash, a kill or a power cut does not take it. One copy per running window in
// $XDG_STATE_HOME/pelmora/recovery/ (~/.local/state/pelmora/recovery/ by default),
// locked while its window runs, so that a later start tells a copy that a running window
// keeps from one whose window is gone. The folder is the user's own (0700): it is never
// reached through a symbolic link, nor are the files in it, and files or a folder
// another user owns are never read or written.
#pragma once

#include "model/ProjectGrid.h"
#include "storage/ProjectFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace Recovery {

// What a copy holds.
struct Copy {
    TProjectGrid::Cells cells{};
    QString sourceName; // the file the drawing came from or was last saved to; empty for none
    QDateTime time;     // when the drawing looked like this (UTC, to the millisecond); invalid when unknown
    ItemTable table;    // the items beyond the sixteen its cells name, with their sets' names
};

// The layout of a copy file: the 8 bytes "PMRCOPY1", the time as 64-bit little-endian
// milliseconds since 1970 UTC, the source name's length in bytes as 32-bit little-endian
// and its bytes (text/LocalName.h), then the cells as a project file holds them, with
// its item table when it has one. Nothing before, between or after.
constexpr char Magic[] = "PMRCOPY1";
constexpr qsizetype MagicBytes = 8;
constexpr qsizetype MaxNameBytes = 4096;
// names: the sets' names for the item table of a drawing with items beyond the sixteen.
QByteArray encode(const Copy &copy, const ProjectFile::SetNames &names = {});
// The copy bytes hold, or nothing when they are not exactly one copy. A time before 1970
// or past the year 9999 is read as unknown.
std::optional<Copy> decode(QByteArrayView bytes);

// $XDG_STATE_HOME/pelmora/recovery, with ~/.local/state for an unset or relative
// XDG_STATE_HOME.
QString folder();

// The copies in folder() whose window is gone (no running Pelmora holds their lock),
// oldest first by file time; none when the folder does not exist or is not the user's
// own. A copy's temporary file left by a write that was killed (".<copy>.pelmora-save-*")
// holds newer cells than the copy: when it holds a whole copy it takes the copy's place
// and is offered as the copy, otherwise it is removed.
QStringList orphaned();

// What reading a copy found.
struct ReadResult {
    std::optional<Copy> copy; // nothing when the file is not a copy
    QString keptAside;        // where a file that is not a copy was moved to; empty otherwise
};
// Reads the copy at path. A file that is not a copy (damaged, cut short, or something
// else) is not deleted but kept aside as "<path>.damaged" (or "<path>.damaged-2", ...),
// its name in keptAside, to be named to the user (damagedText). A file that cannot be
// read rises as FileError. remove(path) still drops the copy's lock file afterwards.
ReadResult readCopy(const QString &path);
// readCopy's copy alone.
std::optional<Copy> read(const QString &path);
// "Копия несохранённого рисунка повреждена и не восстановлена; она сохранена как «…»".
QString damagedText(const QString &keptAside);
// Removes the copy at path and its lock file.
void remove(const QString &path);

// A start's hold on an orphaned copy while it offers it, so that a second start at the
// same moment does not offer it too: takes the copy's lock if no one holds it.
class Claim {
public:
    explicit Claim(const QString &path);
    ~Claim();
    Claim(const Claim &) = delete;
    Claim &operator=(const Claim &) = delete;
    // Whether this start holds the copy now.
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The copy of one window: named when made, claimed (lock file made and locked) when
// first written, held until destroyed. Left on the disk unless removed, which is how a
// window that ends without a clean close leaves its drawing for the next start.
class Keeper {
public:
    Keeper();
    ~Keeper();
    Keeper(const Keeper &) = delete;
    Keeper &operator=(const Keeper &) = delete;

    // Replaces the copy durably (replaceInFolder of SafeWrite.h, no link followed);
    // FileError naming the copy and the system's reason on failure:
    // "Копия несохранённого рисунка не записана в «<path>»: <reason>".
    void write(const Copy &copy, const ProjectFile::SetNames &names = {});
    // Removes the copy, if any; the lock stays held while the keeper exists.
    void remove();
    QString path() const;

private:
    QByteArray folder_; // folder(), as bytes
    QByteArray name_;   // <pid>-<random>, as bytes
    int folderFd_ = -1; // the folder, opened at the first write
    int lockFd_ = -1;
};

} // namespace Recovery
