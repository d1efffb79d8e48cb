// What a cell holding an item beyond the sixteen looks like: its set's picture over a
// white cell, or the hatching of an item this machine does not have. Kept per value and
// made again only when the sets change.
#pragma once

#include "model/SetLibrary.h"
#include "model/ValueTable.h"

#include <QImage>

#include <functional>
#include <optional>

class CellLooks {
public:
    // library must outlive it.
    explicit CellLooks(const SetLibrary &library) : library_(library) {}

    enum class Kind {
        Nothing, // the empty cell, and a value no item has: draws nothing
        Smiley,  // one of the sixteen, drawn from the palette by the Parts' rules
        Item,    // an item of a set here, with its picture
        Missing, // an item whose set or picture is not here: drawn hatched
    };
    Kind kind(SmileyIndex value) const;

    // An item's or a missing item's cell: CellPixels square, opaque (ARGB32 premultiplied),
    // the picture centred over white, or the hatching. Null for the other kinds.
    const QImage &tile(SmileyIndex value) const;
    // The item as a cell of side pixels shows it (opaque): the set's own sharper drawing
    // where it has one, else tile() scaled, smoothly when smaller.
    QImage tile(SmileyIndex value, int side) const;
    // The tile's mean colour, for cells too small for pictures.
    QRgb mean(SmileyIndex value) const;

    // The hatching of a missing item.
    static const QImage &missingTile();

    // Who has pictures drawn that are not at hand yet: the picture when it is (null for
    // one that cannot be had), else nothing, and it is drawn on a worker after which the
    // library is told picturesArrived. Without one such a picture is drawn here and now.
    using Request = std::function<std::optional<QImage>(const std::shared_ptr<const SmileySet> &set, int index)>;
    void setRequest(Request request) { request_ = std::move(request); }

private:
    struct Look {
        Kind kind = Kind::Nothing;
        QImage tile;
        QRgb mean = 0xffffffff;
        std::shared_ptr<const SmileySet> set;
        int index = -1;
    };
    const Look &look(SmileyIndex value) const;

    const SetLibrary &library_;
    Request request_;
    mutable ValueTable<Look> looks_;
    mutable quint64 generation_ = 0;
};

// picture (any size and format) centred in a white cell of CellPixels square, scaled down
// smoothly to fit when larger, aspect kept: opaque ARGB32 premultiplied.
QImage whiteCellOf(const QImage &picture);
// The mean of an image's pixels, as an opaque colour.
QRgb meanColourOfImage(const QImage &image);
