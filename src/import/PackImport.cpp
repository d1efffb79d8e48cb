// Packs read into sets: the listing from its reader, then each picture fitted to a cell.
#include "import/PackImport.h"

#include "import/PictureFile.h"
#include "model/SmileyPicture.h"
#include "storage/BitmapFile.h"
#include "storage/FileError.h"
#include "storage/PakFile.h"
#include "storage/RegularFile.h"
#include "storage/SetFolder.h"
#include "storage/ThemeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

namespace {

// A folder pack lists only files whose names match these patterns; other files are skipped.
const QStringList PictureEndings = {QStringLiteral("*.png"), QStringLiteral("*.gif"), QStringLiteral("*.bmp"),
                                    QStringLiteral("*.webp"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")};

// What a bitmap file may take: its largest picture at four bytes a pixel, and headers.
constexpr qint64 MaxBitmapBytes = BitmapFile::MaxPixels * 4 + (1 << 20);

// The bitmap with its key colour made transparent, everything else opaque: what the
// program draws of it masked.
QImage keyedBitmap(const QImage &bitmap)
{
    // The key is taken from the bitmap as decoded, before opaqueColours. After conversion, any
    // pixel equal to it in all four channels becomes 0, which is fully transparent.
    const QRgb key = keyColourOf(bitmap);
    QImage keyed = opaqueColours(bitmap).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < keyed.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if (row[x] == key)
                row[x] = 0;
    }
    return keyed;
}

// Items come in name order, ignoring case. completeBaseName drops only the last ending, so
// "a.b.png" gives the code ":a.b:".
PackListing folderListing(const QString &path)
{
    const QDir folder(path);
    PackBuilder builder(path, true);
    for (const QFileInfo &file : folder.entryInfoList(PictureEndings, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        const QString name = file.completeBaseName();
        builder.add(file.fileName(), QLatin1Char(':') + name + QLatin1Char(':'), name, folder.dirName(), false, 0);
    }
    return builder.finish(folder.dirName());
}

PackListing fileListing(const QString &path)
{
    // The whole pack file is read at once, up to MaxPackBytes; a file beyond that gives no bytes.
    const std::optional<QByteArray> bytes = RegularFile::read(path, MaxPackBytes);
    if (!bytes)
        PackText::raiseTooLarge(path);
    // Only the ending chooses the reader: ".pak" in any case goes to PakFile, and everything else
    // to ThemeFile.
    if (path.endsWith(QLatin1String(".pak"), Qt::CaseInsensitive))
        return PakFile::read(*bytes, path);
    return ThemeFile::read(*bytes, path);
}

QImage entryPicture(const QString &packPath, const QString &folder, const PackEntry &entry)
{
    // Absolute paths and any ".." component are refused before reading, so "a/../b.png" is
    // rejected; only '/' separates components here.
    if (QDir::isAbsolutePath(entry.picture) || entry.picture.split(QLatin1Char('/')).contains(QLatin1String("..")))
        PackText::raiseAtLine(packPath, entry.line,
                              QStringLiteral("картинка «%1» вне папки набора").arg(entry.picture));
    // Errors from the picture file are raised again with the pack's path and the entry's line, so
    // the message points into the pack.
    try {
        return PackImport::readCellPicture(QDir(folder).filePath(entry.picture));
    } catch (const FileError &e) {
        PackText::raiseAtLine(packPath, entry.line, e.text());
    }
}

} // namespace

namespace PackImport {

QImage fitToCell(const QImage &picture)
{
    // Smooth scaling of premultiplied pixels does not let the colour of transparent pixels bleed
    // into the edges.
    QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (source.width() > CellPixels || source.height() > CellPixels) {
        // A sliver keeps one pixel of its short side rather than vanishing.
        const QSize fitted = source.size().scaled(CellPixels, CellPixels, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        source = source.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QImage cell(CellPixels, CellPixels, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    QPainter painter(&cell);
    // Source mode copies the pixels and their alpha as they are, rather than blending them onto
    // the transparent cell.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(centredStart(CellPixels, source.width()), centredStart(CellPixels, source.height()), source);
    // The painter is ended before the cell is returned, so all drawing is finished on it.
    painter.end();
    return cell;
}

QImage readCellPicture(const QString &path)
{
    const std::unique_ptr<QFile> file = openPictureFile(path);
    // peek does not consume the bytes, so decodePicture below still reads the file from its start.
    if (file->peek(2) == "BM") {
        const QByteArray bytes = file->read(MaxBitmapBytes);
        try {
            return fitToCell(keyedBitmap(BitmapFile::decode(bytes)));
        } catch (const FileError &e) {
            FileRunTime::raiseUnreadablePicture(path, e.text());
        }
    }
    return fitToCell(decodePicture(*file, path, {}, MaxPicturePixels));
}

ImportedPack read(const QString &path)
{
    const QFileInfo info(path);
    const bool isFolder = info.isDir();
    const PackListing listing = isFolder ? folderListing(path) : fileListing(path);
    // Pictures are found relative to the pack's folder, or for a pack file, to the folder that
    // holds it.
    const QString folder = isFolder ? path : info.path();

    std::vector<QImage> pictures;
    ImportedPack pack;
    pack.set.name = listing.name;
    int quick = 0;
    // Entries are read in listing order. The first failure raises and ends the read, so no partial
    // pack is returned.
    for (const PackEntry &entry : listing.entries) {
        pictures.push_back(entryPicture(path, folder, entry));
        // The quick slots take the pictures of the first QuickItems entries that are not hidden,
        // in order.
        if (!entry.hidden && quick < QuickItems)
            pack.set.quick[size_t(quick++)] = entry.picture;
        pack.set.addItem({entry.picture, entry.codes, entry.title, entry.group, entry.hidden});
    }
    // The pictures are stored in the order their items were added.
    pack.set.pictures = std::make_shared<StoredPictures>(std::move(pictures));
    pack.notice = PackText::repeatedText(listing.repeated);
    return pack;
}

ImportedPack install(const QString &path, const QString &setsRoot)
{
    ImportedPack pack = read(path);
    // The set has no id until SetFolder::install gives it one.
    pack.set.id = SetFolder::install(setsRoot, pack.set);
    return pack;
}

} // namespace PackImport
