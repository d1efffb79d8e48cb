// A smiley's picture as far as it can ever be seen, with its transparent colour.
#pragma once

#include "model/SmileyIndex.h"

#include <QImage>
#include <QPoint>
#include <QSize>

// The palette's image controls are 20 x 20 and show a picture centred.
constexpr int ImageBoxPixels = 20;

// A picture is drawn at its own size from a cell's top-left corner. The leftmost cell
// the drawing reaches lies 99 cells left of the view, so no pixel further right (or
// further down) than this ever lands on the 425-pixel surface.
constexpr int PictureReach = MaxOrigin * CellPitch + ViewPixels; // 2,108

// The colour a picture leaves out when drawn masked: white for a two-colour (1-bit)
// picture, else its bottom-left pixel's colour. Only the colour channels count (alpha
// is no second transparency), so the result is always opaque. A pixel index beyond the
// colour table is black. A null picture gives opaque black.
QRgb keyColourOf(const QImage &picture);

// picture's colour channels alone, every pixel opaque, in a form drawing reads
// directly: Indexed8 with 256 colours (indices beyond the picture's table are black)
// for a picture with a colour table, else RGB32.
QImage opaqueColours(const QImage &picture);

// Where a picture of size starts in a box of box pixels to be centred in it, rounded
// toward minus infinity (also when the picture is larger than the box).
int centredStart(int box, int size);

// A picture as the program keeps it. Of a large picture only two parts can ever show:
// its top-left PictureReach x PictureReach corner on the grid, and its middle in a
// 20 x 20 image control. Both are kept opaque, colour channels only, as Indexed8 (with
// a full table: indices the picture's colour table does not cover are black) or RGB32.
class SmileyPicture {
public:
    // The empty picture: draws nothing.
    SmileyPicture() = default;
    // What can be seen of original; the key colour comes from original itself.
    explicit SmileyPicture(const QImage &original);

    bool isNull() const { return corner_.isNull(); }
    // The original's size.
    QSize size() const { return size_; }
    QRgb keyColour() const { return key_; }
    // The top-left part that can reach the grid's surface: all of a picture up to
    // PictureReach pixels wide and high.
    const QImage &corner() const { return corner_; }
    // What a centred 20 x 20 box shows, to be drawn at middleAt() in the box.
    const QImage &middle() const { return middle_; }
    QPoint middleAt() const { return middleAt_; }

private:
    QSize size_;
    QRgb key_ = 0xff000000;
    QImage corner_;
    QImage middle_;
    QPoint middleAt_;
};
