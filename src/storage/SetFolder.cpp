// Installed sets as folders: listed, loaded, installed whole, saved, removed.
#include "storage/SetFolder.h"

#include "model/SmileyIndex.h"
#include "storage/FileError.h"
#include "storage/PosixFile.h"
#include "storage/RegularFile.h"
#include "storage/SafeWrite.h"
#include "storage/SetManifest.h"
#include "text/LocalName.h"

#include <QBuffer>
#include <QCollator>
#include <QHash>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// idFor stops taking characters once the id holds 32, and a trailing "-" is chopped afterwards, so
// an id can end up shorter than 32.
constexpr int MaxIdCharacters = 32;
// How many sets may share one name's id before an install gives up looking for a free one.
constexpr int MaxSameNames = 10000;

QString inFolder(const QString &root, const QString &name)
{
    // Joins with a single '/' and does no normalising, so a root that already ends in '/' gives a
    // doubled slash.
    return root + QLatin1Char('/') + name;
}

QString manifestPath(const QString &root, const QString &id)
{
    return inFolder(inFolder(root, id), SetFolder::ManifestName);
}

SetManifest::Manifest readManifest(const QString &path)
{
    // An absent result is reported as TooLarge through raiseDamaged; otherwise the bytes are
    // parsed, with path passed along for the messages.
    const std::optional<QByteArray> bytes = RegularFile::read(path, SetManifest::MaxBytes);
    if (!bytes)
        SetManifest::raiseDamaged(path, SetManifest::TooLarge);
    return SetManifest::read(*bytes, path);
}

// The picture a set keeps for an item: one cell's PNG, or null.
QImage storedPicture(const QString &path)
{
    // Every FileError from the read becomes a null image, so one bad picture never stops a load;
    // that item simply draws as missing.
    try {
        const std::optional<QByteArray> bytes = RegularFile::read(path, SetFolder::MaxPictureBytes);
        if (!bytes)
            return {};
        const QImage picture = QImage::fromData(*bytes, "PNG");
        // A PNG wider or taller than CellPixels is refused like an unreadable one.
        if (picture.isNull() || picture.width() > CellPixels || picture.height() > CellPixels)
            return {};
        return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    } catch (const FileError &) {
        return {};
    }
}

QByteArray pngOf(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    // An encoding failure gives an empty array, and writeSet treats an empty result as a failed
    // picture.
    return writer.write(picture) ? bytes : QByteArray();
}

QString randomName(const char *prefix)
{
    // A 64-bit system random number in base 36 gives at most 13 characters after the prefix. Both
    // callers use prefixes starting with '.', so isSetId rejects these names and list passes them
    // over.
    return QLatin1String(prefix) + QString::number(QRandomGenerator::system()->generate64(), 36);
}

// Why a step of an install failed: an error number, or a text of its own.
class NotInstalled {
public:
    // Only references to name and root are kept, so the object must not outlive the strings it was
    // built from; install's own arguments do outlive it.
    NotInstalled(const QString &name, const QString &root) : name_(name), root_(root) {}
    [[noreturn]] void raise(const QString &reason) const
    {
        throw FileError(QStringLiteral("Набор «%1» не сохранён в «%2»: %3")
                            .arg(name_, LocalName::display(root_), reason));
    }
    void check(int err) const
    {
        // Zero means success and passes through; any other error number raises with the system's
        // description.
        if (err)
            raise(FileRunTime::systemDescription(err));
    }

private:
    const QString &name_;
    const QString &root_;
};

void writeNewFile(const QString &path, QByteArrayView bytes, const NotInstalled &failure)
{
    // O_EXCL makes an existing file fail with EEXIST instead of being overwritten.
    PosixFile::Descriptor fd(PosixFile::openFile(LocalName::encode(path), O_WRONLY | O_CREAT | O_EXCL, 0644));
    if (fd.get() < 0)
        failure.check(errno);
    failure.check(PosixFile::writeAll(fd.get(), bytes));
    // The result of close is checked, so an error reported only at close still fails the install.
    failure.check(fd.close());
}

