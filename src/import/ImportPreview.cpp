// Preview updates: only a change of size scales the picture again.
#include "import/ImportPreview.h"

#include <algorithm>

QImage reducedForImport(const QImage &picture)
{
    const QSize reduced(std::min(picture.width(), LargestScaledSide), std::min(picture.height(), LargestScaledSide));
    if (reduced == picture.size())
        return picture;
    return picture.scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

ImportPreview previewImport(const QImage &picture, const SmileyLooks &looks, const ImportSettings &settings,
                            std::shared_ptr<const PreparedPicture> last)
{
    const bool byPicture = settings.matching == Matching::ByPicture;
    ImportPreview preview;
    if (last && last->cells() == settings.cells && (last->byPicture() || !byPicture))
        preview.prepared = std::move(last);
    else
        preview.prepared = std::make_shared<const PreparedPicture>(picture, settings.cells, settings.matching, looks);
    preview.cells = matchCells(*preview.prepared, looks, settings);
    preview.picture =
        drawCells(preview.cells.cells.data(), settings.cells.width(), settings.cells.height(), looks.pictures());
    return preview;
}
