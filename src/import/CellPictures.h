// Each palette slot as one cell shows it when the drawing leaves the program: 16 x 16
// pixels over white, the picture drawn from the cell's top-left corner at its own size
// with its key colour left out, clipped to the cell.
#pragma once

#include "model/SmileyPalette.h"

#include <QImage>

#include <array>

// Slot 0..15 of the palette, and EmptyCell (16): all white.
using CellPictures = std::array<QImage, SmileyCount + 1>;

// picture drawn into one white cell: RGB32, CellPixels square. A null picture gives a
// white cell.
QImage cellPicture(const SmileyPicture &picture);
CellPictures cellPictures(const TSmileyPalette &palette);

// columns x rows cells, row after row, each drawn with its slot's picture; values
// outside 0..16 are white. cells holds columns * rows values.
QImage drawCells(const SmileyIndex *cells, int columns, int rows, const CellPictures &pictures);