// Writes set's files into the new folder partial.
void writeSet(const QString &partial, const SmileySet &set, const NotInstalled &failure)
{
    // The list of picture names runs parallel to the items, with an empty name for an item that
    // has no picture. Files are named by 1-based position, so the third item is written as
    // "3.png".
    std::vector<QString> pictures;
    for (int i = 0; i < set.size(); ++i) {
        const QImage picture = set.picture(i);
        if (picture.isNull()) {
            pictures.emplace_back();
            continue;
        }
        const QByteArray png = pngOf(picture);
        if (png.isEmpty())
            failure.raise(QStringLiteral("картинка смайлика «%1» не записана").arg(set.item(i).id));
        pictures.push_back(QString::number(i + 1) + QStringLiteral(".png"));
        writeNewFile(inFolder(partial, pictures.back()), png, failure);
    }
    // The manifest is written after every picture, then the whole tree is flushed before install
    // renames it into place.
    writeNewFile(inFolder(partial, SetFolder::ManifestName), SetManifest::write(set, pictures), failure);
    failure.check(PosixFile::syncTree(LocalName::encode(partial)));
}

void removeTree(const QString &folder)
{
    std::error_code ignored;
    // Errors are ignored: this is a best-effort cleanup, and a hidden leftover is skipped by list.
    fs::remove_all(fs::path(LocalName::encode(folder).toStdString()), ignored);
}

} // namespace

