// The conf folder under the current directory: the code record and the smiley pictures.
#pragma once

#include "model/SmileyPalette.h"
#include "storage/FileError.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>

// The whole content of conf/configuration.pmc: sixteen 256-byte entries, entry i
// holding slot i's code as a length byte and up to 255 Windows-1251 bytes; the rest
// of an entry keeps whatever it held before.
constexpr std::size_t ConfigEntrySize = 256;
constexpr std::size_t ConfigRecordSize = 16 * ConfigEntrySize; // 4,096

struct TConfigRecord {
    std::array<unsigned char, ConfigRecordSize> bytes{};
};

// The record made of the first ConfigRecordSize bytes; missing bytes are zeros.
TConfigRecord configRecordFromBytes(QByteArrayView bytes);
// Entry i's code: its first L characters, L being its length byte.
SmileyCode entryCode(const TConfigRecord &record, int i);
// Writes code's length byte and characters into entry i, leaving the bytes after them.
void setEntryCode(TConfigRecord &record, int i, const SmileyCode &code);

// A save that found the conf folder locked by another run for all of ConfigStore::LockWait:
// "Папка «<folder>» занята другой программой", with the folder to name in the question
// whether to try again.
class ConfigBusy : public FileError {
public:
    explicit ConfigBusy(const QString &folder);
    const QString &folder() const { return folder_; }

private:
    QString folder_;
};

// Loads and saves the conf folder, and remembers between the two what the load got
// to: when the record was read but a picture failed, the codes read were never
// applied, and the save must not overwrite them with built-in codes nobody chose.
// It also remembers which codes this run changed and what the record held when it was
// read, so that two runs sharing one conf folder keep each other's edits: a slot this
// run did not change takes the code another run wrote meanwhile.
class ConfigStore {
public:
    // Paths under the current directory as it is at the moment of the call.
    static QString recordPath();
    static QString picturePath(int slot); // slot 0..15 -> conf/1.bmp..conf/16.bmp

    // For a run without a usable conf folder (the per-user folder could not be made):
    // from now on every load leaves the palette as it is and every save writes nothing,
    // in any ConfigStore of the process.
    static void turnOffForThisRun();
    static bool isOff();

    // Reads the record into record, then pictures 1..16 into the palette as each is
    // read, then applies the codes. Raises FileError at the first failing step;
    // the steps after it do not run.
    void load(TConfigRecord &record, TSmileyPalette &palette);

    // How long a save waits for another run's lock on the conf folder.
    static constexpr std::chrono::milliseconds LockWait{2000};

    // Refreshes record's entries from the palette's codes and replaces the record file
    // whole (a failed save leaves the old file). Raises FileError on failure, and
    // ConfigBusy, writing nothing, when another run held the lock for all of LockWait.
    // Done under an advisory lock on the conf folder (flock), with the record on disk
    // read just before the write: a slot whose code this run did not change (its code
    // is the one the last load applied or, where none was applied, the one it had
    // before that load) and whose entry on disk differs from the one this run last
    // read or wrote takes the entry on disk, another run's newer edit.
    void save(TConfigRecord &record, const TSmileyPalette &palette);

private:
    // Set while the record is read and its codes are not applied yet.
    bool codesPending_ = false;
    // The codes this run counts as unchanged: the palette's before the last load, then
    // the ones that load applied; unset before any load, when every code counts as changed.
    std::optional<std::array<SmileyCode, SmileyCount>> unchangedCodes_;
    // The record as this run last read or wrote it; unset when none could be read.
    std::optional<TConfigRecord> recordSeen_;
};
