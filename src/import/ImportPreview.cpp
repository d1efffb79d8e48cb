// Preview updates: only a change of size, of the light border or of auto contrast, or a
// first need of matching by picture, prepares the picture again.
#include "import/ImportPreview.h"

#include "import/PictureBackground.h"

#include <algorithm>

QImage reducedForImport(const QImage &picture)
{
    // Each side is clamped on its own, so the proportions may change: 3000 x 800 becomes 1600 x
    // 800 when LargestScaledSide is 1600.
    const QSize reduced(std::min(picture.width(), LargestScaledSide), std::min(picture.height(), LargestScaledSide));
    if (reduced == picture.size())
        return picture;
    return picture.scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// size_ keeps the original size, because original_ is dropped once the picture is reduced.
ImportSource::ImportSource(const QImage &picture) : size_(picture.size()), original_(picture) {}

const QImage &ImportSource::reduced() const
{
    // call_once lets whichever thread asks first do the reduction while the others wait. The
    // original is freed afterwards, so later calls only ever see reduced_.
    std::call_once(reducedOnce_, [this] {
        reduced_ = reducedForImport(original_);
        original_ = QImage();
    });
    return reduced_;
}

QImage ImportSource::reducedInItsAspect() const
{
    const QImage &picture = reduced();
    // The original size is fitted inside the reduced one, keeping its proportions, and is at least
    // 1 x 1. Example: 3000 x 800 reduced to 1600 x 800 is shown as 1600 x 426.
    const QSize shown = size_.scaled(picture.size(), Qt::KeepAspectRatio).expandedTo({1, 1});
    return shown == picture.size() ? picture : picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

const QImage &ImportSource::picture(bool lightBackground) const
{
    if (!lightBackground)
        return reduced();
    // The cleared picture is made once from the reduced one, and asking for it may trigger the
    // reduction first.
    std::call_once(clearedOnce_, [this] { cleared_ = withLightBorderCleared(reduced()); });
    return cleared_;
}

namespace {

bool fits(const PreparedFor &last, const ImportSettings &settings)
{
    const PreparedPicture *picture = last.picture.get();
    // A preparation by picture also serves matching by colour, but not the other way round. The
    // contrast flag must match either way.
    return picture && picture->cells() == settings.cells && last.lightBackground == settings.lightBackground &&
           (picture->byPicture() || settings.matching == Matching::ByColour) &&
           picture->forContrast() == settings.autoContrast;
}

} // namespace

std::optional<ImportPreview> previewImport(const ImportSource &source, const SmileyLooks &looks,
                                           const ImportSettings &settings, const PreparedFor &last,
                                           const std::atomic<bool> *cancelled)
{
    ImportPreview preview;
    if (fits(last, settings)) {
        preview.prepared = last;
    } else {
        auto prepared = std::make_shared<const PreparedPicture>(source.picture(settings.lightBackground),
                                                                settings.cells, settings.matching, looks,
                                                                settings.autoContrast, cancelled);
        // An incomplete preparation means cancelled was set while it ran.
        if (!prepared->complete())
            return std::nullopt;
        preview.prepared = {std::move(prepared), settings.lightBackground};
    }
    // With a cancel flag, matching may stop between rows and give none. Without one, the plain
    // overload always gives cells.
    if (cancelled) {
        std::optional<CellArray> cells = matchCells(*preview.prepared.picture, looks, settings, *cancelled);
        if (!cells)
            return std::nullopt;
        preview.cells = std::move(*cells);
    } else {
        preview.cells = matchCells(*preview.prepared.picture, looks, settings);
    }
    // The matched cells are drawn at the chosen size in cells, using the smileys' pictures.
    preview.picture = looks.draw(preview.cells.cells.data(), settings.cells.width(), settings.cells.height());
    return preview;
}
