// The manifest of a set on disk (set.json): its name, fill, quick items and items, versioned.
#pragma once

#include "model/SmileySet.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace SetManifest {

// What this program writes; a manifest of a later version is refused as such.
constexpr int Version = 1;
// Far beyond what MaxPackEntries items take, so a huge file is refused unread.
constexpr qint64 MaxBytes = 16 << 20;

// A set as its manifest gives it: no id (the folder's name is the id) and no pictures
// (read apart), and for each item the name of its picture file in the set's folder
// (empty for an item without one).
struct Manifest {
    SmileySet set;
    std::vector<QString> pictures;
};

// "Файл набора «<path>» повреждён: <reason>".
[[noreturn]] void raiseDamaged(const QString &path, const QString &reason);
// The reason for a manifest beyond MaxBytes.
inline const QString TooLarge = QStringLiteral("он слишком большой");

// Whether name may name a picture file in a set's folder: a plain file name, no folder,
// not hidden. Empty counts (no picture).
bool isPictureName(const QString &name);

// The UTF-8 JSON of set, pictures giving each item's picture file (by position). Of
// the quick items and the fill only ids the set has are kept.
QByteArray write(const SmileySet &set, const std::vector<QString> &pictures);

// The manifest of bytes read from path (which only names it in messages). Raises
// FileError "Файл набора «<path>» повреждён: <reason>" for bytes that are no JSON
// object of this format, a later version, an item without an id or a code, an id given
// twice, or a picture name that is not isPictureName. A quick item or a fill item the
// set does not have is left out (the slot blank, no fill).
Manifest read(QByteArrayView bytes, const QString &path);

} // namespace SetManifest
