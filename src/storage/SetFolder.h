// The sets kept in the user's data folder: a folder a set, named by its id, holding its
// manifest (set.json) and its pictures, so that a pack's own files can go once imported.
#pragma once

#include "model/SmileySet.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace SetFolder {

// The manifest's name in a set's folder.
inline const QString ManifestName = QStringLiteral("set.json");
// A set's picture file is at most this long; a stored picture is one cell's PNG.
constexpr qint64 MaxPictureBytes = 64 * 1024;

// The folder of the sets under dataHome (the user's data folder, as QStandardPaths'
// GenericDataLocation gives it): dataHome/pelmora/sets.
QString under(const QString &dataHome);
// under() the user's own data folder.
QString standard();

// Whether id can be the id of an installed set: a folder's name, not hidden, and none of
// the built-in sets' ids.
bool isSetId(const QString &id);
// The id a set named name is installed under when no other set has it: its letters and
// digits in lower case, each other run of characters one "-", at most 32 characters;
// "set" when nothing is left.
QString idFor(const QString &name);

// An installed set as the menu names it.
struct Installed {
    QString id;
    QString name;
};

struct Listing {
    std::vector<Installed> sets; // by name, then id
    QStringList problems; // one message for each set skipped, naming its manifest
};

// The sets installed in root (none when root does not exist). A folder whose manifest
// cannot be read or is damaged is skipped and said in problems; hidden folders (an
// install or a removal under way) are passed over.
Listing list(const QString &root);

// The set installed in root as id: its manifest and pictures, with StoredPictures. A
// picture file that is missing, not a PNG or larger than a cell leaves that item without
// a picture (it draws as missing). A manifest that cannot be read or is damaged raises
// FileError naming it.
SmileySet load(const QString &root, const QString &id);

// Installs set (its id is not used) into root, made when missing, and returns its new
// id: idFor(set.name), or with "-2", "-3"… after it, the first no set of root has. The
// manifest and each item's picture (as PNG, "<position>.png") are written into a hidden
// folder of root, flushed, and renamed to the id whole, so a failure leaves no set and
// nothing half-made. Failures rise as FileError "Набор «<name>» не сохранён в «<root>»:
// <reason>".
QString install(const QString &root, const SmileySet &set);

// Replaces the manifest of the installed set.id with set's (its name, fill, quick items
// and items' codes, titles, groups and hidden marks) through SafeWrite; each item keeps
// the picture file the manifest gave it. A set no longer installed raises FileError.
void save(const QString &root, const SmileySet &set);

// Removes the installed set id and everything in its folder: the folder is first renamed
// hidden, so the set is gone at once even if deleting its files fails half-way. The
// built-in sets' ids and a set not installed raise FileError.
void remove(const QString &root, const QString &id);

} // namespace SetFolder
