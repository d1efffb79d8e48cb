// The values a grid cell holds and the fixed dimensions of the grid and its view.
#pragma once

#include <cstdint>

// A palette slot: 0..15 are the sixteen smileys, 16 is the empty cell / eraser.
using SmileyIndex = std::int32_t;

constexpr SmileyIndex EmptyCell = 16;
constexpr int SmileyCount = 16;

// True only for 0..15. Cell values from files can be anything, so every lookup
// by a cell value must go through this test first.
constexpr bool isSmiley(SmileyIndex value) { return value >= 0 && value < SmileyCount; }

constexpr int GridSize = 100;                  // columns and rows of the drawing
constexpr int GridCells = GridSize * GridSize; // 10,000
constexpr int ViewCells = 25;                  // columns and rows of the view
constexpr int CellPixels = 16;                 // a cell's picture area
constexpr int CellPitch = CellPixels + 1;      // a cell plus its grid line
constexpr int ViewPixels = ViewCells * CellPitch; // 425
constexpr int MaxOrigin = GridSize - 1;        // scroll bar range 0..99
