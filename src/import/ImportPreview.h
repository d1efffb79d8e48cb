// One update of the import's preview: the cells for the settings and the picture they
// make, reusing the picture prepared for the previous update while the size stays.
#pragma once

#include "import/PictureCells.h"

#include <QImage>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

// The largest a picture need be for any size in cells: 100 cells of 16 pixels.
constexpr int LargestScaledSide = GridSize * CellPixels;

// picture cut down to at most LargestScaledSide each way (each side on its own), so
// every later scaling starts from at most that; smaller pictures stay as they are.
QImage reducedForImport(const QImage &picture);

// The picture an import works from: reduced once, and with its light border cleared
// once, each when first asked for, on whichever thread asks (so a dialog can leave both
// to its worker).
class ImportSource {
public:
    explicit ImportSource(const QImage &picture);

    // The picture's own size.
    QSize size() const { return size_; }
    // reducedForImport of the picture.
    const QImage &reduced() const;
    // The reduced picture brought back to the picture's own proportions, to be shown.
    QImage reducedInItsAspect() const;
    // The reduced picture, with its light border cleared when lightBackground.
    const QImage &picture(bool lightBackground) const;

private:
    QSize size_;
    mutable QImage original_; // dropped once reduced
    mutable std::once_flag reducedOnce_;
    mutable std::once_flag clearedOnce_;
    mutable QImage reduced_;
    mutable QImage cleared_;
};

// A prepared picture and which of the source's pictures it was prepared from.
struct PreparedFor {
    std::shared_ptr<const PreparedPicture> picture;
    bool lightBackground = false;
};

struct ImportPreview {
    PreparedFor prepared;
    CellArray cells;
    QImage picture; // the cells drawn with the smileys' pictures, 16 pixels a cell
};

// The preview of source under settings. last (may hold none) is the previous update's
// prepared picture (made with the same looks), used again when it fits: the size, the
// light border, matching by picture or settings matching by colour, and prepared for
// contrast exactly when settings ask for auto contrast. None once cancelled is set (checked
// every row of cells). Touches nothing shared, so it may run on any thread.
std::optional<ImportPreview> previewImport(const ImportSource &source, const SmileyLooks &looks,
                                           const ImportSettings &settings, const PreparedFor &last,
                                           const std::atomic<bool> *cancelled = nullptr);
