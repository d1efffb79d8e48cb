// Where the cells of the whole drawing lie in the canvas window's pixels at one zoom: a
// value with pure functions, so that painting, the pointer and the scroll bars agree.
#pragma once

#include "model/SmileyIndex.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

// The zoom steps the canvas moves through, in percent of the main view's 16-pixel cells.
constexpr std::array<int, 5> CanvasZoomSteps{25, 50, 100, 200, 300};
// The largest cell side any zoom gives: 300 %.
constexpr int MaxCanvasCellSide = CellPixels * 3;
// From this side up a cell shows its picture and a 1-pixel grid line follows it; below
// it a cell is a flat square of its picture's mean colour and cells touch without lines.
constexpr int CanvasPictureSide = 8;

// Content coordinates: pixel (0, 0) is the top-left pixel of grid cell (0, 0); cell
// (c, r) starts at (c * pitch, r * pitch) and its grid line, if any, follows it on the
// right and at the bottom, so the cells with their lines tile the content exactly.
class CanvasGeometry {
public:
    // Cells of side pixels, clamped to 1..MaxCanvasCellSide.
    explicit CanvasGeometry(int side = CellPixels);
    // The side of a zoom in percent (16 x percent / 100, at least 1).
    static CanvasGeometry atZoom(int percent);
    // The largest side at which all 100 cells with their lines fit into viewport in both
    // directions, at most MaxCanvasCellSide; 1 when not even that fits.
    static CanvasGeometry fitting(QSize viewport);

    int cellSide() const { return side_; }
    // 1 from CanvasPictureSide up, else 0.
    int lineWidth() const { return side_ >= CanvasPictureSide ? 1 : 0; }
    int pitch() const { return side_ + lineWidth(); }
    bool showsPictures() const { return side_ >= CanvasPictureSide; }
    // The zoom in percent, rounded to the nearest whole percent (a fitted side may lie
    // between the steps: 7 pixels is 44 %).
    int zoomPercent() const { return (side_ * 100 + CellPixels / 2) / CellPixels; }
    // All 100 x 100 cells with their lines.
    QSize contentSize() const { return {GridSize * pitch(), GridSize * pitch()}; }

    // The pixels a cell's picture covers, without its line.
    QRect cellRect(QPoint cell) const { return {cell * pitch(), QSize(side_, side_)}; }
    // The pixels of a rectangle of cells, each with its line: what repainting them covers.
    QRect cellsArea(QRect cells) const
    {
        return {cells.topLeft() * pitch(), QSize(cells.width() * pitch(), cells.height() * pitch())};
    }
    // The cell under a pixel; a line pixel belongs to the cell before it. Not clamped:
    // pixels left of or above the content give negative cells, pixels past its end give
    // cells from 100 on.
    QPoint cellAt(QPoint pixel) const { return {floorDiv(pixel.x()), floorDiv(pixel.y())}; }
    // The grid cells (within 0..99) that an area of pixels touches; empty when none.
    QRect cellsUnder(QRect pixels) const;

    // The next zoom step above (below) side's zoom; the same side when there is none.
    static int stepAbove(int side);
    static int stepBelow(int side);

    bool operator==(const CanvasGeometry &other) const { return side_ == other.side_; }
    bool operator!=(const CanvasGeometry &other) const { return side_ != other.side_; }

private:
    int floorDiv(int p) const { return p >= 0 ? p / pitch() : -((-p + pitch() - 1) / pitch()); }

    int side_;
};

// The cell side of a zoom step in percent.
constexpr int cellSideOfZoom(int percent) { return CellPixels * percent / 100; }