namespace SetFolder {

QString under(const QString &dataHome)
{
    return dataHome + QStringLiteral("/pelmora/sets");
}

QString standard()
{
    return under(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

bool isSetId(const QString &id)
{
    // 255 is checked on the encoded local name, in bytes. Names starting with '.' are refused,
    // which keeps hidden install and removal folders out of every lookup.
    return !id.isEmpty() && !id.startsWith(QLatin1Char('.')) && !id.contains(QLatin1Char('/')) &&
           !id.contains(QChar(0)) && LocalName::encode(id).size() <= 255 && id != ClassicSetId && id != EmojiSetId;
}

QString idFor(const QString &name)
{
    QString id;
    // Trace: "Happy Faces!" becomes "happy-faces-" and then "happy-faces"; "!!!" leaves nothing,
    // so the id is "set".
    for (const QChar c : name.toLower()) {
        if (id.size() >= MaxIdCharacters)
            break;
        if (c.isLetterOrNumber())
            id += c;
        else if (!id.isEmpty() && !id.endsWith(QLatin1Char('-')))
            id += QLatin1Char('-');
    }
    while (id.endsWith(QLatin1Char('-')))
        id.chop(1);
    return id.isEmpty() ? QStringLiteral("set") : id;
}

Listing list(const QString &root)
{
    Listing listing;
    std::error_code error;
    // An iteration error ends the loop without being reported, so a missing root yields an empty
    // listing.
    for (fs::directory_iterator it(fs::path(LocalName::encode(root).toStdString()), error);
         !error && it != fs::directory_iterator(); it.increment(error)) {
        const QString id = LocalName::decode(QByteArray::fromStdString(it->path().filename().string()));
        std::error_code ignored;
        if (!isSetId(id) || !it->is_directory(ignored))
            continue;
        try {
            listing.sets.push_back({id, readManifest(manifestPath(root, id)).set.name});
        } catch (const FileError &e) {
            listing.problems << e.text();
        }
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names are compared case-insensitively; equal names fall back to comparing ids, which makes
    // the order deterministic.
    std::sort(listing.sets.begin(), listing.sets.end(), [&](const Installed &a, const Installed &b) {
        const int order = collator.compare(a.name, b.name);
        return order != 0 ? order < 0 : a.id < b.id;
    });
    listing.problems.sort();
    return listing;
}

SmileySet load(const QString &root, const QString &id)
{
    if (!isSetId(id))
        throw FileError(QStringLiteral("Набора «%1» нет").arg(id));
    SetManifest::Manifest manifest = readManifest(manifestPath(root, id));
    std::vector<QImage> pictures;
    pictures.reserve(manifest.pictures.size());
    for (const QString &name : manifest.pictures)
        pictures.push_back(name.isEmpty() ? QImage() : storedPicture(inFolder(inFolder(root, id), name)));
    SmileySet set = std::move(manifest.set);
    // The id always comes from the folder's name, whatever the manifest holds.
    set.id = id;
    set.pictures = std::make_shared<StoredPictures>(std::move(pictures));
    return set;
}

QString install(const QString &root, const SmileySet &set)
{
    const NotInstalled failure(set.name, root);
    // The signal is ignored before any write, so exceeding the size limit shows up as an error
    // number rather than ending the program.
    FileRunTime::ignoreFileSizeSignal();
    std::error_code error;
    fs::create_directories(fs::path(LocalName::encode(root).toStdString()), error);
    failure.check(error.value());
    const QString partial = inFolder(root, randomName(".install-"));
    if (::mkdir(LocalName::encode(partial).constData(), 0755) != 0)
        failure.check(errno);
    try {
        writeSet(partial, set, failure);
        const QString base = idFor(set.name);
        for (int n = 1; n <= MaxSameNames; ++n) {
            // Candidates are tried in order: base first, then "base-2", "base-3", and so on. With
            // "happy" taken, the set is installed as "happy-2".
            const QString id = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
            if (!isSetId(id))
                continue;
            const QByteArray target = LocalName::encode(inFolder(root, id));
            const int err = PosixFile::renameNoReplace(LocalName::encode(partial), target);
            // A rename that refuses to replace reports an existing target as EEXIST or ENOTEMPTY;
            // either means the id is taken, so the next one is tried.
            if (err == EEXIST || err == ENOTEMPTY)
                continue;
            failure.check(err);
            // Renamed, the set is there; only the flush of its name can still fail.
            failure.check(PosixFile::syncFolderOf(target));
            return id;
        }
        // The error raised here is caught below like any other, so the hidden folder is removed.
        failure.raise(QStringLiteral("наборов с именем «%1» слишком много").arg(base));
    } catch (const FileError &) {
        // The partly or fully written hidden folder is deleted before the error is rethrown, so no
        // stray install folder is left behind.
        removeTree(partial);
        throw;
    }
}

void save(const QString &root, const SmileySet &set)
{
    const QString path = manifestPath(root, set.id);
    struct stat st {};
    if (!isSetId(set.id) || ::stat(LocalName::encode(inFolder(root, set.id)).constData(), &st) != 0 ||
        !S_ISDIR(st.st_mode))
        throw FileError(QStringLiteral("Набора «%1» больше нет в «%2»").arg(set.name, LocalName::display(root)));
    // Each item keeps its picture file; one the manifest cannot tell has the name an
    // install gives it.
    QHash<QString, QString> pictureOf;
    try {
        const SetManifest::Manifest old = readManifest(path);
        // Maps each old item id to its picture file; with duplicate ids, the last one wins. Any
        // failure to read the old manifest leaves the map empty.
        for (int i = 0; i < old.set.size(); ++i)
            pictureOf.insert(old.set.item(i).id, old.pictures[size_t(i)]);
    } catch (const FileError &) {
    }
    std::vector<QString> pictures;
    for (int i = 0; i < set.size(); ++i)
        pictures.push_back(pictureOf.value(set.item(i).id, QString::number(i + 1) + QStringLiteral(".png")));
    // CannotCreate selects the "Cannot create file" wording for a failure to open the target.
    FileRunTime::replaceFile(path, SetManifest::write(set, pictures), FileRunTime::CreateFailure::CannotCreate);
}

void remove(const QString &root, const QString &id)
{
    const auto notRemoved = [&](const QString &reason) {
        throw FileError(QStringLiteral("Набор «%1» не удалён: %2").arg(id, reason));
    };
    if (id == ClassicSetId || id == EmojiSetId)
        notRemoved(QStringLiteral("это встроенный набор"));
    if (!isSetId(id))
        notRemoved(QStringLiteral("такого набора нет"));
    const QString hidden = inFolder(root, randomName(".remove-"));
    const QByteArray folder = LocalName::encode(inFolder(root, id));
    // The rename makes the set vanish at once. ENOENT is reported as "no such set", and other
    // errors carry the system's text.
    if (::rename(folder.constData(), LocalName::encode(hidden).constData()) != 0)
        notRemoved(errno == ENOENT ? QStringLiteral("такого набора нет") : FileRunTime::systemDescription(errno));
    // The flush result is ignored, and a failed removeTree leaves only a hidden folder that list
    // passes over.
    PosixFile::syncFolderOf(folder);
    removeTree(hidden);
}

} // namespace SetFolder
