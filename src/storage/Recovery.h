// Recovery copies: what an unsaved drawing looked like a moment ago, kept on the disk so
// that a crash, a kill or a power cut does not take it. One copy per running window in
// $XDG_STATE_HOME/pelmora/recovery/ (~/.local/state/pelmora/recovery/ by default),
// locked while its window runs, so that a later start tells a copy that a running window
// keeps from one whose window is gone.
#pragma once

#include "model/ProjectGrid.h"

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
    QDateTime time;     // when the drawing looked like this (UTC, to the millisecond)
};

// The layout of a copy file: the 8 bytes "PMRCOPY1", the time as 64-bit little-endian
// milliseconds since 1970 UTC, the source name's length in bytes as 32-bit little-endian
// and its bytes (text/LocalName.h), then the cells as a project file holds them. Nothing
// before, between or after.
constexpr char Magic[] = "PMRCOPY1";
constexpr qsizetype MagicBytes = 8;
constexpr qsizetype MaxNameBytes = 4096;
QByteArray encode(const Copy &copy);
// The copy bytes hold, or nothing when they are not exactly one copy.
std::optional<Copy> decode(QByteArrayView bytes);

// $XDG_STATE_HOME/pelmora/recovery, with ~/.local/state for an unset or relative
// XDG_STATE_HOME.
QString folder();

// The copies in folder() whose window is gone (no running Pelmora holds their lock),
// oldest first by file time; none when the folder does not exist.
QStringList orphaned();
// The copy at path; nothing when the file is not a copy. A file that cannot be read
// rises as FileError.
std::optional<Copy> read(const QString &path);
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

    // Replaces the copy durably (the safe replace of SafeWrite.h); FileError on failure.
    void write(const Copy &copy);
    // Removes the copy, if any; the lock stays held while the keeper exists.
    void remove();
    QString path() const;

private:
    QByteArray base_; // <folder>/<pid>-<random>, as bytes
    int lockFd_ = -1;
};

} // namespace Recovery
